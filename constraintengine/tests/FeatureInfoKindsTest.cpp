// The factory makes the kind of feature information that a setting's value
// syntax calls for, lists by the syntax of their items.
#include <gtest/gtest.h>

#include "FeatureKindRig.h"
#include "RecordedReports.h"

using namespace recordedreports;

namespace featureinfokindstest {
using namespace kindtest;

namespace {

// Sends a table of settings through FeatureInfo::CreateFeatureInfo on one started engine and
// compares the kind of each object made with the kind the row expects, while the recorded reports
// show whether the factory noted a failure.
class FeatureInfoKindsTest : public RecordingTest {};

TEST_F(FeatureInfoKindsTest, TheFactoryMakesTheKindOfTheValueSyntax) {
  struct Case {
    const char* pszName;
    SettingIdentifier oSetting;
    FeatureInfo::DerivedClassEnum eKind;
  };
  // A single integer, a range and a list of integers all expect the integer kind. The list of
  // options appears twice, the second time inside kCoverFront, to show that the context does not
  // alter the kind.
  const Case kaCases[] = {
      {"list of options", At(kListOfOptions), FeatureInfo::MULTI_OPTION_FEATURE_INFO},
      {"list of options on a special page", SettingIdentifier(kCoverFront, kListOfOptions),
       FeatureInfo::MULTI_OPTION_FEATURE_INFO},
      {"integer", At(kInteger), FeatureInfo::INTEGER_FEATURE_INFO},
      {"range of integers", At(kRangeOfInteger), FeatureInfo::INTEGER_FEATURE_INFO},
      {"list of integers", At(kListOfIntegers), FeatureInfo::INTEGER_FEATURE_INFO},
      {"text", At(kString), FeatureInfo::STRING_FEATURE_INFO},
      {"Boolean", At(kBoolean), FeatureInfo::BOOLEAN_FEATURE_INFO},
      {"bytes", At(kBytes), FeatureInfo::BYTES_FEATURE_INFO},
      {"date-time", At(kDateTime), FeatureInfo::DATETIME_FEATURE_INFO},
      {"dimension", At(kDimension), FeatureInfo::DIMENSION_FEATURE_INFO},
  };
  enginetest::Engine oEngine;
  oEngine.Start();
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // The record outlives a case, so it is emptied here and the zero expected below covers this
    // creation alone.
    ClearReports();
    const OdqSharedPtr<FeatureInfo> shpo = FeatureInfo::CreateFeatureInfo(c.oSetting, &oEngine.Get());
    ASSERT_TRUE(shpo);
    EXPECT_EQ(shpo->GetDerivedClassEnum(), c.eKind);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

}  // namespace

}  // namespace featureinfokindstest
