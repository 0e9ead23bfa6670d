#pragma once
// The words the system itself gives its own buttons (a property sheet's OK,
// Cancel and Apply) in the user's UI language as GetUserDefaultUILanguage
// answers it: English for a language without words of its own here.

namespace uidialogs {

enum class SystemWord { Ok, Cancel, Apply };

const char16_t* SystemWordText(SystemWord eWord);

}  // namespace uidialogs
