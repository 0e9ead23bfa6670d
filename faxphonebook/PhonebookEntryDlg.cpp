#include "PhonebookEntryDlg.h"

#include <cstdlib>

#include "CPhonebook.h"
#include "OrdanUtilities.h"
#include "PhoneBookDlg.h"
#include "PlatformProcess.h"
#include "PlatformTokens.h"
#include "PlatformHandles.h"
#include "TextResourceLoader.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiPaint.h"
#include "UiWindows.h"

namespace {

#ifndef EN_KILLFOCUS
#define EN_KILLFOCUS 0x0200
#endif
#ifndef EN_SETFOCUS
#define EN_SETFOCUS 0x0100
#endif
#ifndef STM_SETICON
#define STM_SETICON 0x0170
#endif
#ifndef WM_CLOSE
#define WM_CLOSE 0x0010
#endif

// Fields in the order of the object's filtered edits.
enum EntryEdit { kFax, kEmail, kMailbox, kName, kOrganization, kPhone };
const int kaiEditIds[6] = {1227, 1230, 1231, 1226, 1228, 1229};
const int kaiLimits[6] = {46, 59, 3, 31, 59, 46};

struct MessageParam {
  UINT uCaption, uText, uButton;
};

INT_PTR MessageDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    const auto* kp = reinterpret_cast<const MessageParam*>(lParam);
    if (kp->uButton != 0) SetDlgItemTextW(hDlg, 2, TextResourceLoader::LoadStringW(kp->uButton).GetLpcwstr());
    if (kp->uText != 0) {
      CXString cs = TextResourceLoader::LoadStringW(kp->uText);
      cs.Replace(u"\n", u"\r\n");
      SetDlgItemTextW(hDlg, 1398, cs.GetLpcwstr());
    }
    if (kp->uCaption != 0) SetWindowTextW(hDlg, TextResourceLoader::LoadStringW(kp->uCaption).GetLpcwstr());
    return TRUE;
  }
  if (uMsg == WM_COMMAND && LOWORD(wParam) == 2) {
    EndDialog(hDlg, 2);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

INT_PTR ShowFaxdeskMessage(HWND hOwner, UINT uCaption, UINT uText, UINT uButton) {
  MessageParam o{uCaption, uText, uButton};
  return FaxdeskDialog(243, 32801, TextResourceLoader::IsRightToLeftLanguage(), hOwner, MessageDialogProc,
                       reinterpret_cast<LPARAM>(&o));
}

CPhonebookEntryDlg::CPhonebookEntryDlg() : m_fRightToLeft(TextResourceLoader::IsRightToLeftLanguage()) {}

CPhonebookEntryDlg::CPhonebookEntryDlg(CPhoneBookDlg* pOwner) : CPhonebookEntryDlg() { m_pOwner = pOwner; }

CPhonebookEntryDlg::~CPhonebookEntryDlg() = default;

INT_PTR CPhonebookEntryDlg::DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hDlg, GWLP_USERDATA, lParam);
  auto* p = reinterpret_cast<CPhonebookEntryDlg*>(GetWindowLongPtrW(hDlg, GWLP_USERDATA));
  return p != nullptr ? p->OnMessage(hDlg, uMsg, wParam, lParam) : 0;
}

CXString CPhonebookEntryDlg::FieldText(int iId) const {
  WCHAR sz[261] = {};
  GetDlgItemTextW(m_hDlg, iId, sz, 260);
  return CXString(sz);
}

void CPhonebookEntryDlg::ReadFields() {
  const CXString kcsPlaceholder = TextResourceLoader::LoadStringW(1785);
  auto Real = [&](int iId) {
    CXString cs = FieldText(iId);
    return cs.CompareNoCase(kcsPlaceholder.GetLpcwstr()) == 0 ? CXString() : cs;
  };
  m_csName = Real(1226);
  m_csFax = Real(1227);
  m_csOrganization = FieldText(1228);
  m_csPhone = FieldText(1229);
  m_csEmail = FieldText(1230);
  m_csMailbox = FieldText(1231);
}

