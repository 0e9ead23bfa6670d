// The media colour handler: the device's colours and the user's recently
// named colours as "PageMediaColor", a ticket's colour in the job-level
// media collection, and the model's colour back in a ticket.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "MRUReaderWriter.h"
#include "MediaDataEntries.h"
#include "OrdanUtilities.h"
#include "PtPcPageHandlerTestSupport.h"
#include "PersistentAttributes.h"
#include "PtPcPageMediaColor.h"
#include "TestIds.h"
#include "TestText.h"
#include "User.h"
#include "XDevmode.h"

namespace mediacolortest {

using handlertest::FeatureOption;
using handlertest::Named;
using handlertest::Occurrences;
using handlertest::OptionOf;
using handlertest::PrinterSetup;

// "CustomColor_" and zlib's CRC-32 of the name's UTF-16LE bytes.
std::string CustomColorOption(const std::u16string& krsName) {
  // The bytes are put in order by hand, low byte first, so the result does not depend on the
  // machine: u"Sea Green" gives 18 bytes, beginning 53 00 65 00, with no terminator. Because the
  // option is worked out here apart from the handler, a change in the handler's byte order or
  // checksum shows up.
  std::string strBytes;
  for (char16_t ch : krsName) {
    strBytes.push_back(char(ch & 0xFF));
    strBytes.push_back(char(ch >> 8));
  }
  return "CustomColor_" +
         std::to_string(crc32(0L, reinterpret_cast<const Bytef*>(strBytes.data()), uInt(strBytes.size())));
}

class PtPcPageMediaColorTest : public handlertest::PtPcHandlerTest {
 protected:
  // White and pink, or the colours given.
  OrdanPtProvider& ColorProvider(const std::vector<Named>& kvColors = {{6751, u"White"}, {6752, u"Pink"}}) {
    PrinterSetup oSetup;
    // An empty list stores no media colour record at all, which gives a printer without device
    // colours.
    if (!kvColors.empty())
      oSetup.vCaches.push_back({DevCapsRecords::kszMediaColor, handlertest::NamedRecord(kvColors)});
    return Provider(oSetup);
  }
  // A value of the user's recently used colours, at its index.
  void StoreRecentColor(OrdanPtProvider& roProvider, int iIndex, const char16_t* pszName) {
    // The key comes from the printer's name and handle, so ColorProvider must have run first. A
    // value is named after its index, "MRU3" for index 3. The tests rely on a newly added printer
    // having no recent colours: otherwise the third row of the index test would still see "First"
    // and "Last" from the second.
    const CXString kcsKey =
        OrdanUtilities::ConvertPrinterNameToRegistryKey(roProvider.GetPrinterName(), m_hPrinter) +
        u"\\MediaColor";
    User(CXString(u"PrinterDriver"))
        .StoreUserDataStringInRegistry(kcsKey, CXString::FormatString(u"MRU%d", iIndex), false,
                                       CXString(pszName), true);
  }
  // A DEVMODE whose item 1 has the colour in its job-level media
  // collection (none when null), and the call's list from it.
  CoreDriverDevmode DevmodeWithColor(const AttributeBytesId* kpoColor) {
    // The margins entry is there in both cases, so with a null colour item 1 still holds a list
    // and only the media collection is absent.
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS),
                            AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MARGINS_NONE)));
    if (kpoColor != nullptr) {
      AttributeBytesIndexedList oMediaCol;
      oMediaCol.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR),
                                  AttributeBytesOptionValue(*kpoColor));
      AttributeBytesRawList oRaw;
      oRaw.ImportFromIndexedList(oMediaCol);
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL),
                              AttributeBytesListValue(BYTE(0), std::move(oRaw)));
    }
    return DevmodeWithList(oList);
  }
  // Reads the list the provider holds, not the DEVMODE, so it belongs between
  // CreateDataModelAttributeBytesIndexedList and FreeDataModelAttributeBytesIndexedList. A colour
  // with an id comes back as that id and an empty name; a named colour comes back as 11342, the
  // same number for every name the tests use, with the name in csName.
  static LONG ColorIn(OrdanPtProvider& roProvider, CXString* pcsName = nullptr) {
    CXString csName;
    const LONG klValue = roProvider.GetJobLevelMediaColAttributeBytesIndexedListPtr()->GetOptionValueOrNewId(
        AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR), csName);
    if (pcsName != nullptr) *pcsName = csName;
    return klValue;
  }
};

