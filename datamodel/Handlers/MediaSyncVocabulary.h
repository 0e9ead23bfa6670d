#pragma once
// The two path tests the media type, media name and imported media
// collection handlers share.
#include "DataModelVocabulary.h"
#include "FeatureId.h"
#include "SettingIdentifier.h"

namespace MediaSyncVocabulary {

// The feature occurs anywhere in the setting's path.
inline bool PathHas(const SettingIdentifier& kroSetting, DataModelIds::tagFeatureEnum eFeature) {
  return kroSetting.Contains(FeatureId(eFeature));
}

// The setting with its last feature replaced.
inline SettingIdentifier Sibling(const SettingIdentifier& kroSetting, DataModelIds::tagFeatureEnum eFeature) {
  return SettingIdentifier(kroSetting.GetContextCopy(), eFeature);
}

}  // namespace MediaSyncVocabulary
