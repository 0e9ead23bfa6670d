// The page media size handler and the imageable size handler on a bound
// provider whose printer holds a small device paper list: tickets and
// DEVMODEs resolved to the list, the list published in capabilities, and the
// imageable area of the ticket's sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "CodeModules.h"
#include "DataModelIds.h"
#include "DeviceCapabilityRecords.h"
#include "FiltkitTestSupport.h"
#include "MSDeviceCapabilities.h"
#include "MsCachedDeviceCapabilities.h"
#include "OrdanPtProviderTestSupport.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "PcPageImageableSize.h"
#include "PersistentAttributes.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintDriver.h"
#include "PrintTicketXmlDocument.h"
#include "PtPcFeatureList.h"
#include "PtPcPageMediaSize.h"
#include "RecordedReports.h"
#include "ValueId.h"

namespace pagemediasizetest {

namespace DM = DataModelIds;
using recordedreports::CountReports;

constexpr HRESULT khrNotFound = static_cast<HRESULT>(0x80070490);

_tag_FormsInfoRec Form(WORD wMsId, WORD wFormId, LONG lWidth, LONG lLength, LONG lValue, LONG lType,
                       const std::u16string& krsName) {
  _tag_FormsInfoRec o;
  std::memset(&o, 0, sizeof(o));
  o.MsId = wMsId;
  o.FormId = wFormId;
  o.Size.cx = lWidth;
  o.Size.cy = lLength;
  o.ePaperSize = DM::tagValueEnum(lValue);
  o.eType = DM::PageSizeTypeEnum(lType);
  std::memcpy(o.szFormName, krsName.c_str(), (krsName.size() + 1) * sizeof(char16_t));
  return o;
}

// The stored form of the device paper list, as the caches keep it.
ByteBuffer PaperRecord(const std::vector<_tag_FormsInfoRec>& kvForms) {
  using namespace DevCapsRecords;
  ByteBuffer oValue(DWORD(kcbPaperHeader + kcbPaperRecord * kvForms.size()), 0);
  WriteDword(oValue.getLpbyte(), oValue.getDword(), kofsPaperCount, DWORD(kvForms.size()));
  for (size_t i = 0; i < kvForms.size(); ++i)
    std::memcpy(oValue.getLpbyte() + kcbPaperHeader + i * kcbPaperRecord, &kvForms[i], kcbPaperRecord);
  return oValue;
}

LONG ValueOf(const char16_t* pszOptionName) {
  const PageSizeDictionary oDictionary(nullptr, true);
  const PageSizeDictionary::EntryVector kv = oDictionary.GetPageSizeOptionEntryRefs(CXString(pszOptionName));
  EXPECT_FALSE(kv.empty()) << filtkittest::Utf8(std::u16string(pszOptionName));
  return kv.empty() ? 0 : LONG(kv.front()->GetValueId().GetValueEnum());
}

std::string Count(const std::string& krsText, const std::string& krsWhat) {
  size_t n = 0;
  for (size_t at = krsText.find(krsWhat); at != std::string::npos; at = krsText.find(krsWhat, at + 1)) ++n;
  return std::to_string(n);
}

int DriverExtents(void*, LPCWSTR, LPCWSTR, WORD fwCapability, LPWSTR, DWORD, const DEVMODEW*) {
  if (fwCapability == 4) return int((3600u << 16) | 1000u);   // DC_MINEXTENT
  if (fwCapability == 5) return int((12000u << 16) | 3300u);  // DC_MAXEXTENT
  return 0;
}

// In the spooler, which writes the printer's capability storage itself
// and lends no helper through the job data.
class PtPcPageMediaSizeTest : public ptprovidertest::OrdanPtProviderTest {
 protected:
  void SetUp() override {
    OrdanPtProviderTest::SetUp();
    plat::SetProcessKind(plat::ProcessKind::Spooler);
  }
  void TearDown() override {
    m_apoCached.reset();
    if (m_poProvider != nullptr) m_poProvider->Release();
    plat::SetProcessKind(plat::ProcessKind::Application);
    OrdanPtProviderTest::TearDown();
  }

