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
inline constexpr DataModelIds::tagFeatureEnum kMsColorMode = Feature(9);
inline constexpr DataModelIds::tagFeatureEnum kJobType = Feature(36);
inline constexpr DataModelIds::tagFeatureEnum kPersonalSavedAndPrint = Feature(37);
inline constexpr DataModelIds::tagFeatureEnum kSecureSavedJob = Feature(38);
inline constexpr DataModelIds::tagFeatureEnum kDelayPrintHour = Feature(39);
inline constexpr DataModelIds::tagFeatureEnum kDelayPrintMinute = Feature(40);
inline constexpr DataModelIds::tagFeatureEnum kDelayPrintAmPm = Feature(41);
inline constexpr DataModelIds::tagFeatureEnum kBannerSheet = Feature(47);
inline constexpr DataModelIds::tagFeatureEnum kFeedOrientation = Feature(48);
inline constexpr DataModelIds::tagFeatureEnum kDraftMode = Feature(54);
inline constexpr DataModelIds::tagFeatureEnum kSaveDisposition = Feature(63);
inline constexpr DataModelIds::tagFeatureEnum kSaveLocation = Feature(66);
inline constexpr DataModelIds::tagFeatureEnum kColorEffectsType = Feature(115);
inline constexpr DataModelIds::tagFeatureEnum kTrapping = Feature(117);
inline constexpr DataModelIds::tagFeatureEnum kColorOutputCorrection = Feature(143);
inline constexpr DataModelIds::tagFeatureEnum kTonerSaver = Feature(150);
inline constexpr DataModelIds::tagFeatureEnum kJobHoldUntil = Feature(153);
inline constexpr DataModelIds::tagFeatureEnum kJobSaveDisposition = Feature(202);
inline constexpr DataModelIds::tagFeatureEnum kSaveInfo = Feature(203);
inline constexpr DataModelIds::tagFeatureEnum kFormSave = Feature(204);
inline constexpr DataModelIds::tagFeatureEnum kFitForceToPage = Feature(219);
inline constexpr DataModelIds::tagFeatureEnum kZevOzeSend = Feature(341);
inline constexpr DataModelIds::tagFeatureEnum kZevOzeDelayHour = Feature(342);
inline constexpr DataModelIds::tagFeatureEnum kZevOzeDelayMinute = Feature(343);
inline constexpr DataModelIds::tagFeatureEnum kZevOzeDelayAmPm = Feature(344);
inline constexpr DataModelIds::tagFeatureEnum kEffectiveCol = Feature(477);
inline constexpr DataModelIds::tagFeatureEnum kPrinterProductUid = Feature(543);
inline constexpr DataModelIds::tagFeatureEnum kSaveContext = Feature(635);
inline constexpr DataModelIds::tagFeatureEnum kJobPrintWithSavedJobs = Feature(636);
inline constexpr DataModelIds::tagFeatureEnum kJobPassword = Feature(638);
inline constexpr DataModelIds::tagFeatureEnum kProofPrint = Feature(642);
inline constexpr DataModelIds::tagFeatureEnum kColorAdjustmentSet = Feature(673);
inline constexpr DataModelIds::tagFeatureEnum kColorTrapping = Feature(691);
inline constexpr DataModelIds::tagFeatureEnum kEnhancementLevel = Feature(692);
inline constexpr DataModelIds::tagFeatureEnum kBlackEnhancementColDeprecated = Feature(697);
inline constexpr DataModelIds::tagFeatureEnum kBlackEnhancementLevel = Feature(699);
inline constexpr DataModelIds::tagFeatureEnum kJobSheets = Feature(706);
inline constexpr DataModelIds::tagFeatureEnum kHonorOutputSize = Feature(751);
inline constexpr DataModelIds::tagFeatureEnum kInputTrayNoParentDeprecated = Feature(803);
inline constexpr DataModelIds::tagFeatureEnum kSaveLocationMailboxNumber = Feature(839);
inline constexpr DataModelIds::tagFeatureEnum kFinishingBindingEdge = Feature(840);
inline constexpr DataModelIds::tagFeatureEnum kEdgeEnhancementColDeprecated = Feature(857);
inline constexpr DataModelIds::tagFeatureEnum kBlackEnhancementCol = Feature(951);
inline constexpr DataModelIds::tagFeatureEnum kEdgeEnhancementCol = Feature(952);
inline constexpr DataModelIds::tagFeatureEnum kJobPasswordOverride = Feature(960);
inline constexpr DataModelIds::tagFeatureEnum kJobPasswordBackup = Feature(965);
inline constexpr DataModelIds::tagFeatureEnum kFitToNewSize = Feature(980);
inline constexpr DataModelIds::tagFeatureEnum kAdvDocEncryption = Feature(1126);

