// The media type handler: the device's types and the user's custom types as
// "PageMediaType", a ticket's type in the model's media collections, and the
// model's type back in a ticket.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "MediaDataEntries.h"
#include "OrdanUtilities.h"
#include "PtPcPageHandlerTestSupport.h"
#include "PtPcPageMediaType.h"
#include "User.h"
#include "XDevmode.h"

namespace mediatypetest {

using handlertest::FeatureOption;
using handlertest::Named;
using handlertest::Occurrences;
using handlertest::OptionOf;
using handlertest::Paper;
using handlertest::PrinterSetup;

// The id of the envelope row in TypeProvider's paper record. Cases that pass it to StartCall put
// it in dmPaperSize, so the two uses must stay equal for the handler to find the envelope's paper.
constexpr WORD kwEnvelopePaper = 20;
// "count" as many as the names.
constexpr LONG kDefaultCount = -0x7FFFFFFF - 1;

// "CustomType_" and zlib's CRC-32 of the name's UTF-16LE bytes.
std::string CustomOption(const std::u16string& krsName) {
  std::string strBytes;
  for (char16_t ch : krsName) {
    // The low byte goes first whatever the host's byte order, so 'H' (0x0048) adds 48 and then 00.
    strBytes.push_back(char(ch & 0xFF));
    strBytes.push_back(char(ch >> 8));
  }
  // The length is in bytes and has no terminator: "Heavy Blue" is 10 UTF-16 units, so 20 bytes are
  // summed. The result is unsigned and is printed in decimal, never with a minus sign.
  const uLong kulCrc = crc32(0L, reinterpret_cast<const Bytef*>(strBytes.data()), uInt(strBytes.size()));
  return "CustomType_" + std::to_string(kulCrc);
}

// Auto, plain (the platform's standard id), letterhead and tabs.
std::vector<Named> DeviceTypes() {
  // The order is part of the expectations. Plain paper is read back at index 1, custom types start
  // at index 4, and "Auto" in front is the entry used when the model's type can't be matched.
  return {{5001, u"Auto"}, {1, u"Plain Paper"}, {6821, u"Letterhead"}, {6803, u"Tab Stock"}};
}

// Sets up the three sources a media type can come from: cached device records, the user's registry
// values and the model's list in a DEVMODE. A test calls TypeProvider first, then StartCall if it
// needs the model, then the handler, and reads the outcome from the provider's lists with TypeIn
// or from the XML. Loops that call StartCall again release the provider's list at the end of each
// pass.
class PtPcPageMediaTypeTest : public handlertest::PtPcHandlerTest {
 protected:
  // A printer of the family ("" none) with the device's types, a letter
  // and one of the maker's envelope sizes; the user's custom types.
  OrdanPtProvider& TypeProvider(const char16_t* pszFamily, const std::vector<std::u16string>& kvCustom,
                                LONG lCount = kDefaultCount) {
    PrinterSetup oSetup;
    // The family is one entry in the product map text: u"Q" gives "CONTROLLERFAMILY=Q;" and u""
    // gives "CONTROLLERFAMILY=;", an entry with no value.
    oSetup.strProductMapData = std::u16string(u"CONTROLLERFAMILY=") + pszFamily + u";";
    oSetup.vCaches.push_back({DevCapsRecords::kszMediaCaps, handlertest::NamedRecord(DeviceTypes())});
    oSetup.vCaches.push_back(
        {DevCapsRecords::kszPaperCaps,
         handlertest::PaperRecord(
             {{1, 2159, 2794, 25001, u"Letter"}, {kwEnvelopePaper, 1050, 2410, 25002, u"Envelope #10"}})});
    // The provider has to exist before the registry is filled, because its printer name is part of
    // the key under which the custom types are stored.
    OrdanPtProvider& roProvider = Provider(oSetup);
    User oUser(CXString(u"PrinterDriver"));
    const CXString kcsKey =
        OrdanUtilities::ConvertPrinterNameToRegistryKey(roProvider.GetPrinterName(), m_hPrinter) +
        u"\\CustomMediaType";
    // The count is stored apart from the names, so a case can make the two disagree. The marker
    // for "use the number of names" is the lowest LONG, which leaves -5 and 0 free as real counts.
    oUser.StoreUserDataLongInRegistry(kcsKey, CXString(u"count"), false,
                                      lCount == kDefaultCount ? LONG(kvCustom.size()) : lCount, true);
    // Value names are numbered from 1, so kvCustom[0] is stored as "Custom1". Empty names are
    // stored too, which lets a case put a gap in the list.
    for (size_t n = 0; n < kvCustom.size(); ++n)
      oUser.StoreUserDataStringInRegistry(kcsKey, CXString::FormatString(u"Custom%d", int(n + 1)), false,
                                          CXString(kvCustom[n].c_str()), true);
    return roProvider;
  }

