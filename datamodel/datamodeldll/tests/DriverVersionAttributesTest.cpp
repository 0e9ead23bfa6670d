// Which features belong to the driver-version blocks of each kind.
#include <gtest/gtest.h>

#include <set>

#include "CapabilityId.h"
#include "DataModelIds.h"
#include "DriverVersion.h"
#include "DriverVersionAttributes.h"
#include "FeatureId.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "UtcTime.h"

using namespace recordedreports;
namespace DM = DataModelIds;
using DVA = DriverVersionAttributes;

namespace {

DM::tagFeatureEnum F(int32_t n) { return static_cast<DM::tagFeatureEnum>(n); }
DVA::KindOfDriverDataEnum K(int k) { return static_cast<DVA::KindOfDriverDataEnum>(k); }

// The table names 46 distinct features, each by the dictionary's own name.
TEST(DriverVersionAttributesTest, TableRowsAreDistinctDictionaryFeatures) {
  ASSERT_EQ(DVA::GetNumberOfDriverVersionAttributeFeatures(), 46u);
  std::set<int32_t> seen;
  for (uint32_t i = 0; i < DVA::GetNumberOfDriverVersionAttributeFeatures(); ++i) {
    const char16_t* pszKeyword = nullptr;
    const int32_t feature = DVA::GetDriverVersionAttributeFeature(i, &pszKeyword);
    SCOPED_TRACE(Narrow(pszKeyword));
    EXPECT_TRUE(seen.insert(feature).second);
    EXPECT_EQ(Str(FeatureId(F(feature)).GetUniqueName()), pszKeyword);
    // Every block of the running driver holds every listed feature.
    EXPECT_TRUE(DVA::IsDriverVersionAttributeFeature(FeatureId(F(feature)), DVA::KODD_RUNNING_DRIVER));
  }
  EXPECT_EQ(DVA::GetDriverVersionAttributeFeature(46, nullptr), 0);
}

TEST(DriverVersionAttributesTest, FeaturesBelongToTheKindsTheTableGives) {
  struct Case {
    const char16_t* keyword;
    std::set<int> kinds;
  };
  const Case cases[] = {
      {u"creator-name-attributes", {1, 2, 3, 4, 5, 6}},
      {u"host-address", {1, 2, 3, 6}},
      {u"kvnd-driver-version-low", {1, 2, 6}},
      {u"printer-name", {1, 2, 4, 5}},
      {u"status-code", {1, 4, 5}},
      {u"applications-all-but", {1, 4}},
      {u"my-jobs", {1, 5}},
      {u"copies", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.keyword));
    const FeatureId feature{CXString(c.keyword)};
    for (int k = 0; k <= 7; ++k)
      EXPECT_EQ(DVA::IsDriverVersionAttributeFeature(feature, K(k)), c.kinds.count(k) == 1) << k;
  }
  // A capability is never one.
  EXPECT_FALSE(DVA::IsDriverVersionAttributeFeature(CapabilityId(F(620), DM::CAPTYPE_SUPPORTED_CHARS),
                                                    DVA::KODD_RUNNING_DRIVER));
}

TEST(DriverVersionAttributesTest, MembersOfABlockFeatureCountToo) {
  const FeatureId context{CXString(u"context")}, userName{CXString(u"user-name")};
  const SettingIdentifier member(context, userName);
  EXPECT_TRUE(DVA::IsDriverVersionAttributeFeatureOrChildOfOne(member, DVA::KODD_CBRS));
  EXPECT_FALSE(DVA::IsDriverVersionAttributeFeatureOrChildOfOne(member, DVA::KODD_JTKF));
  EXPECT_FALSE(DVA::IsDriverVersionAttributeFeatureOrChildOfOne(SettingIdentifier(), DVA::KODD_CBRS));
  EXPECT_FALSE(DVA::IsDriverVersionAttributeFeatureOrChildOfOne(
      SettingIdentifier(F(610), DM::CAPTYPE_SUPPORTED_FEATURES), DVA::KODD_CBRS));
  EXPECT_TRUE(DVA::IsDriverVersionAttributeFeatureOrChildOfOne(
      SettingIdentifier(SettingIdentifier(F(610)), F(611), DM::CAPTYPE_SUPPORTED_CHARS), DVA::KODD_CBRS));

  DVA block(DVA::KODD_DVCF_KMSF);
  const DVA copy(block);
  // An empty block: options unspecified, texts and lists empty, nothing optional.
  bool fPresent = true;
  EXPECT_EQ(copy.GetDriverPdl().GetValueEnum(), DM::VAL_UNSPECIFIED);
  EXPECT_EQ(copy.GetOperationId().GetValueEnum(), DM::VAL_UNSPECIFIED);
  EXPECT_TRUE(copy.GetPrinterName().IsEmpty());
  EXPECT_TRUE(copy.GetRequestedAttributes().empty());
  EXPECT_TRUE(copy.GetCbrApplicationsAsStrings().empty());
  EXPECT_EQ(copy.GetJobLimitOpAttr(fPresent), 0);
  EXPECT_FALSE(fPresent);
  fPresent = true;
  EXPECT_FALSE(copy.GetMyJobOpAttr(fPresent));
  EXPECT_FALSE(fPresent);
  fPresent = true;
  copy.GetDriverVersion(fPresent);
  EXPECT_FALSE(fPresent);
  fPresent = true;
  copy.GetDateTimeAtCreation(fPresent);
  EXPECT_FALSE(fPresent);
  block = DVA(DVA::KODD_CBRS);
  EXPECT_EQ(copy.GetKindOfDriverData(), DVA::KODD_DVCF_KMSF);
  EXPECT_EQ(block.GetKindOfDriverData(), DVA::KODD_CBRS);
}

}  // namespace
