/*
 * Runs the push buttons of a tree-view property page. initializeOptItem stores a static callback
 * and the object's address in the item; on a press BtnCallBack turns that address back into the
 * object, and handleBtnCallbackMessage picks the work by m_iAction. Between activate and
 * deactivate the control observes its setting and updateState enables or disables the item.
 * processItemFocus sends a marked caption that TvSubClassWinProc lets through to the button
 * window. The longest path, importJobTicket, takes a snapshot, imports the file, derives dependent
 * settings, may ask the user, and then commits or puts the old settings back.
 */
#include "UITvButtonControl.h"

#include <algorithm>
#include <exception>
#include <new>

#include "BasicExecutionContext.h"
#include "ByteBuffer.h"
#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "CommonPropertySheetUi.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeId.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventNotification.h"
#include "ExecutionContextLifetime.h"
#include "ExecutionContextStack.h"
#include "FeatureRef.h"
#include "GdiFonts.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "JobTicketUserMessage.h"
#include "JtkfTranslator.h"
#include "ListOfValuesRef.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UIDescriptors.h"
#include "UIEventIds.h"
#include "UIEventProcessor.h"
#include "UIFileSelectionDialog.h"
#include "UITvAccountingCheck.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;
// Registering and unregistering pass the same priority, so that both calls describe the same
// registration.
constexpr unsigned int kuiTvButtonPriority = 26018;  // OBSERVER_PRIORITY_FEATURE_DEFAULT
// The window property under which TvSubClassWinProc finds the procedure it replaced.
constexpr char16_t kszTvSubClassWin[] = u"TvSubClassWin";
constexpr int kiTvTreeItem = 9110, kiTvPushItem = 9020;

// Builds a nested setting path, outermost feature first: cover, media-col, media-size, x-dimension
// names the width inside that cover's media.
SettingIdentifier BtnPath(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

bool BtnSupported(DataModelFeatureServices& ro, const SettingIdentifier& kro) { return ro.IsFeatureSupported(kro, true); }

// True means that a value was read. rf starts as false, so callers that act on a set option test
// both the result and rf.
bool BtnReadBool(DataModelFeatureServices& ro, DM::tagFeatureEnum eFeature, bool& rf) {
  rf = false;
  const SettingIdentifier ko = SettingIdentifier(eFeature);
  return BtnSupported(ro, ko) && ro.GetBooleanFeature(ko).GetValue(rf, DM::E_UNSUPPORTED_OK);
}
// Writing an unsupported feature is silently skipped, as in the other setters here, so callers can
// write a setting without asking first.
void BtnSetBool(DataModelFeatureServices& ro, DM::tagFeatureEnum eFeature, bool f) {
  const SettingIdentifier ko = SettingIdentifier(eFeature);
  if (BtnSupported(ro, ko)) ro.GetBooleanFeature(ko).SetValue(f);
}
// With fOnlySpecified a failed read gives an empty text; without it, whatever GetValue left in the
// text is kept. pfRead lets a caller tell an empty value that was read from no value at all.
CXString BtnReadString(DataModelFeatureServices& ro, const SettingIdentifier& ko, bool fOnlySpecified, bool* pfRead) {
  CXString cs;
  bool fRead = false;
  if (BtnSupported(ro, ko)) {
    fRead = ro.GetStringFeature(ko).GetValue(cs, DM::E_UNSUPPORTED_OK);
    if (fOnlySpecified && !fRead) cs.Empty();
  }
  if (pfRead != nullptr) *pfRead = fRead;
  return cs;
}
void BtnSetString(DataModelFeatureServices& ro, DM::tagFeatureEnum eFeature, const CXString& krcs) {
  const SettingIdentifier ko = SettingIdentifier(eFeature);
  if (BtnSupported(ro, ko)) ro.GetStringFeature(ko).SetValue(krcs);
}
// Unsupported and unreadable settings both come back as VAL_UNSPECIFIED, so two of them compare as
// equal.
int BtnReadOption(DataModelFeatureServices& ro, const SettingIdentifier& ko) {
  ValueId o;
  if (!BtnSupported(ro, ko) || !ro.GetOptionFeature(ko).GetValue(o, DM::E_UNSUPPORTED_OK)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(o.GetValueEnum());
}
void BtnSetOption(DataModelFeatureServices& ro, const SettingIdentifier& ko, DM::tagValueEnum eValue) {
  if (BtnSupported(ro, ko)) ro.GetOptionFeature(ko).SetValue(ValueId(eValue), true, false);
}

// kpException is null for a thrown object that is not a std::exception. iLine comes from the catch
// clause, which tells the handlers apart.
void ShowBtnCaught(const std::exception* kpException, int iLine, HWND hwnd) {
  ExecutionContextStack oStack;
  OrdanException::DisplayExceptionMessage(false, false, kpException, CXString(u"uicomponent/Controls/UITvButtonControl"),
                                          iLine, CXString(u"BtnCallBack"), &oStack, hwnd, CXString(), CXString());
}

}  // namespace

UITvButtonControl::UITvButtonControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor,
                                     IDataUpdater* pDataUpdater, DataModelFeatureServices* pFeatureServices,
                                     UIDataDrivenStringGenerator* pStringGenerator)
    : UITvControl(krData, pEventProcessor, pDataUpdater, pFeatureServices, pStringGenerator) {}

