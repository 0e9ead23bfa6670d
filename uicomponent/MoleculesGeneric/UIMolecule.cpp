/*
 * Gives molecules their shared behaviour: drawing and colouring controls, following palette and
 * theme changes, running the info button and sorting model notifications. A message enters through
 * handleControlMessage with the control concerned and goes on to handleSharedControlMessage or,
 * for a click on a high control id, to handleInfoButtonClick; returning true means it is consumed.
 * updateInfoButton creates, refreshes or deletes the button held in m_pInfoButton, and a click
 * reads the message from the model again. Tool tips must be set beforehand, since no info button
 * is made without them. Several other virtual operations are neutral defaults for derived classes
 * to override.
 */
#include "UIMolecule.h"

#include <algorithm>

#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "InfoButton.h"
#include "OperatingSystem.h"
#include "UIBitmapButtonControl.h"
#include "UIControl.h"
#include "UIHyperlinkTextControl.h"
#include "UIImageUtility.h"
#include "UIOptionDataStruct.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiWindows.h"

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "UIControlIdGenerator.h"
#include "UIToolTips.h"
#include "DebugMessageManager.h"
#include "OrdanDebugMsg.h"
#include "UIDescriptors.h"
#include "UIMessageHandler.h"
#include "UiDesktop.h"
#include "UiToolTipTracking.h"

#ifndef WM_THEMECHANGED
#define WM_THEMECHANGED 0x031A
#endif
#ifndef WM_PALETTECHANGED
#define WM_PALETTECHANGED 0x0311
#endif

// The pointers are copied without ownership: the defaulted destructor deletes none of them, so
// what they point to must outlive the molecule. The tool tips are not part of the init struct and
// stay null until set separately.
UIMolecule::UIMolecule(const _UIMoleculeInitStruct& kr)
    : m_pMoleculeData(kr.pDefinition),
      m_pControlIdGenerator(kr.pControlIdGenerator),
      m_pEventProcessor(kr.pEventProcessor),
      m_pServices(kr.pServices),
      m_pDataUpdater(kr.pDataUpdater),
      m_pFeatureServices(kr.pFeatureServices),
      m_pStringGenerator(kr.pStringGenerator),
      m_pProductData(kr.pProductData),
      m_pContainer(kr.pContainer),
      m_context(kr.oContext) {}

UIMolecule::~UIMolecule() = default;

// The base does not forward to handleControlMessage; the shared handling runs only when that
// method is called with the control concerned.
bool UIMolecule::handleMessage(const _UIWindowsMessage&) { return false; }

void UIMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"location =   (%d, %d)", m_location.x, m_location.y);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"size =       (%d, %d)", m_size.cx, m_size.cy);
}

namespace {

// One dump line with the molecule's class as its method and its own file.
template <class... A>
void WriteMoleculeDumpLine(const DebugMessageCategories& kroCategories, const std::string& krstrMethod,
                           const char* kpszFile, LPCWSTR pszFormat, const A&... a) {
  DebugMessageManager& ro = goDbgMsgMgr;
  // Checked before the categories are matched and the line is formatted, so a disabled log costs
  // little.
  if (!ro.IsInitialized() || !ro.IsEnabled() || !ro.AreMessagesEnabledByConfiguration()) return;
  DebugMessageCategories oMatched;
  // Besides deciding whether the line may go out, this call supplies the matched categories that
  // Write needs.
  if (!ro.AllowsMessageWithTheseCategories(kroCategories, oMatched)) return;
  OrdanDebugMsg::Write(ro, kroCategories, oMatched, kpszFile, krstrMethod.c_str(), 0, pszFormat, a...);
}

}  // namespace

