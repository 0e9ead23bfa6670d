// The input bin handler: trays from the driver's bin answers, published,
// matched from tickets into dmDefaultSource and written back into tickets.
#include <gtest/gtest.h>

#include <string>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "MSDeviceCapabilities.h"
#include "MsCachedDeviceCapabilities.h"
#include "Printer.h"
#include "PtPcPageHandlerTestSupport.h"
#include "PtPcPageInputBin.h"
#include "PtPcPageMediaSize.h"
#include "XDevmode.h"

namespace inputbintest {

using handlertest::Bin;
using handlertest::FeatureOption;
using handlertest::Occurrences;
using handlertest::OptionOf;
using handlertest::PrinterSetup;

// These values stand beside the bin number in a bin record. The option a tray is published under
// is not its display name: the record named "Bypass Tray" comes out as "psk:Manual", and "Envelope
// Feeder" as "vq:envelope".
constexpr DWORD kdwAutomatic = 7165, kdwManual = 9163, kdwEnvelope = 9149, kdwInserter = 11007,
                kdwTray1 = 7153;
constexpr HRESULT khrNotFound = static_cast<HRESULT>(0x80070490);
const char16_t kConnector[] = u"C:\\Windows\\System32\\printconnectorsvc.exe";

// The automatic tray is not numbered 7, so that a match is told from the
// fallback.
std::vector<Bin> StandardBins() {
  // An entry is the bin number that dmDefaultSource carries, the tray's value and the device's
  // name for it.
  return {{15, kdwAutomatic, u"Automatically Select"},
          {257, kdwTray1, u"Tray 1"},
          {20, kdwEnvelope, u"Envelope Feeder"},
          {4, kdwManual, u"Bypass Tray"}};
}

class PtPcPageInputBinTest : public handlertest::PtPcHandlerTest {
 protected:
  OrdanPtProvider& BinProvider(const std::vector<Bin>& kvBins) {
    PrinterSetup oSetup;
    // With no bins the record is left out altogether rather than stored empty, which gives the
    // printer without trays.
    if (!kvBins.empty())
      oSetup.vCaches.push_back({DevCapsRecords::kszBinCaps, handlertest::BinRecord(kvBins)});
    return Provider(oSetup);
  }

  // The printer's device settings say the envelope tray is installed.
  void InstallEnvelopeTray() {
    // The settings nest: the envelope tray's "installed" value goes into an inner list, and that
    // list becomes the collection of installable options in the outer one. Each indexed list is
    // turned into a raw list before it is passed on. m_hPrinter must already name the printer, so
    // BinProvider has to run first.
    AttributeBytesIndexedList oInstalled;
    oInstalled.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_ENVELOPE_TRAY_ACTUAL),
                                 AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_INSTALLABLE_ENVELOPE_TRAY_ACTUAL_INSTALLED)));
    AttributeBytesRawList oInner;
    oInner.ImportFromIndexedList(oInstalled);
    AttributeBytesIndexedList oSettings;
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
                                AttributeBytesListValue(BYTE(0), std::move(oInner)));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oSettings);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }
};

