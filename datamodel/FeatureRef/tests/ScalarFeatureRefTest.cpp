// The scalar references: reads of the stored value or the default, the
// capability fall-backs, writes and the dimension views of integers.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "BooleanValue.h"
#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "DataModelVocabulary.h"
#include "DateTimeFeatureRef.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "DimensionValue.h"
#include "FeatureRefTestModel.h"
#include "IntegerFeatureRef.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "RangeCapability.h"
#include "RangeOfInteger.h"
#include "RecordedReports.h"
#include "StringCapability.h"
#include "StringFeatureRef.h"
#include "StringValue.h"
#include "UtcTime.h"

namespace DM = DataModelIds;

namespace scalarfeaturereftest {

using namespace featurereftests;
using namespace recordedreports;

namespace {

// The flag lets a test hold a value that is stored yet not specified; the reads below hand that
// flag back as their bool result.
OdqUniquePtr<AttributeValue> Integer(int i, bool fSpecified = true) {
  OdqUniquePtr<AttributeValue> apo(new IntegerValue(i));
  apo->SetIsSpecified(fSpecified);
  return apo;
}

// Google Test builds a new fixture object for each test, so settings, defaults and capabilities
// planted in one test do not reach the next.
class ScalarFeatureRefTest : public RecordingTest {
 protected:
  const FeatureRefComponents& Components() { return m_oModel.GetFeatureRefComponents(); }
  FeatureRefTestModel m_oModel;
};

// The bool result tells whether the value is specified, not whether the read worked: 7 stored as
// unspecified returns false and still fills iValue with 7.
TEST_F(ScalarFeatureRefTest, IntegerReadsTheStoredValueOrItsDefault) {
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  const IntegerFeatureRef koRef(Components(), koCopies);
  m_oModel.Store(koCopies, Integer(7, false));
  int iValue = 0;
  EXPECT_FALSE(koRef.GetValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(iValue, 7);

  // Nothing is stored for this setting, so GetValue delivers the default 5 but returns false.
  // GetDefaultValue reads the same 5 and returns true, because there the flag of the default
  // itself counts.
  const SettingIdentifier koWeight(DM::FEAT_MEDIA_WEIGHT_METRIC);
  const IntegerFeatureRef koAbsent(Components(), koWeight);
  m_oModel.Defaults().SetValue(koWeight, Integer(5));
  EXPECT_FALSE(koAbsent.GetValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(iValue, 5);
  EXPECT_TRUE(koAbsent.GetDefaultValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(iValue, 5);
  const OdqUniquePtr<AttributeValue> kapoDefault = koAbsent.GetDefaultAttributeValue(DM::E_ASSERT_IF_UNSUPPORTED);
  EXPECT_TRUE(kapoDefault->IsSpecified());
  EXPECT_EQ(static_cast<const IntegerValue&>(*kapoDefault).GetValue(), 5);
  // No Support call precedes these reads, yet the asserting policy stays quiet: a stored value or
  // a default was found each time.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Without a usable default: zero when the ranges hold it, else the smallest
// lower bound; 0 for an unsupported setting; never specified.
TEST_F(ScalarFeatureRefTest, IntegerFallsBackOnTheRangesOfItsCapabilities) {
  const SettingIdentifier koWeight(DM::FEAT_MEDIA_WEIGHT_METRIC);
  const IntegerFeatureRef koRef(Components(), koWeight);
  m_oModel.Support({DM::FEAT_MEDIA_WEIGHT_METRIC});
  struct Case {
    const char* pszName;
    std::vector<RangeOfInteger> vRanges;
    int iExpected;
  };
  // Zero lies in neither 10-20 nor 15-40, so the smaller lower bound, 10, is expected. -5-5 holds
  // zero. For -20--10 the answer is the lower bound -20, not -10, the bound nearest to zero.
  const Case cases[] = {
      {"10-20 and 15-40", {RangeOfInteger(10, 20), RangeOfInteger(15, 40)}, 10},
      {"-5-5", {RangeOfInteger(-5, 5)}, 0},
      {"-20--10", {RangeOfInteger(-20, -10)}, -20},
      {"none", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // The model lives across the passes, so the last case has to displace the -20--10 ranges of
    // the case before it; otherwise the read would give -20 where 0 is expected.
    if (c.vRanges.empty())
      m_oModel.Capabilities().CopyValue(OdqUniquePtr<AttributeValue>(), Cap(koWeight, DM::CAPTYPE_LIST_OF_RANGES));
    else
      m_oModel.Capabilities().SetListOfRangeValues(Cap(koWeight, DM::CAPTYPE_LIST_OF_RANGES), c.vRanges);
    // 99 is no expected result, so a read that left the variable untouched would fail the
    // comparison.
    int iValue = 99;
    EXPECT_FALSE(koRef.GetDefaultValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED));
    EXPECT_EQ(iValue, c.iExpected);
    // With no stored value GetValue takes the same path as GetDefaultValue, down to the ranges.
    EXPECT_FALSE(koRef.GetValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED));
    EXPECT_EQ(iValue, c.iExpected);
  }
  // The capabilities are still those of the "none" case here, so the type is reported as a range
  // even when there are no ranges.
  EXPECT_EQ(koRef.GetCapabilities()->GetCapabilityType(), CAPABILITY_RANGE);

  // Unsupported: 0, reported unless the policy accepts it.
  const IntegerFeatureRef koUnsupported(Components(), SettingIdentifier(DM::FEAT_COPIES));
  // Pairs a policy with the number of reports one read must cause. The value is 0 under each
  // policy; the policy decides only about the report.
  struct Policy {
    DM::UnsupportedFeatureAssertEnum ePolicy;
    size_t cReports;
  };
  for (const Policy& p : {Policy{DM::E_UNSUPPORTED_OK, 0}, Policy{DM::E_DIAGNOSTIC, 0},
                          Policy{DM::E_ASSERT_IF_UNSUPPORTED, 1}, Policy{DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK, 1}}) {
    SCOPED_TRACE(p.ePolicy);
    // Reports add up over the passes, so they are cleared before each read to make the counts
    // those of one policy.
    ClearReports();
    int iValue = 99;
    EXPECT_FALSE(koUnsupported.GetValue(iValue, p.ePolicy));
    EXPECT_EQ(iValue, 0);
    EXPECT_EQ(CountReports(u"An unsupported feature is being requested"), p.cReports);
    // The general failure text must occur as often as the specific one, which shows that the read
    // raises no second, unrelated failure.
    EXPECT_EQ(CountReports(u"Failure!"), p.cReports);
  }
}

// A list default gives its first item (a longer one is reported); an empty
// one, or one of another item syntax, falls back on the capabilities.
TEST_F(ScalarFeatureRefTest, IntegerTakesTheFirstItemOfAListDefault) {
  const IntegerFeatureRef koRef(Components(), SettingIdentifier(DM::FEAT_COPIES));
  struct Case {
    const char* pszName;
    std::vector<std::pair<int, bool>> vItems;
    bool fListSpecified;
    int iExpected;
    bool fExpected;
    size_t cSizeReports;
  };
  // The result is true only when both the list and its first item are specified: the second and
  // third cases each clear one of the two flags, and both still deliver 3. The two-item list is
  // the one case that is reported, with its item count in the text.
  const Case cases[] = {
      {"3 and 4", {{3, true}, {4, true}}, true, 3, true, 1},
      {"unspecified first item", {{3, false}}, true, 3, false, 0},
      {"unspecified list", {{3, true}}, false, 3, false, 0},
      {"empty", {}, true, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    OdqUniquePtr<AttributeValue> apoList(new ListOfValues());
    for (const auto& kroItem : c.vItems)
      static_cast<ListOfValues&>(*apoList).AddAttributeValue(Integer(kroItem.first, kroItem.second));
    apoList->SetIsSpecified(c.fListSpecified);
    m_oModel.PlantDefault(DM::FEAT_COPIES, std::move(apoList));
    ClearReports();
    // Starting from 99 shows that the empty list really writes the fall-back 0 instead of leaving
    // the variable alone.
    int iValue = 99;
    EXPECT_EQ(koRef.GetDefaultValue(iValue, DM::E_UNSUPPORTED_OK), c.fExpected);
    EXPECT_EQ(iValue, c.iExpected);
    EXPECT_EQ(CountReports(u"There's more than one (2) default OptionValue in this ListOfValues"), c.cSizeReports);
  }
  // The text "7" would convert to a number, but a default of another syntax is not converted: the
  // read gives 0 and one report, even under the policy that accepts unsupported settings.
  m_oModel.PlantDefault(DM::FEAT_COPIES, OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"7"))));
  ClearReports();
  int iValue = 99;
  EXPECT_FALSE(koRef.GetDefaultValue(iValue, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(iValue, 0);
  EXPECT_EQ(CountReports(u"but this class expects AVTE_INTEGER!"), 1u);
}

// An integer setting holds a length as thousandths of a millimetre, and the dimension calls
// convert on the way in and out. The steps build on each other: the value written last is the one
// that the refused writes further down must leave in place.
TEST_F(ScalarFeatureRefTest, IntegerWritesAndItsDimensionViews) {
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  IntegerFeatureRef oRef(Components(), koCopies);
  oRef.SetValue(12);
  int iValue = 0;
  EXPECT_TRUE(oRef.GetValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(iValue, 12);

  // 2.5 mm times 1000 is stored as 2500, and the plain integer read sees that raw number.
  oRef.SetDimensionValue(Dimension(2.5, Dimension::UNITS_MMS));
  EXPECT_TRUE(oRef.GetValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(iValue, 2500);
  Dimension oLength;
  EXPECT_TRUE(oRef.GetDimensionValue(oLength, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oLength.GetUnits(), Dimension::UNITS_THOUSANDTHS_OF_MMS);
  EXPECT_EQ(oLength.GetValue().GetIntValue(0.499999), 2500);
  // One inch is 25.4 mm, hence 25400.
  oRef.SetDimensionValue(Dimension(1.0, Dimension::UNITS_INCHES));
  EXPECT_TRUE(oRef.GetValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(iValue, 25400);
  // The default is independent of the stored 25400: 3000 thousandths read back as 3.0 mm.
  m_oModel.Defaults().SetValue(koCopies, Integer(3000));
  EXPECT_TRUE(oRef.GetDefaultDimensionValue(oLength, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oLength.GetDoubleValue(Dimension::UNITS_MMS), 3.0);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // A length beyond 32 bits of thousandths is refused, not stored truncated.
  for (double dMms : {2147484.0, -2147484.0, 1e300}) {
    SCOPED_TRACE(dMms);
    ClearReports();
    // 2147484 mm would need 2147484000 thousandths, above the largest 32-bit value 2147483647, and
    // its negative falls below -2147483648. 1e300 exceeds wider integer types too, so the range
    // has to be checked before the number is converted to an integer.
    oRef.SetDimensionValue(Dimension(dMms, Dimension::UNITS_MMS));
    EXPECT_EQ(CountReports(u"does not fit the integer setting"), 1u);
    EXPECT_TRUE(oRef.GetValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED));
    // 25400 is still the value of the one-inch write, so a refused length leaves the setting as it
    // was.
    EXPECT_EQ(iValue, 25400);
  }
  // The largest whole millimetre that fits: 2147483000 is below 2147483647, while one millimetre
  // more is refused above.
  oRef.SetDimensionValue(Dimension(2147483.0, Dimension::UNITS_MMS));
  EXPECT_TRUE(oRef.GetValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(iValue, 2147483000);
}

// Walks one setting through three stages: unsupported it reads as zero length, with a range it
// reads as the lower bound 210 mm, and once written it reads as the stored 250 mm. Only the last
// read returns true.
TEST_F(ScalarFeatureRefTest, DimensionFallsBackOnTheLowerBoundOfItsRange) {
  const SettingIdentifier koTrim(DM::FEAT_BOOKLET_TRIM_WIDTH);
  DimensionFeatureRef oRef(Components(), koTrim);
  // One inch is a start value that the first read must overwrite with zero.
  Dimension oValue(1.0, Dimension::UNITS_INCHES);
  EXPECT_FALSE(oRef.GetValue(oValue, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(oValue.GetDoubleValue(Dimension::UNITS_MMS), 0.0);
  m_oModel.Support({DM::FEAT_BOOKLET_TRIM_WIDTH});
  m_oModel.Capabilities().SetDimensionRangeValues(Cap(koTrim, DM::CAPTYPE_DIMENSION_RANGE),
                                                 Dimension(210.0, Dimension::UNITS_MMS),
                                                 Dimension(297.0, Dimension::UNITS_MMS));
  EXPECT_FALSE(oRef.GetDefaultValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oValue.GetDoubleValue(Dimension::UNITS_MMS), 210.0);
  oRef.SetValue(Dimension(250.0, Dimension::UNITS_MMS));
  EXPECT_TRUE(oRef.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(oValue.GetDoubleValue(Dimension::UNITS_MMS), 250.0);
  EXPECT_EQ(oRef.GetCapabilities()->GetCapabilityType(), CAPABILITY_RANGE_OF_DIMENSION);
}

TEST_F(ScalarFeatureRefTest, DateTimeWithoutDefaultIsTodayAtMidnight) {
  const DateTimeFeatureRef koRef(Components(), SettingIdentifier(DM::FEAT_JOB_HOLD_UNTIL_TIME));
  UtcTime oValue;
  // Starts from time zero, so the checks on today's date show that the read replaced the value.
  oValue.SetWithTime64(0);
  const UtcTime koBefore;
  EXPECT_FALSE(koRef.GetValue(oValue, DM::E_UNSUPPORTED_OK));
  // Both times are broken down in the current time zone because midnight is meant locally; in UTC
  // the hour would differ from 0 in most zones. Year and day of the year together identify the
  // date.
  const struct tm ktmNow = koBefore.GetTimeInCurrentTimeZone();
  const struct tm ktmRead = oValue.GetTimeInCurrentTimeZone();
  EXPECT_EQ(ktmRead.tm_year, ktmNow.tm_year);
  EXPECT_EQ(ktmRead.tm_yday, ktmNow.tm_yday);
  EXPECT_EQ(ktmRead.tm_hour, 0);
  EXPECT_EQ(ktmRead.tm_min, 0);
  EXPECT_EQ(ktmRead.tm_sec, 0);
  UtcTime oDefault;
  EXPECT_FALSE(koRef.GetDefaultValue(oDefault, DM::E_UNSUPPORTED_OK));
  // The two reads happen at different moments but agree, since the time of day is cut off.
  EXPECT_TRUE(oDefault == oValue);
  EXPECT_EQ(koRef.GetCapabilities()->GetCapabilityType(), CAPABILITY_BOOLEAN);
}

TEST_F(ScalarFeatureRefTest, StringBooleanAndBytesDefaultsOfAnotherSyntaxAreReported) {
  m_oModel.PlantDefault(DM::FEAT_JOB_NAME, Integer(4));
  const StringFeatureRef koString(Components(), SettingIdentifier(DM::FEAT_JOB_NAME));
  // The start value is not empty, so the check shows that the mismatch clears the string.
  CXString csValue(u"x");
  EXPECT_FALSE(koString.GetDefaultValue(csValue, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(Str(csValue), u"");
  EXPECT_EQ(CountReports(u"but this class expects AVTE_STRING!"), 1u);
  EXPECT_EQ(koString.GetCapabilities()->GetCapabilityType(), CAPABILITY_STRING);

  m_oModel.PlantDefault(DM::FEAT_COLOR_SUPPORTED, Integer(4));
  const BooleanFeatureRef koBoolean(Components(), SettingIdentifier(DM::FEAT_COLOR_SUPPORTED));
  bool fValue = true;
  // Nothing is stored, so GetValue goes on to the planted default and meets the integer there; the
  // report is the same kind as for GetDefaultValue above.
  EXPECT_FALSE(koBoolean.GetValue(fValue, DM::E_UNSUPPORTED_OK));
  EXPECT_FALSE(fValue);
  EXPECT_EQ(CountReports(u"but this class expects AVTE_BOOLEAN!"), 1u);

  BytesFeatureRef oBytes(Components(), SettingIdentifier(DM::FEAT_CHARGE_NUMBER));
  const BYTE kab[] = {1, 2, 3};
  // The buffer starts with three bytes and no default is planted, so the unspecified read has to
  // empty it. After the write the count is 3 again.
  ByteBuffer bufValue(kab, 3);
  EXPECT_FALSE(oBytes.GetValue(bufValue, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(bufValue.getDword(), 0u);
  oBytes.SetValue(ByteBuffer(kab, 3));
  EXPECT_TRUE(oBytes.GetValue(bufValue, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(bufValue.getDword(), 3u);
}

TEST_F(ScalarFeatureRefTest, WritesAreReadBackSpecifiedWithTheirDefaultsSpecifiedAsStored) {
  StringFeatureRef oString(Components(), SettingIdentifier(DM::FEAT_JOB_NAME));
  oString.SetValue(CXString(u"report"));
  CXString csValue;
  EXPECT_TRUE(oString.GetValue(csValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(Str(csValue), u"report");
  BooleanFeatureRef oBoolean(Components(), SettingIdentifier(DM::FEAT_COLOR_SUPPORTED));
  oBoolean.SetValue(true);
  bool fValue = false;
  EXPECT_TRUE(oBoolean.GetValue(fValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_TRUE(fValue);
  // The default holds true but is marked unspecified. Value and flag travel separately, so the
  // read fills in true and returns false although the setting itself was written as specified.
  OdqUniquePtr<AttributeValue> apoDefault(new BooleanValue(true));
  apoDefault->SetIsSpecified(false);
  m_oModel.Defaults().SetValue(SettingIdentifier(DM::FEAT_COLOR_SUPPORTED), std::move(apoDefault));
  EXPECT_FALSE(oBoolean.GetDefaultValue(fValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_TRUE(fValue);
  // The default handed out as an attribute value keeps the cleared flag as well; it is not marked
  // specified on the way.
  EXPECT_FALSE(oBoolean.GetDefaultAttributeValue(DM::E_ASSERT_IF_UNSUPPORTED)->IsSpecified());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace

}  // namespace scalarfeaturereftest
