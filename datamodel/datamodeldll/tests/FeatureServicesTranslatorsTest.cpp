// The feature services' validations, translators and the mapping of a
// setting to its place in the defaults, over the defaults model (the real
// filter factory, recording the filters asked for; a validation runs as the
// data-model manager runs it, and is recorded).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "ByteBuffer.h"
#include "DataModelVocabulary.h"
#include "DefaultsTestModel.h"
#include "JtkfTranslator.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace {

using namespace defaultstests;

using Validation = featurereftests::FeatureRefTestModel::Validation;
using Enforcement = FeatureServices::EnforceRequiredFeaturesEnum;

class FeatureServicesTranslatorsTest : public RecordingTest {};

// Copies is supported from 1 to 10, the limit not at all; both hold values
// the capabilities refuse, in the current settings and in the defaults.
void Constrain(DefaultsModel& ro) {
  ro.Support({DM::FEAT_COPIES});
  ro.Capabilities().SetRangeValues(
      featurereftests::Cap(SettingIdentifier(DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE), 1, 10);
  Put(ro.Defaults(), DM::FEAT_COPIES, 50);
  Put(ro.Defaults(), DM::FEAT_LIMIT, 2);
  PutCurrent(ro, DM::FEAT_COPIES, 50);
  PutCurrent(ro, DM::FEAT_LIMIT, 6);
}

// Each validation works on its own settings, in mode 1 with the caller's
// enforcement; deferred enforcement is reported for the defaults only.
TEST_F(FeatureServicesTranslatorsTest, ValidationsBringTheirOwnSettingsIntoLineWithTheCapabilities) {
  struct Case {
    bool fDefaults;
    Enforcement eEnforcement;
    size_t uiDeferredReports;
  };
  const Case cases[] = {{false, FeatureServices::ERF_DO_NOT_ENFORCE_REQUIRED_FEATURES, 0},
                        {false, FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES, 0},
                        {true, FeatureServices::ERF_IMMEDIATE_ENFORCEMENT_OF_REQUIRED_FEATURES, 0},
                        {true, FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fDefaults ? "defaults" : "current");
    SCOPED_TRACE(c.eEnforcement);
    DefaultsModel oModel;
    Constrain(oModel);
    ClearReports();
    // The model records transactions: changes of the current settings go
    // into one.
    const OdqUniquePtr<TransactionRef> kapoTransaction = oModel.GetOpenTransactionRef();
    if (c.fDefaults)
      oModel.ExecuteCapabilitiesValidationOnDefaults(c.eEnforcement);
    else
      oModel.ExecuteCapabilitiesValidationOnCurrentSettings(c.eEnforcement);
    kapoTransaction->Close(true);
    Settings& roValidated = c.fDefaults ? oModel.Of(Kind::DEFAULT_SETTINGS_ACTIVE) : oModel.Current();
    Settings& roLeft = c.fDefaults ? oModel.Current() : oModel.Of(Kind::DEFAULT_SETTINGS_ACTIVE);
    EXPECT_EQ(oModel.vValidations,
              (std::vector<Validation>{{&roValidated, SettingsValidator::SVM_CURRENT_OR_ACTIVE_DEFAULTS, c.eEnforcement}}));
    const int iCopies = IntOf(roValidated, DM::FEAT_COPIES);
    EXPECT_TRUE(iCopies >= 1 && iCopies <= 10) << iCopies;
    EXPECT_EQ(IntOf(roValidated, DM::FEAT_LIMIT), -1);
    EXPECT_EQ(IntOf(roLeft, DM::FEAT_COPIES), 50);
    EXPECT_NE(IntOf(roLeft, DM::FEAT_LIMIT), -1);
    EXPECT_EQ(CountReports(u"ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES passed in for "), c.uiDeferredReports);
    EXPECT_EQ(CountReports(u"Failure!"), c.uiDeferredReports);
    // The reports name the validation they came from.
    EXPECT_EQ(CountReports(u"ACTIVE_DEFAULTS_CAPABILITIES_VALIDATION") != 0, c.fDefaults);
    EXPECT_EQ(CountReports(u"CURRENT_SETTINGS_CAPABILITIES_VALIDATION") != 0, !c.fDefaults);
  }
}

// Each translator asks the filter factory for its filter (the job ticket
// with the job-ticket context rule) and works on its settings; an empty
// filter is reported and gives no translator.
TEST_F(FeatureServicesTranslatorsTest, TranslatorsAskForTheirFiltersAndWorkOnTheirSettings) {
  DefaultsModel oModel;
  FillCopiesAndLimit(oModel);
  ClearReports();
  const AttributeBytesRawList koCurrent =
      oModel.GetAttributeBytesListTranslator(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE)
          ->ExportSettings();
  const AttributeBytesRawList koDefaults = oModel.GetAttributeBytesListTranslatorForDefaults(DM::FPE_ALL_FEATURES)->ExportSettings();
  const AttributeBytesRawList koActive =
      oModel.GetAttributeBytesListTranslatorForDefaultSettings(DM::FPE_ALL_FEATURES, Kind::DEFAULT_SETTINGS_ACTIVE)
          ->ExportSettings();
  EXPECT_EQ(oModel.vAsked, (std::vector<Asked>{{DM::FPE_ALL_FEATURES, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE},
                                               {DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE},
                                               {DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE}}));
  EXPECT_TRUE(koDefaults == koActive);
  EXPECT_FALSE(koDefaults == koCurrent);
  // Read back: the current settings' copies (5), the defaults' (1).
  for (const auto& kr : {std::pair{&koCurrent, 5}, std::pair{&koDefaults, 1}}) {
    DefaultsModel oOther;
    Settings& roInto = oOther.Of(Kind::DEFAULT_SETTINGS_SUPPLEMENTAL);
    AttributeBytesListTranslator(
        oOther.m_oCreator.CreateAttributeFilter(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE),
        roInto)
        .ImportSettings(*kr.first, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                        AttributeTranslator::E_ACTION_REPLACE);
    EXPECT_EQ(IntOf(roInto, DM::FEAT_COPIES), kr.second);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  const char16_t kEmpty[] = u"The supplied auto_ptr contains a NULL pointer. A valid object must be passed to this method!";
  EXPECT_FALSE(oModel.GetAttributeBytesListTranslator(OdqUniquePtr<AttributeFilter>()));
  EXPECT_FALSE(oModel.GetJtkfTranslator(OdqUniquePtr<AttributeFilter>()));
  EXPECT_EQ(CountReports(kEmpty), 2u);
}

// Any value but the three job-ticket ones is reported, and the translator is
// made all the same, over the current settings.
TEST_F(FeatureServicesTranslatorsTest, AJobTicketTranslatorForOtherFeaturesIsReportedAndMade) {
  struct Case {
    DM::FeaturesParticipatingInFormatEnum eFeatures;
    const char16_t* kpszReport;
  };
  const Case cases[] = {
      {DM::FPE_ALL_FEATURES,
       u"The specified feature filter enum value FPE_ALL_FEATURES (201, 0xc9) is not valid for JtkfTranslator."},
      {DM::FPE_DRIVER_DEFAULTS_FEATURES,
       u"The specified feature filter enum value FPE_DRIVER_DEFAULTS_FEATURES (213, 0xd5) is not valid for "
       u"JtkfTranslator."},
      {DM::FPE_JTKF_FILE_FEATURES, nullptr},
      {DM::FPE_JTKF_PRINT_FEATURES, nullptr},
      {DM::FPE_FAX_PRINT_FEATURES, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eFeatures);
    DefaultsModel oModel;
    PutCurrent(oModel, DM::FEAT_COPIES, 7);
    ClearReports();
    const OdqUniquePtr<JtkfTranslator> kapoTranslator = oModel.GetJtkfTranslator(c.eFeatures);
    ASSERT_TRUE(kapoTranslator);
    // The ticket carries the current settings.
    ByteBuffer oTicket;
    kapoTranslator->ExportToBuffer(oTicket, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
    const std::string kText(oTicket.begin(), oTicket.end());
    EXPECT_NE(kText.find("<copies syntax=\"integer\">7</copies>"), std::string::npos) << kText;
    EXPECT_EQ(oModel.vAsked, (std::vector<Asked>{{c.eFeatures, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE}}));
    if (c.kpszReport) {
      EXPECT_EQ(CountReports(c.kpszReport), 1u);
    }
    EXPECT_EQ(CountReports(u"is not valid for JtkfTranslator."), c.kpszReport ? 1u : 0u);
  }
}

// An item of a list with a "-context" feature is held in the defaults under
// that feature, without its item; the other elements stay as they are.
TEST_F(FeatureServicesTranslatorsTest, AListItemOnThePathBecomesItsContextFeatureForTheDefaults) {
  DefaultsModel oModel;
  const FeatureId koContext(CXString(u"insert-sheet-context"));
  struct Case {
    const char* what;
    SettingIdentifier oSetting, oExpected;
  };
  const Case cases[] = {
      {"second element", SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_PAGE_INSERT, 2u),
       SettingIdentifier(FeatureId(DM::FEAT_COVER_FRONT), koContext)},
      {"second of three",
       SettingIdentifier(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_PAGE_INSERT, 2u),
                         DM::FEAT_MEDIA_COL),
       SettingIdentifier(FeatureId(DM::FEAT_COVER_FRONT), koContext, FeatureId(DM::FEAT_MEDIA_COL))},
      {"no list", SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL),
       SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL)},
      {"empty path", SettingIdentifier(), SettingIdentifier()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(*oModel.GetAppropriateFeatureForDefaults(c.oSetting), c.oExpected);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace
