#pragma once
// Global atoms, hot keys and synthesised keyboard input of the headless
// desktop. Atoms of the global table count their additions (0xC000 and up).
// A hot key belongs to one window and id. Synthesised input is recorded (a
// test takes the record) and keeps its own key states: a key press that,
// with the modifiers held at that moment, makes a registered hot key posts
// WM_HOTKEY to its window.
#include <vector>

#include "UiTypes.h"

#define MOD_ALT 0x0001u
#define MOD_CONTROL 0x0002u
#define MOD_SHIFT 0x0004u
#define MOD_WIN 0x0008u
#ifndef VK_SHIFT
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#endif
#define VK_DOWN 0x28
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define INPUT_MOUSE 0u
#define INPUT_KEYBOARD 1u
#define KEYEVENTF_KEYUP 0x0002u

typedef struct tagKEYBDINPUT {
  WORD wVk;
  WORD wScan;
  DWORD dwFlags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
} KEYBDINPUT, *PKEYBDINPUT;
static_assert(sizeof(KEYBDINPUT) == 24, "KEYBDINPUT layout");

typedef struct tagMOUSEINPUT {
  LONG dx;
  LONG dy;
  DWORD mouseData;
  DWORD dwFlags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
} MOUSEINPUT, *PMOUSEINPUT;

typedef struct tagINPUT {
  DWORD type;
  union {
    MOUSEINPUT mi;
    KEYBDINPUT ki;
  };
} INPUT, *LPINPUT;
static_assert(sizeof(INPUT) == 40, "INPUT layout");

// 0 for an empty or over-long (255) name; the same atom for the same name,
// ignoring case.
PLATUI_API ATOM GlobalAddAtomW(LPCWSTR lpString);
PLATUI_API ATOM GlobalFindAtomW(LPCWSTR lpString);
// 0 when done (the atom goes with its last deletion); the atom otherwise.
PLATUI_API ATOM GlobalDeleteAtom(ATOM nAtom);
PLATUI_API UINT GlobalGetAtomNameW(ATOM nAtom, LPWSTR lpBuffer, int nSize);
// Fails with ERROR_HOTKEY_ALREADY_REGISTERED (1409) for a key combination
// another window or id holds, ERROR_INVALID_WINDOW_HANDLE for a dead window.
PLATUI_API BOOL RegisterHotKey(HWND hWnd, int id, UINT fsModifiers, UINT vk);
PLATUI_API BOOL UnregisterHotKey(HWND hWnd, int id);
// The number of inputs recorded; 0 with ERROR_INVALID_PARAMETER for a bad size.
PLATUI_API UINT SendInput(UINT cInputs, LPINPUT pInputs, int cbSize);

namespace plat {
// The synthesised input so far, oldest first; the record is emptied.
PLATUI_API std::vector<INPUT> TakeSynthesisedInput();
// Whether a hot key of that window and id is registered.
PLATUI_API bool IsHotKeyRegistered(HWND hWnd, int id);
}  // namespace plat
