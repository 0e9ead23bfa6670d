/*
 * Drives a pop-up dialog from two sides, window messages and data model events. The constructor
 * builds the molecules, and WM_INITDIALOG sizes the window, creates its controls and registers the
 * dialog as an observer. After that handleMessage deals with the closing commands itself and
 * offers what is left to the molecules until one takes it. Changes made meanwhile only set a flag,
 * which onOk turns into an event after its checks have passed. ProcessNotification answers
 * requests to validate, restore defaults or show help, the last two only when they name this
 * dialog's window.
 */
#include "UIPopupDialog.h"

#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "UIEventIds.h"
#include "DialogConversion.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "HotKeyHandler.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "SettingIdentifier.h"
#include "TextResourceLoader.h"
#include "UIDescriptors.h"
#include "UIDialogProcedure.h"
#include "UIDoNotShowProcessor.h"
#include "UIEventProcessor.h"
#include "UILayoutManager.h"
#include "UIMolecule.h"
#include "UIPasscodeHelper.h"
#include "UIServices.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace popupdialog {

namespace DM = DataModelIds;
// Registering and unregistering both pass this priority along with the event, so the two calls
// stay a matching pair.
constexpr unsigned int kEventPriority = DM::OBSERVER_PRIORITY_EVENT_DEFAULT;
// The constructor registers nothing; WM_INITDIALOG and the destructor both walk this list. An
// event added here also needs its branch in ProcessNotification.
constexpr DM::EventEnum kaObservedEvents[] = {DM::EVENT_DRIVER_UI_VALIDATE, DM::EVENT_DRIVER_UI_DEFAULT,
                                              DM::EVENT_DRIVER_UI_HELP};
constexpr UINT kOkButtonText = 3705;
constexpr int kCommandOkWithoutChecks = 1000;


// The secure-print (66) and saved-job (72, 83) dialogs close only when the
// two typings of the passcode agree and obey the device's rules.
bool PasscodeConfirmed(int32_t iDialog, UIEventProcessor* pEvents, DataModelFeatureServices* p, HWND hwnd) {
  // True means there is no objection: other dialogs, and a dialog without feature services, pass
  // unchecked.
  if ((iDialog != 66 && iDialog != 72 && iDialog != 83) || p == nullptr) return true;
  const bool kfSaved = iDialog != 66;
  // The saved-job passcode lies two levels deep, under the job's save disposition and its save
  // info, while the secure-print passcode is a feature of its own.
  const SettingIdentifier koPasscode = kfSaved ? SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_PASSWORD) : SettingIdentifier(DM::FEAT_JOB_PASSWORD);
  const SettingIdentifier koEntry(kfSaved ? DM::FEAT_PRIV_UI_SAVE_PASSCODE : DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE);
  // Where either typing has no supported feature there are no two values to compare, so OK is not
  // held up.
  if (!p->IsFeatureSupported(koPasscode, true) || !p->IsFeatureSupported(koEntry, true)) return true;
  ByteBuffer bufPasscode, bufEntry;
  p->GetBytesFeature(koPasscode).GetValue(bufPasscode, DM::E_UNSUPPORTED_OK);
  p->GetBytesFeature(koEntry).GetValue(bufEntry, DM::E_UNSUPPORTED_OK);
  UIPasscodeHelper oHelper(pEvents, p, koPasscode, hwnd);
  // The helper also tells the user what is wrong, so onOk can simply return false and leave the
  // dialog open.
  return oHelper.validatePasscodeConfirmationAndNotifyUserOfProblems(bufEntry, bufPasscode, iDialog);
}

}  // namespace popupdialog