TEST_F(PtPcPageMediaColorTest, TheListHoldsTheDevicesColoursThenTheUsersNamedColours) {
  OrdanPtProvider& roProvider = ColorProvider();
  // An empty value at index 0 and the gap before index 3 must add no entry: two device colours and
  // one named colour make 3.
  StoreRecentColor(roProvider, 0, u"");
  StoreRecentColor(roProvider, 3, u"Sea Green");
  PtPcPageMediaColor oHandler(&roProvider);
  std::vector<MediaColorDataEntry> vList;
  oHandler.GetMediaColorCapabilitiesAndPrintSchemaMappings(vList);
  ASSERT_EQ(vList.size(), 3u);
  EXPECT_EQ(vList[0].m_strMsOptionName.Compare(u"White"), 0);
  EXPECT_TRUE(vList[0].m_bIsMsKeyword);
  // Alpha comes first in these strings, then red, green and blue: pink is FF followed by FFC0CB.
  EXPECT_EQ(std::u16string(vList[0].m_pszRgbColor), u"#FFFFFFFF");
  EXPECT_EQ(vList[1].m_strMsOptionName.Compare(u"Pink"), 0);
  EXPECT_EQ(std::u16string(vList[1].m_pszRgbColor), u"#FFFFC0CB");
  EXPECT_EQ(vList[1].m_strDisplayName.Compare(u"Pink"), 0) << "the device's name";
  // A user's colour is known by its name alone: its option is built from the checksum, its RGB
  // string is empty, and its value is the 11342 it shares with other named colours.
  EXPECT_EQ(filtkittest::Utf8(std::u16string(vList[2].m_strMsOptionName.GetLpcwstr())),
            CustomColorOption(u"Sea Green"));
  EXPECT_FALSE(vList[2].m_bIsMsKeyword);
  EXPECT_EQ(vList[2].m_pszRgbColor[0], 0);
  EXPECT_EQ(LONG(vList[2].m_eValue), 11342);

  // The list the most-recently-used writer keeps is the one read, on every call.
  MRUReaderWriter oWriter;
  oWriter.Initialize(roProvider.GetPrinterName(), m_hPrinter);
  oWriter.UpdateMostRecentlyUsedValues(ordantest::F(DataModelIds::FEAT_MEDIA_COLOR), CXString(u"Amber"));
  // vList still holds the three entries of the first call. A size of 4 means that the handler
  // empties it before filling, since appending would give 3 + 4 = 7. Amber, the newest, stands
  // before Sea Green, and the same handler object sees it, so this list is not kept the way the
  // tray list is.
  oHandler.GetMediaColorCapabilitiesAndPrintSchemaMappings(vList);
  ASSERT_EQ(vList.size(), 4u);
  EXPECT_EQ(vList[2].m_strDisplayName.Compare(u"Amber"), 0);
  EXPECT_EQ(vList[3].m_strDisplayName.Compare(u"Sea Green"), 0);
}

