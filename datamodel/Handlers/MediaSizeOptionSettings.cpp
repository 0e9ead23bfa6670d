#include "MediaSizeOptionSettings.h"

#include "DataModelIds.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::tagFeatureEnum kOptionSettingsSizeOption = static_cast<DM::tagFeatureEnum>(168);
constexpr DM::tagFeatureEnum kOptionSettingsEffectiveCol = static_cast<DM::tagFeatureEnum>(477);
constexpr DM::tagFeatureEnum kOptionSettingsApplicationCol = static_cast<DM::tagFeatureEnum>(478);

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