UIPopupDialog::UIPopupDialog(const UIPopupDialogParams& krParams)
    : UIMoleculeContainer(krParams.pFeatureServices, krParams.pStringGenerator, krParams.pEventProcessor,
                          krParams.pServices, krParams.oFeaturePath, krParams.pProductData, 500),
      m_pvCustomData(krParams.pvCustomData),
      m_fRunAsDialog(krParams.fRunAsDialog) {
  m_pContainerData = krParams.pContainerData;
  // Without container data there is nothing to build; the methods that read it later test the
  // pointer for that reason.
  if (m_pContainerData == nullptr) return;
  m_iNumber = m_pContainerData->getNumber();
  // Size, settings and layout are needed only for a dialog that will be shown. Otherwise just the
  // molecules exist and m_oSettings starts empty.
  if (krParams.fBuildForDisplay) {
    const UIContainerRecord& kr = m_pContainerData->record();
    m_iWidth = kr.iWidth;
    m_iHeight = kr.iHeight;
    m_iLayoutOffset1 = kr.iLayoutOffset1;
    m_iLayoutOffset2 = kr.iLayoutOffset2;
    buildMolecules(*m_pContainerData);
    // Has to follow buildMolecules, because the settings are gathered from the finished container.
    collectSettings(m_oSettings);
    UILayoutManager::layoutMolecules(*this, UILayoutManager::LAYOUT_DIALOG_MODE, nullptr);
    m_hwndParent = krParams.hwndParent;
  } else {
    buildMolecules(*m_pContainerData);
  }
}

// Unregisters only what WM_INITDIALOG registered, so that no event reaches a destroyed dialog. The
// feature services must still exist at this point.
UIPopupDialog::~UIPopupDialog() {
  if (m_fRegistered && m_pFeatureServices != nullptr)
    for (popupdialog::DM::EventEnum e : popupdialog::kaObservedEvents) m_pFeatureServices->UnregisterObserver(*this, EventId(e), popupdialog::kEventPriority);
}

// Kinds 3 and 4 make onOk refuse while a molecule is invalid; each kind except 3 sends the invalid
// count to observers. Kind 4 thus does both, and the 0 given without container data only reports.
int32_t UIPopupDialog::validationKind() const {
  return m_pContainerData != nullptr ? m_pContainerData->record().iValidation : 0;
}

// Goes on after the first invalid molecule because observers receive the number: three molecules
// of which two fail give 2.
int UIPopupDialog::countInvalidMolecules() {
  int i = 0;
  for (const auto& krap : m_vMolecules)
    if (!krap->validateData()) ++i;
  return i;
}

void UIPopupDialog::sendValidationUpdate() {
  // Lives on the stack and is passed by address, so observers may read it only during the call.
  UIPopupDialogValidationUpdate o{countInvalidMolecules(), m_hwnd};
  if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(popupdialog::DM::EVENT_DRIVER_UI_VALIDATION_UPDATE, &o);
}

