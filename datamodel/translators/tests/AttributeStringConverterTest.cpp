// Attribute strings into setting identifiers, and helper-attribute names.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "AttributeStringConverter.h"
#include "CXString.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"

namespace attributestringconvertertest {

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

class AttributeStringConverterTest : public RecordingTest {
 protected:
  AttributeStringConverter m_oConverter;
};

using Path = std::vector<std::pair<int, int>>;

Path PathOf(const SettingIdentifier& kro) {
  Path v;
  for (const auto& pair : kro.GetFeatIndexPairs()) v.emplace_back(pair.first, pair.second);
  return v;
}

// insert-sheet (200) is a list of collections; media-col (210) and
// media-size (164) are collections.
TEST_F(AttributeStringConverterTest, ParsesKeywordsAndItemNumbersAndRefusesEverythingElse) {
  struct Case {
    const char16_t* kpszText;
    bool fExpected;
    Path vExpected;
  };
  const Case cases[] = {
      {u"insert-sheet", true, {{200, -1}}},
      {u"insert-sheet/3", true, {{200, 3}}},
      {u"insert-sheet/0003", true, {{200, 3}}},
      {u"insert-sheet/0", true, {{200, 0}}},
      {u"insert-sheet/32767", true, {{200, 32767}}},
      {u"media-col/media-size", true, {{210, -1}, {164, -1}}},
      {u"insert-sheet/2/media-col", true, {{200, 2}, {210, -1}}},
      {u"kvnd-job/job-name", true, {{78, -1}}},  // the job level adds no step
      {u"", false, {}},
      {u"/", false, {}},
      {u"media-col/", false, {}},
      {u"/media-col", false, {}},
      {u"media-col//media-size", false, {}},
      {u"insert-sheet/-1", false, {}},
      {u"insert-sheet/3a", false, {}},
      {u"insert-sheet/+3", false, {}},
      {u"insert-sheet/ 3", false, {}},
      {u"Insert-Sheet", false, {}},
      {u"media-col/no-such-feature", false, {}},
      // Numbers no item index holds: not wrapped to a small index, not read
      // as "no index".
      {u"insert-sheet/32768", false, {}},
      {u"insert-sheet/65535", false, {}},
      {u"insert-sheet/2147483647", false, {}},
      {u"insert-sheet/2147483648", false, {}},
      {u"insert-sheet/4294967299", false, {}},
      {u"insert-sheet/99999999999999999999999", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.kpszText));
    // The result starts dirty: a failure must leave it empty, not as it was.
    SettingIdentifier oResult(DM::FEAT_MEDIA_COL, DM::CAPTYPE_SUPPORTED_VALUES);
    EXPECT_EQ(m_oConverter.CreateFeatureIdWithContextFromAttributeString(CXString(c.kpszText), oResult), c.fExpected);
    EXPECT_EQ(PathOf(oResult), c.vExpected);
    EXPECT_TRUE(oResult.IsFeatureIdentifier());
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(AttributeStringConverterTest, ANumberWithoutAListBeforeItIsHandedOnAndReported) {
  struct Case {
    const char16_t* kpszText;
    Path vExpected;
    const char16_t* kpszReport;
  };
  const Case cases[] = {
      {u"3", {}, u"doesn't already have a feature"},
      {u"insert-sheet/3/4", {{200, 4}}, u"You can't have two ListOfValuesItemIds in a row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.kpszText));
    ClearReports();
    SettingIdentifier oResult;
    EXPECT_TRUE(m_oConverter.CreateFeatureIdWithContextFromAttributeString(CXString(c.kpszText), oResult));
    EXPECT_EQ(PathOf(oResult), c.vExpected);
    EXPECT_EQ(CountReports(c.kpszReport), 1u);
  }
}

TEST_F(AttributeStringConverterTest, HelperAndAliasNames) {
  struct Case {
    const char16_t* kpszName;
    bool fExpected;
  };
  const Case cases[] = {
      {u"x.helper", true},         {u"x.alias", true},       {u"x.y.alias", true},
      {u"stapling.helper", true},  {u".alias", false},       {u"x.Helper", false},
      {u"x.", false},              {u"helper", false},       {u".helper", false},
      {u"stapling.helpers", false}, {u"x.alias.y", false},   {u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.kpszName));
    EXPECT_EQ(m_oConverter.IsHelperAttribute(CXString(c.kpszName)), c.fExpected);
  }
  EXPECT_EQ(Str(m_oConverter.ExpandAliases(CXString(u"anything"))), u"sides");
}

}  // namespace

}  // namespace attributestringconvertertest
