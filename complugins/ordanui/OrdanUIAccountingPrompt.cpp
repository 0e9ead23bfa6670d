// The job-accounting prompts: the user, account and billing ids a job is
// charged to, in one of seven dialogs chosen by the accounting mode.
#include <array>

#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "NetworkInterfaces.h"
#include "OrdanUIPromptCommon.h"
#include "PlatformFiles.h"
#include "PlatformResources.h"
#include "OrdanUIPrompts.h"
#include "TextResourceLoader.h"
#include "UiHelp.h"
#include "UiShell.h"
#include "UiWindows.h"

namespace {

// Two window properties carry the state: the dialog holds a pointer to its record under the first,
// and each filtered edit box holds the window procedure it had before under the second.
constexpr WCHAR kszAcctProperty[] = u"ODQ_ACCT_UI_THREAD_DATA";
constexpr WCHAR kszAcctSubclassProperty[] = u"SubClassWin";
// One set of control ids serves all seven dialogs, and a dialog need not have every control.
// AcctSubclass, AcctMove and SetToggle therefore test the handle from GetDlgItem before using it.
constexpr int kidUserLabel = 1000, kidUser = 1001, kidChoice = 1002, kidChoiceLabel = 1003, kidAccountLabel = 1004,
              kidAccount = 1005, kidHelp = 1006, kidUserPasscode = 1008, kidBilling = 1010, kidBillingPasscode = 1012,
              kidSkip = 1013, kidEnter = 1014, kidToggle = 1035, kidAccountList = 2008;
// This text has two uses: it is the fixed user id put in the user box, and the toggle's tooltip
// while the user's own id is shown.
constexpr UINT kuTextFixedUser = 632;
constexpr ULONG_PTR kuAcctHelpContext = 2;
// The two products whose ids may hold braces and a bar but no apostrophe,
// semicolon or comma.
constexpr std::array<const WCHAR*, 2> kapszBraceProducts = {u"5310", u"5320"};

// The record lives on the stack of LaunchJobAccountingDlg and is handed by address to the prompt
// thread, then to the dialog. It must outlive both. pData belongs to the caller and is edited in
// place.
struct AcctUiThreadData {
  HANDLE hPrinter = nullptr;
  HINSTANCE hModule = nullptr;
  HINSTANCE hTextLibrary = nullptr;
  LPCWSTR pszHelpPath = nullptr;
  // Nonzero takes the context-help button off the title bar even when there is a help path.
  LONG lNoTitleHelp = 1;
  AcctPromptData* pData = nullptr;
  // Written by AcctThread from the dialog's result, or by the launcher when the thread could not
  // be run. Nonzero makes the launcher clear the ids and return false.
  LONG lCancelled = 0;
  WORD wHotKeyId = 0;
  // 1 to 7, from AcctDialogFor. It picks the dialog resource, and later tells AcctValid and AcctOk
  // which boxes to read.
  DWORD dwDialogId = 1;
  // The user-id toggle's faces (fixed, the user's), loaded on first use and
  // deleted when the prompt is over.
  mutable HBITMAP ahToggleFaces[2] = {};
};

// The accounting prompt of the process.
HWND ghAcctToolTip = nullptr;
// 1 while the user box shows the fixed id, 0 while it shows the user's own. ApplyMasking reads it,
// so it has to be set before masking is applied. InitAcct resets it for each prompt.
int giAcctUserToggle = 0;

// Per-id rules of the modes that have them: 0 required, 1 not used, 2 optional.
struct AcctRule {
  int32_t iMode;
  int iUser, iUserPasscode, iAccount, iBilling, iBillingPasscode;
};
// Example: the BILLING row 1, 1, 1, 0, 2 clears and disables user, user passcode and account,
// requires the billing id, and leaves its passcode optional. AcctValid and InitAcct apply a row
// only if the mode also passes IsRuleTableMode, so a new row may need that range widened too.
constexpr AcctRule kaoAcctRules[] = {
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_INTERNAL_TALLOMER, 0, 2, 1, 1, 1},
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK_BILLING, 0, 1, 0, 1, 1},
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_LOCAL_BILLING_SECURE, 0, 2, 2, 1, 1},
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING, 1, 1, 1, 0, 2},
    {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY, 0, 2, 1, 1, 1},
};

// Returns null for a mode without a row, so the result must be tested before use.
const AcctRule* RuleOf(int32_t iMode) {
  for (const AcctRule& kr : kaoAcctRules)
    if (kr.iMode == iMode) return &kr;
  return nullptr;
}

// A range test on the numeric ids: it depends on how DataModelIds orders them, and takes in
// whatever lies between the two ends.
bool IsRuleTableMode(int32_t iMode) {
  return iMode >= DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_LOCAL_BILLING_SECURE && iMode <= DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING;
}

AcctUiThreadData* AcctRecord(HWND hDlg) { return static_cast<AcctUiThreadData*>(GetPropW(hDlg, kszAcctProperty)); }

// The mode decides first; the installed option matters only for modes not listed. Those get the
// standard layout: 7, with the skip and enter buttons, when the option is installed, otherwise 1.
DWORD AcctDialogFor(const AcctPromptData& krData) {
  switch (krData.iMode) {
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY: return 3;
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ACCOUNT_ONLY: return 5;
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_BILLING_ONLY: return 4;
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_AND_ACCOUNT: return 2;
    // These five modes share the dialog that has every id. For modes in the rule table, InitAcct
    // then switches off the boxes the mode does not use.
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ALL:
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_LOCAL_BILLING_SECURE:
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK_BILLING:
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_INTERNAL_TALLOMER:
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING: return 6;
    default:
      return krData.iInstalledOption == DataModelIds::VAL_DEV_JOB_ACCOUNTING_FDI_OPTION_SELECTION_INSTALLED ? 7 : 1;
  }
}

// ASCII only, whatever the locale: an accented letter is not a letter here and has to be admitted
// by a character range instead.
bool IsLetterOrDigit(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }

bool InSet(WCHAR c, LPCWSTR psz) {
  for (; *psz != 0; ++psz)
    if (*psz == c) return true;
  return false;
}

// Rule 3 takes letters, digits and this set. Rule 4 adds the next set, and the two together hold
// the space and all 32 ASCII punctuation marks, so rule 4 amounts to every character from 32 to
// 126.
constexpr WCHAR kszSetA[] = u" -~!@#$%^&*()_=\\:/.'{|}";
constexpr WCHAR kszSetBExtra[] = u"+,;<>?`][\"";

