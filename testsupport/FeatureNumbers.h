/*
 * Gives tests short int32_t names for the model's numbers, for use wherever a plain integer is
 * taken. All but kOptionSyntax are initialised from DataModelIds, so a renumbered vocabulary
 * reaches the tests at the next build, and a name dropped from it stops the build here. Features
 * and values share one integer type, so the compiler does not notice when one is passed for the
 * other.
 */
#pragma once
// Feature and operation numbers the hubmodel tests name, by the generated
// names of the model's vocabulary. One definition each, so that test files
// compiled together in one batch agree on every name.
#include <cstdint>

#include "DataModelVocabulary.h"

namespace ordantest {

// Written as a literal, not taken from the vocabulary: a change in the generated names does not
// reach it, so it has to be kept right by hand.
inline constexpr int32_t kOptionSyntax = 2;
// The enumerator converts to int32_t implicitly; a test that needs the enumeration type again can
// cast with F() from FeatureEnums.h, or V() for the VAL_ numbers.
inline constexpr int32_t kCopies = DataModelIds::FEAT_COPIES;
inline constexpr int32_t kSides = DataModelIds::FEAT_SIDES;
inline constexpr int32_t kPageRanges = DataModelIds::FEAT_PAGE_RANGES;
inline constexpr int32_t kJobName = DataModelIds::FEAT_JOB_NAME;
inline constexpr int32_t kRequestingUserName = DataModelIds::FEAT_REQUESTING_USER_NAME;
inline constexpr int32_t kPrinterResolution = DataModelIds::FEAT_PRINTER_RESOLUTION;
inline constexpr int32_t kAdjustContrast = DataModelIds::FEAT_ADJUST_CONTRAST;
inline constexpr int32_t kFinishings = DataModelIds::FEAT_FINISHINGS;
inline constexpr int32_t kPagesPerSubset = DataModelIds::FEAT_PAGES_PER_SUBSET;
inline constexpr int32_t kForceFrontSide = DataModelIds::FEAT_FORCE_FRONT_SIDE;
inline constexpr int32_t kDarknessMode = DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE;
inline constexpr int32_t kMediaSize = DataModelIds::FEAT_MEDIA_SIZE;
inline constexpr int32_t kMediaSizeOption = DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION;
// Differs from kMediaCol by two letters but names another feature; both are int32_t, so a slip
// between them still compiles.
inline constexpr int32_t kMediaColor = DataModelIds::FEAT_MEDIA_COLOR;
inline constexpr int32_t kMediaType = DataModelIds::FEAT_MEDIA_TYPE;
inline constexpr int32_t kMediaOrderCount = DataModelIds::FEAT_MEDIA_ORDER_COUNT;
inline constexpr int32_t kMediaWeightMetric = DataModelIds::FEAT_MEDIA_WEIGHT_METRIC;
// The collection feature (FEAT_INPUT_TRAYS_COL), a separate number from the single kInputTray.
inline constexpr int32_t kInputTrays = DataModelIds::FEAT_INPUT_TRAYS_COL;
inline constexpr int32_t kInputTray = DataModelIds::FEAT_INPUT_TRAY;
inline constexpr int32_t kCoverFront = DataModelIds::FEAT_COVER_FRONT;
inline constexpr int32_t kCoverBack = DataModelIds::FEAT_COVER_BACK;
inline constexpr int32_t kPageOverrides = DataModelIds::FEAT_PAGE_OVERRIDES;
inline constexpr int32_t kInsertSheet = DataModelIds::FEAT_INSERT_SHEET;
inline constexpr int32_t kFormsCol = DataModelIds::FEAT_FORMS_COL;
inline constexpr int32_t kMediaCol = DataModelIds::FEAT_MEDIA_COL;
inline constexpr int32_t kColorSupported = DataModelIds::FEAT_COLOR_SUPPORTED;
inline constexpr int32_t kJobOriginatingUserName = DataModelIds::FEAT_JOB_ORIGINATING_USER_NAME;
inline constexpr int32_t kPrintJtkf = DataModelIds::FEAT_KVND_PRINT_JTKF;
inline constexpr int32_t kChargeNumber = DataModelIds::FEAT_CHARGE_NUMBER;
inline constexpr int32_t kOneOrMoreExceptions = DataModelIds::FEAT_KVND_ONE_OR_MORE_EXCEPTIONS;
inline constexpr int32_t kOneOrMoreInserts = DataModelIds::FEAT_KVND_ONE_OR_MORE_INSERTS;
// A feature number of its own, not interchangeable with kCoverFront.
inline constexpr int32_t kCoverFrontContext = DataModelIds::FEAT_COVER_FRONT_CONTEXT;
inline constexpr int32_t kMediaColDatabase = DataModelIds::FEAT_MEDIA_COL_DATABASE;
inline constexpr int32_t kPrinterUri = DataModelIds::FEAT_PRINTER_URI;
inline constexpr int32_t kJobPassword = DataModelIds::FEAT_JOB_PASSWORD;
// Shorter than its source: this is the context of the custom colour adjustment collection,
// unrelated by number to kColorSupported or kMediaColor.
inline constexpr int32_t kColorContext = DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL_CONTEXT;
inline constexpr int32_t kFileName = DataModelIds::FEAT_FILE_NAME;
inline constexpr int32_t kClientDefaults = DataModelIds::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL;
inline constexpr int32_t kBookletTrimWidth = DataModelIds::FEAT_BOOKLET_TRIM_WIDTH;
inline constexpr int32_t kJobOriginatingUserDomain = DataModelIds::FEAT_JOB_ORIGINATING_USER_DOMAIN;
inline constexpr int32_t kMediaInfoPriv = DataModelIds::FEAT_MEDIA_INFO_PRIV;
inline constexpr int32_t kTrayFeedAllowable = DataModelIds::FEAT_TRAY_FEED_ALLOWABLE;
inline constexpr int32_t kMyJobs = DataModelIds::FEAT_MY_JOBS;
inline constexpr int32_t kJobObjectAttributes = DataModelIds::FEAT_JOB_OBJECT_ATTRIBUTES;
inline constexpr int32_t kAdminName = DataModelIds::FEAT_ADMINISTRATOR_NAME;
inline constexpr int32_t kAdminLocation = DataModelIds::FEAT_ADMINISTRATOR_LOCATION;
inline constexpr int32_t kAdminPhone = DataModelIds::FEAT_ADMINISTRATOR_PHONE_NUMBER;
inline constexpr int32_t kAlertTime = DataModelIds::FEAT_ALERT_TIME_STAMP;
inline constexpr int32_t kColorantLevel = DataModelIds::FEAT_COLORANT_LEVEL;
inline constexpr int32_t kHoldForAuthentication = DataModelIds::FEAT_HOLD_FOR_AUTHENTICATION;
inline constexpr int32_t kPassRange = DataModelIds::FEAT_COLORANT_PRINT_PASS_RANGE;
// From here to kGetPrinterAttributes the numbers come from VAL_ names, so V() is the matching cast
// and not F().
inline constexpr int32_t kStationery = DataModelIds::VAL_STATIONERY_6800;
inline constexpr int32_t kTransparency = DataModelIds::VAL_TRANSPARENCY_6801;
// The vocabulary names this operation and the next by number alone, so the names here are what
// make a test readable.
inline constexpr int32_t kGetJobs = DataModelIds::VAL_10;
inline constexpr int32_t kGetPrinterAttributes = DataModelIds::VAL_11;

// Part A additions
inline constexpr int32_t kEffectiveCol = DataModelIds::FEAT_KVND_EFFECTIVE_COL;
// A name added here must be new to ordantest: a test file that includes this header and defines
// the same one in that namespace does not compile.
inline constexpr int32_t kJobPrintWithSavedJobs = DataModelIds::FEAT_JOB_PRINT_WITH_SAVED_JOBS;

}  // namespace ordantest
