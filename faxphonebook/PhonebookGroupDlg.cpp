#include "PhonebookGroupDlg.h"

#include "AddMembersDlg.h"
#include "CPhonebook.h"
#include "DialbookRecords.h"
#include "PhoneBookDlg.h"
#include "TextResourceLoader.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiPaint.h"
#include "UiWindows.h"

#ifndef EN_SETFOCUS
#define EN_SETFOCUS 0x0100
#endif
#ifndef EN_KILLFOCUS
#define EN_KILLFOCUS 0x0200
#endif

CPhonebookGroupDlg::CPhonebookGroupDlg(int16_t sGroupId)
    : m_sGroupId(sGroupId), m_fRightToLeft(TextResourceLoader::IsRightToLeftLanguage()) {}

CPhonebookGroupDlg::~CPhonebookGroupDlg() {
  if (m_pPhonebook != nullptr) {
    m_pPhonebook->SetSelector(1);
    m_pPhonebook->SetMemberList(nullptr);
    m_pPhonebook->Database().RemoveGroupEntry();
  }
}

bool CPhonebookGroupDlg::Initialize(CPhonebook* pPhonebook, bool fNewGroup) {
  m_pPhonebook = pPhonebook;
  m_fNewGroup = fNewGroup;
  m_fReadOnly = pPhonebook->Database().isPhonebookReadOnly();
  pPhonebook->Database().AllocGroupEntry();
  if (!fNewGroup) {
    const int kiRow = pPhonebook->GetSelectedRow();
    if (kiRow < 0 || pPhonebook->IsPersonRow(kiRow)) return false;
    if (!pPhonebook->LoadGroupForRow(kiRow)) return false;
  }
  return true;
}

INT_PTR CPhonebookGroupDlg::DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hDlg, GWLP_USERDATA, lParam);
  auto* p = reinterpret_cast<CPhonebookGroupDlg*>(GetWindowLongPtrW(hDlg, GWLP_USERDATA));
  return p != nullptr ? p->OnMessage(hDlg, uMsg, wParam, lParam) : 0;
}

void CPhonebookGroupDlg::SetTexts() {
  SetWindowTextW(m_hDlg, TextResourceLoader::LoadStringW(m_fNewGroup ? 582 : 3910).GetLpcwstr());
  const std::pair<int, UINT> kaTexts[] = {{1254, 1570}, {1259, 1785}, {1018, 3435}, {1046, 1461}, {1, 3705}, {2, 2433}};
  for (const auto& kro : kaTexts) SetDlgItemTextW(m_hDlg, kro.first, TextResourceLoader::LoadStringW(kro.second).GetLpcwstr());
  EnableWindow(GetDlgItem(m_hDlg, IDOK), FALSE);
}

void CPhonebookGroupDlg::LoadMembers() {
  m_pPhonebook->SetMemberList(m_upoMembers.get());
  CPhonebook::SetupColumns(m_upoMembers.get());
  ListViewUIControl* pMain = m_pPhonebook->GetMainList();
  if (m_fNewGroup) {
    if (pMain == nullptr) return;
    // Rows copied to the top: walked from the last, they keep the list's order.
    for (int i = pMain->GetItemCount() - 1; i >= 0; --i) {
      if ((SendMessageW(pMain->GetWindow(), LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) & LVIS_SELECTED) == 0)
        continue;
      CXString csFax;
      pMain->GetCellText(i, 1, csFax, 60);
      if (!csFax.IsEmpty()) pMain->CopyRowTo(i, *m_upoMembers);
    }
    return;
  }
  const int kiSelector = m_pPhonebook->GetSelector();
  m_pPhonebook->SetSelector(1);
  const int kiRow = m_pPhonebook->GetSelectedRow();
  if (kiRow >= 0) SetDlgItemTextW(m_hDlg, 1259, m_pPhonebook->GetEntryName(kiRow).GetLpcwstr());
  m_pPhonebook->SetSelector(kiSelector);
  m_pPhonebook->Recipients().clear();
  if (m_pPhonebook->Database().GetCurrentGroupSize() > 0) {
    m_pPhonebook->Database().LoadGroupMembers(m_pPhonebook->Recipients());
    m_pPhonebook->FillList(false);
  }
}