void CPhonebookEntryDlg::SetTexts() {
  SetWindowTextW(m_hDlg, TextResourceLoader::LoadStringW(!m_fNewEntry || m_fReadOnly ? 4157 : 149).GetLpcwstr());
  const std::pair<int, UINT> kaTexts[] = {{1234, 3462}, {1232, 3866}, {1236, 2725}, {1237, 2837}, {1238, 1231},
                                          {1239, 2496}, {1, 3705},    {2, 2433},    {9, 1312},    {1248, 1033},
                                          {1250, 2788}, {1038, 3469}};
  for (const auto& kro : kaTexts) SetDlgItemTextW(m_hDlg, kro.first, TextResourceLoader::LoadStringW(kro.second).GetLpcwstr());
  const CXString kcsPlaceholder = TextResourceLoader::LoadStringW(1785);
  SetDlgItemTextW(m_hDlg, 1226, kcsPlaceholder.GetLpcwstr());
  SetDlgItemTextW(m_hDlg, 1227, kcsPlaceholder.GetLpcwstr());
}

void CPhonebookEntryDlg::LoadRow(int iRow) {
  SetDlgItemTextW(m_hDlg, 1226, m_pPhonebook->GetEntryName(iRow).GetLpcwstr());
  for (int i = 1; i <= 5; ++i)
    SetDlgItemTextW(m_hDlg, 1226 + i, m_pPhonebook->GetColumnText(iRow, i).GetLpcwstr());
}

void CPhonebookEntryDlg::UpdateOkButton(bool fFill) {
  const CXString kcsPlaceholder = TextResourceLoader::LoadStringW(1785);
  const CXString kcsName = FieldText(1226);
  const CXString kcsFax = FieldText(1227);
  bool fOk = !kcsName.IsBlank() && !kcsFax.IsBlank() && kcsName.CompareNoCase(kcsPlaceholder.GetLpcwstr()) != 0 &&
             kcsFax.CompareNoCase(kcsPlaceholder.GetLpcwstr()) != 0;
  if (fFill) {
    if (kcsFax.IsEmpty()) SetDlgItemTextW(m_hDlg, 1227, kcsPlaceholder.GetLpcwstr());
    if (kcsName.IsEmpty()) SetDlgItemTextW(m_hDlg, 1226, kcsPlaceholder.GetLpcwstr());
  }
  if (kcsFax.CompareNoCase(u"()") == 0) {
    // A field being typed into never holds the placeholder, or what is typed
    // next would join it; it comes back as the field is left.
    const HWND khFax = GetDlgItem(m_hDlg, 1227);
    SetDlgItemTextW(m_hDlg, 1227, GetFocus() == khFax ? u"" : kcsPlaceholder.GetLpcwstr());
    fOk = false;
  }
  EnableWindow(GetDlgItem(m_hDlg, IDOK), fOk);
}

bool CPhonebookEntryDlg::Validate() {
  ReadFields();
  if (m_csName.IsEmpty()) {
    ShowFaxdeskMessage(m_hDlg, 3864, 3395, 2995);
    SetFocus(GetDlgItem(m_hDlg, 1226));
    return false;
  }
  if (m_csFax.IsEmpty()) {
    ShowFaxdeskMessage(m_hDlg, 3864, 1342, 2995);
    SetFocus(GetDlgItem(m_hDlg, 1227));
    return false;
  }
  if (!m_csEmail.IsEmpty() && !OrdanUtilities::IsEmailAddressValid(m_csEmail)) {
    MessageBeep(MB_ICONWARNING);
    const CXString kcsText = CXString::FormatString(TextResourceLoader::LoadStringW(4594), m_csEmail);
    if (MessageBoxW(nullptr, kcsText.GetLpcwstr(), TextResourceLoader::LoadStringW(4595).GetLpcwstr(),
                    MB_YESNO | MB_ICONQUESTION | (m_fRightToLeft ? MB_RTLREADING : 0)) == IDNO) {
      // The address stays for the user to correct, selected where the focus goes.
      SetFocus(GetDlgItem(m_hDlg, 1230));
      SendDlgItemMessageW(m_hDlg, 1230, EM_SETSEL, 0, -1);
      return false;
    }
  }
  return true;
}

