// The duplex and N-up handlers: capabilities, a ticket into the DEVMODE and
// the model, and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PtPcHandlerTestSupport.h"
#include "PtPcJobDuplexAllDocumentsContiguously.h"
#include "PtPcJobNUpAllDocumentsContiguously.h"

namespace duplexnuptest {

using namespace ptpchandlertest;
namespace DM = DataModelIds;
using recordedreports::CountReports;

// The caller passes the option with its prefix, so the same helper builds both the public psk
// names and the private vq ones.
std::string Duplex(const std::string& krsOption) {
  return "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\"><psf:Option name=\"" + krsOption +
         "\"/></psf:Feature>";
}

// The option has no name here; the count in its PagesPerSheet property is what identifies it.
std::string NUp(int iCount) {
  return "<psf:Feature name=\"psk:JobNUpAllDocumentsContiguously\"><psf:Option><psf:ScoredProperty "
         "name=\"psk:PagesPerSheet\"><psf:Value xsi:type=\"xsd:integer\">" +
         std::to_string(iCount) + "</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>";
}

// Settings with "sides" held or not, and the effective media type.
AttributeBytesIndexedList SidesSettings(bool fSides, LONG lMediaType) {
  // Builds the nesting in which the media type is looked up: the effective collection holds the
  // media collection, which holds the type. Each level is filled as an indexed list, converted to
  // a raw list and stored as a list value with one entry.
  AttributeBytesIndexedList oSettings;
  // What counts is whether the attribute is there, as its absence means the printer's default.
  // When present it is always one-sided, so a two-sided result in the tests comes from the ticket
  // or from dmDuplex.
  if (fSides)
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_SIDES),
                                AttributeBytesOptionValue(AttributeBytesValueId(DM::VAL_SIDES_ONE_SIDED)));
  AttributeBytesIndexedList oMedia;
  oMedia.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MEDIA_TYPE),
                           AttributeBytesOptionValue(AttributeBytesValueId(lMediaType)));
  AttributeBytesRawList oMediaRaw;
  oMediaRaw.ImportFromIndexedList(oMedia);
  AttributeBytesIndexedList oEffective;
  oEffective.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL),
                               AttributeBytesListValue(1, std::move(oMediaRaw)));
  AttributeBytesRawList oEffectiveRaw;
  oEffectiveRaw.ImportFromIndexedList(oEffective);
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_EFFECTIVE_COL),
                              AttributeBytesListValue(1, std::move(oEffectiveRaw)));
  return oSettings;
}

class PtPcDuplexNUpTest : public PtPcHandlerTest {};

TEST_F(PtPcDuplexNUpTest, DuplexCapabilitiesOfferPrinterDefaultOnTheQuillonFamilyOnly) {
  for (const char16_t* pszFamily : {u"Q", u"T"}) {
    SCOPED_TRACE(recordedreports::Narrow(std::u16string(pszFamily)));
    OrdanPtProvider& roProvider = Provider(u"xps");
    UseControllerFamily(roProvider, pszFamily);
    // The document starts with one of the options. The handler has to add the others without
    // listing OneSided twice or adding a second feature.
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(
        "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\"><psf:Option name=\"psk:OneSided\"/>"
        "</psf:Feature>",
        "vq"));
    PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PtPcJobDuplexAllDocumentsContiguously(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket,
                                                                                         nullptr),
              S_OK);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    EXPECT_EQ(CountOf(kstrXml, "JobDuplexAllDocumentsContiguously"), "1");
    for (const char* pszOption : {"psk:OneSided", "psk:TwoSidedLongEdge", "psk:TwoSidedShortEdge"})
      EXPECT_EQ(CountOf(kstrXml, std::string("name=\"") + pszOption + "\""), "1") << pszOption;
    // The private option is expected once on family Q and not at all on family T, while the three
    // public options above are the same on both.
    EXPECT_EQ(CountOf(kstrXml, "name=\"vq:printer-default\""), pszFamily[0] == u'Q' ? "1" : "0") << kstrXml;
    EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
  }
}