bool UIPopupDialog::handleMessage(const _UIWindowsMessage& krMessage) {
  // Accepts WM_INITDIALOG while the window is still unknown, then only messages for that window.
  const bool fMine = krMessage.hwnd == m_hwnd || (krMessage.message == WM_INITDIALOG && m_hwnd == nullptr);
  if (!fMine || krMessage.hwnd == nullptr) return false;
  HWND hwnd = krMessage.hwnd;
  switch (krMessage.message) {
    case WM_CLOSE:
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"User ended dialog with click on system close button");
      // The launcher reads 0 as cancelled and closes its transaction accordingly.
      EndDialog(hwnd, 0);
      krMessage.result = TRUE;
      return true;
    case WM_INITDIALOG: {
      // Precedes the call to dialogUnitsToPixels, which uses the same conversion object to turn
      // the container's size into pixels.
      if (m_pServices != nullptr) m_pServices->getDialogConversion()->initDialogConversions(hwnd);
      if (m_pContainerData != nullptr) SetWindowTextW(hwnd, m_pContainerData->getTitle());
      SIZE size{m_iWidth, m_iHeight};
      if (m_pServices != nullptr) size = m_pServices->getDialogConversion()->dialogUnitsToPixels(size);
      RECT rcWindow{}, rcClient{};
      GetWindowRect(hwnd, &rcWindow);
      GetClientRect(hwnd, &rcClient);
      // The size is meant for the client area, so the frame is added: a window 216 wide with a
      // client area of 200 adds 16, and a wanted width of 300 becomes 316.
      size.cx += (rcWindow.right - rcWindow.left) - (rcClient.right - rcClient.left);
      size.cy += (rcWindow.bottom - rcWindow.top) - (rcClient.bottom - rcClient.top);
      POINT pt{0, 0};
      if (m_hwndParent != nullptr) {
        if (TextResourceLoader::IsRightToLeftLanguage()) {
          RECT rcParent{};
          GetClientRect(m_hwndParent, &rcParent);
          // In a mirrored parent, client x runs from the right edge, so the full client width is
          // the point that lands on its left edge on screen.
          pt.x = rcParent.right - rcParent.left;
        }
        ClientToScreen(m_hwndParent, &pt);
      }
      MoveWindow(hwnd, pt.x, pt.y, size.cx, size.cy, TRUE);
      // Set only after MoveWindow, so the size and move messages sent during that call are still
      // refused by the test at the top.
      m_hwnd = hwnd;
      if (m_fRunAsDialog) HotKeyHandler::RegisterSetForegroundWindowHotKey(hwnd);
      const auto* pParams = reinterpret_cast<const UIDialogProcedureParams*>(krMessage.lParam);
      // The number in lParam is used when the launcher passed one; otherwise the container's own
      // number serves.
      if (!initializeWindow(krMessage, pParams != nullptr ? pParams->iDialogNumber : m_iNumber)) return false;
      activate();
      // The flag keeps a second WM_INITDIALOG from registering twice and tells the destructor that
      // there is something to undo.
      if (m_pFeatureServices != nullptr && !m_fRegistered) {
        for (popupdialog::DM::EventEnum e : popupdialog::kaObservedEvents) m_pFeatureServices->RegisterObserver(*this, EventId(e), popupdialog::kEventPriority);
        m_fRegistered = true;
      }
      if (validationKind() != 3) sendValidationUpdate();
      krMessage.result = TRUE;
      return true;
    }
    case WM_COMMAND:
    case WM_HOTKEY: {
      const WORD wId = LOWORD(krMessage.wParam);
      if (krMessage.message == WM_COMMAND && wId == IDOK) {
        // A disabled button that reads as OK keeps the dialog open.
        const CXString csOk = TextResourceLoader::LoadStringW(popupdialog::kOkButtonText);
        // IDOK can arrive from the Enter key as well as from a click, so the state of the button
        // is looked up. It is found by its caption among the direct children, not by its id.
        for (HWND h = GetWindow(hwnd, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
          WCHAR wsz[256] = {};
          GetWindowTextW(h, wsz, 256);
          // The empty test matters: if the OK text could not be loaded, it would match any
          // disabled child without a caption and block OK.
          if (!csOk.IsEmpty() && csOk.Compare(wsz) == 0 && !IsWindowEnabled(h)) {
            krMessage.result = TRUE;
            return true;
          }
        }
        // onOk is virtual, so a derived dialog decides here; false leaves the window open.
        if (onOk()) EndDialog(hwnd, 1);
        krMessage.result = TRUE;
        return true;
      }
      if (krMessage.message == WM_COMMAND && wId == IDCANCEL) {
        EndDialog(hwnd, 0);
        krMessage.result = TRUE;
        return true;
      }
      if (krMessage.message == WM_COMMAND && wId == popupdialog::kCommandOkWithoutChecks) {
        EndDialog(hwnd, 1);
        krMessage.result = TRUE;
        return true;
      }
      // The test against 0 keeps a command with a zero wParam from matching when the hot key value
      // is 0 too.
      if (krMessage.wParam == HotKeyHandler::GetForegroundWindowHotKey() && krMessage.wParam != 0) {
        HotKeyHandler::HandleSetForegroundHotKey(hwnd, static_cast<WORD>(krMessage.wParam));
        krMessage.result = TRUE;
        return true;
      }
      break;
    }
    default:
      break;
  }
  for (const auto& krap : m_vMolecules)
    if (krap->handleMessage(krMessage)) return true;
  return false;
}

