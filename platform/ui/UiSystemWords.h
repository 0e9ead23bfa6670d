#pragma once
// The words the system itself gives its own buttons (a property sheet's OK,
// Cancel and Apply) in the user's UI language as GetUserDefaultUILanguage
// answers it: English for a language without words of its own here.

namespace uidialogs {

enum class SystemWord { Ok, Cancel, Apply };

const char16_t* SystemWordText(SystemWord eWord);

// The width of the system's push buttons in dialog units: a language with
// longer words lays out wider buttons, as its own resources do.
long SystemButtonWidth();

}  // namespace uidialogs
