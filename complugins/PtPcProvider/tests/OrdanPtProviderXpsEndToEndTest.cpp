// The XPS job ticket through the whole chain: a bound provider, the UI
// plug-in's export building the job's model with the real workflow plug-in,
// the rendering base generating the ticket, and both plug-ins leaving the
// process afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "DataModelIds.h"
#include "PersistentAttributes.h"
#include "CoreDriverDevmode.h"
#include "FiltkitTestSupport.h"
#include "FreshProcessStatuses.h"
#include "OrdanPtProvider.h"
#include "OrdanPtProviderTestSupport.h"
#include "OrdanPtProviderXps.h"
#include "PlatformHandles.h"
#include "PrintTicketXmlDocument.h"
#include "RecordedReports.h"
#include "OrdanPortMonitor.h"
#include "PortMonitorBroker.h"
#include "PortMonitorTestScope.h"
#include "PlatformProcess.h"
#include "RenBase.h"
#include "DevicelessSamplePrinter.h"
#include "SpoolerMonitors.h"
#include "Identity.h"
#include "TestProcess.h"
#include "WorkflowBase.h"
#include "RenJtkfForXps.h"
#include "SampleProductData.h"
#include "SourceTree.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XmllintJudge.h"
#include "XDevmode.h"

namespace ordanptproviderxpsendtoendtest {

using recordedreports::CountReports;

struct EndToEndRelease {
  void operator()(OrdanPtProvider* p) const {
    if (p != nullptr) p->Release();
  }
};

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

  // The printer as the driver's set-up leaves it: the sample product's
  // identity in its driver data and the product data package unpacked.
  HANDLE AddSampleProductPrinter() {
    const HANDLE h = AddProviderPrinter(u"xps");
    EXPECT_TRUE(sampleproduct::SetIdentity(h, u"xps"));
    EXPECT_TRUE(sampleproduct::InstallPackage(h, ordantest::SourceDir() + "/environment/tests/data/ProductDataFixture"));
    return h;
  }
  // A DEVMODE as the UI plug-in leaves it once it has validated one for the
  // printer: its private part carries the model's settings (the job-ticket
  // switch among them), as an application's DEVMODE of an installed printer
  // does.
  static std::vector<BYTE> ValidatedDevmode(HANDLE hPrinter) {
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    RenJtkfForXps oRenderer(nullptr);
    EXPECT_TRUE(oRenderer.InstantiateDataModelAndValidatePrintTimeDevmode(hPrinter, oDm.Get(), nullptr));
    if (!oRenderer.m_apWorkflowWrapperWithRenderingDataModel) return {};
    const DEVMODEW* kpDm = static_cast<XDevmode*>(oRenderer.m_apWorkflowWrapperWithRenderingDataModel->GetXDevmode())
                               ->GetPPublicDevmode();
    const BYTE* kpb = reinterpret_cast<const BYTE*>(kpDm);
    return std::vector<BYTE>(kpb, kpb + kpDm->dmSize + kpDm->dmDriverExtra);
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
    EXPECT_FALSE(ordantest::IsFileMapped(m_strDlgplug));
    EXPECT_FALSE(ordantest::IsFileMapped(m_strRenFlowplug));
  }
}