TEST_F(PtPcDuplexNUpTest, ATicketsSidesReachDmDuplexUnlessThePrinterDefaultHasPriority) {
  // An envelope turns a long-edge request into 1, simplex; on stationery the same request gives 2,
  // and short edge gives 3. The rows that expect 9 are those in which the handler must not write:
  // sides left to the printer, the printer-default option, an unknown option and no feature.
  const struct {
    const char* pszCase;
    std::string strTicket;
    bool fSides;
    LONG lMediaType;
    short sExpected;  // dmDuplex starts at 9
  } kCases[] = {
      {"long edge on an envelope", Duplex("psk:TwoSidedLongEdge"), true, DM::VAL_MEDIA_TYPE_ENVELOPE, 1},
      {"short edge", Duplex("psk:TwoSidedShortEdge"), true, DM::VAL_MEDIA_TYPE_STATIONERY, 3},
      {"long edge, private prefix", Duplex("vq:TwoSidedLongEdge"), true, DM::VAL_MEDIA_TYPE_STATIONERY, 2},
      {"one sided", Duplex("psk:OneSided"), true, DM::VAL_MEDIA_TYPE_STATIONERY, 1},
      {"sides at printer default", Duplex("psk:TwoSidedShortEdge"), false, DM::VAL_MEDIA_TYPE_STATIONERY, 9},
      {"printer-default", Duplex("vq:printer-default"), true, DM::VAL_MEDIA_TYPE_STATIONERY, 9},
      {"an unknown option", Duplex("psk:Sideways"), true, DM::VAL_MEDIA_TYPE_STATIONERY, 9},
      {"no feature", "", true, DM::VAL_MEDIA_TYPE_STATIONERY, 9},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(u"xps");
    CoreDriverDevmode oDm = DevmodeWith(SidesSettings(c.fSides, c.lMediaType));
    BeginCall(roProvider, oDm);
    // Nine is none of the duplex values 1 to 3, so an untouched field cannot be mistaken for one
    // the handler set to simplex.
    oDm.Get()->dmDuplex = 9;
    // Kept to show that the handler changes dmDuplex without marking any field in dmFields.
    const DWORD kdwFields = oDm.Get()->dmFields;
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(c.strTicket, "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PtPcJobDuplexAllDocumentsContiguously(&roProvider).ConvertPrintTicketToDevmode(oTicket, oDm.Get()),
              S_OK);
    EXPECT_EQ(oDm.Get()->dmDuplex, c.sExpected);
    EXPECT_EQ(oDm.Get()->dmFields, kdwFields);
  }
}

