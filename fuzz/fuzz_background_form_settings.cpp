// The settings stored with a used background form are per-user registry
// bytes that anything may have written: any bytes go through
// LoadRequestedSetting into a model with the background-form handler. Only
// exceptions of the family may leave, and the model still exports its state.
#include <cstdint>
#include <vector>

#include "ByteBuffer.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ModelFuzzRig.h"
#include "OrdanException.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIUsedBGFSettingsHandler.h"

namespace {

class BackgroundFormFacts : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    namespace DM = DataModelIds;
    auto fnList = [](std::initializer_list<int> il) {
      FeatureIdList o;
      for (int i : il) o.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
      return o;
    };
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    roCaps.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(DM::FEAT_JOB),
        fnList({DM::FEAT_FORM_SAVE, DM::FEAT_FORMS_COL, DM::FEAT_KVND_PRINTER_NAME,
                DM::FEAT_FORM_IMAGE_SHIFT_UNITS}),
        true);
    roCaps.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(DM::FEAT_FORMS_COL),
        fnList({DM::FEAT_FORM_NAME, DM::FEAT_FORM_CYCLE_START, DM::FEAT_FORMS_X_IMAGE_SHIFT,
                DM::FEAT_FORMS_Y_IMAGE_SHIFT}),
        true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static modelfuzz::Environment s_oEnvironment("background-form-settings", true);
  ByteBuffer oBytes;
  oBytes.assign(data, data + size);
  try {
    BackgroundFormFacts oFacts;
    UIUsedBGFSettingsHandler oHandler;
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), s_oEnvironment.oLoader, nullptr, false,
                            false);
    std::vector<DataSource*> v{&oFacts, &oHandler};
    oModel.PopulateFromSourceData(v, false);
    try {
      oHandler.LoadRequestedSetting(oBytes);
    } catch (const OrdanException&) {
    }
    modelfuzz::CheckExportsItsState(oModel);
  } catch (const OrdanException&) {
  }
  return 0;
}
