/*
 * Maintains the e-mail addresses for the fax confirmation sheet in one edit field, typed by hand
 * or picked from a phonebook dialog. initialize loads the stored addresses or shows a prompt in
 * their place, and m_fTextPresent tells the two apart for the methods that read the text. Typed
 * text passes through handleMessage into m_csAddresses, with m_csLastAccepted as the state to
 * return to when a character is refused. validateData checks the addresses and commitData writes
 * them to the data model. While active, the molecule also reacts to the phonebook event and to
 * changes of the confirmation option.
 */
#include "UIZEVOzeEmailRecipientsMolecule.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeNotification.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIEditControl.h"
#include "UIEntryDefinitionRecords.h"
#include "UIEventProcessor.h"
#include "UiDialogs.h"
#include "UiRangeControls.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
enum : int {
  kErKind = 56,
  kErEditKind = 9,
  kErPhonebookDialog = 312,
  kErPrompt = 1416,
};
constexpr DM::EventEnum keErAddFromPhonebook = static_cast<DM::EventEnum>(21191);

SettingIdentifier ErAt(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}
UINT ErRtl() { return TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u; }
CXString ErEditText(HWND hwnd) {
  const int kiLength = static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
  // The extra element holds the terminating zero, which the size given to GetWindowTextW includes.
  // An empty field thus still gets a buffer of one character.
  std::vector<WCHAR> v(static_cast<size_t>(std::max(kiLength, 0)) + 1, 0);
  GetWindowTextW(hwnd, v.data(), static_cast<int>(v.size()));
  return CXString(v.data());
}
}  // namespace

// Comma, semicolon and blank have to be in this set, because validateData accepts them as
// separators and the phonebook handler inserts a semicolon and a blank itself.
const char16_t UIZEVOzeEmailRecipientsMolecule::kszAllowedCharacters[] =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@.!#$%&'*+-/=?^_`{|}~()<>@,;: \\\"[]";

UIZEVOzeEmailRecipientsMolecule::UIZEVOzeEmailRecipientsMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit) {
  UIZEVOzeEmailRecipientsMolecule::doConstruction();
}

UIZEVOzeEmailRecipientsMolecule::~UIZEVOzeEmailRecipientsMolecule() = default;

void UIZEVOzeEmailRecipientsMolecule::doConstruction() { m_size = SIZE{0, 11}; }

void UIZEVOzeEmailRecipientsMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIZEVOzeEmailRecipientsMolecule dump");
  dumpFrame("UIZEVOzeEmailRecipientsMolecule", __FILE__, DebugMessageCategories::guidll, nullptr,
            {static_cast<const UIMessageHandler*>(m_apoEdit.get())});
}

void UIZEVOzeEmailRecipientsMolecule::setLocation(POINT ptLocation) {
  // The edit is moved by a distance, not to a position: going from (10, 20) to (15, 20) passes (5,
  // 0). The distance must be worked out before m_location is overwritten.
  const POINT kptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  if (m_apoEdit) m_apoEdit->move(kptOffset, false);
}

// Decides both whether the edit is enabled and whether validateData checks anything. An
// unsupported option counts as not sent by e-mail.
bool UIZEVOzeEmailRecipientsMolecule::sentByEmail() const {
  if (m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(
          ErAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET}), true))
    return false;
  return static_cast<int>(
             m_pFeatureServices
                 ->GetOptionFeature(ErAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET}))
                 .GetValue()
                 .GetValueEnum()) == DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_EMAIL;
}

void UIZEVOzeEmailRecipientsMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips*) {
  m_hwndParent = hwndParent;
  m_iControlId = m_pControlIdGenerator != nullptr
                     ? m_pControlIdGenerator->getBaseControlId(DM::FEAT_RECIPIENTS_COL, kErKind, -1, -1)
                     : 0;
  if (m_pMoleculeData != nullptr && m_pServices != nullptr) {
    for (const auto& krap : m_pMoleculeData->getControls()) {
      if (krap->getKind() != kErEditKind) {
        reportUnknownControl(u"UIZEVOzeRecipientsMolecule");
        continue;
      }
      const auto* kpEdit = static_cast<const UIEditRecord*>(krap->record().pKindRecord);
      m_pEditData = krap.get();
      // Without an edit record the height falls back to 11, the same as in doConstruction, and
      // styles, options and text limit to 0.
      m_apoEdit = std::make_unique<UIEditControl>(
          hwndParent, m_iControlId, *m_pServices, hFont, m_location, SIZE{m_width, kpEdit != nullptr ? kpEdit->iHeight : 11},
          kpEdit != nullptr ? kpEdit->uStyle : 0u, kpEdit != nullptr ? kpEdit->uOptions : 0u,
          static_cast<UINT>(kpEdit != nullptr && kpEdit->iTextLimit > 0 ? kpEdit->iTextLimit : 0), CXString(), true);
    }
  }
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->GetStringFeature(ErAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_CONFIRMATION_SHEET_EMAIL}))
        .GetValue(m_csAddresses, DM::E_UNSUPPORTED_OK);
  // The loaded text is the first state to fall back on, should the very first typed character be
  // refused.
  m_csLastAccepted = m_csAddresses;
  if (m_apoEdit) {
    // m_fTextPresent is not set in this branch, so that handleMessage, commitData and validateData
    // don't take the prompt for addresses.
    if (m_csAddresses.IsEmpty()) {
      SetWindowTextW(m_apoEdit->getHwnd(), TextResourceLoader::LoadStringW(kErPrompt).GetLpcwstr());
    } else {
      m_fTextPresent = true;
      SetWindowTextW(m_apoEdit->getHwnd(), m_csAddresses.GetLpcwstr());
    }
    m_apoEdit->setEnable(sentByEmail());
  } else {
    m_fTextPresent = !m_csAddresses.IsEmpty();
  }
  // Set last, so that a focus message arriving during the setup doesn't wipe the prompt.
  m_fInitialized = true;
}

bool UIZEVOzeEmailRecipientsMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_COMMAND || !m_apoEdit || LOWORD(krMessage.wParam) != m_iControlId) return false;
  const WORD kwCode = HIWORD(krMessage.wParam);
  if (kwCode == EN_SETFOCUS) {
    // The first focus removes the prompt. The flag is raised only after the clearing, so an
    // EN_CHANGE caused by it is still ignored below. m_fSupported comes from needsToExist, which
    // must have run before.
    if (m_fSupported && m_fInitialized && !m_fTextPresent) {
      SetWindowTextW(m_apoEdit->getHwnd(), u"");
      m_fTextPresent = true;
    }
    return false;
  }
  if (kwCode != EN_CHANGE || !m_fTextPresent) return false;
  m_csAddresses = ErEditText(m_apoEdit->getHwnd());
  const std::u16string kstrAllowed(kszAllowedCharacters);
  // The whole text is checked on each change, not just the last key, so pasted text is covered as
  // well.
  for (const char16_t* p = m_csAddresses.GetLpcwstr(); *p != 0; ++p) {
    if (kstrAllowed.find(*p) != std::u16string::npos) continue;
    DWORD dwStart = 0;
    // The caret is read before the text is put back, as replacing the text loses it.
    SendMessageW(m_apoEdit->getHwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), 0);
    Beep(1000, 200);
    // The rejected text never stays: the last accepted one comes back.
    m_csAddresses = m_csLastAccepted;
    SetWindowTextW(m_apoEdit->getHwnd(), m_csLastAccepted.GetLpcwstr());
    // If a refused character is typed after two accepted ones, the caret stands at 3 and goes back
    // to 2. The message is posted so that it takes effect after the current one has been dealt
    // with.
    const int kiCaret = static_cast<int>(dwStart) - 1;
    PostMessageW(m_apoEdit->getHwnd(), EM_SETSEL, static_cast<WPARAM>(kiCaret), static_cast<LPARAM>(kiCaret));
    return true;
  }
  m_csLastAccepted = m_csAddresses;
  return false;
}

