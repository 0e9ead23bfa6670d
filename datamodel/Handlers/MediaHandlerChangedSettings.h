#pragma once
// The media handler's set of the current settings that changed in one
// bundle, in the order of the setting identifiers; shared by its sources.
#include <set>

#include "MediaHandler.h"
#include "SettingIdentifier.h"

struct MediaHandler::ChangedSettings {
  std::set<SettingIdentifier> setIds;

  bool Contains(const SettingIdentifier& kro) const { return setIds.count(kro) != 0; }
};
