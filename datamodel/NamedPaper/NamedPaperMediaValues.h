#pragma once
// The media values the named-paper copy, checks and capability
// declarations name (the dictionaries hold their keywords).
#include "DataModelIds.h"

class Settings;
class SettingIdentifier;

namespace NamedPaperMediaValues {

namespace DM = DataModelIds;

constexpr DM::tagValueEnum V(int32_t n) { return static_cast<DM::tagValueEnum>(n); }

// Values above this one were made at run time (names a printer or a user made).
inline constexpr int32_t kLastBuiltInValue = DM::VAL_FIRST_DYNAMIC_ENUM_VALUE - 1;

// media-type, among them the effective media types a user paper may
// resolve to
inline constexpr DM::tagValueEnum kStationery = V(6800);
inline constexpr DM::tagValueEnum kTransparency = V(6801);
inline constexpr DM::tagValueEnum kPreCutTabs = V(6803);
inline constexpr DM::tagValueEnum kFullCutTabs = V(6804);
inline constexpr DM::tagValueEnum kLabels = V(6805);
inline constexpr DM::tagValueEnum kEnvelope = V(6806);
inline constexpr DM::tagValueEnum kStationeryLetterhead = V(6821);
inline constexpr DM::tagValueEnum kStationeryPrePrinted = V(6834);
inline constexpr DM::tagValueEnum kStationeryRecycled = V(6839);
inline constexpr DM::tagValueEnum kOrderedStock = V(6865);
inline constexpr DM::tagValueEnum kPreCutTabsTextured = V(6879);
inline constexpr DM::tagValueEnum kFullCutTabsTextured = V(6880);
inline constexpr DM::tagValueEnum kOrderedTextured = V(6881);
inline constexpr DM::tagValueEnum kSynthetic = V(6882);
inline constexpr DM::tagValueEnum kTextured = V(6883);
// media-recycled, media-pre-printed
inline constexpr DM::tagValueEnum kRecycledStandard = V(6910);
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
