#pragma once
// Paths around a media collection that several handlers form alike.
#include "DataModelIds.h"

class SettingIdentifier;

namespace MediaColPaths {

// The context that holds the media collection a setting belongs to: the
// parent of X/media and X/media-col, the grandparent of anything else; the
// job level stays the job level. (The media name capabilities' rule.)
SettingIdentifier GetMediaColContext(const SettingIdentifier& kroSetting);
// True when the feature occurs anywhere in the path.
bool PathHolds(const SettingIdentifier& kroSetting, DataModelIds::tagFeatureEnum eFeature);
// The setting with its last feature replaced (the job level gains it).
SettingIdentifier Sibling(const SettingIdentifier& kroSetting, DataModelIds::tagFeatureEnum eFeature);

}  // namespace MediaColPaths
