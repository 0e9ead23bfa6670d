#pragma once
// The capability identifier of a setting, as the model's tests write it.
// One definition, so that test files compiled together in one batch do not
// each bring their own.
#include "DataModelIds.h"
#include "SettingIdentifier.h"

namespace ordantest {

inline SettingIdentifier Cap(const SettingIdentifier& kroSetting, DataModelIds::CapabilityTypeEnum eType) {
  return SettingIdentifier(kroSetting, eType);
}

}  // namespace ordantest
