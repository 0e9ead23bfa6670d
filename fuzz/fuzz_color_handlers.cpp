// A printer's capabilities document (the colorant sets, rendering intents,
// gloss, white and multi-pass choices it offers) and a DEVMODE's private part
// both come from outside: the first is integrated into a model that has the
// colour handlers attached (highlight colour, colour effects, clear and white
// coats, the fifth colorant, the colour access PIN and the line weight), then
// the second, an attribute-bytes list, is imported as the job's DEVMODE part,
// which runs every handler's current-settings observers. Input: one byte for
// the import action, two for the document's length, the document, then the
// list. Only exceptions of the family may leave, and the model still exports
// its state.
#include <cstdint>
#include <memory>
#include <vector>

#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "ByteBuffer.h"
#include "DataModelFeatureServices.h"
#include "DvcfTranslator.h"
#include "ModelFuzzRig.h"
#include "OrdanException.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIAdditionalSpotColorantHandler.h"
#include "UIClearDryInkSubHandler.h"
#include "UIColorAccessPinHandler.h"
#include "UIColorEffectsHandler.h"
#include "UIColorHandler.h"
#include "UILineWeightAdjustmentHandler.h"
#include "UIWhiteCoatHandler.h"

namespace {

// Integrates the document as the printer's capabilities.
class ColorDocumentSource : public DataSource {
 public:
  explicit ColorDocumentSource(ByteBuffer oDocument) : m_oDocument(std::move(oDocument)) {}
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static modelfuzz::Environment s_oEnvironment("color-handlers", true);
  if (size < 3) return 0;
  const auto keAction = static_cast<AttributeTranslator::ImportListOfValuesActionEnum>(1 + data[0] % 3);
  const size_t kcDocument = std::min<size_t>(size - 3, static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8);
  ByteBuffer oDocument;
  oDocument.assign(data + 3, data + 3 + kcDocument);
  ByteBuffer oList;
  oList.assign(data + 3 + kcDocument, data + size);
  try {
    ColorDocumentSource oDevice(oDocument);
    UIColorHandler oColor(s_oEnvironment.oProductData);
    UIColorEffectsHandler oEffects(s_oEnvironment.oProductData);
    UIClearDryInkSubHandler oClear;
    UIWhiteCoatHandler oWhite;
    UIAdditionalSpotColorantHandler oSpot(s_oEnvironment.oProductData);
    UIColorAccessPinHandler oPin;
    UILineWeightAdjustmentHandler oLineWeight;
    std::vector<DataSource*> v{&s_oEnvironment.oSource, &oDevice, &oColor, &oEffects, &oClear,
                               &oWhite, &oSpot, &oPin, &oLineWeight};
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), s_oEnvironment.oLoader, nullptr, false,
                            false);
    oModel.PopulateFromSourceData(v, false);
    try {
      const AttributeBytesRawList koList(oList);
      const OdqUniquePtr<AttributeBytesListTranslator> kapo = oModel.GetAttributeBytesListTranslator(
          DataModelIds::FPE_DEVMODE_FEATURES, DataModelIds::IOECONTEXT_INCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
      if (kapo) {
        oModel.BeginMassSet();
        try {
          kapo->ImportSettings(koList, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, keAction);
        } catch (const OrdanException&) {
        }
        oModel.EndMassSet();
      }
    } catch (const OrdanException&) {
    }
    modelfuzz::CheckExportsItsState(oModel);
  } catch (const OrdanException&) {
  }
  return 0;
}
