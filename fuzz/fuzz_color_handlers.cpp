// A printer's capabilities document (the colorant sets, rendering intents,
// gloss, white and multi-pass choices it offers) and a DEVMODE's private part
// both come from outside: the first is integrated into a model that has the
// colour handlers attached (highlight colour, colour effects, clear and white
// coats, the fifth colorant, the colour access PIN and the line weight), then
// the second, an attribute-bytes list, is imported as the job's DEVMODE part,
// which runs every handler's current-settings observers. The same list is
// then taken as the interface's writes: imported over every feature (the
// private interface features among them) outside a mass set, so each
// handler's interface-to-model observers run on settings it did not choose.
// Input: one byte for the import action, two for the document's length, the
// document, then the list. Only exceptions of the family may leave, and the
// model still exports its state.
#include <cstdint>
#include <memory>
#include <vector>

#include "ByteBuffer.h"
#include "DataModelFeatureServices.h"
#include "ModelFuzzRig.h"
#include "OrdanException.h"
#include "UIAdditionalSpotColorantHandler.h"
#include "UIClearDryInkSubHandler.h"
#include "UIColorAccessPinHandler.h"
#include "UIColorEffectsHandler.h"
#include "UIColorHandler.h"
#include "UILineWeightAdjustmentHandler.h"
#include "UIWhiteCoatHandler.h"

namespace {

void ImportAsInterfaceWrites(DataModelManager& roModel, const ByteBuffer& kroList,
                             AttributeTranslator::ImportListOfValuesActionEnum eAction) {
  try {
    const AttributeBytesRawList koList(kroList);
    const OdqUniquePtr<AttributeBytesListTranslator> kapo = roModel.GetAttributeBytesListTranslator(
        DataModelIds::FPE_ALL_FEATURES, DataModelIds::IOECONTEXT_INCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
    if (kapo) kapo->ImportSettings(koList, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, eAction);
  } catch (const OrdanException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static modelfuzz::Environment s_oEnvironment("color-handlers", true);
  modelfuzz::DocumentAndList oInput;
  if (!modelfuzz::SplitDocumentAndList(data, size, oInput)) return 0;
  try {
    modelfuzz::PrinterDocumentSource oDevice(oInput.oDocument);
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
    modelfuzz::ImportDevmodeList(oModel, oInput.oList, oInput.eAction);
    ImportAsInterfaceWrites(oModel, oInput.oList, oInput.eAction);
    modelfuzz::CheckExportsItsState(oModel);
  } catch (const OrdanException&) {
  }
  return 0;
}
