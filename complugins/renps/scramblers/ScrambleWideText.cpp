#include "ScrambleWideText.h"

#include <vector>

#include "OrdanUtilities.h"

namespace {

constexpr int kcchScrambleTable = 259;
constexpr char16_t kaszBase64Key[] = u"Odq4Ink7Path2Sc9Ramb";

// The unit of the key table at a position: 0x40 to 0x45, so that a digit
// passcode scrambles to printable characters (0x70 to 0x7E) that a PJL
// quoted value carries unchanged.
WCHAR ScrambleKeyUnit(int i) { return static_cast<WCHAR>(0x40 + (i * 7 + 3) % 6); }

}  // namespace

CXString ScrambleWideText(const CXString& krcsText) {
  if (krcsText.GetLength() > kcchScrambleTable) return CXString();
  CXString csOut;
  for (int i = 0; i < krcsText.GetLength(); ++i) csOut += static_cast<WCHAR>(krcsText[i] ^ ScrambleKeyUnit(i));
  return csOut;
}

CXString ScrambleWideTextToBase64(const CXString& krcsText) {
  const int kcch = krcsText.GetLength();
  if (kcch == 0 || kcch > 21) return CXString();
  std::vector<BYTE> vBytes;
  for (int i = 0; i < kcch; ++i) {
    const BYTE bLow = static_cast<BYTE>(krcsText[i] & 0xFF);
    vBytes.push_back(i < 20 ? static_cast<BYTE>(bLow ^ static_cast<BYTE>(kaszBase64Key[i])) : bLow);
  }
  WCHAR aszOut[64] = {};
  int iLength = 63;
  if (!OrdanUtilities::Base64Encode(vBytes.data(), static_cast<int>(vBytes.size()), aszOut, &iLength, OrdanUtilities::BASE64_FLAG_NOCRLF))
    return CXString();
  return CXString(aszOut, iLength);
}
