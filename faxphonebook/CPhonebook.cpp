/*
 * Shows the records of one open phone book as list rows and carries edits, deletions and copies
 * from the rows back to the database. Loading fills a recipient vector, turns its members into
 * records and adds rows from them; later work reads a row's texts and looks the record up again.
 * Two settings steer nearly everything here: the selector, which decides whose rows a row number
 * means, and the book's format, which decides whether a record is a WPBE or a PBE. A record
 * therefore has to be freed while a book of the format it was made for is still open.
 */
#include "CPhonebook.h"

#include <cstring>

#include "DialbookRecords.h"
#include "FaxdeskControls.h"
#include "OrdanUtilities.h"
#include "TextResourceLoader.h"
#include "UiCursors.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiPaint.h"
#include "UiWindows.h"

namespace {

#ifndef WM_SETREDRAW
#define WM_SETREDRAW 0x000B
#endif

// Stops at the terminator or after cMax units, whichever comes first, so a field filled to its
// last unit without a terminator is not read past its end.
CXString RecordText(const WCHAR* psz, size_t cMax) {
  size_t n = 0;
  while (n < cMax && psz[n] != 0) ++n;
  return CXString(psz, static_cast<int>(n));
}
// Collects the bytes in a string of its own first, because the CXString constructor used here
// takes no length and needs a terminated text, which a full record field may not have.
CXString RecordText(const char* psz, size_t cMax) {
  std::string str;
  for (size_t n = 0; n < cMax && psz[n] != 0; ++n) str.push_back(psz[n]);
  return CXString(str.c_str());
}
// cMax leaves out the terminator, so the field must hold cMax + 1 units. With cMax 31, a name of
// 40 units is cut to 31 and the terminator goes to index 31, the last unit of a 32-unit field.
void RecordCopy(WCHAR* p, size_t cMax, const CXString& krcs) {
  const size_t n = std::min(static_cast<size_t>(krcs.GetLength()), cMax);
  std::memcpy(p, krcs.GetLpcwstr(), n * sizeof(WCHAR));
  p[n] = 0;
}
// Here cBytes is the size of the whole field, terminator included, unlike the wide overload. The
// zeroed buffer is copied in full, so bytes behind a short text are cleared, and a long text is
// ended at cBytes - 1. cBytes must be at least 1.
void RecordCopy(char* p, size_t cBytes, const CXString& krcs) {
  std::vector<char> v(cBytes + 1, 0);
  krcs.GetAsMultiByte(v.data(), v.size());
  v[cBytes - 1] = 0;
  std::memcpy(p, v.data(), cBytes);
}

// Puts the earlier cursor back when the scope ends, on early returns too. Nested use works: the
// inner object restores the wait cursor that the outer one had set.
struct WaitCursor {
  WaitCursor() : hOld(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(hOld); }
  HCURSOR hOld;
};

// The length test keeps a lone "[" or "]" from counting as a group and guards the two index reads
// on an empty text. "[]" does count.
bool IsGroupText(const CXString& krcs) {
  return krcs.GetLength() >= 2 && krcs[0] == u'[' && krcs[krcs.GetLength() - 1] == u']';
}

}  // namespace

CPhonebook::CPhonebook(HWND hOwner) {
  // The program's set-up of the database: its own folder, no printer.
  m_oDatabase.SetLibraryFolder(OrdanUtilities::getModulePath(nullptr));
  m_oDatabase.Initialize(hOwner, CXString(), false);
  // AddRowOf checks fax numbers against this text character by character and refuses a row for a
  // number with a character outside it.
  m_csFaxChars = TextResourceLoader::LoadStringW(593);
  m_csMailboxChars = TextResourceLoader::LoadStringW(2498);
}

CPhonebook::~CPhonebook() { m_vRecipients.clear(); }

// A selector other than 1 means the member list, but only while one is set; otherwise the main
// list answers. The result is null when the chosen list has not been attached, so callers test it.
ListViewUIControl* CPhonebook::ActiveList() const {
  return m_iSelector == 1 || m_pMemberList == nullptr ? m_pMainList : m_pMemberList;
}

