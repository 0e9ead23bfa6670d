// A model's state block from untrusted bytes, as a registry value would hand
// it over, imported into a model freshly populated by the small printer's
// source. The first byte picks the source (bit 0: current-version or outside
// data) and the action (replace, add, merge); the rest is the block. Only exceptions of the family may
// leave, and the model must export its state afterwards.
#include <cstdint>
#include <vector>

#include "../datamodel/datamodeldll/tests/SmallPrinterSource.h"
#include "ByteBuffer.h"
#include "DataModelManager.h"
#include "FuzzSupport.h"
#include "OrdanException.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

struct Environment {
  Environment() { fuzzsupport::MakePlatformRoot("model-state", false); }
  ProductData oProductData;
  ProductStringLoader oLoader{oProductData};
  smallprinter::SmallPrinterSource oSource{1};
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