UITvButtonControl::~UITvButtonControl() = default;

// The cast is unchecked: the control data must carry a button record or null, and the callers test
// for null.
const UITvButtonRecord* UITvButtonControl::buttonRecord() const {
  return static_cast<const UITvButtonRecord*>(m_krData.getKindRecord());
}

void UITvButtonControl::initializeOptItem(_OPTITEM* pItem) {
  UITvControl::initializeOptItem(pItem);
  const UITvButtonRecord* kpRecord = buttonRecord();
  if (kpRecord != nullptr) {
    m_iAction = kpRecord->iAction;
    m_iActionParameter = kpRecord->iActionParameter;
    m_csHelpKey = CXString(kpRecord->pszHelpKey != nullptr ? kpRecord->pszHelpKey : u"");
  }
  // Parameter and type belong to members because they are handed on as raw pointers; they have to
  // live as long as the page uses the item.
  m_apoParam = std::make_unique<OPTPARAM>();
  *m_apoParam = OPTPARAM{};
  m_apoParam->cbSize = sizeof(OPTPARAM);
  m_apoParam->Style = PUSHBUTTON_TYPE_CALLBACK;
  // With PUSHBUTTON_TYPE_CALLBACK, pData carries the address of a function in spite of its string
  // pointer type.
  m_apoParam->pData = reinterpret_cast<LPWSTR>(reinterpret_cast<void*>(&UITvButtonControl::BtnCallBack));
  m_apoType = std::make_unique<OPTTYPE>();
  fillOptType(*m_apoType, TVOT_PUSHBUTTON, 1, m_apoParam.get());
  m_apoType->Style = OTS_PUSH_ENABLE_ALWAYS | OTS_PUSH_INCL_SETUP_TITLE;
  m_csName = definitionName();
  fillOptItem(pItem, m_csName, m_apoType.get());
  // BtnCallBack casts this value back to the object, so the control must stay at its address while
  // the page uses the item.
  pItem->UserData = reinterpret_cast<ULONG_PTR>(this);
}

// Returns 1 only when the enabled state changed. A missing item, service, feature or capabilities
// node gives 0 and leaves the item as it is.
LONG UITvButtonControl::updateState() {
  if (isWildcard() || m_pFeatureServices == nullptr || m_pOptItem == nullptr) return 0;
  const OdqUniquePtr<FeatureRef> kapoFeature = m_pFeatureServices->GetFeature(m_oSetting);
  const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapoFeature ? kapoFeature->GetCapabilities() : nullptr;
  if (!kapoCaps) return 0;
  const bool kfEnabled = !kapoCaps->GetInterpretedState().IsDisabled();
  // Comparing with the remembered state keeps the item untouched when a notification brings no
  // real change.
  if (kfEnabled == m_fEnabled) return 0;
  setItemDisabled(!kfEnabled);
  m_fEnabled = kfEnabled;
  return 1;
}

LONG UITvButtonControl::activate() {
  if (isWildcard() || m_pFeatureServices == nullptr) return 0;
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_oSetting,
                                       FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kuiTvButtonPriority);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvButtonControl RegisterObserver");
  // The state may have changed before the observer was in place, so it is read once right after
  // registering.
  return updateState();
}

// Repeats the guards and arguments of activate: a wildcard control registered nothing, and the
// others have to name the same registration.
LONG UITvButtonControl::deactivate() {
  if (isWildcard() || m_pFeatureServices == nullptr) return 0;
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_oSetting,
                                         FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kuiTvButtonPriority);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvButtonControl UnregisterObserver");
  return 0;
}

void UITvButtonControl::ProcessNotification(const INotification& kroNotification, unsigned int) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Notification Received by UITvButtonControl");
  UITvChanges oChanges;
  // Other changes in the bundle, or a bundle that cannot be read, leave the item alone.
  if (readBundle(kroNotification, oChanges) && oChanges.fState) updateState();
}

