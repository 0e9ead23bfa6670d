// Media colours and media types of the model as Print Schema options: the
// fixed rows, the keyword fallbacks, values made at run time and the four
// stationery types that only the Universal Print connector names publicly.
#include <gtest/gtest.h>

#include <string>

#include "MediaDataEntries.h"
#include "OrdanComException.h"
#include "PlatformProcess.h"
#include "RecordedReports.h"
#include "TestIds.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;
using ordantest::FI;
using ordantest::V;
using recordedreports::OnNewThread;

// The mapping tests ask an entry for the mapping of one enum value and check the returned entry
// field by field against literal rows. The entry asked is left as it was; the answer is a new one.
// The S overloads bring counted strings and raw pointers to one type, so texts compare by content,
// while raw pointers are compared where sharing the text matters. Two inputs lie outside the
// arguments: the executable path, which TearDown resets, and the thread's dictionary of run-time
// values.
std::u16string S(const CXString& krcs) { return std::u16string(static_cast<LPCWSTR>(krcs), krcs.GetLength()); }
// Null becomes a visible text of its own, so a field that is null where an empty string is
// expected fails the comparison.
std::u16string S(LPCWSTR psz) { return psz == nullptr ? std::u16string(u"<null>") : std::u16string(psz); }

class MediaDataEntriesTest : public ::testing::Test {
 protected:
  // Drops the path override after each test, also when an expectation failed; a left-over
  // connector path would change the option names the type tests expect.
  void TearDown() override { plat::SetExecutablePathForTesting(nullptr); }
};

// A fresh entry's text pointers lead to an empty string, not to null, so they can be read before
// any mapping.
TEST_F(MediaDataEntriesTest, DefaultEntriesAreUnspecifiedAndEmpty) {
  const MediaColorDataEntry oColor;
  EXPECT_EQ(oColor.m_eValue, DM::VAL_UNSPECIFIED);
  EXPECT_TRUE(oColor.m_strDisplayName.IsEmpty());
  EXPECT_TRUE(oColor.m_strMsOptionName.IsEmpty());
  EXPECT_FALSE(oColor.m_bIsMsKeyword);
  EXPECT_EQ(S(oColor.m_pszRgbColor), u"");
  const MediaTypeDataEntry oType;
  EXPECT_EQ(oType.m_eValue, DM::VAL_UNSPECIFIED);
  EXPECT_FALSE(oType.m_bIsMsKeyword);
  for (LPCWSTR psz : {oType.m_pszBackCoating, oType.m_pszFrontCoating, oType.m_pszMaterial, oType.m_pszPrePrinted,
                      oType.m_pszPrePunched, oType.m_pszRecycled})
    EXPECT_EQ(S(psz), u"");
  EXPECT_EQ(oType.m_iIntegerProperty, -1);
}

// Display name and option are separate outputs: 5001 shows as unspecified but has the option
// media-color-unspecified. A private name can still have a colour, as buff does. Colour texts put
// alpha first, then red, green and blue: yellow is FF, FF, FF, 00.
TEST_F(MediaDataEntriesTest, ColoursMapToPrintSchemaOptions) {
  struct Case {
    int32_t value;
    const char16_t* display;
    const char16_t* option;
    bool msKeyword;
    const char16_t* rgb;
  } kCases[] = {
      {5001, u"unspecified", u"media-color-unspecified", false, u""},
      {6750, u"no-color", u"NoColor", true, u""},
      {6751, u"white", u"White", true, u"#FFFFFFFF"},
      {6752, u"pink", u"Pink", true, u"#FFFFC0CB"},
      {6753, u"yellow", u"Yellow", true, u"#FFFFFF00"},
      {6754, u"blue", u"Blue", true, u"#FF0000FF"},
      {6755, u"green", u"Green", true, u"#FF008000"},
      {6756, u"buff", u"buff", false, u"#FFFEE0C6"},
      {6757, u"goldenrod", u"GoldenRod", true, u"#FFDAA520"},
      {6758, u"red", u"Red", true, u"#FFFF0000"},
      {6759, u"gray", u"Gray", true, u"#FF808080"},
      {6760, u"ivory", u"Ivory", true, u"#FFFFFFF0"},
      {6761, u"orange", u"Orange", true, u"#FFFFA500"},
      // Any other value: its own keyword, private, no colour.
      {7070, u"normal", u"normal", false, u""},
  };
  const MediaColorDataEntry oUnused;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    const DM::tagValueEnum eValue = V(c.value);
    const MediaColorDataEntry oEntry = oUnused.GetMediaColorAndPrintSchemaMappings(&eValue);
    EXPECT_EQ(oEntry.m_eValue, eValue);
    EXPECT_EQ(S(oEntry.m_strDisplayName), c.display);
    EXPECT_EQ(S(oEntry.m_strMsOptionName), c.option);
    EXPECT_EQ(oEntry.m_bIsMsKeyword, c.msKeyword);
    EXPECT_EQ(S(oEntry.m_pszRgbColor), c.rgb);
    const MediaColorDataEntry oCopy(oEntry);
    EXPECT_EQ(S(oCopy.m_strMsOptionName), c.option);
    // The addresses must match, not just the letters: a copied entry shares the colour text, which
    // therefore has to outlive both.
    EXPECT_EQ(oCopy.m_pszRgbColor, oEntry.m_pszRgbColor);
  }
}

