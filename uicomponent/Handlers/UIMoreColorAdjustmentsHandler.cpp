#include "UIMoreColorAdjustmentsHandler.h"

#include "DataModelIds.h"
#include "FeatureId.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace {

constexpr int kiMcList = DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL;
constexpr int kiMcObjectType = DM::FEAT_CUSTOM_OBJECT_TYPE;
constexpr int kiMcSpotEmulation = DM::FEAT_CUSTOM_SPOT_EMULATION;
constexpr int kiMcSourceSpace = DM::FEAT_CUSTOM_SOURCE_SPACE;
constexpr int kiMcMarker = DM::FEAT_KVND_PRIV_MORE_COLOR_ADJUSTMENTS;
constexpr int kiMcTextAndGraphics = DM::VAL_TEXT_AND_GRAPHICS;
constexpr int kiMcImages = DM::VAL_IMAGES_9635;
constexpr int kiMcNo = DM::VAL_NO_9640;
constexpr int kiMcYes = DM::VAL_YES_9641;
constexpr int kiMcRgb = DM::VAL_RGB;
constexpr int kiMcCmyk = DM::VAL_CMYK;
constexpr int kiMcCie = DM::VAL_CIE;
constexpr int kiMcMonochrome = DM::VAL_MONOCHROME;
constexpr int kiMcInUse = DataModelIds::VAL_KVND_USE_MORE_ADJUSTMENTS;

struct McEntry {
  int aiDialogs[2];
  int iObjectType, iSpotEmulation, iSourceSpace;
};
constexpr McEntry kaMcDialogs[] = {
    {{188, 195}, kiMcTextAndGraphics, kiMcNo, kiMcRgb},   {{189, 196}, kiMcImages, kiMcNo, kiMcRgb},
    {{192, 197}, kiMcTextAndGraphics, kiMcNo, kiMcCmyk},  {{193, 198}, kiMcImages, kiMcNo, kiMcCmyk},
    {{190, 199}, kiMcTextAndGraphics, kiMcYes, DM::VAL_UNSPECIFIED},
    {{191, 200}, kiMcImages, kiMcYes, DM::VAL_UNSPECIFIED},
    {{201, 201}, kiMcTextAndGraphics, kiMcNo, kiMcCie},   {{202, 202}, kiMcImages, kiMcNo, kiMcCie},
    {{203, 203}, kiMcTextAndGraphics, kiMcNo, kiMcMonochrome}, {{204, 204}, kiMcImages, kiMcNo, kiMcMonochrome},
};

FeatureId McF(int i) { return FeatureId(static_cast<DM::tagFeatureEnum>(i)); }
ValueId McV(int i) { return ValueId(static_cast<DM::tagValueEnum>(i)); }
int McNum(const ValueId& kro) { return static_cast<int>(kro.GetValueEnum()); }
// The first value of a list of options, unspecified when it is empty.
int McFirst(const ListOfFeaturesRef& kroEntry, int iList) {
  const ListOfValuesRef koList = kroEntry.GetListOfValues(McF(iList));
  if (koList.GetNumItems() == 0) return DM::VAL_UNSPECIFIED;
  return McNum(koList.GetOptionFeature(0).GetValue());
}

}  // namespace

UIMoreColorAdjustmentsHandler::UIMoreColorAdjustmentsHandler(int32_t iDialog, DataModelFeatureServices* pFeatureServices,
                                                             ListOfFeaturesRef oRoot)
    : m_iDialog(iDialog), m_pFeatureServices(pFeatureServices), m_oRoot(oRoot), m_oAdjustment(std::move(oRoot)) {}

UIMoreColorAdjustmentsHandler::~UIMoreColorAdjustmentsHandler() = default;