TEST_F(PtPcPageMediaColorTest, TheUsersRecentColoursFollowTheirIndexesWhateverIndexesAreMissing) {
  const struct {
    const char* pszCase;
    // Values are stored in the order given, 9 before 0, yet expected in the order of their
    // indexes. A gap does not end the search: in the third row 0, 1 and 3 are missing and 2 is
    // empty, and 4 and 7 are still found.
    std::vector<std::pair<int, const char16_t*>> vStored;
    std::vector<std::u16string> vExpected;
  } kCases[] = {
      {"no recent colours", {}, {}},
      {"the first and the last", {{9, u"Last"}, {0, u"First"}}, {u"First", u"Last"}},
      {"gaps and an empty value", {{7, u"Seven"}, {2, u""}, {4, u"Four"}}, {u"Four", u"Seven"}},
      {"an index past the ten is none of them", {{10, u"Eleventh"}, {5, u"Five"}}, {u"Five"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = ColorProvider({{6751, u"White"}});
    for (const auto& [kiIndex, kpszName] : c.vStored) StoreRecentColor(roProvider, kiIndex, kpszName);
    std::vector<MediaColorDataEntry> vList;
    PtPcPageMediaColor(&roProvider).GetMediaColorCapabilitiesAndPrintSchemaMappings(vList);
    std::vector<std::u16string> vNames;
    for (size_t n = 1; n < vList.size(); ++n) vNames.emplace_back(vList[n].m_strDisplayName.GetLpcwstr());
    EXPECT_EQ(vNames, c.vExpected);
  }
}

TEST_F(PtPcPageMediaColorTest, CapabilitiesPublishTheColoursWithTheirRgbValues) {
  OrdanPtProvider& roProvider = ColorProvider();
  StoreRecentColor(roProvider, 0, u"Sea Green");
  XmlRef<IXMLDOMDocument2> capabilities =
      filtkittest::Load(filtkittest::Capabilities(FeatureOption("PageMediaColor", "psk:Red"), "vq"));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
  PrintTicketXmlDocument oTicket(ticket.get());
  EXPECT_EQ(PtPcPageMediaColor(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
  const std::string kstrXml = filtkittest::Xml(capabilities.get());
  EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageMediaColor\""), 1u) << kstrXml;
  EXPECT_EQ(Occurrences(kstrXml, "psk:Red"), 0u);
  // Two values for three options: White and Pink have one each, and Sea Green, known by name only,
  // has none.
  EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:MediaColorsRGB\""), 2u);
  EXPECT_EQ(Occurrences(kstrXml, ">#FFFFC0CB<"), 1u);
  EXPECT_EQ(Occurrences(kstrXml, "name=\"vq:" + CustomColorOption(u"Sea Green") + "\""), 1u);
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());

  // No colours: nothing changes.
  OrdanPtProvider& roEmpty = ColorProvider({});
  // This printer has neither device colours nor recent ones. The handler then fails and leaves the
  // core driver's Red in place, whereas above, with colours to offer, Red was replaced. roProvider
  // must not be used from here on, as its provider has been released.
  XmlRef<IXMLDOMDocument2> untouched =
      filtkittest::Load(filtkittest::Capabilities(FeatureOption("PageMediaColor", "psk:Red")));
  PrintCapabilitiesXmlDocument oUntouched(untouched.get());
  const std::string kstrBefore = filtkittest::Xml(untouched.get());
  EXPECT_EQ(PtPcPageMediaColor(&roEmpty).UpdatePrintCapabilities(oUntouched, oTicket, nullptr), E_FAIL);
  EXPECT_EQ(filtkittest::Xml(untouched.get()), kstrBefore);
}