TEST_F(PtPcPageInputBinTest, TheTrayListPairsBinsWithNamesAndDropsUninstalledTraysInTheConnector) {
  BinProvider(StandardBins());
  // StandardBins has no inserter; this list has one, so that fInserter has a tray to act on. The
  // bin numbers are not in ascending order, so the expected lists also show that the order of the
  // pairs is kept.
  const std::vector<_tag_BinEnumPair> kvPairs = {
      {15, 0, kdwAutomatic}, {20, 0, kdwEnvelope}, {30, 0, kdwInserter}, {4, 0, kdwManual}};
  const std::vector<CXString> kvNames = {u"Auto", u"Envelope", u"Inserter", u"Bypass"};
  const struct {
    const char* pszCase;
    // The two installed flags count only in the connector: the first row has both false and still
    // keeps four trays. In the connector they decide about the envelope tray and the inserter
    // alone; bins 15 and 4 stay in every row.
    bool fConnector, fEnvelope, fInserter;
    size_t cTrays;
    std::vector<WORD> vBins;
  } kCases[] = {
      {"outside the connector every tray", false, false, false, 4, {15, 20, 30, 4}},
      {"connector, nothing installed", true, false, false, 2, {15, 4}},
      {"connector, envelope tray installed", true, true, false, 3, {15, 20, 4}},
      {"connector, inserter installed", true, false, true, 3, {15, 30, 4}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    const std::vector<InputBinDataEntry> kvTrays =
        PtPcPageInputBin::BuildInputBinList(kvPairs, kvNames, c.fConnector, c.fEnvelope, c.fInserter);
    ASSERT_EQ(kvTrays.size(), c.cTrays);
    for (size_t n = 0; n < kvTrays.size(); ++n) EXPECT_EQ(kvTrays[n].wBinNumber, c.vBins[n]);
  }
  const std::vector<InputBinDataEntry> kvAll =
      PtPcPageInputBin::BuildInputBinList(kvPairs, kvNames, false, false, false);
  // fKeyword separates Print Schema keywords, published under "psk:", from private names such as
  // "envelope", published under the document's private prefix. Matching a ticket needs the
  // difference too: "psk:tray-1" does not find the tray "vq:tray-1".
  EXPECT_EQ(kvAll[0].csPrintSchemaName.Compare(u"AutoSelect"), 0);
  EXPECT_TRUE(kvAll[0].fKeyword);
  EXPECT_EQ(kvAll[1].csPrintSchemaName.Compare(u"envelope"), 0);
  EXPECT_FALSE(kvAll[1].fKeyword);
  EXPECT_EQ(kvAll[3].csPrintSchemaName.Compare(u"Manual"), 0);
  EXPECT_EQ(kvAll[3].csDisplayName.Compare(u"Bypass"), 0);

  // Three pairs and two names: two trays, the mismatch reported.
  recordedreports::ClearReports();
  // Pairs and names go together by position, up to the end of the shorter list. The third pair,
  // the bypass tray, is dropped instead of becoming a tray without a name.
  const std::vector<InputBinDataEntry> kvShort = PtPcPageInputBin::BuildInputBinList(
      {kvPairs[0], kvPairs[1], kvPairs[3]}, {u"Auto", u"Envelope"}, false, false, false);
  ASSERT_EQ(kvShort.size(), 2u);
  EXPECT_EQ(kvShort[1].csDisplayName.Compare(u"Envelope"), 0);
  EXPECT_EQ(recordedreports::CountReports(u"vInputBinEnumPairs.size() == vInputBinNames.size()"), 1u);
}

TEST_F(PtPcPageInputBinTest, CapabilitiesPublishTheTraysAndTheConnectorSeesNoUninstalledEnvelopeTray) {
  const struct {
    const char* pszCase;
    bool fConnector, fInstalled;
    size_t cEnvelope;
  } kCases[] = {
      {"application", false, false, 1},
      {"connector, envelope tray not installed", true, false, 0},
      {"connector, envelope tray installed", true, true, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    plat::SetExecutablePathForTesting(c.fConnector ? kConnector : nullptr);
    OrdanPtProvider& roProvider = BinProvider(StandardBins());
    // The place of this call matters on both sides. BinProvider must have set m_hPrinter to the
    // new printer, and the handler must not have built its list yet, because that list is kept and
    // would not pick up a tray installed later.
    if (c.fInstalled) InstallEnvelopeTray();
    XmlRef<IXMLDOMDocument2> capabilities =
        filtkittest::Load(filtkittest::Capabilities(FeatureOption("PageInputBin", "psk:Cassette"), "vq"));
    PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
    PrintTicketXmlDocument oTicket(ticket.get());
    PtPcPageInputBin oHandler(&roProvider);
    EXPECT_EQ(oHandler.UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageInputBin\""), 1u) << kstrXml;
    // Cassette is the core driver's option and no tray of this printer; the handler replaces the
    // feature as a whole and does not merge its trays into it.
    EXPECT_EQ(Occurrences(kstrXml, "psk:Cassette"), 0u);
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:AutoSelect\""), 1u);
    EXPECT_EQ(Occurrences(kstrXml, "name=\"vq:tray-1\""), 1u);
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:Manual\""), 1u);
    EXPECT_EQ(Occurrences(kstrXml, "name=\"vq:envelope\""), c.cEnvelope);
    EXPECT_EQ(Occurrences(kstrXml, ">Bypass Tray<"), 1u) << "the device's name";
    // The list asked for directly must agree with what was published: three trays in the connector
    // without an installed envelope tray, 3 + 1 = 4 in the other two rows.
    EXPECT_EQ(oHandler
                  .GetInputBinDeviceCapabilitiesAndPrintSchemaMappings(
                      *PtPcPageMediaSize::MakeCallDeviceCapabilitiesView(roProvider))
                  .size(),
              3u + c.cEnvelope);
    EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
  }
}

TEST_F(PtPcPageInputBinTest, WithoutTraysNothingIsPublishedOrWritten) {
  OrdanPtProvider& roProvider = BinProvider({});
  const std::string kstrBody = FeatureOption("PageInputBin", "psk:Cassette");
  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(kstrBody));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  const std::string kstrBefore = filtkittest::Xml(capabilities.get());
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(kstrBody));
  PrintTicketXmlDocument oTicket(ticket.get());
  PtPcPageInputBin oHandler(&roProvider);
  // Without trays the handler fails and the core driver's feature stays as it was, Cassette
  // included. A ticket's conversion into the DEVMODE differs: it returns S_OK, and the source
  // keeps its 3 instead of falling back to 7 as it does for an unmatched tray.
  EXPECT_EQ(oHandler.UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), E_FAIL);
  EXPECT_EQ(filtkittest::Xml(capabilities.get()), kstrBefore);
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  oDm.Get()->dmDefaultSource = 3;
  EXPECT_EQ(oHandler.ConvertPrintTicketToDevmode(oTicket, oDm.Get()), S_OK);
  EXPECT_EQ(oDm.Get()->dmDefaultSource, 3);
  XDevmode oXDevmode(oDm.Get());
  EXPECT_EQ(oHandler.ConvertDevmodeToPrintTicket(oTicket, oXDevmode), E_FAIL);
  // SetUp clears the reports and nothing clears them during this test, so those of the three calls
  // add up. An empty list is not kept, and a later call looks for trays again.
  EXPECT_EQ(recordedreports::CountReports(u"vInputBinData.size() != 0"), 3u);
}

