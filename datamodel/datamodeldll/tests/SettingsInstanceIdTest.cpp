// Settings instance names: range check, wildcards, debug names and parsing.
#include <gtest/gtest.h>

#include "DataModelIds.h"
#include "RecordedReports.h"
#include "SettingsInstanceId.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

// Exercises the identifier of a settings instance on its own, without a store: construction from a
// number, debug name, wildcard comparison, parent, and construction from text. Bad input is mostly
// answered by a report plus a usable fallback, and the fixture base records these reports so that
// they can be counted by their text. They pile up during a test, so a count holds for a single
// step only where the records were cleared or the order of the checks allows for it.
class SettingsInstanceIdTest : public RecordingTest {};

// The cast lets numbers without a named enumerator, such as 23010, reach the constructor.
DM::SettingsEnum InstanceOf(int32_t n) { return static_cast<DM::SettingsEnum>(n); }

TEST_F(SettingsInstanceIdTest, NumbersOutsideTheRangeAreReportedKeptAndNamedUnknown) {
  struct Case {
    int32_t number;
    bool inRange;
    const char16_t* name;
  };
  // Both bounds belong to the range, and range and name are separate checks: 23009 passes the
  // first without a report but has no name, so it is reported by the second.
  const Case cases[] = {{23000, false, u"UNKNOWN!"},       {23001, true, u"SETTINGS_ANY"},
                        {23004, true, u"SETTINGS_CAPABILITIES"}, {23008, true, u"SETTINGS_TEMP"},
                        {23009, true, u"UNKNOWN!"},        {23010, false, u"UNKNOWN!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ClearReports();
    const SettingsInstanceId id(InstanceOf(c.number));
    EXPECT_EQ(id.GetSettingsEnum(), c.number);
    EXPECT_EQ(id.GetValueForChecksum(), static_cast<unsigned int>(c.number));
    EXPECT_EQ(CountReports(u"The SettingsEnum is not in the valid range: BEGIN_SETTINGS_ENUMS (23001) <-> "
                           u"SETTINGS_NO_MORE_SETTINGS (23009)"),
              c.inRange ? 0u : 1u);
    EXPECT_EQ(Str(id.GetEnumDebugDisplayString()), c.name);
    // The expected name is wrapped in a string because comparing two char16_t pointers would
    // compare addresses, not text.
    EXPECT_EQ(CountReports(u"Unrecognized DataModelIds::SettingsEnum of "), std::u16string(c.name) == u"UNKNOWN!" ? 1u : 0u);
  }
}

TEST_F(SettingsInstanceIdTest, OnlyTheAnyInstanceIsAWildcardAndEveryOtherHasItAsParent) {
  const SettingsInstanceId any, temp(DM::SETTINGS_TEMP), cbrs(DM::SETTINGS_CBRS);
  EXPECT_TRUE(any.IsWildcard());
  EXPECT_FALSE(temp.IsWildcard());
  // The wildcard counts on the right-hand side alone here, so swapping the operands changes the
  // answer.
  EXPECT_FALSE(any.IsEqualWithWildcardsOnlyOnRight(temp));
  EXPECT_TRUE(temp.IsEqualWithWildcardsOnlyOnRight(any));
  EXPECT_TRUE(any.IsEqualWithWildcards(temp));
  EXPECT_TRUE(temp.IsEqualWithWildcards(any));
  EXPECT_FALSE(temp.IsEqualWithWildcards(cbrs));
  EXPECT_TRUE(cbrs < temp);
  EXPECT_TRUE(temp.HasParent());
  EXPECT_EQ(temp.GetParent(), any);
  // This count has to come before the next calls, since asking the any instance for its parent
  // raises a report and returns the instance itself.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_FALSE(any.HasParent());
  EXPECT_EQ(any.GetParent(), any);
  EXPECT_EQ(CountReports(u"m_eSettingsEnum != DataModelIds::SETTINGS_ANY"), 1u);
}

TEST_F(SettingsInstanceIdTest, NamesAreParsedWithoutRegardToCaseAndShortFormsOnlyByPolicy) {
  constexpr int32_t kNone = 0;
  struct Case {
    const char16_t* text;
    SettingsInstanceId::AbbreviationPolicyEnum policy;
    int32_t expected;
  };
  const auto kShort = SettingsInstanceId::E_ALLOW_ABBREVIATIONS;
  const auto kFull = SettingsInstanceId::E_NO_ABBREVIATIONS;
  // The pairs differ in one respect at a time: caps is accepted with abbreviations and refused
  // without, ALL is accepted even without them, and a trailing blank is not trimmed away. With the
  // policy number 7 a full name still parses, while cap gives nothing.
  const Case cases[] = {
      {u"caps", kShort, DM::SETTINGS_CAPABILITIES},  {u"caps", kFull, kNone},
      {u"CUR", kShort, DM::SETTINGS_CURRENT},        {u"Defaults", kShort, DM::SETTINGS_DEFAULT},
      {u"ALL", kFull, DM::SETTINGS_ANY},             {u"settings_any", kFull, DM::SETTINGS_ANY},
      {u"settings_cbrs", kFull, DM::SETTINGS_CBRS},  {u"SETTINGS_TEMP ", kShort, kNone},
      {u"SETTINGS_PRINTER_DEFAULT", kFull, DM::SETTINGS_PRINTER_DEFAULT},
      {u"SETTINGS_CURRENT", static_cast<SettingsInstanceId::AbbreviationPolicyEnum>(7), DM::SETTINGS_CURRENT},
      {u"cap", static_cast<SettingsInstanceId::AbbreviationPolicyEnum>(7), kNone},
      {u"", kShort, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    const OdqUniquePtr<SettingsInstanceId> p =
        SettingsInstanceId::TryToConstructSettingsInstanceIdFromString(CXString(c.text), c.policy);
    // Text that cannot be parsed gives a null pointer, so the loop moves on before anything is
    // dereferenced.
    if (c.expected == kNone) {
      EXPECT_EQ(p.get(), nullptr);
      continue;
    }
    ASSERT_NE(p.get(), nullptr);
    EXPECT_EQ(p->GetSettingsEnum(), c.expected);
  }
}

}  // namespace