int UIMoreColorAdjustmentsHandler::GetCollectionIndex(ValueId& roObjectType, ValueId& roSpotEmulation, ValueId& roSourceSpace) {
  roObjectType = roSpotEmulation = roSourceSpace = McV(DM::VAL_UNSPECIFIED);
  const McEntry* kpEntry = nullptr;
  for (const McEntry& kr : kaMcDialogs)
    if (kr.aiDialogs[0] == m_iDialog || kr.aiDialogs[1] == m_iDialog) kpEntry = &kr;
  if (kpEntry == nullptr) {
    X_ASSERT(false, u"Unknown Dialog ID");
    return -1;
  }
  roObjectType = McV(kpEntry->iObjectType);
  roSpotEmulation = McV(kpEntry->iSpotEmulation);
  roSourceSpace = McV(kpEntry->iSourceSpace);
  ListOfValuesRef oList = m_oRoot.GetListOfValues(McF(kiMcList));
  const unsigned int kuiItems = oList.GetNumItems();
  if (kuiItems > 0 && !oList.IsSpecified()) oList.SetIsSpecified(true, false);
  for (unsigned int n = 0; n < kuiItems; ++n) {
    const ListOfFeaturesRef koItem = oList.GetListOfFeatures(n);
    if (McFirst(koItem, kiMcObjectType) != kpEntry->iObjectType) continue;
    if (McNum(koItem.GetOptionFeature(McF(kiMcSpotEmulation)).GetValue()) != kpEntry->iSpotEmulation) continue;
    // A spot-emulation entry matches whatever its source spaces are.
    if (kpEntry->iSpotEmulation != kiMcYes && McFirst(koItem, kiMcSourceSpace) != kpEntry->iSourceSpace) continue;
    return static_cast<int>(n);
  }
  return -1;
}

ListOfFeaturesRef UIMoreColorAdjustmentsHandler::GetAdjustmentCollection() {
  ValueId oObjectType, oSpotEmulation, oSourceSpace;
  const int kiIndex = GetCollectionIndex(oObjectType, oSpotEmulation, oSourceSpace);
  const ListOfValuesRef koList = m_oRoot.GetListOfValues(McF(kiMcList));
  if (kiIndex >= 0) {
    m_oAdjustment = koList.GetListOfFeatures(static_cast<unsigned int>(kiIndex));
    m_oAdjustment.GetOptionFeature(McF(kiMcMarker)).SetValue(McV(kiMcInUse), true, false);
    return m_oAdjustment;
  }
  if (McNum(oObjectType) == DM::VAL_UNSPECIFIED) return m_oAdjustment;  // not one of the dialogs
  ListOfFeaturesRef oItem = koList.CreateListOfFeatures();
  oItem.GetListOfValues(McF(kiMcObjectType)).CreateOptionFeature().SetValue(oObjectType, true, false);
  oItem.GetOptionFeature(McF(kiMcSpotEmulation)).SetValue(oSpotEmulation, true, false);
  const ListOfValuesRef koSpaces = oItem.GetListOfValues(McF(kiMcSourceSpace));
  if (McNum(oSpotEmulation) == kiMcYes) {
    for (int i : {kiMcMonochrome, kiMcRgb, kiMcCmyk, kiMcCie}) koSpaces.CreateOptionFeature().SetValue(McV(i), true, false);
  } else {
    koSpaces.CreateOptionFeature().SetValue(oSourceSpace, true, false);
  }
  // Written as unspecified rather than left out: a missing marker would read
  // as its default, and the dialog's check box would show it in use.
  oItem.GetOptionFeature(McF(kiMcMarker)).SetValue(McV(DM::VAL_UNSPECIFIED), true, false);
  m_oAdjustment = oItem;
  return m_oAdjustment;
}

void UIMoreColorAdjustmentsHandler::processOK() {
  const OptionFeatureRef koMarker = m_oAdjustment.GetOptionFeature(McF(kiMcMarker));
  if (koMarker.IsSpecified() && McNum(koMarker.GetValue()) != DM::VAL_UNSPECIFIED) return;
  ValueId oObjectType, oSpotEmulation, oSourceSpace;
  const int iIndex = GetCollectionIndex(oObjectType, oSpotEmulation, oSourceSpace);
  X_ASSERT(iIndex >= 0, u"No custom color adjustment data instance found for this dialog!");
  if (iIndex >= 0) m_oRoot.GetListOfValues(McF(kiMcList)).DeleteItem(static_cast<unsigned int>(iIndex));
}
