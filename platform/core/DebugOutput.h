#pragma once
// Debugger output. No debugger is ever attached here: text sent to the
// debugger goes to a hook a test may install, and to standard error when the
// environment variable ORDAN_DEBUG_OUTPUT is set to 1.
#include "PlatformTypes.h"

PLATCORE_API void OutputDebugStringW(LPCWSTR lpOutputString);
PLATCORE_API void OutputDebugStringA(LPCSTR lpOutputString);
PLATCORE_API BOOL IsDebuggerPresent();
// Stops in an attached debugger; without one (always, here) it does nothing.
PLATCORE_API void DebugBreak();

namespace plat {

// Receives every OutputDebugString text. Null removes the hook.
using DebugOutputHook = void (*)(const char16_t* text, void* context);
PLATCORE_API void SetDebugOutputHook(DebugOutputHook hook, void* context);
// True when an OutputDebugString text reaches anyone (the hook or standard
// error): a caller may skip building a text that would go nowhere.
PLATCORE_API bool IsDebugOutputHeard();

}  // namespace plat
