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

// The feature's prefix is fixed while the option brings its own, so a case can ask for a private
// name. The tests also build the page orientation with it, as that has the same shape.
std::string Option(const std::string& krsFeature, const std::string& krsOption) {
  return "<psf:Feature name=\"psk:" + krsFeature + "\"><psf:Option name=\"" + krsOption + "\"/></psf:Feature>";
}

// The attribute is stored even for an empty vector, so "no values" in a case means an empty list
// and not a missing attribute.
AttributeBytesIndexedList Finishings(const std::vector<LONG>& kvValues) {
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_FINISHINGS),
                              ptpchandlertest::ListOfValues(kvValues));
  return oSettings;
}

// With this list the tests expect landscape positions to be turned; with the shorter list below
// the same position is expected back unturned.
const std::vector<OptionEntry> kStaplesWithRotation = {{DM::VAL_FIN_1_STAPLE_TL, u"Top left"},
                                                       {DM::VAL_FIN_1_STAPLE_BL, u"Bottom left"},
                                                       {DM::VAL_FIN_1_STAPLE_TR, u"Top right"},
                                                       {DM::VAL_FIN_2_STAPLE_T, u"Dual top"},
                                                       {DM::VAL_FIN_NONE, u"No staple"}};
const std::vector<OptionEntry> kStaplesWithoutRotation = {{DM::VAL_FIN_1_STAPLE_TL, u"Top left"},
                                                          {DM::VAL_FIN_2_STAPLE_L, u"Dual left"}};

// A ticket's option and what it makes of finishings on a family.
struct EditCase {
  const char* pszCase;
  const char16_t* pszFamily;
  // The finishings held before the ticket is applied, in list order.
  std::vector<LONG> vBefore;
  std::string strOption;
  // Order matters here as well, since the vectors are compared element by element.
  std::vector<LONG> vAfter;
};