bool CPhonebookEntryDlg::IsChanged(int iRow) {
  if (m_fReadOnly) return false;
  ReadFields();
  if (m_fNewEntry) return true;
  return !m_pPhonebook->IsEntryUnchanged(iRow, m_csName, m_csFax, m_csOrganization, m_csPhone, m_csEmail, m_csMailbox);
}

bool CPhonebookEntryDlg::Save() {
  if (m_fReadOnly || !Validate()) return false;
  ReadFields();
  if (m_fNewEntry)
    return m_pPhonebook->AddEntry(m_csName, m_csFax, m_csOrganization, m_csPhone, m_csEmail, m_csMailbox, true, true) == 0;
  return m_pPhonebook->ModifySelectedEntry(m_csName, m_csFax, m_csOrganization, m_csPhone, m_csEmail, m_csMailbox);
}

void CPhonebookEntryDlg::AddToPersonalBook() {
  if (!Validate()) return;
  ReadFields();
  CPhonebook oPersonal(m_hDlg);
  HANDLE hToken = nullptr;
  WCHAR sz[260] = {};
  DWORD cch = 260;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken)) return;
  const BOOL kfOk = GetUserProfileDirectoryW(hToken, sz, &cch);
  CloseHandle(hToken);
  if (!kfOk) return;
  const CXString kcsFolder(sz);
  const CXString kcsTail(u"My Documents\\default.pb");
  if (kcsFolder.GetLength() + 1 >= 260) return;
  const CXString kcsPath = kcsFolder + CXString(u"\\") + kcsTail;
  if (oPersonal.Database().OpenPhonebook(kcsPath, false)) {
    oPersonal.AddEntry(m_csName, m_csFax, m_csOrganization, m_csPhone, m_csEmail, m_csMailbox, true, true);
    oPersonal.Close();
  }
}

void CPhonebookEntryDlg::Step(bool fNext) {
  const int kiRow = m_pPhonebook->GetSelectedRow();
  if (kiRow < 0) return;
  if (!m_fReadOnly && IsChanged(kiRow) && !Save()) {
    SetFocus(GetDlgItem(m_hDlg, 1226));
    return;
  }
  const int kc = m_pPhonebook->ActiveList()->GetItemCount();
  if (kc <= 0) return;
  int i = kiRow;
  do {
    i = fNext ? (i + 1) % kc : (i + kc - 1) % kc;
  } while (!m_pPhonebook->IsPersonRow(i) && i != kiRow);
  m_pPhonebook->SelectRow(i);
  LoadRow(i);
}

