#pragma once
// The window classes the fax phone book program's dialogs share: a list-view
// wrapper that tells its observers about double clicks, selection changes
// and column clicks; owner-drawn bitmap buttons; the file-chooser filter
// builders and bold labels. User-interface thread only.
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "GdiTypes.h"
#include "PropertySheets.h"
#include "UiPaint.h"
#include "UiTypes.h"

class Observer {
 public:
  virtual ~Observer() = default;
  virtual void Update(int iSubjectId) = 0;
};

// Each subject takes the next number of one process-wide counter (the first
// gets 1), which its observers compare with the ids they know.
class ObserverSubject {
 public:
  ObserverSubject();
  virtual ~ObserverSubject() = default;
  void Attach(Observer* pObserver) { m_vObservers.push_back(pObserver); }
  void Notify();
  int GetId() const { return m_iId; }

 private:
  std::vector<Observer*> m_vObservers;
  int m_iId;
};

// Keeps the replaced procedure and itself as window properties; on
// destruction a window that still carries them gets its procedure back.
class WindowSubclasser {
 public:
  WindowSubclasser() = default;
  virtual ~WindowSubclasser();
  virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

 protected:
  WNDPROC m_pfnForward = nullptr;
  HWND m_hWnd = nullptr;
  WNDPROC m_pfnReplaced = nullptr;
  bool m_fKeepMyResult = false;
  bool m_fSkipReplaced = false;
};

class ListViewUIControl : public ObserverSubject, public WindowSubclasser {
 public:
  explicit ListViewUIControl(short sItemId);
  ~ListViewUIControl() override;
  using ObserverSubject::Attach;
  // Full-row select and grid lines; all items deleted; the width taken.
  void Attach(HWND hDlg);
  // True after a selection change or a double click.
  bool HandleNotify(UINT uMsg, const NMHDR* pHeader);
  int AddRow(LPARAM lParam, bool fUpdate);
  void SetCellText(int iRow, int iColumn, const CXString& krcsText, bool fUpdate);
  void ClearSelection();
  LRESULT GetCellText(int iRow, int iColumn, CXString& rcsText, int iMax);
  int CopyRowTo(int iRow, ListViewUIControl& rTarget);
  void DeleteSelectedRows();
  int GetColumnCount();
  HWND GetWindow() const { return m_hList; }
  int GetWidth() const { return m_iWidth; }
  void SetWidth(int i) { m_iWidth = i; }
  int GetItemCount() const;
  int GetSelectedCount() const;
  LPARAM GetItemData(int iRow) const;  // 0xFFFF when it cannot be read

  bool m_bDoubleClicked = false;
  bool m_bSelectionChanged = false;
  bool m_bColumnClicked = false;
  int m_nClickedColumn = 0;

 private:
  short m_sItemId;
  HWND m_hList = nullptr;
  HWND m_hDlg = nullptr;
  int m_iWidth = 0;
};

// The comparison of list sorting: both rows found by their data, the
// column's texts (50 characters) without "[" and "]", without case.
struct CompareRowsParam {
  ListViewUIControl* pList;
  int iColumn;
  bool fReverse;
};
int CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

class BitmapButton {
 public:
  BitmapButton();
  ~BitmapButton();
  BitmapButton(const BitmapButton&) = delete;
  BitmapButton& operator=(const BitmapButton&) = delete;
  void SetBitmaps(WORD wNormal, WORD wDisabled);
  void SetSizes(int cxButton, int cyButton, int cxImageUnits, int cyImageUnits);
  void Attach(HWND hDlg, HWND hButton);
  void DrawItem(const DRAWITEMSTRUCT* pItem);
  WORD GetNormalBitmap() const { return m_wNormal; }
  WORD GetDisabledBitmap() const { return m_wDisabled; }
  SIZE GetImageSize() const { return m_sizeImage; }
  POINT GetImageOffset() const { return m_ptOffset; }
  bool IsHot() const { return m_fHot; }
  static LRESULT ButtonProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

 private:
  void Redraw();
  void DrawImage(HDC hdc, const RECT& krcItem, bool fPressed, bool fDisabled) const;
  HBITMAP m_hNormal = nullptr;
  HBITMAP m_hDisabled = nullptr;
  WORD m_wNormal = 0;
  WORD m_wDisabled = 0;
  HWND m_hButton = nullptr;
  HWND m_hDlg = nullptr;
  SIZE m_sizeButton{21, 22};
  SIZE m_sizeImageUnits{14, 13};
  SIZE m_sizeImage{0, 0};
  POINT m_ptOffset{0, 0};
  bool m_fHot = false;
  bool m_fTheme;
  WNDPROC m_pfnReplaced = nullptr;
};

// Pairs of a text (by id) and a pattern, each ended by a wide zero, and one
// more zero: the filter form of the file dialogs.
ByteBuffer BuildFileFilter(const std::vector<int>& krvTextIds, const std::vector<CXString>& krvPatterns);
ByteBuffer BuildSingleFileFilter(const CXString& krcsPattern);
HFONT SetBoldFont(HWND hControl);

// A bitmap painted over a dialog at the place of one of its controls, with
// the pixels of its transparent colour left showing the dialog.
class TransparentBitmap {
 public:
  // Takes the bitmap (deleted with the object; null paints nothing).
  explicit TransparentBitmap(HBITMAP hBitmap = nullptr);
  ~TransparentBitmap();
  TransparentBitmap(const TransparentBitmap&) = delete;
  TransparentBitmap& operator=(const TransparentBitmap&) = delete;
  void SetBitmap(HBITMAP hBitmap);
  void Paint(HWND hDlg, HWND hControl) const;
  // The control's place in the dialog's client area.
  static POINT PlaceOf(HWND hDlg, HWND hControl, bool fRightToLeft);
  static constexpr COLORREF kcrTransparent = 0x8000;

 private:
  HBITMAP m_hBitmap = nullptr;
  COLORREF m_crTransparent = kcrTransparent;
  int m_iFlag = 1;
};
