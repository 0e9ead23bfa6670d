#pragma once
// The model events the interface's buttons, dialogs and sheets send, by
// the names the event table gives them; the numbers are the table's.
#include "DataModelIds.h"

namespace DataModelIds {
constexpr EventEnum EVENT_DRIVER_UI_DEFAULT = static_cast<EventEnum>(21005);
constexpr EventEnum EVENT_DRIVER_UI_ADD = static_cast<EventEnum>(21007);
constexpr EventEnum EVENT_DRIVER_UI_WM_REMOVE = static_cast<EventEnum>(21009);
constexpr EventEnum EVENT_DRIVER_UI_REMOVE_ALL = static_cast<EventEnum>(21010);
constexpr EventEnum EVENT_DRIVER_UI_MODIFY = static_cast<EventEnum>(21011);
constexpr EventEnum EVENT_DRIVER_UI_SAVE = static_cast<EventEnum>(21013);
constexpr EventEnum EVENT_DRIVER_UI_INITIALIZE = static_cast<EventEnum>(21015);
constexpr EventEnum EVENT_DRIVER_UI_SET_TO_UNSPECIFIED = static_cast<EventEnum>(21016);
constexpr EventEnum EVENT_DRIVER_UI_VALIDATE = static_cast<EventEnum>(21024);
constexpr EventEnum EVENT_DRIVER_UI_VALIDATION_UPDATE = static_cast<EventEnum>(21025);
constexpr EventEnum EVENT_DRIVER_UI_LAUNCH_MENU = static_cast<EventEnum>(21026);
constexpr EventEnum EVENT_DRIVER_UI_MOVE_UP = static_cast<EventEnum>(21054);
constexpr EventEnum EVENT_DRIVER_UI_MOVE_DOWN = static_cast<EventEnum>(21055);
constexpr EventEnum EVENT_DRIVER_UI_HELP = static_cast<EventEnum>(21068);
constexpr EventEnum EVENT_DRIVER_UI_UNSPECIFY = static_cast<EventEnum>(21071);
constexpr EventEnum EVENT_DRIVER_UI_EDITABLE_LIST_SPECIAL = static_cast<EventEnum>(21113);
constexpr EventEnum EVENT_DRIVER_UI_USE_JOB_NAME = static_cast<EventEnum>(21115);
constexpr EventEnum EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK = static_cast<EventEnum>(21118);
constexpr EventEnum EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_CANCEL = static_cast<EventEnum>(21119);
constexpr EventEnum EVENT_DRIVER_UI_CHECK_TRAY_IN_USE = static_cast<EventEnum>(21123);
constexpr EventEnum EVENT_DRIVER_UI_REQUEST_DRAW_WATERMARK = static_cast<EventEnum>(21146);
constexpr EventEnum EVENT_DRIVER_UI_RUN_AS_DIALOG_OK = static_cast<EventEnum>(21150);
constexpr EventEnum EVENT_DRIVER_UI_RUN_AS_DIALOG_CANCEL = static_cast<EventEnum>(21151);
constexpr EventEnum EVENT_CUSTOM_AUTOMATIC_COLOR = static_cast<EventEnum>(21164);
constexpr EventEnum EVENT_UI_FAX_PASSCODE_UPDATED = static_cast<EventEnum>(21189);
constexpr EventEnum EVENT_FORCE_PORT_CHANGE = static_cast<EventEnum>(21194);
constexpr EventEnum EVENT_PROCESS_AL_MANAGE_SUGGESTIONS = static_cast<EventEnum>(21208);
}  // namespace DataModelIds
namespace DataModelIds {
constexpr EventEnum EVENT_UPDATE_ORDAN_CUSTOM_COLOR = static_cast<EventEnum>(21125);
}  // namespace DataModelIds
// The finishing page's events and the finisher profile actions.
namespace DataModelIds {
constexpr EventEnum EVENT_DRIVER_UI_MULTI_FINISHING = static_cast<EventEnum>(21061);
constexpr EventEnum EVENT_DRIVER_UI_SINGLE_FINISHING = static_cast<EventEnum>(21062);
constexpr EventEnum EVENT_DRIVER_UI_FINISHING_NONE = static_cast<EventEnum>(21063);
constexpr EventEnum EVENT_DRIVER_UI_FINISHING_DEFAULT = static_cast<EventEnum>(21064);
constexpr EventEnum EVENT_STAPLE_POSITION_CHANGED = static_cast<EventEnum>(21129);
constexpr EventEnum EVENT_INCREMENT_FINISHING_SELECTION = static_cast<EventEnum>(21130);
constexpr EventEnum EVENT_DRIVER_UI_DFA_FINISHER_ADD_PROFILE_INIT = static_cast<EventEnum>(21179);
constexpr EventEnum EVENT_DRIVER_UI_DFA_FINISHER_EDIT_PROFILE_INIT = static_cast<EventEnum>(21180);
constexpr EventEnum EVENT_DRIVER_UI_DFA_FINISHER_REMOVE_PROFILE = static_cast<EventEnum>(21181);
constexpr EventEnum EVENT_DRIVER_UI_DFA_FINISHER_DEFAULT_PROFILE_NAME = static_cast<EventEnum>(21182);
constexpr EventEnum EVENT_DRIVER_UI_UPDATE_DFA_FINISHER_PROFILE = static_cast<EventEnum>(21183);
}  // namespace DataModelIds
namespace DataModelIds {
// The colour-by-words sentence list: start a new sentence, delete the selected one, a new colour chosen.
constexpr EventEnum EVENT_DRIVER_UI_CBW_NEW_SENTENCE = static_cast<EventEnum>(21034);
constexpr EventEnum EVENT_DRIVER_UI_CBW_REMOVE = static_cast<EventEnum>(21192);
constexpr EventEnum EVENT_CBW_COLOR_CHANGE = static_cast<EventEnum>(21163);
}  // namespace DataModelIds
namespace DataModelIds {
// The colour pages: previous and next sample picture, the colour-mode toggle.
constexpr EventEnum EVENT_DRIVER_UI_NEXT = static_cast<EventEnum>(21035);
constexpr EventEnum EVENT_DRIVER_UI_PREVIOUS = static_cast<EventEnum>(21036);
constexpr EventEnum EVENT_CHANGE_COLOR_MODE = static_cast<EventEnum>(21140);
}  // namespace DataModelIds
namespace DataModelIds {
// The special-feature buttons, the recently-used lists and the suggestions
// to save a job.
constexpr EventEnum EVENT_SPECIAL_FEATURE_SET_CODE = static_cast<EventEnum>(21133);
constexpr EventEnum EVENT_SPECIAL_FEATURE_SETUP = static_cast<EventEnum>(21134);
constexpr EventEnum EVENT_SPECIAL_FEATURE_DISABLE = static_cast<EventEnum>(21135);
constexpr EventEnum EVENT_DRIVER_UI_UPDATE_MRU = static_cast<EventEnum>(21069);
constexpr EventEnum EVENT_DRIVER_UI_UPDATE_MRU_MULTIPLE = static_cast<EventEnum>(21070);
constexpr EventEnum EVENT_PROCESS_AL_LOAD_DIALOG = static_cast<EventEnum>(21205);
}  // namespace DataModelIds
namespace DataModelIds {
// The tray-mapping page's molecules and handler.
constexpr EventEnum EVENT_DRIVER_UI_ADD_INSTALLED_PRINTERS = static_cast<EventEnum>(21166);
constexpr EventEnum EVENT_DRIVER_UI_USER_CHANGED_DOCUMENT_PRINTER = static_cast<EventEnum>(21167);
constexpr EventEnum EVENT_DRIVER_UI_UPDATE_DOCUMENT_TRAYS = static_cast<EventEnum>(21168);
constexpr EventEnum EVENT_DRIVER_UI_ADD_DEVICE_TRAYS = static_cast<EventEnum>(21172);
}  // namespace DataModelIds
namespace DataModelIds {
constexpr EventEnum EVENT_DRIVER_UI_USED_BACKGROUND_FORM_SETUP = static_cast<EventEnum>(21173);
}  // namespace DataModelIds
namespace DataModelIds {
constexpr EventEnum EVENT_PROCESS_AL_SKIP_AND_CONTINUE = static_cast<EventEnum>(21206);
constexpr EventEnum EVENT_PROCESS_AL_SETTINGS_SAVED = static_cast<EventEnum>(21207);
constexpr EventEnum EVENT_PROCESS_AL_SAVE_OPTIONS = static_cast<EventEnum>(21209);
}  // namespace DataModelIds
namespace DataModelIds {
// The colour access PIN was typed in the interface.
constexpr EventEnum EVENT_UPDATE_K52_COLOR_PIN_SET_IN_UI = static_cast<EventEnum>(21047);
}  // namespace DataModelIds
namespace DataModelIds {
// The share dialog's Share and Unshare buttons.
constexpr EventEnum EVENT_DRIVER_UI_SHARE_SAVED_SETTING = static_cast<EventEnum>(21136);
constexpr EventEnum EVENT_DRIVER_UI_UNSHARE_SAVED_SETTING = static_cast<EventEnum>(21137);
}  // namespace DataModelIds
namespace DataModelIds {
// The icon chooser's pressed icon becomes the preset's icon.
constexpr EventEnum EVENT_ONETOUCH_CHANGE_ICON_IMAGE = static_cast<EventEnum>(21201);
}  // namespace DataModelIds
namespace DataModelIds {
// The one-touch panel scrolls back to its first row.
constexpr EventEnum EVENT_REFRESH_SCROLL_BAR = static_cast<EventEnum>(21202);
}  // namespace DataModelIds