INT_PTR CPhonebookEntryDlg::OnMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  m_hDlg = hDlg;
  switch (uMsg) {
    case WM_INITDIALOG: {
      SetTexts();
      m_oPrevious.SetBitmaps(188, 0);
      m_oPrevious.SetSizes(24, 23, 14, 11);
      m_oPrevious.Attach(hDlg, GetDlgItem(hDlg, 1248));
      m_oNext.SetBitmaps(189, 0);
      m_oNext.SetSizes(24, 23, 14, 11);
      m_oNext.Attach(hDlg, GetDlgItem(hDlg, 1250));
      m_oHelp.SetBitmaps(248, 0);
      m_oHelp.Attach(hDlg, GetDlgItem(hDlg, 9));
      SetDlgItemTextW(hDlg, 9, TextResourceLoader::LoadStringW(1312).GetLpcwstr());
      if (m_fReadOnly) {
        for (int iId : kaiEditIds) SendDlgItemMessageW(hDlg, iId, EM_SETREADONLY, TRUE, 0);
      } else {
        const CXString kcsFax = m_pPhonebook->GetAllowedFaxChars();
        CXString csPhone = kcsFax;
        csPhone.Remove(u'|');
        const CXString kcsMailbox = m_pPhonebook->GetAllowedMailboxChars();
        for (int i = 0; i < 6; ++i) {
          SendDlgItemMessageW(hDlg, kaiEditIds[i], EM_LIMITTEXT, static_cast<WPARAM>(kaiLimits[i]), 0);
          XEdit& ro = m_aoEdits[i];
          switch (i) {
            case kFax: ro.SetWideCharsAllowed(false); ro.Attach(kaiEditIds[i], hDlg, kcsFax.GetLpcwstr()); break;
            case kPhone: ro.SetWideCharsAllowed(false); ro.Attach(kaiEditIds[i], hDlg, csPhone.GetLpcwstr()); break;
            case kMailbox: ro.SetWideCharsAllowed(false); ro.Attach(kaiEditIds[i], hDlg, kcsMailbox.GetLpcwstr()); break;
            case kName:
              ro.AllowAll();
              ro.Disallow(u'|');
              ro.Disallow(u'[');
              ro.Disallow(u']');
              ro.Subclass(GetDlgItem(hDlg, kaiEditIds[i]));
              break;
            default:
              ro.AllowAll();
              ro.Disallow(u'|');
              ro.Subclass(GetDlgItem(hDlg, kaiEditIds[i]));
              break;
          }
        }
      }
      if (m_pOwner != nullptr && m_pOwner->m_iLocation == 2) ShowWindow(GetDlgItem(hDlg, 1038), SW_SHOW);
      if (m_fNewEntry) {
        ShowWindow(GetDlgItem(hDlg, 1248), SW_HIDE);
        ShowWindow(GetDlgItem(hDlg, 1250), SW_HIDE);
      } else {
        const int kiRow = m_pPhonebook->GetSelectedRow();
        if (kiRow >= 0) LoadRow(kiRow);
      }
      AddToolTip(GetDlgItem(hDlg, 1250), 2788);
      AddToolTip(GetDlgItem(hDlg, 1248), 1033);
      UpdateOkButton(false);
      return TRUE;
    }
    case WM_COMMAND: {
      const WORD kwId = LOWORD(wParam), kwCode = HIWORD(wParam);
      if ((kwId == 1226 || kwId == 1227) && kwCode == EN_SETFOCUS) {
        // The placeholder goes as the field is entered, however it is
        // entered, so that it is never part of what is typed.
        if (!m_fReadOnly &&
            FieldText(kwId).CompareNoCase(TextResourceLoader::LoadStringW(1785).GetLpcwstr()) == 0)
          SetDlgItemTextW(hDlg, kwId, u"");
      } else if ((kwId == 1226 || kwId == 1227) && (kwCode == EN_CHANGE || kwCode == EN_KILLFOCUS)) {
        UpdateOkButton(kwCode == EN_KILLFOCUS);
      } else if (kwId == 1231 && kwCode == EN_KILLFOCUS) {
        const CXString kcs = FieldText(1231);
        if (!kcs.IsEmpty()) {
          // As _wtoi reads it: leading digits, none giving 0.
          int i = 0;
          for (int k = 0; k < kcs.GetLength() && kcs[k] >= u'0' && kcs[k] <= u'9' && i < 100000; ++k)
            i = i * 10 + (kcs[k] - u'0');
          i = i <= 0 ? 1 : std::min(i, 999);
          SetDlgItemTextW(hDlg, 1231, CXString::FormatString(u"%d", i).GetLpcwstr());
        }
      } else if (kwId == 1248 || kwId == 1250) {
        Step(kwId == 1250);
      } else if (kwId == IDOK) {
        if (IsWindowVisible(GetDlgItem(hDlg, 1038)) && IsDlgButtonChecked(hDlg, 1038) == BST_CHECKED) AddToPersonalBook();
        if (m_fReadOnly && !m_fNewEntry) {
          EndDialog(hDlg, IDOK);
        } else if (Save()) {
          EndDialog(hDlg, IDOK);
        } else {
          SetFocus(GetDlgItem(hDlg, 1226));
        }
      } else if (kwId == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
      } else if (kwId == 9) {
        ShowHelpTopic(m_fNewEntry ? u"db_new_book_entry" : u"db_book_entry");
      }
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* kp = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (kp != nullptr && kp->CtlID == 1248) m_oPrevious.DrawItem(kp);
      if (kp != nullptr && kp->CtlID == 1250) m_oNext.DrawItem(kp);
      if (kp != nullptr && kp->CtlID == 9) m_oHelp.DrawItem(kp);
      return TRUE;
    }
    default:
      return 0;
  }
}
