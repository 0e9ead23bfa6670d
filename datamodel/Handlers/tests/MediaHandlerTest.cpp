// The media handler's binding to the plug-in's application services and the
// output-size reset the model runs when everything returns to the driver
// defaults.
#include <gtest/gtest.h>

#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "ApplicationFeatureServicesDouble.h"
#include "DataModelVocabulary.h"
#include "MediaHandler.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "TestIds.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

using ordantest::F;

// What the handler binds.
class MediaRecordingApplicationServices : public portiontests::ApplicationFeatureServicesDouble {
 public:
  // Holds the four arguments of one call as plain pointers. They are only compared by the tests,
  // never owned or followed.
  struct Binding {
    FeatureServices* pFeatureServices;
    CapabilitiesManager* pCapabilities;
    SourceDataIntegratorInterfaces* pIntegrator;
    DataModelFeatureServices* pDataModelFeatureServices;
  };
  // Notes the arguments and then lets the base double do its usual work, so the handler gets the
  // same tray handler back as it would without the recording.
  TrayHandler* SetDatamodelServices(FeatureServices* pFeatureServices, CapabilitiesManager* pCapabilities,
                                    SourceDataIntegratorInterfaces* pIntegrator,
                                    DataModelFeatureServices* pDataModelFeatureServices) override {
    vBindings.push_back({pFeatureServices, pCapabilities, pIntegrator, pDataModelFeatureServices});
    return ApplicationFeatureServicesDouble::SetDatamodelServices(pFeatureServices, pCapabilities, pIntegrator,
                                                                   pDataModelFeatureServices);
  }

  std::vector<Binding> vBindings;
};

class MediaHandlerTest : public recordedreports::RecordingTest {
 protected:
  ValueId Current(const SettingIdentifier& kroSetting) { return m_oModel.GetOptionFeature(kroSetting).GetValue(); }
  void Set(const SettingIdentifier& kroSetting, DM::tagValueEnum eValue) {
    m_oModel.GetOptionFeature(kroSetting).SetValue(ValueId(eValue), true, false);
  }

  CapabilitiesTestModel m_oModel;
  // The loader below is constructed from this product. Members are initialised in declaration
  // order, so the product has to stay above it.
  ProductData m_oProduct;
  ProductStringLoader m_oLoader{m_oProduct};
  // This and the next setting are the same size option in two collections: what the application
  // asked for and what is put out. The reset copies from the first to the second.
  const SettingIdentifier m_oApplicationSize{DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                             DM::FEAT_MEDIA_SIZE_OPTION};
  const SettingIdentifier m_oEffectiveSize{DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                           DM::FEAT_MEDIA_SIZE_OPTION};
  const SettingIdentifier m_oHonor{DM::FEAT_HONOR_OUTPUT_SIZE};
};

// Construction alone must make exactly one binding call, with the model as data-model services and
// null for the other three. Those follow only when the current settings are known.
TEST_F(MediaHandlerTest, MakingItBindsTheFeatureServicesAloneToTheApplicationServices) {
  MediaRecordingApplicationServices oServices;
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &oServices);
  // Fatal, because the checks below index the first element.
  ASSERT_EQ(oServices.vBindings.size(), 1u);
  EXPECT_EQ(oServices.vBindings[0].pFeatureServices, nullptr);
  EXPECT_EQ(oServices.vBindings[0].pCapabilities, nullptr);
  EXPECT_EQ(oServices.vBindings[0].pIntegrator, nullptr);
  EXPECT_EQ(oServices.vBindings[0].pDataModelFeatureServices, &m_oModel);
  EXPECT_EQ(oHandler.GetApplicationFeatureServicesBase(), &oServices);

  // Without application services there is nothing to bind.
  MediaHandler oWithout(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, nullptr);
  EXPECT_EQ(oWithout.GetApplicationFeatureServicesBase(), nullptr);
  // Still one call: the second handler, made without services, must not have touched the first
  // one's.
  EXPECT_EQ(oServices.vBindings.size(), 1u);
}

// Starts from settings that disagree, A4 for the application and Letter for the output with the
// last output size honoured, so that each effect of the reset is visible. The reset is called
// twice, once before and once after the handler receives the feature services.
TEST_F(MediaHandlerTest, TheOutputSizeFollowsTheApplicationSizeAgain) {
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, nullptr);
  Set(m_oApplicationSize, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
  Set(m_oEffectiveSize, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  Set(m_oHonor, DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE);

  // Before the current settings are known: a failed check, nothing changes.
  oHandler.ResetOutputSizeToMatchApplicationSize();
  // Exactly one report is expected, found by the text of the failed condition, so rewording that
  // condition in the handler breaks this line.
  EXPECT_EQ(recordedreports::CountReports(u"0 != m_pFeatureServices"), 1u);
  EXPECT_EQ(Current(m_oEffectiveSize).GetValueEnum(), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  EXPECT_EQ(Current(m_oHonor).GetValueEnum(), DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE);

  // Gives the handler the feature services it lacked, which is the only difference between the two
  // reset calls.
  oHandler.UpdateCurrentSettings(m_oModel);
  oHandler.ResetOutputSizeToMatchApplicationSize();
  // The application size is checked as well, because the two sizes would also agree if the copy
  // had gone the wrong way and made both Letter.
  EXPECT_EQ(Current(m_oApplicationSize).GetValueEnum(), DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
  EXPECT_EQ(Current(m_oEffectiveSize).GetValueEnum(), DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
  EXPECT_EQ(Current(m_oHonor).GetValueEnum(), DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE);
}

}  // namespace