// Whether the box accepts the character under the prompt's rule.
bool AcctAccepts(const AcctPromptData& krData, int id, WCHAR c) {
  switch (krData.iCharacterRule) {
    case 1: return IsLetterOrDigit(c);
    // The user and billing ids also take the upper Latin range. Character 233, for example, is
    // accepted in the user box but refused in the account box and in both passcodes.
    case 2: return id == kidUser || id == kidBilling ? c >= 32 && c <= 255 : c >= 32 && c <= 126;
    case 3: return IsLetterOrDigit(c) || InSet(c, kszSetA);
    case 4: return IsLetterOrDigit(c) || InSet(c, kszSetA) || InSet(c, kszSetBExtra);
    default: break;
  }
  if (IsLetterOrDigit(c)) return true;
  bool fBraceProduct = false;
  // The product code must match in full; a longer code that merely starts with one of these does
  // not count.
  for (LPCWSTR psz : kapszBraceProducts) fBraceProduct = fBraceProduct || krData.csProductCode.Compare(psz) == 0;
  if (fBraceProduct) {
    if (c == u'{' || c == u'|' || c == u'}') return true;
    if (c == u'\'' || c == u';' || c == u',') return false;
  } else if (c == u',') {
    // For the other products a comma is allowed with short ids and refused with long ones.
    return !krData.fLongIds;
  }
  // Both branches above have already settled the comma, so its place in this set has no effect.
  // Braces and the bar are missing from it, which is how they are refused for the other products.
  return InSet(c, u" ();,:'./\\-=~!@#$%^*_ &");
}

// Whether the box gets a filter at all under the rule.
bool AcctFiltered(int iRule, int id) {
  if (iRule == 1 || iRule == 3 || iRule == 4) return id == kidUser || id == kidAccount;
  // Rule 2 is the one that also filters the billing id and the two passcodes; every other rule
  // value covers just the user and account boxes.
  if (iRule == 2) return true;
  return id == kidUser || id == kidAccount;
}

// Window procedure laid over an edit box by AcctSubclass. A refused character is swallowed by
// returning 0 without calling the previous procedure; everything else is passed on. Once EndAcct
// has removed the dialog's record, messages go through unfiltered.
LRESULT AcctEditFilter(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC pfnPrevious = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kszAcctSubclassProperty));
  HWND hDlg = GetParent(hwnd);
  AcctUiThreadData* pRecord = AcctRecord(hDlg);
  const int id = GetDlgCtrlID(hwnd);
  if (pRecord != nullptr && pRecord->pData != nullptr) {
    const AcctPromptData& krData = *pRecord->pData;
    // Backspace arrives as WM_CHAR with code 8, which no rule accepts. Without the exemption the
    // user could not delete with it.
    if (uMsg == WM_CHAR && wParam != VK_BACK && !AcctAccepts(krData, id, static_cast<WCHAR>(wParam))) return 0;
    if (uMsg == WM_PASTE) {
      // Under rule 2 the billing passcode can be typed but not pasted.
      if (krData.iCharacterRule == 2 && id == kidBillingPasscode) {
        MessageBeep(MB_ICONWARNING);
        return 0;
      }
      // The paste is carried out first, so the edit control deals with caret, selection and length
      // limit. The whole text is then read back and refused characters are dropped: under rule 1,
      // "ab-12" becomes "ab12". Refused characters that were in the box before the paste go as
      // well.
      const LRESULT lr = CallWindowProcW(pfnPrevious, hwnd, uMsg, wParam, lParam);
      CXString cs = prompts::ItemText(hDlg, id, 1024);
      CXString csKept;
      for (int i = 0; i < cs.GetLength(); ++i)
        if (AcctAccepts(krData, id, cs[i])) csKept += cs[i];
      // Written back only when something was dropped, because setting the text moves the caret to
      // the start.
      if (csKept.GetLength() != cs.GetLength()) SetWindowTextW(hwnd, csKept);
      return lr;
    }
  }
  // The old procedure and the property are put right before the window goes. pfnPrevious was read
  // at the top, so the call below still reaches the old procedure after the property is removed.
  if (uMsg == WM_DESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnPrevious));
    RemovePropW(hwnd, kszAcctSubclassProperty);
  }
  return CallWindowProcW(pfnPrevious, hwnd, uMsg, wParam, lParam);
}

// Call it at most once per box. A second call would store AcctEditFilter as its own previous
// procedure, and the first message passed on would recurse without end.
void AcctSubclass(HWND hDlg, int id) {
  HWND hwnd = GetDlgItem(hDlg, id);
  if (hwnd == nullptr) return;
  const LONG_PTR lPrevious = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AcctEditFilter));
  SetPropW(hwnd, kszAcctSubclassProperty, reinterpret_cast<HANDLE>(lPrevious));
}

bool IsBlankText(const CXString& krcs) { return krcs.IsEmpty() || krcs.IsBlank(); }

// Gives -1 when nothing is selected, hence the tests for >= 0 where a selection is required.
int AcctSelection(HWND hDlg, int id) { return static_cast<int>(SendDlgItemMessageW(hDlg, id, CB_GETCURSEL, 0, 0)); }

// The search starts at -1 to cover the whole list. If the account is not found the result is -1
// too, and passing that on clears the selection.
void SelectSelectedAccount(HWND hDlg, const AcctPromptData& krData) {
  const LRESULT l = SendDlgItemMessageW(hDlg, kidAccountList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(krData.csSelectedAccount.GetLpcwstr()));
  SendDlgItemMessageW(hDlg, kidAccountList, CB_SETCURSEL, static_cast<WPARAM>(l), 0);
}

// While the list is in use the edit box is hidden, so its text does not count as an account.
bool AccountGiven(HWND hDlg, const AcctPromptData& krData) {
  if (krData.fAccountListInUse) return AcctSelection(hDlg, kidAccountList) >= 0;
  return !IsBlankText(prompts::ItemText(hDlg, kidAccount));
}

