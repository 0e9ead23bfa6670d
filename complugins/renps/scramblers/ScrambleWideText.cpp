#include "ScrambleWideText.h"

#include <vector>

#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PDLEncryption.h"

namespace {

constexpr int kcchBase64KeyUnits = 20;
constexpr int kcchWideKeyUnits = 10;
constexpr int kcchBase64Input = 21;

}  // namespace

CXString ScrambleWideText(const CXString& krcsText) {
  if (krcsText.IsEmpty()) return CXString();
  const CXString kcsKey = PDLEncryption::GetWideScramblerKey();
  if (kcsKey.IsEmpty()) {
    X_VERIFY(false, u"ScrambleWideText: no passcode scrambler key is configured; the passcode is left out.");
    return CXString();
  }
  CXString csOut;
  for (int i = 0; i < krcsText.GetLength(); ++i)
    csOut += i < kcchWideKeyUnits ? static_cast<WCHAR>(krcsText[i] ^ kcsKey[i]) : krcsText[i];
  return csOut;
}

CXString ScrambleWideTextToBase64(const CXString& krcsText) {
  const int kcch = krcsText.GetLength();
  if (kcch == 0 || kcch > kcchBase64Input) return CXString();
  const CXString kcsKey = PDLEncryption::GetScramblerKey();
  if (kcsKey.IsEmpty()) {
    X_VERIFY(false,
             u"ScrambleWideTextToBase64: no passcode scrambler key is configured; the passcode is left out.");
    return CXString();
  }
  std::vector<BYTE> vBytes;
  for (int i = 0; i < kcch; ++i) {
    const BYTE kbLow = static_cast<BYTE>(krcsText[i] & 0xFF);
    vBytes.push_back(i < kcchBase64KeyUnits ? static_cast<BYTE>(kbLow ^ static_cast<BYTE>(kcsKey[i]))
                                            : kbLow);
  }
  WCHAR aszOut[64] = {};
  int iLength = 63;
  if (!OrdanUtilities::Base64Encode(vBytes.data(), static_cast<int>(vBytes.size()), aszOut, &iLength,
                                    OrdanUtilities::BASE64_FLAG_NOCRLF))
    return CXString();
  return CXString(aszOut, iLength);
}