// Both branches have to name the same event, setting and priorities, or a registration would
// outlive deactivate.
void UIZEVOzeEmailRecipientsMolecule::observe(bool fRegister) {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  if (fRegister) {
    m_pFeatureServices->RegisterObserver(*this, EventId(keErAddFromPhonebook), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    m_pFeatureServices->RegisterObserver(
        *this, koCurrent, ErAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET}),
        DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  } else {
    m_pFeatureServices->UnregisterObserver(*this, EventId(keErAddFromPhonebook), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    m_pFeatureServices->UnregisterObserver(
        *this, koCurrent, ErAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET}),
        DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

void UIZEVOzeEmailRecipientsMolecule::activate() { observe(true); }
void UIZEVOzeEmailRecipientsMolecule::deactivate() { observe(false); }

int UIZEVOzeEmailRecipientsMolecule::needsToExist() {
  // A positive answer is remembered, while a negative one is asked for again at the next call.
  if (!m_fSupported && m_pFeatureServices != nullptr)
    m_fSupported = m_pFeatureServices->IsFeatureSupported(
        ErAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_CONFIRMATION_SHEET_EMAIL}), true);
  return m_fSupported ? 1 : 0;
}

void UIZEVOzeEmailRecipientsMolecule::commitData() {
  if (m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(ErAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_CONFIRMATION_SHEET_EMAIL}),
                                              true))
    return;
  // The prompt is the edit's text, never the model's.
  m_pFeatureServices->GetStringFeature(ErAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_CONFIRMATION_SHEET_EMAIL}))
      .SetValue(m_fTextPresent ? m_csAddresses : CXString());
}

bool UIZEVOzeEmailRecipientsMolecule::validateData() {
  // An edit that isn't in use must not block the user, whatever it contains.
  if (!sentByEmail()) return true;
  const CXString kcsAddresses = m_fTextPresent ? m_csAddresses : CXString();
  if (kcsAddresses.IsEmpty() || kcsAddresses.IsBlank()) {
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBoxW(m_hwndParent, TextResourceLoader::LoadStringW(4596).GetLpcwstr(),
                TextResourceLoader::LoadStringW(3864).GetLpcwstr(), MB_OK | MB_ICONEXCLAMATION | ErRtl());
    return false;
  }
  // Brings all separators to single semicolons: "x, y;" first yields "x;y;", since the blank after
  // the comma is dropped as a repeat, and the trailing semicolon is then removed, leaving "x;y".
  std::u16string strList;
  for (const char16_t* p = kcsAddresses.GetLpcwstr(); *p != 0; ++p) {
    const char16_t kc = (*p == u',' || *p == u' ') ? u';' : *p;
    if (kc == u';' && (strList.empty() || strList.back() == u';')) continue;
    strList.push_back(kc);
  }
  while (!strList.empty() && strList.back() == u';') strList.pop_back();
  size_t n = 0;
  while (n < strList.size()) {
    // For "x;y" the first pass finds the semicolon at 1, takes "x" and continues at 2; the second
    // finds none, takes "y" and sets n to the length, which ends the loop.
    const size_t kn = strList.find(u';', n);
    const std::u16string kstrToken = strList.substr(n, kn == std::u16string::npos ? std::u16string::npos : kn - n);
    n = kn == std::u16string::npos ? strList.size() : kn + 1;
    if (OrdanUtilities::IsEmailAddressValid(kstrToken.c_str())) continue;
    const CXString kcsMessage =
        CXString::FormatString(TextResourceLoader::LoadStringW(4594).GetLpcwstr(), kstrToken.c_str());
    MessageBeep(MB_ICONEXCLAMATION);
    // No ends the validation with a failure. Otherwise the doubtful address is kept and the next
    // one is checked, so there can be one question per address.
    if (MessageBoxW(m_hwndParent, kcsMessage.GetLpcwstr(), TextResourceLoader::LoadStringW(4595).GetLpcwstr(),
                    MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL | ErRtl()) == IDNO)
      return false;
  }
  return true;
}

void UIZEVOzeEmailRecipientsMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // Events and setting changes come through the same entry; an event is finished here, whereas
  // setting changes arrive in a bundle.
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    if (kpoEvent->GetEventId().GetEventEnum() == keErAddFromPhonebook) ProcessAddFromPhonebookEvent();
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr || !m_apoEdit) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    // Only the confirmation option of the current settings matters. Its value is then read afresh
    // by sentByEmail rather than taken from the notification.
    if (kp != nullptr && kp->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CURRENT &&
        static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum()) ==
            DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET)
      m_apoEdit->setEnable(sentByEmail());
  }
}

void UIZEVOzeEmailRecipientsMolecule::ProcessAddFromPhonebookEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Add From Phonebook button");
  if (m_pFeatureServices == nullptr || m_pEventProcessor == nullptr ||
      !m_pEventProcessor->displayDialog(kErPhonebookDialog, m_pFeatureServices->GetFeatures(), m_hwndParent))
    return;
  ListOfValuesRef oPicked =
      m_pFeatureServices->GetListOfValues(ErAt({DM::FEAT_PRIV_ZEVOZE_EMAIL_CONFIRMATION_EMAIL_COL}));
  if (!oPicked.IsSpecified()) return;
  // While the prompt is showing, no address counts as entered, so the picked ones start from an
  // empty text.
  if (!m_fTextPresent) m_csAddresses.Empty();
  for (unsigned int ui = 0; ui < oPicked.GetNumItems(); ++ui) {
    const ListOfFeaturesRef koItem = oPicked.GetListOfFeatures(ui);
    CXString csAddress, csName;
    koItem.GetStringFeatureFromContext(ErAt({DM::FEAT_RECIPIENT_EMAIL_ADDRESS}))
        .GetValue(csAddress, DM::E_UNSUPPORTED_OK);
    csAddress.MakeLower();
    // The search covers the text built so far, so an address picked twice in the same dialog is
    // noticed too. Answering No skips just this address.
    if (m_csAddresses.Find(csAddress.GetLpcwstr()) >= 0) {
      koItem.GetStringFeatureFromContext(ErAt({DM::FEAT_RECIPIENT_NAME}))
          .GetValue(csName, DM::E_UNSUPPORTED_OK);
      const CXString kcsMessage = CXString::FormatString(TextResourceLoader::LoadStringW(4593).GetLpcwstr(),
                                                         csAddress.GetLpcwstr(), csName.GetLpcwstr());
      MessageBeep(MB_ICONEXCLAMATION);
      if (MessageBoxW(m_hwndParent, kcsMessage.GetLpcwstr(), TextResourceLoader::LoadStringW(3614).GetLpcwstr(),
                      MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL | ErRtl()) == IDNO)
        continue;
    }
    if (!m_csAddresses.IsEmpty()) m_csAddresses += CXString(u"; ");
    m_csAddresses += csAddress;
  }
  // If nothing was added to an empty text, the prompt stays. Otherwise the flag and the accepted
  // text are updated before the edit is written, so that handleMessage finds them current when the
  // change is reported.
  if (!m_csAddresses.IsEmpty()) {
    m_fTextPresent = true;
    m_csLastAccepted = m_csAddresses;
    if (m_apoEdit) SetWindowTextW(m_apoEdit->getHwnd(), m_csAddresses.GetLpcwstr());
  }
  // Emptied once the picks are taken over, so that they aren't added again after the next dialog.
  oPicked.DeleteAllItems();
}