// Decides whether OK is enabled. Dialogs 1 and 7 go by the selected choice, five of the other
// modes have fixed requirements, and the rest are judged by their row in the rule table.
bool AcctValid(HWND hDlg, const AcctUiThreadData& krRecord) {
  const AcctPromptData& krData = *krRecord.pData;
  const DWORD dwDialog = krRecord.dwDialogId;
  // Skipping accounting needs no ids, so nothing else is looked at.
  if (dwDialog == 7 && IsDlgButtonChecked(hDlg, kidSkip) == BST_CHECKED) return true;
  if (dwDialog == 1 || dwDialog == 7) {
    if (IsBlankText(prompts::ItemText(hDlg, kidUser, krData.iMaxIdLength))) return false;
    // The first choice, index 0, stands for a job without an account. With the list in use it
    // excuses the account in any mode that gets here; with the edit box, in the standard mode
    // alone.
    const bool fFirstChoice = AcctSelection(hDlg, kidChoice) == 0;
    if (krData.fAccountListInUse) return AcctSelection(hDlg, kidAccountList) >= 0 || fFirstChoice;
    return !IsBlankText(prompts::ItemText(hDlg, kidAccount)) ||
           (krData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD && fFirstChoice);
  }
  // A check with a side effect: if nothing is selected in the list, the remembered account is
  // selected again before the ids are judged.
  if (krData.fAccountListInUse && AcctSelection(hDlg, kidAccountList) < 0) SelectSelectedAccount(hDlg, krData);
  const bool fUser = !IsBlankText(prompts::ItemText(hDlg, kidUser));
  const bool fBilling = !IsBlankText(prompts::ItemText(hDlg, kidBilling));
  switch (krData.iMode) {
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY: {
      const CXString cs = prompts::ItemText(hDlg, kidUserPasscode);
      // An optional passcode may be left empty, but one made up of spaces alone is refused.
      return fUser && (cs.IsEmpty() || !cs.IsBlank());
    }
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ACCOUNT_ONLY: return AccountGiven(hDlg, krData);
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_BILLING_ONLY: return fBilling;
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_AND_ACCOUNT: return fUser && AccountGiven(hDlg, krData);
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ALL: return fUser && AccountGiven(hDlg, krData) && fBilling;
    default: break;
  }
  const AcctRule* pRule = RuleOf(krData.iMode);
  // A mode with neither a case above nor a usable row keeps OK disabled.
  if (pRule == nullptr || !IsRuleTableMode(krData.iMode)) return false;
  // Applies one rule value to one edit box. With 0 the text must be more than blanks, with 1 the
  // box is not even read, and with 2 it may be empty but not just blanks.
  auto Check = [&](int iRule, int id) {
    if (iRule == 1) return true;
    const CXString cs = prompts::ItemText(hDlg, id);
    return iRule == 0 ? !IsBlankText(cs) : cs.IsEmpty() || !cs.IsBlank();
  };
  bool fAccount = true;
  if (pRule->iAccount != 1) {
    // The list cannot hold a blank entry typed by the user, so an optional account passes with or
    // without a selection, and a required one needs a selected index.
    if (krData.fAccountListInUse)
      fAccount = pRule->iAccount == 2 || AcctSelection(hDlg, kidAccountList) >= 0;
    else
      fAccount = Check(pRule->iAccount, kidAccount);
  }
  // Example for LOCAL_BILLING_SECURE, row 0, 2, 2, 1, 1: user "abc" with all else empty is valid;
  // the same user with a passcode of two spaces is not.
  return Check(pRule->iUser, kidUser) && Check(pRule->iUserPasscode, kidUserPasscode) && fAccount &&
         Check(pRule->iBilling, kidBilling) && Check(pRule->iBillingPasscode, kidBillingPasscode);
}

void UpdateAcctOk(HWND hDlg, const AcctUiThreadData& krRecord) { prompts::EnableItem(hDlg, IDOK, AcctValid(hDlg, krRecord)); }

// Shifts controls by an offset that is scaled to the dialog font, so that one number suits
// different font sizes. Controls the dialog lacks are passed over.
void AcctMove(HWND hDlg, std::initializer_list<int> ids, int iDx, int iDy) {
  RECT rcDlg{};
  GetWindowRect(hDlg, &rcDlg);
  // MapDialogRect turns dialog units into pixels, and mapped divided by unmapped gives the pixels
  // per unit. Adding 200 normally makes the sample large enough that rounding to whole pixels
  // hardly affects the ratio.
  rcDlg.left += 200;
  rcDlg.top += 200;
  RECT rcMapped = rcDlg;
  MapDialogRect(hDlg, &rcMapped);
  // 1.5 and 1.62 are the pixels per unit at which an offset is used unscaled. Example: a top of
  // 300 mapped to 488 gives 1.627, divided by 1.62 is 1.004, so -48 stays -48 after truncation. A
  // coordinate of 0 gives factor 0, which avoids the division and leaves that direction unscaled
  // at no shift.
  const double dX = rcDlg.left != 0 ? (static_cast<double>(rcMapped.left) / rcDlg.left) / 1.5 : 0;
  const double dY = rcDlg.top != 0 ? (static_cast<double>(rcMapped.top) / rcDlg.top) / 1.62 : 0;
  const int iScaledX = static_cast<int>(iDx * dX), iScaledY = static_cast<int>(iDy * dY);
  RECT rcParent{};
  GetWindowRect(hDlg, &rcParent);
  for (int id : ids) {
    HWND hwnd = GetDlgItem(hDlg, id);
    if (hwnd == nullptr) continue;
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    MoveWindow(hwnd, rc.left - rcParent.left + iScaledX, rc.top - rcParent.top + iScaledY, rc.right - rc.left,
               rc.bottom - rc.top, TRUE);
  }
}

// A password character of 0 makes the edit box show its text in clear.
void SetMasking(HWND hDlg, int id, bool fMask) {
  SendDlgItemMessageW(hDlg, id, EM_SETPASSWORDCHAR, fMask ? u'*' : 0, 0);
}

void ApplyMasking(HWND hDlg, const AcctPromptData& krData) {
  // The fixed user id is shown in clear even when user ids are masked; the mask applies to the
  // user's own id.
  SetMasking(hDlg, kidUser, krData.iUserIdMasking == DataModelIds::VAL_DEV_ACCOUNTING_MASK_USER_ID_ON && giAcctUserToggle == 0);
  SetMasking(hDlg, kidAccount, krData.iAccountIdMasking == DataModelIds::VAL_DEV_ACCOUNTING_MASK_ACCOUNT_ID_ON);
  SetMasking(hDlg, kidBilling, krData.iBillingIdMasking == DataModelIds::VAL_DEV_ACCOUNTING_MASK_BILLING_ID_ON);
}

