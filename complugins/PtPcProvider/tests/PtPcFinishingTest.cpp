// The staple, hole-punch and bind handlers over device option lists seeded
// into the printer's capability storage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PtPcFinishings.h"
#include "PtPcHandlerTestSupport.h"
#include "PtPcJobBindAllDocuments.h"
#include "PtPcJobHolePunch.h"
#include "PtPcStaple.h"
#include "Spooler.h"

namespace finishingtest {

using namespace ptpchandlertest;
namespace DM = DataModelIds;
using DevCapsRecords::kszBindFoldOptions;
using DevCapsRecords::kszHolePunchOptions;
using DevCapsRecords::kszStaplingOptions;

constexpr LONG k3 = 6250, k20 = 6254, k21 = 6255, k22 = 6256, k28 = 6258, k29 = 6259;
constexpr LONG k5 = 6299, k90 = 6270, k93 = 6266, k94 = 6267, k1000 = 6279, k1003 = 6281;
constexpr LONG klFinishings = 144;

std::string Option(const std::string& krsFeature, const std::string& krsOption) {
  return "<psf:Feature name=\"psk:" + krsFeature + "\"><psf:Option name=\"" + krsOption + "\"/></psf:Feature>";
}

AttributeBytesIndexedList Finishings(const std::vector<LONG>& kvValues) {
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(klFinishings), ptpchandlertest::ListOfValues(kvValues));
  return oSettings;
}

const std::vector<OptionEntry> kStaplesWithRotation = {{k20, u"Top left"}, {k21, u"Bottom left"},
                                                       {k22, u"Top right"}, {k29, u"Dual top"},
                                                       {k3, u"No staple"}};
const std::vector<OptionEntry> kStaplesWithoutRotation = {{k20, u"Top left"}, {k28, u"Dual left"}};

// A ticket's option and what it makes of finishings on a family.
struct EditCase {
  const char* pszCase;
  const char16_t* pszFamily;
  std::vector<LONG> vBefore;
  std::string strOption;
  std::vector<LONG> vAfter;
};

