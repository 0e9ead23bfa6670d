#pragma once
// What the data-model targets share: a platform root of their own, the
// small printer's product strings and source, and a model populated by that
// source alone (or by another source, with or without the built-in ones)
// for every input.
#include <memory>
#include <vector>

#include "../../datamodel/datamodeldll/tests/SmallPrinterSource.h"
#include "ByteBuffer.h"
#include "DataModelManager.h"
#include "FuzzSupport.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "TextResourceLoader.h"

namespace modelfuzz {

struct Environment {
  // With fEnglishTexts the reports are made from the English texts.
  Environment(const char* pszRootName, bool fEnglishTexts) {
    fuzzsupport::MakePlatformRoot(pszRootName, false);
    if (fEnglishTexts) TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  }
  // A document-mode model freshly populated by the small printer's source.
  std::unique_ptr<DataModelManager> PopulatedModel() { return PopulatedModel(oSource, false); }
  // The same by another source, which outlives the model.
  std::unique_ptr<DataModelManager> PopulatedModel(DataSource& roSource, bool fWithBuiltInDataSources) {
    auto apoManager = std::make_unique<DataModelManager>(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"),
                                                         oLoader, nullptr, false, false);
    std::vector<DataSource*> vpoSources{&roSource};
    apoManager->PopulateFromSourceData(vpoSources, fWithBuiltInDataSources);
    return apoManager;
  }

  ProductData oProductData;
  ProductStringLoader oLoader{oProductData};
  smallprinter::SmallPrinterSource oSource{1};
};

// Whatever the input did, the model still exports its whole state.
inline void CheckExportsItsState(DataModelManager& roManager) {
  ByteBuffer oExported;
  roManager.ExportDataModelState(oExported, DataModelIds::FPE_ALL_FEATURES, DataModelIds::IOECONTEXT_INCLUSIVE,
                                 DataModelIds::IOEFE_INCLUSIVE);
  CHECK(oExported.size() > 12);
}

}  // namespace modelfuzz
