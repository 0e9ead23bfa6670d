#pragma once
// Feature and operation numbers the hubmodel tests name. One definition each,
// so that test files compiled together in one batch agree on every name.
#include <cstdint>

namespace ordantest {

inline constexpr int32_t kOptionSyntax = 2;
inline constexpr int32_t kCopies = 43;
inline constexpr int32_t kSides = 46;
inline constexpr int32_t kPageRanges = 60;
inline constexpr int32_t kJobName = 78;
inline constexpr int32_t kRequestingUserName = 82;
inline constexpr int32_t kPrinterResolution = 94;
inline constexpr int32_t kAdjustContrast = 121;
inline constexpr int32_t kFinishings = 144;
inline constexpr int32_t kPagesPerSubset = 148;
inline constexpr int32_t kForceFrontSide = 149;
inline constexpr int32_t kDarknessMode = 151;
inline constexpr int32_t kMediaSize = 164;
inline constexpr int32_t kMediaSizeOption = 168;
inline constexpr int32_t kMediaColor = 174;
inline constexpr int32_t kMediaType = 175;
inline constexpr int32_t kMediaOrderCount = 176;
inline constexpr int32_t kMediaWeightMetric = 179;
inline constexpr int32_t kInputTrays = 192;
inline constexpr int32_t kInputTray = 193;
inline constexpr int32_t kCoverFront = 197;
inline constexpr int32_t kCoverBack = 198;
inline constexpr int32_t kPageOverrides = 199;
inline constexpr int32_t kInsertSheet = 200;
inline constexpr int32_t kFormsCol = 206;
inline constexpr int32_t kMediaCol = 210;
inline constexpr int32_t kColorSupported = 247;
inline constexpr int32_t kJobOriginatingUserName = 278;
inline constexpr int32_t kPrintJtkf = 286;
inline constexpr int32_t kChargeNumber = 346;
inline constexpr int32_t kOneOrMoreExceptions = 416;
inline constexpr int32_t kOneOrMoreInserts = 417;
inline constexpr int32_t kCoverFrontContext = 497;
inline constexpr int32_t kMediaColDatabase = 567;
inline constexpr int32_t kPrinterUri = 622;
inline constexpr int32_t kJobPassword = 638;
inline constexpr int32_t kColorContext = 724;
inline constexpr int32_t kFileName = 736;
inline constexpr int32_t kClientDefaults = 753;
inline constexpr int32_t kBookletTrimWidth = 759;
inline constexpr int32_t kJobOriginatingUserDomain = 765;
inline constexpr int32_t kMediaInfoPriv = 842;
inline constexpr int32_t kTrayFeedAllowable = 854;
inline constexpr int32_t kMyJobs = 862;
inline constexpr int32_t kJobObjectAttributes = 866;
inline constexpr int32_t kAdminName = 875;
inline constexpr int32_t kAdminLocation = 876;
inline constexpr int32_t kAdminPhone = 877;
inline constexpr int32_t kAlertTime = 885;
inline constexpr int32_t kColorantLevel = 891;
inline constexpr int32_t kHoldForAuthentication = 943;
inline constexpr int32_t kPassRange = 1138;
inline constexpr int32_t kStationery = 6800;
inline constexpr int32_t kTransparency = 6801;
inline constexpr int32_t kGetJobs = 8751;
inline constexpr int32_t kGetPrinterAttributes = 8752;

// Part A additions
inline constexpr int32_t kEffectiveCol = 477;
inline constexpr int32_t kJobPrintWithSavedJobs = 636;

}  // namespace ordantest
