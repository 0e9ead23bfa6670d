// The special-page features the special pages data source publishes when
// the capabilities support exceptions, inserts and covers, and the
// one-or-more flags it keeps in the current settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../Handlers/tests/PortionTestIntegrator.h"
#include "BooleanFeatureRef.h"
#include "FeatureNumbers.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "SpecialPagesDataSource.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using portiontests::SupportedFeatures;

constexpr DM::tagFeatureEnum kSpecialCoverFront = static_cast<DM::tagFeatureEnum>(197);
constexpr DM::tagFeatureEnum kSpecialCoverBack = static_cast<DM::tagFeatureEnum>(198);
constexpr DM::tagFeatureEnum kSpecialPageOverrides = static_cast<DM::tagFeatureEnum>(199);
constexpr DM::tagFeatureEnum kSpecialInsertSheet = static_cast<DM::tagFeatureEnum>(200);
constexpr DM::tagFeatureEnum kSpecialPagesCol = static_cast<DM::tagFeatureEnum>(808);
constexpr DM::tagFeatureEnum kAfterPageNumber = static_cast<DM::tagFeatureEnum>(189);
constexpr DM::tagFeatureEnum kSpecialAfterIndex = static_cast<DM::tagFeatureEnum>(810);
constexpr DM::tagFeatureEnum kSpecialInsertCount = static_cast<DM::tagFeatureEnum>(190);
constexpr DM::tagFeatureEnum kCoverOptions = static_cast<DM::tagFeatureEnum>(272);
using ordantest::kOneOrMoreExceptions;
using ordantest::kOneOrMoreInserts;
constexpr int32_t kInsertBeforeOne = 935;

bool Has(const std::vector<int32_t>& krv, int32_t i) { return std::count(krv.begin(), krv.end(), i) == 1; }

class SpecialPagesDataSourceTest : public ::testing::Test {
 protected:
  void Integrate() {
    m_oSource.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oSource.IntegrateSourceData(m_oIntegrator);
  }
  void Support(DM::tagFeatureEnum eFeature) {
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(eFeature), true);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  bool DefaultBoolean(int32_t iFeature) {
    bool f = true;
    m_oIntegrator.GetDefaultSettings()
        .GetBooleanFeature(FeatureId(static_cast<DM::tagFeatureEnum>(iFeature)))
        .GetValue(f, DM::E_UNSUPPORTED_OK);
    return f;
  }
  bool CurrentBoolean(int32_t iFeature) {
    bool f = false;
    m_oModel.GetBooleanFeature(SettingIdentifier(static_cast<DM::tagFeatureEnum>(iFeature)))
        .GetValue(f, DM::E_UNSUPPORTED_OK);
    return f;
  }

  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  SpecialPagesDataSource m_oSource;
};

