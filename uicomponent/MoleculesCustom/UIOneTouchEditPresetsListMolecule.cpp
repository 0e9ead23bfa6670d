/*
 * Shows saved presets or one-touch settings in a list that it draws itself, with an edit and a
 * delete button below. initialize() builds the controls and fills the list by kind, and each row
 * points to an ItemData holding its source feature and disabled flag. handleMessage() routes draw,
 * measure and command messages, and a click in the list updates m_iSelected, which the edit and
 * delete requests read. These requests do not touch the rows: they write names and values into
 * data model features and then hand over to the event processor.
 */
#include "UIOneTouchEditPresetsListMolecule.h"

#include "ByteBuffer.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "FeatureId.h"
#include "Gdi.h"
#include "GdiExtText.h"
#include "GdiFonts.h"
#include "GdiDcState.h"
#include "GdiDrawText.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "Printer.h"
#include "ProductData.h"
#include "RegistryKey.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIButtonControl.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIListBoxControl.h"
#include "UIMenuMolecule.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "UiMenus.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace presetslist {

namespace DM = DataModelIds;

constexpr int kAppDefaultsText = 2486;
constexpr int kNoDescription = 2707;
constexpr int kEditText = 391, kDeleteText = 993, kEditIcon = 12211, kDeleteIcon = 12212;
constexpr int kEditPresetsDialog = 331, kEditOneTouchDialog = 332;

CXString Text(int i) { return TextResourceLoader::LoadStringW(static_cast<ULONGLONG>(i)); }

// Missing services count as an unsupported feature, so the setters below quietly do nothing in
// both cases.
bool Supported(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  return p != nullptr && p->IsFeatureSupported(kro, true);
}

void SetString(DataModelFeatureServices* p, DM::tagFeatureEnum eFeature, const CXString& krcs) {
  const SettingIdentifier ko(eFeature);
  if (Supported(p, ko)) p->GetStringFeature(ko).SetValue(krcs);
}

void SetOption(DataModelFeatureServices* p, DM::tagFeatureEnum eFeature, int iValue) {
  const SettingIdentifier ko(eFeature);
  if (Supported(p, ko)) p->GetOptionFeature(ko).SetValue(ValueId(static_cast<DM::tagValueEnum>(iValue)), true, false);
}

// The value of the feature whose display string is the name; 0 when none is.
int ValueNamed(DataModelFeatureServices* p, DM::tagFeatureEnum eFeature, const CXString& krcsName) {
  const SettingIdentifier ko(eFeature);
  if (!Supported(p, ko)) return 0;
  const OdqUniquePtr<const OptionCapability> kapo = p->GetOptionFeature(ko).GetOptionCapabilities();
  for (int i = 0; kapo && i < kapo->GetNumberOfValues(); ++i) {
    const ValueId& kro = kapo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId();
    // The first match wins, so of two values with the same display string the earlier one is
    // returned. Callers treat 0 as no match and then leave the current value alone.
    if (kro.GetDisplayString().Compare(krcsName) == 0) return static_cast<int>(kro.GetValueEnum());
  }
  return 0;
}

}  // namespace presetslist

UIOneTouchEditPresetsListMolecule::UIOneTouchEditPresetsListMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit) {
  if (m_pMoleculeData != nullptr) m_iKind = m_pMoleculeData->getKind();
  // The class name is spelled out because a virtual call in a constructor never reaches a further
  // derived class.
  UIOneTouchEditPresetsListMolecule::doConstruction();
}

UIOneTouchEditPresetsListMolecule::~UIOneTouchEditPresetsListMolecule() = default;

void UIOneTouchEditPresetsListMolecule::doConstruction() { m_size = SIZE{0, 100}; }

void UIOneTouchEditPresetsListMolecule::dump() const {}

// Null means that there is no list or no line; the edit and delete requests stop on it.
const UIOneTouchEditPresetsListMolecule::ItemData* UIOneTouchEditPresetsListMolecule::itemData(int iLine) const {
  if (!m_apoList || iLine < 0) return nullptr;
  return static_cast<const ItemData*>(m_apoList->getOptionData(iLine));
}

void UIOneTouchEditPresetsListMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips*) {
  using namespace presetslist;
  m_hwndDialog = hwndParent;
  m_hFont = hFont;
  // The list takes the base id itself, the edit button base + 5 and the delete button base + 6.
  // The WM_COMMAND handler relies on the same offsets, so change both places together.
  m_iBase = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(2, m_iKind, -1, -1) : 20;
  if (m_pServices == nullptr) return;
  // WS_VISIBLE is masked out, so the list stays hidden until setShow() shows it.
  m_apoList = std::make_unique<UIListBoxControl>(hwndParent, m_iBase, *m_pServices, hFont, m_location, SIZE{m_width, 100},
                                                 true, 0x40A10161u & ~static_cast<DWORD>(WS_VISIBLE), false);
  // Kind 106 lists the one-touch settings; any other kind lists the saved settings.
  fillList(m_iKind == 106 ? DM::FEAT_PRIV_1VODOR_SETTINGS : DM::FEAT_SAVED_SETTINGS);
  // The buttons start 109 below the top of the list, which is its height of 100 plus a gap of 9.
  // The delete button is 15 further right: the edit button's width of 11 plus a gap of 4.
  m_apoEdit = std::make_unique<UIButtonControl>(hwndParent, m_iBase + 5, *m_pServices, hFont,
                                                POINT{m_location.x, m_location.y + 109}, SIZE{11, 11}, false,
                                                static_cast<WORD>(kEditIcon));
  m_apoDelete = std::make_unique<UIButtonControl>(hwndParent, m_iBase + 6, *m_pServices, hFont,
                                                  POINT{m_location.x + 15, m_location.y + 109}, SIZE{11, 11}, false,
                                                  static_cast<WORD>(kDeleteIcon));
  m_apoEdit->setButtonDisplayName(Text(kEditText));
  m_apoDelete->setButtonDisplayName(Text(kDeleteText));
  m_apoList->setCurrentSelection(0);
  // Selection state and button state are set directly here, following the same path as a user's
  // click in the list.
  m_iSelected = 0;
  selectionChanged();
}

