// A model's state block from untrusted bytes, as a registry value would hand
// it over, imported into a freshly populated model. The first byte picks the
// source (bit 0: current-version or outside data) and the action (replace,
// add, merge); the rest is the block. Only exceptions of the family may
// leave, and the model must export its state afterwards.
#include <cstdint>
#include <vector>

#include "ByteBuffer.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FuzzSupport.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OrdanException.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

DM::tagFeatureEnum F(int32_t n) { return static_cast<DM::tagFeatureEnum>(n); }

// Copies with a range and a default, sides with two options, a job name.
class SmallPrinterSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    FeatureIdList oJob;
    for (int32_t i : {43, 46, 78, 175, 200, 210}) oJob.AddFeature(F(i));
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(F(43)), 1, 99);
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(
        SettingIdentifier(F(46)), {ValueId(static_cast<DM::tagValueEnum>(5420)), ValueId(static_cast<DM::tagValueEnum>(5421))},
        true);
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(F(43))).SetValue(1);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

struct Environment {
  Environment() { fuzzsupport::MakePlatformRoot("model-state", false); }
  ProductData oProductData;
  ProductStringLoader oLoader{oProductData};
  SmallPrinterSource oSource;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment s_oEnvironment;
  if (size == 0) return 0;
  const auto keSource = (data[0] & 1) != 0 ? AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION
                                           : AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION;
  const auto keAction = static_cast<AttributeTranslator::ImportListOfValuesActionEnum>(1 + (data[0] >> 1) % 3);
  ByteBuffer oBlock;
  oBlock.assign(data + 1, data + size);
  DataModelManager oManager(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), s_oEnvironment.oLoader, nullptr, false,
                            false);
  std::vector<DataSource*> vpoSources{&s_oEnvironment.oSource};
  oManager.PopulateFromSourceData(vpoSources, false);
  try {
    oManager.ImportDataModelState(oBlock, keSource, keAction, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                  DM::IOEFE_INCLUSIVE);
  } catch (const OrdanException&) {
  }
  ByteBuffer oExported;
  oManager.ExportDataModelState(oExported, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  CHECK(oExported.size() > 12);
  return 0;
}