TEST_F(PtPcPageMediaColorTest, ATicketsColourIsWrittenIntoTheJobLevelMediaCollection) {
  const struct {
    const char* pszCase;
    std::vector<Named> vDevice;
    std::string strBody;
    // A colour without a match is written as 6751, the value of White, even when the device does
    // not list White. It is not the first entry either: with Auto in front the result is 6751 and
    // not 5001. Only a missing feature leaves the 6753 the DEVMODE began with. The private Pink
    // fails because the name and its name space must both agree.
    LONG lColor;
    const char16_t* pszName;
  } kCases[] = {
      {"Pink", {{6751, u"White"}, {6752, u"Pink"}}, FeatureOption("PageMediaColor", "psk:Pink"), 6752, u""},
      {"a private Pink matches no keyword Pink",
       {{6752, u"Pink"}, {6753, u"Yellow"}},
       FeatureOption("PageMediaColor", "vq:Pink"),
       6751,
       u""},
      {"an unknown colour", {{6752, u"Pink"}}, FeatureOption("PageMediaColor", "psk:Teal"), 6751, u""},
      {"an unknown colour, the list starting with the wildcard",
       {{5001, u"Auto"}, {6752, u"Pink"}},
       FeatureOption("PageMediaColor", "psk:Teal"),
       6751,
       u""},
      {"the wildcard",
       {{5001, u"Auto"}, {6752, u"Pink"}},
       FeatureOption("PageMediaColor", "vq:media-color-unspecified"),
       5001,
       u""},
      {"a named colour",
       {{6752, u"Pink"}},
       FeatureOption("PageMediaColor", "vq:" + CustomColorOption(u"Sea Green")),
       11342,
       u"Sea Green"},
      {"no PageMediaColor", {{6752, u"Pink"}}, "", 6753, u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = ColorProvider(c.vDevice);
    StoreRecentColor(roProvider, 0, u"Sea Green");
    const AttributeBytesValueId koYellow(6753);
    CoreDriverDevmode oDm = DevmodeWithColor(&koYellow);
    // The handler writes into the provider's list, which this call builds from the DEVMODE, so it
    // must come before the conversion, and ColorIn reads the result from the same list. The call
    // at the end of the round frees the list before the next case builds its own.
    ASSERT_EQ(roProvider.CreateDataModelAttributeBytesIndexedList(oDm.Get()), S_OK);
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(c.strBody, "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PtPcPageMediaColor(&roProvider).ConvertPrintTicketToDevmode(oTicket, oDm.Get()), S_OK);
    CXString csName;
    EXPECT_EQ(ColorIn(roProvider, &csName), c.lColor);
    EXPECT_EQ(csName.Compare(c.pszName), 0);
    roProvider.FreeDataModelAttributeBytesIndexedList();
  }
}

TEST_F(PtPcPageMediaColorTest, TheModelsColourBecomesItsOptionElseTheFirstEntry) {
  const struct {
    const char* pszCase;
    LONG lValue;  // 0: none; 11342: the name
    const char16_t* pszName;
    const char* pszOption;
    // An unmatched colour falls back to the first entry of the list here, which is White, and is
    // reported. cRgb follows the entry written: 1 for a device colour, 0 for a named one.
    size_t cRgb, cReports;
  } kCases[] = {
      {"pink", 6752, nullptr, "psk:Pink", 1, 0},
      {"a colour the printer lacks", 6760, nullptr, "psk:White", 1, 1},
      {"the second named colour", 11342, u"Sea Green", "", 0, 0},
      {"the first named colour", 11342, u"Amber", "", 0, 0},
  };
  OrdanPtProvider& roProvider = ColorProvider();
  // Both named colours have the value 11342, so the value cannot tell them apart. A search by
  // value alone would answer Amber for Sea Green, which the third row catches.
  StoreRecentColor(roProvider, 0, u"Amber");
  StoreRecentColor(roProvider, 1, u"Sea Green");
  PtPcPageMediaColor oHandler(&roProvider);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    recordedreports::ClearReports();
    const AttributeBytesValueId koValue(c.lValue);
    const AttributeBytesNewValueId koNamed(CXString(c.pszName != nullptr ? c.pszName : u""));
    // pszName decides which of the two objects is used, so lValue plays no part in a named case.
    // The casts are needed because the two arms point to different classes and the conditional
    // operator must give one type.
    const AttributeBytesId* kpoColor = c.pszName != nullptr ? static_cast<const AttributeBytesId*>(&koNamed)
                                                            : static_cast<const AttributeBytesId*>(&koValue);
    CoreDriverDevmode oDm = DevmodeWithColor(kpoColor);
    ASSERT_EQ(roProvider.CreateDataModelAttributeBytesIndexedList(oDm.Get()), S_OK);
    XmlRef<IXMLDOMDocument2> ticket =
        filtkittest::Load(filtkittest::Ticket(FeatureOption("PageMediaColor", "psk:Red"), "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    XDevmode oXDevmode(oDm.Get());
    EXPECT_EQ(oHandler.ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
    const std::string kstrXml = filtkittest::Xml(ticket.get());
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageMediaColor\""), 1u) << kstrXml;
    const std::string kstrOption =
        c.pszName != nullptr ? "vq:" + CustomColorOption(c.pszName) : std::string(c.pszOption);
    EXPECT_EQ(OptionOf(kstrXml, "PageMediaColor"), kstrOption);
    EXPECT_EQ(Occurrences(kstrXml, "MediaColorsRGB"), c.cRgb);
    EXPECT_EQ(recordedreports::CountReports(u"fFound"), c.cReports);
    EXPECT_VALID_PRINT_SCHEMA(ticket.get());
    roProvider.FreeDataModelAttributeBytesIndexedList();
  }
}

// Through the provider's own conversions: the colour reaches the DEVMODE's
// list and comes back from it.
TEST_F(PtPcPageMediaColorTest, ANamedColourRoundTripsThroughADevmode) {
  OrdanPtProvider& roProvider = ColorProvider();
  StoreRecentColor(roProvider, 0, u"Amber");
  StoreRecentColor(roProvider, 1, u"Sea Green");
  // There is no colour at first, so the 11342 read back below can come only from the ticket.
  CoreDriverDevmode oDm = DevmodeWithColor(nullptr);
  {
    XDevmode oWriter(oDm.Get());
    oWriter.StoreItem(2, ByteBuffer(CXString(u"writer")));
    oWriter.GenerateBinary(oWriter.GetPOemDm());
  }
  // The ticket carries a checksum, from which the name cannot be computed. The conversion has to
  // find the colour among the user's recent ones, and with Amber at index 0 taking the first of
  // them would give the wrong name.
  const std::string kstrOption = "vq:" + CustomColorOption(u"Sea Green");
  XmlRef<IXMLDOMDocument2> ticket =
      filtkittest::Load(filtkittest::Ticket(FeatureOption("PageMediaColor", kstrOption), "vq"));
  ASSERT_EQ(m_poProvider->ConvertPrintTicketToDevMode(ticket.get(), ULONG(oDm.Size()), oDm.Get(), 0, nullptr),
            S_OK);
  {
    // The colour is read from the DEVMODE's own item here, after the provider's conversion has
    // written its list back; ColorIn would show only the list inside the provider.
    XDevmode oReader(oDm.Get());
    AttributeBytesIndexedList oMediaCol;
    ASSERT_TRUE(oReader.GetAttributeBytesIndexedListRef().GetCollection(
        AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMediaCol));
    CXString csName;
    EXPECT_EQ(
        oMediaCol.GetOptionValueOrNewId(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR), csName),
        11342);
    EXPECT_EQ(csName.Compare(u"Sea Green"), 0);
  }
  XmlRef<IXMLDOMDocument2> written = filtkittest::Load(filtkittest::Ticket("", "vq"));
  ASSERT_EQ(
      m_poProvider->ConvertDevModeToPrintTicket(ULONG(oDm.Size()), oDm.Get(), 0, nullptr, written.get()),
      S_OK);
  const std::string kstrXml = filtkittest::Xml(written.get());
  EXPECT_EQ(OptionOf(kstrXml, "PageMediaColor"), kstrOption) << kstrXml;
  EXPECT_VALID_PRINT_SCHEMA(written.get());
  (void)roProvider;
}

// What a ticket's settings make of a DEVMODE that has Pink and no PIN, the
// application's own item beside them.
struct PinAndColorCase {
  const char* pszCase;
  size_t cchJobName;  // of incompressible text already in item 1; SIZE_MAX fills the part
  size_t cDigits;     // of the ticket's PIN
  HRESULT hr;
  LONG lColor;        // the DEVMODE's colour after the call
  bool fPin;          // whether the DEVMODE carries a PIN after it
};

// Item 1 with Pink, a job type, an application name item and the job name:
// nullopt when the part cannot hold them.
std::optional<CoreDriverDevmode> PinkDevmode(size_t cchJobName) {
  AttributeBytesIndexedList oList;
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                          AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MS_PS_SEND_ERROR_HANDLER_OFF)));
  AttributeBytesIndexedList oMediaCol;
  oMediaCol.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR),
                              AttributeBytesOptionValue(AttributeBytesValueId(6752)));
  AttributeBytesRawList oRaw;
  oRaw.ImportFromIndexedList(oMediaCol);
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL),
                          AttributeBytesListValue(BYTE(0), std::move(oRaw)));
  // A length of 0 leaves the job name out. The fixed seed gives the same text for the same length,
  // so a length that fitted in the search fits again when a case uses it. Text that compresses
  // well would take many more characters to fill the part.
  if (cchJobName > 0) {
    const std::u16string strName = ordantest::SeededIdeographs(cchJobName, 4711);
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME),
                            AttributeBytesStringValue(CXString(strName.c_str())));
  }
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  XDevmode oWriter(oDm.Get());
  oWriter.StoreItem(2, ByteBuffer(CXString(u"writer")));
  if (!oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList))
    return std::nullopt;
  return oDm;
}

