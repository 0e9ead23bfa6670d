// The platform's DeviceCapabilitiesW on a printer of the maker's driver: the
// spooler hands every index to the core UI driver, which loads dlgplug from
// the driver's files by full path and lets it answer. An XPS filter's
// imageable area, computed from the margins the driver answers (65518), is
// the print ticket provider's PageImageableSize for every paper and
// orientation.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "PersistentAttributes.h"
#include "AttributeBytesRawList.h"
#include "DeviceCapabilityListRecords.h"
#include "DeviceSettingsManager.h"
#include "FiltkitTestSupport.h"
#include "Identity.h"
#include "MSDeviceCapabilities.h"
#include "OrdanPtProvider.h"
#include "OrdanPtProviderTestSupport.h"
#include "PageImageablePCHandler.h"
#include "PcPageImageableSize.h"
#include "PlatformThreadTokens.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintDriver.h"
#include "PrintSchemaSettings.h"
#include "PrintTicketXmlDocument.h"
#include "Printer.h"
#include "Spooler.h"
#include "UiPluginTestSetup.h"
#include "XDevmode.h"
#include "XpsFilterPrintTicket.h"

namespace {

// A paper of the model's list: its id, size (tenths of a millimetre) and
// Print Schema name.
struct Paper {
  WORD wMsId;
  LONG lWidth, lLength;
  const char* pszName;
};
constexpr Paper kaPapers[] = {{1, 2159, 2794, "NorthAmericaLetter"},
                              {9, 2100, 2970, "ISOA4"},
                              {11, 1480, 2100, "ISOA5"},
                              {5, 2159, 3556, "NorthAmericaLegal"},
                              {17, 2794, 4318, "NorthAmerica11x17"}};
constexpr const char* kaOrientations[] = {"Portrait", "Landscape", "ReversePortrait", "ReverseLandscape"};

// The device's unprintable edges (hundredths of a point), as its settings
// 422 to 425 hold them: left, right, top, bottom.
constexpr LONG kalDeviceMargins[4] = {1200, 900, 600, 1500};

class OrdanUiSpoolerDeviceCapabilitiesTest : public ptprovidertest::OrdanPtProviderTest {
 protected:
  void SetUp() override {
    OrdanPtProviderTest::SetUp();
    // The driver folder: dlgplug, its plug-in file and the tests' workflow
    // library it binds from its own folder.
    const std::string kstrDriverFolder = m_oRoot.Root() + "/drive_c/D";
    uiplugintest::CopyPluginTo(kstrDriverFolder);
    std::filesystem::copy_file(TestProgramFolder() + "/ticketsvc-modules/exports/flowplug.dll",
                               kstrDriverFolder + "/flowplug.dll", std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(uiplugintest::DisableOwnerThread());
    // In the spooler, which writes the printer's capability storage itself.
    plat::SetProcessKind(plat::ProcessKind::Spooler);
  }
  void TearDown() override {
    if (m_poProvider != nullptr) m_poProvider->Release();
    plat::SetProcessKind(plat::ProcessKind::Application);
    OrdanPtProviderTest::TearDown();
  }

  // A printer of the maker's driver over the GPD core driver: dlgplug is its
  // UI plug-in, the workflow library among its files; the device's margins
  // stored.
  HANDLE AddServedPrinter() {
    const HANDLE h = AddProviderPrinter(u"xps", true, {u"C:\\D\\DLGPLUG.DLL"},
                                        std::u16string(u"C:\\D\\") + uiplugintest::kszDriverDataFile);
    if (h == nullptr) return nullptr;
    PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
    AttributeBytesIndexedList oList;
    for (int i = 0; i < 4; ++i)
      oList.SetAttributeBytes(AttributeBytesFeatureId(422 + i), AttributeBytesIntegerValue(kalDeviceMargins[i]));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oList);
    Printer oPrinter(h);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
    m_strName = oPrinter.GetPrinterName().GetLpcwstr();
    return h;
  }

  // The driver's DEVMODE of the printer, as an application gets it.
  std::vector<BYTE> DriverDevmode(HANDLE h) {
    const LONG kcb = DocumentPropertiesW(nullptr, h, m_strName.data(), nullptr, nullptr, 0);
    EXPECT_GT(kcb, LONG(sizeof(DEVMODEW)));
    if (kcb <= 0) return {};
    std::vector<BYTE> v(size_t(kcb), 0);
    EXPECT_EQ(DocumentPropertiesW(nullptr, h, m_strName.data(), reinterpret_cast<DEVMODEW*>(v.data()), nullptr,
                                  DM_OUT_BUFFER),
              1);
    return v;
  }