void UIMolecule::dumpFrame(const char* kpszClass, const char* kpszFile, const DebugMessageCategories& kroCategories,
                           const std::vector<const UIMessageHandler*>* kpvChildren,
                           const std::vector<const UIMessageHandler*>& kvControls) const {
  DebugMessageManager& ro = goDbgMsgMgr;
  // Leaving here also skips the walk through children and controls, whose own dump() calls would
  // otherwise run for nothing. It comes before the first indent change, so the indent level stays
  // balanced.
  if (!ro.IsInitialized() || !ro.IsEnabled() || !ro.AreMessagesEnabledByConfiguration()) return;
  const DebugMessageCategories koCategories = kroCategories | DebugMessageCategories::guidll;
  // The site parser takes the name before the argument list.
  const std::string kstrMethod = std::string("void ") + kpszClass + "::dump() const";
  std::u16string strTitle;
  // Widens byte by byte, which is right for plain ASCII class names; a multi-byte character would
  // not be converted.
  for (const char* p = kpszClass; *p != 0; ++p) strTitle.push_back(static_cast<char16_t>(*p));
  strTitle += u" dump";
  WriteMoleculeDumpLine(koCategories, kstrMethod, kpszFile, u"%s", strTitle.c_str());
  // The indent level belongs to the shared debug manager, so each increment needs its decrement on
  // the way out, or later dumps would drift to the right.
  ro.IncrementIndentLevel();
  // A null pointer leaves out the "Molecules" heading altogether, while an empty list still prints
  // it. The controls differ: an empty list there prints no heading.
  if (kpvChildren != nullptr) {
    WriteMoleculeDumpLine(koCategories, kstrMethod, kpszFile, u"Molecules");
    ro.IncrementIndentLevel();
    // Children write their own lines through dump(), which land one level deeper because the
    // indent is raised around this loop.
    for (const UIMessageHandler* kp : *kpvChildren)
      if (kp != nullptr) kp->dump();
    ro.DecrementIndentLevel();
  }
  WriteMoleculeDumpLine(koCategories, kstrMethod, kpszFile, u"location =   (%d, %d)", m_location.x, m_location.y);
  WriteMoleculeDumpLine(koCategories, kstrMethod, kpszFile, u"size =       (%d, %d)", m_size.cx, m_size.cy);
  if (!kvControls.empty()) {
    WriteMoleculeDumpLine(koCategories, kstrMethod, kpszFile, u"Controls");
    ro.IncrementIndentLevel();
    for (const UIMessageHandler* kp : kvControls)
      if (kp != nullptr) kp->dump();
    ro.DecrementIndentLevel();
  }
  ro.DecrementIndentLevel();
}

void UIMolecule::reportUnknownControl(const char16_t* kpszClass) {
  X_ASSERT((false), u"Unknown control type in %s", kpszClass);
}

// Answers from the definition and not from controls already built, so it can be asked before
// initialize(). Without a definition the answer is false.
bool UIMolecule::hasImage() {
  if (m_pMoleculeData == nullptr) return false;
  for (const auto& krap : m_pMoleculeData->getControls())
    if (krap->getKind() == 18) return true;
  return false;
}

void UIMolecule::setLocation(POINT ptLocation) { m_location = ptLocation; }
void UIMolecule::setSize(SIZE sizeMolecule) { m_size = sizeMolecule; }
// m_width is kept apart from m_size.cx: this call leaves the size as it was, and setSize() leaves
// the width.
void UIMolecule::setLocationAndWidth(POINT ptLocation, int iWidth) {
  m_location = ptLocation;
  m_width = iWidth;
}
// The value holds until the next WM_THEMECHANGED, when handleSharedControlMessage replaces it with
// the system's state.
void UIMolecule::setThemeEnabled(bool fEnabled) { m_bThemeEnabled = fEnabled; }
// The pointer is kept, not owned. While it is null, updateInfoButton creates no button.
void UIMolecule::setToolTips(UIToolTips* pToolTips) { m_pToolTips = pToolTips; }
void UIMolecule::setReadOnly(bool fReadOnly) { m_bReadOnly = fReadOnly; }

