/*
 * Runs the dialog that writes the phone book to a text file or reads entries from one, with a
 * checkable list in which the user picks and orders the fields. OnMessage turns the controls into
 * state: the separators, the UTF-8 choice and the field rows, which Format reads back into one
 * PhonebookTextFormat. OnOk checks the input and calls Export or Import by m_iMode; the dialog
 * closes when these return true or the user cancels. List rows and CheckListBox slots are matched
 * by index alone, so code that moves a row must move its slot too.
 */
#include "ImportExportDlg.h"

#include <cstring>
#include <map>
#include <string>

#include "CPhonebook.h"
#include "Gdi.h"
#include "GdiPaths.h"
#include "OrdanUtilities.h"
#include "PhoneBookDlg.h"
#include "PlatformFileAttributes.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "TextResourceLoader.h"
#include "UIFileSelectionDialog.h"
#include "UiCursors.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiPaint.h"
#include "UiWindows.h"

namespace {

#ifndef EN_KILLFOCUS
// These are the standard Windows numbers; each guard lets a definition from an included header
// stand instead.
#define EN_KILLFOCUS 0x0200
#endif
#ifndef WM_CLOSE
#define WM_CLOSE 0x0010
#endif
#ifndef WM_SETREDRAW
#define WM_SETREDRAW 0x000B
#endif
#ifndef WM_LBUTTONDOWN
#define WM_LBUTTONDOWN 0x0201
#endif
#ifndef LBN_SELCHANGE
#define LBN_SELCHANGE 1
#endif
#ifndef CBN_SELENDOK
#define CBN_SELENDOK 9
#endif
#ifndef LB_GETITEMRECT
#define LB_GETITEMRECT 0x0198
#endif

// Indexed by field number, so the order must follow the values of the kField constants; the
// constructor loads the labels under the same index.
const UINT kauLabels[kFieldCount] = {2728, 66, 2395, 2690, 996, 1124, 1416, 2598};
// The rows of the list as an import first shows them. Eight is also the number of slots
// CheckListBox has, so a longer table would leave rows without a check.
const int kaiImportFields[8] = {kFieldName, kFieldFirstName, kFieldLastName, kFieldFax,
                                kFieldOrganization, kFieldPhone, kFieldEmail, kFieldMailbox};
// The positions double as the phone book's column numbers in WritePhonebookRows: the text of
// column 2 goes to element 2, the organization. Another order here would put values into the wrong
// fields.
const int kaiExportFields[6] = {kFieldName, kFieldFax, kFieldOrganization, kFieldPhone, kFieldEmail, kFieldMailbox};

}  // namespace
// ---- the check list ----

CheckListBox::~CheckListBox() {
  // A list window that is still alive must get its own procedure back, or ListProc would go on
  // using this freed object through GWLP_USERDATA.
  if (m_hList != nullptr && m_pfnReplaced != nullptr && IsWindow(m_hList))
    SetWindowLongPtrW(m_hList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnReplaced));
  for (Item*& rp : m_apItems) {
    delete rp;
    rp = nullptr;
  }
}

void CheckListBox::Attach(HWND hList) {
  m_hList = hList;
  if (hList == nullptr) return;
  // The object pointer goes in before the procedure, as ListProc finds its object through it. A
  // message that arrives before m_pfnReplaced is set goes to DefWindowProcW.
  SetWindowLongPtrW(hList, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_pfnReplaced = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CheckListBox::ListProc)));
}

// Makes the slot at its first use; an index outside 0 to 7 is ignored.
void CheckListBox::SetCheck(int iItem, int iState) {
  if (iItem < 0 || iItem >= 8) return;
  if (m_apItems[iItem] == nullptr) m_apItems[iItem] = new Item();
  m_apItems[iItem]->dwState = static_cast<uint32_t>(iState);
  RECT rc{};
  SendMessageW(m_hList, LB_GETITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&rc));
  // Only the strip with the box, which ends at left + 14, is redrawn. Nothing needs erasing, since
  // DrawItem fills the row's background itself.
  rc.right = rc.left + 16;
  InvalidateRect(m_hList, &rc, FALSE);
}

int CheckListBox::GetCheck(int iItem) const {
  if (iItem < 0 || iItem >= 8 || m_apItems[iItem] == nullptr) return 0;
  return static_cast<int>(m_apItems[iItem]->dwState);
}

// Exchanging the pointers carries the check and the enabled state along together. The texts in the
// list box are left to the caller.
void CheckListBox::Swap(int iA, int iB) {
  if (iA < 0 || iB < 0 || iA >= 8 || iB >= 8 || iA == iB) return;
  std::swap(m_apItems[iA], m_apItems[iB]);
}

// Both the space key and a click on the box come here. A slot with dwEnabled 0 keeps its state; a
// missing slot counts as unchecked and so becomes 1.
void CheckListBox::Toggle(int iItem) {
  if (iItem < 0 || iItem >= 8) return;
  if (m_apItems[iItem] != nullptr && m_apItems[iItem]->dwEnabled == 0) return;
  SetCheck(iItem, GetCheck(iItem) == 0 ? 1 : 0);
  const HWND khParent = GetParent(m_hList);
  // The parent hears of the change in the form of a list box notification. Code 0x28 differs from
  // LBN_SELCHANGE, so OnMessage does not take a toggle for a moved selection.
  if (khParent != nullptr)
    SendMessageW(khParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_hList), 0x28), reinterpret_cast<LPARAM>(m_hList));
}

