#include "UIMoreColorAdjustmentsHandler.h"

#include "DataModelIds.h"
#include "FeatureId.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace {

struct McEntry {
  int aiDialogs[2];
  int iObjectType, iSpotEmulation, iSourceSpace;
};
constexpr McEntry kaMcDialogs[] = {
    {{188, 195}, DM::VAL_CUSTOM_OBJECT_TYPE_TEXT_AND_GRAPHICS, DM::VAL_CUSTOM_SPOT_EMULATION_NO, DM::VAL_CUSTOM_SOURCE_SPACE_RGB},
    {{189, 196}, DM::VAL_CUSTOM_OBJECT_TYPE_IMAGES, DM::VAL_CUSTOM_SPOT_EMULATION_NO, DM::VAL_CUSTOM_SOURCE_SPACE_RGB},
    {{192, 197}, DM::VAL_CUSTOM_OBJECT_TYPE_TEXT_AND_GRAPHICS, DM::VAL_CUSTOM_SPOT_EMULATION_NO, DM::VAL_CUSTOM_SOURCE_SPACE_CMYK},
    {{193, 198}, DM::VAL_CUSTOM_OBJECT_TYPE_IMAGES, DM::VAL_CUSTOM_SPOT_EMULATION_NO, DM::VAL_CUSTOM_SOURCE_SPACE_CMYK},
    {{190, 199}, DM::VAL_CUSTOM_OBJECT_TYPE_TEXT_AND_GRAPHICS, DM::VAL_CUSTOM_SPOT_EMULATION_YES, DM::VAL_UNSPECIFIED},
    {{191, 200}, DM::VAL_CUSTOM_OBJECT_TYPE_IMAGES, DM::VAL_CUSTOM_SPOT_EMULATION_YES, DM::VAL_UNSPECIFIED},
    {{201, 201}, DM::VAL_CUSTOM_OBJECT_TYPE_TEXT_AND_GRAPHICS, DM::VAL_CUSTOM_SPOT_EMULATION_NO, DM::VAL_CUSTOM_SOURCE_SPACE_CIE},
    {{202, 202}, DM::VAL_CUSTOM_OBJECT_TYPE_IMAGES, DM::VAL_CUSTOM_SPOT_EMULATION_NO, DM::VAL_CUSTOM_SOURCE_SPACE_CIE},
    {{203, 203}, DM::VAL_CUSTOM_OBJECT_TYPE_TEXT_AND_GRAPHICS, DM::VAL_CUSTOM_SPOT_EMULATION_NO, DM::VAL_CUSTOM_SOURCE_SPACE_MONOCHROME},
    {{204, 204}, DM::VAL_CUSTOM_OBJECT_TYPE_IMAGES, DM::VAL_CUSTOM_SPOT_EMULATION_NO, DM::VAL_CUSTOM_SOURCE_SPACE_MONOCHROME},
};

int McNum(const ValueId& kro) { return static_cast<int>(kro.GetValueEnum()); }
// The first value of a list of options, unspecified when it is empty.
int McFirst(const ListOfFeaturesRef& kroEntry, int iList) {
  const ListOfValuesRef koList = kroEntry.GetListOfValues(FeatureId(static_cast<DM::tagFeatureEnum>(iList)));
  if (koList.GetNumItems() == 0) return DM::VAL_UNSPECIFIED;
  return McNum(koList.GetOptionFeature(0).GetValue());
}

}  // namespace

UIMoreColorAdjustmentsHandler::UIMoreColorAdjustmentsHandler(int32_t iDialog, DataModelFeatureServices* pFeatureServices,
                                                             ListOfFeaturesRef oRoot)
    : m_iDialog(iDialog), m_pFeatureServices(pFeatureServices), m_oRoot(oRoot), m_oAdjustment(std::move(oRoot)) {}

UIMoreColorAdjustmentsHandler::~UIMoreColorAdjustmentsHandler() = default;