  // Letter, A4 and its platform twin, 11x17, a user form and the
  // user-defined entry (unless left out).
  std::vector<_tag_FormsInfoRec> StandardList(bool fWithCustomEntry = true) {
    std::vector<_tag_FormsInfoRec> v = {
        Form(1, 1, 2159, 2794, ValueOf(u"NorthAmericaLetter"), 25001, u"Letter"),
        Form(9, 9, 2100, 2970, ValueOf(u"ISOA4"), 25001, u"A4"),
        Form(17, 17, 2794, 4318, ValueOf(u"NorthAmerica11x17"), 25001, u"11x17"),
        Form(9, 9, 2100, 2970, ValueOf(u"ISOA4"), 25004, u"A4 platform"),
        Form(520, 520, 1100, 1500, 0, 25005, u"My Form"),
    };
    if (fWithCustomEntry) v.push_back(Form(256, 256, 0, 0, 0, 25008, u"Custom size"));
    return v;
  }

  // A bound provider over a printer of that PDL holding the list.
  OrdanPtProvider& Provider(const char16_t* pszPdl, const std::vector<_tag_FormsInfoRec>& kvForms) {
    m_hPrinter = AddProviderPrinter(pszPdl);
    PrintDriver::SetInstallationState(m_hPrinter, INSTALLSTATE_COMPLETED);
    {
      MSDeviceCapabilities oCaps;
      oCaps.Initialize(m_hPrinter, 2, false);
      const ByteBuffer koRecord = PaperRecord(kvForms);
      EXPECT_TRUE(oCaps.SetCache(DevCapsRecords::kszPaperCaps, &koRecord));
    }
    m_poProvider = ptprovidertest::CreateAsClassFactory();
    BindResult r = Bind(m_poProvider, m_hPrinter);
    EXPECT_EQ(r.hr, S_OK);
    TakeNamespaces(r);
    auto& roProvider = *static_cast<OrdanPtProvider*>(m_poProvider);
    m_apoCached = PtPcPageMediaSize::MakeCallDeviceCapabilitiesView(roProvider);
    return roProvider;
  }