TEST_F(PtPcDuplexNUpTest, ADevmodesDuplexBecomesTheTicketsOptionOrPrinterDefault) {
  // The printer default row has dmDuplex at 2 and still expects printer-default, so missing sides
  // outrank the DEVMODE's value. A value outside 1 to 3, here 7, is reported and leaves the
  // ticket's option as it was.
  const struct {
    const char* pszCase;
    bool fSides;
    short sDuplex;
    const char* pszOption;  // null: the ticket keeps its old option
  } kCases[] = {
      {"simplex", true, 1, "psk:OneSided"},
      {"vertical", true, 2, "psk:TwoSidedLongEdge"},
      {"horizontal", true, 3, "psk:TwoSidedShortEdge"},
      {"printer default", false, 2, "vq:printer-default"},
      {"unexpected dmDuplex", true, 7, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(u"xps");
    CoreDriverDevmode oDm = DevmodeWith(SidesSettings(c.fSides, DM::VAL_MEDIA_TYPE_STATIONERY));
    // Set before BeginCall and before the XDevmode is made, so both see the case's value.
    oDm.Get()->dmDuplex = c.sDuplex;
    BeginCall(roProvider, oDm);
    recordedreports::ClearReports();
    // The ticket begins with an option that no handler writes. Finding it afterwards means that
    // nothing was converted, and finding exactly one feature means that the old one was not left
    // beside a new one.
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(Duplex("psk:Old"), "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    XDevmode oXDevmode(oDm.Get());
    EXPECT_EQ(PtPcJobDuplexAllDocumentsContiguously(&roProvider).ConvertDevmodeToPrintTicket(oTicket, oXDevmode),
              S_OK);
    const std::string kstrXml = filtkittest::Xml(ticket.get());
    EXPECT_EQ(CountOf(kstrXml, "JobDuplexAllDocumentsContiguously"), "1");
    EXPECT_EQ(CountOf(kstrXml, std::string("name=\"") + (c.pszOption != nullptr ? c.pszOption : "psk:Old") + "\""),
              "1")
        << kstrXml;
    if (c.pszOption == nullptr) {
      EXPECT_EQ(CountReports(u"unexpected dmDuplex"), 1u);
    }
    EXPECT_VALID_PRINT_SCHEMA(ticket.get());
  }
}

TEST_F(PtPcDuplexNUpTest, NUpCapabilitiesListSixCountsTheFirstTheIdentity) {
  OrdanPtProvider& roProvider = Provider(u"xps");
  // The input already has an option for 2 pages, so the counts below also show that it is not kept
  // beside the handler's own list.
  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(NUp(2)));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
  PrintTicketXmlDocument oTicket(ticket.get());
  EXPECT_EQ(PtPcJobNUpAllDocumentsContiguously(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr),
            S_OK);
  const std::string kstrXml = filtkittest::Xml(capabilities.get());
  EXPECT_EQ(CountOf(kstrXml, "JobNUpAllDocumentsContiguously"), "1");
  // All six options are counted by their complete start tag, so each must carry the constrained
  // attribute with None.
  EXPECT_EQ(CountOf(kstrXml, "<psf:Option constrained=\"psk:None\">"), "6") << kstrXml;
  EXPECT_EQ(CountOf(kstrXml, "psf:IdentityOption"), "1");
  const size_t kIdentity = kstrXml.find("psf:IdentityOption");
  const size_t kFirstOption = kstrXml.find("<psf:Option ");
  // Places the identity marker by position: it has to come after the count 1 of the first option
  // and before the second option starts. A missing count fails too, since npos is larger than any
  // position.
  EXPECT_LT(kstrXml.find(">1<", kFirstOption), kIdentity) << "after the first option's count";
  EXPECT_LT(kIdentity, kstrXml.find("<psf:Option ", kFirstOption + 1));
  EXPECT_NE(kstrXml.find(">True<", kIdentity), std::string::npos);
  // The bracket in front of the number keeps 6 from matching inside 16, and the closing tags tie
  // it to a scored property.
  for (int iCount : {1, 2, 4, 6, 9, 16})
    EXPECT_EQ(CountOf(kstrXml, ">" + std::to_string(iCount) + "</psf:Value></psf:ScoredProperty>"), "1") << iCount;
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
}

TEST_F(PtPcDuplexNUpTest, ATicketsCountBecomesThePageLayoutAndBack) {
  // A count outside the list, here 3, is reported and stored as 7240, the layout that reads back
  // as 1 page. A request for 1 page adds nothing if no layout was held, whereas 4 adds 7242.
  // Without the feature the held layout stays, so 7244 still gives 9 pages on the way back.
  const struct {
    const char* pszCase;
    std::string strTicket;
    LONG lHeld;      // 0: kvnd-page-layout absent before
    LONG lExpected;  // 0: absent after
    int iBack;       // PagesPerSheet of a ticket made afterwards
  } kCases[] = {
      {"3 after a failed check", NUp(3), 7242, 7240, 1},
      {"1 at printer default", NUp(1), 0, 0, 1},
      {"4 at printer default", NUp(4), 0, 7242, 4},
      {"16 over 2", NUp(16), 7241, 7245, 16},
      {"no feature", "", 7244, 7244, 9},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(u"xps");
    AttributeBytesIndexedList oSettings;
    // Zero leaves the attribute out altogether, which is not the same as storing a layout of zero.
    if (c.lHeld != 0)
      oSettings.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_PAGE_LAYOUT),
                                  AttributeBytesOptionValue(AttributeBytesValueId(c.lHeld)));
    CoreDriverDevmode oDm = DevmodeWith(oSettings);
    // The handler edits the list that BeginCall returns, so the reference is kept to look at the
    // outcome.
    AttributeBytesIndexedList& roList = BeginCall(roProvider, oDm);
    recordedreports::ClearReports();
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(c.strTicket));
    PrintTicketXmlDocument oTicket(ticket.get());
    PtPcJobNUpAllDocumentsContiguously oHandler(&roProvider);
    EXPECT_EQ(oHandler.ConvertPrintTicketToDevmode(oTicket, oDm.Get()), S_OK);
    bool fFound = false;
    // The flag separates an absent attribute from a held one; the returned value has a meaning
    // only if it is true.
    const LONG klLayout = roList.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_PAGE_LAYOUT), &fFound);
    EXPECT_EQ(fFound, c.lExpected != 0);
    if (c.lExpected != 0) {
      EXPECT_EQ(klLayout, c.lExpected);
    }
    EXPECT_EQ(CountReports(u"unexpected PagesPerSheet"), c.strTicket == NUp(3) ? 1u : 0u);

    // The second ticket starts at 2 pages, a count that no case expects back, so the number found
    // must have been written by the handler. It works on the settings that the first conversion
    // left, without a new BeginCall.
    XmlRef<IXMLDOMDocument2> made = filtkittest::Load(filtkittest::Ticket(NUp(2)));
    PrintTicketXmlDocument oMade(made.get());
    XDevmode oXDevmode(oDm.Get());
    EXPECT_EQ(oHandler.ConvertDevmodeToPrintTicket(oMade, oXDevmode), S_OK);
    const std::string kstrMade = filtkittest::Xml(made.get());
    EXPECT_EQ(CountOf(kstrMade, "JobNUpAllDocumentsContiguously"), "1");
    EXPECT_EQ(CountOf(kstrMade, ">" + std::to_string(c.iBack) + "</psf:Value>"), "1") << kstrMade;
    EXPECT_VALID_PRINT_SCHEMA(made.get());
  }
}

}  // namespace duplexnuptest
