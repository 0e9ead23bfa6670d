#pragma once
// The option-list calls a drop-down list and a list box share: the same
// requests, each control answering its own window messages.
#include "CXString.h"
#include "PlatformTypes.h"
#include "UiTypes.h"

class IComboListControl;

struct UIComboListMessages {
  UINT uGetCurSel;
  UINT uGetCount;
  UINT uGetTextLen;
  UINT uGetText;
  UINT uGetItemData;
  UINT uSetCurSel;
  UINT uSetItemData;
  UINT uResetContent;
  UINT uAddString;
};

namespace uicombolist {

extern const UIComboListMessages kComboBox;
extern const UIComboListMessages kListBox;

int CurrentSelection(HWND hwnd, const UIComboListMessages& krm, bool fRaw);
int Count(HWND hwnd, const UIComboListMessages& krm);
CXString OptionText(HWND hwnd, const UIComboListMessages& krm, int iIndex);
void* OptionData(HWND hwnd, const UIComboListMessages& krm, int iIndex);
int OptionIndexByData(IComboListControl& roList, int32_t iData, const char16_t* kpszOwner);
bool OptionDisabled(IComboListControl& roList, int iIndex);
void SetCurrentSelection(HWND hwnd, const UIComboListMessages& krm, int iIndex);
void SetOptionData(HWND hwnd, const UIComboListMessages& krm, int iIndex, void* pData);
void Clear(HWND hwnd, const UIComboListMessages& krm);
int Add(HWND hwnd, const UIComboListMessages& krm, const CXString& krcsText);
// The height of the font's characters on the window's device context (the
// context's own font when none is given); 0 without a context.
int FontHeight(HWND hwnd, HFONT hFont);
// Puts the control's own procedure in front of the window's, keeping the
// previous one to pass the messages on.
LONG_PTR Subclass(HWND hwnd, void* pControl, WNDPROC pfnProcedure);
// Gives the window its previous procedure back and destroys it.
void Unsubclass(HWND hwnd, LONG_PTR pfnPrevious);

}  // namespace uicombolist