  HANDLE m_hPrinter = nullptr;
  IPrintOemPrintTicketProvider* m_poProvider = nullptr;
  std::unique_ptr<MsCachedDeviceCapabilities> m_apoCached;
};

std::string PageMediaSize(const std::string& krsOption, const std::string& krsProperties) {
  return "<psf:Feature name=\"psk:PageMediaSize\">" +
         (krsOption.empty() ? std::string("<psf:Option>") : "<psf:Option name=\"psk:" + krsOption + "\">") +
         krsProperties + "</psf:Option></psf:Feature>";
}

std::string Scored(const std::string& krsName, int iValue) {
  return "<psf:ScoredProperty name=\"psk:" + krsName + "\"><psf:Value xsi:type=\"xsd:integer\">" +
         std::to_string(iValue) + "</psf:Value></psf:ScoredProperty>";
}

TEST_F(PtPcPageMediaSizeTest, BindingAppendsThePaperHandlersAtTheirPositions) {
  OrdanPtProvider& roProvider = Provider(u"xps", StandardList());
  const PtPcFeatureList& kroList = roProvider.GetFeatureHandlers();
  // The imageable size follows the paper it is computed for.
  size_t nMediaSize = kroList.GetSize();
  for (size_t n = 0; n < kroList.GetSize(); ++n)
    if (dynamic_cast<PtPcPageMediaSize*>(kroList.GetAt(n)) != nullptr) nMediaSize = n;
  ASSERT_LT(nMediaSize + 1, kroList.GetSize());
  EXPECT_NE(dynamic_cast<PcPageImageableSize*>(kroList.GetAt(nMediaSize + 1)), nullptr);
  EXPECT_EQ(PtPcPageMediaSize(&roProvider).GetPrintTicketPaperList(*m_apoCached).size(), 5u)
      << "the platform twin of A4 is dropped";
}

TEST_F(PtPcPageMediaSizeTest, ATicketsPaperResolvesToTheListOrToACustomSize) {
  OrdanPtProvider& roProvider = Provider(u"xps", StandardList());
  const LONG klDefault = LONG(PtPcPageMediaSize::GetDefaultPaperSizeValue());
  const WORD kwDefaultId = klDefault == ValueOf(u"NorthAmericaLetter") ? 1 : 9;
  const struct {
    const char* pszCase;
    std::string strBody;
    bool fFromTicket;
    WORD wMsId;
    LONG lWidth, lLength, lType;
    const char16_t* pszReport;  // a failed check the case reports, or null
  } kCases[] = {
      {"PSCustomMediaSize matching no listed size",
       PageMediaSize("PSCustomMediaSize", Scored("PSWidth", 100000) + Scored("PSHeight", 150000)), true, 256,
       1000, 1500, 25007, nullptr},
      {"CustomMediaSize without a width", PageMediaSize("CustomMediaSize", Scored("MediaSizeHeight", 150000)),
       false, kwDefaultId, 0, 0, 0, u"Reverting to default size"},
      {"CustomMediaSize of a listed size in whole millimetres",
       PageMediaSize("CustomMediaSize", Scored("MediaSizeWidth", 215940) + Scored("MediaSizeHeight", 279360)),
       true, 1, 2159, 2794, 25001, nullptr},
      {"a value match beats an earlier size match",
       PageMediaSize("ISOA4", Scored("MediaSizeWidth", 215900) + Scored("MediaSizeHeight", 279400)), true, 9,
       2100, 2970, 25001, u"!fMatchedDimensions || iWidthMicrons==0"},
      {"a name without dimensions", PageMediaSize("NorthAmerica11x17", ""), true, 17, 2794, 4318, 25001,
       nullptr},
      {"no name, dimensions of a dictionary size",
       PageMediaSize("", Scored("MediaSizeWidth", 210000) + Scored("MediaSizeHeight", 297000)), true, 9, 2100,
       2970, 25001, nullptr},
      {"no PageMediaSize", "", false, kwDefaultId, 0, 0, 0, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    recordedreports::ClearReports();
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(c.strBody));
    PrintTicketXmlDocument oTicket(ticket.get());
    _tag_FormsInfoRec oRecord;
    bool fRecord = false;
    EXPECT_EQ(
        PtPcPageMediaSize(&roProvider).GetPrintTicketPaperSize(oTicket, *m_apoCached, &oRecord, &fRecord),
        c.fFromTicket);
    EXPECT_TRUE(fRecord);
    EXPECT_EQ(oRecord.MsId, c.wMsId);
    if (c.lWidth != 0) {
      EXPECT_EQ(oRecord.Size.cx, c.lWidth);
      EXPECT_EQ(oRecord.Size.cy, c.lLength);
      EXPECT_EQ(LONG(oRecord.eType), c.lType);
    }
    if (c.pszReport != nullptr) {
      EXPECT_EQ(CountReports(c.pszReport), 1u);
    }
  }
}

// Without the default size in the list no record is made: the ticket's
// conversion leaves the DEVMODE as it was.
TEST_F(PtPcPageMediaSizeTest, NoListedDefaultGivesNoRecordAndLeavesTheDevmode) {
  OrdanPtProvider& roProvider = Provider(u"xps", {Form(520, 520, 1100, 1500, 0, 25005, u"My Form")});
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
  PrintTicketXmlDocument oTicket(ticket.get());
  _tag_FormsInfoRec oRecord;
  bool fRecord = true;
  EXPECT_FALSE(
      PtPcPageMediaSize(&roProvider).GetPrintTicketPaperSize(oTicket, *m_apoCached, &oRecord, &fRecord));
  EXPECT_FALSE(fRecord);
  EXPECT_EQ(oRecord.MsId, 0);
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  oDm.Get()->dmPaperSize = 8;
  EXPECT_EQ(PtPcPageMediaSize(&roProvider).ConvertPrintTicketToDevmode(oTicket, oDm.Get()), S_OK);
  EXPECT_EQ(oDm.Get()->dmPaperSize, 8);
}

TEST_F(PtPcPageMediaSizeTest, ATicketsListedPaperIsWrittenIntoTheDevmode) {
  OrdanPtProvider& roProvider = Provider(u"xps", StandardList());
  XmlRef<IXMLDOMDocument2> ticket =
      filtkittest::Load(filtkittest::Ticket(PageMediaSize("NorthAmerica11x17", "")));
  PrintTicketXmlDocument oTicket(ticket.get());
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  oDm.Get()->dmFields |= DM_PAPERSIZE;
  oDm.Get()->dmPaperSize = 9;
  EXPECT_EQ(PtPcPageMediaSize(&roProvider).ConvertPrintTicketToDevmode(oTicket, oDm.Get()), S_OK);
  EXPECT_EQ(oDm.Get()->dmPaperSize, 17);
  EXPECT_EQ(PtPcPageMediaSize(&roProvider).ConvertPrintTicketToDevmode(oTicket, nullptr), E_INVALIDARG);
}

TEST_F(PtPcPageMediaSizeTest, ADevmodesPaperIsWrittenAsItsListedSizeElseAsTheCustomSize) {
  const struct {
    const char* pszCase;
    bool fCustomEntry;
    short sPaperSize, sWidth, sLength;
    const char* pszOption;  // null: no PageMediaSize written
    const char* pszWidth;
  } kCases[] = {
      {"unknown id, listed size", true, 999, 2159, 2794, "psk:NorthAmericaLetter", "215900"},
      {"unknown id and size", true, 999, 1234, 2345, "psk:CustomMediaSize", "123400"},
      {"unknown id and size, no custom entry", false, 999, 1234, 2345, nullptr, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(u"xps", StandardList(c.fCustomEntry));
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    oDm.Get()->dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    oDm.Get()->dmPaperSize = c.sPaperSize;
    oDm.Get()->dmPaperWidth = c.sWidth;
    oDm.Get()->dmPaperLength = c.sLength;
    XDevmode oXDevmode(oDm.Get());
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PtPcPageMediaSize(&roProvider).ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
    const std::string kstrXml = filtkittest::Xml(ticket.get());
    if (c.pszOption == nullptr) {
      EXPECT_EQ(kstrXml.find("PageMediaSize"), std::string::npos) << kstrXml;
    } else {
      EXPECT_NE(kstrXml.find(std::string("name=\"") + c.pszOption + "\""), std::string::npos) << kstrXml;
      EXPECT_NE(kstrXml.find(std::string(">") + c.pszWidth + "<"), std::string::npos) << kstrXml;
    }
    EXPECT_EQ(oDm.Get()->dmPaperSize, c.sPaperSize) << "the DEVMODE itself is not normalised";
    EXPECT_VALID_PRINT_SCHEMA(ticket.get());
    m_apoCached.reset();
    m_poProvider->Release();
    m_poProvider = nullptr;
  }
}

TEST_F(PtPcPageMediaSizeTest, CapabilitiesListThePapersWithTheCustomSizeRange) {
  const struct {
    const char* pszCase;
    const char16_t* pszPdl;
    const char* pszReferences;
    const char* pszDefinitions;
  } kCases[] = {{"PostScript", u"postscript", "5", "5"}, {"XPS", u"xps", "2", "2"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(c.pszPdl, StandardList());
    SpoolerSeamSetDriverCapabilitiesAnswer(roProvider.GetPrinterName().GetLpcwstr(), DriverExtents, nullptr);
    // The core driver's own PageMediaSize and a stale parameter go.
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(
        "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA3\"/></psf:Feature>"));
    PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PtPcPageMediaSize(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    EXPECT_EQ(Count(kstrXml, "psk:ISOA3"), "0") << kstrXml;
    EXPECT_EQ(Count(kstrXml, "name=\"psk:PageMediaSize\""), "1");
    EXPECT_EQ(Count(kstrXml, "name=\"psk:ISOA4\""), "1") << "the platform twin is not published";
    EXPECT_EQ(Count(kstrXml, "name=\"psk:NorthAmerica11x17\""), "1");
    EXPECT_EQ(Count(kstrXml, ":UserForm_520_1100x1500\""), "1");
    EXPECT_EQ(Count(kstrXml, "name=\"psk:UserForm_520_1100x1500\""), "0") << "the private name space";
    EXPECT_EQ(Count(kstrXml, "ParameterRef "), c.pszReferences);
    EXPECT_EQ(Count(kstrXml, "ParameterDef "), c.pszDefinitions);
    const std::string kstrWidth =
        c.pszPdl[0] == u'p' ? "PageMediaSizePSWidth" : "PageMediaSizeMediaSizeWidth";
    const size_t kAt = kstrXml.find("ParameterDef name=\"psk:" + kstrWidth + "\"");
    ASSERT_NE(kAt, std::string::npos) << kstrXml;
    const std::string kstrDefinition = kstrXml.substr(kAt, kstrXml.find("ParameterDef>", kAt) - kAt);
    EXPECT_NE(kstrDefinition.find(">100000<"), std::string::npos) << kstrDefinition;
    EXPECT_NE(kstrDefinition.find(">330000<"), std::string::npos) << kstrDefinition;
    const std::string kstrHeight =
        c.pszPdl[0] == u'p' ? "PageMediaSizePSHeight" : "PageMediaSizeMediaSizeHeight";
    const size_t kAtHeight = kstrXml.find("ParameterDef name=\"psk:" + kstrHeight + "\"");
    ASSERT_NE(kAtHeight, std::string::npos);
    EXPECT_NE(kstrXml.substr(kAtHeight, 600).find(">360000<"), std::string::npos);
    EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
    m_apoCached.reset();
    m_poProvider->Release();
    m_poProvider = nullptr;
  }
}

TEST_F(PtPcPageMediaSizeTest, ThePrintConnectorServiceSeesTabloidFor11x17) {
  plat::SetExecutablePathForTesting(u"C:\\Windows\\System32\\print connector svc.EXE");
  OrdanPtProvider& roProvider = Provider(u"xps", StandardList());
  SpoolerSeamSetDriverCapabilitiesAnswer(roProvider.GetPrinterName().GetLpcwstr(), DriverExtents, nullptr);
  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(""));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
  PrintTicketXmlDocument oTicket(ticket.get());
  EXPECT_EQ(PtPcPageMediaSize(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
  const std::string kstrXml = filtkittest::Xml(capabilities.get());
  EXPECT_EQ(Count(kstrXml, "NorthAmerica11x17"), "0");
  EXPECT_EQ(Count(kstrXml, "name=\"psk:NorthAmericaTabloid\""), "1");
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
}

// An application that fails on a custom size offered (one that prints
// through the photo wizard) is offered none; the parameters still come.
TEST_F(PtPcPageMediaSizeTest, TheCustomSizeIsLeftOutForApplicationsThatFailOnIt) {
  const std::string kstrFolder = m_oRoot.Root() + "/drive_c/pw";
  std::filesystem::create_directories(kstrFolder);
  std::filesystem::copy_file(TestProgramFolder() + "/ticketsvc-modules/exports/flowplug.dll",
                             kstrFolder + "/photowiz.dll");
  HMODULE hPhotoWizard = LoadLibraryExW(u"C:\\pw\\photowiz.dll", nullptr, 0);
  ASSERT_NE(hPhotoWizard, nullptr);
  OrdanPtProvider& roProvider = Provider(u"xps", StandardList());
  SpoolerSeamSetDriverCapabilitiesAnswer(roProvider.GetPrinterName().GetLpcwstr(), DriverExtents, nullptr);
  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(""));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
  PrintTicketXmlDocument oTicket(ticket.get());
  EXPECT_EQ(PtPcPageMediaSize(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
  FreeLibrary(hPhotoWizard);
  const std::string kstrXml = filtkittest::Xml(capabilities.get());
  EXPECT_EQ(Count(kstrXml, "CustomMediaSize"), "0") << kstrXml;
  EXPECT_EQ(Count(kstrXml, "ParameterRef "), "0");
  EXPECT_EQ(Count(kstrXml, "ParameterDef "), "2");
  EXPECT_EQ(Count(kstrXml, "name=\"psk:ISOA4\""), "1");
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
}

// --- The imageable size.

TEST(PcPageImageableSizeAreaTest, TheOrientationPicksTheMarginsOfEachEdge) {
  const LONG W = 215900, H = 279400;
  const PcPageImageableSize::Margins koMargins{4000, 5000, 6000, 7000};
  const struct {
    const char* pszCase;
    bool fLandscape, fReverse;
    PcPageImageableSize::ImageableArea oExpected;
  } kCases[] = {
      {"portrait", false, false, {W, H, 4000, 5000, W - 10000, H - 12000}},
      {"reverse portrait", false, true, {W, H, 6000, 7000, W - 10000, H - 12000}},
      {"landscape", true, false, {H, W, 7000, 4000, H - 12000, W - 10000}},
      {"reverse landscape", true, true, {H, W, 5000, 6000, H - 12000, W - 10000}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    const auto koArea = PcPageImageableSize::ComputeImageableArea(W, H, koMargins, c.fLandscape, c.fReverse);
    EXPECT_EQ(koArea.lSizeWidth, c.oExpected.lSizeWidth);
    EXPECT_EQ(koArea.lSizeHeight, c.oExpected.lSizeHeight);
    EXPECT_EQ(koArea.lOriginWidth, c.oExpected.lOriginWidth);
    EXPECT_EQ(koArea.lOriginHeight, c.oExpected.lOriginHeight);
    EXPECT_EQ(koArea.lExtentWidth, c.oExpected.lExtentWidth);
    EXPECT_EQ(koArea.lExtentHeight, c.oExpected.lExtentHeight);
  }
}

// A DEVMODE whose item 1 sets kvnd-margins to none.
CoreDriverDevmode DevmodeWithoutMargins() {
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS),
                              AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MARGINS_NONE)));
  XDevmode oWriter(oDm.Get());
  oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  return oDm;
}

std::string Orientation(const std::string& krsOption) {
  return "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:" + krsOption +
         "\"/></psf:Feature>";
}

TEST_F(PtPcPageMediaSizeTest, TheImageableSizeIsTheTicketsSheetAsItsOrientationPresentsIt) {
  const struct {
    const char* pszCase;
    const char16_t* pszPdl;
    std::string strOrientation;
    HRESULT hrExpected;
    const char* pszSizeWidth;  // null: nothing written
    const char* pszSizeHeight;
  } kCases[] = {
      {"portrait", u"xps", Orientation("Portrait"), S_OK, "215900", "279400"},
      {"landscape", u"xps", Orientation("Landscape"), S_OK, "279400", "215900"},
      {"no orientation", u"xps", "", khrNotFound, "215900", "279400"},
      {"PDF", u"pdf", Orientation("ReversePortrait"), S_OK, "215900", "279400"},
      {"PostScript only", u"postscript", Orientation("Landscape"), S_OK, nullptr, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(c.pszPdl, StandardList());
    CoreDriverDevmode oDm = DevmodeWithoutMargins();
    ASSERT_EQ(roProvider.CreateDataModelAttributeBytesIndexedList(oDm.Get()), S_OK);
    const std::string kstrOld = "<psf:Property name=\"psk:PageImageableSize\"/>";
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(kstrOld));
    PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
    const std::string kstrBefore = filtkittest::Xml(capabilities.get());
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(
        c.strOrientation + PageMediaSize("NorthAmericaLetter", Scored("MediaSizeWidth", 215900) +
                                                                   Scored("MediaSizeHeight", 279400))));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PcPageImageableSize(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr),
              c.hrExpected);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    if (c.pszSizeWidth == nullptr) {
      EXPECT_EQ(kstrXml, kstrBefore);
    } else {
      EXPECT_EQ(Count(kstrXml, "name=\"psk:PageImageableSize\""), "1") << kstrXml;
      const auto Value = [&](const std::string& krsName) {
        const size_t kAt = kstrXml.find("name=\"psk:" + krsName + "\"");
        if (kAt == std::string::npos) return std::string("absent");
        const size_t kStart = kstrXml.find('>', kstrXml.find("Value", kAt)) + 1;
        return kstrXml.substr(kStart, kstrXml.find('<', kStart) - kStart);
      };
      EXPECT_EQ(Value("ImageableSizeWidth"), c.pszSizeWidth);
      EXPECT_EQ(Value("ImageableSizeHeight"), c.pszSizeHeight);
      EXPECT_EQ(Value("OriginWidth"), "0");
      EXPECT_EQ(Value("OriginHeight"), "0");
      EXPECT_EQ(Value("ExtentWidth"), c.pszSizeWidth);
      EXPECT_EQ(Value("ExtentHeight"), c.pszSizeHeight);
      EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
    }
    roProvider.FreeDataModelAttributeBytesIndexedList();
    m_apoCached.reset();
    m_poProvider->Release();
    m_poProvider = nullptr;
  }
}

}  // namespace pagemediasizetest