// The caller gets an untyped pointer and must cast it by IsPhonebookUnicode(), then hand it to
// FreeRecord before a book of the other format is opened. The field memory is allocated before the
// reset, which works on those fields.
void* CPhonebook::NewRecord() {
  if (m_oDatabase.IsPhonebookUnicode()) {
    auto* p = new WPBE();
    m_oDatabase.AllocFieldsMemory(p);
    m_oDatabase.ResetAllFields(p);
    return p;
  }
  auto* p = new PBE();
  m_oDatabase.AllocFieldsMemory(p);
  m_oDatabase.ResetAllFields(p);
  return p;
}

// The type is not stored with the record; it is taken from the format of the book open now. After
// a switch between a wide and a multibyte book the cast, and with it the delete, would use the
// wrong type.
void CPhonebook::FreeRecord(void* pv) {
  if (pv == nullptr) return;
  if (m_oDatabase.IsPhonebookUnicode()) {
    m_oDatabase.FreeFieldsMemory(static_cast<WPBE*>(pv));
    delete static_cast<WPBE*>(pv);
  } else {
    m_oDatabase.FreeFieldsMemory(static_cast<PBE*>(pv));
    delete static_cast<PBE*>(pv);
  }
}

void CPhonebook::Close() {
  m_oDatabase.ClosePhonebook();
  // Both lists lose their rows, since those rows stand for entries of the book just closed. A list
  // that is not set or has no window is passed over, and the windows are disabled while they are
  // emptied.
  for (ListViewUIControl* p : {m_pMainList, m_pMemberList})
    if (p != nullptr && p->GetWindow() != nullptr) {
      EnableWindow(p->GetWindow(), FALSE);
      SendMessageW(p->GetWindow(), LVM_DELETEALLITEMS, 0, 0);
      EnableWindow(p->GetWindow(), TRUE);
    }
}

// The vector is emptied before the test, so with no open file it ends up empty while the rows in
// the list stay as they were. The filter has to be set before the load that uses it. Filling the
// main list also makes it the active one.
void CPhonebook::Reload(bool fIncludeGroups) {
  m_vRecipients.clear();
  if (!m_oDatabase.IsFileHandleValid() || m_pMainList == nullptr) return;
  WaitCursor oWait;
  m_oDatabase.SetPhonebookFilter(m_csFilter);
  m_oDatabase.LoadPhonebook(m_vRecipients, fIncludeGroups);
  FillList(true);
}

// Passing null detaches the main list, after which the methods that need it return early. The
// selector goes back to 1 either way. Rows from earlier use are removed, and the columns are built
// unless there are exactly two.
void CPhonebook::AttachList(ListViewUIControl* pList) {
  m_pMainList = pList;
  m_iSelector = 1;
  if (pList == nullptr) return;
  if (pList->GetItemCount() > 0) SendMessageW(pList->GetWindow(), LVM_DELETEALLITEMS, 0, 0);
  if (pList->GetColumnCount() != 2) SetupColumns(pList);
}

void CPhonebook::SetupColumns(ListViewUIControl* pList) {
  if (pList == nullptr) return;
  const HWND kh = pList->GetWindow();
  // Runs from the highest index down, because deleting a column moves those behind it one place to
  // the left.
  for (int i = pList->GetColumnCount() - 1; i >= 1; --i) SendMessageW(kh, LVM_DELETECOLUMN, static_cast<WPARAM>(i), 0);
  const UINT kauTexts[2] = {3801, 3655};
  for (int i = 0; i < 2; ++i) {
    const CXString kcsTitle = TextResourceLoader::LoadStringW(kauTexts[i]);
    LVCOLUMNW col{};
    col.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM;
    col.fmt = LVCFMT_LEFT;
    col.pszText = const_cast<LPWSTR>(kcsTitle.GetLpcwstr());
    col.iSubItem = i;
    SendMessageW(kh, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
    SendMessageW(kh, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), static_cast<LPARAM>(LVSCW_AUTOSIZE_USEHEADER));
    // A list without a measured width takes the width the header text needed for the column just
    // inserted. From then on that figure serves as the list width for both columns.
    if (pList->GetWidth() == 0)
      pList->SetWidth(static_cast<int>(SendMessageW(kh, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0)));
    // Half the list width for each of the two columns, in whole pixels: a width of 301 gives 301 *
    // 50 / 100 = 150.
    SendMessageW(kh, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i),
                 static_cast<LPARAM>(static_cast<int16_t>(pList->GetWidth() * 50 / 100)));
  }
}