void CPhonebookGroupDlg::UpdateButtons() {
  if (m_fReadOnly) {
    ShowWindow(GetDlgItem(m_hDlg, 1018), SW_HIDE);
    ShowWindow(GetDlgItem(m_hDlg, 1046), SW_HIDE);
    return;
  }
  EnableWindow(GetDlgItem(m_hDlg, 1046), TRUE);
  EnableWindow(GetDlgItem(m_hDlg, 1018), m_upoMembers && m_upoMembers->GetSelectedCount() > 0);
}

void CPhonebookGroupDlg::OpenMember() {
  // Several selected members: nothing to open (no single row).
  const int kiRow = m_pPhonebook->GetSelectedRow();
  if (kiRow < 0 || !m_pPhonebook->IsPersonRow(kiRow)) return;
  CPhonebookEntryDlg oEntry;
  oEntry.m_fNewEntry = false;
  oEntry.m_fReadOnly = true;
  oEntry.m_pPhonebook = m_pPhonebook;
  FaxdeskDialog(186, 32802, m_fRightToLeft, m_hDlg, &CPhonebookEntryDlg::DialogProc, reinterpret_cast<LPARAM>(&oEntry));
}

void CPhonebookGroupDlg::Update(int iSubjectId) {
  if (!m_upoMembers || iSubjectId != m_upoMembers->GetId()) return;
  if (m_upoMembers->m_bDoubleClicked && m_upoMembers->GetSelectedCount() >= 1) OpenMember();
  if (m_upoMembers->m_bSelectionChanged) UpdateButtons();
  if (m_upoMembers->m_bColumnClicked) m_pPhonebook->SortByColumn(m_upoMembers->m_nClickedColumn);
}

void CPhonebookGroupDlg::OnOK() {
  WCHAR sz[260] = {};
  GetDlgItemTextW(m_hDlg, 1259, sz, 260);
  CXString csName(sz);
  if (csName.IsEmpty()) {
    MessageBeep(MB_ICONWARNING);
    MessageBoxW(m_hDlg, TextResourceLoader::LoadStringW(2385).GetLpcwstr(), TextResourceLoader::LoadStringW(3864).GetLpcwstr(),
                MB_OK | MB_ICONWARNING | (m_fRightToLeft ? MB_RTLREADING : 0));
    SetFocus(GetDlgItem(m_hDlg, 1259));
    return;
  }
  PhonebookDB& rDb = m_pPhonebook->Database();
  if (m_fNewGroup) {
    if (!rDb.AddGroup(csName, &m_sGroupId, true)) {
      SetFocus(GetDlgItem(m_hDlg, 1259));
      return;
    }
  } else {
    if (!rDb.ModifyGroupName(csName)) {
      SetFocus(GetDlgItem(m_hDlg, 1259));
      return;
    }
    std::vector<int16_t> vIds(static_cast<size_t>(std::max(rDb.GetCurrentGroupSize(), 0)));
    if (!vIds.empty()) rDb.GetCurrentGroupMemberIds(vIds.data());
    for (int16_t sId : vIds)
      if (!CPhonebook::HasRowWithId(sId, *m_upoMembers)) rDb.RemoveEntryFromGroup(m_sGroupId, sId);
  }
  for (int i = 0; i < m_upoMembers->GetItemCount(); ++i)
    rDb.AddEntryToGroup(m_sGroupId, static_cast<int16_t>(m_upoMembers->GetItemData(i)));
  EndDialog(m_hDlg, IDOK);
}

void CPhonebookGroupDlg::OnCancel() { EndDialog(m_hDlg, IDCANCEL); }

