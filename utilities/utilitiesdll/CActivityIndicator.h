#pragma once
// The waiting indicator of a long task: a dialog with a title, an optional
// message line and a moving bar, run on a thread of its own (StartActivity)
// or modally on the caller's (StartModalActivityWindow). Where no dialog can
// be shown the indicator still keeps its texts and signals its close event.
#include <atomic>
#include <mutex>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "UiTypes.h"

class TOOLBASE_API CActivityIndicator {
 public:
  // Nothing shows until StartActivity. The parent and the close event may
  // be null; the close event stays the caller's.
  CActivityIndicator(HWND hParent, DWORD dwFlags, HANDLE hCloseEvent);
  // The same, then starts the indicator thread at once.
  CActivityIndicator(HWND hParent, const CXString& krcsTitle, const CXString& krcsMessage, UINT uTimerPeriod,
                     UINT uRange, DWORD dwFlags, HANDLE hCloseEvent);
  ~CActivityIndicator();
  CActivityIndicator(const CActivityIndicator&) = delete;
  CActivityIndicator& operator=(const CActivityIndicator&) = delete;

  // Stops any previous activity, keeps the four values, resets the close
  // event and shows the indicator.
  void StartActivity(const CXString& krcsTitle, const CXString& krcsMessage, UINT uTimerPeriod, UINT uRange);
  // Runs the dialog on this thread until StopActivity from another thread
  // (8), the user's close (2); -1 when it cannot be made.
  INT_PTR StartModalActivityWindow(const CXString& krcsTitle, const CXString& krcsMessage, UINT uTimerPeriod,
                                   UINT uRange);
  // One step of the bar (a timer message with id 7).
  void NextActivity();
  // An empty message leaves the shown one.
  void UpdateActivityMessage(const CXString& krcsMessage);
  // Ends the activity; sets the close event when asked.
  void StopActivity(bool fSignalCloseEvent);

  bool IsShowing() const { return m_fShowing; }
  const CXString& GetTitle() const { return m_csTitle; }
  CXString GetMessage() const;
  UINT GetTimerPeriod() const { return m_uTimerPeriod; }
  UINT GetRange() const { return m_uRange; }
  HWND GetParent() const { return m_hParent; }
  DWORD GetFlags() const { return m_dwFlags; }
  // Activities started in this process, by any indicator.
  static LONG GetActivitiesStartedInProcess();
  // The dialog while it is up (null before and after).
  HWND GetWindow() const { return m_hWnd.load(); }
  UINT GetLastPosition() const { return m_uLastPosition; }

  static constexpr DWORD kdwCoverParent = 0x1;
  static constexpr DWORD kdwSystemMenu = 0x2;
  static constexpr DWORD kdwBringToFront = 0x4;

 private:
  static INT_PTR DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  static DWORD IndicatorThread(LPVOID pv);
  INT_PTR OnMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void OnInitDialog(HWND hDlg);
  void OnTimer(HWND hDlg);
  void StartThread();

  CXString m_csTitle;
  CXString m_csMessage;  // under m_oMessageLock: the dialog's thread reads it while the owner updates it
  mutable std::mutex m_oMessageLock;
  UINT m_uTimerPeriod;
  UINT m_uRange;
  HWND m_hParent;
  DWORD m_dwFlags;
  HANDLE m_hCloseEvent;
  bool m_fShowing;
  UINT m_uStep = 0;
  UINT m_uLastPosition = 0;
  HANDLE m_hThread = nullptr;
  HCURSOR m_hWaitCursor = nullptr;
  HANDLE m_hReadyEvent = nullptr;
  std::atomic<HWND> m_hWnd{nullptr};
  std::atomic<bool> m_fInitialized{false};
  bool m_fBroughtToFront = false;
  // A stop that came before the dialog was up: the dialog ends as it starts.
  std::atomic<bool> m_fStopRequested{false};
  static std::atomic<LONG> s_lActivitiesStarted;
};