// An empty text and None are different answers: plain paper, 6800, states None for its coatings,
// while 5001 leaves every property empty. The keyword flag does not follow from the properties:
// letterhead, 6821, has a material and a pre-printed value but is still private here, where no
// connector path is set.
TEST_F(MediaDataEntriesTest, TypesMapToPrintSchemaOptionsAndScoredProperties) {
  struct Case {
    int32_t value;
    const char16_t* option;
    bool msKeyword;
    const char16_t* back;
    const char16_t* front;
    const char16_t* material;
    const char16_t* prePrinted;
    const char16_t* prePunched;
    const char16_t* recycled;
  } kCases[] = {
      {5001, u"AutoSelect", true, u"", u"", u"", u"", u"", u""},
      {6800, u"Plain", true, u"None", u"None", u"Paper", u"None", u"None", u"None"},
      {6801, u"Transparency", true, u"", u"", u"Transparency", u"", u"", u""},
      {6803, u"TabStockPreCut", true, u"", u"", u"", u"", u"", u""},
      {6804, u"TabStockFull", true, u"", u"", u"", u"", u"", u""},
      {6805, u"Label", true, u"", u"", u"", u"", u"", u""},
      {6806, u"EnvelopePlain", true, u"", u"", u"", u"", u"", u""},
      {6808, u"Bond", true, u"", u"", u"Paper", u"", u"", u""},
      {6822, u"CardStock", true, u"", u"", u"Paper", u"", u"", u""},
      {6825, u"Photographic", true, u"", u"", u"", u"", u"", u""},
      {9228, u"Archive", true, u"", u"", u"", u"", u"", u""},
      // Outside the Universal Print connector: their own private keywords.
      {6807, u"stationery-heavyweight", false, u"", u"", u"", u"", u"", u""},
      {6832, u"stationery-lightweight", false, u"", u"", u"", u"", u"", u""},
      {6830, u"stationery-colored", false, u"", u"", u"", u"", u"", u""},
      {6821, u"stationery-letterhead", false, u"", u"", u"Paper", u"Letterhead", u"", u""},
      {6833, u"stationery-pre-punched", false, u"", u"", u"Paper", u"", u"PrePunched", u""},
      {6834, u"stationery-pre-printed", false, u"", u"", u"Paper", u"PrePrinted", u"", u""},
      {6839, u"stationery-recycled", false, u"", u"", u"Paper", u"", u"", u"Standard"},
      {6802, u"tab-stock", false, u"", u"", u"", u"", u"", u""},
  };
  const MediaTypeDataEntry oUnused;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    const DM::tagValueEnum eValue = V(c.value);
    const MediaTypeDataEntry oEntry = oUnused.GetMediaTypeAndPrintSchemaMappings(&eValue, CXString());
    EXPECT_EQ(oEntry.m_eValue, eValue);
    // With an empty display name passed in, the mapping falls back to the dictionary, so the
    // expected text is taken from there too and not from the table.
    EXPECT_EQ(S(oEntry.m_strDisplayName), S(ValueId(eValue).GetDisplayString()));
    EXPECT_EQ(S(oEntry.m_strMsOptionName), c.option);
    EXPECT_EQ(oEntry.m_bIsMsKeyword, c.msKeyword);
    EXPECT_EQ(S(oEntry.m_pszBackCoating), c.back);
    EXPECT_EQ(S(oEntry.m_pszFrontCoating), c.front);
    EXPECT_EQ(S(oEntry.m_pszMaterial), c.material);
    EXPECT_EQ(S(oEntry.m_pszPrePrinted), c.prePrinted);
    EXPECT_EQ(S(oEntry.m_pszPrePunched), c.prePunched);
    EXPECT_EQ(S(oEntry.m_pszRecycled), c.recycled);
    // The mapping fills the texts but leaves the integer at its starting value.
    EXPECT_EQ(oEntry.m_iIntegerProperty, -1);
  }
  // A display name given wins over the dictionary's.
  const DM::tagValueEnum eBond = DM::VAL_MEDIA_TYPE_BOND;
  EXPECT_EQ(S(oUnused.GetMediaTypeAndPrintSchemaMappings(&eBond, CXString(u"Bond 90 g")).m_strDisplayName), u"Bond 90 g");
}