void UIOneTouchEditPresetsListMolecule::fillList(int iFeature) {
  using namespace presetslist;
  if (!m_apoList) return;
  // The rows go first because they hold pointers into m_vItems.
  m_apoList->clearOptions();
  m_vItems.clear();
  DataModelFeatureServices* p = m_pFeatureServices;
  // Adds a row and ties it to its ItemData. A row the list refuses (negative line) gets no item.
  // The list keeps the item's address, which itemData() and drawEntry() read back later, so the
  // items have to outlive their rows.
  auto add = [this](const CXString& krcs, bool fDisabled, int iListFeature) {
    const int kiLine = m_apoList->addOption(krcs);
    if (kiLine < 0) return;
    m_vItems.push_back(ItemData{kiLine, static_cast<uint8_t>(fDisabled ? 1 : 0), 0, iListFeature});
    m_apoList->setOptionData(kiLine, &m_vItems.back());
  };
  // Calls fn for each value of a feature; an unsupported feature or missing capabilities simply
  // contribute no rows.
  auto each = [p](const SettingIdentifier& kro, auto fn) {
    if (!Supported(p, kro)) return;
    const OdqUniquePtr<const OptionCapability> kapo = p->GetOptionFeature(kro).GetOptionCapabilities();
    for (int i = 0; kapo && i < kapo->GetNumberOfValues(); ++i) fn(kapo->GetOptionWithState(static_cast<unsigned int>(i)));
  };
  if (iFeature == DM::FEAT_PRIV_1VODOR_SETTINGS) {
    // The one-touch feature is addressed below the feature of the molecule's context, while the
    // saved settings further down are addressed on their own.
    SettingIdentifier o(m_context.GetFeatureIdWithContextRef());
    o.PushFeature(DM::FEAT_PRIV_1VODOR_SETTINGS);
    each(o, [&](const OptionWithState& kro) {
      add(kro.GetValueId().GetDisplayString(), kro.GetInterpretedState().IsDisabled(),
          DM::FEAT_PRIV_1VODOR_SETTINGS);
    });
    return;
  }
  each(SettingIdentifier(DM::FEAT_SAVED_SETTINGS), [&](const OptionWithState& kro) {
    const int kiValue = static_cast<int>(kro.GetValueId().GetValueEnum());
    // The driver defaults never get a row, so they can be neither edited nor deleted from here.
    if (kiValue == DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS) return;
    CXString cs = kro.GetValueId().GetDisplayString();
    // This row shows a text resource with its tokens replaced instead of the value's own name. The
    // shown text is remembered, because selectionChanged() and deleteRequest() recognise the row
    // by comparing with it.
    if (kiValue == DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS) {
      cs = Text(kAppDefaultsText);
      if (m_pStringGenerator != nullptr) cs = m_pStringGenerator->replaceTokens(u'%', cs);
      m_csAppDefaults = cs;
    }
    add(cs, kro.GetInterpretedState().IsDisabled(), DM::FEAT_SAVED_SETTINGS);
  });
  // Shared presets are listed only if every test passes: the allowed-settings feature is
  // unsupported, the user is an administrator, the printer is not a remote connection and the
  // share option is not hidden. Each later step can only turn the flag off. Without a printer name
  // the remote test is skipped and the flag stays as it was.
  bool fShared = !Supported(p, SettingIdentifier(DM::FEAT_APPLICATION_SAVED_SETTINGS_ALLOWED)) &&
                 User::IsUserAdmin();
  if (fShared) {
    CXString csPrinter;
    const SettingIdentifier koName(DM::FEAT_KVND_PRINTER_NAME);
    ValueId oName;
    if (Supported(p, koName) && p->GetOptionFeature(koName).GetValue(oName, DM::E_UNSUPPORTED_OK))
      csPrinter = oName.GetDisplayString();
    if (!csPrinter.IsEmpty()) {
      Printer oPrinter(csPrinter.GetLpcwstr(), false);
      fShared = !oPrinter.IsRemotePrinterConnection(csPrinter.GetLpcwstr());
    }
  }
  const SettingIdentifier koSharePreset(DM::FEAT_PRIV_UI_SELECT_SHARE_PRESET);
  if (fShared && Supported(p, koSharePreset)) {
    // Without capabilities there is no hidden state to read, and the flag keeps its value.
    if (const OdqUniquePtr<const OptionCapability> kapo = p->GetOptionFeature(koSharePreset).GetOptionCapabilities())
      fShared = !kapo->GetInterpretedState().IsHidden();
  }
  if (fShared)
    each(SettingIdentifier(DM::FEAT_SHARED_SAVED_SETTINGS), [&](const OptionWithState& kro) {
      add(kro.GetValueId().GetDisplayString(), kro.GetInterpretedState().IsDisabled(),
          DM::FEAT_SHARED_SAVED_SETTINGS);
    });
}

void UIOneTouchEditPresetsListMolecule::activate() { setShow(m_fShown); }

void UIOneTouchEditPresetsListMolecule::setShow(bool fShow) {
  // Stored before the check for the list, so that a request made before initialize() is still
  // applied by activate().
  m_fShown = fShow;
  if (!m_apoList) return;
  ShowWindow(m_apoList->getHwnd(), fShow ? SW_SHOW : SW_HIDE);
  if (fShow) InvalidateRect(m_apoList->getHwnd(), nullptr, TRUE);
}

void UIOneTouchEditPresetsListMolecule::setLocation(POINT ptLocation) {
  // The list is moved by a distance, not to a position, so the offset is computed from the old
  // m_location before the base class gets the new one. Going from (10, 20) to (15, 50) moves it by
  // (5, 30).
  const POINT kptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  UIMolecule::setLocation(ptLocation);
  if (m_apoList) m_apoList->move(kptOffset, false);
}