// Works on the main list whatever the selector says, by the name column. The parameter block can
// live on the stack because LVM_SORTITEMS finishes before SendMessageW returns. The directions
// remembered for header clicks are not touched.
void CPhonebook::SortMainAscending() {
  if (m_pMainList == nullptr) return;
  CompareRowsParam o{m_pMainList, 0, false};
  SendMessageW(m_pMainList->GetWindow(), LVM_SORTITEMS, reinterpret_cast<WPARAM>(&o),
               reinterpret_cast<LPARAM>(&CompareRows));
}

// Shows m_vRecipients in the chosen list and leaves that list active for later row calls. Asking
// for the member list while none is set falls back to the main list.
void CPhonebook::FillList(bool fMainList) {
  m_iSelector = fMainList || m_pMemberList == nullptr ? 1 : 0;
  ListViewUIControl* pList = ActiveList();
  if (pList == nullptr) return;
  WaitCursor oWait;
  const HWND kh = pList->GetWindow();
  EnableWindow(kh, FALSE);
  SendMessageW(kh, LVM_DELETEALLITEMS, 0, 0);
  EnableWindow(kh, TRUE);
  // Drawing stays off until the rows are in, sorted and selected, so the list does not repaint for
  // each insertion.
  SendMessageW(kh, WM_SETREDRAW, FALSE, 0);
  // One record serves the whole loop. It is reset before each fill so that a field the next
  // recipient leaves unset does not show the previous one's text.
  void* pv = NewRecord();
  const bool kfWide = m_oDatabase.IsPhonebookUnicode();
  for (const auto& krshpo : m_vRecipients) {
    if (kfWide) {
      m_oDatabase.ResetAllFields(static_cast<WPBE*>(pv));
      m_oDatabase.fillEntry(static_cast<WPBE*>(pv), krshpo.get());
      AddRow(static_cast<WPBE*>(pv), false);
    } else {
      m_oDatabase.ResetAllFields(static_cast<PBE*>(pv));
      m_oDatabase.fillEntry(static_cast<PBE*>(pv), krshpo.get());
      AddRow(static_cast<PBE*>(pv), false);
    }
  }
  FreeRecord(pv);
  // One sort after the rows (the order is the same as sorting after each).
  SortMainAscending();
  pList->ClearSelection();
  // The selection comes after the sort, so row 0 is the first row in the final order and not the
  // first one loaded.
  if (pList->GetItemCount() > 0) SelectRow(0);
  SendMessageW(kh, WM_SETREDRAW, TRUE, 0);
  // Turning drawing back on does not repaint what changed meanwhile, so the whole list is
  // invalidated.
  InvalidateRect(kh, nullptr, TRUE);
}

