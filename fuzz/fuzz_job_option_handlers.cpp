// A DEVMODE comes from any application: its private part, an attribute-bytes
// list, is imported into a model with every job option handler attached
// (trays, offsets, staples, eco features, image shifts, accounting, the fax
// confirmation, hold times, booklet trims, exception pages and inserts). The
// first byte picks the action (replace, add, merge); the rest is the list.
// The handlers react to whatever the import changes; only exceptions of the
// family may leave, and the model still exports its state.
#include <cstdint>
#include <memory>
#include <vector>

#include "../testsupport/JobOptionHandlersRig.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "ByteBuffer.h"
#include "DataModelFeatureServices.h"
#include "ModelFuzzRig.h"
#include "OrdanException.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static modelfuzz::Environment s_oEnvironment("job-option-handlers", true);
  if (size < 1) return 0;
  const auto keAction = static_cast<AttributeTranslator::ImportListOfValuesActionEnum>(1 + data[0] % 3);
  ByteBuffer oBytes;
  oBytes.assign(data + 1, data + size);
  try {
    joboptionrig::RigDevice oDevice;
    joboptionrig::RigHandlers oHandlers(s_oEnvironment.oProductData);
    std::vector<DataSource*> v{&oDevice};
    for (DataSource* p : oHandlers.Sources()) v.push_back(p);
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), s_oEnvironment.oLoader, nullptr, false,
                            false);
    oModel.PopulateFromSourceData(v, false);
    oHandlers.Start(oModel);
    modelfuzz::ImportDevmodeList(oModel, oBytes, keAction);
    modelfuzz::CheckExportsItsState(oModel);
  } catch (const OrdanException&) {
  }
  return 0;
}