TEST_F(PtPcPageInputBinTest, ATicketsTrayBecomesTheDefaultSource) {
  OrdanPtProvider& roProvider = BinProvider(StandardBins());
  const struct {
    const char* pszCase;
    std::string strBody;
    // Three outcomes are told apart: a matched tray gives its bin number, a feature that names no
    // known tray gives 7, and a ticket without the feature leaves the 3 set before the call.
    // AutoSelect gives 15 and not 7, since it is matched like the others.
    SHORT sSource;
  } kCases[] = {
      {"AutoSelect: the first automatic tray", FeatureOption("PageInputBin", "psk:AutoSelect"), 15},
      {"a private tray", FeatureOption("PageInputBin", "vq:tray-1"), 257},
      {"Manual", FeatureOption("PageInputBin", "psk:Manual"), 4},
      {"the tray's name in the other name space", FeatureOption("PageInputBin", "psk:tray-1"), 7},
      {"an unknown tray", FeatureOption("PageInputBin", "psk:Cassette"), 7},
      {"no PageInputBin", "", 3},
  };
  PtPcPageInputBin oHandler(&roProvider);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(c.strBody, "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    oDm.Get()->dmDefaultSource = 3;
    const DWORD kdwFields = oDm.Get()->dmFields;
    EXPECT_EQ(oHandler.ConvertPrintTicketToDevmode(oTicket, oDm.Get()), S_OK);
    EXPECT_EQ(oDm.Get()->dmDefaultSource, c.sSource);
    EXPECT_EQ(oDm.Get()->dmFields, kdwFields);
  }
}

TEST_F(PtPcPageInputBinTest, ADefaultSourceBecomesItsTrayOptionElseTheTicketKeepsItsTray) {
  OrdanPtProvider& roProvider = BinProvider(StandardBins());
  const struct {
    SHORT sSource;
    const char* pszOption;
    // Neither 7 nor 99 is a bin of this printer; in both rows the ticket keeps Cassette and the
    // call succeeds. Only 99 is reported, because the checked condition lets 7 pass: false || true
    // for 7, false || false for 99.
    size_t cReports;
  } kCases[] = {{257, "vq:tray-1", 0},
                {4, "psk:Manual", 0},
                {15, "psk:AutoSelect", 0},
                {7, "psk:Cassette", 0},
                {99, "psk:Cassette", 1}};
  PtPcPageInputBin oHandler(&roProvider);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sSource);
    recordedreports::ClearReports();
    XmlRef<IXMLDOMDocument2> ticket =
        filtkittest::Load(filtkittest::Ticket(FeatureOption("PageInputBin", "psk:Cassette"), "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    oDm.Get()->dmDefaultSource = c.sSource;
    XDevmode oXDevmode(oDm.Get());
    EXPECT_EQ(oHandler.ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
    const std::string kstrXml = filtkittest::Xml(ticket.get());
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageInputBin\""), 1u) << kstrXml;
    EXPECT_EQ(OptionOf(kstrXml, "PageInputBin"), c.pszOption);
    EXPECT_EQ(recordedreports::CountReports(u"fFound || pDm->dmDefaultSource==7"), c.cReports);
    EXPECT_VALID_PRINT_SCHEMA(ticket.get());
  }
}

// Built on the first call that finds trays, kept for the handler's life.
TEST_F(PtPcPageInputBinTest, TheTrayListIsKeptOnceBuilt) {
  OrdanPtProvider& roProvider = BinProvider(StandardBins());
  PtPcPageInputBin oHandler(&roProvider);
  auto apoView = PtPcPageMediaSize::MakeCallDeviceCapabilitiesView(roProvider);
  ASSERT_EQ(oHandler.GetInputBinDeviceCapabilitiesAndPrintSchemaMappings(*apoView).size(), 4u);
  {
    MSDeviceCapabilities oCaps;
    oCaps.Initialize(m_hPrinter, 2, false);
    const ByteBuffer koOne = handlertest::BinRecord({{15, kdwAutomatic, u"Auto"}});
    // The stored record now has one tray, so a list built again from it would have size 1. The
    // handler still answers 4: a change in the printer's trays does not reach a handler that has
    // already built its list.
    ASSERT_TRUE(oCaps.SetCache(DevCapsRecords::kszBinCaps, &koOne));
  }
  EXPECT_EQ(oHandler.GetInputBinDeviceCapabilitiesAndPrintSchemaMappings(*apoView).size(), 4u);
}

}  // namespace inputbintest
