// A model's state block from untrusted bytes, as a registry value would hand
// it over, imported into a model freshly populated by the small printer's
// source. The first byte picks the source (bit 0: current-version or outside
// data) and the action (replace, add, merge); the rest is the block. Only exceptions of the family may
// leave, and the model must export its state afterwards.
#include <cstdint>

#include "ModelFuzzRig.h"
#include "OrdanException.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static modelfuzz::Environment s_oEnvironment("model-state", false);
  if (size == 0) return 0;
  const auto keSource = (data[0] & 1) != 0 ? AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION
                                           : AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION;
  const auto keAction = static_cast<AttributeTranslator::ImportListOfValuesActionEnum>(1 + (data[0] >> 1) % 3);
  ByteBuffer oBlock;
  oBlock.assign(data + 1, data + size);
  std::unique_ptr<DataModelManager> apoManager = s_oEnvironment.PopulatedModel();
  try {
    apoManager->ImportDataModelState(oBlock, keSource, keAction, DataModelIds::FPE_ALL_FEATURES,
                                     DataModelIds::IOECONTEXT_INCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
  } catch (const OrdanException&) {
  }
  modelfuzz::CheckExportsItsState(*apoManager);
  return 0;
}
