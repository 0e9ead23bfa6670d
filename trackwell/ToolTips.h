#pragma once
// A tooltip control for one window: its tools (kept in the order added,
// removed from the control when the object goes) and their texts, which may
// be resource ids of the instance given at creation.
#include <forward_list>

#include "UiDialogs.h"

class ToolTips {
 public:
  ToolTips() = default;
  virtual ~ToolTips();
  ToolTips(const ToolTips&) = delete;
  ToolTips& operator=(const ToolTips&) = delete;

  virtual void AddTool(HWND hwnd, UINT_PTR uId, LPWSTR pszText);
  virtual void RelayEvent(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  virtual void OnNotify(HWND hwnd, WPARAM wParam, LPARAM lParam);
  virtual HWND Create(HWND hwndParent, HINSTANCE hInstance, void* pvOwnerData);

  HWND GetToolTipWindow() const { return m_hwndToolTip; }

 private:
  void* m_pvOwnerData = nullptr;
  HINSTANCE m_hInstance = nullptr;
  HWND m_hwndToolTip = nullptr;
  std::forward_list<TOOLINFOW> m_tools;
  std::forward_list<TOOLINFOW>::iterator m_itLast = m_tools.before_begin();
  bool m_fCreated = false;
};
