/*
 * Builds setting paths and reads paper values for the paper molecules. The path helpers differ
 * only in where a path starts: at a molecule's context, at the top, or inside one tray. The
 * readers turn a null service pointer or an unreadable value into a neutral result, so callers can
 * compare values without checking for errors first.
 */
#include "UIPaperMoleculeSupport.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandler.h"
#include "OptionFeatureRef.h"
#include "PageSize.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace UIPaperMolecules {

// Works on its own identifier, starting from the context's path. Features are appended in list
// order, so the outermost must come first.
SettingIdentifier inContext(const ListOfFeaturesRef& kroContext, std::initializer_list<int> ilFeatures) {
  SettingIdentifier o(kroContext.GetFeatureIdWithContextRef());
  for (int i : ilFeatures) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

SettingIdentifier fromTop(std::initializer_list<int> ilFeatures) {
  SettingIdentifier o;
  for (int i : ilFeatures) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

// uiTray counts from 0 and belongs to the collection element; the features that follow are looked
// up inside that tray.
SettingIdentifier inTray(unsigned uiTray, std::initializer_list<int> ilFeatures) {
  SettingIdentifier o;
  o.PushFeature(DM::FEAT_INPUT_TRAYS_COL, uiTray);
  for (int i : ilFeatures) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

// Null services, an unsupported feature and a failed read all give VAL_UNSPECIFIED, so a caller
// cannot tell them apart.
int optionValue(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  if (p == nullptr) return DM::VAL_UNSPECIFIED;
  ValueId oValue;
  if (!p->GetOptionFeature(kro).GetValue(oValue, DM::E_UNSUPPORTED_OK)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(oValue.GetValueEnum());
}

int effectiveSize(DataModelFeatureServices* p, const ListOfFeaturesRef& kroContext) {
  return optionValue(p, inContext(kroContext, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                               DM::FEAT_MEDIA_SIZE_OPTION}));
}

int effectiveType(DataModelFeatureServices* p, const ListOfFeaturesRef& kroContext) {
  return optionValue(
      p, inContext(kroContext, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}));
}

// Unlike size and type, colour is read from the media collection directly, not from the effective
// one.
int paperColour(DataModelFeatureServices* p, const ListOfFeaturesRef& kroContext) {
  return optionValue(p, inContext(kroContext, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}));
}

// True only if the read succeeds and the value is true; a failed read counts as false.
bool booleanValue(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  if (p == nullptr) return false;
  bool f = false;
  return p->GetBooleanFeature(kro).GetValue(f, DM::E_UNSUPPORTED_OK) && f;
}

// A cross-cast: services that do not also implement the integrator interfaces, or a null pointer,
// give null. The handler stays owned by the services.
MediaHandler* mediaHandler(DataModelFeatureServices* p) {
  auto* pInterfaces = dynamic_cast<SourceDataIntegratorInterfaces*>(p);
  return pInterfaces != nullptr ? &pInterfaces->GetMediaHandler() : nullptr;
}

CXString pageSizeText(DataModelFeatureServices* p, int iPageSize) {
  MediaHandler* pMedia = mediaHandler(p);
  if (pMedia == nullptr || iPageSize == DM::VAL_UNSPECIFIED) return CXString();
  return pMedia->GetPageSize(ValueId(static_cast<DM::tagValueEnum>(iPageSize))).GetDisplayString();
}

}  // namespace UIPaperMolecules
