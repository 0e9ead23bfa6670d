// The feature services' typed access over a small model: the reference a
// setting's syntax calls for, the typed getters' refusals, lists of features
// on the current or another settings object, the support test and the
// policies of constraints and state-only features.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BooleanFeatureRef.h"
#include "CapabilitiesTestModel.h"
#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "QtsySyntax.h"
#include "RecordedReports.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"

namespace DM = DataModelIds;

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

class FeatureServicesAccessTest : public RecordingTest {};

TEST_F(FeatureServicesAccessTest, APageSizeSettingIsReportedAndItsListOfFeaturesReferenceRefused) {
  // A feature of that syntax exists only when made at run time: on a thread
  // of its own, so no other test sees it.
  OnNewThread([] {
    ClearReports();
    const FeatureId koPageSize = FeatureId::CreateNewFeature(
        CXString(u"test-page-size"), AttributeValue::AVTE_PAGESIZE, DM::DM_MODE_DOCUMENT, DM::E_CAPSOURCE_OTHER,
        DM::E_NOT_QTSY_DEFINED, DM::E_REQUIRED_MAYBE, DM::E_IMMUTABLE_NEVER, DM::E_NOT_STATUS,
        DM::E_Jtkf_NO_PARTICIPATION, DM::E_NOT_CODE_DRIVEN, DM::E_DEVMODE_NO_PARTICIPATION,
        DM::E_SAVED_SETTINGS_NO_PARTICIPATION, DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION,
        DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION, DM::E_STOCK_LIST_NO_PARTICIPATION, DM::E_CAPABILITIES_FULLY_VALIDATED,
        DM::E_NOT_STATE_ONLY, DM::E_NOT_A_PARENT, DM::E_DOES_NOT_HAVE_XXX_DEFAULT, FeatureIdList(),
        QtsySyntax(QtsySyntax::EQTSY_KEYWORD), DM::FEAT_ANY);
    CapabilitiesTestModel oModel;
    ClearReports();
    // The list-of-features reference itself then refuses a setting of
    // another syntax, through the exception family.
    EXPECT_THROW(oModel.GetFeature(SettingIdentifier(koPageSize)), ExceptionFeatureIsOfADifferentType);
    EXPECT_EQ(CountReports(u"ListOfFeaturesRef::GetFeature for type 9 has not been implemented!"), 1u);
  });
}

TEST_F(FeatureServicesAccessTest, EachSettingGetsTheReferenceItsSyntaxCallsForTheWildcardAnOptionReference) {
  CapabilitiesTestModel oModel;
  struct Case {
    const char* pszName;
    SettingIdentifier oSetting;
    FeatureRefEnum eExpected;
  };
  const Case cases[] = {
      {"the wildcard", SettingIdentifier(DM::FEAT_ANY), FEATURE_REF_OPTION_FEATURE},
      {"the wildcard in a context", SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_ANY),
       FEATURE_REF_OPTION_FEATURE},
      {"an integer", SettingIdentifier(DM::FEAT_COPIES), FEATURE_REF_INTEGER_FEATURE},
      {"an option", SettingIdentifier(DM::FEAT_MEDIA_TYPE), FEATURE_REF_OPTION_FEATURE},
      {"a collection", SettingIdentifier(DM::FEAT_MEDIA_COL), FEATURE_REF_LIST_OF_FEATURES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    OdqUniquePtr<FeatureRef> apoRef;
    ASSERT_NO_THROW(apoRef = oModel.GetFeature(c.oSetting));
    ASSERT_TRUE(apoRef);
    EXPECT_EQ(apoRef->GetFeatureRefType(), c.eExpected);
    EXPECT_EQ(apoRef->GetFeatureIdWithContextRef(), c.oSetting);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  // The identifier's own answer for a wildcard leaf: the thread's constant.
  EXPECT_EQ(&SettingIdentifier(DM::FEAT_ANY).GetFeatureIdByRef(), &FeatureId::GetConstantFeatureId(DM::FEAT_ANY));
}

TEST_F(FeatureServicesAccessTest, TypedGettersRefuseAnotherSyntaxNamingTheRequestedClass) {
  CapabilitiesTestModel oModel;
  struct Case {
    const char* pszName;
    std::function<void()> fnGet;
    const char16_t* kpszMessage;  // null: accepted
  };
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  const Case cases[] = {
      {"boolean of an integer", [&] { oModel.GetBooleanFeature(koCopies); },
       u"Requested a BooleanFeatureRef for "},
      {"integer of an integer", [&] { oModel.GetIntegerFeature(koCopies); }, nullptr},
      {"option of an integer", [&] { oModel.GetOptionFeature(koCopies); },
       u"Requested a OptionFeatureRef for "},
      {"string of a string", [&] { oModel.GetStringFeature(SettingIdentifier(DM::FEAT_JOB_NAME)); }, nullptr},
      {"list of features of a string",
       [&] { oModel.GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB_NAME)); },
       u"Requested a ListOfFeaturesRef for "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    const std::u16string kMessage = MessageOf(c.fnGet);
    if (c.kpszMessage == nullptr) {
      EXPECT_EQ(kMessage, u"<no exception>");
    } else {
      EXPECT_EQ(kMessage.rfind(c.kpszMessage, 0), 0u) << Narrow(kMessage);
    }
  }
  EXPECT_THROW(oModel.GetBooleanFeature(koCopies), ExceptionFeatureIsOfADifferentType);
}