// Name and flag have to switch together: a public option comes with the keyword flag set, a
// private keyword with it clear.
TEST_F(MediaDataEntriesTest, FourStationeryTypesArePublicOnlyInsideTheUniversalPrintConnector) {
  struct Case {
    int32_t value;
    const char16_t* publicOption;
    const char16_t* keyword;
  } kCases[] = {{6807, u"HeavyweightPaper", u"stationery-heavyweight"},
                {6832, u"LightweightPaper", u"stationery-lightweight"},
                {6830, u"Colored", u"stationery-colored"},
                {6821, u"Letterhead", u"stationery-letterhead"}};
  // The rows pin how the host is recognised. PrintConnectorSvc.exe and printconnectorsvc.exe both
  // count, so case is ignored; the folder does not matter; myprintconnectorsvc.exe does not count,
  // so the whole file name must match and not just its end.
  struct Host {
    const char16_t* path;
    bool universalPrint;
  } kHosts[] = {{u"C:\\Windows\\System32\\PrintConnectorSvc.exe", true},
                {u"C:\\Windows\\System32\\spoolsv.exe", false},
                {u"C:\\Apps\\myprintconnectorsvc.exe", false},
                {u"C:\\printconnectorsvc.exe", true}};
  const MediaTypeDataEntry oUnused;
  for (const Host& h : kHosts) {
    // Asked anew each time: the same entry object answers for either host.
    plat::SetExecutablePathForTesting(h.path);
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.value);
      SCOPED_TRACE(h.universalPrint);
      const DM::tagValueEnum eValue = V(c.value);
      const MediaTypeDataEntry oEntry = oUnused.GetMediaTypeAndPrintSchemaMappings(&eValue, CXString());
      EXPECT_EQ(S(oEntry.m_strMsOptionName), h.universalPrint ? c.publicOption : c.keyword);
      EXPECT_EQ(oEntry.m_bIsMsKeyword, h.universalPrint);
    }
  }
}

