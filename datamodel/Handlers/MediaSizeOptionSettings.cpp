#include "MediaSizeOptionSettings.h"

#include "DataModelIds.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

namespace {

}  // namespace

// Identifiers cache their checksum: one copy per thread.
const SettingIdentifier& MediaSizeOptionSettings::JobMediaSizeOption() {
  static thread_local const SettingIdentifier koSetting(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  return koSetting;
}

const SettingIdentifier& MediaSizeOptionSettings::EffectiveMediaSizeOption() {
  static thread_local const SettingIdentifier koSetting(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                        DM::FEAT_MEDIA_SIZE_OPTION);
  return koSetting;
}

const SettingIdentifier& MediaSizeOptionSettings::ApplicationMediaSizeOption() {
  static thread_local const SettingIdentifier koSetting(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                                        DM::FEAT_MEDIA_SIZE_OPTION);
  return koSetting;
}