class PtPcFinishingTest : public PtPcHandlerTest {
 protected:
  // finishings after the handler converted the ticket.
  template <class Handler>
  std::vector<LONG> AfterTicket(OrdanPtProvider& roProvider, const std::vector<LONG>& kvBefore,
                                const std::string& krsTicket) {
    // The settings have to be in the DEVMODE before BeginCall, which gives the list that the
    // handler then edits. The result is read from that list and not from the DEVMODE.
    CoreDriverDevmode oDm = DevmodeWith(Finishings(kvBefore));
    AttributeBytesIndexedList& roList = BeginCall(roProvider, oDm);
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(krsTicket, "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    Handler(&roProvider).ConvertPrintTicketToDevmode(oTicket, oDm.Get());
    return ValuesOf(roList, DM::FEAT_FINISHINGS);
  }
  // Each case on a printer whose device offers kvDevice in the list.
  template <class Handler>
  void ExpectEdits(LPCWSTR pszDeviceList, const std::vector<OptionEntry>& kvDevice, const char* pszFeature,
                   const std::vector<EditCase>& kvCases) {
    for (const EditCase& c : kvCases) {
      SCOPED_TRACE(c.pszCase);
      // A provider is requested for every case, so that an edit made by one case cannot reach the
      // next. The family is set on it before the handler runs.
      OrdanPtProvider& roProvider = Provider(u"xps", {{pszDeviceList, kvDevice}});
      UseControllerFamily(roProvider, c.pszFamily);
      EXPECT_EQ(AfterTicket<Handler>(roProvider, c.vBefore, Option(pszFeature, c.strOption)), c.vAfter);
    }
  }
  // The ticket a handler writes from finishings and the orientation.
  template <class Handler>
  std::string TicketFrom(OrdanPtProvider& roProvider, const std::vector<LONG>& kvFinishings, short sOrientation) {
    // The finishings and the orientation both go into the DEVMODE before BeginCall. The
    // orientation is the DEVMODE's number, 1 for portrait and 2 for landscape.
    CoreDriverDevmode oDm = DevmodeWith(Finishings(kvFinishings));
    oDm.Get()->dmOrientation = sOrientation;
    BeginCall(roProvider, oDm);
    // The ticket starts empty, so any feature in the returned text was written by the handler.
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket("", "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    XDevmode oXDevmode(oDm.Get());
    EXPECT_EQ(Handler(&roProvider).ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
    EXPECT_VALID_PRINT_SCHEMA(ticket.get());
    return filtkittest::Xml(ticket.get());
  }
};

TEST_F(PtPcFinishingTest, StapleCapabilitiesListTheDevicesOptionsOrNone) {
  // The document begins with a staple feature of one option. Expecting "0" for a device without
  // staples and for the mobile driver therefore means that the existing option has to go, not just
  // that none is added.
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
      // The size is in bytes and includes the terminator: four characters and a null at two bytes
      // each make 10.
      SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ, (BYTE*)kstrUid.c_str(), 10);
    }
    XmlRef<IXMLDOMDocument2> capabilities =
        filtkittest::Load(filtkittest::Capabilities(Option("JobStapleAllDocuments", "psk:StapleTopLeft"), "vq"));
    PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PtPcStaple(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    // The trailing space in the pattern limits the count to option start tags with attributes. The
    // expected number is text because CountOf returns text.
    EXPECT_EQ(CountOf(kstrXml, "<psf:Option "), c.pszOptions) << kstrXml;
    if (std::string(c.pszOptions) != "0") {
      // StapleTopLeft was in the input and is also on the device's list, so a count of one shows
      // that the two were not simply put together.
      for (const char* pszName : {"StapleTopLeft", "StapleBottomLeft", "StapleTopRight", "StapleDualTop", "None"})
        EXPECT_EQ(CountOf(kstrXml, std::string("name=\"psk:") + pszName + "\""), "1") << pszName;
      EXPECT_NE(kstrXml.find(">Top right<"), std::string::npos) << "the device's own names";
      EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
    }
  }
}

TEST_F(PtPcFinishingTest, ALandscapeStapleIsNamedOnThePortraitSheetWhereThePositionsRotate) {
  // Finishings name positions on the portrait sheet. Top left of a landscape page is the bottom
  // left corner of that sheet, hence the BL value in the first row. Without rotation, or in
  // portrait, the ticket's position is stored unchanged.
  const struct {
    const char* pszCase;
    std::vector<OptionEntry> vDevice;
    std::string strOrientation;
    LONG lExpected;
  } kCases[] = {
      {"landscape, rotation", kStaplesWithRotation, "psk:Landscape", DM::VAL_FIN_1_STAPLE_BL},
      {"landscape, no rotation", kStaplesWithoutRotation, "psk:Landscape", DM::VAL_FIN_1_STAPLE_TL},
      {"portrait, rotation", kStaplesWithRotation, "psk:Portrait", DM::VAL_FIN_1_STAPLE_TL},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(u"xps", {{kszStaplingOptions, c.vDevice}});
    // The orientation comes from the same ticket as the staple; the test sets none in the DEVMODE.
    // The list starts empty, so the result is the one value that the handler chose.
    EXPECT_EQ(AfterTicket<PtPcStaple>(roProvider, {},
                                      Option("PageOrientation", c.strOrientation) +
                                          Option("JobStapleAllDocuments", "psk:StapleTopLeft")),
              std::vector<LONG>{c.lExpected});
  }
}

TEST_F(PtPcFinishingTest, ATicketsStapleEditsTheStaplingItemOfFinishings) {
  // The stapling item is replaced and other kinds keep their place: a fold followed by a top left
  // staple becomes the fold followed by the new staple. VAL_FIN_NONE stands only where nothing
  // else would be left. Removing the staple beside a fold leaves the fold alone, but removing the
  // last item leaves VAL_FIN_NONE. Names that match no option, private ones included, act like
  // None.
  ExpectEdits<PtPcStaple>(
      kszStaplingOptions, kStaplesWithRotation, "JobStapleAllDocuments",
      {
          {"a fold stays, the staple moves",
           u"T",
           {DM::VAL_FIN_CFOLD, DM::VAL_FIN_1_STAPLE_TL},
           "psk:StapleTopRight",
           {DM::VAL_FIN_CFOLD, DM::VAL_FIN_1_STAPLE_TR}},
          {"3 stays for None", u"T", {DM::VAL_FIN_NONE}, "psk:None", {DM::VAL_FIN_NONE}},
          {"empty becomes 3 for None", u"T", {}, "psk:None", {DM::VAL_FIN_NONE}},
          {"empty stays empty for None on quillon", u"Q", {}, "psk:None", {}},
          {"the staple goes for None",
           u"T",
           {DM::VAL_FIN_CFOLD, DM::VAL_FIN_1_STAPLE_TL},
           "psk:None",
           {DM::VAL_FIN_CFOLD}},
          {"the last staple leaves 3", u"T", {DM::VAL_FIN_1_STAPLE_TL}, "psk:None", {DM::VAL_FIN_NONE}},
          {"3 is replaced by the staple", u"T", {DM::VAL_FIN_NONE}, "psk:StapleTopLeft", {DM::VAL_FIN_1_STAPLE_TL}},
          {"appended after another kind",
           u"T",
           {DM::VAL_FIN_CFOLD},
           "psk:StapleDualTop",
           {DM::VAL_FIN_CFOLD, DM::VAL_FIN_2_STAPLE_T}},
          {"the private name space is no match",
           u"T",
           {DM::VAL_FIN_1_STAPLE_TL},
           "vq:StapleTopRight",
           {DM::VAL_FIN_NONE}},
          {"an unknown option disables", u"T", {DM::VAL_FIN_1_STAPLE_TL}, "psk:StapleEverywhere", {DM::VAL_FIN_NONE}},
      });
}

TEST_F(PtPcFinishingTest, FinishingsBecomeTheStapleOptionAsTheDevmodesOrientationNamesIt) {
  // The turn runs the other way here. A staple at the portrait sheet's top left is at the top
  // right when the page is read in landscape, and two along the top are then on the right. A list
  // with only a fold gives None, whereas an empty list or a device without staples gives no
  // feature at all.
  const struct {
    const char* pszCase;
    std::vector<OptionEntry> vDevice;
    std::vector<LONG> vFinishings;
    short sOrientation;
    const char* pszOption;  // null: no staple feature
  } kCases[] = {
      {"29 landscape", kStaplesWithRotation, {DM::VAL_FIN_2_STAPLE_T}, 2, "psk:StapleDualRight"},
      {"29 portrait", kStaplesWithRotation, {DM::VAL_FIN_2_STAPLE_T}, 1, "psk:StapleDualTop"},
      {"20 landscape", kStaplesWithRotation, {DM::VAL_FIN_1_STAPLE_TL}, 2, "psk:StapleTopRight"},
      {"20 portrait", kStaplesWithRotation, {DM::VAL_FIN_1_STAPLE_TL}, 1, "psk:StapleTopLeft"},
      {"20 landscape, no rotation", kStaplesWithoutRotation, {DM::VAL_FIN_1_STAPLE_TL}, 2, "psk:StapleTopLeft"},
      {"only a fold", kStaplesWithRotation, {DM::VAL_FIN_CFOLD}, 1, "psk:None"},
      {"nothing", kStaplesWithRotation, {}, 1, nullptr},
      {"a device without staples", {}, {DM::VAL_FIN_1_STAPLE_TL}, 1, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(u"xps", {{kszStaplingOptions, c.vDevice}});
    const std::string kstrXml = TicketFrom<PtPcStaple>(roProvider, c.vFinishings, c.sOrientation);
    // A null option asks for more than a missing option: the feature's name must not occur
    // anywhere in the ticket.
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
  // The staple is on the device's list and would be appended after the fold on another driver, so
  // an unchanged list shows that the ticket was ignored.
  EXPECT_EQ(AfterTicket<PtPcStaple>(roProvider, {DM::VAL_FIN_CFOLD},
                                    Option("JobStapleAllDocuments", "psk:StapleTopLeft")),
            std::vector<LONG>{DM::VAL_FIN_CFOLD});
  // The same holds in the other direction: a staple in the settings puts no feature into the
  // ticket.
  EXPECT_EQ(CountOf(TicketFrom<PtPcStaple>(roProvider, {DM::VAL_FIN_1_STAPLE_TL}, 1), "JobStapleAllDocuments"), "0");
}

// Calls the table builder directly, so it needs neither a printer nor the fixture.
TEST(PtPcHolePunchTableTest, AnEdgeTakesTheLargestHoleCountListedBeforeIt) {
  // A count without an edge is named for the left side, and an edge takes over the count's model
  // value. In the second case 6271 follows the 2-hole entry, so Top becomes HolePunchTripleTop
  // with 6271. An edge that no count precedes keeps its own value and the plain name HolePunch.
  // The two entries for no punching both become 5001 and None, and neither row is dropped.
  const struct {
    const char* pszCase;
    std::vector<OptionEntry> vDevice;
    std::vector<std::pair<LONG, std::u16string>> vRows;
  } kCases[] = {
      {"dual, left, top",
       {{DM::VAL_FIN_HOLEPUNCH_2HOLE, u"2 holes"}, {DM::VAL_FINISHINGS_93, u"Left"}, {DM::VAL_FINISHINGS_94, u"Top"}},
       {{DM::VAL_FIN_HOLEPUNCH_2HOLE, u"HolePunchDualLeft"},
        {DM::VAL_FIN_HOLEPUNCH_2HOLE, u"HolePunchDualLeft"},
        {DM::VAL_FIN_HOLEPUNCH_2HOLE, u"HolePunchDualTop"}}},
      {"triple after dual",
       {{DM::VAL_FIN_HOLEPUNCH_2HOLE, u"2"}, {6271, u"3"}, {DM::VAL_FINISHINGS_94, u"Top"}},
       {{DM::VAL_FIN_HOLEPUNCH_2HOLE, u"HolePunchDualLeft"}, {6271, u"HolePunchTripleLeft"}, {6271, u"HolePunchTripleTop"}}},
      {"an edge before any count",
       {{DM::VAL_FIN_HOLEPUNCH_ON, u"Punch"}, {DM::VAL_FINISHINGS_93, u"Left"}},
       {{DM::VAL_FIN_HOLEPUNCH_ON, u"HolePunch"}, {DM::VAL_FINISHINGS_93, u"HolePunch"}}},
      {"no punch and none",
       {{DM::VAL_FIN_NONE, u"Off"}, {DM::VAL_UNSPECIFIED, u"Off too"}},
       {{5001, u"None"}, {5001, u"None"}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    std::vector<_tag_OptionValueName> vEntries;
    for (const auto& kroEntry : c.vDevice) vEntries.push_back({1, DWORD(kroEntry.first), CXString(kroEntry.second.c_str())});
    const PrintSchemaOptionMappingTable kvTable = PtPcJobHolePunch::BuildHolePunchTable(vEntries, CXString(u"No holes"));
    // An assertion that stops the test, because the loop uses the table's index on vRows as well.
    ASSERT_EQ(kvTable.size(), c.vRows.size());
    for (size_t n = 0; n < kvTable.size(); ++n) {
      // The stored value can differ from the device's own: the row for the Left edge carries the
      // 2-hole value and not VAL_FINISHINGS_93.
      EXPECT_EQ(LONG(kvTable[n].eModelValue), c.vRows[n].first) << n;
      EXPECT_EQ(recordedreports::Str(kvTable[n].csPrintSchemaName), c.vRows[n].second) << n;
      EXPECT_TRUE(kvTable[n].fKeyword);
    }
  }
}

// The edge item of the fennick and quillon families; an option that names
// no edge adds nothing.
TEST_F(PtPcFinishingTest, AHolePunchTicketAddsTheEdgeOnTheFamiliesThatTakeIt) {
  // Set before the first provider is requested, since hole punch exists only inside this service.
  plat::SetExecutablePathForTesting(u"C:\\Windows\\System32\\printconnectorsvc.exe");
  // The order is part of the case. The 2-hole entry stands before the edges, so both edges become
  // dual options.
  const std::vector<OptionEntry> kvDevice = {
      {DM::VAL_FIN_HOLEPUNCH_2HOLE, u"2 holes"}, {DM::VAL_FINISHINGS_93, u"Left"}, {DM::VAL_FINISHINGS_94, u"Top"}, {DM::VAL_FIN_HOLEPUNCH_ON, u"Punch"}};
  // On Q and F the top edge follows the hole count as a second item; on T the count stands alone.
  // If the list already holds the requested count nothing is edited, so the left edge stays even
  // though the ticket names the top. HolePunch without an edge stores just its own value.
  ExpectEdits<PtPcJobHolePunch>(
      kszHolePunchOptions, kvDevice, "JobHolePunch",
      {
          {"dual top on quillon", u"Q", {}, "psk:HolePunchDualTop", {DM::VAL_FIN_HOLEPUNCH_2HOLE, DM::VAL_FINISHINGS_94}},
          {"dual top on fennick", u"F", {DM::VAL_FIN_NONE}, "psk:HolePunchDualTop", {DM::VAL_FIN_HOLEPUNCH_2HOLE, DM::VAL_FINISHINGS_94}},
          {"dual top elsewhere", u"T", {}, "psk:HolePunchDualTop", {DM::VAL_FIN_HOLEPUNCH_2HOLE}},
          {"unchanged, no edge added",
           u"Q",
           {DM::VAL_FIN_HOLEPUNCH_2HOLE, DM::VAL_FINISHINGS_93},
           "psk:HolePunchDualTop",
           {DM::VAL_FIN_HOLEPUNCH_2HOLE, DM::VAL_FINISHINGS_93}},
          {"no edge named", u"Q", {}, "psk:HolePunch", {DM::VAL_FIN_HOLEPUNCH_ON}},
      });
  OrdanPtProvider& roProvider = Provider(u"xps", {{kszHolePunchOptions, kvDevice}});
  // Read back, the 2-hole value gives the dual left option, and the fold in front of it does not
  // disturb the search.
  const std::string kstrXml =
      TicketFrom<PtPcJobHolePunch>(roProvider, {DM::VAL_FIN_CFOLD, DM::VAL_FIN_HOLEPUNCH_2HOLE, DM::VAL_FINISHINGS_93}, 1);
  EXPECT_EQ(CountOf(kstrXml, "<psf:Option name=\"psk:HolePunchDualLeft\""), "1") << kstrXml;
}

TEST_F(PtPcFinishingTest, BindingPublishesAndConvertsTheDevicesFolds) {
  plat::SetExecutablePathForTesting(u"C:\\Windows\\System32\\printconnectorsvc.exe");
  // The codes decide the schema names: the C-fold becomes FoldLetter and the bi-fold FoldHalf,
  // whatever the device's texts say.
  OrdanPtProvider& roProvider = Provider(
      u"xps",
      {{kszBindFoldOptions,
        {{DM::VAL_FIN_CFOLD, u"Letter fold"}, {DM::VAL_FIN_BIFOLD_PI, u"Half fold"}, {DM::VAL_FIN_NONE, u"Off"}}}});
  // The document has no binding feature at the start, so the handler has to create it with its
  // display name and its options.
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
                roProvider, {DM::VAL_FIN_1_STAPLE_TL},
                Option("PageOrientation", "psk:Landscape") + Option("JobBindAllDocuments", "psk:FoldHalf")),
            (std::vector<LONG>{DM::VAL_FIN_1_STAPLE_TL, DM::VAL_FIN_BIFOLD_PI}));
  // Landscape is given here too, and the fold still has its plain name. The staple that comes
  // first in the list belongs to another kind and is passed over.
  EXPECT_EQ(CountOf(TicketFrom<PtPcJobBindAllDocuments>(roProvider, {DM::VAL_FIN_1_STAPLE_TL, DM::VAL_FIN_CFOLD}, 2),
                    "name=\"psk:FoldLetter\""),
            "1");
}

// Outside the connector service the provider neither offers nor converts
// hole punch and binding.
TEST_F(PtPcFinishingTest, HolePunchAndBindingExistOnlyInTheConnectorService) {
  // The same printer and device lists are used in both rounds, so the difference in the result can
  // come only from the executable's path.
  for (const bool kfConnector : {false, true}) {
    SCOPED_TRACE(kfConnector ? "connector service" : "elsewhere");
    // A null path drops the override, which leaves the test program's own path to be seen.
    plat::SetExecutablePathForTesting(kfConnector ? u"C:\\Windows\\System32\\printconnectorsvc.exe" : nullptr);
    OrdanPtProvider& roProvider =
        Provider(u"xps", {{kszHolePunchOptions, {{DM::VAL_FIN_HOLEPUNCH_2HOLE, u"2 holes"}}},
                          {kszBindFoldOptions, {{DM::VAL_FIN_CFOLD, u"Letter fold"}}}});
    CoreDriverDevmode oUserDefault = DevmodeWith(Finishings({DM::VAL_FIN_NONE}));
    PRINTER_INFO_9W oInfo9{oUserDefault.Get()};
    // Stops the test on failure, because the capabilities below are completed with this per-user
    // default DEVMODE in place.
    ASSERT_TRUE(SetPrinterW(m_hPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
    // Neither feature is in the document beforehand, so a count of "1" means that the provider
    // added it.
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