namespace pagemediasizetest {

// The provider's own call runs both handlers on the capabilities.
TEST_F(PtPcPageMediaSizeTest, CompletedCapabilitiesCarryThePapersAndTheImageableSize) {
  OrdanPtProvider& roProvider = Provider(u"xps", StandardList());
  SpoolerSeamSetDriverCapabilitiesAnswer(roProvider.GetPrinterName().GetLpcwstr(), DriverExtents, nullptr);
  CoreDriverDevmode oUserDefault = DevmodeWithoutMargins();
  PRINTER_INFO_9W oInfo9{oUserDefault.Get()};
  ASSERT_TRUE(SetPrinterW(m_hPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(""));
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(
      Orientation("Landscape") + PageMediaSize("NorthAmericaLetter", Scored("MediaSizeWidth", 215900) +
                                                                         Scored("MediaSizeHeight", 279400))));
  EXPECT_EQ(m_poProvider->CompletePrintCapabilities(ticket.get(), capabilities.get()), S_OK);
  const std::string kstrXml = filtkittest::Xml(capabilities.get());
  EXPECT_EQ(Count(kstrXml, "name=\"psk:PageMediaSize\""), "1") << kstrXml;
  EXPECT_EQ(Count(kstrXml, "name=\"psk:PageImageableSize\""), "1");
  EXPECT_EQ(Count(kstrXml, ">279400<"), "4")
      << "letter's length, 11x17's width, the landscape width and extent";
  // The base declares no private name space: the user form's name brings
  // the declaration of its prefix onto the root.
  EXPECT_EQ(Count(kstrXml, "name=\"ns0000:UserForm_520_1100x1500\""), "1") << kstrXml;
  EXPECT_EQ(Count(kstrXml, " xmlns:ns0000=\"http://schemas.ordan.example/enterprise/print/driver/native/"
                           "printSchemaPrivateKeywords/2006/11\""),
            "1");
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
}

}  // namespace pagemediasizetest