// The settings mode is tested before the wildcard case, so it can hide wildcard buttons too. If
// the mode is unsupported, it hides nothing and the button's own setting decides.
bool UITvButtonControl::isToBeShown() {
  const UITvButtonRecord* kpRecord = buttonRecord();
  const SettingIdentifier koMode = SettingIdentifier(DM::FEAT_SETTINGS_MODE);
  if (kpRecord != nullptr && m_pFeatureServices != nullptr && BtnSupported(*m_pFeatureServices, koMode) &&
      (kpRecord->iAction == 4 || kpRecord->iActionParameter == 225)) {
    const int kiMode = BtnReadOption(*m_pFeatureServices, koMode);
    if (kiMode != DM::VAL_SETTINGS_MODE_ADMIN_DEFAULTS_CONTEXT && kiMode != DM::VAL_SETTINGS_MODE_USER_DEFAULTS_CONTEXT) return false;
  }
  if (isWildcard()) return true;
  return m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(m_oSetting, true);
}

// Reports the dialogs and sheets that the button's record refers to, with the action telling which
// set the parameter belongs in. The set of setting ids is left as it was.
void UITvButtonControl::collectObservedSettings(SetOfSettingIds&, std::set<int32_t>& roDialogs,
                                                std::set<int32_t>& roSheets) {
  const UITvButtonRecord* kpRecord = buttonRecord();
  if (kpRecord == nullptr) return;
  if (kpRecord->iAction == 27 || kpRecord->iAction == 28) roDialogs.insert(kpRecord->iActionParameter);
  if (kpRecord->iAction == 37) roSheets.insert(kpRecord->iActionParameter);
}

// When the button's own item takes the focus, puts the record's caption on the push button, which
// is looked up as a child of the tree window. The answer is 0 in every case.
LONG UITvButtonControl::processItemFocus(_CPSUICBPARAM* pParam) {
  if (pParam == nullptr || pParam->Reason != CPSUICB_REASON_OPTITEM_SETFOCUS) return 0;
  HWND hTree = GetDlgItem(pParam->hDlg, kiTvTreeItem);
  HWND hPush = hTree != nullptr ? GetDlgItem(hTree, kiTvPushItem) : nullptr;
  const UITvButtonRecord* kpRecord = buttonRecord();
  if (hPush == nullptr || !isOwnItem(pParam->pCurItem) || kpRecord == nullptr) return 0;
  const CXString kcsCaption = UIDecodeTextField(kpRecord->caption);
  // wParam 1 marks the text as the control's own; TvSubClassWinProc swallows a WM_SETTEXT with 0.
  SendMessageW(hPush, WM_SETTEXT, 1, reinterpret_cast<LPARAM>(kcsCaption.GetLpcwstr()));
  return 0;
}

LRESULT UITvButtonControl::TvSubClassWinProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto pfnPrevious = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kszTvSubClassWin));
  // Without a stored procedure there is nothing to forward to, so the default procedure answers.
  if (pfnPrevious == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_SETTEXT:
      // Only the control's own caption (wParam 1) reaches the button.
      if (wParam == 0) return 0;
      // The mark is taken out again, because WM_SETTEXT itself gives wParam no meaning.
      return CallWindowProcW(pfnPrevious, hwnd, uMsg, 0, lParam);
    case WM_WINDOWPOSCHANGING: {
      char16_t szText[257] = {};
      const int kcch = GetWindowTextW(hwnd, szText, 256);
      auto* pPos = reinterpret_cast<WINDOWPOS*>(lParam);
      // With an empty caption the requested size passes through unchanged.
      if (kcch > 0 && pPos != nullptr) {
        SIZE oText{};
        HDC hdc = GetDC(hwnd);
        GetTextExtentPoint32W(hdc, szText, kcch, &oText);
        ReleaseDC(hwnd, hdc);
        const CXString kcsLanguage = TextResourceLoader::GetCurrentUserUILanguage();
        const auto kfIs = [&](const char16_t* psz) { return kcsLanguage.CompareNoCase(psz) == 0; };
        // Widths in pixels: kw 100 and kt 60 give 100 + 16 + 40 = 156. kw 100 and kt 120 give 120
        // + 16 + 34 = 170, because the difference of 20 is below the minimum of 34. The four
        // languages tested next ignore the requested width: kt 60 gives 108.
        const int kw = pPos->cx, kt = oText.cx;
        if (kfIs(u"bg") || kfIs(u"el") || kfIs(u"ru") || kfIs(u"uk"))
          pPos->cx = kt + 48;
        else
          pPos->cx = kw > kt ? kw + 16 + std::max(kw - kt, 34) : kt + 16 + std::max(kt - kw, 34);
        const int kh = pPos->cy, ku = oText.cy;
        // The larger height plus 4 is used: kh 14 with ku 16 gives 20, kh 20 with ku 16 gives 24.
        // For "no" the requested height is ignored and ku 16 gives 22.
        pPos->cy = kfIs(u"no") ? ku + 6 : (kh > ku ? kh + 4 : ku + 4);
      }
      return CallWindowProcW(pfnPrevious, hwnd, uMsg, wParam, lParam);
    }
    case WM_DESTROY:
      // pfnPrevious was read at the top, so the message can still be forwarded once the property
      // and the subclassing are gone.
      RemovePropW(hwnd, kszTvSubClassWin);
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnPrevious));
      return CallWindowProcW(pfnPrevious, hwnd, uMsg, wParam, lParam);
    default:
      return CallWindowProcW(pfnPrevious, hwnd, uMsg, wParam, lParam);
  }
}

