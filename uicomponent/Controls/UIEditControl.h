#pragma once
// An edit field ("EDIT") with input validation and number display. Typing
// is checked on every change (numeric, allowed or refused characters, a
// character range, by its options): a refused text is replaced by the last
// valid one with a beep. A password edit's dump shows a mask, never its text.
#include <climits>

#include "UIControl.h"

class PANELKIT_API UIEditControl : public UIControl {
 public:
  // What dumps and debug lines show for a secret text, whatever its length.
  static constexpr char16_t kszMaskedText[] = u"********";
  enum OptionsEnum : DWORD {
    OPT_NUMERIC = 0x1,
    OPT_LOCALIZED = 0x2,
    OPT_UNIT_SUFFIX = 0x4,
    OPT_ONE_DECIMAL = 0x8,
    OPT_TWO_DECIMALS = 0x10,
    OPT_THREE_DECIMALS = 0x20,
    OPT_ALLOWED_CHARACTERS = 0x200,
    OPT_REFUSED_CHARACTERS = 0x400,
    OPT_ALLOWED_CHARACTERS_2 = 0x800,
    OPT_CHARACTERS_32_TO_255 = 0x1000,
    OPT_CHARACTERS_32_TO_126 = 0x2000,
    OPT_CHARACTERS_32_TO_125 = 0x4000,
    OPT_READ_ONLY_TAKES_FOCUS = 0x200000,
    OPT_ENTER_TO_PARENT = 0x1000000,
    OPT_SELECT_ALL_ON_FOCUS = 0x2000000,
    OPT_PASSWORD_AFTER_FIRST_CHANGE = 0x10000000,
  };
  // What an edit with OPT_ENTER_TO_PARENT sends its parent for Enter
  // (wParam the control id).
  static constexpr UINT kuEnterMessage = 0x8005;

  UIEditControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
                DWORD dwStyle, DWORD dwOptions, UINT uTextLimit, const CXString& krcsAllowed, bool fDefaultStyle);
  ~UIEditControl() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;

  // The whole text: its length asked first, then read with room for it.
  CXString getText() const;
  // The number shown (times 10, 100 or 1000 by the decimals), kept inside
  // the range; riError receives the option's code for a value that was out
  // of it. With fUpdate the value is written back.
  int getNumericValue(bool fUpdate, int& riError);
  void setEditInt(int iValue, bool fForce);
  void setRange(int iMinimum, int iMaximum) {
    m_iMinimum = iMinimum;
    m_iMaximum = iMaximum;
  }
  void setOptions(DWORD dwOptions) { m_dwOptions = dwOptions; }
  DWORD getOptions() const { return m_dwOptions; }
  // Whether the text passes the edit's checks.
  bool isTextAllowed(const CXString& krcsText) const;
  bool isPassword() const { return m_fPassword; }
  // A secret's edit (a passcode feature) dumps the mask as a password does.
  void setSecret(bool f) { m_fSecret = f; }
  bool isReadOnly() const { return m_fReadOnly; }
  bool hasFocus() const { return m_bHasFocus; }
  int getMinimum() const { return m_iMinimum; }
  int getMaximum() const { return m_iMaximum; }
  // The mark a cleared, disabled edit is drawn with (no text shown).
  void setCleared(bool f) { m_fCleared = f; }
  bool isCleared() const { return m_fCleared; }

 private:
  int decimals() const;
  // The edit's subclass: focus, Enter, thumb tracking and pasting into a
  // password.
  static LRESULT EditControlSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  LONG_PTR m_pfnPreviousProcedure = 0;

  CXString m_csLastValid;
  CXString m_csAllowed;
  DWORD m_dwOptions;
  int m_iMinimum = INT_MIN;
  int m_iMaximum = INT_MAX;
  bool m_fPassword;
  bool m_fReadOnly;
  bool m_bHasFocus = false;
  bool m_fCleared = false;
  bool m_fSecret = false;
};