INT_PTR CPhonebookGroupDlg::OnMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  m_hDlg = hDlg;
  switch (uMsg) {
    case WM_INITDIALOG: {
      SetTexts();
      if (m_fReadOnly) {
        EnableWindow(GetDlgItem(hDlg, 1259), FALSE);
      } else {
        SendDlgItemMessageW(hDlg, 1259, EM_LIMITTEXT, 29, 0);
        m_oName.AllowAll();
        m_oName.Disallow(u'|');
        m_oName.Disallow(u'[');
        m_oName.Disallow(u']');
        m_oName.Subclass(GetDlgItem(hDlg, 1259));
      }
      m_upoMembers = std::make_unique<ListViewUIControl>(1262);
      m_upoMembers->Attach(hDlg);
      m_upoMembers->Attach(this);
      m_oAdd.SetBitmaps(273, 270);
      m_oAdd.Attach(hDlg, GetDlgItem(hDlg, 1046));
      m_oRemove.SetBitmaps(271, 268);
      m_oRemove.Attach(hDlg, GetDlgItem(hDlg, 1018));
      m_oHelp.SetBitmaps(248, 0);
      m_oHelp.Attach(hDlg, GetDlgItem(hDlg, 9));
      SetDlgItemTextW(hDlg, 9, TextResourceLoader::LoadStringW(1312).GetLpcwstr());
      LoadMembers();
      UpdateButtons();
      m_pPhonebook->SetSelector(0);
      AddToolTip(GetDlgItem(hDlg, 1018), 3435);
      AddToolTip(GetDlgItem(hDlg, 1046), 1461);
      return TRUE;
    }
    case WM_NOTIFY:
      if (wParam == 1262 && m_upoMembers) {
        m_upoMembers->HandleNotify(WM_NOTIFY, reinterpret_cast<const NMHDR*>(lParam));
        UpdateButtons();
      }
      return TRUE;
    case WM_DRAWITEM: {
      const auto* kp = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (kp != nullptr && kp->CtlID == 1046) m_oAdd.DrawItem(kp);
      if (kp != nullptr && kp->CtlID == 1018) m_oRemove.DrawItem(kp);
      if (kp != nullptr && kp->CtlID == 9) m_oHelp.DrawItem(kp);
      return TRUE;
    }
    case WM_COMMAND: {
      const WORD kwId = LOWORD(wParam);
      if (kwId == 1018) {
        m_upoMembers->DeleteSelectedRows();
        UpdateButtons();
      } else if (kwId == 1046) {
        CAddGroupMemberDlg oAdd(m_pPhonebook, this);
        oAdd.Run(hDlg);
        UpdateButtons();
      } else if (kwId == 1259 && (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == EN_KILLFOCUS)) {
        // The placeholder stands in the empty name only while the name is not
        // being typed: it goes as the field is entered and comes back as an
        // empty one is left, so that it never joins what is typed.
        WCHAR sz[260] = {};
        GetDlgItemTextW(hDlg, 1259, sz, 260);
        const CXString kcs(sz);
        const CXString kcsPlaceholder = TextResourceLoader::LoadStringW(1785);
        if (HIWORD(wParam) == EN_SETFOCUS && kcs.CompareNoCase(kcsPlaceholder.GetLpcwstr()) == 0)
          SetDlgItemTextW(hDlg, 1259, u"");
        else if (HIWORD(wParam) == EN_KILLFOCUS && kcs.IsEmpty())
          SetDlgItemTextW(hDlg, 1259, kcsPlaceholder.GetLpcwstr());
      } else if (kwId == 1259 && HIWORD(wParam) == EN_CHANGE) {
        WCHAR sz[260] = {};
        GetDlgItemTextW(hDlg, 1259, sz, 260);
        const CXString kcs(sz);
        EnableWindow(GetDlgItem(hDlg, IDOK),
                     !kcs.IsBlank() && kcs.CompareNoCase(TextResourceLoader::LoadStringW(1785).GetLpcwstr()) != 0);
      } else if (kwId == IDOK) {
        OnOK();
      } else if (kwId == IDCANCEL) {
        OnCancel();
      } else if (kwId == 9) {
        ShowHelpTopic(m_fNewGroup ? u"db_new_book_group" : u"db_book_group");
      }
      return TRUE;
    }
    default:
      return 0;
  }
}
