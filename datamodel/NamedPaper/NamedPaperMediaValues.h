#pragma once
// What the named-paper copy and checks read from the store.

class Settings;
class SettingIdentifier;

namespace NamedPaperMediaValues {

// A paper's integer as the store holds it: true when specified; 0 when the
// store has none. (Through a feature reference an absent count would be its
// default, which a printer paper's count, having no range, cannot give.)
bool ReadStoredInteger(const Settings& kroSettings, const SettingIdentifier& kroSetting, int& riValue);

}  // namespace NamedPaperMediaValues