LONG UITvButtonControl::BtnCallBack(_CPSUICBPARAM* pParam) {
  LONG lResult = 0;
  // An exception must not unwind into the platform code that made the callback, so each kind ends
  // here as a message and the answer stays 0.
  try {
    // The item's UserData is the only way back to the object; without it the callback does
    // nothing.
    if (pParam != nullptr && pParam->pCurItem != nullptr && pParam->pCurItem->UserData != 0)
      lResult = reinterpret_cast<UITvButtonControl*>(pParam->pCurItem->UserData)->handleBtnCallbackMessage(pParam);
  } catch (const std::bad_alloc& kro) {
    // bad_alloc is itself a std::exception, so its clause has to come first. pParam can be used in
    // these clauses because only the guarded call above can throw.
    ShowBtnCaught(&kro, __LINE__, pParam->hDlg);
  } catch (const std::exception& kro) {
    ShowBtnCaught(&kro, __LINE__, pParam->hDlg);
  } catch (...) {
    ShowBtnCaught(nullptr, __LINE__, pParam->hDlg);
  }
  return lResult;
}

// Reacts to the push reason alone. The answer is 1 for action 76 and for action 27 with a dialog
// number, and 0 for everything else.
LONG UITvButtonControl::handleBtnCallbackMessage(_CPSUICBPARAM* pParam) {
  if (pParam == nullptr || pParam->Reason != CPSUICB_REASON_PUSHBUTTON || m_pFeatureServices == nullptr) return 0;
  DataModelFeatureServices& ro = *m_pFeatureServices;
  const HWND khwnd = pParam->hDlg;
  switch (m_iAction) {
    case 4:
      BtnSetOption(ro, SettingIdentifier(DM::FEAT_SAVED_SETTINGS),
                   DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS);
      BtnSetBool(ro, DM::FEAT_PRIV_UI_SPECIAL_PAGES_UNDO_ENABLED, false);
      // The event goes out last, when both settings above already have their new values.
      if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(DM::EVENT_DRIVER_UI_DEFAULT_ALL, khwnd);
      return 0;
    case 8:
      chooseAndImport(khwnd);
      return 0;
    case 14:
      if (m_pEventProcessor != nullptr) m_pEventProcessor->displayAboutBox(khwnd);
      return 0;
    case 25:
      if (m_pEventProcessor != nullptr) m_pEventProcessor->launchHelp(m_csHelpKey);
      return 0;
    case 27:
      // A parameter of 0 names no dialog, so nothing opens. Otherwise 1 is returned whatever the
      // dialog's outcome.
      if (m_iActionParameter == 0) return 0;
      if (m_pEventProcessor != nullptr) m_pEventProcessor->calculateAndDisplayDialog(m_iActionParameter, ro.GetFeatures(), khwnd);
      return 1;
    case 70:
      if (m_pEventProcessor != nullptr) m_pEventProcessor->launchConfigFileSetup(khwnd);
      return 0;
    case 72:
      if (m_pEventProcessor != nullptr) m_pEventProcessor->displayDCPUpdate(khwnd);
      return 0;
    case 76:
      // A true result ends the action here. After a false one, or without an event processor, the
      // accounting codes are checked, but only while the prompt option reads as off.
      if (m_pEventProcessor != nullptr &&
          m_pEventProcessor->calculateAndDisplayDialog(m_iActionParameter, ro.GetFeatures(), khwnd))
        return 1;
      if (BtnReadOption(ro, SettingIdentifier(DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED)) ==
              DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF &&
          UITvAccountingCodesMissing(ro))
        UITvShowAccountingWarning();
      return 1;
    case 79: {
      BtnSetBool(ro, DM::FEAT_PRIV_UI_AL_MANAGE_USER_DATA_TRACKING, true);
      // A static array gives a writable address that stays valid after this call.
      static char16_t s_szDevice[] = u"DEVICE";
      if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(DM::EVENT_PROCESS_AL_MANAGE_SUGGESTIONS, s_szDevice);
      return 0;
    }
    default:
      return 0;
  }
}

// Cancelling and a failed dialog are treated alike: nothing is imported. importJobTicket shows
// import errors itself, so its result is not needed here.
void UITvButtonControl::chooseAndImport(HWND hwnd) {
  UIFileSelectionDialog oDialog(0, CXString(), CXString(), 0x180C, makeFileFilter(4330, CXString(u"*.jtk")), hwnd);
  oDialog.setTitle(TextResourceLoader::LoadStringW(2347));
  unsigned uError = 0;
  if (!oDialog.doDialog(uError)) return;
  importJobTicket(oDialog.getPathName(), hwnd);
}