  // The call's list from a DEVMODE whose job-level media collection holds
  // the type (none when null) and whose paper is the id.
  void StartCall(OrdanPtProvider& roProvider, const AttributeBytesId* kpoType, SHORT sPaper = 1) {
    AttributeBytesIndexedList oList;
    // An entry unrelated to media, so the DEVMODE's list still has content when kpoType is null
    // and no media collection is added.
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS),
                            AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MARGINS_NONE)));
    if (kpoType != nullptr) {
      // The type is nested: it goes into a list of its own, that list is turned into its raw form,
      // and the raw form becomes the value of the media collection feature in the outer list. A
      // type put directly into oList would not be in the job-level collection.
      AttributeBytesIndexedList oMediaCol;
      oMediaCol.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE),
                                  AttributeBytesOptionValue(*kpoType));
      AttributeBytesRawList oRaw;
      oRaw.ImportFromIndexedList(oMediaCol);
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL),
                              AttributeBytesListValue(BYTE(0), std::move(oRaw)));
    }
    // Kept in the fixture because the tests hand the same DEVMODE to the handler after this method
    // has returned.
    m_oDm = DevmodeWithList(oList);
    // The paper is set before the provider sees the DEVMODE, so list creation and the later
    // conversion work with the same paper id.
    m_oDm.Get()->dmPaperSize = sPaper;
    // A failed ASSERT leaves only this helper, not the test that called it. The test is still
    // marked as failed, but its next statements run.
    ASSERT_EQ(roProvider.CreateDataModelAttributeBytesIndexedList(m_oDm.Get()), S_OK);
  }
  // Reads a type in either of its forms. A device type comes back as its number. A custom type
  // comes back as the shared number 11342 with its name in the string, so the caller must pass
  // pcsName to tell two custom types apart. An absent feature reads as 5001.
  static LONG TypeIn(AttributeBytesIndexedList* poList, LONG lFeature, CXString* pcsName = nullptr) {
    CXString csName;
    const LONG klValue = poList->GetOptionValueOrNewId(AttributeBytesFeatureId(lFeature), csName);
    if (pcsName != nullptr) *pcsName = csName;
    return klValue;
  }

  CoreDriverDevmode m_oDm = ptprovidertest::DevmodeWithPrivatePart();
};

