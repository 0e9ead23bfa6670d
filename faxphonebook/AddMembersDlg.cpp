#include "AddMembersDlg.h"

#include "GdiBitmapResources.h"

#include "CPhonebook.h"
#include "PhoneBookDlg.h"
#include "PhonebookEntryDlg.h"
#include "PhonebookGroupDlg.h"
#include "PlatformHandles.h"
#include "PlatformThreadCreation.h"
#include "PlatformThreads.h"
#include "TextResourceLoader.h"
#include "UiCursors.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiPaint.h"
#include "UiProgress.h"
#include "UiWindows.h"

#ifndef EN_SETFOCUS
#define EN_SETFOCUS 0x0100
#endif
#ifndef EN_KILLFOCUS
#define EN_KILLFOCUS 0x0200
#endif

namespace {
#ifndef WM_CLOSE
#define WM_CLOSE 0x0010
#endif
#ifndef WM_SETREDRAW
#define WM_SETREDRAW 0x000B
#endif
#ifndef WM_SETCURSOR
#define WM_SETCURSOR 0x0020
#endif
}  // namespace

CAddGroupMemberDlg::CAddGroupMemberDlg(CPhonebook* pPhonebook, CPhonebookGroupDlg* pGroup)
    : m_pPhonebook(pPhonebook), m_pGroup(pGroup), m_fRightToLeft(TextResourceLoader::IsRightToLeftLanguage()) {}

CAddGroupMemberDlg::~CAddGroupMemberDlg() = default;

INT_PTR CAddGroupMemberDlg::Run(HWND hOwner) {
  ListViewUIControl* pMain = m_pPhonebook->GetMainList();
  ListViewUIControl* pMember = m_pPhonebook->GetMemberList();
  const int kiSelector = m_pPhonebook->GetSelector();
  const CXString kcsFilter = m_pPhonebook->m_csFilter;
  const INT_PTR kn =
      FaxdeskDialog(191, 32800, m_fRightToLeft, hOwner, &CAddGroupMemberDlg::DialogProc, reinterpret_cast<LPARAM>(this));
  // The dialog's two lists go with it: the phone book list is given back its own.
  m_upoEntries.reset();
  m_upoMembers.reset();
  m_pPhonebook->AttachList(pMain);
  m_pPhonebook->SetMemberList(pMember);
  m_pPhonebook->SetSelector(kiSelector);
  m_pPhonebook->m_csFilter = kcsFilter;
  m_pPhonebook->Database().SetPhonebookFilter(kcsFilter);
  if (pMain != nullptr) m_pPhonebook->Reload(true);
  m_pPhonebook->SetSelector(kiSelector);
  return kn;
}

INT_PTR CAddGroupMemberDlg::DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hDlg, GWLP_USERDATA, lParam);
  auto* p = reinterpret_cast<CAddGroupMemberDlg*>(GetWindowLongPtrW(hDlg, GWLP_USERDATA));
  return p != nullptr ? p->OnMessage(hDlg, uMsg, wParam, lParam) : 0;
}

void CAddGroupMemberDlg::UpdateButtons() {
  EnableWindow(GetDlgItem(m_hDlg, 1046), m_upoEntries && m_upoEntries->GetSelectedCount() > 0);
  EnableWindow(GetDlgItem(m_hDlg, 1018), m_upoMembers && m_upoMembers->GetSelectedCount() > 0);
}

void CAddGroupMemberDlg::Update(int iSubjectId) {
  if (!m_fSetUp) return;
  ListViewUIControl* p = nullptr;
  if (m_upoMembers && iSubjectId == m_upoMembers->GetId()) p = m_upoMembers.get();
  if (m_upoEntries && iSubjectId == m_upoEntries->GetId()) p = m_upoEntries.get();
  if (p != nullptr && p->m_bDoubleClicked && p->GetSelectedCount() >= 1) {
    m_pPhonebook->SetSelector(p == m_upoMembers.get() ? 0 : 1);
    CPhonebookEntryDlg oEntry;
    oEntry.m_fReadOnly = true;
    oEntry.m_pPhonebook = m_pPhonebook;
    FaxdeskDialog(186, 32802, m_fRightToLeft, m_hDlg, &CPhonebookEntryDlg::DialogProc, reinterpret_cast<LPARAM>(&oEntry));
  }
  UpdateButtons();
}

