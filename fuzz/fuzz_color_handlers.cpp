// A printer's capabilities document (the colorant sets, rendering intents,
// gloss, white and multi-pass choices it offers) and a DEVMODE's private part
// both come from outside: the first is integrated into a model that has the
// colour handlers attached (highlight colour, colour effects, clear and white
// coats, the fifth colorant, the colour access PIN and the line weight), then
// the second, an attribute-bytes list, is imported as the job's DEVMODE part,
// which runs every handler's current-settings observers. The same list is
// then taken as the interface's writes: imported over every feature (the
// private interface features among them) outside a mass set, and each of its
// top-level records naming a supported feature with an option, integer or
// Boolean value written on its own, as a control writes it, and the custom
// colour dialogs confirmed; so each handler's interface-to-model observers
// run on settings it did not choose.
// Input: one byte for the import action, two for the document's length, the
// document, then the list. Only exceptions of the family may leave, and the
// model still exports its state.
#include <cstdint>
#include <memory>
#include <vector>

#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "IntegerFeatureRef.h"
#include "OptionFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "UIEventIds.h"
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

// At most this many records are written one by one.
constexpr int kiMostWrites = 64;

void WriteEachAsTheInterface(DataModelManager& roModel, const ByteBuffer& kroList) {
  try {
    const AttributeBytesRawList koList(kroList);
    const std::unique_ptr<AttributeBytesListIterator> kapoIterator = koList.GetIterator();
    for (int i = 0; i < kiMostWrites && koList.IsValid(*kapoIterator); ++i) {
      const AttributeBytes koRecord = koList.GetNextAttributeBytes(*kapoIterator);
      const AttributeBytesId& kroId = koRecord.GetAttributeBytesId();
      if (kroId.GetAttributeBytesIdType() != AttributeBytesId::ABIDE_FEATURE) continue;
      const SettingIdentifier koSetting(static_cast<DataModelIds::tagFeatureEnum>(
          static_cast<const AttributeBytesFeatureId&>(kroId).GetFeatureId()));
      try {
        if (!roModel.IsFeatureSupported(koSetting, true)) continue;
        const AttributeBytesValue& kroValue = koRecord.GetAttributeBytesValue();
        switch (kroValue.GetAttributeBytesValueType()) {
          case AttributeBytesValue::ABVTE_OPTION: {
            const auto& kroOption = static_cast<const AttributeBytesOptionValue&>(kroValue);
            if (kroOption.GetValue().GetAttributeBytesIdType() != AttributeBytesId::ABIDE_VALUE) break;
            roModel.GetOptionFeature(koSetting).SetValue(
                ValueId(static_cast<DataModelIds::tagValueEnum>(kroOption.GetValueIdValue().GetValueId())), true, false);
            break;
          }
          case AttributeBytesValue::ABVTE_INTEGER:
            roModel.GetIntegerFeature(koSetting).SetValue(static_cast<const AttributeBytesIntegerValue&>(kroValue).GetValue());
            break;
          case AttributeBytesValue::ABVTE_BOOLEAN:
            roModel.GetBooleanFeature(koSetting).SetValue(static_cast<const AttributeBytesBooleanValue&>(kroValue).GetValue());
            break;
          default:
            break;
        }
      } catch (const OrdanException&) {
      }
    }
  } catch (const OrdanException&) {
  }
}

// The custom colour dialogs' OK: the event that makes each supported custom
// colour number the highlight option.
void ConfirmTheCustomColours(DataModelManager& roModel) {
  for (const DataModelIds::tagFeatureEnum keNumber :
       {DataModelIds::FEAT_PRIV_UI_CUSTOM_MAPPING_COLOR,
        DataModelIds::FEAT_PRIV_UI_CUSTOM_PRINTING_COLOR}) {
    try {
      const SettingIdentifier koSetting(keNumber);
      if (!roModel.IsFeatureSupported(koSetting, true)) continue;
      int iAfterOk = 1;
      roModel.ProcessEvent(EventWithFeatureNotification(
          EventId(DataModelIds::EVENT_UPDATE_ORDAN_CUSTOM_COLOR), koSetting, &iAfterOk));
    } catch (const OrdanException&) {
    }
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
    WriteEachAsTheInterface(oModel, oInput.oList);
    ConfirmTheCustomColours(oModel);
    modelfuzz::CheckExportsItsState(oModel);
  } catch (const OrdanException&) {
  }
  return 0;
}
