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
inline constexpr int32_t kLastBuiltInValue = DM::VAL_LAST_BUILT_IN_ENUM_VALUE;

// media-type, among them the effective media types a user paper may
// resolve to
inline constexpr DM::tagValueEnum kStationery = DM::VAL_STATIONERY_6800;
inline constexpr DM::tagValueEnum kTransparency = DM::VAL_TRANSPARENCY_6801;
inline constexpr DM::tagValueEnum kPreCutTabs = DM::VAL_PRE_CUT_TABS_6803;
inline constexpr DM::tagValueEnum kFullCutTabs = DM::VAL_FULL_CUT_TABS_6804;
inline constexpr DM::tagValueEnum kLabels = DM::VAL_LABELS_6805;
inline constexpr DM::tagValueEnum kEnvelope = DM::VAL_ENVELOPE_6806;
inline constexpr DM::tagValueEnum kStationeryLetterhead = DM::VAL_STATIONERY_LETTERHEAD_6821;
inline constexpr DM::tagValueEnum kStationeryPrePrinted = DM::VAL_STATIONERY_PRE_PRINTED_6834;
inline constexpr DM::tagValueEnum kStationeryRecycled = DM::VAL_STATIONERY_RECYCLED_6839;
inline constexpr DM::tagValueEnum kOrderedStock = DM::VAL_KVND_ORDERED_STOCK_6865;
inline constexpr DM::tagValueEnum kPreCutTabsTextured = DM::VAL_PRE_CUT_TABS_TEXTURED_6879;
inline constexpr DM::tagValueEnum kFullCutTabsTextured = DM::VAL_FULL_CUT_TABS_TEXTURED_6880;
inline constexpr DM::tagValueEnum kOrderedTextured = DM::VAL_ORDERED_TEXTURED_6881;
inline constexpr DM::tagValueEnum kSynthetic = DM::VAL_SYNTHETIC_6882;
inline constexpr DM::tagValueEnum kTextured = DM::VAL_TEXTURED_6883;
// media-recycled, media-pre-printed
inline constexpr DM::tagValueEnum kRecycledStandard = DM::VAL_STANDARD_6910;
inline constexpr DM::tagValueEnum kRecycledNone = DM::VAL_NONE_6911;
inline constexpr DM::tagValueEnum kPrePrintedBlank = DM::VAL_BLANK;
// kvnd-media-sides-coated
inline constexpr DM::tagValueEnum kUncoated = DM::VAL_UNCOATED;
inline constexpr DM::tagValueEnum kOneSidedCoated = DM::VAL_ONE_SIDED_6981;
inline constexpr DM::tagValueEnum kTwoSidedCoated = DM::VAL_TWO_SIDED;

// A paper's integer as the store holds it: true when specified; 0 when the
// store has none. (Through a feature reference an absent count would be its
// default, which a printer paper's count, having no range, cannot give.)
bool ReadStoredInteger(const Settings& kroSettings, const SettingIdentifier& kroSetting, int& riValue);

}  // namespace NamedPaperMediaValues