INT_PTR CAddGroupMemberDlg::OnMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  m_hDlg = hDlg;
  switch (uMsg) {
    case WM_INITDIALOG: {
      m_fSetUp = false;
      m_fSearchBox = false;
      SetDlgItemTextW(hDlg, 1027, TextResourceLoader::LoadStringW(312).GetLpcwstr());
      m_fFindCue = true;
      SetWindowTextW(hDlg, TextResourceLoader::LoadStringW(24).GetLpcwstr());
      const std::pair<int, UINT> kaTexts[] = {{1046, 2107}, {1018, 3435}, {1, 3705}, {2, 2433}, {9, 1312}};
      for (const auto& kro : kaTexts) SetDlgItemTextW(hDlg, kro.first, TextResourceLoader::LoadStringW(kro.second).GetLpcwstr());
      m_fSearchBox = true;
      m_upoEntries = std::make_unique<ListViewUIControl>(1279);
      m_upoEntries->Attach(hDlg);
      m_upoEntries->Attach(this);
      m_pPhonebook->AttachList(m_upoEntries.get());
      m_pPhonebook->Reload(false);
      m_upoMembers = std::make_unique<ListViewUIControl>(1280);
      m_upoMembers->Attach(hDlg);
      m_upoMembers->Attach(this);
      m_pPhonebook->SetMemberList(m_upoMembers.get());
      CPhonebook::SetupColumns(m_upoMembers.get());
      if (m_pGroup->GetMemberList() != nullptr) CPhonebook::CopyAllRows(*m_pGroup->GetMemberList(), *m_upoMembers);
      m_oAdd.SetBitmaps(272, 269);
      m_oAdd.Attach(hDlg, GetDlgItem(hDlg, 1046));
      m_oRemove.SetBitmaps(271, 268);
      m_oRemove.Attach(hDlg, GetDlgItem(hDlg, 1018));
      m_oHelp.SetBitmaps(248, 0);
      m_oHelp.Attach(hDlg, GetDlgItem(hDlg, 9));
      UpdateButtons();
      AddToolTip(GetDlgItem(hDlg, 1046), 3567);
      AddToolTip(GetDlgItem(hDlg, 1018), 3435);
      m_fSetUp = true;
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* kp = reinterpret_cast<const NMHDR*>(lParam);
      UpdateButtons();
      if (wParam == 1279 && m_upoEntries) m_upoEntries->HandleNotify(WM_NOTIFY, kp);
      if (wParam == 1280 && m_upoMembers) m_upoMembers->HandleNotify(WM_NOTIFY, kp);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* kp = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (kp != nullptr && kp->CtlID == 1046) m_oAdd.DrawItem(kp);
      if (kp != nullptr && kp->CtlID == 1018) m_oRemove.DrawItem(kp);
      if (kp != nullptr && kp->CtlID == 9) m_oHelp.DrawItem(kp);
      return TRUE;
    }
    case WM_COMMAND: {
      const WORD kwId = LOWORD(wParam);
      // The cue goes as the box is entered (the list then shows every
      // person, as the empty box says) and comes back, without a search, as
      // an empty box is left: it never joins the search typed.
      if (kwId == 1027 && HIWORD(wParam) == EN_SETFOCUS && m_fFindCue) {
        m_fFindCue = false;
        SetDlgItemTextW(hDlg, 1027, u"");
      } else if (kwId == 1027 && HIWORD(wParam) == EN_KILLFOCUS && !m_fFindCue &&
                 GetWindowTextLengthW(GetDlgItem(hDlg, 1027)) == 0) {
        m_fSearchBox = false;
        SetDlgItemTextW(hDlg, 1027, TextResourceLoader::LoadStringW(312).GetLpcwstr());
        m_fSearchBox = true;
        m_fFindCue = true;
      }
      if (kwId == 1027 && HIWORD(wParam) == EN_CHANGE && m_fSearchBox) m_fFindCue = false;
      if (kwId == 1027 && HIWORD(wParam) == EN_CHANGE && m_fSearchBox && m_fSetUp) {
        WCHAR sz[261] = {};
        GetDlgItemTextW(hDlg, 1027, sz, 260);
        m_pPhonebook->m_csFilter = CXString(sz);
        m_pPhonebook->Database().SetPhonebookFilter(m_pPhonebook->m_csFilter);
        m_pPhonebook->Reload(false);
      } else if (kwId == 1046) {
        const HWND kh = m_upoEntries->GetWindow();
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        for (int i = 0; i < m_upoEntries->GetItemCount(); ++i) {
          if ((SendMessageW(kh, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
          SendMessageW(kh, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
          const auto ksId = static_cast<int16_t>(m_upoEntries->GetItemData(i));
          if (!CPhonebook::HasRowWithId(ksId, *m_upoMembers)) {
            m_upoEntries->CopyRowTo(i, *m_upoMembers);
            InvalidateRect(m_upoMembers->GetWindow(), nullptr, TRUE);
          }
        }
        UpdateButtons();
      } else if (kwId == 1018) {
        m_upoMembers->DeleteSelectedRows();
        UpdateButtons();
      } else if (kwId == IDOK) {
        ListViewUIControl* pTarget = m_pGroup->GetMemberList();
        if (pTarget != nullptr) {
          EnableWindow(pTarget->GetWindow(), FALSE);
          SendMessageW(pTarget->GetWindow(), LVM_DELETEALLITEMS, 0, 0);
          EnableWindow(pTarget->GetWindow(), TRUE);
          CPhonebook::CopyAllRows(*m_upoMembers, *pTarget);
          SendMessageW(pTarget->GetWindow(), WM_SETREDRAW, TRUE, 0);
        }
        EndDialog(hDlg, IDOK);
      } else if (kwId == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
      } else if (kwId == 9) {
        ShowHelpTopic(u"db_add_to_group");
      }
      return TRUE;
    }
    default:
      return 0;
  }
}

// ---- the convert question ----

void CConvertPhonebookDlg::OnYes() { EndDialog(m_hDlg, IDYES); }
void CConvertPhonebookDlg::OnNo() { EndDialog(m_hDlg, IDNO); }

INT_PTR CConvertPhonebookDlg::Ask(HWND hOwner, bool fRightToLeft) {
  CConvertPhonebookDlg o;
  return FaxdeskDialog(245, 32798, fRightToLeft, hOwner, &CConvertPhonebookDlg::DialogProc, reinterpret_cast<LPARAM>(&o));
}

INT_PTR CConvertPhonebookDlg::DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hDlg, GWLP_USERDATA, lParam);
  auto* p = reinterpret_cast<CConvertPhonebookDlg*>(GetWindowLongPtrW(hDlg, GWLP_USERDATA));
  if (p == nullptr) return 0;
  p->m_hDlg = hDlg;
  switch (uMsg) {
    case WM_INITDIALOG: {
      SetWindowTextW(hDlg, TextResourceLoader::LoadStringW(3808).GetLpcwstr());
      const std::pair<int, UINT> kaTexts[] = {{1403, 797}, {1402, 1836}, {6, 1134}, {7, 1166}};
      for (const auto& kro : kaTexts) SetDlgItemTextW(hDlg, kro.first, TextResourceLoader::LoadStringW(kro.second).GetLpcwstr());
      p->m_oHelp.SetBitmaps(248, 0);
      p->m_oHelp.Attach(hDlg, GetDlgItem(hDlg, 9));
      p->m_oPicture.SetBitmap(LoadBitmapW(Faxdesk().hInstance, MAKEINTRESOURCEW(247)));
      return TRUE;
    }
    case WM_PAINT:
      p->m_oPicture.Paint(hDlg, GetDlgItem(hDlg, 1404));
      return 0;
    case WM_DRAWITEM: {
      const auto* kp = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (kp != nullptr && kp->CtlID == 9) p->m_oHelp.DrawItem(kp);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDYES) p->OnYes();
      if (LOWORD(wParam) == IDNO) p->OnNo();
      if (LOWORD(wParam) == 9) ShowHelpTopic(u"db_convert_book");
      return TRUE;
    case WM_CLOSE:
      return TRUE;  // only Yes or No end it
    default:
      return 0;
  }
}

// ---- the activity dialog ----

CActivityDlg::CActivityDlg(const CXString& krcsTitle, const CXString& krcsMessage, HWND hOwner)
    : m_csTitle(krcsTitle), m_csMessage(krcsMessage), m_hOwner(hOwner) {}

CActivityDlg::~CActivityDlg() {
  Stop();
  if (m_hEvent != nullptr) CloseHandle(m_hEvent);
  m_hEvent = nullptr;
}

namespace {
DWORD ActivityThread(LPVOID pv) {
  auto* p = static_cast<CActivityDlg*>(pv);
  const bool kfMessage = !p->m_csMessage.IsEmpty();
  const bool kfRtl = TextResourceLoader::IsRightToLeftLanguage();
  DialogBoxParamW(Faxdesk().hInstance, MAKEINTRESOURCEW(kfMessage ? (kfRtl ? 32804 : 173) : (kfRtl ? 32805 : 174)),
                  nullptr, &CActivityDlg::DialogProc, reinterpret_cast<LPARAM>(p));
  return 0;
}
}  // namespace

void CActivityDlg::Start() {
  if (m_hThread != nullptr) return;
  m_hCursor = LoadCursorW(nullptr, IDC_WAIT);
  m_hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  m_fStopping = false;
  m_hThread = CreateThread(nullptr, 0, &ActivityThread, this, 0, nullptr);
}

void CActivityDlg::Stop() {
  if (m_hEvent == nullptr || m_hThread == nullptr) return;
  m_fStopping = true;
  WaitForSingleObject(m_hEvent, 500);
  // Not up yet: the dialog ends itself as soon as it exists (it sees the
  // stop when it is initialised); up: it is closed now.
  const HWND khDlg = m_hDlg.load();
  if (khDlg != nullptr) SendMessageW(khDlg, WM_CLOSE, 0, 0);
  if (m_hOwner != nullptr) SetForegroundWindow(m_hOwner);
  WaitForSingleObject(m_hThread, INFINITE);
  CloseHandle(m_hThread);
  m_hThread = nullptr;
  m_hDlg = nullptr;
}

void CActivityDlg::SetPosition(int i) {
  m_iPosition = i;
  if (m_hDlg.load() != nullptr) SendDlgItemMessageW(m_hDlg.load(), 1228, PBM_SETPOS, static_cast<WPARAM>(i), 0);
}

void CActivityDlg::Tick() {
  const int kiStep = m_iInterval != 0 ? ++m_iSteps : 1;
  const int kiBefore = m_iPosition;
  m_iLastPosition = kiBefore;
  SetPosition(std::min(kiBefore + kiStep, m_iRange));
  if (kiBefore >= m_iRange) {
    SetPosition(m_iRange - 1);
    Sleep(100);
    SetPosition(0);
    m_iSteps = 0;
  }
}

INT_PTR CActivityDlg::DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hDlg, GWLP_USERDATA, lParam);
  auto* p = reinterpret_cast<CActivityDlg*>(GetWindowLongPtrW(hDlg, GWLP_USERDATA));
  if (p == nullptr) return 0;
  switch (uMsg) {
    case WM_INITDIALOG: {
      p->m_hDlg = hDlg;
      RECT rcOwner{}, rcDlg{};
      if (p->m_hOwner != nullptr) GetWindowRect(p->m_hOwner, &rcOwner);
      GetWindowRect(hDlg, &rcDlg);
      SIZE size{rcDlg.right - rcDlg.left, rcDlg.bottom - rcDlg.top};
      if (p->m_iPlacement == 1) size = SIZE{rcOwner.right - rcOwner.left, rcOwner.bottom - rcOwner.top};
      const LONG kcxOwner = rcOwner.right - rcOwner.left, kcyOwner = rcOwner.bottom - rcOwner.top;
      const LONG kx = size.cx < kcxOwner ? rcOwner.left + (kcxOwner - size.cx) / 2 : rcOwner.left;
      const LONG ky = size.cy < kcyOwner ? rcOwner.top + (kcyOwner - size.cy) / 2 : rcOwner.top;
      MoveWindow(hDlg, kx, ky, size.cx, size.cy, FALSE);
      SendDlgItemMessageW(hDlg, 1228, PBM_SETRANGE32, 0, static_cast<LPARAM>(p->m_iRange));
      p->SetPosition(0);
      if (p->m_iInterval != 0) SetTimer(hDlg, 7, static_cast<UINT>(p->m_iInterval), nullptr);
      SetWindowTextW(hDlg, p->m_csTitle.GetLpcwstr());
      if (!p->m_csMessage.IsEmpty()) SetDlgItemTextW(hDlg, 1229, p->m_csMessage.GetLpcwstr());
      p->m_fSetUp = true;
      SetEvent(p->m_hEvent);
      if (p->m_fStopping) PostMessageW(hDlg, WM_CLOSE, 0, 0);
      return TRUE;
    }
    case WM_TIMER:
      p->Tick();
      return TRUE;
    case WM_SETCURSOR:
      SetCursor(p->m_hCursor);
      return TRUE;
    case WM_CLOSE:
      if (p->m_iInterval != 0) KillTimer(hDlg, 7);
      EndDialog(hDlg, IDOK);
      return TRUE;
    default:
      return 0;
  }
}
