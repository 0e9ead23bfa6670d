#pragma once
// What a dialog says in the user's UI language: its words as its controls
// hold them, those that do not fit their controls, and the language set for
// a test and put back after it; for the platform's dialogs and the sheets'.
#include <algorithm>
#include <string>
#include <vector>

#include "ChildWindows.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "NarrowText.h"
#include "PlatformResources.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace uitest {

// The text as a control shows it: "&&" one "&", a single "&" nothing.
inline std::u16string WithoutMnemonics(const std::u16string& krstr) {
  std::u16string str;
  for (size_t i = 0; i < krstr.size(); ++i) {
    if (krstr[i] != u'&') {
      str.push_back(krstr[i]);
    } else if (i + 1 < krstr.size() && krstr[i + 1] == u'&') {
      str.push_back(u'&');
      ++i;
    }
  }
  return str;
}

// Sets the user's and the system's UI language for the test; the platform's
// own answer comes back when it ends.
struct UiLanguageReset {
  ~UiLanguageReset() { plat::SetUILanguagesForTesting(0, 0); }
};

// The font the dialogs' pictures draw text in.
inline HFONT CreatePictureFont() {
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  const std::u16string kstrFace = u"DejaVu Sans";
  std::copy(kstrFace.begin(), kstrFace.end(), lf.lfFaceName);
  return CreateFontIndirectW(&lf);
}

// The caption, then the text of each label and button in the order they
// were made.
inline std::vector<std::u16string> DialogWords(HWND hDlg) {
  std::vector<std::u16string> v;
  WCHAR szCaption[128] = {};
  GetWindowTextW(hDlg, szCaption, 128);
  v.emplace_back(szCaption);
  for (HWND h : ordantest::ChildWindows(hDlg)) {
    WCHAR szClass[16] = {};
    GetClassNameW(h, szClass, 16);
    if (std::u16string(szClass) != u"Static" && std::u16string(szClass) != u"Button") continue;
    WCHAR sz[128] = {};
    GetWindowTextW(h, sz, 128);
    v.emplace_back(sz);
  }
  return v;
}

// The words of the labels, check boxes and push buttons that do not fit
// their controls in the pictures' font, as "text (needs N, has M)" (a
// label's last line, after the lines its height holds): a language with
// longer words must lay out wider controls or say it shorter.
inline std::vector<std::string> ClippedTexts(HWND hDlg) {
  const HFONT khFont = CreatePictureFont();
  std::vector<std::string> v;
  for (HWND h : ordantest::ChildWindows(hDlg)) {
    WCHAR szClass[64] = {};
    GetClassNameW(h, szClass, 64);
    const std::u16string kstrClass = szClass;
    if (kstrClass != u"Static" && kstrClass != u"Button") continue;
    std::u16string str(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, u'\0');
    str.resize(static_cast<size_t>(GetWindowTextW(h, str.data(), static_cast<int>(str.size()))));
    const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
    if (kstrClass == u"Button" || (kdwStyle & SS_NOPREFIX) == 0) str = WithoutMnemonics(str);
    if (str.empty()) continue;
    RECT rc{};
    GetClientRect(h, &rc);
    LONG lRoom = rc.right - rc.left;
    if (kstrClass == u"Button") {
      const DWORD kdwType = kdwStyle & BS_TYPEMASK;
      // A picture button shows its picture, its text names it for a reader.
      if (kdwType == BS_GROUPBOX || kdwType == BS_OWNERDRAW || (kdwStyle & (BS_ICON | BS_BITMAP)) != 0) continue;
      // A push button keeps a little air at each side; a check box's text
      // starts after its box.
      lRoom -= kdwType == BS_PUSHBUTTON || kdwType == BS_DEFPUSHBUTTON ? 4 : 16;
    }
    HDC hdc = GetDC(h);
    const HGDIOBJ khOld = SelectObject(hdc, khFont);
    const auto kfnWidth = [&](const std::u16string& krs) {
      SIZE o{};
      GetTextExtentPoint32W(hdc, krs.c_str(), static_cast<int>(krs.size()), &o);
      return o.cx;
    };
    SIZE size{kfnWidth(str), 0};
    // A text static breaks its words onto the lines its height holds: it
    // fits when its last line does.
    if (kstrClass == u"Static" && (kdwStyle & SS_TYPEMASK) <= SS_RIGHT && size.cx > lRoom) {
      SIZE oLine{};
      GetTextExtentPoint32W(hdc, u"Ag", 2, &oLine);
      const LONG kcLines = std::max<LONG>(1, (rc.bottom - rc.top) / std::max<LONG>(oLine.cy, 1));
      std::u16string strRest = str;
      for (LONG i = 1; i < kcLines && kfnWidth(strRest) > lRoom; ++i) {
        size_t iBreak = 0;
        for (size_t j = 1; j < strRest.size(); ++j)
          if (strRest[j] == u' ' && kfnWidth(strRest.substr(0, j)) <= lRoom) iBreak = j;
        if (iBreak == 0) break;
        strRest = strRest.substr(iBreak + 1);
      }
      size.cx = kfnWidth(strRest);
    }
    SelectObject(hdc, khOld);
    ReleaseDC(h, hdc);
    if (size.cx > lRoom)
      v.push_back(ordantest::Narrow(str) + " (needs " + std::to_string(size.cx) + ", has " + std::to_string(lRoom) + ")");
  }
  DeleteObject(khFont);
  return v;
}

// The entries of the drop-down lists that do not fit the list's field in
// the pictures' font, as "text (needs N, has M)": the field shows the entry
// chosen from its left edge up to the drop-down button.
inline std::vector<std::string> ClippedEntries(HWND hDlg) {
  const HFONT khFont = CreatePictureFont();
  std::vector<std::string> v;
  for (HWND h : ordantest::ChildWindows(hDlg)) {
    WCHAR szClass[64] = {};
    GetClassNameW(h, szClass, 64);
    const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
    // An owner-drawn list (styles 0x10 and 0x20) draws its entries itself.
    if (std::u16string(szClass) != u"ComboBox" || (kdwStyle & 0x30u) != 0) continue;
    RECT rc{};
    GetClientRect(h, &rc);
    // The text starts 4 pixels in; a drop-down's button takes 17 and the frame 1.
    const LONG klRoom = rc.right - rc.left - 4 - ((kdwStyle & 0x3u) != CBS_SIMPLE ? 18 : 1);
    HDC hdc = GetDC(h);
    const HGDIOBJ khOld = SelectObject(hdc, khFont);
    const int kc = static_cast<int>(SendMessageW(h, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < kc; ++i) {
      std::u16string str(static_cast<size_t>(std::max<LRESULT>(SendMessageW(h, CB_GETLBTEXTLEN, WPARAM(i), 0), 0)) + 1, u'\0');
      str.resize(static_cast<size_t>(std::max<LRESULT>(SendMessageW(h, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(str.data())), 0)));
      SIZE size{};
      GetTextExtentPoint32W(hdc, str.c_str(), static_cast<int>(str.size()), &size);
      if (size.cx > klRoom)
        v.push_back(ordantest::Narrow(str) + " (needs " + std::to_string(size.cx) + ", has " + std::to_string(klRoom) + ")");
    }
    SelectObject(hdc, khOld);
    ReleaseDC(h, hdc);
  }
  DeleteObject(khFont);
  return v;
}

}  // namespace uitest