class PtPcFinishingTest : public PtPcHandlerTest {
 protected:
  // finishings after the handler converted the ticket.
  template <class Handler>
  std::vector<LONG> AfterTicket(OrdanPtProvider& roProvider, const std::vector<LONG>& kvBefore,
                                const std::string& krsTicket) {
    CoreDriverDevmode oDm = DevmodeWith(Finishings(kvBefore));
    AttributeBytesIndexedList& roList = BeginCall(roProvider, oDm);
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(krsTicket, "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    Handler(&roProvider).ConvertPrintTicketToDevmode(oTicket, oDm.Get());
    return ValuesOf(roList, klFinishings);
  }
  // Each case on a printer whose device offers kvDevice in the list.
  template <class Handler>
  void ExpectEdits(LPCWSTR pszDeviceList, const std::vector<OptionEntry>& kvDevice, const char* pszFeature,
                   const std::vector<EditCase>& kvCases) {
    for (const EditCase& c : kvCases) {
      SCOPED_TRACE(c.pszCase);
      OrdanPtProvider& roProvider = Provider(u"xps", {{pszDeviceList, kvDevice}});
      UseControllerFamily(roProvider, c.pszFamily);
      EXPECT_EQ(AfterTicket<Handler>(roProvider, c.vBefore, Option(pszFeature, c.strOption)), c.vAfter);
    }
  }
  // The ticket a handler writes from finishings and the orientation.
  template <class Handler>
  std::string TicketFrom(OrdanPtProvider& roProvider, const std::vector<LONG>& kvFinishings, short sOrientation) {
    CoreDriverDevmode oDm = DevmodeWith(Finishings(kvFinishings));
    oDm.Get()->dmOrientation = sOrientation;
    BeginCall(roProvider, oDm);
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket("", "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    XDevmode oXDevmode(oDm.Get());
    EXPECT_EQ(Handler(&roProvider).ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
    EXPECT_VALID_PRINT_SCHEMA(ticket.get());
    return filtkittest::Xml(ticket.get());
  }
};

TEST_F(PtPcFinishingTest, StapleCapabilitiesListTheDevicesOptionsOrNone) {
  const struct {
    const char* pszCase;
    std::vector<OptionEntry> vDevice;
    bool fMobile;
    const char* pszOptions;
  } kCases[] = {
      {"device options", kStaplesWithRotation, false, "5"},
      {"no staple options", {}, false, "0"},
      {"the mobile driver", kStaplesWithRotation, true, "0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(u"xps", {{kszStaplingOptions, c.vDevice}});
    if (c.fMobile) {
      const std::u16string kstrUid = u"RMLN";
      SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ, (BYTE*)kstrUid.c_str(), 10);
    }
    XmlRef<IXMLDOMDocument2> capabilities =
        filtkittest::Load(filtkittest::Capabilities(Option("JobStapleAllDocuments", "psk:StapleTopLeft"), "vq"));
    PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PtPcStaple(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    EXPECT_EQ(CountOf(kstrXml, "<psf:Option "), c.pszOptions) << kstrXml;
    if (std::string(c.pszOptions) != "0") {
      for (const char* pszName : {"StapleTopLeft", "StapleBottomLeft", "StapleTopRight", "StapleDualTop", "None"})
        EXPECT_EQ(CountOf(kstrXml, std::string("name=\"psk:") + pszName + "\""), "1") << pszName;
      EXPECT_NE(kstrXml.find(">Top right<"), std::string::npos) << "the device's own names";
      EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
    }
  }
}

TEST_F(PtPcFinishingTest, ALandscapeStapleIsNamedOnThePortraitSheetWhereThePositionsRotate) {
  const struct {
    const char* pszCase;
    std::vector<OptionEntry> vDevice;
    std::string strOrientation;
    LONG lExpected;
  } kCases[] = {
      {"landscape, rotation", kStaplesWithRotation, "psk:Landscape", k21},
      {"landscape, no rotation", kStaplesWithoutRotation, "psk:Landscape", k20},
      {"portrait, rotation", kStaplesWithRotation, "psk:Portrait", k20},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(u"xps", {{kszStaplingOptions, c.vDevice}});
    EXPECT_EQ(AfterTicket<PtPcStaple>(roProvider, {},
                                      Option("PageOrientation", c.strOrientation) +
                                          Option("JobStapleAllDocuments", "psk:StapleTopLeft")),
              std::vector<LONG>{c.lExpected});
  }
}

TEST_F(PtPcFinishingTest, ATicketsStapleEditsTheStaplingItemOfFinishings) {
  ExpectEdits<PtPcStaple>(
      kszStaplingOptions, kStaplesWithRotation, "JobStapleAllDocuments",
      {
          {"a fold stays, the staple moves", u"T", {k1000, k20}, "psk:StapleTopRight", {k1000, k22}},
          {"3 stays for None", u"T", {k3}, "psk:None", {k3}},
          {"empty becomes 3 for None", u"T", {}, "psk:None", {k3}},
          {"empty stays empty for None on quillon", u"Q", {}, "psk:None", {}},
          {"the staple goes for None", u"T", {k1000, k20}, "psk:None", {k1000}},
          {"the last staple leaves 3", u"T", {k20}, "psk:None", {k3}},
          {"3 is replaced by the staple", u"T", {k3}, "psk:StapleTopLeft", {k20}},
          {"appended after another kind", u"T", {k1000}, "psk:StapleDualTop", {k1000, k29}},
          {"the private name space is no match", u"T", {k20}, "vq:StapleTopRight", {k3}},
          {"an unknown option disables", u"T", {k20}, "psk:StapleEverywhere", {k3}},
      });
}

TEST_F(PtPcFinishingTest, FinishingsBecomeTheStapleOptionAsTheDevmodesOrientationNamesIt) {
  const struct {
    const char* pszCase;
    std::vector<OptionEntry> vDevice;
    std::vector<LONG> vFinishings;
    short sOrientation;
    const char* pszOption;  // null: no staple feature
  } kCases[] = {
      {"29 landscape", kStaplesWithRotation, {k29}, 2, "psk:StapleDualRight"},
      {"29 portrait", kStaplesWithRotation, {k29}, 1, "psk:StapleDualTop"},
      {"20 landscape", kStaplesWithRotation, {k20}, 2, "psk:StapleTopRight"},
      {"20 portrait", kStaplesWithRotation, {k20}, 1, "psk:StapleTopLeft"},
      {"20 landscape, no rotation", kStaplesWithoutRotation, {k20}, 2, "psk:StapleTopLeft"},
      {"only a fold", kStaplesWithRotation, {k1000}, 1, "psk:None"},
      {"nothing", kStaplesWithRotation, {}, 1, nullptr},
      {"a device without staples", {}, {k20}, 1, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(u"xps", {{kszStaplingOptions, c.vDevice}});
    const std::string kstrXml = TicketFrom<PtPcStaple>(roProvider, c.vFinishings, c.sOrientation);
    if (c.pszOption == nullptr) {
      EXPECT_EQ(CountOf(kstrXml, "JobStapleAllDocuments"), "0") << kstrXml;
    } else {
      EXPECT_EQ(CountOf(kstrXml, std::string("<psf:Option name=\"") + c.pszOption + "\""), "1") << kstrXml;
    }
  }
}

TEST_F(PtPcFinishingTest, TheMobileDriverCarriesNoFinishing) {
  OrdanPtProvider& roProvider = Provider(u"xps", {{kszStaplingOptions, kStaplesWithRotation}});
  const std::u16string kstrUid = u"RMLN";
  SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ, (BYTE*)kstrUid.c_str(), 10);
  EXPECT_EQ(AfterTicket<PtPcStaple>(roProvider, {k1000}, Option("JobStapleAllDocuments", "psk:StapleTopLeft")),
            std::vector<LONG>{k1000});
  EXPECT_EQ(CountOf(TicketFrom<PtPcStaple>(roProvider, {k20}, 1), "JobStapleAllDocuments"), "0");
}

TEST(PtPcHolePunchTableTest, AnEdgeTakesTheLargestHoleCountListedBeforeIt) {
  const struct {
    const char* pszCase;
    std::vector<OptionEntry> vDevice;
    std::vector<std::pair<LONG, std::u16string>> vRows;
  } kCases[] = {
      {"dual, left, top",
       {{k90, u"2 holes"}, {k93, u"Left"}, {k94, u"Top"}},
       {{k90, u"HolePunchDualLeft"}, {k90, u"HolePunchDualLeft"}, {k90, u"HolePunchDualTop"}}},
      {"triple after dual",
       {{k90, u"2"}, {6271, u"3"}, {k94, u"Top"}},
       {{k90, u"HolePunchDualLeft"}, {6271, u"HolePunchTripleLeft"}, {6271, u"HolePunchTripleTop"}}},
      {"an edge before any count", {{k5, u"Punch"}, {k93, u"Left"}}, {{k5, u"HolePunch"}, {k93, u"HolePunch"}}},
      {"no punch and none", {{k3, u"Off"}, {DM::VAL_UNSPECIFIED, u"Off too"}}, {{5001, u"None"}, {5001, u"None"}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    std::vector<_tag_OptionValueName> vEntries;
    for (const auto& kroEntry : c.vDevice) vEntries.push_back({1, DWORD(kroEntry.first), CXString(kroEntry.second.c_str())});
    const PrintSchemaOptionMappingTable kvTable = PtPcJobHolePunch::BuildHolePunchTable(vEntries, CXString(u"No holes"));
    ASSERT_EQ(kvTable.size(), c.vRows.size());
    for (size_t n = 0; n < kvTable.size(); ++n) {
      EXPECT_EQ(LONG(kvTable[n].eModelValue), c.vRows[n].first) << n;
      EXPECT_EQ(recordedreports::Str(kvTable[n].csPrintSchemaName), c.vRows[n].second) << n;
      EXPECT_TRUE(kvTable[n].fKeyword);
    }
  }
}

// The edge item of the fennick and quillon families; an option that names
// no edge adds nothing.
TEST_F(PtPcFinishingTest, AHolePunchTicketAddsTheEdgeOnTheFamiliesThatTakeIt) {
  plat::SetExecutablePathForTesting(u"C:\\Windows\\System32\\printconnectorsvc.exe");
  const std::vector<OptionEntry> kvDevice = {{k90, u"2 holes"}, {k93, u"Left"}, {k94, u"Top"}, {k5, u"Punch"}};
  ExpectEdits<PtPcJobHolePunch>(
      kszHolePunchOptions, kvDevice, "JobHolePunch",
      {
          {"dual top on quillon", u"Q", {}, "psk:HolePunchDualTop", {k90, k94}},
          {"dual top on fennick", u"F", {k3}, "psk:HolePunchDualTop", {k90, k94}},
          {"dual top elsewhere", u"T", {}, "psk:HolePunchDualTop", {k90}},
          {"unchanged, no edge added", u"Q", {k90, k93}, "psk:HolePunchDualTop", {k90, k93}},
          {"no edge named", u"Q", {}, "psk:HolePunch", {k5}},
      });
  OrdanPtProvider& roProvider = Provider(u"xps", {{kszHolePunchOptions, kvDevice}});
  const std::string kstrXml = TicketFrom<PtPcJobHolePunch>(roProvider, {k1000, k90, k93}, 1);
  EXPECT_EQ(CountOf(kstrXml, "<psf:Option name=\"psk:HolePunchDualLeft\""), "1") << kstrXml;
}

TEST_F(PtPcFinishingTest, BindingPublishesAndConvertsTheDevicesFolds) {
  plat::SetExecutablePathForTesting(u"C:\\Windows\\System32\\printconnectorsvc.exe");
  OrdanPtProvider& roProvider =
      Provider(u"xps", {{kszBindFoldOptions, {{k1000, u"Letter fold"}, {k1003, u"Half fold"}, {k3, u"Off"}}}});
  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities("", "vq"));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
  PrintTicketXmlDocument oTicket(ticket.get());
  EXPECT_EQ(PtPcJobBindAllDocuments(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
  const std::string kstrXml = filtkittest::Xml(capabilities.get());
  EXPECT_NE(kstrXml.find(">Document Binding<"), std::string::npos) << kstrXml;
  for (const char* pszName : {"FoldLetter", "FoldHalf", "None"})
    EXPECT_EQ(CountOf(kstrXml, std::string("name=\"psk:") + pszName + "\""), "1") << pszName;
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
  // Folds are not rotated for landscape.
  EXPECT_EQ(AfterTicket<PtPcJobBindAllDocuments>(
                roProvider, {k20}, Option("PageOrientation", "psk:Landscape") + Option("JobBindAllDocuments", "psk:FoldHalf")),
            (std::vector<LONG>{k20, k1003}));
  EXPECT_EQ(CountOf(TicketFrom<PtPcJobBindAllDocuments>(roProvider, {k20, k1000}, 2), "name=\"psk:FoldLetter\""), "1");
}

// Outside the connector service the provider neither offers nor converts
// hole punch and binding.
TEST_F(PtPcFinishingTest, HolePunchAndBindingExistOnlyInTheConnectorService) {
  for (const bool kfConnector : {false, true}) {
    SCOPED_TRACE(kfConnector ? "connector service" : "elsewhere");
    plat::SetExecutablePathForTesting(kfConnector ? u"C:\\Windows\\System32\\printconnectorsvc.exe" : nullptr);
    OrdanPtProvider& roProvider = Provider(
        u"xps", {{kszHolePunchOptions, {{k90, u"2 holes"}}}, {kszBindFoldOptions, {{k1000, u"Letter fold"}}}});
    CoreDriverDevmode oUserDefault = DevmodeWith(Finishings({k3}));
    PRINTER_INFO_9W oInfo9{oUserDefault.Get()};
    ASSERT_TRUE(SetPrinterW(m_hPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities("", "vq"));
    EXPECT_EQ(m_poProvider->CompletePrintCapabilities(nullptr, capabilities.get()), S_OK);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    EXPECT_EQ(CountOf(kstrXml, "name=\"psk:JobHolePunch\""), kfConnector ? "1" : "0");
    EXPECT_EQ(CountOf(kstrXml, "name=\"psk:JobBindAllDocuments\""), kfConnector ? "1" : "0");
    EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
    (void)roProvider;
  }
}

}  // namespace finishingtest