void UIOneTouchEditPresetsListMolecule::selectionChanged() {
  if (!m_apoList || !m_apoEdit) return;
  // The application defaults cannot be edited. If no such row was added, m_csAppDefaults is empty
  // and the edit button stays enabled.
  const bool kfAppDefaults = !m_csAppDefaults.IsEmpty() && m_iSelected >= 0 &&
                             m_apoList->getOptionText(m_iSelected).Compare(m_csAppDefaults) == 0;
  m_apoEdit->setEnable(!kfAppDefaults);
}

// Looks up the stored icon and description of a preset by its name. Shared presets are read from
// the printer's data, all others from the current user's registry. The result is false, with an
// empty description, when nothing is stored. The icon is written only on the registry path, so the
// caller passes in an empty string.
bool UIOneTouchEditPresetsListMolecule::readDescription(const CXString& krcsName, int64_t llFeature, CXString& rcsIcon,
                                                        CXString& rcsDescription) {
  using namespace presetslist;
  const CXString kcsProduct = m_pProductData != nullptr ? m_pProductData->GetPrinterProductUniqueId() : CXString();
  // The key ends in the product's unique id, so the same preset name can have a different
  // description for each product.
  const CXString kcsKey = CXString(llFeature == DM::FEAT_PRIV_1VODOR_SETTINGS ? u"1VodorSettingsDesc\\"
                                                                                   : u"NamedSettingsDesc\\") +
                          kcsProduct;
  CXString csText;
  bool fFound = false;
  if (llFeature != DM::FEAT_SHARED_SAVED_SETTINGS) {
    RegistryKey oRoot(Hkey_Current_User);
    LONG lStatus = 0;
    if (std::unique_ptr<RegistryKey> apoKey = RegistryKey::CreateRegistryKey(oRoot, kcsKey, 0x20019, lStatus, false)) {
      // The marker is returned when the value does not exist, so bytes equal to it are treated as
      // nothing stored.
      const ByteBuffer kbufDefault(CXString(u"Not Found"));
      const ByteBuffer kbuf = apoKey->GetBytesValue(krcsName, kbufDefault);
      if (!kbuf.empty() && !(kbuf == kbufDefault)) {
        csText = UIMenuMolecule::descriptionFromBytes(kbuf.data(), kbuf.size());
        // The helper leaves what follows the tab: the icon is read here.
        const size_t kcch = kbuf.size() / 2;
        // Rebuilds the UTF-16 text from byte pairs, low byte first: 0x41 0x00 becomes "A". Halving
        // the size drops an odd last byte.
        CXString csAll;
        for (size_t u = 0; u < kcch; ++u)
          csAll += static_cast<char16_t>(kbuf.data()[2 * u] | (kbuf.data()[2 * u + 1] << 8));
        // The part before the tab is the icon, so "12", a tab and "Note" give the icon "12".
        // Without a tab the icon is empty, but the entry still counts as found.
        const int kiTab = csAll.Find(u'\t');
        rcsIcon = kiTab >= 0 ? csAll.Left(kiTab) : CXString();
        fFound = true;
      }
    }
  } else {
    ValueId oName;
    const SettingIdentifier koName(DM::FEAT_KVND_PRINTER_NAME);
    if (Supported(m_pFeatureServices, koName) && m_pFeatureServices->GetOptionFeature(koName).GetValue(oName, DM::E_UNSUPPORTED_OK)) {
      Printer oPrinter(oName.GetDisplayString().GetLpcwstr(), false);
      if (HANDLE h = oPrinter.GetPrinterHandle(false)) {
        oPrinter.Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
            h, kcsKey.GetLpcwstr(), krcsName.GetLpcwstr());
        // The call leaves its result in the printer object; a size of zero or a null pointer means
        // that the preset has no stored data.
        if (oPrinter.GetPrinterDataSize() != 0 && oPrinter.GetPrinterDataPtr() != nullptr) {
          csText = UIMenuMolecule::descriptionFromBytes(oPrinter.GetPrinterDataPtr(), oPrinter.GetPrinterDataSize());
          fFound = true;
        }
      }
    }
  }
  rcsDescription = csText;
  return fFound;
}

