#pragma once
// The feature and value numbers that the job-type and upgrade handlers name,
// one definition each: the handlers' sources are compiled together in
// batches, where file-local constants of the same name would clash.
#include "DataModelIds.h"

namespace jobids {

constexpr DataModelIds::tagFeatureEnum Feature(int32_t iNumber) {
  return static_cast<DataModelIds::tagFeatureEnum>(iNumber);
}
constexpr DataModelIds::tagValueEnum Value(int32_t iNumber) {
  return static_cast<DataModelIds::tagValueEnum>(iNumber);
}

// Features.
inline constexpr DataModelIds::tagFeatureEnum kMsColorMode = DataModelIds::FEAT_KVND_MS_COLOR_MODE;
inline constexpr DataModelIds::tagFeatureEnum kJobType = DataModelIds::FEAT_KVND_JOB_TYPE;
inline constexpr DataModelIds::tagFeatureEnum kPersonalSavedAndPrint = DataModelIds::FEAT_KVND_PERSONAL_SAVED_AND_PRINT;
inline constexpr DataModelIds::tagFeatureEnum kSecureSavedJob = DataModelIds::FEAT_KVND_SECURE_SAVED_JOB;
inline constexpr DataModelIds::tagFeatureEnum kDelayPrintHour = DataModelIds::FEAT_KVND_DELAY_PRINT_HOUR;
inline constexpr DataModelIds::tagFeatureEnum kDelayPrintMinute = DataModelIds::FEAT_KVND_DELAY_PRINT_MINUTE;
inline constexpr DataModelIds::tagFeatureEnum kDelayPrintAmPm = DataModelIds::FEAT_KVND_DELAY_PRINT_AM_PM;
inline constexpr DataModelIds::tagFeatureEnum kBannerSheet = DataModelIds::FEAT_KVND_BANNER_SHEET;
inline constexpr DataModelIds::tagFeatureEnum kFeedOrientation = DataModelIds::FEAT_FEED_ORIENTATION;
inline constexpr DataModelIds::tagFeatureEnum kDraftMode = DataModelIds::FEAT_KVND_DRAFT_MODE;
inline constexpr DataModelIds::tagFeatureEnum kSaveDisposition = DataModelIds::FEAT_SAVE_DISPOSITION;
inline constexpr DataModelIds::tagFeatureEnum kSaveLocation = DataModelIds::FEAT_SAVE_LOCATION;
inline constexpr DataModelIds::tagFeatureEnum kColorEffectsType = DataModelIds::FEAT_COLOR_EFFECTS_TYPE;
inline constexpr DataModelIds::tagFeatureEnum kTrapping = DataModelIds::FEAT_TRAPPING;
inline constexpr DataModelIds::tagFeatureEnum kColorOutputCorrection = DataModelIds::FEAT_KVND_COLOR_OUTPUT_CORRECTION;
inline constexpr DataModelIds::tagFeatureEnum kTonerSaver = DataModelIds::FEAT_TONER_SAVER;
inline constexpr DataModelIds::tagFeatureEnum kJobHoldUntil = DataModelIds::FEAT_JOB_HOLD_UNTIL;
inline constexpr DataModelIds::tagFeatureEnum kJobSaveDisposition = DataModelIds::FEAT_JOB_SAVE_DISPOSITION;
inline constexpr DataModelIds::tagFeatureEnum kSaveInfo = DataModelIds::FEAT_SAVE_INFO;
inline constexpr DataModelIds::tagFeatureEnum kFormSave = DataModelIds::FEAT_FORM_SAVE;
inline constexpr DataModelIds::tagFeatureEnum kFitForceToPage = DataModelIds::FEAT_KVND_FIT_FORCE_TO_PAGE;
inline constexpr DataModelIds::tagFeatureEnum kZevOzeSend = DataModelIds::FEAT_KVND_ZEVOZE_SEND;
inline constexpr DataModelIds::tagFeatureEnum kZevOzeDelayHour = DataModelIds::FEAT_KVND_ZEVOZE_DELAY_HOUR;
inline constexpr DataModelIds::tagFeatureEnum kZevOzeDelayMinute = DataModelIds::FEAT_KVND_ZEVOZE_DELAY_MINUTE;
inline constexpr DataModelIds::tagFeatureEnum kZevOzeDelayAmPm = DataModelIds::FEAT_KVND_ZEVOZE_DELAY_AM_PM;
inline constexpr DataModelIds::tagFeatureEnum kEffectiveCol = DataModelIds::FEAT_KVND_EFFECTIVE_COL;
inline constexpr DataModelIds::tagFeatureEnum kPrinterProductUid = DataModelIds::FEAT_KVND_PRINTER_PRODUCT_UID;
inline constexpr DataModelIds::tagFeatureEnum kSaveContext = DataModelIds::FEAT_SAVE_CONTEXT;
inline constexpr DataModelIds::tagFeatureEnum kJobPrintWithSavedJobs = DataModelIds::FEAT_JOB_PRINT_WITH_SAVED_JOBS;
inline constexpr DataModelIds::tagFeatureEnum kJobPassword = DataModelIds::FEAT_JOB_PASSWORD;
inline constexpr DataModelIds::tagFeatureEnum kProofPrint = DataModelIds::FEAT_PROOF_PRINT;
inline constexpr DataModelIds::tagFeatureEnum kColorAdjustmentSet = DataModelIds::FEAT_COLOR_ADJUSTMENT_SET;
inline constexpr DataModelIds::tagFeatureEnum kColorTrapping = DataModelIds::FEAT_KVND_COLOR_TRAPPING;
inline constexpr DataModelIds::tagFeatureEnum kEnhancementLevel = DataModelIds::FEAT_ENHANCEMENT_LEVEL;
inline constexpr DataModelIds::tagFeatureEnum kBlackEnhancementColDeprecated = DataModelIds::FEAT_KVND_BLACK_ENHANCEMENT_COL_DEPRECATED;
inline constexpr DataModelIds::tagFeatureEnum kBlackEnhancementLevel = DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL;
inline constexpr DataModelIds::tagFeatureEnum kJobSheets = DataModelIds::FEAT_JOB_SHEETS;
inline constexpr DataModelIds::tagFeatureEnum kHonorOutputSize = DataModelIds::FEAT_KVND_HONOR_OUTPUT_SIZE;
inline constexpr DataModelIds::tagFeatureEnum kInputTrayNoParentDeprecated = DataModelIds::FEAT_KVND_INPUT_TRAY_NO_PARENT_DEPRECATED;
inline constexpr DataModelIds::tagFeatureEnum kSaveLocationMailboxNumber = DataModelIds::FEAT_SAVE_LOCATION_MAILBOX_NUMBER;
inline constexpr DataModelIds::tagFeatureEnum kFinishingBindingEdge = DataModelIds::FEAT_KVND_FINISHING_BINDING_EDGE;
inline constexpr DataModelIds::tagFeatureEnum kEdgeEnhancementColDeprecated = DataModelIds::FEAT_KVND_EDGE_ENHANCEMENT_COL_DEPRECATED;
inline constexpr DataModelIds::tagFeatureEnum kBlackEnhancementCol = DataModelIds::FEAT_BLACK_ENHANCEMENT_COL;
inline constexpr DataModelIds::tagFeatureEnum kEdgeEnhancementCol = DataModelIds::FEAT_EDGE_ENHANCEMENT_COL;
inline constexpr DataModelIds::tagFeatureEnum kJobPasswordOverride = DataModelIds::FEAT_KVND_JOB_PASSWORD_OVERRIDE;
inline constexpr DataModelIds::tagFeatureEnum kJobPasswordBackup = DataModelIds::FEAT_KVND_JOB_PASSWORD_BACKUP;
inline constexpr DataModelIds::tagFeatureEnum kFitToNewSize = DataModelIds::FEAT_KVND_FIT_TO_NEW_SIZE;
inline constexpr DataModelIds::tagFeatureEnum kAdvDocEncryption = DataModelIds::FEAT_KVND_ADV_DOC_ENCRYPTION;

// Job types ("kvnd-job-type").
inline constexpr DataModelIds::tagValueEnum kNormalPrint = DataModelIds::VAL_NORMAL_PRINT;
inline constexpr DataModelIds::tagValueEnum kSecurePrint = DataModelIds::VAL_SECURE_PRINT;
inline constexpr DataModelIds::tagValueEnum kDelayedPrint = DataModelIds::VAL_DELAYED_PRINT;
inline constexpr DataModelIds::tagValueEnum kFaxJob = DataModelIds::VAL_FAX_7894;
inline constexpr DataModelIds::tagValueEnum kSaveJob = DataModelIds::VAL_SAVE;
inline constexpr DataModelIds::tagValueEnum kPersonalPrint = DataModelIds::VAL_PERSONAL_PRINT;
inline constexpr DataModelIds::tagValueEnum kPersonalSavedPrint = DataModelIds::VAL_PERSONAL_SAVED_PRINT;
inline constexpr DataModelIds::tagValueEnum kProofPrintJob = DataModelIds::VAL_PROOF_PRINT;
inline constexpr DataModelIds::tagValueEnum kSavedPrint = DataModelIds::VAL_SAVED_PRINT;
inline constexpr DataModelIds::tagValueEnum kPrintWith = DataModelIds::VAL_PRINT_WITH;
inline constexpr DataModelIds::tagValueEnum kHoldJob = DataModelIds::VAL_HOLD_JOB;
inline constexpr DataModelIds::tagValueEnum kCreateBackgroundForm = DataModelIds::VAL_CREATE_BACKGROUND_FORM;
inline constexpr DataModelIds::tagValueEnum kNoJobType = DataModelIds::VAL_NONE_7904;
// "job-hold-until".
inline constexpr DataModelIds::tagValueEnum kIndefinite = DataModelIds::VAL_INDEFINITE;
inline constexpr DataModelIds::tagValueEnum kPersonalRelease = DataModelIds::VAL_PERSONAL_RELEASE;
// "kvnd-delay-print-am-pm" and "kvnd-zevoze-delay-am-pm".
inline constexpr DataModelIds::tagValueEnum kPm = DataModelIds::VAL_PM;
// "kvnd-zevoze-send".
inline constexpr DataModelIds::tagValueEnum kZevOzeSendAt = DataModelIds::VAL_ZEVOZE_SEND_AT;

// Values the upgrade of imported settings reads or writes.
inline constexpr DataModelIds::tagValueEnum kBannerSheetDisabled = DataModelIds::VAL_DISABLED_5430;
inline constexpr DataModelIds::tagValueEnum kBannerSheetEnabled = DataModelIds::VAL_ENABLED_5431;
inline constexpr DataModelIds::tagValueEnum kLongEdgeFirst = DataModelIds::VAL_LONG_EDGE_FIRST;
inline constexpr DataModelIds::tagValueEnum kNormalEdgeFirst = DataModelIds::VAL_NORMAL_EDGE_FIRST;
inline constexpr DataModelIds::tagValueEnum kSaveOnly = DataModelIds::VAL_SAVE_ONLY;
inline constexpr DataModelIds::tagValueEnum kPrintSave = DataModelIds::VAL_PRINT_SAVE;
inline constexpr DataModelIds::tagValueEnum kColorMode = DataModelIds::VAL_COLOR;
inline constexpr DataModelIds::tagValueEnum kMonochromeMode = DataModelIds::VAL_MONOCHROME_GRAYSCALE_5971;
inline constexpr DataModelIds::tagValueEnum kTrappingAll = DataModelIds::VAL_ALL_6000;
inline constexpr DataModelIds::tagValueEnum kMonochromeCorrection = DataModelIds::VAL_MONOCHROME_GRAYSCALE_6018;
inline constexpr DataModelIds::tagValueEnum kAutomaticCorrection = DataModelIds::VAL_AUTOMATIC_6019;
inline constexpr DataModelIds::tagValueEnum kTonerSaverStandard = DataModelIds::VAL_STANDARD_7060;
inline constexpr DataModelIds::tagValueEnum kTonerSaverNone = DataModelIds::VAL_NONE_7061;
inline constexpr DataModelIds::tagValueEnum kAutoScale = DataModelIds::VAL_AUTO_SCALE;
inline constexpr DataModelIds::tagValueEnum kNoScale = DataModelIds::VAL_NO_SCALE;
inline constexpr DataModelIds::tagValueEnum kSavedJob = DataModelIds::VAL_SAVED_JOB;
inline constexpr DataModelIds::tagValueEnum kPersonalSavedJob = DataModelIds::VAL_PERSONAL_SAVED_JOB;
inline constexpr DataModelIds::tagValueEnum kSavedAndPrint = DataModelIds::VAL_SAVED_AND_PRINT;
inline constexpr DataModelIds::tagValueEnum kDraftModeDisabled = DataModelIds::VAL_DISABLED_8390;
inline constexpr DataModelIds::tagValueEnum kDraftModeEnabled = DataModelIds::VAL_ENABLED_8391;
inline constexpr DataModelIds::tagValueEnum kPublicContext = DataModelIds::VAL_PUBLIC_8785;
inline constexpr DataModelIds::tagValueEnum kPrivateContext = DataModelIds::VAL_PRIVATE_8786;
inline constexpr DataModelIds::tagValueEnum kColorTrappingEnabled = DataModelIds::VAL_ENABLED_9560;
inline constexpr DataModelIds::tagValueEnum kJobSheetsNone = DataModelIds::VAL_NONE_9585;
inline constexpr DataModelIds::tagValueEnum kJobStartSheet = DataModelIds::VAL_JOB_START_SHEET;
inline constexpr DataModelIds::tagValueEnum kHonorLastOutputSize = DataModelIds::VAL_HONOR_LAST_OUTPUT_SIZE_TRUE;
inline constexpr DataModelIds::tagValueEnum kBindAutomaticDeprecated = DataModelIds::VAL_BIND_AUTOMATIC_DEPRECATED;
inline constexpr DataModelIds::tagValueEnum kBindOnLongEdgeDeprecated = DataModelIds::VAL_BIND_ON_LONG_EDGE_DEPRECATED;
inline constexpr DataModelIds::tagValueEnum kBindOnShortEdgeDeprecated = DataModelIds::VAL_BIND_ON_SHORT_EDGE_DEPRECATED;
inline constexpr DataModelIds::tagValueEnum kBindAutomatic = DataModelIds::VAL_BIND_AUTOMATIC;
inline constexpr DataModelIds::tagValueEnum kBindOnLongEdge = DataModelIds::VAL_BIND_ON_LONG_EDGE;
inline constexpr DataModelIds::tagValueEnum kBindOnShortEdge = DataModelIds::VAL_BIND_ON_SHORT_EDGE;

}  // namespace jobids
