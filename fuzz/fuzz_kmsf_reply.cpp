// A printer's Kmsf reply from untrusted bytes, imported through the
// data-model manager with the wildcard operation (the document decides) into
// a model freshly populated by the small printer's source. The first byte
// picks validation (bit 0) and the action (replace, add, merge); the rest is
// the document. The import catches
// and reports every failure itself: nothing may leave it, and the model must
// export its state afterwards.
#include <cstdint>
#include <vector>

#include "../datamodel/datamodeldll/tests/SmallPrinterSource.h"
#include "ByteBuffer.h"
#include "DataModelManager.h"
#include "FuzzSupport.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

struct Environment {
  Environment() {
    fuzzsupport::MakePlatformRoot("kmsf-reply", false);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  }
  ProductData oProductData;
  ProductStringLoader oLoader{oProductData};
  smallprinter::SmallPrinterSource oSource{1};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment s_oEnvironment;
  if (size == 0) return 0;
  const bool kfValidate = (data[0] & 1) != 0;
  const auto keAction = static_cast<AttributeTranslator::ImportListOfValuesActionEnum>(1 + (data[0] >> 1) % 3);
  ByteBuffer oDocument;
  oDocument.assign(data + 1, data + size);
  DataModelManager oManager(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), s_oEnvironment.oLoader, nullptr, false,
                            false);
  std::vector<DataSource*> vpoSources{&s_oEnvironment.oSource};
  oManager.PopulateFromSourceData(vpoSources, false);
  oManager.ImportKmsfDocument(oDocument, kfValidate, std::vector<CXString>(), ValueId(DM::VAL_UNSPECIFIED),
                              AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, keAction);
  ByteBuffer oExported;
  oManager.ExportDataModelState(oExported, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  CHECK(oExported.size() > 12);
  return 0;
}
