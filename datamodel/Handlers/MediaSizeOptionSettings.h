#pragma once
// The three media size options ("kvnd-media-size-option") the page-size
// handlers name: the job's own (in "media-col"), the printed page's (in
// "kvnd-effective-col") and the application's (in "kvnd-application-col").
// Each is one identifier per thread. Used by the handlers' sources only.
class SettingIdentifier;

namespace MediaSizeOptionSettings {

const SettingIdentifier& JobMediaSizeOption();
const SettingIdentifier& EffectiveMediaSizeOption();
const SettingIdentifier& ApplicationMediaSizeOption();

}  // namespace MediaSizeOptionSettings