// Copies the selected preset into the features the edit dialog works on, then opens the dialog.
// The features have to be set first, since the dialog is calculated and displayed by the last
// call.
void UIOneTouchEditPresetsListMolecule::editRequest(HWND hwnd) {
  using namespace presetslist;
  const ItemData* kp = itemData(m_iSelected);
  if (kp == nullptr) return;
  DataModelFeatureServices* p = m_pFeatureServices;
  const CXString kcsName = m_apoList->getOptionText(m_iSelected);
  SetString(p, DM::FEAT_PRIV_UI_NEW_NAME, kcsName);
  CXString csIcon, csDescription;
  readDescription(kcsName, kp->llFeature, csIcon, csDescription);
  if (!csIcon.IsEmpty()) {
    // At most nine characters are accepted because 999999999 still fits an int. "12211" builds up
    // as 1, 12, 122, 1221, 12211. One character that is not a digit ends the loop and the icon
    // feature is left unchanged.
    bool fNumber = csIcon.GetLength() <= 9;
    int iIcon = 0;
    for (int i = 0; fNumber && i < csIcon.GetLength(); ++i) {
      fNumber = csIcon.GetAt(i) >= u'0' && csIcon.GetAt(i) <= u'9';
      iIcon = iIcon * 10 + (csIcon.GetAt(i) - u'0');
    }
    const SettingIdentifier koIcon(DM::FEAT_PRIV_UI_SELECT_SAVEAS_ONETOUCH_CHANGE_ICON);
    if (fNumber && Supported(p, koIcon)) p->GetIntegerFeature(koIcon).SetValue(iIcon);
  }
  // A preset without a description gets the placeholder text, so the description feature is not
  // set to the empty string read from storage.
  if (csDescription.IsEmpty()) csDescription = Text(kNoDescription);
  SetString(p, DM::FEAT_PRIV_UI_NEW_DESCRIPTION, csDescription);
  int iDialog = kEditOneTouchDialog;
  // For kind 105 the name and share state are written twice, as current and as previous values, so
  // the starting state stays known after the current ones change. Other kinds select the one-touch
  // value with this name instead and keep the other dialog.
  if (m_iKind == 105) {
    SetString(p, DM::FEAT_PRIV_UI_PREVIOUS_PRESET_NAME, kcsName);
    const bool kfShared = kp->llFeature == DM::FEAT_SHARED_SAVED_SETTINGS;
    SetOption(p, DM::FEAT_PRIV_UI_SELECT_SHARE_PRESET, kfShared ? DM::VAL_PRIV_UI_SELECT_SHARE_PRESET_ON : DM::VAL_PRIV_UI_SELECT_SHARE_PRESET_OFF);
    SetOption(p, DM::FEAT_PRIV_UI_PREVIOUS_SHARE_PRESET, kfShared ? DM::VAL_PRIV_UI_PREVIOUS_SHARE_PRESET_ON : DM::VAL_PRIV_UI_PREVIOUS_SHARE_PRESET_OFF);
    iDialog = kEditPresetsDialog;
  } else if (const int kiValue = ValueNamed(p, DM::FEAT_PRIV_1VODOR_SETTINGS, kcsName); kiValue != 0) {
    SetOption(p, DM::FEAT_PRIV_1VODOR_SETTINGS, kiValue);
  }
  if (m_pEventProcessor != nullptr) m_pEventProcessor->calculateAndDisplayDialog(iDialog, getContext(), hwnd);
}