bool UIPopupDialog::onOk() {
  // Comes first because the passcode check reads the values back from the feature services. If a
  // later check refuses, the dialog stays open with these values already committed.
  commit();
  const int32_t iKind = validationKind();
  if ((iKind == 3 || iKind == 4) && countInvalidMolecules() > 0) return false;
  if (!popupdialog::PasscodeConfirmed(m_iNumber, m_pEventProcessor, m_pFeatureServices, m_hwnd)) return false;
  // Sent only after the checks have passed, so a refused OK announces no change.
  if (m_fChanged && m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(popupdialog::DM::EVENT_USER_CHANGED_DATA_MODEL, nullptr);
  return processDialogActions();
}

void UIPopupDialog::notifyDataChanged() {
  // The excluded container numbers never set the flag, so their OK sends no change event.
  if (!neverMarksChanged(m_iNumber)) m_fChanged = true;
}

// Changes inside the dialog count once, at OK.
void UIPopupDialog::userChangedDataModel() { notifyDataChanged(); }

void UIPopupDialog::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* pEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  // Other kinds of notification are ignored.
  if (pEvent == nullptr) return;
  const popupdialog::DM::EventEnum e = static_cast<popupdialog::DM::EventEnum>(pEvent->GetEventId().GetEventEnum());
  // Not tied to a window: each open dialog that reports its count answers this request.
  if (e == popupdialog::DM::EVENT_DRIVER_UI_VALIDATE) {
    if (validationKind() != 3) sendValidationUpdate();
  } else if (e == popupdialog::DM::EVENT_DRIVER_UI_DEFAULT && pEvent->GetParam() == m_hwnd && m_hwnd != nullptr) {
    collectReachableSettings();
    m_pFeatureServices->SetToDefaultValues(m_oSettings, popupdialog::DM::FPE_DRIVER_DEFAULTS_FEATURES, popupdialog::DM::IOECONTEXT_EXCLUSIVE,
                                           popupdialog::DM::IOEFE_INCLUSIVE);
    const SettingIdentifier kSaved{FeatureId(DM::FEAT_SAVED_SETTINGS)};
    ValueId oValue;
    // When the saved-settings choice reads as driver defaults after the reset, the dialog does not
    // count as changed. If that feature is unsupported or has no value, the reset does count.
    const bool fDefaultSettings =
        m_pFeatureServices->IsFeatureSupported(kSaved, true) &&
        m_pFeatureServices->GetOptionFeature(kSaved).GetValue(oValue, popupdialog::DM::E_UNSUPPORTED_OK) &&
        static_cast<int32_t>(oValue.GetValueEnum()) == DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS;
    if (!fDefaultSettings) notifyDataChanged();
  } else if (e == popupdialog::DM::EVENT_DRIVER_UI_HELP && pEvent->GetParam() == m_hwnd && m_hwnd != nullptr) {
    if (m_pEventProcessor != nullptr && m_pContainerData != nullptr) m_pEventProcessor->launchHelp(m_pContainerData->getHelpKey());
  }
}

// The first Defaults adds the settings of every dialog and sheet this
// dialog can open, so that their choices go back with its own; wildcards
// would reset far more than the user sees.
void UIPopupDialog::collectReachableSettings() {
  // The widened set stays in m_oSettings, so later resets reuse it without the search.
  if (m_fReachableCollected) return;
  m_fReachableCollected = true;
  std::set<int32_t> oDialogs, oSheets;
  // Starts with the dialogs and sheets this container leads to; the two sets are then handed to
  // the search that follows them further through the launcher.
  UIReachableDialogSource::collectFromContainer(*this, m_oSettings, oDialogs, oSheets);
  UIPopupLauncher* pLauncher = m_pEventProcessor != nullptr ? m_pEventProcessor->getPopupLauncher() : nullptr;
  if (pLauncher != nullptr) {
    UIReachableDialogSource oSource(*pLauncher);
    collectReachableDialogs(m_oSettings, oDialogs, oSheets, oSource, m_oFeaturePath);
  }
  // Done last, so it also removes wildcards that the constructor's own collection brought in.
  m_oSettings.RemoveEachThatContainsWildcards();
}

void UIPopupDialog::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIPopupDialog dump");
  // The title is guarded because a dialog can be built without container data.
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Name    = %s",
              m_pContainerData != nullptr ? m_pContainerData->getTitle().GetLpcwstr() : u"");
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"ID      = %d", m_iNumber);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"HWND    = %lx", static_cast<long long>(reinterpret_cast<intptr_t>(m_hwnd)));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"-------------");
  UIMoleculeContainer::dump();
}
