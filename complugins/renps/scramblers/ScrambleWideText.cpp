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
  char achOut[30] = {};
  if (!Base64EncodeToBuffer(vBytes.data(), static_cast<int>(vBytes.size()), achOut, sizeof achOut))
    return CXString();
  return CXString(achOut);
}

bool Base64EncodeToBuffer(const BYTE* kpbBytes, int cbBytes, char* pszOut, size_t cbOut) {
  constexpr int kcchMaxEncoded = 31;
  if (cbBytes < 0 || cbBytes > kcchMaxEncoded / 4 * 3 || (cbBytes > 0 && kpbBytes == nullptr) || pszOut == nullptr)
    return false;
  WCHAR aszEncoded[kcchMaxEncoded + 1] = {};
  int cchEncoded = kcchMaxEncoded;
  if (cbBytes > 0 && !OrdanUtilities::Base64Encode(kpbBytes, cbBytes, aszEncoded, &cchEncoded,
                                                   OrdanUtilities::BASE64_FLAG_NOCRLF))
    return false;
  if (cbBytes == 0) cchEncoded = 0;
  if (static_cast<size_t>(cchEncoded) >= cbOut) return false;
  for (int i = 0; i < cchEncoded; ++i) pszOut[i] = static_cast<char>(aszEncoded[i]);
  pszOut[cchEncoded] = 0;
  return true;
}
