#pragma once
// The base of everything that receives window messages (controls, molecules,
// tabs, off-tabs, pop-up dialogs, tab managers), and the record every window
// procedure of the framework fills for one message. Only the record's result
// is written by handlers.
#include "PanelkitExport.h"
#include "PlatformTypes.h"

struct _UIWindowsMessage {
  enum KindEnum : int32_t { KIND_PRIMARY = 0, KIND_SECONDARY = 1, KIND_DIALOG = 2 };
  int32_t kind = KIND_PRIMARY;  // page, property-sheet frame, pop-up dialog
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  mutable LONG_PTR result = 0;  // returned (or stored as the dialog result) when consumed
};

// The record of one message as a window procedure of that kind received it.
inline _UIWindowsMessage MakeUIWindowsMessage(int32_t kind, HWND hwnd, UINT uMsg, WPARAM wParam,
                                              LPARAM lParam) {
  _UIWindowsMessage oMessage;
  oMessage.kind = kind;
  oMessage.hwnd = hwnd;
  oMessage.message = uMsg;
  oMessage.wParam = wParam;
  oMessage.lParam = lParam;
  return oMessage;
}

class PANELKIT_API UIMessageHandler {
 public:
  UIMessageHandler() = default;
  virtual ~UIMessageHandler();
  // True when the handler consumed the message (it may have set its result).
  virtual bool handleMessage(const _UIWindowsMessage& krMessage) = 0;
  // The object's state to the debug log; the base writes nothing.
  virtual void dump() const;

 protected:
  UIMessageHandler(const UIMessageHandler&) = default;
  UIMessageHandler& operator=(const UIMessageHandler&) = default;
};