// On a thread of its own: the run-time values live in that thread's dictionary.
TEST_F(MediaDataEntriesTest, RunTimeValuesTakeTheCrcOfTheirDisplayName) {
  OnNewThread([] {
    // CRC-32 (zlib) of the names' UTF-16LE bytes.
    struct Case {
      int32_t feature;
      const char16_t* keyword;
      const char16_t* display;
      // The option is a prefix plus the checksum in unsigned decimal. 2677592098 in the next row
      // is above 2147483647, so a signed print of the same bits would give -1617375198 and miss
      // the expected name.
      const char16_t* option;
    } kCases[] = {{DM::FEAT_MEDIA_COLOR, u"kvnd-test-sky", u"Sky Blue", u"CustomColor_1754594895"},
                  {DM::FEAT_MEDIA_TYPE, u"kvnd-test-premium", u"Recycled Premium", u"CustomType_2677592098"}};
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.feature);
      const ValueId oValue = ValueId::CreateNewValue(FI(c.feature), CXString(c.keyword), CXString(c.display), DM::VAL_UNSPECIFIED);
      const DM::tagValueEnum eValue = oValue.GetValueEnum();
      // Leaves the whole lambda on failure: a value below the run-time range would not exercise
      // the custom names, and the checks after it would mean nothing.
      ASSERT_GE(eValue, DM::VAL_FIRST_DYNAMIC_ENUM_VALUE);
      // The second round asks for the same value again and must get the same name, since the
      // number derives from the text and not from a counter.
      for (int iTwice = 0; iTwice < 2; ++iTwice) {
        CXString csOption, csDisplay;
        // Starts true so that the false expected below shows the field was really read.
        bool fMsKeyword = true;
        if (c.feature == DM::FEAT_MEDIA_COLOR) {
          const MediaColorDataEntry oEntry = MediaColorDataEntry().GetMediaColorAndPrintSchemaMappings(&eValue);
          csOption = oEntry.m_strMsOptionName;
          csDisplay = oEntry.m_strDisplayName;
          fMsKeyword = oEntry.m_bIsMsKeyword;
          EXPECT_EQ(S(oEntry.m_pszRgbColor), u"");
        } else {
          const MediaTypeDataEntry oEntry = MediaTypeDataEntry().GetMediaTypeAndPrintSchemaMappings(&eValue, CXString());
          csOption = oEntry.m_strMsOptionName;
          csDisplay = oEntry.m_strDisplayName;
          fMsKeyword = oEntry.m_bIsMsKeyword;
          EXPECT_EQ(S(oEntry.m_pszMaterial), u"");
        }
        EXPECT_EQ(S(csOption), c.option);
        EXPECT_EQ(S(csDisplay), c.display);
        EXPECT_FALSE(fMsKeyword);
      }
    }
    // A type's own display name names the custom option.
    const ValueId oType = ValueId::CreateNewValue(FeatureId(DM::FEAT_MEDIA_TYPE),
                                                  CXString(u"kvnd-test-unnamed-type"), DM::VAL_UNSPECIFIED);
    const DM::tagValueEnum eType = oType.GetValueEnum();
    // This value has another keyword and was made without a display name, yet passing Recycled
    // Premium yields the same number as the row above: equal names give equal options.
    EXPECT_EQ(S(MediaTypeDataEntry().GetMediaTypeAndPrintSchemaMappings(&eType, CXString(u"Recycled Premium")).m_strMsOptionName),
              u"CustomType_2677592098");
  });
}

TEST_F(MediaDataEntriesTest, ScoredPropertiesAreStoredAsGiven) {
  // An entry keeps the address it is given, so the text must live as long as every entry holding
  // it. A static array ensures that and gives an address to compare with.
  static const char16_t kszGlossy[] = u"Glossy";
  MediaTypeDataEntry oEntry;
  // The texts share one type, so swapped arguments would compile. Back coating goes first and
  // front second; None and Glossy differ, which exposes a swap.
  oEntry.SetScoredProperties(u"None", kszGlossy, u"Paper", u"", u"PrePunched", u"Standard", 7);
  EXPECT_EQ(oEntry.m_pszFrontCoating, kszGlossy);  // the pointer, not a copy
  EXPECT_EQ(S(oEntry.m_pszBackCoating), u"None");
  EXPECT_EQ(S(oEntry.m_pszRecycled), u"Standard");
  EXPECT_EQ(oEntry.m_iIntegerProperty, 7);
  MediaTypeDataEntry oAssigned;
  oAssigned = oEntry;
  EXPECT_EQ(oAssigned.m_pszFrontCoating, kszGlossy);
  EXPECT_EQ(oAssigned.m_iIntegerProperty, 7);
}

TEST_F(MediaDataEntriesTest, ANullValuePointerIsRefused) {
  // Turns the exception into its code and a normal return into S_OK, so a call that wrongly
  // succeeds fails the comparison. Other exception types are not caught here and fail the test.
  auto HresultOf = [](auto f) {
    try {
      f();
    } catch (const OrdanComException& e) {
      return e.GetHresult();
    }
    return S_OK;
  };
  EXPECT_EQ(HresultOf([] { MediaColorDataEntry().GetMediaColorAndPrintSchemaMappings(nullptr); }), E_POINTER);
  EXPECT_EQ(HresultOf([] { MediaTypeDataEntry().GetMediaTypeAndPrintSchemaMappings(nullptr, CXString()); }), E_POINTER);
}

}  // namespace
