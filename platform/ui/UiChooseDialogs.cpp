/*
 * Builds the font and colour dialogs as in-memory templates, runs them modally and writes the
 * user's choice back into the caller's structure. The caller's structure travels as the dialog's
 * lParam and is kept as a window property, where the dialog procedure finds it on later commands.
 * OK checks the fields first and keeps the dialog open with a beep on bad input; Cancel ends it
 * without touching the structure. Numbers pass through ParseTenths and TenthsText, which count in
 * tenths.
 */
#include "UiChooseDialogs.h"

#include <algorithm>
#include <string>

#include "DialogInternals.h"
#include "PlatformArithmetic.h"
#include "UiSystemWords.h"

namespace choosedialogs {

// Pixels per inch for turning font heights into sizes. Its partner 720 is the number of tenths of
// a point in an inch.
constexpr int kiScreenDpi = 96;

// The buffer has one unit more than the reported length, for the terminator, and is then cut to
// the count really copied. A missing control gives an empty text, which ParseTenths refuses.
std::u16string ItemText(HWND hDlg, int id) {
  HWND h = GetDlgItem(hDlg, id);
  if (h == nullptr) return {};
  std::u16string s(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, u'\0');
  s.resize(static_cast<size_t>(GetWindowTextW(h, s.data(), static_cast<int>(s.size()))));
  return s;
}

// Digits with at most one decimal as tenths; -1 for anything else.
int ParseTenths(const std::u16string& krs) {
  long lValue = 0;
  // Stays -1 until a point is seen, then counts the digits behind it. "10.5" runs 1, 10, point,
  // 105 and gives 105.
  int iDecimals = -1;
  bool fDigit = false;
  for (char16_t c : krs) {
    if (c == u'.' && iDecimals < 0) {
      iDecimals = 0;
      continue;
    }
    // A second point or a second decimal ends here, so "1.25" is refused, as are signs and blanks.
    if (c < u'0' || c > u'9' || iDecimals >= 1) return -1;
    lValue = lValue * 10 + (c - u'0');
    if (iDecimals >= 0) ++iDecimals;
    fDigit = true;
    // The bound keeps the value within an int even after the multiplication by 10 below, which
    // gives 1000000000 at most.
    if (lValue > 100000000L) return -1;
  }
  // Catches the empty text and a lone point.
  if (!fDigit) return -1;
  // Without a decimal digit the value is still in whole units: "12" and "12." both become 120.
  if (iDecimals <= 0) lValue *= 10;
  return static_cast<int>(lValue);
}

// The reverse of ParseTenths for values from 0 up: 105 gives "10.5" and 120 gives "12". The text
// is plain ASCII, so it can be widened character by character.
std::u16string TenthsText(int iTenths) {
  std::string s = std::to_string(iTenths / 10);
  if (iTenths % 10 != 0) s += "." + std::to_string(iTenths % 10);
  return std::u16string(s.begin(), s.end());
}

// Takes a position and a size but stores edges: x 7 and cx 40 give a right edge of 47. Visibility
// is added here, so callers leave it out of the style.
void AddControl(uidialogs::DialogTemplate& rt, int id, const char16_t* pwzClass, DWORD dwStyle, LONG x, LONG y,
                LONG cx, LONG cy, const char16_t* pwzText) {
  uidialogs::ControlTemplate ct;
  ct.id = id;
  ct.strClass = pwzClass;
  ct.dwStyle = dwStyle | WS_VISIBLE;
  ct.rcUnits = RECT{x, y, x + cx, y + cy};
  ct.strText = pwzText;
  rt.vControls.push_back(ct);
}

// Works on the caller's CHOOSEFONTW directly, which must therefore live until the dialog has
// closed. Its fields are written after the checks at OK have passed.
INT_PTR FontDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  constexpr const char16_t* kpszRun = u"PlatFontDialogRun";
  switch (uMsg) {
    case WM_INITDIALOG: {
      LPCHOOSEFONTW p = reinterpret_cast<LPCHOOSEFONTW>(lParam);
      SetPropW(hDlg, kpszRun, p);
      if ((p->Flags & CF_INITTOLOGFONTSTRUCT) != 0) {
        const LOGFONTW& krlf = *p->lpLogFont;
        // The search stops at the end of the array, so a face name that fills it without a
        // terminator is not read past its end.
        const std::u16string strFace(krlf.lfFaceName, std::find(krlf.lfFaceName, krlf.lfFaceName + LF_FACESIZE, u'\0'));
        SetDlgItemTextW(hDlg, IDC_FONTDLG_FACE, strFace.c_str());
        // The height may carry either sign, so its size alone is used: -16 gives 16 * 720 / 96 =
        // 120 tenths, shown as "12".
        const int iHeight = krlf.lfHeight < 0 ? -krlf.lfHeight : krlf.lfHeight;
        SetDlgItemTextW(hDlg, IDC_FONTDLG_SIZE, TenthsText(MulDiv(iHeight, 720, kiScreenDpi)).c_str());
        CheckDlgButton(hDlg, IDC_FONTDLG_BOLD, krlf.lfWeight >= FW_BOLD ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(hDlg, IDC_FONTDLG_ITALIC, krlf.lfItalic != 0 ? BST_CHECKED : BST_UNCHECKED);
      }
      return TRUE;
    }
    case WM_COMMAND: {
      LPCHOOSEFONTW p = static_cast<LPCHOOSEFONTW>(GetPropW(hDlg, kpszRun));
      // A command that arrives before WM_INITDIALOG has stored the pointer is left unhandled.
      if (p == nullptr) return FALSE;
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, 0);
        return TRUE;
      }
      if (LOWORD(wParam) != IDOK) return FALSE;
      const std::u16string strFace = ItemText(hDlg, IDC_FONTDLG_FACE);
      int iTenths = ParseTenths(ItemText(hDlg, IDC_FONTDLG_SIZE));
      // The dialog keeps itself open on a face that cannot be held or a size
      // that is no number, as the real one refuses to close.
      if (strFace.empty() || strFace.size() >= LF_FACESIZE || iTenths <= 0) {
        MessageBeep(0);
        return TRUE;
      }
      // The limits are whole points and are scaled to tenths. With limits 8 and 12, sizes 80 to
      // 120 pass and "12.5", read as 125, is refused.
      if ((p->Flags & CF_LIMITSIZE) != 0) {
        if (iTenths < p->nSizeMin * 10 || iTenths > p->nSizeMax * 10) {
          MessageBeep(0);
          return TRUE;
        }
      }
      LOGFONTW& rlf = *p->lpLogFont;
      // The array is cleared first because copy writes no terminator; the length check above has
      // left room for at least one.
      std::fill(rlf.lfFaceName, rlf.lfFaceName + LF_FACESIZE, u'\0');
      strFace.copy(rlf.lfFaceName, strFace.size());
      // A negative height asks for the character height without internal leading. 10.5 points give
      // 105 * 96 / 720 = 14, stored as -14, which is shown as "10.5" when passed in again.
      rlf.lfHeight = -MulDiv(iTenths, kiScreenDpi, 720);
      rlf.lfWidth = 0;
      // The check box knows two states, so a weight between or beyond these two values is not
      // kept.
      rlf.lfWeight = IsDlgButtonChecked(hDlg, IDC_FONTDLG_BOLD) == BST_CHECKED ? FW_BOLD : 400;
      rlf.lfItalic = IsDlgButtonChecked(hDlg, IDC_FONTDLG_ITALIC) == BST_CHECKED ? 1 : 0;
      p->iPointSize = iTenths;
      EndDialog(hDlg, 1);
      return TRUE;
    }
    // The property goes when the window does. FALSE lets the default handling of the message go
    // on.
    case WM_NCDESTROY:
      RemovePropW(hDlg, kpszRun);
      return FALSE;
    default:
      return FALSE;
  }
}