// Shows the toggle's face and tooltip for the given state. It changes neither giAcctUserToggle nor
// the user box; callers do that themselves.
void SetToggle(HWND hDlg, const AcctUiThreadData& krRecord, bool fFixed) {
  HWND hButton = GetDlgItem(hDlg, kidToggle);
  if (hButton == nullptr) return;
  HBITMAP& rhFace = krRecord.ahToggleFaces[fFixed ? 0 : 1];
  // A face that fails to load stays null and is tried again next time. The button does not take
  // over the bitmap, which is why the launcher deletes both.
  if (rhFace == nullptr) rhFace = LoadBitmapW(krRecord.hModule, MAKEINTRESOURCEW(fFixed ? 113 : 114));
  SendMessageW(hButton, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(rhFace));
  if (ghAcctToolTip != nullptr) {
    // The tip describes what a click leads to: while the user's own id is shown, it is the fixed
    // id's text.
    const CXString csTip = prompts::LoadText(krRecord.hTextLibrary, fFixed ? 4346 : kuTextFixedUser);
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = hDlg;
    ti.uId = reinterpret_cast<UINT_PTR>(hButton);
    ti.lpszText = const_cast<LPWSTR>(csTip.GetLpcwstr());
    // A tool is identified by hwnd and uId. The old entry is removed first so that the button does
    // not end up with two tips; on the first call there is nothing to remove.
    SendMessageW(ghAcctToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageW(ghAcctToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

// A supplied value wins and is shown without a length test. A remembered one is shown if it fits;
// otherwise it is erased from the prompt data as well as the box. Example: with a limit of 12, a
// remembered id of 15 characters is emptied, not cut.
void ShowSupplied(HWND hDlg, int id, bool fSupplied, const CXString& krcsSupplied, CXString& rcsRemembered, int iLimit) {
  if (fSupplied) {
    SetDlgItemTextW(hDlg, id, krcsSupplied);
  } else if (rcsRemembered.GetLength() <= iLimit) {
    SetDlgItemTextW(hDlg, id, rcsRemembered);
  } else {
    rcsRemembered.Empty();
    SetDlgItemTextW(hDlg, id, u"");
  }
}

// Sets up dialogs 1 and 7: arranges the controls, picks the starting choice, fills the boxes and
// sets their limits. The OK button comes last because it depends on all of these.
void InitStandardDialogs(HWND hDlg, AcctUiThreadData& rRecord) {
  AcctPromptData& rData = *rRecord.pData;
  const HINSTANCE hText = rRecord.hTextLibrary;
  const bool fStandard = rData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD;
  // The dialog has both an edit box and a list for the account; one of them is hidden here.
  if (rData.fAccountListInUse) {
    prompts::ShowItem(hDlg, kidAccount, false);
    for (const CXString& kcs : rData.vAccountList)
      SendDlgItemMessageW(hDlg, kidAccountList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kcs.GetLpcwstr()));
  } else {
    prompts::ShowItem(hDlg, kidAccountList, false);
  }
  if (fStandard) {
    if (rData.fSingleChoice) {
      // With the choice hidden, the account controls move up into its place. The choice is still
      // filled below, since its entry 1 gets selected further on.
      prompts::ShowItem(hDlg, kidChoiceLabel, false);
      prompts::ShowItem(hDlg, kidChoice, false);
      AcctMove(hDlg, {kidAccountLabel, kidAccount}, 0, -48);
    }
    // The order of these texts matters, because the index is stored as iStandardChoice and tested
    // elsewhere: 0 means no account, 2 means the short account limit. With fTwoChoices the entry
    // at index 2 is left out.
    for (UINT uText : {3553u, 2640u, 1623u}) {
      if (uText == 1623u && rData.fTwoChoices) break;
      const CXString cs = prompts::LoadText(hText, uText);
      SendDlgItemMessageW(hDlg, kidChoice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(cs.GetLpcwstr()));
    }
    AcctMove(hDlg, {kidAccountList}, 0, 50);
  } else {
    prompts::ShowItem(hDlg, kidChoiceLabel, false);
    prompts::ShowItem(hDlg, kidChoice, false);
    AcctMove(hDlg, {kidAccountLabel, kidAccount}, 0, -48);
  }
  ApplyMasking(hDlg, rData);
  if (rData.iInstalledOption == DataModelIds::VAL_DEV_JOB_ACCOUNTING_FDI_OPTION_SELECTION_INSTALLED) {
    if (rData.fSkipAccounting) {
      CheckDlgButton(hDlg, kidSkip, BST_CHECKED);
      for (int id : {kidAccountLabel, kidAccount, kidUserLabel, kidUser, kidChoiceLabel, kidChoice}) prompts::EnableItem(hDlg, id, false);
    } else {
      CheckDlgButton(hDlg, kidEnter, BST_CHECKED);
    }
  }
  int iUserLimit = 0, iAccountLimit = 0;
  // Both named settings lead to prefilled boxes. Any other value, or fStartEmpty, starts them
  // empty.
  if ((rData.iPrefill != DataModelIds::VAL_DEV_ACCOUNTING_SAVE_IDS_ON && rData.iPrefill != DataModelIds::VAL_DEV_ACCOUNTING_SAVE_IDS_OFF) ||
      rData.fStartEmpty) {
    SetDlgItemTextW(hDlg, kidUser, u"");
    if (!rData.fAccountListInUse) SetDlgItemTextW(hDlg, kidAccount, u"");
    if (fStandard) {
      // The first choice takes no account, so the account controls are disabled to match.
      SendDlgItemMessageW(hDlg, kidChoice, CB_SETCURSEL, 0, 0);
      prompts::EnableItem(hDlg, kidAccountLabel, false);
      prompts::EnableItem(hDlg, kidAccount, false);
    }
    // The two lines below replace this value for other modes. The outcome is 32 or 12 for long and
    // short ids in the standard mode, and 64 or 32 elsewhere, the same as in the prefilled branch.
    iUserLimit = rData.fLongIds ? 32 : fStandard ? 12 : 64;
    if (!fStandard && !rData.fLongIds) iUserLimit = 32;
    if (!fStandard && rData.fLongIds) iUserLimit = 64;
    // In the standard mode the account box is disabled at this point; choosing another entry sets
    // its limit afresh, to 32 with long ids.
    iAccountLimit = fStandard ? 5 : iUserLimit;
  } else {
    int iChoice = rData.iStandardChoice;
    // A remembered choice outside the offered entries falls back to the first. That includes the
    // -1 which LaunchJobAccountingDlg stores after a cancel.
    if (fStandard && (iChoice > 2 || iChoice < 0 || (iChoice == 2 && rData.fTwoChoices))) iChoice = 0;
    // Comes after the fallback so that a single choice wins over any remembered index.
    if (fStandard && rData.fSingleChoice) iChoice = 1;
    SendDlgItemMessageW(hDlg, kidChoice, CB_SETCURSEL, static_cast<WPARAM>(iChoice), 0);
    if (iChoice == 0) {
      if (rData.fAccountListInUse) prompts::EnableItem(hDlg, kidAccountList, false);
      prompts::EnableItem(hDlg, kidAccountLabel, false);
      prompts::EnableItem(hDlg, kidAccount, false);
    }
    iUserLimit = fStandard ? (rData.fLongIds ? 32 : 12) : (rData.fLongIds ? 64 : 32);
    iAccountLimit = iUserLimit;
    // Short account ids hold 3 characters under the third choice and 5 under the others.
    if (fStandard && !rData.fLongIds) iAccountLimit = iChoice == 2 ? 3 : 5;
    ShowSupplied(hDlg, kidUser, rData.fUserIdSupplied, rData.csSuppliedUserId, rData.csUserId, iUserLimit);
    ShowSupplied(hDlg, kidAccount, rData.fAccountIdSupplied, rData.csSuppliedAccountId, rData.csAccountId, iAccountLimit);
    if (rData.fAccountListInUse) SelectSelectedAccount(hDlg, rData);
  }
  // EM_LIMITTEXT restricts what the user enters, not text set by the program, so ShowSupplied has
  // to test lengths itself.
  SendDlgItemMessageW(hDlg, kidUser, EM_LIMITTEXT, static_cast<WPARAM>(iUserLimit), 0);
  SendDlgItemMessageW(hDlg, kidAccount, EM_LIMITTEXT, static_cast<WPARAM>(iAccountLimit), 0);
  UpdateAcctOk(hDlg, rRecord);
}

// Sets up dialogs 2 to 6. One routine serves them all: messages to a control that the dialog lacks
// simply have no effect.
void InitIdDialogs(HWND hDlg, AcctUiThreadData& rRecord) {
  AcctPromptData& rData = *rRecord.pData;
  if (rData.fAccountListInUse) {
    if (rData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ACCOUNT_ONLY)
      AcctMove(hDlg, {kidAccountList}, 0, -35);
    if (rData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_AND_ACCOUNT)
      AcctMove(hDlg, {kidAccountList}, 0, 2);
    prompts::ShowItem(hDlg, kidAccount, false);
    for (const CXString& kcs : rData.vAccountList)
      SendDlgItemMessageW(hDlg, kidAccountList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kcs.GetLpcwstr()));
  } else {
    prompts::ShowItem(hDlg, kidAccountList, false);
  }
  ApplyMasking(hDlg, rData);
  if ((rData.iPrefill != DataModelIds::VAL_DEV_ACCOUNTING_SAVE_IDS_ON && rData.iPrefill != DataModelIds::VAL_DEV_ACCOUNTING_SAVE_IDS_OFF) ||
      rData.fStartEmpty) {
    for (int id : {kidUser, kidAccount, kidBilling, kidUserPasscode, kidBillingPasscode}) SetDlgItemTextW(hDlg, id, u"");
    // OK stays off until an edit notification makes AcctValid look at the boxes.
    prompts::EnableItem(hDlg, IDOK, false);
  } else {
    // The limits here must match the EM_LIMITTEXT values at the end of this function; a larger one
    // would let in remembered text longer than the user could type.
    ShowSupplied(hDlg, kidUser, rData.fUserIdSupplied, rData.csSuppliedUserId, rData.csUserId, 32);
    ShowSupplied(hDlg, kidAccount, rData.fAccountIdSupplied, rData.csSuppliedAccountId, rData.csAccountId, 32);
    ShowSupplied(hDlg, kidBilling, rData.fBillingIdSupplied, rData.csSuppliedBillingId, rData.csBillingId, 24);
    ShowSupplied(hDlg, kidUserPasscode, rData.fUserPasscodeSupplied, rData.csSuppliedUserPasscode, rData.csUserPasscode, 12);
    ShowSupplied(hDlg, kidBillingPasscode, rData.fBillingPasscodeSupplied, rData.csSuppliedBillingPasscode,
                 rData.csBillingPasscode, 12);
    if (rData.fAccountListInUse) SelectSelectedAccount(hDlg, rData);
    const bool fUser = !IsBlankText(prompts::ItemText(hDlg, kidUser));
    const bool fAccount = AccountGiven(hDlg, rData);
    const bool fBilling = !IsBlankText(prompts::ItemText(hDlg, kidBilling));
    // Modes of the rule table start with OK enabled. The five modes below need their ids present.
    // From the first edit notification on, AcctValid decides for all of them.
    bool fOk = IsRuleTableMode(rData.iMode);
    if (rData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY) fOk = fUser;
    if (rData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ACCOUNT_ONLY) fOk = fAccount;
    if (rData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_BILLING_ONLY) fOk = fBilling;
    if (rData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_AND_ACCOUNT) fOk = fUser && fAccount;
    if (rData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ALL) fOk = fUser && fAccount && fBilling;
    prompts::EnableItem(hDlg, IDOK, fOk);
  }
  for (int id : {kidUser, kidAccount}) SendDlgItemMessageW(hDlg, id, EM_LIMITTEXT, 32, 0);
  SendDlgItemMessageW(hDlg, kidBilling, EM_LIMITTEXT, 24, 0);
  for (int id : {kidUserPasscode, kidBillingPasscode}) SendDlgItemMessageW(hDlg, id, EM_LIMITTEXT, 12, 0);
}

void InitAcct(HWND hDlg, AcctUiThreadData& rRecord) {
  // Must come first. Setting texts below sends notifications to AcctDialogProc, which ignores them
  // until it can find the record.
  SetPropW(hDlg, kszAcctProperty, &rRecord);
  AcctPromptData& rData = *rRecord.pData;
  const HINSTANCE hText = rRecord.hTextLibrary;
  // Created before SetToggle is called, since that adds the toggle's tip to this window.
  ghAcctToolTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                  hDlg, nullptr, rRecord.hModule, nullptr);
  const CXString csFixedUser = prompts::LoadText(hText, kuTextFixedUser);
  giAcctUserToggle = 0;
  // A remembered id equal to the fixed text opens the prompt in the fixed state, with the box
  // disabled and in clear. The test for an empty text keeps an empty id from matching when the
  // text could not be loaded.
  if (!csFixedUser.IsEmpty() && rData.csUserId.Compare(csFixedUser) == 0 &&
      rData.iControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK) {
    prompts::EnableItem(hDlg, kidUser, false);
    SetMasking(hDlg, kidUser, false);
    giAcctUserToggle = 1;
  }
  SetToggle(hDlg, rRecord, giAcctUserToggle == 1);
  // A user id supplied from outside is not to be swapped for the fixed one, so the toggle is
  // hidden.
  if (rData.fUserIdSupplied) prompts::ShowItem(hDlg, kidToggle, false);
  if (rRecord.pszHelpPath == nullptr || rRecord.pszHelpPath[0] == 0 || rRecord.lNoTitleHelp != 0)
    SetWindowLongW(hDlg, GWL_EXSTYLE, GetWindowLongW(hDlg, GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_CONTEXTHELP));
  // Posted, not sent, so that it is handled after the set-up has finished.
  PostMessageW(hDlg, prompts::kuForegroundMessage, 0, 0);
  prompts::SetControlText(hDlg, 0, hText, 2715);
  prompts::SetControlText(hDlg, kidUserLabel, hText, 2252);
  prompts::SetControlText(hDlg, kidChoiceLabel, hText, 2944);
  prompts::SetControlText(hDlg, kidAccountLabel, hText, 2265);
  prompts::SetControlText(hDlg, 1007, hText, 83);
  prompts::SetControlText(hDlg, 1011, hText, 83);
  prompts::SetControlText(hDlg, 1009, hText, 3821);
  prompts::SetControlText(hDlg, kidSkip, hText, 548);
  prompts::SetControlText(hDlg, kidEnter, hText, 1747);
  prompts::SetControlText(hDlg, 1016, hText, 3812);
  prompts::SetControlText(hDlg, kidHelp, hText, 2350);
  prompts::SetControlText(hDlg, IDOK, hText, 3705);
  prompts::SetControlText(hDlg, IDCANCEL, hText, 2433);
  // The help button's own tooltip; it lives and goes with the dialog.
  if (HWND hHelpTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                      hDlg, nullptr, rRecord.hModule, nullptr)) {
    const CXString csHelpTip = prompts::LoadText(hText, 1312);
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = hDlg;
    ti.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(hDlg, kidHelp));
    ti.lpszText = const_cast<LPWSTR>(csHelpTip.GetLpcwstr());
    SendMessageW(hHelpTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    SetPropW(hDlg, u"ODQ_ACCT_HELP_TIP", hHelpTip);
  }
  // Done before the boxes are filled: a user or billing id set below sends a change notification,
  // and AcctCommand then enables the matching passcode. In the reverse order that would be undone.
  prompts::EnableItem(hDlg, kidUserPasscode, false);
  prompts::EnableItem(hDlg, kidBillingPasscode, false);
  if (rRecord.dwDialogId == 1 || rRecord.dwDialogId == 7)
    InitStandardDialogs(hDlg, rRecord);
  else
    InitIdDialogs(hDlg, rRecord);
  // Offers all five boxes; AcctFiltered picks by rule, and AcctSubclass skips those the dialog
  // lacks.
  for (int id : {kidUser, kidAccount, kidBilling, kidUserPasscode, kidBillingPasscode})
    if (AcctFiltered(rData.iCharacterRule, id)) AcctSubclass(hDlg, id);
  // Runs after the prefill because it has to win over it: a box the mode does not use is emptied
  // and disabled even if a remembered value was just put there.
  if (const AcctRule* pRule = IsRuleTableMode(rData.iMode) ? RuleOf(rData.iMode) : nullptr) {
    const std::pair<int, int> aRules[] = {{pRule->iUser, kidUser},
                                          {pRule->iUserPasscode, kidUserPasscode},
                                          {pRule->iBilling, kidBilling},
                                          {pRule->iBillingPasscode, kidBillingPasscode}};
    for (const auto& kr : aRules) {
      if (kr.first != 1) continue;
      SetDlgItemTextW(hDlg, kr.second, u"");
      prompts::EnableItem(hDlg, kr.second, false);
    }
    if (pRule->iAccount == 1) {
      // An index of -1 clears the list's selection.
      SendDlgItemMessageW(hDlg, kidAccountList, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      SetDlgItemTextW(hDlg, kidAccount, u"");
      prompts::EnableItem(hDlg, kidAccountList, false);
      prompts::EnableItem(hDlg, kidAccount, false);
    }
  }
}

// With the record gone, AcctDialogProc answers 0 to any message still to come. The tooltip is
// owned by the dialog and destroyed with it, so its handle must not be kept.
void EndAcct(HWND hDlg, INT_PTR nResult) {
  RemovePropW(hDlg, kszAcctProperty);
  RemovePropW(hDlg, u"ODQ_ACCT_HELP_TIP");
  ghAcctToolTip = nullptr;
  EndDialog(hDlg, nResult);
}

// Copies the boxes into the caller's data and closes the dialog, unless a passcode is too short.
// In that case the dialog stays open, with the data already updated.
void AcctOk(HWND hDlg, AcctUiThreadData& rRecord) {
  AcctPromptData& rData = *rRecord.pData;
  const DWORD dwDialog = rRecord.dwDialogId;
  if (dwDialog == 1 || dwDialog == 7) {
    rData.csUserId = prompts::ItemText(hDlg, kidUser, rData.iMaxIdLength);
    rData.csAccountId = prompts::ItemText(hDlg, kidAccount, rData.iMaxIdLength);
    // With a single choice the combo box is hidden, so its fixed index is stored without asking
    // it.
    rData.iStandardChoice = rData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD && rData.fSingleChoice
                                ? 1
                                : AcctSelection(hDlg, kidChoice);
    if (dwDialog == 7) rData.fSkipAccounting = IsDlgButtonChecked(hDlg, kidSkip) == BST_CHECKED ? 1 : 0;
  } else {
    if (dwDialog == 2 || dwDialog == 3 || dwDialog == 6) {
      // The sizes 33, 13 and 25 are each one more than the limits set in InitIdDialogs; change
      // them together.
      rData.csUserId = prompts::ItemText(hDlg, kidUser, 33);
      rData.csUserPasscode = prompts::ItemText(hDlg, kidUserPasscode, 13);
    }
    if (dwDialog == 2 || dwDialog == 5 || dwDialog == 6) rData.csAccountId = prompts::ItemText(hDlg, kidAccount, 33);
    if (dwDialog == 4 || dwDialog == 6) {
      rData.csBillingId = prompts::ItemText(hDlg, kidBilling, 25);
      rData.csBillingPasscode = prompts::ItemText(hDlg, kidBillingPasscode, 13);
    }
    const int cchUser = rData.csUserPasscode.GetLength(), cchBilling = rData.csBillingPasscode.GetLength();
    // A passcode is either absent or at least 4 characters long: "" and "1234" pass, "12" brings
    // the warning.
    if ((cchUser >= 1 && cchUser <= 3) || (cchBilling >= 1 && cchBilling <= 3)) {
      prompts::InitializeThreadTexts(rRecord.hPrinter);
      prompts::WarningBox(hDlg, rRecord.hTextLibrary, 2412, prompts::LoadText(rRecord.hTextLibrary, 1232));
      return;
    }
  }
  if (rData.fAccountListInUse) {
    const int i = AcctSelection(hDlg, kidAccountList);
    // Without a selection the earlier csSelectedAccount is kept.
    if (i >= 0) {
      WCHAR sz[prompts::kcchText] = {};
      // CB_GETLBTEXT takes no buffer size, so the length is checked first. It excludes the
      // terminating zero, hence "less than": a text of exactly kcchText characters would not fit.
      if (SendDlgItemMessageW(hDlg, kidAccountList, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < prompts::kcchText) {
        SendDlgItemMessageW(hDlg, kidAccountList, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
        rData.csSelectedAccount = sz;
      }
    }
  }
  EndAcct(hDlg, IDOK);
}

void AcctHelp(const AcctUiThreadData& krRecord) {
  if (krRecord.pszHelpPath == nullptr || krRecord.pszHelpPath[0] == 0) return;
  // A web help page the user cannot reach gets a warning instead.
  if (CXString(krRecord.pszHelpPath).Find(u"http:") >= 0 && !NetworkInterfaces::CanUserAccessInternet()) {
    prompts::InitializeThreadTexts(krRecord.hPrinter);
    prompts::WarningBox(nullptr, krRecord.hTextLibrary, 1312, prompts::LoadText(krRecord.hTextLibrary, 1768));
    return;
  }
  // The placeholder is replaced as text: the path is never a format.
  CXString csTarget(krRecord.pszHelpPath);
  csTarget.Replace(u"%s", u"db_accounting");
  const bool fWeb = csTarget.FindNoCase(u"http://") == 0 || csTarget.FindNoCase(u"https://") == 0;
  // A local help file that does not exist is passed over silently; web addresses skip this test,
  // as they have no file attributes.
  if (!fWeb && GetFileAttributesW(csTarget) == INVALID_FILE_ATTRIBUTES) return;
  ShellExecuteW(nullptr, u"open", csTarget, nullptr, nullptr, SW_SHOWNORMAL);
}

// The user and account boxes have a pop-up of the help file; other
// controls and an empty help path have none.
bool AcctContextHelp(const AcctUiThreadData& krRecord, HWND hControl, int id) {
  if (id != kidUser && id != kidAccount) return false;
  if (krRecord.pszHelpPath == nullptr || krRecord.pszHelpPath[0] == 0) return false;
  // The user and account boxes share one help topic.
  WinHelpW(hControl, krRecord.pszHelpPath, HELP_CONTEXTPOPUP, kuAcctHelpContext);
  return true;
}

bool ItemLengthNonZero(HWND hDlg, int id) { return prompts::ItemLength(hDlg, id) > 0; }

// The account is disabled in one case: the standard mode with the first choice selected.
void EnableAccountBoxes(HWND hDlg, const AcctPromptData& krData) {
  const bool fEnable =
      !(krData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD && AcctSelection(hDlg, kidChoice) == 0);
  prompts::EnableItem(hDlg, kidAccountLabel, fEnable);
  prompts::EnableItem(hDlg, kidAccount, fEnable);
}

void AcctCommand(HWND hDlg, AcctUiThreadData& rRecord, int id, int iCode) {
  AcctPromptData& rData = *rRecord.pData;
  const HINSTANCE hText = rRecord.hTextLibrary;
  // EN_UPDATE from an edit box refreshes OK and ends here. Other notifications from the user and
  // billing boxes, such as EN_CHANGE, go on to the passcode handling below.
  if ((id == kidUser || id == kidAccount || id == kidUserPasscode || id == kidBilling || id == kidBillingPasscode) &&
      iCode == EN_UPDATE) {
    UpdateAcctOk(hDlg, rRecord);
    return;
  }
  if (id == kidUser) {
    if (ItemLengthNonZero(hDlg, kidUser)) {
      // The user passcode is tied to a user id: it becomes available once there is one, and is
      // emptied and disabled when the id is deleted. In the network billing mode it is not enabled
      // at all.
      if (rData.iMode != DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK_BILLING) prompts::EnableItem(hDlg, kidUserPasscode, true);
    } else {
      SetDlgItemTextW(hDlg, kidUserPasscode, u"");
      prompts::EnableItem(hDlg, kidUserPasscode, false);
    }
    return;
  }
  if (id == kidBilling) {
    const bool fText = ItemLengthNonZero(hDlg, kidBilling);
    if (!fText) SetDlgItemTextW(hDlg, kidBillingPasscode, u"");
    prompts::EnableItem(hDlg, kidBillingPasscode, fText);
    return;
  }
  switch (id) {
    case kidSkip:
      for (int i : {kidAccountLabel, kidAccount, kidUserLabel, kidUser, kidChoiceLabel, kidChoice}) prompts::EnableItem(hDlg, i, false);
      UpdateAcctOk(hDlg, rRecord);
      return;
    case kidEnter:
      for (int i : {kidAccountLabel, kidAccount, kidUserLabel, kidUser, kidChoiceLabel, kidChoice}) prompts::EnableItem(hDlg, i, true);
      // Everything was just enabled, so this has to follow to disable the account again if the
      // first choice is selected.
      EnableAccountBoxes(hDlg, rData);
      UpdateAcctOk(hDlg, rRecord);
      return;
    case kidChoice:
      if (iCode != CBN_SELCHANGE) return;
      if (rData.fLongIds) {
        SendDlgItemMessageW(hDlg, kidAccount, EM_LIMITTEXT, 32, 0);
      } else {
        // The account is emptied because the new limit may be smaller, 3 after 5, and EM_LIMITTEXT
        // does not shorten text that is already there.
        SetDlgItemTextW(hDlg, kidAccount, u"");
        const bool fThird =
            rData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD && AcctSelection(hDlg, kidChoice) == 2;
        SendDlgItemMessageW(hDlg, kidAccount, EM_LIMITTEXT, fThird ? 3 : 5, 0);
      }
      UpdateAcctOk(hDlg, rRecord);
      if (rData.fAccountListInUse)
        prompts::EnableItem(
            hDlg, kidAccountList,
            !(rData.iMode == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD && AcctSelection(hDlg, kidChoice) == 0));
      EnableAccountBoxes(hDlg, rData);
      return;
    case kidAccountList:
      if (iCode != CBN_SELCHANGE) return;
      if (rData.fLongIds) SendDlgItemMessageW(hDlg, kidAccount, EM_LIMITTEXT, 32, 0);
      UpdateAcctOk(hDlg, rRecord);
      EnableAccountBoxes(hDlg, rData);
      return;
    case kidToggle: {
      const CXString csFixed = prompts::LoadText(hText, kuTextFixedUser);
      if (giAcctUserToggle == 1) {
        giAcctUserToggle = 0;
        prompts::EnableItem(hDlg, kidUser, true);
        // Restores the id held in the prompt data, not what was typed before the toggle was
        // pressed. If that id is the fixed one, the box starts empty.
        SetDlgItemTextW(hDlg, kidUser, rData.csUserId.Compare(csFixed) == 0 ? u"" : rData.csUserId.GetLpcwstr());
        // Needs giAcctUserToggle to be 0 already, or the user's own id would stay unmasked.
        ApplyMasking(hDlg, rData);
        SetToggle(hDlg, rRecord, false);
      } else {
        giAcctUserToggle = 1;
        SetMasking(hDlg, kidUser, false);
        SetDlgItemTextW(hDlg, kidUser, csFixed);
        prompts::EnableItem(hDlg, kidUser, false);
        SetToggle(hDlg, rRecord, true);
      }
      return;
    }
    case kidHelp:
      if (iCode == BN_CLICKED) AcctHelp(rRecord);
      return;
    case IDOK:
      if (iCode == BN_CLICKED) AcctOk(hDlg, rRecord);
      return;
    // WM_CLOSE is routed here as well, so closing the window shows the same warning and counts as
    // a cancel.
    case IDCANCEL:
      prompts::InitializeThreadTexts(rRecord.hPrinter);
      prompts::WarningBox(hDlg, hText, 3540, prompts::LoadText(hText, 1319));
      EndAcct(hDlg, IDCANCEL);
      return;
    default:
      return;
  }
}

// The record is found through the dialog's property, so messages before WM_INITDIALOG and after
// EndAcct get the default handling.
INT_PTR AcctDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    InitAcct(hDlg, *reinterpret_cast<AcctUiThreadData*>(lParam));
    return 1;
  }
  AcctUiThreadData* pRecord = AcctRecord(hDlg);
  if (pRecord == nullptr) return 0;
  switch (uMsg) {
    case prompts::kuForegroundMessage:
      prompts::BringToFront(hDlg, u"JobAccounting:");
      return 1;
    case WM_COMMAND:
      AcctCommand(hDlg, *pRecord, LOWORD(wParam), HIWORD(wParam));
      return 1;
    case WM_CLOSE:
      AcctCommand(hDlg, *pRecord, IDCANCEL, BN_CLICKED);
      return 1;
    case WM_HELP: {
      const auto* kpInfo = reinterpret_cast<const HELPINFO*>(lParam);
      if (kpInfo == nullptr || kpInfo->iContextType != HELPINFO_WINDOW) return 0;
      return AcctContextHelp(*pRecord, static_cast<HWND>(kpInfo->hItemHandle), kpInfo->iCtrlId) ? 1 : 0;
    }
    case WM_CONTEXTMENU: {
      HWND hControl = reinterpret_cast<HWND>(wParam);
      // A null window gets id 0, for which AcctContextHelp has no topic.
      return AcctContextHelp(*pRecord, hControl, hControl != nullptr ? GetDlgCtrlID(hControl) : 0) ? 1 : 0;
    }
    default:
      return 0;
  }
}

// Runs on the prompt's own thread. The outcome goes back through lCancelled, as the thread's
// return value is 0 in either case.
DWORD AcctThread(LPVOID pv) {
  auto& rRecord = *static_cast<AcctUiThreadData*>(pv);
  const INT_PTR nResult =
      prompts::RunModalDialog(rRecord.hModule, rRecord.dwDialogId, AcctDialogProc, reinterpret_cast<LPARAM>(&rRecord));
  rRecord.lCancelled = prompts::CancelledByResult(nResult, rRecord.dwDialogId);
  return 0;
}

}  // namespace

