#pragma once
// The feature and value numbers of the data model that the insertion code
// reads and writes, named once for its sources.
#include "DataModelIds.h"
#include "PlatformTypes.h"

namespace xpsinsertionids {

inline DataModelIds::tagValueEnum V(LONG l) { return static_cast<DataModelIds::tagValueEnum>(l); }
inline DataModelIds::tagFeatureEnum F(LONG l) { return static_cast<DataModelIds::tagFeatureEnum>(l); }

// features
constexpr LONG FEAT_KVND_JOB_TYPE = 36;
constexpr LONG FEAT_JOB_NAME = 78;
constexpr LONG FEAT_SIDES = 46;
constexpr LONG FEAT_PRINT_QUALITY_LEVEL = 52;
constexpr LONG FEAT_SAVE_DISPOSITION = 63;
constexpr LONG FEAT_SAVE_NAME = 65;
constexpr LONG FEAT_SAVE_LOCATION = 66;
constexpr LONG FEAT_KVND_PAGE_ROTATION = 88;
constexpr LONG FEAT_COLOR_EFFECTS_TYPE = 115;
constexpr LONG FEAT_ADJUST_LIGHTNESS = 120;
constexpr LONG FEAT_ADJUST_CONTRAST = 121;
constexpr LONG FEAT_ADJUST_SATURATION = 122;
constexpr LONG FEAT_ADJUST_CYAN_RED = 140;
constexpr LONG FEAT_ADJUST_MAGENTA_GREEN = 141;
constexpr LONG FEAT_ADJUST_YELLOW_BLUE = 142;
constexpr LONG FEAT_KVND_COLOR_OUTPUT_CORRECTION = 143;
constexpr LONG FEAT_FINISHINGS = 144;
constexpr LONG FEAT_TONER_SAVER = 150;
constexpr LONG FEAT_JOB_SAVE_DISPOSITION = 202;
constexpr LONG FEAT_SAVE_INFO = 203;
constexpr LONG FEAT_KVND_PAGE_LAYOUT = 215;
constexpr LONG FEAT_KVND_BOOKLET = 216;
constexpr LONG FEAT_SAVE_PASSWORD = 640;
constexpr LONG FEAT_SAVE_CONTEXT = 635;
constexpr LONG FEAT_COLOR_ADJUSTMENT_SET = 673;
constexpr LONG FEAT_JOB_SHEETS = 706;
constexpr LONG FEAT_KVND_HONOR_OUTPUT_SIZE = 751;
constexpr LONG FEAT_KVND_ADV_SMART_PROOF = 800;
constexpr LONG FEAT_KVND_JOB_PASSWORD_OVERRIDE = 960;
constexpr LONG FEAT_KVND_JOB_PASSWORD_BACKUP = 965;
constexpr LONG FEAT_KVND_JOB_NAME_OVERRIDE = 1015;
constexpr LONG FEAT_ATTRIBUTES_CHARSET = 1086;
constexpr LONG FEAT_KVND_DEVICE_USE_UPN_NAME = 1163;
// values
constexpr LONG VAL_UNSPECIFIED = 5001;
constexpr LONG VAL_MS_PORTRAIT = 5010;
constexpr LONG VAL_MS_LANDSCAPE = 5011;
constexpr LONG VAL_MS_EPS = 5162;
constexpr LONG VAL_MS_ARCHIVE = 5163;
constexpr LONG VAL_COLLATED = 5410;
constexpr LONG VAL_UNCOLLATED = 5411;
constexpr LONG VAL_ONE_SIDED = 5420;
constexpr LONG VAL_TWO_SIDED_LONG_EDGE = 5421;
constexpr LONG VAL_TWO_SIDED_SHORT_EDGE = 5422;
constexpr LONG VAL_SAVE_ONLY = 5531;
constexpr LONG VAL_PRINT_SAVE = 5532;
constexpr LONG VAL_COLOR = 5970;
constexpr LONG VAL_COLOR_MODE_MONOCHROME = 5971;
constexpr LONG VAL_KVND_CUSTOM_COLOR_CORRECTION = 6087;
constexpr LONG VAL_MEDIA_COLOR_USE_READY = 6776;
constexpr LONG VAL_STATIONERY = 6800;
constexpr LONG VAL_ENVELOPE = 6806;
constexpr LONG VAL_MEDIA_TYPE_USE_READY = 6884;
constexpr LONG VAL_TRAY_1 = 7153;
constexpr LONG VAL_TRAY_6 = 7158;
constexpr LONG VAL_TRAY_AUTOMATIC = 7165;
constexpr LONG VAL_1_UP = 7240;
constexpr LONG VAL_2_UP = 7241;
constexpr LONG VAL_4_UP = 7242;
constexpr LONG VAL_6_UP = 7243;
constexpr LONG VAL_9_UP = 7244;
constexpr LONG VAL_16_UP = 7245;
constexpr LONG VAL_NORMAL_PRINT = 7890;
constexpr LONG VAL_SECURE_PRINT = 7891;
constexpr LONG VAL_SAMPLE_SET = 7892;
constexpr LONG VAL_DELAYED_PRINT = 7893;
constexpr LONG VAL_JOB_TYPE_FAX = 7894;
constexpr LONG VAL_PROOF_PRINT = 7899;
constexpr LONG VAL_SAVED_PRINT = 7900;
constexpr LONG VAL_SAVE_CONTEXT_PRIVATE = 8182;
constexpr LONG VAL_KVND_TARVOS = 8430;
constexpr LONG VAL_KVND_PELLOR = 8431;
constexpr LONG VAL_KVND_QUILLON = 8432;
constexpr LONG VAL_KVND_FENNICK = 8433;
constexpr LONG VAL_KVND_CORVANE = 8434;
constexpr LONG VAL_HONOR_LAST_OUTPUT_SIZE_TRUE = 9685;
constexpr LONG VAL_CUSTOM_MEDIA_TYPE_1 = 10650;
constexpr LONG VAL_CUSTOM_MEDIA_TYPE_150 = 10799;
constexpr LONG VAL_UTF_8 = 11114;
constexpr LONG VAL_KVND_TIDREL = 11159;
constexpr LONG VAL_KVND_J8 = 11298;
constexpr LONG VAL_KVND_PINDLE = 11322;
constexpr LONG VAL_FIRST_DYNAMIC = 11342;

}  // namespace xpsinsertionids