// Follows the same plan as FontDialogProc, with rgbResult as the one field it writes.
INT_PTR ColorDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  constexpr const char16_t* kpszRun = u"PlatColorDialogRun";
  switch (uMsg) {
    case WM_INITDIALOG: {
      LPCHOOSECOLORW p = reinterpret_cast<LPCHOOSECOLORW>(lParam);
      SetPropW(hDlg, kpszRun, p);
      // Without CC_RGBINIT the dialog starts at black, whatever rgbResult holds.
      const COLORREF cr = (p->Flags & CC_RGBINIT) != 0 ? p->rgbResult : 0;
      // TenthsText expects tenths, hence the factor 10: 255 goes in as 2550 and comes out as
      // "255".
      SetDlgItemTextW(hDlg, IDC_COLORDLG_RED, TenthsText(GetRValue(cr) * 10).c_str());
      SetDlgItemTextW(hDlg, IDC_COLORDLG_GREEN, TenthsText(GetGValue(cr) * 10).c_str());
      SetDlgItemTextW(hDlg, IDC_COLORDLG_BLUE, TenthsText(GetBValue(cr) * 10).c_str());
      return TRUE;
    }
    case WM_COMMAND: {
      LPCHOOSECOLORW p = static_cast<LPCHOOSECOLORW>(GetPropW(hDlg, kpszRun));
      if (p == nullptr) return FALSE;
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, 0);
        return TRUE;
      }
      if (LOWORD(wParam) != IDOK) return FALSE;
      // The parts are collected here first, so a bad blue value cannot leave rgbResult half
      // changed.
      BYTE ab[3] = {};
      const int kaIds[3] = {IDC_COLORDLG_RED, IDC_COLORDLG_GREEN, IDC_COLORDLG_BLUE};
      for (int i = 0; i < 3; ++i) {
        const int iTenths = ParseTenths(ItemText(hDlg, kaIds[i]));
        // Whole numbers are required: "12.5" is read as 125 and refused, "12.0" as 120 and taken.
        // An empty field gives -1.
        if (iTenths < 0 || iTenths % 10 != 0) {
          MessageBeep(0);
          return TRUE;
        }
        // Too large a value is lowered instead of refused: "300" becomes 255. Without the limit
        // the cast to BYTE would wrap it to 44.
        ab[i] = static_cast<BYTE>(std::min(iTenths / 10, 255));
      }
      p->rgbResult = RGB(ab[0], ab[1], ab[2]);
      EndDialog(hDlg, 1);
      return TRUE;
    }
    case WM_NCDESTROY:
      RemovePropW(hDlg, kpszRun);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace choosedialogs