// True means that the ticket was imported and, where an options dialog is configured, that the
// dialog was accepted. The import replaces settings, so the values that may be put back have to be
// read before it starts.
bool UITvButtonControl::importJobTicket(const CXString& krcsPath, HWND hwnd) {
  if (m_pFeatureServices == nullptr) return false;
  DataModelFeatureServices& ro = *m_pFeatureServices;
  // 2. What the import options may put back.
  bool fDocAsJob = false, fLoginAsSender = false, fLoginAsRecipient = false;
  // The results of these reads are not needed: a flag that cannot be read stays false.
  BtnReadBool(ro, DM::FEAT_DOC_NAME_AS_JOB_NAME, fDocAsJob);
  BtnReadBool(ro, DM::FEAT_LOGIN_NAME_AS_SENDER_NAME, fLoginAsSender);
  BtnReadBool(ro, DM::FEAT_LOGIN_NAME_AS_RECIPIENT_NAME, fLoginAsRecipient);
  const CXString kcsJobName = BtnReadString(ro, SettingIdentifier(DM::FEAT_JOB_NAME), false, nullptr);
  const CXString kcsSender =
      BtnReadString(ro, SettingIdentifier(DM::FEAT_REQUESTING_USER_NAME), false, nullptr);
  const CXString kcsRecipient =
      BtnReadString(ro, SettingIdentifier(DM::FEAT_JOB_RECIPIENT_NAME), false, nullptr);
  // The two messages pass true, so a failed read is kept as an empty text, unlike the three names
  // above.
  const CXString kcsBanner = BtnReadString(ro, SettingIdentifier(DM::FEAT_JOB_SHEET_MESSAGE), true, nullptr);
  const CXString kcsOperator =
      BtnReadString(ro, SettingIdentifier(DM::FEAT_JOB_MESSAGE_TO_OPERATOR), true, nullptr);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Got the file name from the user: %s", krcsPath.GetLpcwstr());
  // 3. The file's name stays whatever follows.
  const int kiSlash = std::max(krcsPath.ReverseFind(u'\\'), krcsPath.ReverseFind(u'/'));
  // The part after the last separator of either kind is stored: for C:\jobs\a.jtk the separator is
  // at index 7 and a.jtk remains. A path without a separator is stored whole. This comes before
  // the transaction is fetched, which is why a failed import leaves it in place.
  BtnSetString(ro, DM::FEAT_PRIV_UI_IMPORT_JOB_TICKET_FILE_NAME, kiSlash >= 0 ? krcsPath.Mid(kiSlash + 1) : krcsPath);
  // The translator writes the settings without the transaction seeing it:
  // the ticket's features as they are now, to put back when the import
  // fails or is cancelled.
  ByteBuffer oBefore;
  // Stays false when there is no translator or the export throws. The import goes on regardless,
  // but a later failure then has no snapshot to put back.
  bool fHaveBefore = false;
  try {
    OdqUniquePtr<JtkfTranslator> apoSnapshot = ro.GetJtkfTranslator(DM::FPE_JTKF_FILE_FEATURES);
    if (apoSnapshot) {
      apoSnapshot->ExportToBuffer(oBefore, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
      fHaveBefore = true;
    }
  } catch (const std::exception&) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"The settings before the import could not be kept");
  }
  // 4.
  OdqUniquePtr<TransactionRef> apoTransaction = ro.GetOpenTransactionRef();
  // The matching post-import event is sent after a caught import error as well, so the two stay
  // paired.
  ro.ProcessEvent(EventNotification(EventId(DM::EVENT_PRE_IMPORT_Jtkf)));
  bool fOk = true;
  bool fMassSet = false;
  try {
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        static_cast<ExecutionContextIdType>(31574), CXString(u"" __FILE__), CXString(u"UITvButtonControl::importJobTicket"),
        __LINE__, false, CXString::FormatString(u"File: %s", krcsPath.GetLpcwstr())));
    ro.BeginMassSet();
    // Set only once BeginMassSet has returned, so the handler below ends a mass set only if one
    // was begun.
    fMassSet = true;
    OdqUniquePtr<JtkfTranslator> apoTranslator = ro.GetJtkfTranslator(DM::FPE_JTKF_FILE_FEATURES);
    if (apoTranslator)
      apoTranslator->ImportFile(krcsPath, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                AttributeTranslator::E_ACTION_REPLACE);
    // Validated here so that the steps below read checked settings, and again after them because
    // they write further ones.
    ro.ExecuteCapabilitiesValidationOnCurrentSettings(FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES);
    // d. Booklet.
    // A list feature: its first item.
    const SettingIdentifier koFinishings(DM::FEAT_FINISHINGS, 0u);
    if (BtnSupported(ro, koFinishings)) {
      const int kiFinishing = BtnReadOption(ro, koFinishings);
      // Any other finishing leaves both booklet settings as they are.
      if (kiFinishing == DM::VAL_FIN_BOOKLET_FOLD || kiFinishing == DM::VAL_FIN_BOOKLET_FOLD_STAPLE) {
        BtnSetOption(ro, SettingIdentifier(DM::FEAT_UI_FINSHING_BOOKLET),
                     kiFinishing == DM::VAL_FIN_BOOKLET_FOLD ? DM::VAL_UI_FINSHING_BOOKLET_111 : DM::VAL_UI_FINSHING_BOOKLET_110);
        BtnSetOption(ro, SettingIdentifier(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT),
                     DM::VAL_PRIV_UI_SELECT_BOOKLET_LAYOUT_IMPOSED_BY_DRIVER);
      }
    }
    // e. Covers.
    if (BtnSupported(ro, SettingIdentifier(DM::FEAT_COVER_OPTIONS))) {
      // For each cover, copies the media size from the ticket's media collection into the
      // effective collection, one dimension at a time.
      for (int iCover : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK}) {
        const SettingIdentifier koX =
            BtnPath({iCover, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION});
        if (!BtnSupported(ro, koX)) continue;
        const OdqUniquePtr<FeatureRef> kapoX = ro.GetFeature(koX);
        // The width decides for the whole size: if it is not specified, the height is not copied
        // either.
        if (!kapoX || !kapoX->IsSpecified()) continue;
        for (int iDimension : {DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION}) {
          Dimension oValue;
          const SettingIdentifier koFrom =
              BtnPath({iCover, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, iDimension});
          const SettingIdentifier koTo = BtnPath(
              {iCover, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, iDimension});
          if (BtnSupported(ro, koTo) && ro.GetDimensionFeature(koFrom).GetValue(oValue, DM::E_UNSUPPORTED_OK))
            ro.GetDimensionFeature(koTo).SetValue(oValue);
        }
      }
      // Set whenever cover options are supported, even if neither cover had a size to copy.
      BtnSetBool(ro, DM::FEAT_PRIV_UI_IMPORT_ENABLED, true);
    }
    // f. Same rendering.
    if (BtnSupported(ro, SettingIdentifier(DM::FEAT_PRIV_UI_OUTPUT_COLOR_SAME_RENDERING))) {
      // Comparing images with text and with graphics is enough to show that all three agree. If
      // none of them can be read, all are VAL_UNSPECIFIED and count as the same.
      const int kiImages = BtnReadOption(ro, SettingIdentifier(DM::FEAT_RENDERING_INTENT_IMAGES));
      BtnSetBool(ro, DM::FEAT_PRIV_UI_OUTPUT_COLOR_SAME_RENDERING,
                 kiImages == BtnReadOption(ro, SettingIdentifier(DM::FEAT_RENDERING_INTENT_TEXT)) &&
                     kiImages == BtnReadOption(ro, SettingIdentifier(DM::FEAT_RENDERING_INTENT_GRAPHICS)));
      // Each page override the same from its own three intents.
      const SettingIdentifier koOverrides = SettingIdentifier(DM::FEAT_PAGE_EXCEPTION);
      const unsigned int kuiItems = BtnSupported(ro, koOverrides) ? ro.GetListOfValues(koOverrides).GetNumItems() : 0u;
      for (unsigned int ui = 0; ui < kuiItems; ++ui) {
        // The index ui picks the page override and the pushed feature the setting inside it; ui is
        // captured by reference, so the path follows the loop.
        const auto kfnItem = [&](int iFeature) {
          SettingIdentifier o(DM::FEAT_PAGE_EXCEPTION, ui);
          o.PushFeature(static_cast<DM::tagFeatureEnum>(iFeature));
          return o;
        };
        const SettingIdentifier koSame = kfnItem(DM::FEAT_PRIV_UI_OUTPUT_COLOR_SAME_RENDERING);
        // An override without this flag is passed over, and the ones after it are still handled.
        if (!BtnSupported(ro, koSame)) continue;
        const int kiItemImages = BtnReadOption(ro, kfnItem(DM::FEAT_RENDERING_INTENT_IMAGES));
        ro.GetBooleanFeature(koSame).SetValue(
            kiItemImages == BtnReadOption(ro, kfnItem(DM::FEAT_RENDERING_INTENT_TEXT)) &&
            kiItemImages == BtnReadOption(ro, kfnItem(DM::FEAT_RENDERING_INTENT_GRAPHICS)));
      }
    }
    // g. Collation. The ticket's becomes the job's; the sheets show the
    // application's collation, which takes it too.
    if (BtnSupported(ro, SettingIdentifier(DM::FEAT_SHEET_COLLATE))) {
      // A value other than collated or uncollated, including an unreadable one, changes neither of
      // the two settings below.
      const int kiCollate = BtnReadOption(ro, SettingIdentifier(DM::FEAT_SHEET_COLLATE));
      if (kiCollate == DM::VAL_MS_COLLATION_COLLATED)
        BtnSetOption(ro, SettingIdentifier(DM::FEAT_COLLATION_SELECTION), DM::VAL_COLLATION_SELECTION_SELECTED_COLLATED);
      if (kiCollate == DM::VAL_MS_COLLATION_UNCOLLATED)
        BtnSetOption(ro, SettingIdentifier(DM::FEAT_COLLATION_SELECTION), DM::VAL_COLLATION_SELECTION_SELECTED_UNCOLLATED);
      if (kiCollate == DM::VAL_MS_COLLATION_COLLATED || kiCollate == DM::VAL_MS_COLLATION_UNCOLLATED)
        BtnSetOption(ro, SettingIdentifier(DM::FEAT_MS_COLLATION), static_cast<DM::tagValueEnum>(kiCollate));
    }
    // h.
    ro.ClearPrevious();
    // Cleared before the call, so that an exception out of EndMassSet does not make the handler
    // end the mass set a second time.
    fMassSet = false;
    ro.EndMassSet();
    ro.ExecuteCapabilitiesValidationOnCurrentSettings(FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES);
  } catch (const std::exception& kro) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Caught exception for %s!\r\n", krcsPath.GetLpcwstr());
    JobTicketUserMessage(hwnd, 2396, krcsPath, kro).Display();
    if (fMassSet) ro.EndMassSet();
    fOk = false;
  }
  // 6.
  ro.ProcessEvent(EventNotification(EventId(DM::EVENT_POST_IMPORT_Jtkf)));
  // 7.
  if (fOk && m_iActionParameter != 0) {
    // Reached only with a dialog number. With 0 the import counts as accepted and the whole block
    // of put-back options below is skipped. A missing event processor has the effect of a cancel.
    fOk = m_pEventProcessor != nullptr && m_pEventProcessor->displayDialog(m_iActionParameter, ro.GetFeatures(), hwnd);
    if (fOk) {
      bool fIgnore = false;
      // If the ticket's job name is to be ignored, the earlier flag returns, and the earlier name
      // only when that flag was off; with the flag on, the stored name is not rewritten.
      if (BtnReadBool(ro, DM::FEAT_PRIV_UI_IMPORT_JT_IGNORE_JOB_NAME, fIgnore) && fIgnore) {
        BtnSetBool(ro, DM::FEAT_DOC_NAME_AS_JOB_NAME, fDocAsJob);
        if (!fDocAsJob) BtnSetString(ro, DM::FEAT_JOB_NAME, kcsJobName);
      } else {
        // The ticket's job name is kept, and the document name takes its place only if that name
        // is empty.
        BtnSetBool(ro, DM::FEAT_DOC_NAME_AS_JOB_NAME,
                   BtnReadString(ro, SettingIdentifier(DM::FEAT_JOB_NAME), false, nullptr).IsEmpty() != 0);
      }
      // Treats sender and recipient alike. If eOption is set, the earlier flag returns, with the
      // earlier name only when that flag was off. Otherwise the flag is switched off, so that the
      // login name does not replace the ticket's name.
      const auto kfnName = [&](DM::tagFeatureEnum eOption, DM::tagFeatureEnum eBoolean, DM::tagFeatureEnum eString,
                                bool fKept, const CXString& krcsKept) {
        bool f = false;
        if (BtnReadBool(ro, eOption, f) && f) {
          BtnSetBool(ro, eBoolean, fKept);
          if (!fKept) BtnSetString(ro, eString, krcsKept);
        } else {
          BtnSetBool(ro, eBoolean, false);
        }
      };
      kfnName(DM::FEAT_PRIV_UI_IMPORT_JT_IGNORE_SENDER_NAME, DM::FEAT_LOGIN_NAME_AS_SENDER_NAME,
              DM::FEAT_REQUESTING_USER_NAME, fLoginAsSender, kcsSender);
      kfnName(DM::FEAT_PRIV_UI_IMPORT_JT_IGNORE_RECIPIENT_NAME, DM::FEAT_LOGIN_NAME_AS_RECIPIENT_NAME,
              DM::FEAT_JOB_RECIPIENT_NAME, fLoginAsRecipient, kcsRecipient);
      // The two messages have no login-name flag, so the text alone goes back; an earlier empty
      // message overwrites the ticket's.
      if (BtnReadBool(ro, DM::FEAT_PRIV_UI_IMPORT_JT_IGNORE_BANNER_MESSAGE, fIgnore) && fIgnore) BtnSetString(ro, DM::FEAT_JOB_SHEET_MESSAGE, kcsBanner);
      if (BtnReadBool(ro, DM::FEAT_PRIV_UI_IMPORT_JT_IGNORE_START_MESSAGE, fIgnore) && fIgnore) BtnSetString(ro, DM::FEAT_JOB_MESSAGE_TO_OPERATOR, kcsOperator);
      SettingIdentifier koCycle(DM::FEAT_FORMS_COL, 0u);
      koCycle.PushFeature(DM::FEAT_FORM_CYCLE_START);
      int iCycle = 0;
      // A cycle start of 1 gives throughout the job, 0 or less gives once, and 2 or more gives
      // once then repeat. Without a readable value the form pages setting stays as it is.
      if (BtnSupported(ro, koCycle) && ro.GetIntegerFeature(koCycle).GetValue(iCycle, DM::E_UNSUPPORTED_OK))
        BtnSetOption(ro, SettingIdentifier(DM::FEAT_APPLY_FORM_PAGES),
                     iCycle == 1  ? DM::VAL_APPLY_FORM_PAGES_THROUGOUT_JOB
                     : iCycle < 1 ? DM::VAL_APPLY_FORM_PAGES_ONCE
                                  : DM::VAL_APPLY_FORM_PAGES_ONCE_THEN_REPEAT);
      int iCopies = 0;
      // Two or more copies make the ticket's count override the application's; one copy or an
      // unreadable count leaves the selection alone.
      if (BtnSupported(ro, SettingIdentifier(DM::FEAT_COPIES)) &&
          ro.GetIntegerFeature(SettingIdentifier(DM::FEAT_COPIES)).GetValue(iCopies, DM::E_UNSUPPORTED_OK) &&
          iCopies > 1)
        BtnSetOption(ro, SettingIdentifier(DM::FEAT_COPIES_SELECTION),
                     DM::VAL_COPIES_SELECTION_OVERRIDE_APPLICATION_COPIES);
    }
  }
  if (!fOk) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Import Jtkf file failed or the user cancelled for '%s'",
                krcsPath.GetLpcwstr());
    // The transaction is closed as failed first. The snapshot is imported afterwards and so has
    // the last word, also on values that the transaction never recorded.
    if (apoTransaction) apoTransaction->Close(false);
    if (fHaveBefore) {
      try {
        ro.BeginMassSet();
        OdqUniquePtr<JtkfTranslator> apoRestore = ro.GetJtkfTranslator(DM::FPE_JTKF_FILE_FEATURES);
        if (apoRestore)
          apoRestore->ImportFromBuffer(oBefore, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                       AttributeTranslator::E_ACTION_REPLACE);
        ro.EndMassSet();
      } catch (const std::exception&) {
        // This handler has to end the mass set as well, or it would stay open after a failed
        // restore.
        ro.EndMassSet();
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"The settings before the import could not be put back");
      }
    }
    return false;
  }
  // 8. Save names.
  const int kiJobType = BtnReadOption(ro, SettingIdentifier(DM::FEAT_JOB_TYPE));
  // Copies a save name into the option the pages show. The default text 1031 is used only if the
  // name is empty, no value could be read and the job type is one that saves; a name read as empty
  // is copied as empty. If either side is unsupported, nothing is written.
  const auto kfnSaveName = [&](std::initializer_list<int> il, int iTarget, bool fSaveJob) {
    const SettingIdentifier ko = BtnPath(il);
    if (!BtnSupported(ro, ko)) return;
    bool fRead = false;
    const CXString kcsName = BtnReadString(ro, ko, false, &fRead);
    const SettingIdentifier koTarget = SettingIdentifier(static_cast<DM::tagFeatureEnum>(iTarget));
    if (!BtnSupported(ro, koTarget)) return;
    if (kcsName.IsEmpty() && !fRead && fSaveJob)
      ro.GetOptionFeature(koTarget).SetValue(TextResourceLoader::LoadStringW(1031), true);
    else
      ro.GetOptionFeature(koTarget).SetValue(kcsName, true);
  };
  kfnSaveName({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_NAME},
              DM::FEAT_UI_SAVE_NAME,
              kiJobType == DM::VAL_JOB_TYPE_SAVE || kiJobType == DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT ||
                  kiJobType == DM::VAL_JOB_TYPE_SAVED_PRINT);
  kfnSaveName({DM::FEAT_FORM_SAVE, DM::FEAT_FORM_SAVE_INFO, DM::FEAT_FORM_SAVE_NAME},
              DM::FEAT_UI_FORM_SAVE_NAME, kiJobType == DM::VAL_JOB_TYPE_CREATE_BACKGROUND_FORM);
  ro.ClearPrevious();
  // Sent while the transaction is still open; closing it with true is the last step.
  ro.ProcessEvent(EventNotification(EventId(DM::EVENT_USER_CHANGED_DATA_MODEL)));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Import Jtkf file succeeded for '%s'", krcsPath.GetLpcwstr());
  if (apoTransaction) apoTransaction->Close(true);
  return true;
}

void UITvButtonControl::dump() const { X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvButtonControl dump"); }
