/*
 * Builds the identifiers of the three media size options on demand, one per thread, so callers
 * share no cached state across threads. Use a returned reference on the thread that asked for it.
 * Path features run from the outermost inwards, ending in the size option.
 */
#include "MediaSizeOptionSettings.h"

#include "DataModelIds.h"
#include "SettingIdentifier.h"
#include "ThreadOwned.h"

namespace DM = DataModelIds;

namespace {

}  // namespace

// Identifiers cache their checksum: one copy per thread.
const SettingIdentifier& MediaSizeOptionSettings::JobMediaSizeOption() {
  static thread_local plat::ThreadOwned<const SettingIdentifier> koSetting;
  return koSetting.Get(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
}

const SettingIdentifier& MediaSizeOptionSettings::EffectiveMediaSizeOption() {
  static thread_local plat::ThreadOwned<const SettingIdentifier> koSetting;
  return koSetting.Get(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
}

const SettingIdentifier& MediaSizeOptionSettings::ApplicationMediaSizeOption() {
  static thread_local plat::ThreadOwned<const SettingIdentifier> koSetting;
  return koSetting.Get(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
}