namespace {

// Draw and click handling recognise info buttons by ids from here upwards, so other buttons of a
// page must keep their ids below it.
constexpr UINT kuFirstInfoButtonId = 60000;
constexpr size_t kcchEntryText = 1023;

#ifndef LB_GETTEXT
// LB_GETTEXTLEN shares the guard of LB_GETTEXT, on the footing that a header defining one defines
// both.
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#endif
#ifndef WM_QUERYNEWPALETTE
#define WM_QUERYNEWPALETTE 0x030F
#endif
#ifndef WM_PALETTECHANGED
#define WM_PALETTECHANGED 0x0311
#endif
#ifndef WM_CTLCOLORSTATIC
#define WM_CTLCOLORSTATIC 0x0138
#endif

// Lowers only A to Z, so that window class names such as "ComboBox" compare equal to the
// lower-case literals whatever the locale.
std::u16string MoleculeClassLowered(const char16_t* psz) {
  std::u16string str;
  for (; *psz != 0; ++psz) str.push_back(*psz >= u'A' && *psz <= u'Z' ? char16_t(*psz - u'A' + u'a') : *psz);
  return str;
}

// The walk starts at the parent, so a window is not its own descendant and callers test equality
// separately. GetParent also returns the owner of a popup, so an owned popup counts as a
// descendant too.
bool MoleculeIsDescendant(HWND hwndParent, HWND hwnd) {
  for (HWND h = hwnd != nullptr ? GetParent(hwnd) : nullptr; h != nullptr; h = GetParent(h))
    if (h == hwndParent) return true;
  return false;
}

// The owner-drawn entry of a combo or list box.
void DrawListEntry(UIMolecule& roMolecule, const DRAWITEMSTRUCT& krItem, UIControl& roControl) {
  HDC hdc = krItem.hDC;
  const std::u16string kstrText =
      UIMolecule::readListEntryText(krItem.hwndItem, krItem.CtlType == ODT_COMBOBOX, static_cast<int>(krItem.itemID));
  // Kept so that the device context goes back with the colours it came with; the branches below
  // change both.
  const COLORREF kcrText = GetTextColor(hdc), kcrBack = GetBkColor(hdc);
  if ((krItem.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
    const bool kfWindowEnabled = IsWindowEnabled(krItem.hwndItem) != FALSE;
    // The entry's item data must be null or point to an option record. An entry without a record
    // counts as enabled.
    const auto* kpRecord = reinterpret_cast<const _UIOptionDataStruct*>(krItem.itemData);
    const bool kfEnabled = kfWindowEnabled && (kpRecord == nullptr || kpRecord->enabled);
    // Disabled is tested before selected, so a disabled entry is drawn grey on the window colour
    // even while it is selected.
    if (!kfEnabled) {
      SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
      // Text in the window colour on a window-coloured background makes the entry look empty. This
      // applies when the whole control is disabled, not when just this entry is.
      if (!kfWindowEnabled && roControl.getClearOnDisable()) SetTextColor(hdc, GetSysColor(COLOR_WINDOW));
    } else if ((krItem.itemState & ODS_SELECTED) != 0) {
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
    }
    HBITMAP hbm = roMolecule.getItemBitmap(&krItem);
    const SIZE kBitmap = roMolecule.getItemBitmapSize(&krItem);
    // The text is indented by the row height, not by the bitmap's width. With a row from 40 to 56
    // and a "0" 7 pixels wide, the text starts 16 + 7 / 3 = 18 pixels from the left edge; without
    // a bitmap it starts at 2.
    const int kiIndent = hbm != nullptr ? krItem.rcItem.bottom - krItem.rcItem.top : 0;
    SIZE sizeZero{};
    GetTextExtentPoint32W(hdc, u"0", 1, &sizeZero);
    // Opaque: the entry's rectangle in the background colour, then the text.
    HBRUSH hbrBack = CreateSolidBrush(GetBkColor(hdc));
    // The fill comes before text and bitmap, as it wipes the whole row.
    FillRect(hdc, &krItem.rcItem, hbrBack);
    DeleteObject(hbrBack);
    const int kiOldMode = SetBkMode(hdc, TRANSPARENT);
    TextOutW(hdc, krItem.rcItem.left + kiIndent + sizeZero.cx / 3, krItem.rcItem.top, kstrText.c_str(),
             static_cast<int>(kstrText.size()));
    SetBkMode(hdc, kiOldMode);
    if (hbm != nullptr)
      UIImageUtility().TransBlt(hbm, hdc, krItem.rcItem.left, krItem.rcItem.top, kBitmap.cx, kBitmap.cy);
    SetTextColor(hdc, kcrText);
    SetBkColor(hdc, kcrBack);
  }
  // DrawFocusRect inverts pixels, so drawing the same rectangle twice removes it. That is why a
  // pure focus change draws it even when the entry has just lost the focus.
  if ((krItem.itemAction & ODA_FOCUS) != 0 || (krItem.itemState & ODS_FOCUS) != 0)
    DrawFocusRect(hdc, &krItem.rcItem);
}

}  // namespace

// Static and independent of a molecule's state. An empty string comes back for a null window, a
// negative index, an empty entry or an error reply from the control.
std::u16string UIMolecule::readListEntryText(HWND hwndList, bool fComboBox, int iItem) {
  if (hwndList == nullptr || iItem < 0) return std::u16string();
  const LRESULT klLength =
      SendMessageW(hwndList, fComboBox ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(iItem), 0);
  if (klLength <= 0) return std::u16string();
  // One extra character, because the control writes a terminating null after the text.
  std::u16string str(static_cast<size_t>(klLength) + 1, u'\0');
  const LRESULT klRead = SendMessageW(hwndList, fComboBox ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(iItem),
                                      reinterpret_cast<LPARAM>(str.data()));
  // Cuts the string to the characters really read, dropping the null. An entry of 2000 characters
  // is read into 2001 and cut to 1023; a failed read gives an empty string.
  str.resize(klRead <= 0 ? 0 : std::min({static_cast<size_t>(klRead), static_cast<size_t>(klLength), kcchEntryText}));
  return str;
}

// An override keeps ownership of its bitmap, since the drawing code does not delete it. It must
// override getItemBitmapSize as well, because the base size of zero leaves nothing to draw.
HBITMAP UIMolecule::getItemBitmap(const tagDRAWITEMSTRUCT*) { return nullptr; }
SIZE UIMolecule::getItemBitmapSize(const tagDRAWITEMSTRUCT*) { return SIZE{}; }

bool UIMolecule::handleControlMessage(const _UIWindowsMessage& krMessage, UIControl* pControl) {
  // Every molecule of a page hears every message: the few it shares stay
  // off the common path.
  switch (krMessage.message) {
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
    case WM_THEMECHANGED:
      return handleSharedControlMessage(krMessage, pControl);
    case WM_COMMAND:
      // The notification code is tested too, because other notifications from the same button
      // arrive as WM_COMMAND with the same id.
      return LOWORD(krMessage.wParam) >= kuFirstInfoButtonId && HIWORD(krMessage.wParam) == BN_CLICKED &&
             handleInfoButtonClick(krMessage);
    default:
      return false;
  }
}

// The tip is made anew with the message of the moment: under the pointer it
// pops up at once and stays half a minute; from the keyboard it is a
// tracking tip at the button.
bool UIMolecule::handleInfoButtonClick(const _UIWindowsMessage& krMessage) {
  if (m_pInfoButton == nullptr) return false;
  HWND hwndButton = GetDlgItem(krMessage.hwnd, static_cast<int>(LOWORD(krMessage.wParam)));
  // The window's user data must hold this molecule's own button. For another molecule's button the
  // answer is false, so the message stays open for its owner.
  if (hwndButton == nullptr ||
      reinterpret_cast<InfoButton*>(GetWindowLongPtrW(hwndButton, GWLP_USERDATA)) != m_pInfoButton)
    return false;
  // The text is fetched at the click, so it reflects the model's present state and not the state
  // when the button was made.
  const CXString kcsText = adjustInfoButtonMessage(getInfoButtonMessage(m_pInfoButton));
  if (m_pToolTips != nullptr) {
    m_pToolTips->DeleteToolFromToolTip(hwndButton);
    if (m_pInfoButton->m_bHover) {
      m_pToolTips->AddToolAndTipMessage(hwndButton, kcsText);
      m_pToolTips->SetInitialTime(TTDT_INITIAL, 10);
      m_pToolTips->SetInitialTime(TTDT_AUTOPOP, 30000);
    } else {
      m_pToolTips->AddToolAndTrackingTipMessage(hwndButton, nullptr,
                                                reinterpret_cast<INT_PTR>(static_cast<LPCWSTR>(kcsText)));
    }
  }
  // The button is repainted after the flag is set, so that its drawing can take the new state into
  // account; updateInfoButton clears the flag when the state is reported again.
  m_pInfoButton->m_bMessageShown = true;
  InvalidateRect(hwndButton, nullptr, TRUE);
  return true;
}

bool UIMolecule::handleSharedControlMessage(const _UIWindowsMessage& krMessage, UIControl* pControl) {
  switch (krMessage.message) {
    case WM_DRAWITEM: {
      const auto* kpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(krMessage.lParam);
      if (kpItem == nullptr) return false;
      const bool kfOurs = pControl != nullptr && kpItem->CtlID == static_cast<UINT>(pControl->getId());
      // itemID is unsigned and holds -1 for a list without entries; the cast makes that negative,
      // and the message then falls through unhandled.
      if (kfOurs && krMessage.wParam == static_cast<WPARAM>(pControl->getId()) &&
          static_cast<int>(kpItem->itemID) >= 0 && (kpItem->CtlType == ODT_COMBOBOX || kpItem->CtlType == ODT_LISTBOX)) {
        DrawListEntry(*this, *kpItem, *pControl);
        krMessage.result = TRUE;
        return true;
      }
      // An info button, whichever molecule owns it, draws itself; without
      // one nothing is drawn.
      if (kpItem->CtlType == ODT_BUTTON && kpItem->CtlID >= kuFirstInfoButtonId) {
        HWND hwndParent = kpItem->hwndItem != nullptr ? GetParent(kpItem->hwndItem) : nullptr;
        HWND hwndButton = hwndParent != nullptr ? GetDlgItem(hwndParent, static_cast<int>(kpItem->CtlID)) : nullptr;
        if (const auto* kpo = hwndButton != nullptr
                                  ? reinterpret_cast<const InfoButton*>(GetWindowLongPtrW(hwndButton, GWLP_USERDATA))
                                  : nullptr)
          kpo->drawItem(kpItem, m_bThemeEnabled);
        return true;
      }
      // The message counts as handled for the molecule's own button even when the control is not a
      // bitmap button and nothing is drawn. The static branch below works the same way.
      if (kfOurs && kpItem->CtlType == ODT_BUTTON) {
        if (auto* po = dynamic_cast<UIBitmapButtonControl*>(pControl)) po->Draw(kpItem);
        return true;
      }
      if (kfOurs && kpItem->CtlType == ODT_STATIC) {
        if (auto* po = dynamic_cast<UIHyperlinkTextControl*>(pControl)) po->drawText(kpItem);
        return true;
      }
      return false;
    }
    // Edit controls send this message when they are disabled or read-only, which is how an edit
    // gets here.
    case WM_CTLCOLORSTATIC: {
      if (pControl == nullptr || reinterpret_cast<HWND>(krMessage.lParam) != pControl->getHwnd()) return false;
      WCHAR szClass[20] = {};
      GetClassNameW(pControl->getHwnd(), szClass, 20);
      const std::u16string kstrClass = MoleculeClassLowered(szClass);
      HIGHCONTRASTW oContrast{};
      oContrast.cbSize = sizeof(oContrast);
      const bool kfHighContrast = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(oContrast), &oContrast, 0) &&
                                  (oContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
      // In high contrast mode an edit is left to the default colours, while combo and list boxes
      // are still handled.
      const bool kfClass = kstrClass == u"combobox" || kstrClass == u"listbox" || (kstrClass == u"edit" && !kfHighContrast);
      HDC hdc = reinterpret_cast<HDC>(krMessage.wParam);
      if (!kfClass || hdc == nullptr) return false;
      SetBkMode(hdc, TRANSPARENT);
      if (pControl->getClearOnDisable()) SetTextColor(hdc, GetSysColor(COLOR_WINDOW));
      // The message's result is the background brush. GetSysColorBrush returns a brush owned by
      // the system, so nobody has to delete it.
      krMessage.result = reinterpret_cast<LONG_PTR>(GetSysColorBrush(COLOR_WINDOW));
      return true;
    }
    case WM_QUERYNEWPALETTE:
      InvalidateRect(krMessage.hwnd, nullptr, FALSE);
      return true;
    // wParam names the window that changed the palette. Repainting for a change made by this
    // window or one of its descendants could set off another change and so a loop, hence the two
    // tests.
    case WM_PALETTECHANGED: {
      const auto khChanger = reinterpret_cast<HWND>(krMessage.wParam);
      if (khChanger != krMessage.hwnd && !MoleculeIsDescendant(krMessage.hwnd, khChanger)) InvalidateRect(krMessage.hwnd, nullptr, FALSE);
      return false;
    }
    // Returning false lets the other molecules refresh their own flag from the same message.
    case WM_THEMECHANGED:
      m_bThemeEnabled = OperatingSystem().IsUiThemeEnabled();
      krMessage.result = 0;
      return false;
    default:
      return false;
  }
}

bool UIMolecule::validateData() { return true; }
void UIMolecule::commitData() {}
void UIMolecule::activate() {}
void UIMolecule::deactivate() {}

// The base never answers 0, so a molecule that may be unwanted has to override this. With a
// bExistence of 1 it makes its container needed; with another value, or without a definition, it
// merely exists.
int UIMolecule::needsToExist() {
  return m_pMoleculeData != nullptr && m_pMoleculeData->record().bExistence == 1 ? 1 : 2;
}

// Records the flag only; showing or hiding windows is left to derived classes.
void UIMolecule::setShow(bool fShow) { m_bShown = fShow; }

void UIMolecule::setFocus() {
  X_ASSERT((false),
           u"Attempting to set the focus on a molecule type that doesn't know how to process it.\nEither remove the "
           u"request for focus or implement the setFocus() method on the molecule.");
}

void UIMolecule::collectReachableTargets(SetOfSettingIds&) {}
void UIMolecule::collectPictureTargets(std::set<int>&, std::set<int>&) {}

// A definition that asks for no context gets the model's whole feature list. The container's
// context is used when the definition asks for it, or when there are no feature services to supply
// that list.
ListOfFeaturesRef UIMolecule::getContext() {
  if (m_pMoleculeData == nullptr || m_pMoleculeData->record().bContext == 0 || m_pFeatureServices == nullptr)
    return m_pFeatureServices != nullptr ? m_pFeatureServices->GetFeatures() : m_context;
  // A cover molecule works on the back cover's pad under its context.
  if (m_pMoleculeData->record().bCoverContext != 0) {
    // Builds the path from pad printing down to the back cover's pad, then resolves it within the
    // molecule's own context.
    SettingIdentifier oPad(DataModelIds::FEAT_PAD_PRINTING);
    oPad.PushFeature(DataModelIds::FEAT_COVER_BACK_PAD);
    return m_context.GetListOfFeaturesFromContext(oPad);
  }
  return m_context;
}

void UIMolecule::ProcessNotification(const INotification&, unsigned int) {}

int UIMolecule::getKind() const { return m_pMoleculeData != nullptr ? m_pMoleculeData->getKind() : 0; }

// A restriction takes precedence: when the state carries both messages, the information one is
// ignored and the button shows the restriction kind.
void UIMolecule::updateInfoButton(SettingIdentifier oFeature, const InterpretedState& kroState, UIControl* pAnchor) {
  const bool kfRestriction = hasRestrictionMessage(kroState);
  const bool kfInformation = !kfRestriction && hasInfoButtonMessage(kroState);
  if (m_pInfoButton == nullptr) {
    if (m_pMoleculeData == nullptr || m_pMoleculeData->record().bInfoButton == 0 || m_pToolTips == nullptr ||
        pAnchor == nullptr || m_pServices == nullptr || m_pControlIdGenerator == nullptr)
      return;
    if (!kfRestriction && !kfInformation) return;
    // Taken only after all checks have passed, so no id is used up for a button that is not made.
    const int kiId = m_pControlIdGenerator->getInfoButtonId();
    m_pInfoButton = new InfoButton(m_pToolTips, GetParent(pAnchor->getHwnd()), pAnchor, kiId, *m_pServices,
                                   kfRestriction ? InfoButton::KIND_RESTRICTION : InfoButton::KIND_INFORMATION);
    // Puts the button directly behind its anchor in the z-order, which is also the tab order, so
    // the keyboard reaches it straight after the anchor. Place and size stay untouched.
    SetWindowPos(m_pInfoButton->getHwnd(), pAnchor->getHwnd(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // getInfoButtonMessage looks the message up by this feature when the button is clicked.
    m_pInfoButton->m_oFeature = oFeature;
    if (!pAnchor->getIsVisable()) m_pInfoButton->setShow(false);
    return;
  }
  if (kfRestriction || kfInformation) {
    // A renewed state counts as unread, even if its message is the same as before.
    m_pInfoButton->m_bMessageShown = false;
    m_pInfoButton->m_iKind = kfRestriction ? InfoButton::KIND_RESTRICTION : InfoButton::KIND_INFORMATION;
    m_pInfoButton->invalidateArea();
    return;
  }
  // The tool goes first, since removing it needs the window handle of the button that is deleted
  // next.
  if (m_pToolTips != nullptr) m_pToolTips->DeleteToolFromToolTip(m_pInfoButton->getHwnd());
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
}

void UIMolecule::updateInfoButtonFromModel(const SettingIdentifier& kroFeature, UIControl* pAnchor) {
  if (pAnchor == nullptr || m_pFeatureServices == nullptr || kroFeature.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY)
    return;
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(kroFeature);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  // When the feature or its capabilities cannot be had, an existing button stays as it is and is
  // not removed.
  if (!apoCaps) return;
  const InterpretedState koState = apoCaps->GetInterpretedState();
  updateInfoButton(kroFeature, koState, pAnchor);
}

// Clearing the pointer makes a second call do nothing and lets updateInfoButton create a new
// button later.
void UIMolecule::deleteInfoButton() {
  if (m_pInfoButton == nullptr) return;
  if (m_pToolTips != nullptr) m_pToolTips->DeleteToolFromToolTip(m_pInfoButton->getHwnd());
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
}

bool UIMolecule::hasInfoButtonMessage(const InterpretedState& kroState) { return kroState.HasInfoBtnMsg(); }
// Used both for choosing the button's kind and for choosing its text, so one override keeps the
// two in step.
bool UIMolecule::hasRestrictionMessage(const InterpretedState& kroState) { return kroState.HasCbrBtnMsg(); }

CXString UIMolecule::getInfoButtonMessage(InfoButton* pButton) {
  if (pButton == nullptr || m_pFeatureServices == nullptr) return CXString();
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(pButton->m_oFeature);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  if (!apoCaps) return CXString();
  // The state may belong to the capabilities node, so the text is returned by value while the node
  // is still held.
  const InterpretedState& kroState = apoCaps->GetInterpretedState();
  return hasRestrictionMessage(kroState) ? kroState.GetCbrBtnMsg() : kroState.GetInfoBtnMsg();
}

// A hook for derived classes to change the text just before a click shows it.
CXString UIMolecule::adjustInfoButtonMessage(const CXString& krcsText) { return krcsText; }

// The callback runs at once and in the bundle's order. A bundle with a current value change, a
// capability state change and another capability change gives true, then false, then no call.
void UIMolecule::forEachFeatureChange(const INotification& kroNotification,
                                      const std::function<void(bool fValueChanged)>& krfnChange) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    // GetNext also moves the iterator on, so it is called exactly once per round, before the check
    // that may skip the entry.
    const auto* kpChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpChange == nullptr) continue;
    const DataModelIds::SettingsEnum keInstance = kpChange->GetSettingsInstanceId().GetSettingsEnum();
    if (keInstance == DataModelIds::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
      krfnChange(true);
    } else if (keInstance == DataModelIds::SETTINGS_CAPABILITIES &&
               kpChange->GetFeatureChangeId().GetFeatureChangeEnum() == DataModelIds::FEAT_CHANGE_STATE_CHANGED) {
      krfnChange(false);
    }
  }
}