LRESULT CheckListBox::ListProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<CheckListBox*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (p == nullptr || p->m_pfnReplaced == nullptr) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  // The check is changed first and the message still goes on to the replaced procedure below, so
  // the list box keeps its own selection and key handling.
  if (uMsg == WM_KEYDOWN && wParam == VK_SPACE) {
    const int kiSel = static_cast<int>(SendMessageW(hWnd, LB_GETCURSEL, 0, 0));
    if (kiSel >= 0) p->Toggle(kiSel);
  } else if (uMsg == WM_LBUTTONDOWN) {
    SetFocus(hWnd);
    const int kx = static_cast<int16_t>(LOWORD(lParam)), ky = static_cast<int16_t>(HIWORD(lParam));
    // Asking for the rectangles as displayed finds the right row in a scrolled list too. A click
    // toggles when x is below 15, just past the box's right edge; farther right it only selects,
    // and below the last row it matches nothing.
    for (int i = 0; i < static_cast<int>(SendMessageW(hWnd, LB_GETCOUNT, 0, 0)); ++i) {
      RECT rc{};
      SendMessageW(hWnd, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
      if (ky >= rc.top && ky < rc.bottom && kx < 13 + 2) p->Toggle(i);
    }
  }
  return CallWindowProcW(p->m_pfnReplaced, hWnd, uMsg, wParam, lParam);
}

