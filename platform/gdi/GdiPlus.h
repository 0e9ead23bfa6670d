#pragma once
// GDI+ start-up and shutdown: a start-up hands out a token that its shutdown
// returns; the status is Ok unless a test asks for another through the seam.
// Nothing else of GDI+ is offered here.
#include "PlatformTypes.h"
#include "PlatgdiExport.h"

namespace Gdiplus {

enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

typedef void (*DebugEventProc)(int level, CHAR* message);
typedef Status (*NotificationHookProc)(ULONG_PTR* token);
typedef void (*NotificationUnhookProc)(ULONG_PTR token);

struct GdiplusStartupInput {
  UINT32 GdiplusVersion = 1;
  DebugEventProc DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = 0;
  BOOL SuppressExternalCodecs = 0;
};

struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook = nullptr;
  NotificationUnhookProc NotificationUnhook = nullptr;
};

// InvalidParameter for a null token or input, or a suppressed background
// thread without output; UnsupportedGdiplusVersion for a version other than 1.
PLATGDI_API Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// A token that no start-up handed out, or one already shut down, is ignored.
PLATGDI_API void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus

namespace plat {

// Test seam: the status of the next start-ups (Ok restores the default). A
// start-up that fails hands out no token.
PLATGDI_API void SetGdiplusStartupStatusForTesting(Gdiplus::Status status);
// Start-ups not yet shut down.
PLATGDI_API unsigned GdiplusLiveTokenCount();

}  // namespace plat
