// The XPS job ticket through the whole chain: a bound provider, the UI
// plug-in's export building the job's model with the real workflow plug-in,
// the rendering base generating the ticket, and both plug-ins leaving the
// process afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ByteBuffer.h"
#include "CoreDriverDevmode.h"
#include "FiltkitTestSupport.h"
#include "OrdanPtProvider.h"
#include "OrdanPtProviderTestSupport.h"
#include "OrdanPtProviderXps.h"
#include "PlatformHandles.h"
#include "PrintTicketXmlDocument.h"
#include "RecordedReports.h"
#include "RenBase.h"
#include "XDevmode.h"

namespace ordanptproviderxpsendtoendtest {

using recordedreports::CountReports;

struct EndToEndRelease {
  void operator()(OrdanPtProvider* p) const {
    if (p != nullptr) p->Release();
  }
};

// Whether the process still maps the file: a module the dynamic linker
// keeps after its last FreeLibrary stays there, with its destructors unrun.
bool IsMapped(const std::string& krstrHostPath) {
  std::ifstream oMaps("/proc/self/maps");
  std::string strLine;
  while (std::getline(oMaps, strLine))
    if (strLine.size() >= krstrHostPath.size() &&
        strLine.compare(strLine.size() - krstrHostPath.size(), krstrHostPath.size(), krstrHostPath) == 0)
      return true;
  return false;
}

// A printer of the GPD core driver whose printer language is XPS, the real
// workflow plug-in bound for it, dlgplug (and the workflow plug-in it binds)
// beside the rendering code.
class OrdanPtProviderXpsEndToEndTest : public ptprovidertest::OrdanPtProviderTest {
 protected:
  void SetUp() override {
    OrdanPtProviderTest::SetUp();
    const std::string kstrRen = m_oRoot.Root() + "/drive_c/ren";
    std::filesystem::copy_file(TestProgramFolder() + "/flowplug.dll", m_oRoot.Root() + "/drive_c/flow/flowplug.dll",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(kstrRen);
    std::filesystem::copy_file(TestProgramFolder() + "/dlgplug.dll", kstrRen + "/dlgplug.dll");
    std::filesystem::copy_file(TestProgramFolder() + "/flowplug.dll", kstrRen + "/flowplug.dll");
    m_strDlgplug = std::filesystem::canonical(kstrRen + "/dlgplug.dll").string();
    m_strRenFlowplug = std::filesystem::canonical(kstrRen + "/flowplug.dll").string();
    RenBase::SetOrdanUiFolderForTesting(CXString(u"C:\\ren\\"));
  }
  void TearDown() override {
    RenBase::SetOrdanUiFolderForTesting(CXString());
    OrdanPtProviderTest::TearDown();
  }
  DWORD StartJob(HANDLE hPrinter) {
    std::u16string strDocument = u"XPS job", strType = u"RAW";
    DOC_INFO_1W oDoc{strDocument.data(), nullptr, strType.data()};
    const DWORD kdwJob = StartDocPrinterW(hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
    EXPECT_NE(0u, kdwJob);
    return kdwJob;
  }

  std::string m_strDlgplug;
  std::string m_strRenFlowplug;
};

TEST_F(OrdanPtProviderXpsEndToEndTest, AGpdDevmodeOfAnXpsPrinterBuildsItsModelAndBothPluginsLeave) {
  enum class Call { Provider, Filter };
  for (Call eCall : {Call::Provider, Call::Filter}) {
    SCOPED_TRACE(eCall == Call::Provider ? "provider" : "filter export");
    const HANDLE khPrinter = AddProviderPrinter(u"xps");
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    const DWORD kdwJob = StartJob(khPrinter);
    ByteBuffer bufTicket;
    HRESULT hr = E_UNEXPECTED;
    recordedreports::ClearReports();
    if (eCall == Call::Provider) {
      std::unique_ptr<OrdanPtProvider, EndToEndRelease> apoProvider(new OrdanPtProvider());
      BindResult oBind = Bind(apoProvider.get(), khPrinter);
      ASSERT_EQ(oBind.hr, S_OK);
      TakeNamespaces(oBind);
      XDevmode oDevmode;
      oDevmode.Initialize(oDm.Get());
      EXPECT_NO_THROW(hr = apoProvider->GetOrdanJtkfJobTicket(kdwJob, oDevmode, bufTicket));
    } else {
      PRINTER_INFO_9W oInfo9{oDm.Get()};
      ASSERT_TRUE(SetPrinterW(khPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
      XmlRef<IXMLDOMDocument2> dom = filtkittest::Load(filtkittest::Ticket("", "vq"));
      PrintTicketXmlDocument oTicket(dom.get());
      EXPECT_NO_THROW(hr = GenerateJtkfFromXpsFilter(kdwJob, nullptr, khPrinter, nullptr, &oTicket, bufTicket,
                                                     DataModelIds::VAL_UNSPECIFIED));
    }
    // The model is built: the printer has no product data that would ask
    // for a ticket, so none is made, but nothing failed.
    EXPECT_EQ(hr, S_FALSE);
    EXPECT_TRUE(bufTicket.empty());
    EXPECT_EQ(CountReports(u"Requested an IntegerFeatureRef for Feat='kvnd-ms-resolution'"), 0u);
    EXPECT_EQ(CountReports(u"MsDevmodeBase(): No value data table has been provided for this PDL."), 2u)
        << "both platform feature managers of the export report the missing table";
    // dlgplug went, and with it the workflow plug-in it had bound.
    EXPECT_EQ(GetModuleHandleW(u"C:\\ren\\dlgplug.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(u"C:\\ren\\flowplug.dll"), nullptr);
    EXPECT_FALSE(IsMapped(m_strDlgplug));
    EXPECT_FALSE(IsMapped(m_strRenFlowplug));
  }
}

}  // namespace ordanptproviderxpsendtoendtest
