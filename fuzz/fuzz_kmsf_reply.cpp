// A printer's Kmsf reply from untrusted bytes, imported through the
// data-model manager with the wildcard operation (the document decides) into
// a model freshly populated by the small printer's source. The first byte
// picks validation (bit 0) and the action (replace, add, merge); the rest is
// the document. The import catches
// and reports every failure itself: nothing may leave it, and the model must
// export its state afterwards.
#include <cstdint>
#include <vector>

#include "ModelFuzzRig.h"
#include "ValueId.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static modelfuzz::Environment s_oEnvironment("kmsf-reply", true);
  if (size == 0) return 0;
  const bool kfValidate = (data[0] & 1) != 0;
  const auto keAction = static_cast<AttributeTranslator::ImportListOfValuesActionEnum>(1 + (data[0] >> 1) % 3);
  ByteBuffer oDocument;
  oDocument.assign(data + 1, data + size);
  std::unique_ptr<DataModelManager> apoManager = s_oEnvironment.PopulatedModel();
  apoManager->ImportKmsfDocument(oDocument, kfValidate, std::vector<CXString>(),
                                 ValueId(DataModelIds::VAL_UNSPECIFIED),
                                 AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, keAction);
  modelfuzz::CheckExportsItsState(*apoManager);
  return 0;
}