// A PIN past the parameter's declared maximum is left out, reported, and
// the ticket's colour still lands; settings the private part cannot hold
// fail the call and leave every byte of the DEVMODE as it was.
TEST_F(PtPcPageMediaColorTest, ATicketTheDevmodeCannotTakeIsNoSuccessAndAPinPastItsMaximumIsLeftOut) {
  ColorProvider({{6751, u"White"}, {6752, u"Pink"}, {6753, u"Yellow"}});
  // The longest job name the part takes beside the rest.
  size_t cchFull = 0;
  while (PinkDevmode(cchFull + 16)) cchFull += 16;
  // The search goes in steps of 16 and stops at the first length that fails: if 48 characters fit
  // and 64 do not, cchFull is 48. With 0 the third case would have no job name to fill the part,
  // so the test ends here.
  ASSERT_GT(cchFull, 0u);
  // 150 digits are 300 bytes of UTF-16 and 400 characters of Base64, within the 512 the parameter
  // allows; 6,000 digits are 12,000 bytes and 16,000 characters. The third row has the permitted
  // 150 digits, so its failure comes from the lack of room alone.
  const PinAndColorCase kaCases[] = {
      {"a PIN within its maximum", 0, 150, S_OK, 6753, true},
      {"a PIN of 6,000 digits", 0, 6000, S_OK, 6753, false},
      {"a PIN the full part cannot take", SIZE_MAX, 150, E_FAIL, 6752, false},
  };
  for (const PinAndColorCase& c : kaCases) {
    SCOPED_TRACE(c.pszCase);
    std::optional<CoreDriverDevmode> oDm = PinkDevmode(c.cchJobName == SIZE_MAX ? cchFull : c.cchJobName);
    ASSERT_TRUE(oDm);
    const std::string kstrBase64 =
        filtkittest::Utf8(std::u16string(CXString(std::u16string(c.cDigits, u'7').c_str()).Base64EncodeUnicodeString().GetLpcwstr()));
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(
        FeatureOption("PageMediaColor", "psk:Yellow") +
            "<psf:ParameterInit name=\"vq:JobSimpleSecurePrint\"><psf:Value xsi:type=\"xsd:string\">" + kstrBase64 +
            "</psf:Value></psf:ParameterInit>",
        "vq"));
    // kpbDm points at the DEVMODE itself while kvBefore is a copy made before the call, so the
    // later comparison sees any byte the conversion changed.
    const BYTE* kpbDm = reinterpret_cast<const BYTE*>(oDm->Get());
    const std::vector<BYTE> kvBefore(kpbDm, kpbDm + oDm->Size());
    recordedreports::ClearReports();
    EXPECT_EQ(m_poProvider->ConvertPrintTicketToDevMode(ticket.get(), ULONG(oDm->Size()), oDm->Get(), 0, nullptr),
              c.hr);
    if (FAILED(c.hr)) {
      EXPECT_TRUE(std::equal(kvBefore.begin(), kvBefore.end(), kpbDm)) << "the DEVMODE as it was";
    }
    // The limit counted in digits: 192 digits are 384 bytes and exactly 512 Base64 characters,
    // while 193 are 386 bytes and 516 characters.
    EXPECT_EQ(recordedreports::CountReports(u"longer than the 512 its parameter allows") != 0, c.cDigits > 192u);
    XDevmode oReader(oDm->Get());
    const AttributeBytesIndexedList& kroItem = oReader.GetAttributeBytesIndexedListRef();
    AttributeBytesIndexedList oMediaCol;
    ASSERT_TRUE(kroItem.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMediaCol));
    CXString csName;
    // The colour tells a setting left out from a call that failed. With the overlong PIN Yellow,
    // 6753, still lands without it; with the full part Pink, 6752, stays, although the ticket
    // asked for Yellow there too.
    EXPECT_EQ(oMediaCol.GetOptionValueOrNewId(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR), csName),
              c.lColor);
    EXPECT_EQ(kroItem.GetAttributeBytesPtr(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE)) != nullptr,
              c.fPin);
  }
}

