// The settings stored with a used background form are per-user registry
// bytes that anything may have written: any bytes go through
// LoadRequestedSetting into a model with the background-form handler. Only
// exceptions of the family may leave, and the model still exports its state.
// The model is made once; after each input the handler loads the settings
// it stored at the start again, so that every input starts from them (the
// seeds are such stored settings, as the handler writes them).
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

// The model, its sources and the settings the handler stores at the start;
// made once, they live for the process.
struct Rig {
  modelfuzz::Environment oEnvironment{"background-form-settings", true};
  BackgroundFormFacts oFacts;
  UIUsedBGFSettingsHandler oHandler;
  DataModelManager oModel{DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oEnvironment.oLoader, nullptr,
                          false, false};
  ByteBuffer oStored;
  Rig() {
    std::vector<DataSource*> v{&oFacts, &oHandler};
    oModel.PopulateFromSourceData(v, false);
    oHandler.LoadRequestedDataModelSettingsIntoByteBuffer(oStored);
    CHECK(!oStored.empty());
  }
};

}  // namespace

// Settings that load add each new name and text they bring to the model's
// dictionaries, which keep them: most inputs end with more allocated than
// freed, and libFuzzer's check for leaks during the run then scans the whole
// heap after each (three quarters of the time). The check at the end still
// runs; a -detect_leaks given on the command line comes later and wins.
extern "C" int LLVMFuzzerInitialize(int* pcArgs, char*** pppszArgs) {
  static std::vector<char*> s_vArgs;
  static char s_szNoLeakChecksDuringTheRun[] = "-detect_leaks=0";
  s_vArgs.assign(*pppszArgs, *pppszArgs + *pcArgs);
  s_vArgs.insert(s_vArgs.begin() + (s_vArgs.empty() ? 0 : 1), s_szNoLeakChecksDuringTheRun);
  s_vArgs.push_back(nullptr);
  *pcArgs = static_cast<int>(s_vArgs.size() - 1);
  *pppszArgs = s_vArgs.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig* s_pRig = new Rig();
  ByteBuffer oBytes;
  oBytes.assign(data, data + size);
  bool fLoaded = false;
  try {
    s_pRig->oHandler.LoadRequestedSetting(oBytes);
    fLoaded = true;
  } catch (const OrdanException&) {
  }
  modelfuzz::CheckExportsItsState(s_pRig->oModel);
  // What the handler stored loads again after settings that loaded; a load
  // that failed left the settings as they were.
  if (fLoaded) s_pRig->oHandler.LoadRequestedSetting(s_pRig->oStored);
  return 0;
}
