#include "PhonebookEntryDlg.h"

#include <vector>

#include "UiDialogs.h"
#include "UiWindows.h"

XEdit::~XEdit() {
  if (m_hEdit != nullptr && m_pfnReplaced != nullptr && IsWindow(m_hEdit))
    SetWindowLongPtrW(m_hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnReplaced));
}

int XEdit::IsCharAllowed(UINT uChar) {
  if (uChar > 255) return m_fWide ? 1 : 0;
  const unsigned ku = uChar & 0xFFu;
  if (ku == 3 || ku == 8 || ku == 24 || ku == 26) return 1;
  if (ku == 22) return 0;
  return IsInSet(ku) ? 1 : 0;
}

void XEdit::AllowAll() {
  for (uint32_t& rdw : m_adwSet) rdw = 0xFF;
}

void XEdit::Disallow(WCHAR wc) {
  if (wc < 256) m_adwSet[wc / 8] &= ~(1u << (wc % 8));
}

void XEdit::BuildSet(const WCHAR* pszSet) {
  for (uint32_t& rdw : m_adwSet) rdw = 0;
  if (pszSet == nullptr) {
    AllowAll();
    return;
  }
  // Characters as they count: quoted ones marked, so that "\-" is no range.
  std::vector<std::pair<WCHAR, bool>> v;
  for (const WCHAR* p = pszSet; *p != 0; ++p) {
    if (*p == u'\\' && p[1] != 0) {
      ++p;
      v.emplace_back(*p, true);
    } else {
      v.emplace_back(*p, false);
    }
  }
  for (size_t i = 0; i < v.size(); ++i) {
    const bool kfRange = i + 2 < v.size() && v[i + 1].first == u'-' && !v[i + 1].second;
    if (kfRange) {
      const unsigned kuFrom = v[i].first, kuTo = v[i + 2].first;
      for (unsigned u = kuFrom; u <= kuTo && u < 256; ++u) Allow(u);
      i += 2;
    } else {
      Allow(v[i].first);
    }
  }
}

bool XEdit::Subclass(HWND hEdit) {
  m_hEdit = hEdit;
  if (hEdit == nullptr) return false;
  SetWindowLongPtrW(hEdit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_pfnReplaced =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&XEdit::EditProc)));
  return m_pfnReplaced != nullptr;
}

bool XEdit::Attach(int iItemId, HWND hDlg, const WCHAR* pszSet) {
  BuildSet(pszSet);
  return Subclass(GetDlgItem(hDlg, iItemId));
}

LRESULT XEdit::EditProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<XEdit*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (p == nullptr || p->m_pfnReplaced == nullptr) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  if (uMsg == WM_CHAR && !p->IsCharAllowed(static_cast<UINT>(wParam))) {
    MessageBeep(0xFFFFFFFFu);
    return 1;
  }
  if (uMsg == WM_KILLFOCUS) {
    const int kn = GetWindowTextLengthW(hWnd);
    std::vector<WCHAR> v(static_cast<size_t>(kn) + 1, 0);
    GetWindowTextW(hWnd, v.data(), kn + 1);
    std::u16string strKept;
    for (int i = 0; i < kn; ++i)
      if (p->IsCharAllowed(v[static_cast<size_t>(i)])) strKept.push_back(v[static_cast<size_t>(i)]);
    if (static_cast<int>(strKept.size()) != kn) {
      SetWindowTextW(hWnd, strKept.c_str());
      MessageBeep(0xFFFFFFFFu);
    }
  }
  return CallWindowProcW(p->m_pfnReplaced, hWnd, uMsg, wParam, lParam);
}