// A DEVMODE whose item 1, under a valid CRC, holds a nested record that
// cannot be read is refused before any handler writes into the caller's
// ticket.
TEST_F(PtPcPageMediaColorTest, ADevmodeWithADamagedNestedRecordLeavesTheTicketAsItWas) {
  ColorProvider();
  const struct {
    const char* pszCase;
    std::vector<BYTE> vNested;  // the nested list's records
  } kaCases[] = {{"an identifier kind no writer makes", {0x7F, 1, 0, 0, 0}},
                 {"a record cut short", {0x02, 0x05, 0x00}},
                 {"a value kind no writer makes", {0x02, 0x05, 0, 0, 0, 0x63, 0}}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    ByteBuffer bufNested;
    bufNested.appendLongValue(0x4C524241);  // "ABRL"
    for (const BYTE kb : kroCase.vNested) bufNested.push_back(kb);
    AttributeBytesRawList oNested;
    // The bytes are taken over as a finished state. A list filled entry by entry and passed
    // through ImportFromIndexedList would have well-formed records, so the damage has to be
    // brought in this way.
    oNested.ImportAttributeBytesRawListState(bufNested);
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS),
                            AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MARGINS_NONE)));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL),
                            AttributeBytesListValue(BYTE(0), std::move(oNested)));
    // The ordinary writer packs the damaged bytes, which is why the CRC around them is valid: the
    // damage shows only when the nested records themselves are read.
    CoreDriverDevmode oDm = DevmodeWithList(oList);
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(
        filtkittest::Ticket(FeatureOption("PageMediaColor", "psk:White"), "vq"));
    const std::string kstrBefore = filtkittest::Xml(ticket.get());
    EXPECT_EQ(m_poProvider->ConvertDevModeToPrintTicket(ULONG(oDm.Size()), oDm.Get(), 0, nullptr, ticket.get()),
              E_FAIL);
    // The margins entry beside the damaged collection is sound, so a conversion that went entry by
    // entry could have changed the ticket before it met the bad record. Comparing the whole text
    // rules that out, which the E_FAIL alone would not.
    EXPECT_EQ(filtkittest::Xml(ticket.get()), kstrBefore);
  }
}

}  // namespace mediacolortest
