#pragma once
// The feature and value numbers the media type, media name and imported
// media collection handlers name beyond the media handler's own (the
// dictionaries hold their keywords).
#include "MediaHandlerVocabulary.h"

namespace MediaSyncVocabulary {

using namespace MediaHandlerVocabulary;

// Features.
inline constexpr DM::tagFeatureEnum kMediaGrain = F(183);
inline constexpr DM::tagFeatureEnum kMediaDescription = DM::FEAT_MEDIA_DESCRIPTION;
inline constexpr DM::tagFeatureEnum kInputTray = DM::FEAT_INPUT_TRAY;
inline constexpr DM::tagFeatureEnum kCoverFront = F(197);
inline constexpr DM::tagFeatureEnum kCoverBack = F(198);
inline constexpr DM::tagFeatureEnum kCoverOptions = F(272);
inline constexpr DM::tagFeatureEnum kNamedPaperListOrigin = F(579);
inline constexpr DM::tagFeatureEnum kNewEditNamedPaperCol = F(597);
inline constexpr DM::tagFeatureEnum kPadPrinting = F(739);
inline constexpr DM::tagFeatureEnum kCoverBackPad = F(743);
inline constexpr DM::tagFeatureEnum kMediaTypeState = F(1064);
inline constexpr DM::tagFeatureEnum kPrevMediaType = F(1065);
inline constexpr DM::tagFeatureEnum kPaperCatalog = F(2465);

// Values.
inline constexpr DM::tagValueEnum kCoverBothSame = V(7763);
inline constexpr DM::tagValueEnum kNamedPaperPrinter = V(8710);
inline constexpr DM::tagValueEnum kNamedPaperUser = V(8711);
inline constexpr DM::tagValueEnum kSetByUser = V(11053);
inline constexpr DM::tagValueEnum kSetByApplication = V(11054);
inline constexpr DM::tagValueEnum kSetByDriver = V(11055);
inline constexpr DM::tagValueEnum kUseReadyTray = V(9287);

}  // namespace MediaSyncVocabulary