// The stored count limits how many names are read, and names that are empty or absent add no
// entry. With count 4 and only "A" and "B" stored, numbers 3 and 4 yield nothing and the list has
// 4 + 2 = 6 entries. With count 1 the stored "B" is left out, and a negative count yields no
// custom type at all.
TEST_F(PtPcPageMediaTypeTest, TheListEndsWithTheUsersNamedCustomTypes) {
  const struct {
    const char* pszCase;
    std::vector<std::u16string> vCustom;
    LONG lCount;
    std::vector<std::u16string> vExpected;
  } kCases[] = {
      {"count 2, the second empty", {u"Heavy Blue", u""}, 2, {u"Heavy Blue"}},
      {"count beyond the names", {u"A", u"B"}, 4, {u"A", u"B"}},
      {"count 1 of two names", {u"A", u"B"}, 1, {u"A"}},
      {"a negative count", {u"A"}, -5, {}},
      {"a damaged count is read only so far", {u"A", u"B"}, 0x7FFFFFFF, {u"A", u"B"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = TypeProvider(u"", c.vCustom, c.lCount);
    PtPcPageMediaType oHandler(&roProvider);
    std::vector<MediaTypeDataEntry> vList;
    oHandler.GetMediaTypeCapabilitiesAndPrintSchemaMappings(vList);
    // Fatal on a mismatch, since the checks below index the vector directly. The 4 is the number
    // of entries in DeviceTypes.
    ASSERT_EQ(vList.size(), 4 + c.vExpected.size());
    EXPECT_EQ(LONG(vList[1].m_eValue), 6800) << "the platform's standard id is plain paper";
    EXPECT_EQ(vList[1].m_strMsOptionName.Compare(u"Plain"), 0);
    EXPECT_TRUE(vList[1].m_bIsMsKeyword);
    for (size_t n = 0; n < c.vExpected.size(); ++n) {
      // Custom types follow the four device types in their stored order, so name n is found at
      // index 4 + n.
      const MediaTypeDataEntry& kroCustom = vList[4 + n];
      EXPECT_EQ(kroCustom.m_strDisplayName.Compare(c.vExpected[n].c_str()), 0);
      // Every custom type carries this same value. Only the display name and the checksum in the
      // option name distinguish one from another.
      EXPECT_EQ(LONG(kroCustom.m_eValue), 11342);
      EXPECT_EQ(filtkittest::Utf8(std::u16string(kroCustom.m_strMsOptionName.GetLpcwstr())),
                CustomOption(c.vExpected[n]));
      EXPECT_FALSE(kroCustom.m_bIsMsKeyword);
      EXPECT_EQ(kroCustom.m_pszMaterial[0], 0) << "no scored properties";
    }
  }
}

// The handler replaces the feature instead of adding to it: the document starts with a
// PageMediaType of its own, and afterwards there is one such feature holding only the printer's
// and the user's types.
TEST_F(PtPcPageMediaTypeTest, CapabilitiesPublishTheTypesWithTheirScoredProperties) {
  OrdanPtProvider& roProvider = TypeProvider(u"", {u"Heavy Blue"});
  // The option is one that no device type maps to, so finding it later would mean that the old
  // feature had survived.
  XmlRef<IXMLDOMDocument2> capabilities =
      filtkittest::Load(filtkittest::Capabilities(FeatureOption("PageMediaType", "psk:Label"), "vq"));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
  PrintTicketXmlDocument oTicket(ticket.get());
  EXPECT_EQ(PtPcPageMediaType(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
  const std::string kstrXml = filtkittest::Xml(capabilities.get());
  EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageMediaType\""), 1u) << kstrXml;
  EXPECT_EQ(Occurrences(kstrXml, "psk:Label"), 0u);
  EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:AutoSelect\""), 1u);
  EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:Plain\""), 1u);
  EXPECT_EQ(Occurrences(kstrXml, "name=\"vq:stationery-letterhead\""), 1u)
      << "a keyword only for Universal Print";
  // The option name carries only the checksum. The readable name is published separately as the
  // display text, which the next check looks for as element content.
  EXPECT_EQ(Occurrences(kstrXml, "name=\"vq:" + CustomOption(u"Heavy Blue") + "\""), 1u);
  EXPECT_EQ(Occurrences(kstrXml, ">Heavy Blue<"), 1u);
  // Four device types and one custom type are published, but just two of them have scored
  // properties; automatic selection, tabs and the custom type add none.
  EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:Material\""), 2u) << "plain paper and letterhead";
  EXPECT_EQ(Occurrences(kstrXml, ">psk:Paper<"), 2u);
  // Compares the first place of each name, which pins the order in which the properties are
  // written.
  EXPECT_LT(kstrXml.find("psk:BackCoating"), kstrXml.find("psk:Recycled"));
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
}

