// The output quality handler: the device's print-quality levels as
// "PageOutputQuality" options and "print-quality-level" both ways.
#include <gtest/gtest.h>

#include <string>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "PtPcPageHandlerTestSupport.h"
#include "PtPcPageOutputQuality.h"
#include "XDevmode.h"

namespace outputqualitytest {

using handlertest::FeatureOption;
using handlertest::Occurrences;
using handlertest::OptionOf;
using handlertest::PrinterSetup;

// Offers a printer with or without quality levels and a model list that starts at a chosen level.
// QualityProvider comes first, since StartCall builds the list in the provider it returns. Each
// StartCall is paired with a release of that list before the next one.
class PtPcPageOutputQualityTest : public handlertest::PtPcHandlerTest {
 protected:
  // Standard, enhanced and photographic, in that order.
  OrdanPtProvider& QualityProvider(bool fLevels = true) {
    PrinterSetup oSetup;
    // Without levels the record is missing altogether, not present and empty. With levels the ids
    // run 5471, 5470, 5472, which is not numeric order, so a sorted result can be told from the
    // device's order.
    if (fLevels)
      oSetup.vCaches.push_back(
          {DevCapsRecords::kszPrintQualityLevel,
           handlertest::OptionRecord(
               {{5471, u"Standard Quality"}, {5470, u"Enhanced Quality"}, {5472, u"Photo Quality"}})});
    return Provider(oSetup);
  }
  // The call's list made from a DEVMODE whose list holds the level (none:
  // 0).
  void StartCall(OrdanPtProvider& roProvider, LONG lLevel) {
    AttributeBytesIndexedList oList;
    // Keeps the list from being empty when lLevel is 0 and no quality level is added.
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS),
                            AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MARGINS_NONE)));
    if (lLevel != 0)
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_QUALITY_LEVEL),
                              AttributeBytesOptionValue(AttributeBytesValueId(lLevel)));
    // Stored in the fixture because the handler calls that follow use the same DEVMODE.
    m_oDm = DevmodeWithList(oList);
    ASSERT_EQ(roProvider.CreateDataModelAttributeBytesIndexedList(m_oDm.Get()), S_OK);
  }
  CoreDriverDevmode m_oDm = ptprovidertest::DevmodeWithPrivatePart();
};

// The old PageOutputQuality with its Draft option is replaced by one feature holding the three
// device levels. Standard and photo map to public keywords, while enhanced has the private prefix.
TEST_F(PtPcPageOutputQualityTest, TheLevelsArePublishedInTheDevicesOrderWithTheirNames) {
  OrdanPtProvider& roProvider = QualityProvider();
  XmlRef<IXMLDOMDocument2> capabilities =
      filtkittest::Load(filtkittest::Capabilities(FeatureOption("PageOutputQuality", "psk:Draft"), "vq"));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
  PrintTicketXmlDocument oTicket(ticket.get());
  EXPECT_EQ(PtPcPageOutputQuality(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr),
            S_OK);
  const std::string kstrXml = filtkittest::Xml(capabilities.get());
  EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageOutputQuality\""), 1u) << kstrXml;
  EXPECT_EQ(Occurrences(kstrXml, "psk:Draft"), 0u);
  const size_t kNormal = kstrXml.find("name=\"psk:Normal\"");
  const size_t kEnhanced = kstrXml.find("name=\"vq:enhanced\"");
  const size_t kPhoto = kstrXml.find("name=\"psk:Photographic\"");
  // These are fatal because npos is the largest size_t: a missing last option would otherwise pass
  // the "less than" checks on order.
  ASSERT_NE(kNormal, std::string::npos);
  ASSERT_NE(kEnhanced, std::string::npos);
  ASSERT_NE(kPhoto, std::string::npos);
  EXPECT_LT(kNormal, kEnhanced);
  EXPECT_LT(kEnhanced, kPhoto);
  EXPECT_EQ(Occurrences(kstrXml, ">Enhanced Quality<"), 1u);
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
}

// Having no levels is no error here: the call returns S_OK and takes out the feature the document
// came with, leaving no trace of its name.
TEST_F(PtPcPageOutputQualityTest, WithoutLevelsTheFeatureIsOnlyRemoved) {
  OrdanPtProvider& roProvider = QualityProvider(false);
  XmlRef<IXMLDOMDocument2> capabilities =
      filtkittest::Load(filtkittest::Capabilities(FeatureOption("PageOutputQuality", "psk:Draft")));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
  PrintTicketXmlDocument oTicket(ticket.get());
  EXPECT_EQ(PtPcPageOutputQuality(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr),
            S_OK);
  EXPECT_EQ(Occurrences(filtkittest::Xml(capabilities.get()), "PageOutputQuality"), 0u);
}

// An option that matches no level selects the first one the device lists, 5471. The name space
// counts in the match: "Normal" with the private prefix is not the public Normal, so it takes that
// same fallback and not a match. A ticket without the feature does not use the fallback.
TEST_F(PtPcPageOutputQualityTest, ATicketsQualityBecomesTheModelsLevel) {
  const struct {
    const char* pszCase;
    std::string strBody;
    LONG lLevel;
  } kCases[] = {
      {"Photographic", FeatureOption("PageOutputQuality", "psk:Photographic"), 5472},
      {"a private level", FeatureOption("PageOutputQuality", "vq:enhanced"), 5470},
      {"High without that level: the first level", FeatureOption("PageOutputQuality", "psk:High"), 5471},
      {"Normal in the private name space matches nothing", FeatureOption("PageOutputQuality", "vq:Normal"),
       5471},
      {"no PageOutputQuality", "", 5473},
  };
  OrdanPtProvider& roProvider = QualityProvider();
  PtPcPageOutputQuality oHandler(&roProvider);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    // The starting level is none of the printer's three, so a result of 5470, 5471 or 5472 must
    // have been set by the conversion.
    StartCall(roProvider, DataModelIds::VAL_PRINT_QUALITY_LEVEL_FAST_DRAFT);
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(c.strBody, "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(oHandler.ConvertPrintTicketToDevmode(oTicket, m_oDm.Get()), S_OK);
    // The level sits directly in the provider's main list, and is read there before the list is
    // freed.
    EXPECT_EQ(roProvider.GetAttributeBytesIndexedListPtr()->GetOptionValue(
                  AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_QUALITY_LEVEL)),
              c.lLevel);
    roProvider.FreeDataModelAttributeBytesIndexedList();
  }
}

