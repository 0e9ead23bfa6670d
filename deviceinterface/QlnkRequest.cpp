/*
 * Builds the attribute request for a device, sends it through XHttp and turns the answer into text
 * that can be compared. A requester makes the path first, gives it to Send, passes the received
 * bytes to AcceptAndNormalize and can turn the kept text back into bytes with ToAnsiBytes. Nothing
 * is remembered between calls, so what joins the steps is the path, the answer buffer and the text
 * the caller carries along.
 */
#include "QlnkRequest.h"

#include <string>
#include <vector>

#include "User.h"
#include "XHttp.h"

namespace {

const char16_t kszGetPrinterAttributesTemplate[] =
    u"get-printer-attributes?attributes-charset=utf-8&attributes-natural-language=%s&document-format=%s"
    u"&job-originating-user-name=%s&job-originating-user-domain=%s&requested-attributes=";
const char16_t kszOpeningCreationTime[] = u"<date-time-at-creation syntax";
const char16_t kszClosingCreationTime[] = u"</date-time-at-creation>";

CXString Encoded(const CXString& krcs) {
  std::u16string str(krcs.GetLpcwstr());
  XHttp::UnderscoreEncodeStringForUseAsUrlParameter(str);
  return CXString(str.c_str());
}

}  // namespace

CXString QlnkRequest::FormatGetPrinterAttributesPath(const CXString& krcsLanguage, const CXString& krcsUserName,
                                                     const CXString& krcsDomain, const CXString& krcsAttributes) {
  const CXString csLanguage = Encoded(krcsLanguage), csFormat = Encoded(CXString(u"application/octet-stream")),
                 csUser = Encoded(krcsUserName), csDomain = Encoded(krcsDomain);
  CXString csPath = CXString::FormatString(kszGetPrinterAttributesTemplate, csLanguage.GetLpcwstr(),
                                           csFormat.GetLpcwstr(), csUser.GetLpcwstr(), csDomain.GetLpcwstr());
  // Appended after the formatting, so the list's separators stay unencoded and a percent sign in
  // it is not taken for a format field.
  csPath += krcsAttributes;
  return csPath;
}

CXString QlnkRequest::BuildGetPrinterAttributesPath(const CXString& krcsLanguage, const CXString& krcsAttributes) {
  User oUser(CXString(u"PrinterDriver"));
  CXString csUser, csDomain;
  if (!User::GetCurrentUserName(csUser)) csUser.Empty();
  if (!User::GetCurrentUsersDomain(csDomain)) csDomain.Empty();
  return FormatGetPrinterAttributesPath(krcsLanguage, csUser, csDomain, krcsAttributes);
}

bool QlnkRequest::Send(HANDLE hStopEvent, bool fQuickAnswer, const CXString& krcsAddress, const CXString& krcsPath,
                       ByteBuffer& rbufAnswer, int* piLastStatus) {
  XHttp oHttp(hStopEvent, fQuickAnswer ? 5000 : 10000, nullptr);
  const int iAttempts = fQuickAnswer ? 2 : 1;
  for (int i = 0; i < iAttempts; ++i) {
    // Emptied before each attempt, so a second one does not start with the bytes of a failed
    // first.
    rbufAnswer.clear();
    const HTTP_REQ_STATUS keStatus =
        oHttp.DownloadHttpContent(krcsAddress.GetLpcwstr(), krcsPath.GetLpcwstr(), rbufAnswer, true, nullptr, nullptr);
    if (piLastStatus != nullptr) *piLastStatus = keStatus;
    // Success with an empty body counts as a failed attempt though the status reads success, so
    // callers must go by the return value.
    if (keStatus == HTTP_REQ_SUCCESS && !rbufAnswer.empty()) return true;
  }
  rbufAnswer.clear();
  return false;
}

CXString QlnkRequest::AcceptAndNormalize(const ByteBuffer& krbufAnswer) {
  CXString csText = krbufAnswer.getAsStringValueFromAnsiBuffer();
  if (csText.Find(u"<GetPrinterElementsResponse") < 0) return CXString();
  const int iOpen = csText.Find(kszOpeningCreationTime);
  if (iOpen >= 0) {
    const int iClose = csText.Find(kszClosingCreationTime, iOpen);
    // 24 is the length of the closing tag. With the opening at 100 and the closing at 150, 74
    // characters go from 100 on.
    if (iClose >= 0) csText.Delete(iOpen, iClose + 24 - iOpen);
  }
  return csText;
}

ByteBuffer QlnkRequest::ToAnsiBytes(const CXString& krcsText) {
  ByteBuffer buf;
  if (krcsText.IsEmpty()) return buf;
  const std::vector<char> vBytes = krcsText.GetAsMultiByte(0);
  size_t cb = vBytes.size();
  if (cb > 0 && vBytes[cb - 1] == 0) --cb;  // the terminating zero
  buf.assign(vBytes.begin(), vBytes.begin() + static_cast<std::ptrdiff_t>(cb));
  return buf;
}