void UIOneTouchEditPresetsListMolecule::deleteRequest(HWND hwnd) {
  using namespace presetslist;
  const ItemData* kp = itemData(m_iSelected);
  if (kp == nullptr) return;
  DataModelFeatureServices* p = m_pFeatureServices;
  CXString csName = m_apoList->getOptionText(m_iSelected);
  if (m_iKind == 105) {
    // The row shows the replaced text, which is not the name of the value, so it is mapped back to
    // the value's own display string before it is passed on.
    if (!m_csAppDefaults.IsEmpty() && csName.Compare(m_csAppDefaults) == 0)
      csName = ValueId(DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS).GetDisplayString();
    SetString(p, DM::FEAT_PRIV_UI_PREVIOUS_PRESET_NAME, csName);
  } else if (const int kiValue = ValueNamed(p, DM::FEAT_PRIV_1VODOR_SETTINGS, csName); kiValue != 0) {
    SetOption(p, DM::FEAT_PRIV_1VODOR_SETTINGS, kiValue);
  }
  // The feature stored with the row tells which list the entry belongs to; kind 105 can mix saved
  // and shared presets in one list.
  const SettingIdentifier koList(static_cast<DM::tagFeatureEnum>(static_cast<int>(kp->llFeature)));
  // The removal is asked about first (No sends nothing).
  if (m_pEventProcessor != nullptr)
    m_pEventProcessor->notifyDataModel(static_cast<ButtonAction>(17), koList, nullptr,
                                       m_hwndDialog != nullptr ? m_hwndDialog : hwnd);
}

// Paints one row: background, text, then a frame if selected or a separating line if not. The
// device context's colours, pen and background are put back before returning.
void UIOneTouchEditPresetsListMolecule::drawEntry(const DRAWITEMSTRUCT& kr) {
  const auto* kp = reinterpret_cast<const ItemData*>(kr.itemData);
  RECT rcText = kr.rcItem;
  rcText.left += 3;
  rcText.top += 3;
  // Keeps part of the right side free of text: a row from 0 to 120 has its text between 3 and 100.
  rcText.right -= kr.rcItem.right / 6;
  // Windows sends item id -1 for an empty list box. A pure focus change draws nothing either.
  if (static_cast<int>(kr.itemID) == -1 || (kr.itemAction != ODA_DRAWENTIRE && kr.itemAction != ODA_SELECT)) return;
  const bool kfSelected = (kr.itemState & ODS_SELECTED) != 0 || (kr.itemAction & ODA_FOCUS) != 0 || (kr.itemState & ODS_FOCUS) != 0;
  COLORREF crText = 0, crBack = GetBkColor(kr.hDC);
  // Disabled comes before selected, so a disabled row keeps grey text on the current background
  // even when selected; only its frame then shows the selection.
  if (kp != nullptr && kp->bDisabled != 0) {
    crText = GetSysColor(COLOR_GRAYTEXT);
  } else if (kfSelected) {
    crText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    crBack = GetSysColor(COLOR_HIGHLIGHT);
  } else {
    crText = GetSysColor(COLOR_MENUTEXT);
    // The standard light grey menu colour is replaced by white, while any other menu colour is
    // used as it is.
    crBack = GetSysColor(COLOR_MENU) == RGB(240, 240, 240) ? RGB(255, 255, 255) : GetSysColor(COLOR_MENU);
  }
  const COLORREF kcrOldText = SetTextColor(kr.hDC, crText), kcrOldBack = SetBkColor(kr.hDC, crBack);
  // With ETO_OPAQUE and no text this only fills the row with the background colour, so SetBkColor
  // has to come before it.
  ExtTextOutW(kr.hDC, 0, 0, ETO_OPAQUE, &kr.rcItem, nullptr, 0, nullptr);
  const CXString kcs = m_apoList ? m_apoList->getOptionText(static_cast<int>(kr.itemID)) : CXString();
  RECT rc = rcText;
  DrawTextW(kr.hDC, kcs.GetLpcwstr(), kcs.GetLength(), &rc, DT_WORD_ELLIPSIS | DT_EDITCONTROL | DT_NOPREFIX);
  HPEN hPen = CreatePen(PS_SOLID, 1, kfSelected ? RGB(0, 120, 215) : RGB(192, 192, 192));
  HGDIOBJ hOld = SelectObject(kr.hDC, hPen);
  const RECT& krc = kr.rcItem;
  if (kfSelected) {
    MoveToEx(kr.hDC, krc.left, krc.top, nullptr);
    // LineTo leaves out its end point, so the four lines join by each starting where the last one
    // stopped. In a row from 0 to 34 the frame's lower edge is at 32, the separator of an
    // unselected row at 33.
    LineTo(kr.hDC, krc.right - 1, krc.top);
    LineTo(kr.hDC, krc.right - 1, krc.bottom - 2);
    LineTo(kr.hDC, krc.left, krc.bottom - 2);
    LineTo(kr.hDC, krc.left, krc.top);
  } else {
    MoveToEx(kr.hDC, krc.left, krc.bottom - 1, nullptr);
    LineTo(kr.hDC, krc.right, krc.bottom - 1);
  }
  // The old pen goes back first, because a pen must not be deleted while it is selected into a
  // device context.
  SelectObject(kr.hDC, hOld);
  DeleteObject(hPen);
  SetTextColor(kr.hDC, kcrOldText);
  SetBkColor(kr.hDC, kcrOldBack);
}