TEST_F(SpecialPagesDataSourceTest, SupportedExceptionsAndInsertsPublishTheirFeaturesAndDefaults) {
  Integrate();
  m_oModel.m_oCapabilities.AddIntegerRangeCapability(
      SettingIdentifier(kSpecialInsertSheet, kSpecialPagesCol, kAfterPageNumber), 1, 500);
  Support(kSpecialPageOverrides);
  std::vector<int32_t> vRoot = SupportedFeatures(m_oModel, SettingIdentifier());
  EXPECT_TRUE(Has(vRoot, kOneOrMoreExceptions));
  EXPECT_FALSE(Has(vRoot, kOneOrMoreInserts));
  EXPECT_FALSE(DefaultBoolean(kOneOrMoreExceptions));

  Support(kSpecialInsertSheet);
  vRoot = SupportedFeatures(m_oModel, SettingIdentifier());
  EXPECT_TRUE(Has(vRoot, kOneOrMoreInserts));
  EXPECT_TRUE(Has(vRoot, kInsertBeforeOne));
  EXPECT_FALSE(DefaultBoolean(kOneOrMoreInserts));
  EXPECT_FALSE(DefaultBoolean(kInsertBeforeOne));
  EXPECT_EQ(SupportedFeatures(m_oModel, SettingIdentifier(kSpecialInsertSheet)),
            std::vector<int32_t>{kSpecialPagesCol});
  EXPECT_EQ(SupportedFeatures(m_oModel, SettingIdentifier(kSpecialInsertSheet, kSpecialPagesCol)),
            (std::vector<int32_t>{kAfterPageNumber, kSpecialInsertCount, kSpecialAfterIndex}));
  int iLower = -1, iUpper = -1;
  ASSERT_TRUE(m_oModel.m_oCapabilities.GetIntegerRange(
      SettingIdentifier(kSpecialInsertSheet, kSpecialPagesCol, kSpecialAfterIndex), iLower, iUpper));
  EXPECT_EQ(iLower, 1);
  EXPECT_EQ(iUpper, 500);

  const ListOfFeaturesRef oDefaults = m_oIntegrator.GetDefaultSettings();
  OdqUniquePtr<SettingIdentifier> apoContext =
      oDefaults.GetAppropriateFeatureForDefaults(SettingIdentifier(kSpecialInsertSheet, kSpecialPagesCol));
  ASSERT_TRUE(apoContext);
  struct Member {
    DM::tagFeatureEnum eFeature;
    int iDefault;
  } kaMembers[] = {{kSpecialInsertCount, 1}, {kAfterPageNumber, 1}, {kSpecialAfterIndex, 0}};
  for (const Member& m : kaMembers) {
    SCOPED_TRACE(static_cast<int>(m.eFeature));
    int iValue = -1;
    oDefaults.GetIntegerFeatureFromContext(SettingIdentifier(*apoContext, m.eFeature))
        .GetValue(iValue, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(iValue, m.iDefault);
  }
}

TEST_F(SpecialPagesDataSourceTest, TheCoverOptionsFollowTheSupportedCovers) {
  struct Case {
    const char* pszWhat;
    std::vector<DM::tagFeatureEnum> vCovers;
    std::vector<int32_t> vOptions;  // ascending
  } kaCases[] = {
      {"front", {kSpecialCoverFront}, {7760, 7761}},
      {"back", {kSpecialCoverBack}, {7760, 7762}},
      {"both", {kSpecialCoverFront, kSpecialCoverBack}, {7760, 7761, 7762, 7763, 7764}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    CapabilitiesTestModel oModel;
    portiontests::PortionTestIntegrator oIntegrator(oModel);
    SpecialPagesDataSource oSource;
    oSource.RegisterForIntegrateSourceDataChanges(oModel);
    oSource.IntegrateSourceData(oIntegrator);
    for (DM::tagFeatureEnum eCover : c.vCovers)
      oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(eCover), true);
    oModel.m_oFeatureChanges.NotifyObservers();

    EXPECT_TRUE(Has(SupportedFeatures(oModel, SettingIdentifier()), kCoverOptions));
    EXPECT_TRUE(
        Has(portiontests::CapabilityList(oModel, SettingIdentifier(), DM::CAPTYPE_REQUIRED_FEATURES), kCoverOptions));
    std::vector<ValueId> vValues;
    oModel.m_oCapabilities.GetSupportedValues(SettingIdentifier(kCoverOptions), vValues);
    std::vector<int32_t> vOptions;
    for (const ValueId& kroValue : vValues) vOptions.push_back(kroValue.GetValueEnum());
    std::sort(vOptions.begin(), vOptions.end());
    EXPECT_EQ(vOptions, c.vOptions);
    EXPECT_EQ(oIntegrator.GetDefaultSettings().GetOptionFeature(FeatureId(kCoverOptions)).GetValue().GetValueEnum(),
              static_cast<DM::tagValueEnum>(7760));
    for (DM::tagFeatureEnum eCover : {kSpecialCoverFront, kSpecialCoverBack})
      EXPECT_EQ(SupportedFeatures(oModel, SettingIdentifier(eCover)), (std::vector<int32_t>{434, 435, 436}));
  }
}

TEST_F(SpecialPagesDataSourceTest, TheOneOrMoreFlagsFollowTheirListsInTheCurrentSettings) {
  Integrate();
  Support(kSpecialPageOverrides);
  Support(kSpecialInsertSheet);
  m_oSource.RegisterForCurrentSettingsChanges(m_oModel);
  m_oSource.UpdateCurrentSettings(m_oModel);
  EXPECT_FALSE(CurrentBoolean(kOneOrMoreExceptions));
  EXPECT_FALSE(CurrentBoolean(kOneOrMoreInserts));

  for (DM::tagFeatureEnum eList : {kSpecialPageOverrides, kSpecialInsertSheet}) {
    SCOPED_TRACE(static_cast<int>(eList));
    ListOfValuesRef oList = m_oModel.GetListOfValues(SettingIdentifier(eList));
    // An item exists once a value is written into it.
    oList.CreateListOfFeatures().GetIntegerFeature(FeatureId(kSpecialInsertCount)).SetValue(2);
    oList.SetIsSpecified(true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_TRUE(CurrentBoolean(eList == kSpecialPageOverrides ? kOneOrMoreExceptions : kOneOrMoreInserts));
    oList.DeleteAllItems();
    m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_FALSE(CurrentBoolean(eList == kSpecialPageOverrides ? kOneOrMoreExceptions : kOneOrMoreInserts));
  }
}

}  // namespace
