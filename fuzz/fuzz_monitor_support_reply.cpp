// The device's answer to the monitor's support-link request: any bytes are
// read by the support-link parse and the model look-up without harm; an
// address the parse makes always starts with the support site and a link
// is only what the device's element held.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "StatusDlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string kstrBody(reinterpret_cast<const char*>(data), size);
  CXString csLink, csFallback;
  const CXString kcsSite(u"https://support.example");
  StatusDlg::ParseSupportLink(kstrBody, kcsSite, CXString(u"en-US"), csLink, csFallback);
  if (!csFallback.IsEmpty() && std::u16string(csFallback.GetLpcwstr()).rfind(u"https://support.example/go/ma/go.asp?", 0) != 0)
    std::abort();
  if ((!csLink.IsEmpty() || !csFallback.IsEmpty()) && kstrBody.find("<GetPrinterElementsResponse") == std::string::npos)
    std::abort();
  const CXString kcsModel = StatusDlg::GetModelFromPrinterElements(kstrBody);
  if (!kcsModel.IsEmpty() && kstrBody.find("<GetPrinterElementsResponse") == std::string::npos) std::abort();
  CXString csHost, csPath;
  StatusDlg::SplitURL(csLink, csHost, csPath);
  if (csHost.Find(u'/') >= 0) std::abort();
  return 0;
}