using namespace choosedialogs;

// lpLogFont is needed even when CF_INITTOLOGFONTSTRUCT is not set, because OK writes the chosen
// font into it. FALSE stands for Cancel as well as for refused arguments or a dialog that could
// not run.
BOOL ChooseFontW(LPCHOOSEFONTW lpcf) {
  if (lpcf == nullptr || lpcf->lStructSize != sizeof(CHOOSEFONTW) || lpcf->lpLogFont == nullptr) return FALSE;
  if ((lpcf->Flags & CF_LIMITSIZE) != 0 && lpcf->nSizeMax < lpcf->nSizeMin) return FALSE;
  if (!uidialogs::IsInteractive()) return FALSE;
  using uidialogs::SystemWord;
  using uidialogs::SystemWordText;
  // A language with longer labels widens their column and the dialog with it.
  const LONG kdx = uidialogs::SystemWidths().lFontLabel - 40;
  uidialogs::DialogTemplate t;
  // A label width of 52 makes kdx 12: the dialog grows from 230 to 242 units, the labels from 40
  // to 52, and the fields move from 50 to 62.
  t.rcUnits = RECT{0, 0, 230 + kdx, 90};
  t.dwStyle = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.strCaption = SystemWordText(SystemWord::FontTitle);
  AddControl(t, -1, u"STATIC", SS_LEFT, 7, 9, 40 + kdx, 8, SystemWordText(SystemWord::FontFaceLabel));
  AddControl(t, IDC_FONTDLG_FACE, u"EDIT", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 50 + kdx, 7, 110, 12, u"");
  AddControl(t, -1, u"STATIC", SS_LEFT, 7, 27, 40 + kdx, 8, SystemWordText(SystemWord::FontSizeLabel));
  AddControl(t, IDC_FONTDLG_SIZE, u"EDIT", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 50 + kdx, 25, 40, 12, u"");
  AddControl(t, IDC_FONTDLG_BOLD, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 50 + kdx, 43, 50, 10,
             SystemWordText(SystemWord::FontBold));
  AddControl(t, IDC_FONTDLG_ITALIC, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 105 + kdx, 43, 50, 10,
             SystemWordText(SystemWord::FontItalic));
  AddControl(t, IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 166 + kdx, 7, 57, 14, SystemWordText(SystemWord::Ok));
  AddControl(t, IDCANCEL, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 166 + kdx, 25, 57, 14,
             SystemWordText(SystemWord::Cancel));
  // FontDialogProc ends with 1 at OK; any other result counts as not chosen.
  return uidialogs::RunModalDialog(t, lpcf->hInstance, lpcf->hwndOwner, FontDialogProc,
                                   reinterpret_cast<LPARAM>(lpcf), FORMATDLGORD31) == 1
             ? TRUE
             : FALSE;
}