// With the sample product's data the job gets its ticket through each road:
// the provider's call, and the filter's export with the DEVMODE snapshot in
// the print ticket or (without one) the printer's default DEVMODE. The
// ticket is plain XML that xmllint accepts.
TEST_F(OrdanPtProviderXpsEndToEndTest, TheSampleProductsJobGetsAPlainXmlTicketOnEveryRoad) {
  enum class Call { Provider, FilterWithSnapshot, FilterWithoutSnapshot };
  const struct {
    Call eCall;
    const char* pszName;
  } kaCases[] = {{Call::Provider, "provider"},
                 {Call::FilterWithSnapshot, "filter export, snapshot"},
                 {Call::FilterWithoutSnapshot, "filter export, printer default"}};
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    const HANDLE khPrinter = AddSampleProductPrinter();
    std::vector<BYTE> vDevmode = ValidatedDevmode(khPrinter);
    ASSERT_FALSE(vDevmode.empty());
    DEVMODEW* pDevmode = reinterpret_cast<DEVMODEW*>(vDevmode.data());
    const DWORD kdwJob = StartJob(khPrinter);
    ByteBuffer bufTicket;
    HRESULT hr = E_UNEXPECTED;
    if (krCase.eCall == Call::Provider) {
      std::unique_ptr<OrdanPtProvider, EndToEndRelease> apoProvider(new OrdanPtProvider());
      BindResult oBind = Bind(apoProvider.get(), khPrinter);
      ASSERT_EQ(oBind.hr, S_OK);
      TakeNamespaces(oBind);
      XDevmode oDevmode;
      oDevmode.Initialize(pDevmode);
      EXPECT_NO_THROW(hr = apoProvider->GetOrdanJtkfJobTicket(kdwJob, oDevmode, bufTicket));
    } else {
      XmlRef<IXMLDOMDocument2> dom = filtkittest::Load(filtkittest::Ticket("", "vq"));
      PrintTicketXmlDocument oTicket(dom.get());
      if (krCase.eCall == Call::FilterWithSnapshot) {
        ASSERT_EQ(oTicket.AddOrReplacePageDevmodeSnapshotInPrintTicket(pDevmode), S_OK);
      } else {
        PRINTER_INFO_9W oInfo9{pDevmode};
        ASSERT_TRUE(SetPrinterW(khPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
      }
      EXPECT_NO_THROW(hr = GenerateJtkfFromXpsFilter(kdwJob, nullptr, khPrinter, nullptr, &oTicket, bufTicket,
                                                     DataModelIds::VAL_UNSPECIFIED));
    }
    EXPECT_EQ(hr, S_OK);
    const std::string kstrTicket(bufTicket.begin(), bufTicket.end());
    EXPECT_EQ(kstrTicket.rfind("<?xml", 0), 0u) << kstrTicket;
    EXPECT_NE(kstrTicket.find("<jtkf "), std::string::npos) << kstrTicket;
    EXPECT_EQ(kstrTicket.find("@PJL"), std::string::npos) << kstrTicket;
    const std::string kstrPath = m_oRoot.Root() + "/xps-ticket.xml";
    std::ofstream(kstrPath, std::ios::binary) << kstrTicket;
    EXPECT_EQ(ordantest::RunXmllint(kstrPath), 0) << kstrTicket;
  }
}

// The sample product's printer with its model as the printer's configuration
// leaves it: built once by the real workflow plug-in over the sample device's
// data (copies, collation, trays...) and stored with the printer through the
// port monitor, so that the UI plug-in's models of the printer start from it.
class OrdanPtProviderXpsSampleDeviceTest : public OrdanPtProviderXpsEndToEndTest {
 protected:
  void SetUp() override {
    OrdanPtProviderXpsEndToEndTest::SetUp();
    plat::SetProcessKind(plat::ProcessKind::Application);
    portmonitortest::InstallPortMonitor();
  }
  void TearDown() override {
    portmonitortest::RemovePortMonitor();
    OrdanPtProviderXpsEndToEndTest::TearDown();
  }
  // The configuration's model: the workflow plug-in builds it from the
  // device's data and stores its state for the printer.
  class DeviceWorkflowObject : public WorkflowObjectWithReusableDataModel {
   public:
    ~DeviceWorkflowObject() override { ReleaseWorkflow(); }
    void ProvideDataSources(DataSourceVector& rv) override { rv.emplace_back(DSK_DEVICE_CAPABILITIES, &m_oDevice); }
    DevicelessSamplePrinter m_oDevice;
  };
  HANDLE AddSampleDevicePrinter() {
    const HANDLE h = AddSampleProductPrinter();
    DeviceWorkflowObject oObject;
    oObject.m_iLockCount = 1;
    EXPECT_TRUE(oObject.InitializeWorkflowIfNotAlreadyInitialized(h));
    WorkflowBase* pWorkflow = oObject.GetWorkflowPtr();
    EXPECT_NE(pWorkflow, nullptr);
    if (pWorkflow != nullptr) {
      EXPECT_TRUE(pWorkflow->InstantiateDatamodel(DataModelIds::DM_MODE_DOCUMENT, WF_DM_FULLBLOWN));
    }
    oObject.m_iLockCount = 0;
    return h;
  }
};

// A print ticket without a DEVMODE snapshot: the printer's default DEVMODE
// with the ticket's copies and collation, through the whole call.
TEST_F(OrdanPtProviderXpsSampleDeviceTest, WithoutASnapshotTheTicketsCopiesAndCollationReachTheJobTicket) {
  const struct {
    const char* pszCopies;
    const char* pszCollate;
    const char* pszExpectedCopies;
    const char* pszExpectedCollate;
  } kaCases[] = {{"3", "Collated", "3", "collated"}, {"2", "Uncollated", "2", "uncollated"}};
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszCollate);
    const HANDLE khPrinter = AddSampleDevicePrinter();
    std::vector<BYTE> vDevmode = ValidatedDevmode(khPrinter);
    ASSERT_FALSE(vDevmode.empty());
    PRINTER_INFO_9W oInfo9{reinterpret_cast<DEVMODEW*>(vDevmode.data())};
    ASSERT_TRUE(SetPrinterW(khPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
    const DWORD kdwJob = StartJob(khPrinter);
    XmlRef<IXMLDOMDocument2> dom = filtkittest::Load(filtkittest::Ticket(
        std::string("<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">") +
            krCase.pszCopies + "</psf:Value></psf:ParameterInit><psf:Feature name=\"psk:DocumentCollate\"><psf:Option "
            "name=\"psk:" + krCase.pszCollate + "\"/></psf:Feature>",
        "vq"));
    PrintTicketXmlDocument oTicket(dom.get());
    ByteBuffer bufTicket;
    HRESULT hr = E_UNEXPECTED;
    EXPECT_NO_THROW(hr = GenerateJtkfFromXpsFilter(kdwJob, nullptr, khPrinter, nullptr, &oTicket, bufTicket,
                                                   DataModelIds::VAL_UNSPECIFIED));
    EXPECT_EQ(hr, S_OK);
    const std::string kstrTicket(bufTicket.begin(), bufTicket.end());
    EXPECT_NE(kstrTicket.find(std::string("<copies syntax=\"integer\">") + krCase.pszExpectedCopies + "</copies>"),
              std::string::npos)
        << kstrTicket;
    EXPECT_NE(kstrTicket.find(std::string("<sheet-collate syntax=\"keyword\">") + krCase.pszExpectedCollate +
                              "</sheet-collate>"),
              std::string::npos)
        << kstrTicket;
    const std::string kstrPath = m_oRoot.Root() + "/xps-ticket.xml";
    std::ofstream(kstrPath, std::ios::binary) << kstrTicket;
    EXPECT_EQ(ordantest::RunXmllint(kstrPath), 0) << kstrTicket;
  }
}


// The media type the filter is told: envelope paper with an effective media
// collection and an automatic tray reports "envelope"; letter paper leaves
// the caller's value.
TEST_F(OrdanPtProviderXpsSampleDeviceTest, AnEnvelopeSizeReportsEnvelope) {
  const struct {
    const char* pszCase;
    short sPaper;
    int iExpected;
  } kaCases[] = {{"envelope #10", 20, 6806}, {"letter", 1, 1}};
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszCase);
    const HANDLE khPrinter = AddSampleDevicePrinter();
    std::vector<BYTE> vDevmode = ValidatedDevmode(khPrinter);
    ASSERT_FALSE(vDevmode.empty());
    DEVMODEW* pDevmode = reinterpret_cast<DEVMODEW*>(vDevmode.data());
    pDevmode->dmPaperSize = krCase.sPaper;
    pDevmode->dmDefaultSource = 7;  // automatic
    {
      XDevmode oWriter(pDevmode);
      AttributeBytesIndexedList oSettings = oWriter.GetAttributeBytesIndexedListRef();
      AttributeBytesRawList oMedia;
      oMedia.AddAttributeBytes(
          AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MEDIA_TYPE_STATIONERY), true)));
      AttributeBytesRawList oMediaCol;
      oMediaCol.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(BYTE(0), oMedia)));
      oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), AttributeBytesListValue(BYTE(0), oMediaCol));
      oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
    }
    XmlRef<IXMLDOMDocument2> dom = filtkittest::Load(filtkittest::Ticket("", "vq"));
    PrintTicketXmlDocument oTicket(dom.get());
    ASSERT_EQ(oTicket.AddOrReplacePageDevmodeSnapshotInPrintTicket(pDevmode), S_OK);
    DataModelIds::tagValueEnum eMediaType = DataModelIds::tagValueEnum(1);
    HRESULT hr = E_UNEXPECTED;
    EXPECT_NO_THROW(hr = GetMediaTypeFromXpsFilter(khPrinter, nullptr, &oTicket, &eMediaType));
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(int(eMediaType), krCase.iExpected);
  }
}

}  // namespace ordanptproviderxpsendtoendtest