// Job types ("kvnd-job-type").
inline constexpr DataModelIds::tagValueEnum kNormalPrint = Value(7890);
inline constexpr DataModelIds::tagValueEnum kSecurePrint = Value(7891);
inline constexpr DataModelIds::tagValueEnum kDelayedPrint = Value(7893);
inline constexpr DataModelIds::tagValueEnum kFaxJob = Value(7894);
inline constexpr DataModelIds::tagValueEnum kSaveJob = Value(7895);
inline constexpr DataModelIds::tagValueEnum kPersonalPrint = Value(7897);
inline constexpr DataModelIds::tagValueEnum kPersonalSavedPrint = Value(7898);
inline constexpr DataModelIds::tagValueEnum kProofPrintJob = Value(7899);
inline constexpr DataModelIds::tagValueEnum kSavedPrint = Value(7900);
inline constexpr DataModelIds::tagValueEnum kPrintWith = Value(7901);
inline constexpr DataModelIds::tagValueEnum kHoldJob = Value(7902);
inline constexpr DataModelIds::tagValueEnum kCreateBackgroundForm = Value(7903);
inline constexpr DataModelIds::tagValueEnum kNoJobType = Value(7904);
// "job-hold-until".
inline constexpr DataModelIds::tagValueEnum kIndefinite = Value(7090);
inline constexpr DataModelIds::tagValueEnum kPersonalRelease = Value(7092);
// "kvnd-delay-print-am-pm" and "kvnd-zevoze-delay-am-pm".
inline constexpr DataModelIds::tagValueEnum kPm = Value(8001);
// "kvnd-zevoze-send".
inline constexpr DataModelIds::tagValueEnum kZevOzeSendAt = Value(8231);

// Values the upgrade of imported settings reads or writes.
inline constexpr DataModelIds::tagValueEnum kBannerSheetDisabled = Value(5430);
inline constexpr DataModelIds::tagValueEnum kBannerSheetEnabled = Value(5431);
inline constexpr DataModelIds::tagValueEnum kLongEdgeFirst = Value(5440);
inline constexpr DataModelIds::tagValueEnum kNormalEdgeFirst = Value(5442);
inline constexpr DataModelIds::tagValueEnum kSaveOnly = Value(5531);
inline constexpr DataModelIds::tagValueEnum kPrintSave = Value(5532);
inline constexpr DataModelIds::tagValueEnum kColorMode = Value(5970);
inline constexpr DataModelIds::tagValueEnum kMonochromeMode = Value(5971);
inline constexpr DataModelIds::tagValueEnum kTrappingAll = Value(6000);
inline constexpr DataModelIds::tagValueEnum kMonochromeCorrection = Value(6018);
inline constexpr DataModelIds::tagValueEnum kAutomaticCorrection = Value(6019);
inline constexpr DataModelIds::tagValueEnum kTonerSaverStandard = Value(7060);
inline constexpr DataModelIds::tagValueEnum kTonerSaverNone = Value(7061);
inline constexpr DataModelIds::tagValueEnum kAutoScale = Value(7260);
inline constexpr DataModelIds::tagValueEnum kNoScale = Value(7261);
inline constexpr DataModelIds::tagValueEnum kSavedJob = Value(8070);
inline constexpr DataModelIds::tagValueEnum kPersonalSavedJob = Value(8071);
inline constexpr DataModelIds::tagValueEnum kSavedAndPrint = Value(8072);
inline constexpr DataModelIds::tagValueEnum kDraftModeDisabled = Value(8390);
inline constexpr DataModelIds::tagValueEnum kDraftModeEnabled = Value(8391);
inline constexpr DataModelIds::tagValueEnum kPublicContext = Value(8785);
inline constexpr DataModelIds::tagValueEnum kPrivateContext = Value(8786);
inline constexpr DataModelIds::tagValueEnum kColorTrappingEnabled = Value(9560);
inline constexpr DataModelIds::tagValueEnum kJobSheetsNone = Value(9585);
inline constexpr DataModelIds::tagValueEnum kJobStartSheet = Value(9587);
inline constexpr DataModelIds::tagValueEnum kHonorLastOutputSize = Value(9685);
inline constexpr DataModelIds::tagValueEnum kBindAutomaticDeprecated = Value(9835);
inline constexpr DataModelIds::tagValueEnum kBindOnLongEdgeDeprecated = Value(9836);
inline constexpr DataModelIds::tagValueEnum kBindOnShortEdgeDeprecated = Value(9837);
inline constexpr DataModelIds::tagValueEnum kBindAutomatic = Value(9841);
inline constexpr DataModelIds::tagValueEnum kBindOnLongEdge = Value(9842);
inline constexpr DataModelIds::tagValueEnum kBindOnShortEdge = Value(9843);

}  // namespace jobids