// One ticket option ends up in three places: the job-level collection, the effective collection
// and the previous-type feature of the main list. Paper and family can change the value on the
// way. Plain is 6800 on letter paper and 6806 on the envelope, but stays 6800 there for family
// "D". An unknown option becomes 6800 on both papers and does not get the envelope value.
TEST_F(PtPcPageMediaTypeTest, ATicketsTypeIsWrittenIntoBothMediaCollections) {
  const struct {
    const char* pszCase;
    const char16_t* pszFamily;
    std::string strOption;
    SHORT sPaper;
    LONG lJob, lEffective, lPrevious;  // 5001: absent
  } kCases[] = {
      {"Plain", u"", "psk:Plain", 1, 6800, 6800, 6800},
      // The list starts with automatic selection: an unknown type is still
      // plain paper, also on an envelope size.
      {"an unknown type", u"", "psk:Label", 1, 6800, 6800, 6800},
      {"a private Plain", u"", "vq:Plain", 1, 6800, 6800, 6800},
      {"an unknown type on an envelope size", u"", "psk:Label", kwEnvelopePaper, 6800, 6800, 6800},
      {"letterhead", u"", "vq:stationery-letterhead", 1, 6821, 6821, 6821},
      {"Plain on an envelope size", u"", "psk:Plain", kwEnvelopePaper, 6806, 6806, 6806},
      {"Plain on an envelope size, family 11322", u"D", "psk:Plain", kwEnvelopePaper, 6800, 6800, 6800},
      {"automatic selection", u"", "psk:AutoSelect", 1, 5001, 5001, 5001},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    // Made anew for each case because the family is fixed when the provider is set up.
    OrdanPtProvider& roProvider = TypeProvider(c.pszFamily, {});
    // A starting type that no case expects, so a handler that left the model alone would fail each
    // of them. For automatic selection it shows that the old type is taken out: 6822 before, 5001
    // (absent) after.
    const AttributeBytesValueId koBefore(6822);
    StartCall(roProvider, &koBefore, c.sPaper);
    XmlRef<IXMLDOMDocument2> ticket =
        filtkittest::Load(filtkittest::Ticket(FeatureOption("PageMediaType", c.strOption), "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PtPcPageMediaType(&roProvider).ConvertPrintTicketToDevmode(oTicket, m_oDm.Get()), S_OK);
    // The results are read from the provider's lists, which the conversion changes, and not from
    // the DEVMODE.
    EXPECT_EQ(
        TypeIn(roProvider.GetJobLevelMediaColAttributeBytesIndexedListPtr(), DataModelIds::FEAT_MEDIA_TYPE),
        c.lJob);
    EXPECT_EQ(
        TypeIn(roProvider.GetEffectiveMediaColAttributeBytesIndexedListPtr(), DataModelIds::FEAT_MEDIA_TYPE),
        c.lEffective);
    EXPECT_EQ(TypeIn(roProvider.GetAttributeBytesIndexedListPtr(), DataModelIds::FEAT_PREV_MEDIA_TYPE),
              c.lPrevious);
    // Ends this call's list, so that the next pass builds one from its own DEVMODE.
    roProvider.FreeDataModelAttributeBytesIndexedList();
  }
}

// For family "Q" letterhead is no media type: 6892 goes into the pre-printed feature and the type
// is absent. Tabs keep their type, 6803, and add an order count of 3. Plain and unknown options
// give 6800 and leave both extra features absent.
TEST_F(PtPcPageMediaTypeTest, AQuillonKeepsLetterheadAndTabsInFeaturesOfTheirOwn) {
  const struct {
    const char* pszCase;
    std::string strOption;
    LONG lType, lPrePrinted, lOrderCount;  // 5001 / 0: absent
  } kCases[] = {
      {"letterhead", "vq:stationery-letterhead", 5001, 6892, 0},
      {"tabs", "psk:TabStockPreCut", 6803, 5001, 3},
      {"an unknown type keeps the plain-paper rules", "psk:Label", 6800, 5001, 0},
      {"plain", "psk:Plain", 6800, 5001, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = TypeProvider(u"Q", {});
    // No media collection is in the DEVMODE, so the values read below do not come from a type that
    // was there before the conversion.
    StartCall(roProvider, nullptr);
    XmlRef<IXMLDOMDocument2> ticket =
        filtkittest::Load(filtkittest::Ticket(FeatureOption("PageMediaType", c.strOption), "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PtPcPageMediaType(&roProvider).ConvertPrintTicketToDevmode(oTicket, m_oDm.Get()), S_OK);
    // Fetched after the conversion and used only until the list is freed at the end of the pass.
    AttributeBytesIndexedList* poJob = roProvider.GetJobLevelMediaColAttributeBytesIndexedListPtr();
    EXPECT_EQ(TypeIn(poJob, DataModelIds::FEAT_MEDIA_TYPE), c.lType);
    EXPECT_EQ(TypeIn(poJob, DataModelIds::FEAT_MEDIA_PRE_PRINTED), c.lPrePrinted);
    EXPECT_EQ(poJob->GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_ORDER_COUNT)),
              c.lOrderCount);
    roProvider.FreeDataModelAttributeBytesIndexedList();
  }
}

// The ticket carries a checksum, not a name, so the handler has to find the user's type whose name
// gives the same checksum and put that name into the model. The way back computes the option from
// the name again.
TEST_F(PtPcPageMediaTypeTest, ACustomTypeRoundTripsThroughTheModel) {
  // The wanted type is the second one, so taking simply the first custom type would yield "Light
  // Red" and fail.
  OrdanPtProvider& roProvider = TypeProvider(u"", {u"Light Red", u"Heavy Blue"});
  PtPcPageMediaType oHandler(&roProvider);
  StartCall(roProvider, nullptr);
  const std::string kstrOption = "vq:" + CustomOption(u"Heavy Blue");
  XmlRef<IXMLDOMDocument2> ticket =
      filtkittest::Load(filtkittest::Ticket(FeatureOption("PageMediaType", kstrOption), "vq"));
  PrintTicketXmlDocument oTicket(ticket.get());
  EXPECT_EQ(oHandler.ConvertPrintTicketToDevmode(oTicket, m_oDm.Get()), S_OK);
  CXString csName;
  // The number says only that the type is a custom one; the name in csName shows which.
  EXPECT_EQ(TypeIn(roProvider.GetJobLevelMediaColAttributeBytesIndexedListPtr(),
                   DataModelIds::FEAT_MEDIA_TYPE, &csName),
            11342);
  EXPECT_EQ(csName.Compare(u"Heavy Blue"), 0);
  EXPECT_EQ(TypeIn(roProvider.GetEffectiveMediaColAttributeBytesIndexedListPtr(),
                   DataModelIds::FEAT_MEDIA_TYPE, &csName),
            11342);

  // An empty ticket with just the private prefix declared. It is filled from the list that the
  // conversion above changed, which is why that list is not freed in between.
  XmlRef<IXMLDOMDocument2> written = filtkittest::Load(filtkittest::Ticket("", "vq"));
  PrintTicketXmlDocument oWritten(written.get());
  XDevmode oXDevmode(m_oDm.Get());
  EXPECT_EQ(oHandler.ConvertDevmodeToPrintTicket(oWritten, oXDevmode), S_OK);
  const std::string kstrXml = filtkittest::Xml(written.get());
  EXPECT_EQ(OptionOf(kstrXml, "PageMediaType"), kstrOption) << kstrXml;
  EXPECT_VALID_PRINT_SCHEMA(written.get());
}

// In this direction an unmatched or missing type becomes the first entry of the list, automatic
// selection. From ticket to model the same printer turns an unknown option into plain paper
// instead.
TEST_F(PtPcPageMediaTypeTest, TheModelsTypeBecomesItsOptionElseTheFirstEntry) {
  const struct {
    const char* pszCase;
    LONG lValue;  // 0: none
    const char* pszOption;
    size_t cProperties;
  } kCases[] = {
      {"plain paper", 6800, "psk:Plain", 6},
      {"tabs", 6803, "psk:TabStockPreCut", 0},
      {"a type the printer lacks", 6805, "psk:AutoSelect", 0},
      {"no type", 0, "psk:AutoSelect", 0},
  };
  // One provider serves all cases, since they differ only in the DEVMODE that StartCall builds.
  OrdanPtProvider& roProvider = TypeProvider(u"", {});
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    const AttributeBytesValueId koValue(c.lValue);
    StartCall(roProvider, c.lValue != 0 ? &koValue : nullptr);
    // The ticket already has a feature with another option, so the single PageMediaType counted
    // below also proves that the old one was replaced.
    XmlRef<IXMLDOMDocument2> ticket =
        filtkittest::Load(filtkittest::Ticket(FeatureOption("PageMediaType", "psk:Label"), "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    XDevmode oXDevmode(m_oDm.Get());
    EXPECT_EQ(PtPcPageMediaType(&roProvider).ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
    const std::string kstrXml = filtkittest::Xml(ticket.get());
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageMediaType\""), 1u) << kstrXml;
    EXPECT_EQ(OptionOf(kstrXml, "PageMediaType"), c.pszOption);
    // The search text includes the attribute that follows the element name, so closing tags are
    // not counted.
    EXPECT_EQ(Occurrences(kstrXml, "ScoredProperty name"), c.cProperties);
    EXPECT_VALID_PRINT_SCHEMA(ticket.get());
    roProvider.FreeDataModelAttributeBytesIndexedList();
  }
}

// Without a media record both directions fail before they touch the document: even the
// PageMediaType already there stays.
TEST_F(PtPcPageMediaTypeTest, WithoutTypesNothingIsPublishedOrWritten) {
  PrinterSetup oSetup;
  OrdanPtProvider& roProvider = Provider(oSetup);
  XmlRef<IXMLDOMDocument2> capabilities =
      filtkittest::Load(filtkittest::Capabilities(FeatureOption("PageMediaType", "psk:Plain")));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  // Taken before the call, so the comparison below covers the whole document and not just the
  // feature.
  const std::string kstrBefore = filtkittest::Xml(capabilities.get());
  XmlRef<IXMLDOMDocument2> ticket =
      filtkittest::Load(filtkittest::Ticket(FeatureOption("PageMediaType", "psk:Plain")));
  PrintTicketXmlDocument oTicket(ticket.get());
  PtPcPageMediaType oHandler(&roProvider);
  EXPECT_EQ(oHandler.UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), E_FAIL);
  EXPECT_EQ(filtkittest::Xml(capabilities.get()), kstrBefore);
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  XDevmode oXDevmode(oDm.Get());
  EXPECT_EQ(oHandler.ConvertDevmodeToPrintTicket(oTicket, oXDevmode), E_FAIL);
  // One report for each of the two failing calls above. A further handler call in this test would
  // change the number.
  EXPECT_EQ(recordedreports::CountReports(u"vMediaTypeData.size() != 0"), 2u);
}

}  // namespace mediatypetest