  std::u16string m_strName;
  IPrintOemPrintTicketProvider* m_poProvider = nullptr;
};

std::string PageMediaSize(const Paper& krPaper) {
  auto scored = [](const char* pszName, LONG lValue) {
    return std::string("<psf:ScoredProperty name=\"psk:") + pszName +
           "\"><psf:Value xsi:type=\"xsd:integer\">" + std::to_string(lValue) + "</psf:Value></psf:ScoredProperty>";
  };
  return std::string("<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:") + krPaper.pszName + "\">" +
         scored("MediaSizeWidth", krPaper.lWidth * 100) + scored("MediaSizeHeight", krPaper.lLength * 100) +
         "</psf:Option></psf:Feature>";
}

std::string Orientation(const char* pszOption) {
  return std::string("<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:") + pszOption +
         "\"/></psf:Feature>";
}

// The value of a PageImageableSize property the provider wrote.
LONG Written(const std::string& krXml, const std::string& krName) {
  const size_t kAt = krXml.find("name=\"psk:" + krName + "\"");
  if (kAt == std::string::npos) return -1;
  const size_t kStart = krXml.find('>', krXml.find("Value", kAt)) + 1;
  return std::stol(krXml.substr(kStart, krXml.find('<', kStart) - kStart));
}

}  // namespace

TEST_F(OrdanUiSpoolerDeviceCapabilitiesTest, TheSpoolerAsksThePrintersDriverForItsIndexes) {
  const HANDLE h = AddServedPrinter();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(DeviceCapabilitiesW(m_strName.c_str(), nullptr, 0xFFEC, nullptr, nullptr), 2) << "the private level";
  EXPECT_EQ(DeviceCapabilitiesW(m_strName.c_str(), nullptr, 0xFFEE, nullptr, nullptr), 16);
  // Those the plug-in answers from its capability caches reach it too: the
  // spooler keeps no papers (-1), the plug-in's caches list the model's.
  EXPECT_GT(DeviceCapabilitiesW(m_strName.c_str(), nullptr, DC_PAPERS, nullptr, nullptr), 0) << "the papers";
  EXPECT_GT(DeviceCapabilitiesW(m_strName.c_str(), nullptr, DC_MEDIATYPES, nullptr, nullptr), 0) << "the media";
  // Whether the device collates is asked of the plug-in too; this printer's
  // model says nothing of collation, so the core driver's value stands.
  EXPECT_EQ(DeviceCapabilitiesW(m_strName.c_str(), nullptr, 0xFFFD, nullptr, nullptr), -1);
  // The margins of a Letter page: the device's edges, in micrometres.
  std::vector<BYTE> vDm = DriverDevmode(h);
  ASSERT_FALSE(vDm.empty());
  auto* pDm = reinterpret_cast<DEVMODEW*>(vDm.data());
  pDm->dmPaperSize = 1;
  pDm->dmPaperWidth = 2159;
  pDm->dmPaperLength = 2794;
  LONG alMargins[5] = {7, 7, 7, 7, 7};
  EXPECT_EQ(plat::DeviceCapabilitiesWithRoom(m_strName.c_str(), nullptr, 0xFFEE, reinterpret_cast<LPWSTR>(alMargins),
                                             4 * sizeof(LONG), pDm),
            16);
  const LONG kalExpected[4] = {4233, 2117, 3175, 5292};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(alMargins[i], kalExpected[i]) << i;
  EXPECT_EQ(alMargins[4], 7) << "nothing past the room told";
  // A printer of a driver the core driver does not serve keeps the spooler's answer.
  const HANDLE hOther = AddProviderPrinter(u"xps");
  ASSERT_NE(hOther, nullptr);
  const std::u16string kstrOther = Printer(hOther).GetPrinterName().GetLpcwstr();
  EXPECT_EQ(DeviceCapabilitiesW(kstrOther.c_str(), nullptr, 0xFFEC, nullptr, nullptr), -1);
}

