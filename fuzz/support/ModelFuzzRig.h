#pragma once
// What the data-model targets share: a platform root of their own, the
// small printer's product strings and source, and a model populated by that
// source alone (or by another source, with or without the built-in ones)
// for every input.
#include <memory>
#include <vector>

#include "../../datamodel/datamodeldll/tests/SmallPrinterSource.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "ByteBuffer.h"
#include "DataModelManager.h"
#include "DvcfTranslator.h"
#include "OrdanException.h"
#include "SourceDataIntegratorInterfaces.h"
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

// Integrates a document from the input as the printer's capabilities.
class PrinterDocumentSource : public DataSource {
 public:
  explicit PrinterDocumentSource(ByteBuffer oDocument) : m_oDocument(std::move(oDocument)) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    try {
      const OdqUniquePtr<DvcfTranslator> kapo = ro.GetDvcfTranslator(DvcfTranslator::EDVCF_PRINTER);
      if (kapo)
        kapo->ImportFromBuffer(m_oDocument, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                               AttributeTranslator::E_ACTION_REPLACE);
    } catch (const OrdanException&) {
    }
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  ByteBuffer m_oDocument;
};

// An input of one byte for the import action, two for the document's
// length, the capabilities document, then an attribute-bytes list.
struct DocumentAndList {
  AttributeTranslator::ImportListOfValuesActionEnum eAction = AttributeTranslator::E_ACTION_REPLACE;
  ByteBuffer oDocument;
  ByteBuffer oList;
};

inline bool SplitDocumentAndList(const uint8_t* data, size_t size, DocumentAndList& ro) {
  if (size < 3) return false;
  ro.eAction = static_cast<AttributeTranslator::ImportListOfValuesActionEnum>(1 + data[0] % 3);
  const size_t kcDocument = std::min<size_t>(size - 3, static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8);
  ro.oDocument.assign(data + 3, data + 3 + kcDocument);
  ro.oList.assign(data + 3 + kcDocument, data + size);
  return true;
}

// Imports the list as the job's DEVMODE part in one mass set; only
// exceptions of the family may leave the import.
inline void ImportDevmodeList(DataModelManager& roModel, const ByteBuffer& kroList,
                              AttributeTranslator::ImportListOfValuesActionEnum eAction) {
  try {
    const AttributeBytesRawList koList(kroList);
    const OdqUniquePtr<AttributeBytesListTranslator> kapo = roModel.GetAttributeBytesListTranslator(
        DataModelIds::FPE_DEVMODE_FEATURES, DataModelIds::IOECONTEXT_INCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
    if (!kapo) return;
    roModel.BeginMassSet();
    try {
      kapo->ImportSettings(koList, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, eAction);
    } catch (const OrdanException&) {
    }
    roModel.EndMassSet();
  } catch (const OrdanException&) {
  }
}

}  // namespace modelfuzz
