#pragma once
// The media values the named-paper copy and checks compare with (the
// dictionaries hold their keywords).
#include "DataModelIds.h"

class Settings;
class SettingIdentifier;

namespace NamedPaperMediaValues {

namespace DM = DataModelIds;

constexpr DM::tagValueEnum V(int32_t n) { return static_cast<DM::tagValueEnum>(n); }

// Values above this one were made at run time (names a printer or a user made).
inline constexpr int32_t kLastBuiltInValue = DM::VAL_FIRST_DYNAMIC_ENUM_VALUE - 1;

// media-type
inline constexpr DM::tagValueEnum kPreCutTabs = V(6803);
inline constexpr DM::tagValueEnum kOrderedStock = V(6865);
inline constexpr DM::tagValueEnum kPreCutTabsTextured = V(6879);
inline constexpr DM::tagValueEnum kOrderedTextured = V(6881);
// media-recycled, media-pre-printed
inline constexpr DM::tagValueEnum kRecycledNone = V(6911);
inline constexpr DM::tagValueEnum kPrePrintedBlank = V(6891);
// kvnd-media-sides-coated
inline constexpr DM::tagValueEnum kUncoated = V(6980);
inline constexpr DM::tagValueEnum kOneSidedCoated = V(6981);
inline constexpr DM::tagValueEnum kTwoSidedCoated = V(6982);

// A paper's integer as the store holds it: true when specified; 0 when the
// store has none. (Through a feature reference an absent count would be its
// default, which a printer paper's count, having no range, cannot give.)
bool ReadStoredInteger(const Settings& kroSettings, const SettingIdentifier& kroSetting, int& riValue);

}  // namespace NamedPaperMediaValues