int UIMoreColorAdjustmentsHandler::GetCollectionIndex(ValueId& roObjectType, ValueId& roSpotEmulation, ValueId& roSourceSpace) {
  roObjectType = roSpotEmulation = roSourceSpace = ValueId(DM::VAL_UNSPECIFIED);
  const McEntry* kpEntry = nullptr;
  for (const McEntry& kr : kaMcDialogs)
    if (kr.aiDialogs[0] == m_iDialog || kr.aiDialogs[1] == m_iDialog) kpEntry = &kr;
  if (kpEntry == nullptr) {
    X_ASSERT(false, u"Unknown Dialog ID");
    return -1;
  }
  roObjectType = ValueId(static_cast<DM::tagValueEnum>(kpEntry->iObjectType));
  roSpotEmulation = ValueId(static_cast<DM::tagValueEnum>(kpEntry->iSpotEmulation));
  roSourceSpace = ValueId(static_cast<DM::tagValueEnum>(kpEntry->iSourceSpace));
  ListOfValuesRef oList = m_oRoot.GetListOfValues(FeatureId(DM::FEAT_ADJUST_CUSTOM_COLOR_COL));
  const unsigned int kuiItems = oList.GetNumItems();
  if (kuiItems > 0 && !oList.IsSpecified()) oList.SetIsSpecified(true, false);
  for (unsigned int n = 0; n < kuiItems; ++n) {
    const ListOfFeaturesRef koItem = oList.GetListOfFeatures(n);
    if (McFirst(koItem, DM::FEAT_CUSTOM_OBJECT_TYPE) != kpEntry->iObjectType) continue;
    if (McNum(koItem.GetOptionFeature(FeatureId(DM::FEAT_CUSTOM_SPOT_EMULATION)).GetValue()) !=
        kpEntry->iSpotEmulation)
      continue;
    // A spot-emulation entry matches whatever its source spaces are.
    if (kpEntry->iSpotEmulation != DM::VAL_CUSTOM_SPOT_EMULATION_YES &&
        McFirst(koItem, DM::FEAT_CUSTOM_SOURCE_SPACE) != kpEntry->iSourceSpace)
      continue;
    return static_cast<int>(n);
  }
  return -1;
}

ListOfFeaturesRef UIMoreColorAdjustmentsHandler::GetAdjustmentCollection() {
  ValueId oObjectType, oSpotEmulation, oSourceSpace;
  const int kiIndex = GetCollectionIndex(oObjectType, oSpotEmulation, oSourceSpace);
  const ListOfValuesRef koList = m_oRoot.GetListOfValues(FeatureId(DM::FEAT_ADJUST_CUSTOM_COLOR_COL));
  if (kiIndex >= 0) {
    m_oAdjustment = koList.GetListOfFeatures(static_cast<unsigned int>(kiIndex));
    m_oAdjustment.GetOptionFeature(FeatureId(DM::FEAT_PRIV_MORE_COLOR_ADJUSTMENTS))
        .SetValue(ValueId(DM::VAL_PRIV_MORE_COLOR_ADJUSTMENTS_USE_MORE_ADJUSTMENTS), true, false);
    return m_oAdjustment;
  }
  if (McNum(oObjectType) == DM::VAL_UNSPECIFIED) return m_oAdjustment;  // not one of the dialogs
  ListOfFeaturesRef oItem = koList.CreateListOfFeatures();
  oItem.GetListOfValues(FeatureId(DM::FEAT_CUSTOM_OBJECT_TYPE))
      .CreateOptionFeature()
      .SetValue(oObjectType, true, false);
  oItem.GetOptionFeature(FeatureId(DM::FEAT_CUSTOM_SPOT_EMULATION)).SetValue(oSpotEmulation, true, false);
  const ListOfValuesRef koSpaces = oItem.GetListOfValues(FeatureId(DM::FEAT_CUSTOM_SOURCE_SPACE));
  if (McNum(oSpotEmulation) == DM::VAL_CUSTOM_SPOT_EMULATION_YES) {
    for (int i : {DM::VAL_CUSTOM_SOURCE_SPACE_MONOCHROME, DM::VAL_CUSTOM_SOURCE_SPACE_RGB, DM::VAL_CUSTOM_SOURCE_SPACE_CMYK, DM::VAL_CUSTOM_SOURCE_SPACE_CIE})
      koSpaces.CreateOptionFeature().SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
  } else {
    koSpaces.CreateOptionFeature().SetValue(oSourceSpace, true, false);
  }
  // Written as unspecified rather than left out: a missing marker would read
  // as its default, and the dialog's check box would show it in use.
  oItem.GetOptionFeature(FeatureId(DM::FEAT_PRIV_MORE_COLOR_ADJUSTMENTS))
      .SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  m_oAdjustment = oItem;
  return m_oAdjustment;
}

void UIMoreColorAdjustmentsHandler::processOK() {
  const OptionFeatureRef koMarker =
      m_oAdjustment.GetOptionFeature(FeatureId(DM::FEAT_PRIV_MORE_COLOR_ADJUSTMENTS));
  if (koMarker.IsSpecified() && McNum(koMarker.GetValue()) != DM::VAL_UNSPECIFIED) return;
  ValueId oObjectType, oSpotEmulation, oSourceSpace;
  const int iIndex = GetCollectionIndex(oObjectType, oSpotEmulation, oSourceSpace);
  X_ASSERT((iIndex >= 0), u"No custom color adjustment data instance found for this dialog!");
  if (iIndex >= 0)
    m_oRoot.GetListOfValues(FeatureId(DM::FEAT_ADJUST_CUSTOM_COLOR_COL))
        .DeleteItem(static_cast<unsigned int>(iIndex));
}
