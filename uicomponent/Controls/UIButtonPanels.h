#pragma once
// What the preset and icon panels share: a bordered child window holding
// owner-drawn picture buttons in rows, scrolled a row at a time.
#include <vector>

#include "GdiTypes.h"

class UIOwnerDrawnPictureButton;

namespace UIButtonPanels {

// The client size of a window.
SIZE ClientSize(HWND hwnd);

// Shows the buttons from the first row not scrolled away, iColumns to a row,
// each the size of the first; the rows above are hidden.
void LayOutButtons(HWND hwndPanel, const std::vector<UIOwnerDrawnPictureButton*>& kvpButtons, int iColumns,
                   int iMargin, int iRowHeight);

// The rows one page of the panel's scroll bar holds.
int PageRows(HWND hwndPanel);

// The row a scroll bar request (SB_...) moves to, a page moving iPageRows.
int ScrollTarget(HWND hwndPanel, int iCode, int iPageRows);

// Scrolls to the row (the scroll bar clamps it) and moves the contents by the rows moved.
void ScrollToRow(HWND hwndPanel, int iRow, int iRowHeight);

}  // namespace UIButtonPanels
