#pragma once
// The waiting indicator of a long task: a title, an optional message line
// and a moving bar. This portion is headless: it keeps the texts, the range
// and whether an activity is showing, and sets the caller's close event when
// stopped; the dialog window comes with the window utilities.
#include <atomic>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API CActivityIndicator {
 public:
  // Nothing shows until StartActivity. The parent and the close event may
  // be null; the close event stays the caller's.
  CActivityIndicator(HWND hParent, DWORD dwFlags, HANDLE hCloseEvent);
  ~CActivityIndicator();
  CActivityIndicator(const CActivityIndicator&) = delete;
  CActivityIndicator& operator=(const CActivityIndicator&) = delete;

  // Stops any previous activity, keeps the four values, resets the close
  // event and shows the indicator.
  void StartActivity(const CXString& krcsTitle, const CXString& krcsMessage, UINT uTimerPeriod, UINT uRange);
  // An empty message leaves the shown one.
  void UpdateActivityMessage(const CXString& krcsMessage);
  // Ends the activity; sets the close event when asked.
  void StopActivity(bool fSignalCloseEvent);

  bool IsShowing() const { return m_fShowing; }
  const CXString& GetTitle() const { return m_csTitle; }
  const CXString& GetMessage() const { return m_csMessage; }
  UINT GetTimerPeriod() const { return m_uTimerPeriod; }
  UINT GetRange() const { return m_uRange; }
  HWND GetParent() const { return m_hParent; }
  DWORD GetFlags() const { return m_dwFlags; }
  // Activities started in this process, by any indicator.
  static LONG GetActivitiesStartedInProcess();

 private:
  CXString m_csTitle;
  CXString m_csMessage;
  UINT m_uTimerPeriod;
  UINT m_uRange;
  HWND m_hParent;
  DWORD m_dwFlags;
  HANDLE m_hCloseEvent;
  bool m_fShowing;
  static std::atomic<LONG> s_lActivitiesStarted;
};
