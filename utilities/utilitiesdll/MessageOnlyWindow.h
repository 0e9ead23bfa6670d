#pragma once
// Gives an object a hidden message-only window, so that messages posted to
// it, from the object's own thread or from worker threads, are handled by
// MessageOnlyWinProc on the thread that created the window.
//
// The window belongs to the thread that calls CreateMessageWindow; that
// thread's message loop dispatches its messages and that thread calls
// DestroyMessageWindow before the object goes. Other threads only post to
// the handle. The class takes no lock.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API MessageOnlyWindow {
 public:
  MessageOnlyWindow();
  // Destroys no window: owners call DestroyMessageWindow first.
  virtual ~MessageOnlyWindow();
  MessageOnlyWindow(const MessageOnlyWindow&) = delete;
  MessageOnlyWindow& operator=(const MessageOnlyWindow&) = delete;

  // Messages from WM_NCCREATE to WM_NCDESTROY arrive here.
  virtual LRESULT MessageOnlyWinProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;
  virtual void Dump() const;

  // Registers the class of that name (or shares it with other objects) and
  // creates the window; does nothing while a window exists.
  void CreateMessageWindow(const CXString& krcsName);
  void DestroyMessageWindow();
  bool IsMessageWindowActive() const { return m_hWnd != nullptr; }
  HWND GetMessageWindowHandle() const { return m_hWnd; }

 protected:
  HWND m_hWnd;
  CXString m_csClassName;

 private:
  static LRESULT SharedWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};