// Returns true only for messages it has handled for its own list and buttons. Before the list
// exists it handles nothing.
bool UIOneTouchEditPresetsListMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (!m_apoList) return false;
  switch (krMessage.message) {
    case WM_DRAWITEM: {
      const auto* kp = reinterpret_cast<const DRAWITEMSTRUCT*>(krMessage.lParam);
      if (kp == nullptr || static_cast<int>(kp->CtlID) != m_apoList->getId() || kp->itemData == 0) return false;
      drawEntry(*kp);
      return true;
    }
    case WM_MEASUREITEM: {
      auto* kp = reinterpret_cast<MEASUREITEMSTRUCT*>(krMessage.lParam);
      if (kp == nullptr || static_cast<int>(kp->CtlID) != m_apoList->getId()) return false;
      // This height remains if there is no device context or the measurement fails.
      m_iTextHeight = 13;
      if (HDC hdc = GetDC(m_hwndDialog)) {
        // Measuring needs the list's own font in the context, so a failed selection skips it. The
        // previous font is restored before the context is released.
        HGDIOBJ hOld = m_hFont != nullptr ? SelectObject(hdc, m_hFont) : nullptr;
        SIZE size{};
        if ((m_hFont == nullptr || hOld != nullptr) && GetTextExtentPoint32W(hdc, u"A", 1, &size)) m_iTextHeight = size.cy;
        if (hOld != nullptr) SelectObject(hdc, hOld);
        ReleaseDC(m_hwndDialog, hdc);
      }
      m_iHalfTextHeight = m_iTextHeight / 2;
      // A text height of 16 gives 16 + 8 + 10 = 34; the fallback of 13 gives 13 + 6 + 10 = 29, as
      // the half is rounded down.
      m_iItemHeight = m_iTextHeight + m_iHalfTextHeight + 10;
      kp->itemHeight = static_cast<UINT>(m_iItemHeight);
      krMessage.result = TRUE;
      return true;
    }
    case WM_COMMAND: {
      const int kiId = LOWORD(krMessage.wParam);
      if (kiId == m_apoList->getId() && HIWORD(krMessage.wParam) == LBN_SELCHANGE) {
        const int kiNow = m_apoList->getCurrentSelection(true);
        // If the list reports no selection, the previous row is selected again and m_iSelected
        // keeps its value, so a negative index is never stored here.
        if (kiNow < 0)
          m_apoList->setCurrentSelection(m_iSelected);
        else
          m_iSelected = kiNow;
        selectionChanged();
        return true;
      }
      if (kiId == m_iBase + 5) {
        editRequest(krMessage.hwnd);
        return true;
      }
      if (kiId == m_iBase + 6) {
        deleteRequest(krMessage.hwnd);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}
