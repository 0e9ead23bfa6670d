#pragma once
// The feature and value numbers the media type, media name and imported
// media collection handlers name beyond the media handler's own (the
// dictionaries hold their keywords), and the two path tests they share.
#include "FeatureId.h"
#include "MediaHandlerVocabulary.h"
#include "SettingIdentifier.h"

namespace MediaSyncVocabulary {

using namespace MediaHandlerVocabulary;

// Features.
inline constexpr DM::tagFeatureEnum kInputTray = DM::FEAT_INPUT_TRAY;
inline constexpr DM::tagFeatureEnum kCoverFront = MediaHandlerVocabulary::F(197);
inline constexpr DM::tagFeatureEnum kCoverBack = MediaHandlerVocabulary::F(198);
inline constexpr DM::tagFeatureEnum kCoverOptions = MediaHandlerVocabulary::F(272);
inline constexpr DM::tagFeatureEnum kNamedPaperListOrigin = MediaHandlerVocabulary::F(579);
inline constexpr DM::tagFeatureEnum kNewEditNamedPaperCol = MediaHandlerVocabulary::F(597);
inline constexpr DM::tagFeatureEnum kPadPrinting = MediaHandlerVocabulary::F(739);
inline constexpr DM::tagFeatureEnum kCoverBackPad = MediaHandlerVocabulary::F(743);
inline constexpr DM::tagFeatureEnum kMediaTypeState = MediaHandlerVocabulary::F(1064);
inline constexpr DM::tagFeatureEnum kPrevMediaType = MediaHandlerVocabulary::F(1065);
inline constexpr DM::tagFeatureEnum kPaperCatalog = MediaHandlerVocabulary::F(2465);

// Values.
inline constexpr DM::tagValueEnum kCoverBothSame = MediaHandlerVocabulary::V(7763);
inline constexpr DM::tagValueEnum kNamedPaperPrinter = MediaHandlerVocabulary::V(8710);
inline constexpr DM::tagValueEnum kNamedPaperUser = MediaHandlerVocabulary::V(8711);
inline constexpr DM::tagValueEnum kSetByUser = MediaHandlerVocabulary::V(11053);
inline constexpr DM::tagValueEnum kSetByApplication = MediaHandlerVocabulary::V(11054);
inline constexpr DM::tagValueEnum kSetByDriver = MediaHandlerVocabulary::V(11055);
inline constexpr DM::tagValueEnum kUseReadyTray = MediaHandlerVocabulary::V(9287);

// The feature occurs anywhere in the setting's path.
inline bool PathHas(const SettingIdentifier& kroSetting, DM::tagFeatureEnum eFeature) {
  return kroSetting.Contains(FeatureId(eFeature));
}

// The setting with its last feature replaced.
inline SettingIdentifier Sibling(const SettingIdentifier& kroSetting, DM::tagFeatureEnum eFeature) {
  return SettingIdentifier(kroSetting.GetContextCopy(), eFeature);
}

}  // namespace MediaSyncVocabulary
