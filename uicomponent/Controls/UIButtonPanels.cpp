#include "UIButtonPanels.h"

#include <algorithm>

#include "UIBitmapButtonTextControl.h"
#include "UiPaint.h"
#include "UiScrollBars.h"
#include "UiWindows.h"

namespace UIButtonPanels {

SIZE ClientSize(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void LayOutButtons(HWND hwndPanel, const std::vector<UIOwnerDrawnPictureButton*>& kvpButtons, int iColumns,
                   int iMargin, int iRowHeight) {
  if (kvpButtons.empty()) return;
  const SIZE kCell = ClientSize(kvpButtons.front()->getHwnd());
  const size_t kuHidden = static_cast<size_t>(std::max(GetScrollPos(hwndPanel, SB_VERT), 0)) * iColumns;
  int x = iMargin, y = iMargin, iColumn = 0;
  for (size_t i = 0; i < kvpButtons.size(); ++i) {
    UIOwnerDrawnPictureButton* p = kvpButtons[i];
    if (i < kuHidden) {
      p->setShow(false);
      continue;
    }
    MoveWindow(p->getHwnd(), x, y, kCell.cx, kCell.cy, FALSE);
    p->setShow(true);
    x += kCell.cx + iMargin;
    if (++iColumn == iColumns) {
      iColumn = 0;
      x = iMargin;
      y += iRowHeight;
    }
  }
}

int PageRows(HWND hwndPanel) {
  SCROLLINFO si{sizeof(si), SIF_PAGE, 0, 0, 0, 0, 0};
  GetScrollInfo(hwndPanel, SB_VERT, &si);
  return static_cast<int>(si.nPage);
}

int ScrollTarget(HWND hwndPanel, int iCode, int iPageRows) {
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwndPanel, SB_VERT, &si);
  switch (iCode) {
    case SB_LINEUP: return si.nPos - 1;
    case SB_LINEDOWN: return si.nPos + 1;
    case SB_PAGEUP: return si.nPos - iPageRows;
    case SB_PAGEDOWN: return si.nPos + iPageRows;
    case SB_THUMBTRACK: return si.nTrackPos;
    case SB_TOP: return si.nMin;
    case SB_BOTTOM: return si.nMax;
    default: return si.nPos;
  }
}

void ScrollToRow(HWND hwndPanel, int iRow, int iRowHeight) {
  const int kiOld = GetScrollPos(hwndPanel, SB_VERT);
  SetScrollPos(hwndPanel, SB_VERT, iRow, TRUE);
  const int kiNew = GetScrollPos(hwndPanel, SB_VERT);
  ScrollWindowEx(hwndPanel, 0, (kiOld - kiNew) * iRowHeight, nullptr, nullptr, nullptr, nullptr,
                 SW_INVALIDATE | SW_ERASE);
}

}  // namespace UIButtonPanels
