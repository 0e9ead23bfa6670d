#pragma once
// A filter print ticket bound as a filter meets it: a platform root with a
// printer "Fuzz Printer" of a version-3 driver, the job user's token and a
// ticket initialised with an empty user default print ticket. Made once per
// process; Rebind starts a new ticket state (caches stale).
#include "CXString.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "IXMLDOMDocument.h"
#include "Identity.h"
#include "PlatformThreadTokens.h"
#include "PlatformTokens.h"
#include "XpsFilterPrintTicketWatermarkImpl.h"

namespace fuzzsupport {

class FilterTicketFuzzRig {
 public:
  explicit FilterTicketFuzzRig(const char* pszName) {
    MakePlatformRoot(pszName, true);
    AddPrinterWithDriver(u"Fuzz Printer", u"Fuzz Driver", u"C:\\D\\data.gpd", std::u16string(1, u'\0'), u"");
    plat::Identity::SetThread(plat::Identity::Account(u"fuzz", true));
    CHECK(OpenThreadToken(GetCurrentThread(), TOKEN_ALL_ACCESS, TRUE, &m_hToken));
    plat::Identity::RevertThread();
    CHECK(CreateDOMDocument(m_default) == S_OK);
    static const char kszTicket[] =
        "<?xml version=\"1.0\"?><psf:PrintTicket "
        "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" version=\"1\"/>";
    VARIANT_BOOL ok = VARIANT_FALSE;
    CHECK(m_default->loadBytes(kszTicket, sizeof(kszTicket) - 1, ok) == S_OK && ok == VARIANT_TRUE);
  }
  void Rebind(XpsFilterPrintTicketWatermarkImpl& rTicket) {
    rTicket.Initialize(kPTJobScope, m_default.get(), nullptr, nullptr, nullptr, nullptr, CXString(u"Fuzz Printer"),
                       m_hToken);
  }

 private:
  HANDLE m_hToken = nullptr;
  XmlRef<IXMLDOMDocument2> m_default;
};

}  // namespace fuzzsupport