// Returns true when the job may go on, with the entered ids in pData. Null data means there is
// nothing to ask, so that counts as true without a prompt.
bool LaunchJobAccountingDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, LPCWSTR pszHelpPath, AcctPromptData* pData) {
  if (pData == nullptr) return true;
  AcctUiThreadData oRecord;
  oRecord.hPrinter = hPrinter;
  oRecord.hModule = prompts::PromptModule();
  oRecord.hTextLibrary = hTextLibrary;
  oRecord.pszHelpPath = pszHelpPath;
  oRecord.pData = pData;
  oRecord.dwDialogId = AcctDialogFor(*pData);
  // A prompt that could not be run is treated like a cancelled one.
  if (!prompts::RunOnOwnThread(AcctThread, &oRecord, prompts::Wait::Unbounded, u"JobAccounting:"))
    oRecord.lCancelled = 1;
  // Done after the thread has been waited for, when the toggle button no longer shows a face.
  for (HBITMAP hFace : oRecord.ahToggleFaces)
    if (hFace != nullptr) DeleteObject(hFace);
  if (oRecord.lCancelled == 0) return true;
  // A cancel leaves no ids behind, not even those the caller had filled in before the prompt.
  for (CXString* pcs : {&pData->csUserId, &pData->csAccountId, &pData->csBillingId, &pData->csUserPasscode,
                        &pData->csBillingPasscode, &pData->csSelectedAccount})
    pcs->Empty();
  pData->iStandardChoice = -1;
  pData->fSkipAccounting = 0;
  return false;
}