TEST_F(FeatureServicesAccessTest, ListsOfFeaturesAddressTheJobOrOneFeatureOnTheSettingsGiven) {
  CapabilitiesTestModel oModel;
  const ListOfFeaturesRef koJob = oModel.GetFeatures();
  EXPECT_EQ(koJob.GetFeatureIdWithContextRef(), SettingIdentifier());
  EXPECT_EQ(oModel.GetFeatures(FeatureId(DM::FEAT_JOB)).GetFeatureIdWithContextRef(), SettingIdentifier());
  const ListOfFeaturesRef koMedia = oModel.GetFeatures(FeatureId(DM::FEAT_MEDIA_COL));
  EXPECT_EQ(koMedia.GetFeatureIdWithContextRef(), SettingIdentifier(DM::FEAT_MEDIA_COL));
  EXPECT_EQ(koMedia.GetSettingsInstanceId().GetSettingsEnum(), DM::SETTINGS_CURRENT);
  // The reference itself refuses a feature that is no list of features.
  EXPECT_THROW(oModel.GetFeatures(FeatureId(DM::FEAT_COPIES)), OrdanException);

  const ListOfFeaturesRef koDefaults = oModel.GetFeaturesFromSettings(oModel.m_oStandard);
  EXPECT_EQ(koDefaults.GetFeatureIdWithContextRef(), SettingIdentifier());
  EXPECT_EQ(koDefaults.GetSettingsInstanceId().GetSettingsEnum(), DM::SETTINGS_DEFAULT);
  const ListOfFeaturesRef koPrinterMedia = oModel.GetFeaturesFromSettings(
      FeatureId(DM::FEAT_MEDIA_COL),
      oModel.m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_PRINTER));
  EXPECT_EQ(koPrinterMedia.GetFeatureIdWithContextRef(), SettingIdentifier(DM::FEAT_MEDIA_COL));
  EXPECT_EQ(koPrinterMedia.GetSettingsInstanceId().GetSettingsEnum(), DM::SETTINGS_PRINTER_DEFAULT);
  // The model's own bundle still reads the current settings.
  EXPECT_EQ(oModel.GetFeatures().GetSettingsInstanceId().GetSettingsEnum(), DM::SETTINGS_CURRENT);
}

TEST_F(FeatureServicesAccessTest, TheSupportTestRecordsItsAnswerOnlyWhenTheCacheIsAllowed) {
  CapabilitiesTestModel oModel;
  Support(oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL});
  Support(oModel.Capabilities(), SettingIdentifier(DM::FEAT_MEDIA_COL), {DM::FEAT_X_DIMENSION});
  struct Case {
    SettingIdentifier oSetting;
    bool fSupported;
  };
  const Case cases[] = {
      {SettingIdentifier(DM::FEAT_COPIES), true},
      {SettingIdentifier(DM::FEAT_JOB_NAME), false},
      {SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_X_DIMENSION), true},
      {SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oSetting.GetLeafFeatureEnum());
    oModel.m_oCapabilities.ClearIsSupportedCache();
    EXPECT_EQ(oModel.IsFeatureSupported(c.oSetting, false), c.fSupported);
    EXPECT_EQ(oModel.m_oCapabilities.GetIsSupportedCacheEntryCount(), 0u);
    EXPECT_EQ(oModel.IsFeatureSupported(c.oSetting, true), c.fSupported);
    EXPECT_GT(oModel.m_oCapabilities.GetIsSupportedCacheEntryCount(), 0u);
  }
}

TEST_F(FeatureServicesAccessTest, ConstraintsOnDocumentOnlyFeaturesAreRefusedOnlyInDeviceModels) {
  struct Case {
    DM::DataModelModeEnum eMode;
    int32_t iFeature;
    bool fAllowed;
  };
  const Case cases[] = {
      {DM::DM_MODE_DOCUMENT, DM::FEAT_ADJUST_CONTRAST, true},
      {DM::DM_MODE_DEVICE, DM::FEAT_ADJUST_CONTRAST, false},
      {DM::DM_MODE_DOC_AND_DEVICE, DM::FEAT_ADJUST_CONTRAST, true},
      {DM::DM_MODE_DEVICE, DM::FEAT_CAPABILITIES_CHANGE_COUNTER, true},
      {DM::DM_MODE_DOCUMENT, DM::FEAT_CAPABILITIES_CHANGE_COUNTER, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.eMode) + " " + std::to_string(c.iFeature));
    CapabilitiesTestModel oModel(c.eMode);
    EXPECT_EQ(oModel.AreConstraintsInvolvingFeatureAllowed(SettingIdentifier(F(c.iFeature))), c.fAllowed);
  }
  CapabilitiesTestModel oModel;
  EXPECT_TRUE(oModel.IsFeatureStateOnly(SettingIdentifier(DM::FEAT_DEV_CONFIGURATION_FILE)));
  EXPECT_TRUE(
      oModel.IsFeatureStateOnly(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_DEV_CONFIGURATION_FILE)));
  EXPECT_FALSE(oModel.IsFeatureStateOnly(SettingIdentifier(DM::FEAT_COPIES)));
  EXPECT_FALSE(oModel.IsFeatureStateOnly(SettingIdentifier()));
}

}  // namespace
