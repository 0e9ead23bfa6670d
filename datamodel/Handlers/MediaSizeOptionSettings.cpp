#include "MediaSizeOptionSettings.h"

#include "DataModelIds.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::tagFeatureEnum kOptionSettingsSizeOption = DM::FEAT_KVND_MEDIA_SIZE_OPTION;
constexpr DM::tagFeatureEnum kOptionSettingsEffectiveCol = DM::FEAT_KVND_EFFECTIVE_COL;
constexpr DM::tagFeatureEnum kOptionSettingsApplicationCol = DM::FEAT_KVND_APPLICATION_COL;

}  // namespace

// Identifiers cache their checksum: one copy per thread.
const SettingIdentifier& MediaSizeOptionSettings::JobMediaSizeOption() {
  static thread_local const SettingIdentifier koSetting(DM::FEAT_MEDIA_COL, kOptionSettingsSizeOption);
  return koSetting;
}

const SettingIdentifier& MediaSizeOptionSettings::EffectiveMediaSizeOption() {
  static thread_local const SettingIdentifier koSetting(kOptionSettingsEffectiveCol, DM::FEAT_MEDIA_COL,
                                                        kOptionSettingsSizeOption);
  return koSetting;
}

const SettingIdentifier& MediaSizeOptionSettings::ApplicationMediaSizeOption() {
  static thread_local const SettingIdentifier koSetting(kOptionSettingsApplicationCol, DM::FEAT_MEDIA_COL,
                                                        kOptionSettingsSizeOption);
  return koSetting;
}
