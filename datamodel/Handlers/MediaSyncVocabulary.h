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
inline constexpr DM::tagFeatureEnum kCoverFront = DM::FEAT_COVER_FRONT;
inline constexpr DM::tagFeatureEnum kCoverBack = DM::FEAT_COVER_BACK;
inline constexpr DM::tagFeatureEnum kCoverOptions = DM::FEAT_KVND_COVER_OPTIONS;
inline constexpr DM::tagFeatureEnum kNamedPaperListOrigin = DM::FEAT_KVND_NAMED_PAPER_LIST_ORIGIN;
inline constexpr DM::tagFeatureEnum kNewEditNamedPaperCol = DM::FEAT_KVND_NEW_EDIT_NAMED_PAPER_COL;
inline constexpr DM::tagFeatureEnum kPadPrinting = DM::FEAT_PAD_PRINTING;
inline constexpr DM::tagFeatureEnum kCoverBackPad = DM::FEAT_COVER_BACK_PAD;
inline constexpr DM::tagFeatureEnum kMediaTypeState = DM::FEAT_KVND_MEDIA_TYPE_STATE;
inline constexpr DM::tagFeatureEnum kPrevMediaType = DM::FEAT_KVND_PREV_MEDIA_TYPE;
inline constexpr DM::tagFeatureEnum kPaperCatalog = DM::FEAT_KVND_PRIV_UI_PAPER_CATALOG;

// Values.
inline constexpr DM::tagValueEnum kCoverBothSame = DM::VAL_COVER_BOTH_SAME;
inline constexpr DM::tagValueEnum kNamedPaperPrinter = DM::VAL_NAMED_PAPER_PRINTER;
inline constexpr DM::tagValueEnum kNamedPaperUser = DM::VAL_NAMED_PAPER_USER;
inline constexpr DM::tagValueEnum kSetByUser = DM::VAL_SET_BY_USER;
inline constexpr DM::tagValueEnum kSetByApplication = DM::VAL_SET_BY_APPLICATION;
inline constexpr DM::tagValueEnum kSetByDriver = DM::VAL_SET_BY_DRIVER;
inline constexpr DM::tagValueEnum kUseReadyTray = DM::VAL_USE_READY_9287;

// The feature occurs anywhere in the setting's path.
inline bool PathHas(const SettingIdentifier& kroSetting, DM::tagFeatureEnum eFeature) {
  return kroSetting.Contains(FeatureId(eFeature));
}

// The setting with its last feature replaced.
inline SettingIdentifier Sibling(const SettingIdentifier& kroSetting, DM::tagFeatureEnum eFeature) {
  return SettingIdentifier(kroSetting.GetContextCopy(), eFeature);
}

}  // namespace MediaSyncVocabulary