// Gives -1 for no selection and also for several selected rows, so callers can treat the result as
// the one row to act on. The search starts at -1, meaning before the first row.
int CPhonebook::GetSelectedRow() const {
  ListViewUIControl* p = ActiveList();
  if (p == nullptr || p->GetSelectedCount() != 1) return -1;
  return static_cast<int>(SendMessageW(p->GetWindow(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CPhonebook::SelectRow(int iRow) {
  ListViewUIControl* p = ActiveList();
  if (p == nullptr || iRow < 0 || iRow >= p->GetItemCount()) return;
  // LVM_SETITEMSTATE below changes the named row alone, so the old selection has to be cleared
  // first or both rows would stay selected.
  p->ClearSelection();
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(p->GetWindow(), LVM_SETITEMSTATE, static_cast<WPARAM>(iRow), reinterpret_cast<LPARAM>(&item));
}

// A row out of range, or no active list, reads as an empty text and so counts as a person. Code
// that needs a real group row checks the range first, as LoadGroupForRow does.
bool CPhonebook::IsPersonRow(int iRow) {
  CXString cs;
  if (ActiveList() != nullptr) ActiveList()->GetCellText(iRow, 0, cs, 60);
  return !IsGroupText(cs);
}

bool CPhonebook::IsPersonText(const CXString& krcsText) { return !IsGroupText(krcsText); }

// Gives the name as the database lookup expects it. "[Sales]" becomes "Sales]" after the Mid and
// "Sales" after the Left, with the closing bracket found at 5. A text that does not both open and
// close with brackets is returned unchanged.
CXString CPhonebook::GetEntryName(int iRow) {
  CXString cs;
  if (ActiveList() == nullptr) return cs;
  ActiveList()->GetCellText(iRow, 0, cs, 60);
  const int kiOpen = cs.Find(u'[');
  if (IsGroupText(cs) && kiOpen >= 0) {
    CXString csRest = cs.Mid(kiOpen + 1);
    const int kiClose = csRest.Find(u']');
    return kiClose >= 0 ? csRest.Left(kiClose) : csRest;
  }
  return cs;
}

// Finds the entry by the texts in the active list, passing -1 where an id could stand; status 0
// means found. The record must be one from NewRecord for the current book.
bool CPhonebook::LookUpRow(int iRow, void* pv) {
  const CXString kcsName = GetEntryName(iRow);
  const CXString kcsFax = GetColumnText(iRow, 1);
  if (m_oDatabase.IsPhonebookUnicode()) return m_oDatabase.GetPhonebookEntry(static_cast<WPBE*>(pv), kcsName, kcsFax, -1) == 0;
  return m_oDatabase.GetPhonebookEntry(static_cast<PBE*>(pv), kcsName, kcsFax, -1) == 0;
}

CXString CPhonebook::GetColumnText(int iRow, int iField) {
  ListViewUIControl* p = ActiveList();
  if (p == nullptr) return CXString();
  // Fields the list has a column for come straight from the cell, without a database lookup.
  if (iField < p->GetColumnCount()) {
    CXString cs;
    p->GetCellText(iRow, iField, cs, 60);
    return cs;
  }
  // Maps fields 2 to 5 to the record's slots for organization, phone, e-mail and mailbox: field 5,
  // for example, reads slot 2.
  static const int kaiExtra[6] = {-1, -1, 0, 3, 4, 2};
  // Also ends a possible recursion: LookUpRow below asks this method for field 1, and in a list
  // with fewer than two columns that request stops here.
  if (iField < 2 || iField > 5) return CXString();
  void* pv = NewRecord();
  CXString cs;
  if (LookUpRow(iRow, pv)) {
    const int kiField = kaiExtra[iField];
    if (m_oDatabase.IsPhonebookUnicode()) {
      const auto* kp = static_cast<const WPBE*>(pv);
      // wReserved bounds the slots this record has; a slot at or beyond it is not read and the
      // text stays empty.
      if (kiField < kp->wReserved) cs = RecordText(kp->ppszFields[kiField], DIALBOOK_FIELD_UNITS);
    } else {
      const auto* kp = static_cast<const PBE*>(pv);
      if (kiField < kp->wReserved) cs = RecordText(kp->ppszFields[kiField], DIALBOOK_FIELD_UNITS);
    }
  }
  FreeRecord(pv);
  return cs;
}

void CPhonebook::SortByColumn(int iColumn) {
  ListViewUIControl* p = ActiveList();
  if (p == nullptr || iColumn < 0 || iColumn > 5) return;
  // The main list uses flags 6 to 11 and the member list 0 to 5, so each remembers its own
  // directions. Column 1 of the main list is flag 7. The first sort of a column is ascending, and
  // flipping the flag afterwards makes the next one descending.
  bool& rfDown = m_afSortDown[(p == m_pMainList ? 6 : 0) + iColumn];
  CompareRowsParam o{p, iColumn, rfDown};
  SendMessageW(p->GetWindow(), LVM_SORTITEMS, reinterpret_cast<WPARAM>(&o), reinterpret_cast<LPARAM>(&CompareRows));
  rfDown = !rfDown;
}

template <typename E>
int CPhonebook::AddRowOf(const E* pEntry, bool fUpdate) {
  ListViewUIControl* p = ActiveList();
  if (p == nullptr || p->GetColumnCount() == 0) return 0xFFFF;
  // A character outside the allowed set refuses the entire row with 0xFFFF. An empty number, as a
  // group has, passes because the loop has nothing to check.
  const CXString kcsFax = RecordText(pEntry->szFax, 47);
  for (int i = 0; i < kcsFax.GetLength(); ++i)
    if (m_csFaxChars.Find(kcsFax[i]) < 0) return 0xFFFF;
  // The entry id becomes the row's item data, which HasRowWithId compares and CompareRows uses to
  // find a row again.
  const int kiRow = p->AddRow(pEntry->sId, fUpdate);
  SetRowTexts(kiRow, RecordText(pEntry->szName, 32), kcsFax, pEntry->bKind == DIALBOOK_KIND_PERSON, fUpdate);
  return kiRow;
}
int CPhonebook::AddRow(const WPBE* pEntry, bool fUpdate) { return AddRowOf(pEntry, fUpdate); }
int CPhonebook::AddRow(const PBE* pEntry, bool fUpdate) { return AddRowOf(pEntry, fUpdate); }

void CPhonebook::SetRowTexts(int iRow, const CXString& krcsName, const CXString& krcsFax, bool fPerson, bool fUpdate) {
  ListViewUIControl* p = ActiveList();
  if (p == nullptr) return;
  p->SetCellText(iRow, 0, krcsName, fUpdate);
  // The fax cell of a group is not written, so a new group row shows none.
  if (fPerson) p->SetCellText(iRow, 1, krcsFax, fUpdate);
}

// Goes from the last row to the first because CopyRowTo inserts at the top of the target. Rows A,
// B, C arrive as C, then B C, then A B C, which keeps their order. A row that could not be copied
// is not counted.
int CPhonebook::CopyAllRows(ListViewUIControl& rSource, ListViewUIControl& rTarget) {
  int iCopied = 0;
  for (int i = rSource.GetItemCount() - 1; i >= 0; --i)
    if (rSource.CopyRowTo(i, rTarget) >= 0) ++iCopied;
  return iCopied;
}

bool CPhonebook::HasRowWithId(int16_t sId, ListViewUIControl& rList) {
  // Item data is wider than an id, so it is narrowed before the comparison. The 0xFFFF of a failed
  // read becomes -1 that way.
  for (int i = 0; i < rList.GetItemCount(); ++i)
    if (static_cast<int16_t>(rList.GetItemData(i)) == sId) return true;
  return false;
}

void CPhonebook::FillWideEntry(WPBE* p, const CXString& krcsName, const CXString& krcsFax,
                               const CXString& krcsOrganization, const CXString& krcsPhone, const CXString& krcsEmail,
                               const CXString& krcsMailbox) {
  // The limits here are units without the terminator: 31 for a field of 32, 46 for one of 47.
  RecordCopy(p->szName, 31, krcsName);
  RecordCopy(p->szFax, 46, krcsFax);
  // Pairs a slot number with its text and limit. The mailbox has room for three characters, so
  // "1234" is stored as "123". Slots the record does not have are skipped.
  const std::pair<int, std::pair<const CXString*, size_t>> kaFields[] = {
      {0, {&krcsOrganization, 59}}, {3, {&krcsPhone, 46}}, {4, {&krcsEmail, 59}}, {2, {&krcsMailbox, 3}}};
  for (const auto& kro : kaFields)
    if (kro.first < p->wReserved) RecordCopy(p->ppszFields[kro.first], kro.second.second, *kro.second.first);
}

void CPhonebook::FillMultibyteEntry(PBE* p, const CXString& krcsName, const CXString& krcsFax,
                                    const CXString& krcsOrganization, const CXString& krcsPhone,
                                    const CXString& krcsEmail, const CXString& krcsMailbox) {
  // These sizes include the terminator, so 32 bytes hold at most 31 bytes of name.
  RecordCopy(p->szName, 32, krcsName);
  RecordCopy(p->szFax, 47, krcsFax);
  const std::pair<int, const CXString*> kaFields[] = {{0, &krcsOrganization}, {3, &krcsPhone}, {4, &krcsEmail}};
  for (const auto& kro : kaFields)
    if (kro.first < p->wReserved) RecordCopy(p->ppszFields[kro.first], 60, *kro.second);
  // An empty mailbox and "0" both mean that none was given, and the slot is then left as it is.
  if (2 < p->wReserved && !krcsMailbox.IsEmpty() && krcsMailbox.Compare(u"0") != 0)
    RecordCopy(p->ppszFields[2], 60, krcsMailbox);
}

// An empty fax number makes the entry a group, any other a person. The new row is added after the
// database has accepted the entry with status 0, and then sorted into place.
int CPhonebook::AddEntry(const CXString& krcsName, const CXString& krcsFax, const CXString& krcsOrganization,
                         const CXString& krcsPhone, const CXString& krcsEmail, const CXString& krcsMailbox,
                         bool fShowMessages, bool fAddRow) {
  void* pv = NewRecord();
  const bool kfWide = m_oDatabase.IsPhonebookUnicode();
  int iStatus = 1;
  CXString csName;
  if (kfWide) {
    auto* p = static_cast<WPBE*>(pv);
    p->bKind = krcsFax.IsEmpty() ? DIALBOOK_KIND_GROUP : DIALBOOK_KIND_PERSON;
    FillWideEntry(p, krcsName, krcsFax, krcsOrganization, krcsPhone, krcsEmail, krcsMailbox);
    // The name is read back from the record, so the blank test below sees what would be stored
    // after cutting and conversion, not what was typed.
    csName = RecordText(p->szName, 32);
  } else {
    auto* p = static_cast<PBE*>(pv);
    p->bKind = krcsFax.IsEmpty() ? DIALBOOK_KIND_GROUP : DIALBOOK_KIND_PERSON;
    FillMultibyteEntry(p, krcsName, krcsFax, krcsOrganization, krcsPhone, krcsEmail, krcsMailbox);
    csName = RecordText(p->szName, 32);
  }
  if (!csName.IsBlank()) {
    iStatus = kfWide ? m_oDatabase.AddEntry(static_cast<WPBE*>(pv), fShowMessages)
                     : m_oDatabase.AddEntry(static_cast<PBE*>(pv), true);
    if (fAddRow && iStatus == 0 && m_pMainList != nullptr) {
      // AddRow writes to the active list, so the main list has to be made active first.
      m_iSelector = 1;
      if (kfWide)
        AddRow(static_cast<WPBE*>(pv), true);
      else
        AddRow(static_cast<PBE*>(pv), true);
      SortMainAscending();
    }
  }
  FreeRecord(pv);
  return iStatus;
}

bool CPhonebook::ModifySelectedEntry(const CXString& krcsName, const CXString& krcsFax,
                                     const CXString& krcsOrganization, const CXString& krcsPhone,
                                     const CXString& krcsEmail, const CXString& krcsMailbox) {
  m_iSelector = 1;
  if (m_pMainList == nullptr || m_pMainList->GetSelectedCount() != 1) return false;
  const int kiRow = GetSelectedRow();
  void* pv = NewRecord();
  bool fChanged = false;
  // Loading the stored record first keeps its id, its kind and whatever the six texts do not
  // cover; the fill then overwrites only those texts.
  if (LookUpRow(kiRow, pv)) {
    // Starts as a failure, so the change counts as done only once the database has set 0.
    int iStatus = -1;
    if (m_oDatabase.IsPhonebookUnicode()) {
      auto* p = static_cast<WPBE*>(pv);
      FillWideEntry(p, krcsName, krcsFax, krcsOrganization, krcsPhone, krcsEmail, krcsMailbox);
      m_oDatabase.ModifySelectedEntry(p->sId, p, &iStatus);
      // The row gets the texts from the record, not the arguments. A name cut to fit must show in
      // its cut form, because later lookups search by the text in the row.
      if (iStatus == 0)
        SetRowTexts(kiRow, RecordText(p->szName, 32), RecordText(p->szFax, 47), p->bKind == DIALBOOK_KIND_PERSON, true);
    } else {
      auto* p = static_cast<PBE*>(pv);
      FillMultibyteEntry(p, krcsName, krcsFax, krcsOrganization, krcsPhone, krcsEmail, krcsMailbox);
      m_oDatabase.ModifySelectedEntry(p->sId, p, &iStatus);
      if (iStatus == 0)
        SetRowTexts(kiRow, RecordText(p->szName, 32), RecordText(p->szFax, 47), p->bKind == DIALBOOK_KIND_PERSON, true);
    }
    fChanged = iStatus == 0;
  }
  FreeRecord(pv);
  return fChanged;
}

// Compares typed texts with the stored entry of a row. An entry that is not found counts as
// changed.
bool CPhonebook::IsEntryUnchanged(int iRow, const CXString& krcsName, const CXString& krcsFax,
                                  const CXString& krcsOrganization, const CXString& krcsPhone,
                                  const CXString& krcsEmail, const CXString& krcsMailbox) {
  void* pv = NewRecord();
  bool fSame = false;
  if (LookUpRow(iRow, pv)) {
    if (m_oDatabase.IsPhonebookUnicode()) {
      const auto* kp = static_cast<const WPBE*>(pv);
      auto Field = [&](int i) { return i < kp->wReserved ? RecordText(kp->ppszFields[i], 60) : CXString(); };
      fSame = krcsName.Compare(RecordText(kp->szName, 32).GetLpcwstr()) == 0 &&
              krcsFax.Compare(RecordText(kp->szFax, 47).GetLpcwstr()) == 0 &&
              krcsOrganization.Compare(Field(0).GetLpcwstr()) == 0 && krcsPhone.Compare(Field(3).GetLpcwstr()) == 0 &&
              krcsEmail.Compare(Field(4).GetLpcwstr()) == 0 && krcsMailbox.Compare(Field(2).GetLpcwstr()) == 0;
    } else {
      const auto* kp = static_cast<const PBE*>(pv);
      PBE* pNew = static_cast<PBE*>(NewRecord());
      // The typed texts go through the same conversion and cutting as a stored entry, so both
      // sides can be compared byte by byte. Slots the stored record lacks are not compared.
      FillMultibyteEntry(pNew, krcsName, krcsFax, krcsOrganization, krcsPhone, krcsEmail, krcsMailbox);
      fSame = std::strncmp(kp->szName, pNew->szName, 32) == 0 && std::strncmp(kp->szFax, pNew->szFax, 47) == 0;
      for (int i : {0, 3, 4, 2})
        if (i < kp->wReserved && std::strncmp(kp->ppszFields[i], pNew->ppszFields[i], 60) != 0) fSame = false;
      FreeRecord(pNew);
    }
  }
  FreeRecord(pv);
  return fSame;
}

void CPhonebook::DeleteSelected() {
  m_iSelector = 1;
  if (m_pMainList == nullptr || m_pMainList->GetSelectedCount() == 0) return;
  // Recipients and results are collected in step, one result per recipient: the row number and a
  // flag for whether its entry was deleted.
  m_vRecipients.clear();
  std::vector<std::pair<int, bool>> vResults;
  {
    WaitCursor oWait;
    void* pv = NewRecord();
    for (int i = 0; i < m_pMainList->GetItemCount(); ++i) {
      if ((SendMessageW(m_pMainList->GetWindow(), LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) &
           LVIS_SELECTED) == 0 ||
          !LookUpRow(i, pv))
        continue;
      if (m_oDatabase.IsPhonebookUnicode())
        m_oDatabase.AddEntryToVector(m_vRecipients, static_cast<const WPBE*>(pv));
      else
        m_oDatabase.AddEntryToVector(m_vRecipients, static_cast<const PBE*>(pv));
      vResults.emplace_back(i, false);
    }
    FreeRecord(pv);
  }
  const size_t kcSelected = static_cast<size_t>(m_pMainList->GetSelectedCount());
  m_oDatabase.DeletePhonebookEntries(m_vRecipients, vResults);
  const HWND kh = m_pMainList->GetWindow();
  if (kcSelected >= 2) SendMessageW(kh, WM_SETREDRAW, FALSE, 0);
  {
    WaitCursor oWait;
    // Backwards, because removing a row moves the later ones up. With rows 2 and 5, deleting 5
    // first leaves 2 valid. A row whose flag is still false stays in the list.
    for (auto it = vResults.rbegin(); it != vResults.rend(); ++it)
      if (it->second) SendMessageW(kh, LVM_DELETEITEM, static_cast<WPARAM>(it->first), 0);
  }
  m_pMainList->ClearSelection();
  SendMessageW(kh, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(kh, nullptr, TRUE);
}

// Collects the selected entries while the shared book is open, then handles them one at a time,
// since a single database object has to switch between the two books. It leaves the shared book
// open at the end.
void CPhonebook::CopySelectedToPersonal(const CXString& krcsSharedBook, const CXString& krcsPersonalBook) {
  m_iSelector = 1;
  if (m_pMainList == nullptr || m_pMainList->GetSelectedCount() == 0) return;
  m_vRecipients.clear();
  WaitCursor oWait;
  void* pv = NewRecord();
  for (int i = 0; i < m_pMainList->GetItemCount(); ++i)
    if ((SendMessageW(m_pMainList->GetWindow(), LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) &
         LVIS_SELECTED) != 0 &&
        LookUpRow(i, pv)) {
      if (m_oDatabase.IsPhonebookUnicode())
        m_oDatabase.AddEntryToVector(m_vRecipients, static_cast<const WPBE*>(pv));
      else
        m_oDatabase.AddEntryToVector(m_vRecipients, static_cast<const PBE*>(pv));
    }
  FreeRecord(pv);
  for (const auto& krshpo : m_vRecipients) {
    const CXString kcsName(krshpo->szName);
    const CXString kcsFax(krshpo->szFaxNumber);
    // The shared book's record, converted into the personal book's format
    // (the personal book may be wide where the shared one is not).
    FaxRecipientList vOne;
    void* pRecord = NewRecord();
    const bool kfFound = m_oDatabase.IsPhonebookUnicode()
                             ? m_oDatabase.GetPhonebookEntry(static_cast<WPBE*>(pRecord), kcsName, kcsFax, krshpo->sId) == 0
                             : m_oDatabase.GetPhonebookEntry(static_cast<PBE*>(pRecord), kcsName, kcsFax, krshpo->sId) == 0;
    if (kfFound) {
      if (m_oDatabase.IsPhonebookUnicode())
        m_oDatabase.AddEntryToVector(vOne, static_cast<const WPBE*>(pRecord));
      else
        m_oDatabase.AddEntryToVector(vOne, static_cast<const PBE*>(pRecord));
    }
    // Freed before the personal book is opened, while the format still matches. What crosses over
    // is the recipient in vOne, which does not depend on either record type.
    FreeRecord(pRecord);
    if (!kfFound) continue;
    if (m_oDatabase.OpenPhonebook(krcsPersonalBook, false)) {
      // Made after the switch, so the record has the personal book's format. It is freed again
      // before the shared book returns.
      void* pTarget = NewRecord();
      if (m_oDatabase.IsPhonebookUnicode()) {
        m_oDatabase.fillEntry(static_cast<WPBE*>(pTarget), vOne[0].get());
        m_oDatabase.AddEntry(static_cast<WPBE*>(pTarget), true);
      } else {
        m_oDatabase.fillEntry(static_cast<PBE*>(pTarget), vOne[0].get());
        m_oDatabase.AddEntry(static_cast<PBE*>(pTarget), true);
      }
      FreeRecord(pTarget);
    }
    // Runs even when the personal book did not open, so the next lookup reads from the shared book
    // again.
    m_oDatabase.OpenPhonebook(krcsSharedBook, true);
  }
}

bool CPhonebook::LoadGroupForRow(int iRow) {
  // Comes before the checks, so it has run even when the method returns false.
  m_oDatabase.AllocGroupEntry();
  ListViewUIControl* p = ActiveList();
  if (p == nullptr || iRow < 0 || iRow >= p->GetItemCount() || IsPersonRow(iRow)) return false;
  // The result goes into the database's own group entry, where callers read it after a true
  // return. It does not come from NewRecord and is not freed here.
  void* pv = m_oDatabase.GetCurrentGroupEntry();
  const CXString kcsName = GetEntryName(iRow);
  const CXString kcsFax = GetColumnText(iRow, 1);
  if (m_oDatabase.IsPhonebookUnicode())
    return m_oDatabase.GetPhonebookEntry(static_cast<WPBE*>(pv), kcsName, kcsFax, -1) == 0;
  return m_oDatabase.GetPhonebookEntry(static_cast<PBE*>(pv), kcsName, kcsFax, -1) == 0;
}