BOOL ChooseColorW(LPCHOOSECOLORW lpcc) {
  if (lpcc == nullptr || lpcc->lStructSize != sizeof(CHOOSECOLORW) || lpcc->lpCustColors == nullptr) return FALSE;
  if (!uidialogs::IsInteractive()) return FALSE;
  using uidialogs::SystemWord;
  using uidialogs::SystemWordText;
  // 30 is the label width the layout is drawn for; a width of 42 shifts the fields and buttons by
  // 12 and widens the dialog to 182.
  const LONG kdx = uidialogs::SystemWidths().lColorLabel - 30;
  uidialogs::DialogTemplate t;
  t.rcUnits = RECT{0, 0, 170 + kdx, 80};
  t.dwStyle = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.strCaption = SystemWordText(SystemWord::ColorTitle);
  AddControl(t, -1, u"STATIC", SS_LEFT, 7, 9, 30 + kdx, 8, SystemWordText(SystemWord::ColorRedLabel));
  AddControl(t, IDC_COLORDLG_RED, u"EDIT", WS_TABSTOP | WS_BORDER | ES_NUMBER, 40 + kdx, 7, 30, 12, u"");
  AddControl(t, -1, u"STATIC", SS_LEFT, 7, 27, 30 + kdx, 8, SystemWordText(SystemWord::ColorGreenLabel));
  AddControl(t, IDC_COLORDLG_GREEN, u"EDIT", WS_TABSTOP | WS_BORDER | ES_NUMBER, 40 + kdx, 25, 30, 12, u"");
  AddControl(t, -1, u"STATIC", SS_LEFT, 7, 45, 30 + kdx, 8, SystemWordText(SystemWord::ColorBlueLabel));
  AddControl(t, IDC_COLORDLG_BLUE, u"EDIT", WS_TABSTOP | WS_BORDER | ES_NUMBER, 40 + kdx, 43, 30, 12, u"");
  AddControl(t, IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 106 + kdx, 7, 57, 14, SystemWordText(SystemWord::Ok));
  AddControl(t, IDCANCEL, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 106 + kdx, 25, 57, 14,
             SystemWordText(SystemWord::Cancel));
  // The caller's structure is passed as the lParam that ColorDialogProc stores at WM_INITDIALOG; 1
  // is its result for OK.
  return uidialogs::RunModalDialog(t, nullptr, lpcc->hwndOwner, ColorDialogProc,
                                   reinterpret_cast<LPARAM>(lpcc), CHOOSECOLORORD) == 1
             ? TRUE
             : FALSE;
}