// Unlike the way from ticket to model, there is no fallback to the first level here. A level the
// printer does not list (5479) and a missing one (0) both leave the ticket without the feature,
// and the call still returns S_OK.
TEST_F(PtPcPageOutputQualityTest, TheModelsLevelBecomesItsOptionOrNone) {
  const struct {
    LONG lLevel;
    const char* pszOption;  // null: no feature
  } kCases[] = {{5472, "psk:Photographic"}, {5470, "vq:enhanced"}, {5479, nullptr}, {0, nullptr}};
  OrdanPtProvider& roProvider = QualityProvider();
  PtPcPageOutputQuality oHandler(&roProvider);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lLevel);
    StartCall(roProvider, c.lLevel);
    XmlRef<IXMLDOMDocument2> ticket =
        filtkittest::Load(filtkittest::Ticket(FeatureOption("PageOutputQuality", "psk:Draft"), "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    XDevmode oXDevmode(m_oDm.Get());
    EXPECT_EQ(oHandler.ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
    const std::string kstrXml = filtkittest::Xml(ticket.get());
    // Holds in every case: the ticket's former option goes even when nothing is written in its
    // place.
    EXPECT_EQ(Occurrences(kstrXml, "psk:Draft"), 0u) << kstrXml;
    if (c.pszOption == nullptr) {
      EXPECT_EQ(Occurrences(kstrXml, "PageOutputQuality"), 0u) << kstrXml;
    } else {
      EXPECT_EQ(OptionOf(kstrXml, "PageOutputQuality"), c.pszOption);
    }
    EXPECT_VALID_PRINT_SCHEMA(ticket.get());
    roProvider.FreeDataModelAttributeBytesIndexedList();
  }
}

// "600_DPI" is no XML name: it goes out and comes back as "_600_DPI", and
// every document written stays valid.
TEST_F(PtPcPageOutputQualityTest, AKeywordThatIsNoXmlNameTravelsAsAValidName) {
  // A setup of its own, since the level 5476 with the name "600 dpi" is not among those of
  // QualityProvider.
  PrinterSetup oSetup;
  oSetup.vCaches.push_back({DevCapsRecords::kszPrintQualityLevel,
                            handlertest::OptionRecord({{5471, u"Standard Quality"}, {5476, u"600 dpi"}})});
  OrdanPtProvider& roProvider = Provider(oSetup);
  PtPcPageOutputQuality oHandler(&roProvider);
  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities("", "vq"));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  XmlRef<IXMLDOMDocument2> empty = filtkittest::Load(filtkittest::Ticket(""));
  PrintTicketXmlDocument oEmpty(empty.get());
  EXPECT_EQ(oHandler.UpdatePrintCapabilities(oCapabilities, oEmpty, nullptr), S_OK);
  const std::string kstrCapabilities = filtkittest::Xml(capabilities.get());
  // A name in XML can't begin with a digit, so an underscore goes in front. The name in a ticket
  // must be matched in that same form.
  EXPECT_EQ(Occurrences(kstrCapabilities, "name=\"vq:_600_DPI\""), 1u) << kstrCapabilities;
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());

  // Starts from the standard level, so the 5476 read below must come from the ticket's "_600_DPI".
  // The standard level is also the first one listed, so a failed match would show as 5471.
  StartCall(roProvider, DataModelIds::VAL_PRINT_QUALITY_LEVEL_STANDARD);
  XmlRef<IXMLDOMDocument2> ticket =
      filtkittest::Load(filtkittest::Ticket(FeatureOption("PageOutputQuality", "vq:_600_DPI"), "vq"));
  PrintTicketXmlDocument oTicket(ticket.get());
  EXPECT_EQ(oHandler.ConvertPrintTicketToDevmode(oTicket, m_oDm.Get()), S_OK);
  EXPECT_EQ(roProvider.GetAttributeBytesIndexedListPtr()->GetOptionValue(
                AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_QUALITY_LEVEL)),
            5476);
  // Ends the ticket-to-model half. The next StartCall builds a new list from another DEVMODE for
  // the way back.
  roProvider.FreeDataModelAttributeBytesIndexedList();

  StartCall(roProvider, DataModelIds::VAL_PRINT_QUALITY_LEVEL_600_DPI);
  // The ticket starts without the feature, so the option found below was written by the handler
  // from the model's level.
  XmlRef<IXMLDOMDocument2> written = filtkittest::Load(filtkittest::Ticket("", "vq"));
  PrintTicketXmlDocument oWritten(written.get());
  XDevmode oXDevmode(m_oDm.Get());
  EXPECT_EQ(oHandler.ConvertDevmodeToPrintTicket(oWritten, oXDevmode), S_OK);
  EXPECT_EQ(OptionOf(filtkittest::Xml(written.get()), "PageOutputQuality"), "vq:_600_DPI");
  EXPECT_VALID_PRINT_SCHEMA(written.get());
  roProvider.FreeDataModelAttributeBytesIndexedList();
}

}  // namespace outputqualitytest