void CheckListBox::DrawItem(const DRAWITEMSTRUCT* pItem) {
  // An empty list box asks for drawing with item -1 to show its focus; there is no row to paint
  // then.
  if (pItem == nullptr || static_cast<int>(pItem->itemID) < 0 || pItem->hDC == nullptr) return;
  const int kiItem = static_cast<int>(pItem->itemID);
  // Grey wins over selected: in a disabled list even the selected row is drawn without the
  // highlight. The test against 8 must stand before the slot is read.
  const bool kfGrey = !IsWindowEnabled(m_hList) || (kiItem < 8 && m_apItems[kiItem] != nullptr && m_apItems[kiItem]->dwEnabled == 0);
  const bool kfSelected = (pItem->itemState & ODS_SELECTED) != 0 && !kfGrey;
  RECT rc = pItem->rcItem;
  FillRect(pItem->hDC, &rc, GetSysColorBrush(kfSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int kcy = rc.bottom - rc.top;
  // A 13 by 13 box centred in the row: for a height of 17, (17 - 13) / 2 is 2, so it runs from top
  // + 3 to top + 16. In a row lower than 13 the maximum holds it at top + 1.
  RECT rcBox{rc.left + 1, rc.top + std::max(0, (kcy - 13) / 2) + 1, rc.left + 14, rc.top + std::max(0, (kcy - 13) / 2) + 14};
  FrameRect(pItem->hDC, &rcBox, GetSysColorBrush(COLOR_BTNSHADOW));
  if (GetCheck(kiItem) == 1) {
    // Three pixels in from each side leaves a filled 7 by 7 square as the mark.
    RECT rcMark{rcBox.left + 3, rcBox.top + 3, rcBox.right - 3, rcBox.bottom - 3};
    FillRect(pItem->hDC, &rcMark, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
  WCHAR sz[261] = {};
  // LB_GETTEXT takes no buffer size, so a label and its ending zero must fit the 261 characters.
  // The owner-drawn list box must also keep its strings, or this would give item data instead of
  // text.
  SendMessageW(m_hList, LB_GETTEXT, static_cast<WPARAM>(kiItem), reinterpret_cast<LPARAM>(sz));
  SetTextColor(pItem->hDC, kfGrey ? RGB(128, 128, 128) : GetSysColor(kfSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkMode(pItem->hDC, TRANSPARENT);
  TextOutW(pItem->hDC, rcBox.right + 3, rc.top + 1, sz, static_cast<int>(std::char_traits<char16_t>::length(sz)));
}

// ---- the dialog ----

CImportExportDlg::CImportExportDlg(CPhonebook* pPhonebook, bool fUtf8Offered, int iEntryLimit, bool fImport)
    : m_iMode(fImport ? 1 : 2), m_pPhonebook(pPhonebook), m_iEntryLimit(iEntryLimit), m_fUtf8Offered(fUtf8Offered),
      m_fRightToLeft(TextResourceLoader::IsRightToLeftLanguage()) {
  for (int i = 0; i < kFieldCount; ++i) m_acsLabels[static_cast<size_t>(i)] = TextResourceLoader::LoadStringW(kauLabels[i]);
}

// The object travels as the dialog's start parameter and must outlive the dialog. The dialog ends
// with IDOK after a finished export or import and with IDCANCEL when the user leaves it.
INT_PTR CImportExportDlg::Run(HWND hOwner) {
  return FaxdeskDialog(156, 32797, m_fRightToLeft, hOwner, &CImportExportDlg::DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CImportExportDlg::DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hDlg, GWLP_USERDATA, lParam);
  // Messages that come before WM_INITDIALOG, such as WM_SETFONT, find no object yet and get 0,
  // which leaves them to the default handling.
  auto* p = reinterpret_cast<CImportExportDlg*>(GetWindowLongPtrW(hDlg, GWLP_USERDATA));
  return p != nullptr ? p->OnMessage(hDlg, uMsg, wParam, lParam) : 0;
}

// Rows can be moved, so the field is found by its label and not by its position; of two equal
// labels the lower field number would win. Gives -1 when the row cannot be read or matches no
// label.
int CImportExportDlg::FieldOfItem(int iItem) const {
  WCHAR sz[261] = {};
  if (SendDlgItemMessageW(m_hDlg, 1219, LB_GETTEXT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(sz)) == LB_ERR)
    return -1;
  for (int i = 0; i < kFieldCount; ++i)
    if (m_acsLabels[static_cast<size_t>(i)].Compare(sz) == 0) return i;
  return -1;
}

// Reads the controls as they stand, so it needs the open dialog. Checked rows go into vFields from
// top to bottom: an import left as it starts has rows 1 and 2 unchecked and yields the other six.
PhonebookTextFormat CImportExportDlg::Format() const {
  PhonebookTextFormat o;
  o.csRecord = m_csRecord;
  o.csField = m_csField;
  o.fUtf8 = m_fUtf8Offered && m_fUtf8;
  const int kc = static_cast<int>(SendDlgItemMessageW(m_hDlg, 1219, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < kc; ++i)
    if (m_oFields.GetCheck(i) == 1 && FieldOfItem(i) >= 0) o.vFields.push_back(FieldOfItem(i));
  return o;
}

// Without a selection (-1) both buttons are off. Of six rows, row 0 can only move down and row 5
// only up.
void CImportExportDlg::UpdateMoveButtons() {
  const int kiSel = static_cast<int>(SendDlgItemMessageW(m_hDlg, 1219, LB_GETCURSEL, 0, 0));
  const int kc = static_cast<int>(SendDlgItemMessageW(m_hDlg, 1219, LB_GETCOUNT, 0, 0));
  EnableWindow(GetDlgItem(m_hDlg, 1221), kiSel > 0);
  EnableWindow(GetDlgItem(m_hDlg, 1222), kiSel >= 0 && kiSel < kc - 1);
}

void CImportExportDlg::ShowMessage(UINT uCaption, const CXString& krcsMessage) {
  struct Texts {
    CXString csTitle, csMessage, csButton;
  } o{TextResourceLoader::LoadStringW(uCaption), krcsMessage, TextResourceLoader::LoadStringW(2995)};
  // The lambda captures nothing, since it has to convert to a plain dialog procedure; the texts
  // reach it through the start parameter. They live in this stack frame and are read on
  // WM_INITDIALOG.
  auto Proc = [](HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) -> INT_PTR {
    if (uMsg == WM_INITDIALOG) {
      const auto* kp = reinterpret_cast<const Texts*>(lParam);
      SetWindowTextW(hDlg, kp->csTitle.GetLpcwstr());
      SetDlgItemTextW(hDlg, 1258, kp->csMessage.GetLpcwstr());
      SetDlgItemTextW(hDlg, 1257, kp->csButton.GetLpcwstr());
      return TRUE;
    }
    if ((uMsg == WM_COMMAND && LOWORD(wParam) == 1257) || uMsg == WM_CLOSE) EndDialog(hDlg, IDOK);
    return 0;
  };
  FaxdeskDialog(187, 32803, m_fRightToLeft, m_hDlg, Proc, reinterpret_cast<LPARAM>(&o));
}

// The main list gives the row count and item data, the active list the texts, both by the same
// index, so their rows must correspond. Without a main list nothing is written and the result is
// still true.
bool WritePhonebookRows(CPhonebook& rBook, HANDLE hFile, const PhonebookTextFormat& krFormat) {
  ListViewUIControl* pList = rBook.GetMainList();
  if (pList == nullptr) return true;
  // The values of the listed entries, read when the list was filled: a row
  // looked up in the book field by field would read the book four times a
  // row. A row without one (the book changed meanwhile) is looked up.
  std::map<int16_t, const FAX_RECIPIENT*> mapLoaded;
  // The map borrows pointers from the book, so no entry may be removed before the loop ends. If
  // two entries share an id, the first one stays.
  for (const auto& krshpo : rBook.Recipients())
    if (krshpo) mapLoaded.emplace(krshpo->sId, krshpo.get());
  // The list does not change while it is written: its size and columns are
  // asked once, each row's name once, and the rows go out in large pieces
  // rather than a write each.
  ListViewUIControl* pTexts = rBook.ActiveList();
  const int kcRows = pList->GetItemCount();
  const bool kfFaxColumn = pTexts != nullptr && pTexts->GetColumnCount() > 1;
  constexpr size_t kcbPiece = 64 * 1024;
  std::string strOut;
  // The buffer is flushed only after a record has brought it to 64 KB or more, so the extra room
  // usually spares a reallocation for that last record.
  strOut.reserve(kcbPiece + 1024);
  // A write that fails or falls short (a full disk) ends the export as failed.
  bool fWritten = true;
  // A failure only sets the flag; the loop then stops at its next test and the final flush is
  // skipped.
  auto flush = [&] {
    DWORD dwWritten = 0;
    if (!strOut.empty() &&
        (!WriteFile(hFile, strOut.data(), static_cast<DWORD>(strOut.size()), &dwWritten, nullptr) ||
         dwWritten != strOut.size()))
      fWritten = false;
    strOut.clear();
  };
  for (int i = 0; i < kcRows && fWritten; ++i) {
    PhonebookValues aValues;
    if (pTexts != nullptr) pTexts->GetCellText(i, 0, aValues[kFieldName], 60);
    if (!rBook.IsPersonText(aValues[kFieldName])) continue;
    if (kfFaxColumn) pTexts->GetCellText(i, 1, aValues[kFieldFax], 60);
    else aValues[kFieldFax] = rBook.GetColumnText(i, 1);
    // Item data that cannot be read is 0xFFFF, which becomes -1 as an int16_t. An id alone is not
    // enough: the stored values are used only if name and fax number also equal what the list
    // shows.
    const auto kit = mapLoaded.find(static_cast<int16_t>(pList->GetItemData(i)));
    if (kit != mapLoaded.end() && aValues[kFieldName].Compare(kit->second->szName) == 0 &&
        aValues[kFieldFax].Compare(kit->second->szFaxNumber) == 0) {
      aValues[kFieldOrganization] = CXString(kit->second->szOrganization);
      aValues[kFieldPhone] = CXString(kit->second->szVoiceNumber);
      aValues[kFieldEmail] = CXString(kit->second->szEmail);
      // The stored mailbox as its number (a stored "007" is written "7").
      aValues[kFieldMailbox] =
          kit->second->dwMailbox != 0 ? CXString::FormatString(u"%u", kit->second->dwMailbox) : CXString();
    } else {
      // Columns 0 and 1, name and fax number, are already filled above.
      for (int k = 2; k <= 5; ++k) aValues[static_cast<size_t>(kaiExportFields[k])] = rBook.GetColumnText(i, k);
    }
    const CXString kcsRecord = BuildPhonebookRecord(krFormat, aValues);
    if (krFormat.fUtf8) {
      ByteBuffer oBytes = OrdanUtilities::UTF8_Encode(kcsRecord.GetLpcwstr(), static_cast<DWORD>(kcsRecord.GetLength()));
      if (oBytes.getDword() > 0) strOut.append(reinterpret_cast<const char*>(oBytes.getLpbyte()), oBytes.getDword());
    } else {
      // The converted text ends with a zero that must not get into the file; a size of 1 therefore
      // means an empty record.
      const std::vector<char> kv = kcsRecord.GetAsMultiByte(0);
      if (kv.size() > 1) strOut.append(kv.data(), kv.size() - 1);
    }
    if (strOut.size() >= kcbPiece) flush();
  }
  // Writes the last piece, which is usually shorter than 64 KB.
  if (fWritten) flush();
  return fWritten;
}

// True means that the finished file has its final name. A read-only target or an answer other than
// Yes returns false before anything is written, and OnOk then leaves the dialog open for another
// path.
bool CImportExportDlg::Export(const CXString& krcsPath) {
  const CXString kcsPath = ExportPathOf(krcsPath);
  const UINT kuRtl = m_fRightToLeft ? MB_RTLREADING : 0;
  const DWORD kdwAttributes = GetFileAttributesW(kcsPath.GetLpcwstr());
  if (kdwAttributes != INVALID_FILE_ATTRIBUTES) {
    const CXString kcsStart = TextResourceLoader::LoadStringW(1207) + CXString(u" ") + kcsPath + CXString(u"\n");
    if ((kdwAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
      MessageBoxW(m_hDlg, (kcsStart + TextResourceLoader::LoadStringW(1004)).GetLpcwstr(),
                  TextResourceLoader::LoadStringW(1234).GetLpcwstr(), MB_OK | MB_ICONERROR | kuRtl);
      return false;
    }
    if (MessageBoxW(m_hDlg, (kcsStart + TextResourceLoader::LoadStringW(938)).GetLpcwstr(),
                    TextResourceLoader::LoadStringW(1234).GetLpcwstr(), MB_YESNO | MB_ICONQUESTION | kuRtl) != IDYES)
      return false;
  }
  // The rows are written beside the file's name and take it once whole: an
  // export cut short (a full disk) leaves the older file as it was and no
  // part of a file where none was.
  const CXString kcsPart = kcsPath + CXString(u".part");
  // CREATE_ALWAYS empties a ".part" file left behind by an earlier run.
  const HANDLE kh = CreateFileW(kcsPart.GetLpcwstr(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (kh == INVALID_HANDLE_VALUE) {
    MessageBeep(MB_ICONWARNING);
    MessageBoxW(m_hDlg, TextResourceLoader::LoadStringW(3434).GetLpcwstr(), TextResourceLoader::LoadStringW(1234).GetLpcwstr(),
                MB_OK | MB_ICONWARNING | kuRtl);
    return false;
  }
  const HCURSOR khOld = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  ListViewUIControl* pList = m_pPhonebook->GetMainList();
  // The book's selector is 1 while the rows are written and is put back after success and failure
  // alike, so no return may come between. The same holds for the wait cursor and the list's
  // suspended drawing.
  const int kiSelector = m_pPhonebook->GetSelector();
  m_pPhonebook->SetSelector(1);
  const PhonebookTextFormat koFormat = Format();
  if (pList != nullptr) SendMessageW(pList->GetWindow(), WM_SETREDRAW, FALSE, 0);
  bool fWritten = WritePhonebookRows(*m_pPhonebook, kh, koFormat);
  // CloseHandle stands first so that the file is closed even after a failed write. It has to be
  // closed before the rename, as it was opened without FILE_SHARE_DELETE.
  fWritten = CloseHandle(kh) && fWritten;
  // Both names lie in the same folder, so this is a rename without copying; the write-through flag
  // makes the call wait until the move is on the disk.
  fWritten = fWritten && MoveFileExW(kcsPart.GetLpcwstr(), kcsPath.GetLpcwstr(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!fWritten) DeleteFileW(kcsPart.GetLpcwstr());
  m_pPhonebook->SetSelector(kiSelector);
  SetCursor(khOld);
  if (pList != nullptr) {
    SendMessageW(pList->GetWindow(), WM_SETREDRAW, TRUE, 0);
    // Switching drawing on again does not repaint what changed meanwhile, so the whole list is
    // invalidated.
    InvalidateRect(pList->GetWindow(), nullptr, TRUE);
  }
  if (!fWritten) {
    MessageBeep(MB_ICONWARNING);
    MessageBoxW(m_hDlg, TextResourceLoader::LoadStringW(3434).GetLpcwstr(), TextResourceLoader::LoadStringW(1234).GetLpcwstr(),
                MB_OK | MB_ICONWARNING | kuRtl);
  }
  return fWritten;
}

// False means only that the file could not be opened. Rejected records are told in a message and
// the result is still true, so the dialog closes after it.
bool CImportExportDlg::Import(const CXString& krcsPath) {
  m_dwProcessed = m_dwImported = m_dwInvalid = m_dwNameTaken = m_dwBookFull = 0;
  const HANDLE kh = CreateFileW(krcsPath.GetLpcwstr(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (kh == INVALID_HANDLE_VALUE) {
    MessageBeep(MB_ICONWARNING);
    MessageBoxW(m_hDlg, TextResourceLoader::LoadStringW(3434).GetLpcwstr(), TextResourceLoader::LoadStringW(613).GetLpcwstr(),
                MB_OK | MB_ICONWARNING | (m_fRightToLeft ? MB_RTLREADING : 0));
    return false;
  }
  const HCURSOR khOld = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  ListViewUIControl* pList = m_pPhonebook->GetMainList();
  if (pList != nullptr) SendMessageW(pList->GetWindow(), WM_SETREDRAW, FALSE, 0);
  LARGE_INTEGER liSize{};
  GetFileSizeEx(kh, &liSize);
  const PhonebookTextFormat koFormat = Format();
  const CXString& krcsFaxChars = m_pPhonebook->GetAllowedFaxChars();
  const CXString& krcsMailboxChars = m_pPhonebook->GetAllowedMailboxChars();
  ReadPhonebookText(
      koFormat, static_cast<uint64_t>(liSize.QuadPart),
      [&](uint64_t ullOffset, BYTE* pb, DWORD cb) -> DWORD {
        LARGE_INTEGER li{};
        li.QuadPart = static_cast<LONGLONG>(ullOffset);
        DWORD dwRead = 0;
        // The reader asks by absolute offset, so the file pointer is set before each read. The
        // result is the number of bytes read, or 0 when either call fails.
        if (!SetFilePointerEx(kh, li, nullptr, FILE_BEGIN) || !ReadFile(kh, pb, cb, &dwRead, nullptr)) return 0;
        return dwRead;
      },
      [&](const CXString& krcsRecord) {
        // Tested before the count goes up, so a record that meets a full book here is neither
        // added nor counted as processed.
        if (m_pPhonebook->Database().isPhonebookFull(pList != nullptr ? pList->GetItemCount() : 0, false)) return false;
        PhonebookValues aValues;
        ++m_dwProcessed;
        if (!SplitPhonebookRecord(koFormat, krcsRecord, aValues)) {
          ++m_dwInvalid;
          return false;
        }
        // A fax number is required while the mailbox may be empty, and each character of both must
        // be in the book's allowed sets. With fValid in the loop conditions, the first bad
        // character ends the checks. Such a record returns true, unlike one that cannot be split.
        bool fValid = !aValues[kFieldFax].IsEmpty();
        for (int i = 0; fValid && i < aValues[kFieldFax].GetLength(); ++i) fValid = krcsFaxChars.Find(aValues[kFieldFax][i]) >= 0;
        for (int i = 0; fValid && i < aValues[kFieldMailbox].GetLength(); ++i)
          fValid = krcsMailboxChars.Find(aValues[kFieldMailbox][i]) >= 0;
        if (!fValid) {
          ++m_dwInvalid;
          return true;
        }
        const int kiStatus = m_pPhonebook->AddEntry(aValues[kFieldName], aValues[kFieldFax], aValues[kFieldOrganization],
                                                    aValues[kFieldPhone], aValues[kFieldEmail], aValues[kFieldMailbox],
                                                    false, false);
        // Any other status raises no counter of its own and shows only in the difference between
        // processed and imported.
        if (kiStatus == 0) ++m_dwImported;
        if (kiStatus == 18) ++m_dwNameTaken;
        if (kiStatus == 16) ++m_dwBookFull;
        return true;
      });
  CloseHandle(kh);
  SetCursor(khOld);
  if (pList != nullptr) {
    SendMessageW(pList->GetWindow(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(pList->GetWindow(), nullptr, TRUE);
  }
  // With 10 processed and 7 imported, kiNot is 3 and the first sentence gets 3 and 10. If 1 was
  // invalid and 2 had a taken name, the next paragraphs get 1 and 3, then 2 and 3.
  if (m_dwImported != m_dwProcessed) {
    const int kiNot = static_cast<int>(m_dwProcessed - m_dwImported);
    CXString cs = CXString::FormatString(TextResourceLoader::LoadStringW(985), kiNot, static_cast<int>(m_dwProcessed));
    if (m_dwInvalid != 0)
      cs += CXString(u"\n\n") + CXString::FormatString(TextResourceLoader::LoadStringW(m_dwNameTaken != 0 ? 877 : 1791),
                                                        static_cast<int>(m_dwInvalid), kiNot);
    if (m_dwNameTaken != 0)
      cs += CXString(u"\n\n") +
            CXString::FormatString(TextResourceLoader::LoadStringW(1282), static_cast<int>(m_dwNameTaken), kiNot);
    // Both texts are given the entry limit; only the one for several refused entries also gets
    // their count.
    if (m_dwBookFull == 1)
      cs += CXString(u"\n\n") + CXString::FormatString(TextResourceLoader::LoadStringW(4324), m_iEntryLimit);
    else if (m_dwBookFull > 1)
      cs += CXString(u"\n\n") +
            CXString::FormatString(TextResourceLoader::LoadStringW(3269), static_cast<int>(m_dwBookFull), m_iEntryLimit);
    ShowMessage(613, cs);
  }
  return true;
}

// A check that fails returns with the dialog open and the focus on the control to correct.
void CImportExportDlg::OnOk() {
  WCHAR sz[261] = {};
  GetDlgItemTextW(m_hDlg, 1210, sz, 261);
  const CXString kcsPath(sz);
  if (kcsPath.IsEmpty()) {
    ShowMessage(m_iMode == 1 ? 613 : 1234, TextResourceLoader::LoadStringW(4264));
    SetFocus(GetDlgItem(m_hDlg, 1210));
    return;
  }
  if (m_iMode == 2) {
    if (Export(kcsPath)) EndDialog(m_hDlg, IDOK);
    return;
  }
  const PhonebookTextFormat koFormat = Format();
  // An import needs some kind of name (whole, first or last) and the fax number among its checked
  // fields. An export has already returned above and is not held to this.
  auto Has = [&](int iField) { return std::find(koFormat.vFields.begin(), koFormat.vFields.end(), iField) != koFormat.vFields.end(); };
  if (!Has(kFieldName) && !Has(kFieldFirstName) && !Has(kFieldLastName)) {
    ShowMessage(613, TextResourceLoader::LoadStringW(712));
    SendDlgItemMessageW(m_hDlg, 1219, LB_SETCURSEL, 0, 0);
    SetFocus(GetDlgItem(m_hDlg, 1219));
    return;
  }
  if (!Has(kFieldFax)) {
    ShowMessage(613, TextResourceLoader::LoadStringW(3262));
    const int kc = static_cast<int>(SendDlgItemMessageW(m_hDlg, 1219, LB_GETCOUNT, 0, 0));
    // The user may have moved the fax row, so it is searched for by its field.
    for (int i = 0; i < kc; ++i)
      if (FieldOfItem(i) == kFieldFax) SendDlgItemMessageW(m_hDlg, 1219, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SetFocus(GetDlgItem(m_hDlg, 1219));
    return;
  }
  if (Import(kcsPath)) EndDialog(m_hDlg, IDOK);
}

INT_PTR CImportExportDlg::OnMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Format, Export, Import and the other helpers reach the controls through m_hDlg, so it is set
  // before any of them can run.
  m_hDlg = hDlg;
  switch (uMsg) {
    case WM_INITDIALOG: {
      // Comes before the rows are added, since SetCheck below sends its messages to the window
      // stored here.
      m_oFields.Attach(GetDlgItem(hDlg, 1219));
      AddToolTip(GetDlgItem(hDlg, 1223), 2619);
      AddToolTip(GetDlgItem(hDlg, 1221), 1939);
      AddToolTip(GetDlgItem(hDlg, 1222), 4031);
      SetWindowTextW(hDlg, TextResourceLoader::LoadStringW(m_iMode == 1 ? 613 : 1234).GetLpcwstr());
      const std::pair<int, UINT> kaTexts[] = {{1208, 1207}, {1223, 2619}, {1213, 1142}, {1215, 2333}, {1218, 2460},
                                              {1221, 1939}, {1222, 4031}, {1400, 1062}, {1396, 1312}, {1, 3705}, {2, 2433}};
      for (const auto& kro : kaTexts) SetDlgItemTextW(hDlg, kro.first, TextResourceLoader::LoadStringW(kro.second).GetLpcwstr());
      for (UINT u : {1955u, 2717u, 3515u, 1036u})
        SendDlgItemMessageW(hDlg, 1216, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TextResourceLoader::LoadStringW(u).GetLpcwstr()));
      for (UINT u : {1241u, 2782u, 954u})
        SendDlgItemMessageW(hDlg, 1217, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TextResourceLoader::LoadStringW(u).GetLpcwstr()));
      // Starts on CR LF and the comma. CB_SETCURSEL sends no notification, so the branch that
      // stores the separators does not run and m_csRecord and m_csField have to agree with these
      // picks beforehand.
      SendDlgItemMessageW(hDlg, 1216, CB_SETCURSEL, 1, 0);
      SendDlgItemMessageW(hDlg, 1217, CB_SETCURSEL, 0, 0);
      const int* kpiFields = m_iMode == 1 ? kaiImportFields : kaiExportFields;
      const int kcFields = m_iMode == 1 ? 8 : 6;
      for (int i = 0; i < kcFields; ++i) {
        SendDlgItemMessageW(hDlg, 1219, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(m_acsLabels[static_cast<size_t>(kpiFields[i])].GetLpcwstr()));
        // The loop index serves as row and as slot, which holds only while the list box appends
        // without sorting. First and last name start unchecked, leaving the whole name as the
        // import's name field.
        m_oFields.SetCheck(i, kpiFields[i] == kFieldFirstName || kpiFields[i] == kFieldLastName ? 0 : 1);
      }
      SendDlgItemMessageW(hDlg, 1224, EM_LIMITTEXT, 4, 0);
      SendDlgItemMessageW(hDlg, 1225, EM_LIMITTEXT, 4, 0);
      // Each entry holds the button object, its control id, and its normal and disabled bitmaps;
      // the help button uses one bitmap for both.
      const std::pair<BitmapButton*, std::pair<int, std::pair<WORD, WORD>>> kaButtons[] = {
          {&m_oBrowse, {1223, {224, 226}}}, {&m_oUp, {1221, {180, 182}}}, {&m_oDown, {1222, {174, 183}}},
          {&m_oHelp, {1396, {248, 248}}}};
      for (const auto& kro : kaButtons) {
        kro.first->SetBitmaps(kro.second.second.first, kro.second.second.second);
        kro.first->SetSizes(24, 25, 14, 13);
        kro.first->Attach(hDlg, GetDlgItem(hDlg, kro.second.first));
      }
      UpdateMoveButtons();
      if (m_fUtf8Offered) CheckDlgButton(hDlg, 1400, m_fUtf8 ? BST_CHECKED : BST_UNCHECKED);
      // Where UTF-8 is not offered the box is hidden and disabled, and Format ignores m_fUtf8.
      ShowWindow(GetDlgItem(hDlg, 1400), m_fUtf8Offered ? SW_SHOW : SW_HIDE);
      EnableWindow(GetDlgItem(hDlg, 1400), m_fUtf8Offered);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* kp = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (kp == nullptr) return TRUE;
      if (kp->CtlID == 1219) m_oFields.DrawItem(kp);
      if (kp->CtlID == 1221) m_oUp.DrawItem(kp);
      if (kp->CtlID == 1222) m_oDown.DrawItem(kp);
      if (kp->CtlID == 1223) m_oBrowse.DrawItem(kp);
      if (kp->CtlID == 1396) m_oHelp.DrawItem(kp);
      return TRUE;
    }
    case WM_CLOSE:
      EndDialog(hDlg, IDCANCEL);
      return TRUE;
    case WM_COMMAND: {
      const WORD kwId = LOWORD(wParam), kwCode = HIWORD(wParam);
      // The window system's combo boxes tell a user's pick as a selection change.
      if ((kwId == 1216 || kwId == 1217) && (kwCode == CBN_SELENDOK || kwCode == CBN_SELCHANGE)) {
        // One pick can send both codes, so this may run twice; the second run ends in the same
        // state.
        const int kiSel = static_cast<int>(SendDlgItemMessageW(hDlg, kwId, CB_GETCURSEL, 0, 0));
        const bool kfRecord = kwId == 1216;
        const int kiCustom = kfRecord ? 3 : 2;
        const int kiBox = kfRecord ? 1224 : 1225;
        // The positions must match the order in which WM_INITDIALOG filled the combo boxes. The
        // entry after the last fixed separator is the custom one, hence 3 and 2 in kiCustom.
        static const char16_t* const kapszRecord[3] = {u"\r", u"\r\n", u"\f"};
        static const char16_t* const kapszField[2] = {u",", u"\t"};
        if (kiSel >= 0 && kiSel < kiCustom) {
          (kfRecord ? m_csRecord : m_csField) = CXString(kfRecord ? kapszRecord[kiSel] : kapszField[kiSel]);
          ShowWindow(GetDlgItem(hDlg, kiBox), SW_HIDE);
        } else if (kiSel == kiCustom) {
          ShowWindow(GetDlgItem(hDlg, kiBox), SW_SHOW);
          // The custom box opens with the separator in force, all of it selected: after a comma it
          // shows "," and typing replaces it.
          SetDlgItemTextW(hDlg, kiBox, (kfRecord ? m_csRecord : m_csField).GetLpcwstr());
          SendDlgItemMessageW(hDlg, kiBox, EM_SETSEL, 0, -1);
          SetFocus(GetDlgItem(hDlg, kiBox));
        }
      } else if ((kwId == 1224 || kwId == 1225) && kwCode == EN_KILLFOCUS) {
        WCHAR sz[6] = {};
        // Size 5 means four characters and the ending zero, the same four that EM_LIMITTEXT
        // allows.
        GetDlgItemTextW(hDlg, kwId, sz, 5);
        const bool kfRecord = kwId == 1224;
        if (sz[0] != 0) {
          (kfRecord ? m_csRecord : m_csField) = CXString(sz);
        } else {
          // An empty box falls back to the first entry. The separator is stored by hand, because
          // setting the combo box from code sends no notification.
          ShowWindow(GetDlgItem(hDlg, kwId), SW_HIDE);
          SendDlgItemMessageW(hDlg, kfRecord ? 1216 : 1217, CB_SETCURSEL, 0, 0);
          (kfRecord ? m_csRecord : m_csField) = CXString(kfRecord ? u"\r" : u",");
        }
      } else if (kwId == 1219 && kwCode == LBN_SELCHANGE) {
        UpdateMoveButtons();
      } else if (kwId == 1221 || kwId == 1222) {
        const int kiSel = static_cast<int>(SendDlgItemMessageW(hDlg, 1219, LB_GETCURSEL, 0, 0));
        const int kc = static_cast<int>(SendDlgItemMessageW(hDlg, 1219, LB_GETCOUNT, 0, 0));
        const int kiOther = kwId == 1221 ? kiSel - 1 : kiSel + 1;
        if (kiSel >= 0 && kiOther >= 0 && kiOther < kc) {
          WCHAR sz[261] = {};
          SendDlgItemMessageW(hDlg, 1219, LB_GETTEXT, static_cast<WPARAM>(kiSel), reinterpret_cast<LPARAM>(sz));
          // Taking the row out and putting it back one place on equals a swap with its neighbour.
          // Moving row 2 down: once it is deleted, old row 3 is row 2, and inserting at 3 puts the
          // moved row behind it. Swap then does the same to the slots.
          SendDlgItemMessageW(hDlg, 1219, LB_DELETESTRING, static_cast<WPARAM>(kiSel), 0);
          SendDlgItemMessageW(hDlg, 1219, LB_INSERTSTRING, static_cast<WPARAM>(kiOther), reinterpret_cast<LPARAM>(sz));
          m_oFields.Swap(kiSel, kiOther);
          // Deleting the row dropped the selection, and LB_SETCURSEL sends no LBN_SELCHANGE, so
          // the buttons are updated here as well.
          SendDlgItemMessageW(hDlg, 1219, LB_SETCURSEL, static_cast<WPARAM>(kiOther), 0);
          UpdateMoveButtons();
        }
      } else if (kwId == 1400) {
        m_fUtf8 = IsDlgButtonChecked(hDlg, 1400) == BST_CHECKED;
      } else if (kwId == 1223) {
        // The text ids and patterns pair up by position, so both lists need the same order. Only
        // the chosen path is put into the edit box; the file is not opened before OK.
        UIFileSelectionDialog oDialog(0, u".csv", CXString(), m_iMode == 1 ? 0x4u : 0x8806u,
                                      BuildFileFilter({2570, 2818, 3682}, {u"*.csv", u"*.txt", u"*.*"}), hDlg);
        oDialog.setTitle(TextResourceLoader::LoadStringW(m_iMode == 1 ? 1630 : 1425));
        unsigned uError = 0;
        if (oDialog.doDialog(uError)) SetDlgItemTextW(hDlg, 1210, oDialog.getPathName().GetLpcwstr());
      } else if (kwId == 1396) {
        ShowHelpTopic(m_iMode == 1 ? u"db_import_book" : u"db_export_book");
      } else if (kwId == IDOK) {
        OnOk();
      } else if (kwId == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
      }
      return TRUE;
    }
    default:
      return 0;
  }
}