TEST_F(OrdanUiSpoolerDeviceCapabilitiesTest, TheFiltersImageableAreaIsTheProvidersForEveryPaperAndOrientation) {
  const HANDLE h = AddServedPrinter();
  ASSERT_NE(h, nullptr);
  // The model's paper list, as the driver's caches hold it for both.
  {
    std::vector<capsrecords::Paper> vPapers;
    for (const Paper& krPaper : kaPapers)
      vPapers.push_back({krPaper.wMsId, krPaper.lWidth, krPaper.lLength, 25001, filtkittest::Utf16(krPaper.pszName)});
    const ByteBuffer koRecord = capsrecords::PaperRecord(vPapers);
    MSDeviceCapabilities oCaps;
    oCaps.Initialize(h, 2, false);
    ASSERT_TRUE(oCaps.SetCache(DevCapsRecords::kszPaperCaps, &koRecord));
  }
  m_poProvider = ptprovidertest::CreateAsClassFactory();
  BindResult r = Bind(m_poProvider, h);
  ASSERT_EQ(r.hr, S_OK);
  TakeNamespaces(r);
  auto& roProvider = *static_cast<OrdanPtProvider*>(m_poProvider);
  HANDLE hToken = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &hToken));
  for (const Paper& krPaper : kaPapers) {
    for (const char* pszOrientation : kaOrientations) {
      SCOPED_TRACE(std::string(krPaper.pszName) + " " + pszOrientation);
      // The job's DEVMODE of that paper, whose settings ask for the
      // standard margins, in the ticket both read.
      CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
      {
        AttributeBytesIndexedList oSettings;
        oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS),
                                    AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MARGINS_STANDARD)));
        XDevmode oWriter(oDm.Get());
        oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
      }
      DEVMODEW* pDm = oDm.Get();
      pDm->dmPaperSize = SHORT(krPaper.wMsId);
      pDm->dmFields |= DM_PAPERSIZE;
      XmlRef<IXMLDOMDocument2> ticket =
          filtkittest::Load(filtkittest::Ticket(Orientation(pszOrientation) + PageMediaSize(krPaper), "vq"));
      {
        PrintTicketXmlDocument oTicket(ticket.get());
        ASSERT_EQ(oTicket.AddOrReplacePageDevmodeSnapshotInPrintTicket(pDm), S_OK);
      }
      // The provider's imageable size.
      ASSERT_EQ(roProvider.CreateDataModelAttributeBytesIndexedList(pDm), S_OK);
      XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(""));
      PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
      PrintTicketXmlDocument oProviderTicket(ticket.get());
      EXPECT_EQ(PcPageImageableSize(&roProvider).UpdatePrintCapabilities(oCapabilities, oProviderTicket, nullptr),
                S_OK);
      roProvider.FreeDataModelAttributeBytesIndexedList();
      const std::string kstrXml = filtkittest::Xml(capabilities.get());
      // The filter's, through the spooler and the driver.
      XpsFilterPrintTicket oFilterTicket;
      oFilterTicket.Initialize(kPTPageScope, ticket.get(), nullptr, nullptr, ticket.get(), nullptr,
                               CXString(m_strName.c_str()), hToken);
      PrintSchema::PageMediaSize::PageMediaSizeData oSize;
      oSize.MediaSizeWidth = krPaper.lWidth * 100;
      oSize.MediaSizeHeight = krPaper.lLength * 100;
      PrintSchema::PageImageableSize::PageImageableData oArea;
      EXPECT_EQ(CPageImageablePCHandler(&oFilterTicket).GetData(m_strName.c_str(), hToken, &oSize, &oArea), S_OK);
      EXPECT_EQ(oArea.ImageableSizeWidth, Written(kstrXml, "ImageableSizeWidth")) << kstrXml;
      EXPECT_EQ(oArea.ImageableSizeHeight, Written(kstrXml, "ImageableSizeHeight"));
      EXPECT_EQ(oArea.OriginWidth, Written(kstrXml, "OriginWidth"));
      EXPECT_EQ(oArea.OriginHeight, Written(kstrXml, "OriginHeight"));
      EXPECT_EQ(oArea.ExtentWidth, Written(kstrXml, "ExtentWidth"));
      EXPECT_EQ(oArea.ExtentHeight, Written(kstrXml, "ExtentHeight"));
      // Margins that are there: the page is not all printable.
      EXPECT_LT(oArea.ExtentWidth, oArea.ImageableSizeWidth);
    }
  }
  CloseHandle(hToken);
}
