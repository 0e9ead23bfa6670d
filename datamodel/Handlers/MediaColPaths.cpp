/*
 * Derives related paths from a setting's path, working on copies so that the identifier passed in
 * never changes.
 */
#include "MediaColPaths.h"

#include "MediaHandlerVocabulary.h"
#include "SettingIdentifier.h"

namespace MediaColPaths {

SettingIdentifier GetMediaColContext(const SettingIdentifier& kroSetting) {
  // The job level has no parent to step to, so it is answered before any context is taken.
  if (kroSetting.IsFeatJob()) return SettingIdentifier();
  const DataModelIds::tagFeatureEnum eLeaf = kroSetting.GetLeafFeatureEnum();
  SettingIdentifier oContext = kroSetting.GetContextCopy();
  if (eLeaf == MediaHandlerVocabulary::kMedia || eLeaf == MediaHandlerVocabulary::kMediaCol) return oContext;
  // For X/media-col/media-type the first step gives X/media-col and this one X.
  return oContext.GetContextCopy();
}

bool PathHolds(const SettingIdentifier& kroSetting, DataModelIds::tagFeatureEnum eFeature) {
  for (const auto& krPair : kroSetting.GetFeatIndexPairs())
    if (krPair.first == eFeature) return true;
  return false;
}

SettingIdentifier Sibling(const SettingIdentifier& kroSetting, DataModelIds::tagFeatureEnum eFeature) {
  SettingIdentifier oSibling(kroSetting);
  oSibling.SetFeatureId(eFeature);
  return oSibling;
}

}  // namespace MediaColPaths
