#include "ScrambleWideText.h"

#include <vector>

#include "OrdanUtilities.h"

namespace {

constexpr int kcchScrambleTable = 259;
constexpr char16_t kaszBase64Key[] = u"Odq4Ink7Path2Sc9Ramb";

// The unit of the key table at a position: a fixed sequence of the program's
// own, never 0, so that no passcode unit is left as it was.
WCHAR ScrambleKeyUnit(int i) {
  const unsigned uValue = (static_cast<unsigned>(i) * 0x9E37u + 0x5A3Cu) ^ (static_cast<unsigned>(i) * 0x2F1u);
  const WCHAR ch = static_cast<WCHAR>(uValue & 0x7F7F);
  return ch == 0 ? static_cast<WCHAR>(0x5A) : ch;
}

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
