/*
 * Gives button molecules their shared behaviour: one button control with an optional label, and
 * the work done on a click. A derived class reads its definition through readButtonDefinition,
 * which also sets the feature and label fields, and supplies the control, the action number and
 * its parameter. initialize then creates the windows. A click travels from handleMessage to
 * handleButtonClick, which switches on the action number and passes most work to the event
 * processor or the feature services. Between activate and deactivate, changes in the feature's
 * capabilities reach updateState, which decides enabling and visibility.
 */
#include "UIButtonBaseMolecule.h"

#include <utility>
#include <vector>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "AttributeTranslatorForXml.h"
#include "BasicExecutionContext.h"
#include "ExecutionContextLifetime.h"
#include "FeatureRef.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "IButtonControl.h"
#include "JobTicketUserMessage.h"
#include "JtkfTranslator.h"
#include "TransactionRef.h"
#include "UIFileSelectionDialog.h"
#include "User.h"
#include "InfoButton.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIControl.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIMoleculeContainer.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace {
namespace DM = DataModelIds;
// Must be the same in activate and deactivate, which name the same subscription.
constexpr unsigned int kuiButtonStatePriority = 26021;
constexpr int kiButtonMoleculeType = 19;

// Lets plain event numbers be passed where the enumeration is required.
DM::EventEnum ButtonEvent(int i) { return static_cast<DM::EventEnum>(i); }
SettingIdentifier ButtonFeature(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }
void* ButtonWindowParameter(HWND hwnd) { return static_cast<void*>(hwnd); }

}  // namespace

// Returns fUnreadable in three cases: no services, an unsupported feature, or a failed read. The
// caller thus chooses which way an unknown value falls.
bool UIButtonBaseMolecule::readBooleanFeature(DataModelFeatureServices* p, int iFeature, bool fUnreadable) {
  if (p == nullptr || !p->IsFeatureSupported(ButtonFeature(iFeature), true)) return fUnreadable;
  bool f = fUnreadable;
  if (!p->GetBooleanFeature(ButtonFeature(iFeature)).GetValue(f, DM::E_UNSUPPORTED_OK)) return fUnreadable;
  return f;
}

UIButtonBaseMolecule::UIButtonBaseMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit), m_featureId(DM::FEAT_ANY) {}

// Looks through the molecule's controls for a label (kind 12) and for the button kind asked for.
// If several buttons match, the last one counts; if none does, the result is null and m_featureId
// stays as it was.
const UIControlData* UIButtonBaseMolecule::readButtonDefinition(int iButtonKind, int& riLabelHeight) {
  m_hasLabel = 0;
  riLabelHeight = 8;
  const UIControlData* pButton = nullptr;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 12) {
      const UITextRecord& krText = static_cast<const UITextControlData&>(*krap).kind();
      m_hasLabel = 1;
      m_labelPlacement = krText.iPlacement;
      // Only the height of a label with placement 1 is reported; for other placements the caller
      // gets 8.
      if (krText.iPlacement == 1) riLabelHeight = krText.iHeight;
    } else if (krap->getKind() == iButtonKind) {
      pButton = krap.get();
      // A reference of 0 means the button follows no feature. FEAT_ANY marks this, and activate,
      // deactivate, updateState and needsToExist test for it.
      m_featureId = krap->getFeature() == 0 ? SettingIdentifier(DM::FEAT_ANY)
                                           : makeSettingIdentifierFromReference(getContext(), krap->getFeature());
    }
  }
  return pButton;
}

// Stores the action and, where it matters, the parameter from which initialize derives the control
// id. It therefore has to run before initialize.
void UIButtonBaseMolecule::setControlIdSeeds(int iAction, uint64_t parameter, bool fOptionButton) {
  m_idAction = iAction;
  switch (iAction) {
    case 16:
    case 17:
    case 19:
    case 21:
    case 23:
    case 24:
    case 40:
    case 41:
    case 43:
    case 44:
      // For these actions the parameter is a feature reference, so the feature it resolves to in
      // this context is the seed, not the raw reference.
      m_idParam = makeSettingIdentifierFromReference(getContext(), parameter).GetLeafFeatureEnum();
      break;
    case 33:
      // Action 33 uses its parameter as a seed only when the caller says it is an option button.
      if (fOptionButton) m_idParam = static_cast<int>(parameter);
      break;
    case 27:
    case 28:
    case 29:
    case 32:
    case 34:
    case 37:
      // Here the parameter is a plain number and serves as it stands.
      m_idParam = static_cast<int>(parameter);
      break;
    default:
      // Other actions leave m_idParam unchanged, so their ids differ by feature and action only.
      break;
  }
}

// The button control is not deleted here: the derived class that creates it owns it.
UIButtonBaseMolecule::~UIButtonBaseMolecule() {
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
  delete m_pLabelControl;
}

void UIButtonBaseMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIButtonBaseMolecule dump");
  if (m_pLabelControl != nullptr) {
    // Room for 260 characters and the terminating null.
    char16_t szName[261] = {};
    GetWindowTextW(m_pLabelControl->getHwnd(), szName, 261);
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Name =       %s", szName);
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature ID = %ld", static_cast<long>(m_featureId.GetLeafFeatureEnum()));
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pLabelControl != nullptr) m_pLabelControl->dump();
  if (m_pButtonControl != nullptr) m_pButtonControl->dump();
}

void UIButtonBaseMolecule::setLocation(POINT pt) {
  // The controls are moved by the difference, which keeps their offsets from each other. Going
  // from (10, 20) to (15, 18) moves each by (5, -2).
  const POINT kDelta{pt.x - m_location.x, pt.y - m_location.y};
  m_location = pt;
  if (m_pButtonControl != nullptr) m_pButtonControl->move(kDelta);
  if (m_pLabelControl != nullptr) m_pLabelControl->move(kDelta);
  if (m_pInfoButton != nullptr) m_pInfoButton->move(kDelta, false);
}

int UIButtonBaseMolecule::getButtonHeight() { return 13; }
// -1 asks initialize to use the molecule's full width for the label.
int UIButtonBaseMolecule::getLabelWidth() { return -1; }

// Creates the label and the button in the order of the definition. The button gets the generated
// id and the label the next one. Label placement and size must already be known from
// readButtonDefinition and the derived class's construction.
void UIButtonBaseMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  const int kiId = m_pControlIdGenerator->getBaseControlId(m_featureId.GetLeafFeatureEnum(), kiButtonMoleculeType,
                                                           m_idAction, m_idParam);
  for (const auto& krap : m_pMoleculeData->getControls()) {
    const int kiKind = krap->getKind();
    if (kiKind == 12) {
      m_pLabelControlData = krap.get();
      const UITextRecord& krText = static_cast<const UITextControlData&>(*krap).kind();
      const CXString kcsText = UIDecodeTextField(krText.text);
      int iWidth = getLabelWidth();
      if (iWidth == -2) {
        HDC hdc = GetDC(hwndParent);
        // The text must be measured in the font it will be drawn with, bold or not. The old font
        // is selected back before the device context is released.
        HGDIOBJ hOld = SelectObject(hdc, krText.bBold != 0 ? hBoldFont : hFont);
        SIZE sizeText{};
        GetTextExtentPoint32W(hdc, kcsText, static_cast<int>(kcsText.GetLength()), &sizeText);
        SelectObject(hdc, hOld);
        ReleaseDC(hwndParent, hdc);
        // A little room is added to the measured text: 40 wide becomes 45.
        iWidth = sizeText.cx + 5;
      } else if (iWidth == -1) {
        iWidth = m_width;
      }
      POINT pt = m_location;
      int iStyle = 0;
      if (m_labelPlacement == 1) {
        // Centres the label under the button. With the molecule at x 100, a width of 24 and a
        // label of 40, x is 100 + 12 - 20 = 92. With y 50 and a button height of 20, the label
        // starts at 71.
        pt.x = m_location.x + m_size.cx / 2 - iWidth / 2;
        pt.y = m_location.y + getButtonHeight() + 1;
        iStyle = 1;
      }
      auto* po = new UITextControl(hwndParent, kiId + 1, *m_pServices, hFont, hBoldFont, pt, SIZE{iWidth, krText.iHeight},
                                   true, iStyle);
      po->boldText(krText.bBold != 0);
      m_pLabelControl = po;
      // Finds the label by its id, so this must be the id given to the control above.
      SetDlgItemTextW(hwndParent, kiId + 1, kcsText);
    } else if (kiKind == 14 || kiKind == 15 || kiKind == 17) {
      createButtonControl(hwndParent, hFont, *krap, kiId);
      // A derived class may leave the control unset; there is then no caption or tooltip to
      // prepare.
      if (m_pButtonControl == nullptr) continue;
      // Taken before shortening, so that the tooltip call below still gets the whole caption.
      const CXString kcsCaption = m_pButtonControl->getButtonDisplayName();
      const SIZE kTextArea = m_pButtonControl->getTextAreaInPixels();
      // Only buttons of kind 14 have their caption cut to fit.
      if (kiKind == 14) shortenCaption(hFont, kcsCaption, kTextArea.cx);
      if (pToolTips != nullptr)
        pToolTips->AddToolTipAndTruncatedLabel(kiKind, m_pButtonControl->getHwnd(), 0, kTextArea, kcsCaption, hFont);
      m_pButtonToolTips = pToolTips;
    } else {
      X_ASSERT((false), u"Unknown control type in UIButtonBaseMolecule");
    }
  }
}

// Cuts a caption that is too wide, judging by the average character width. A caption of 20
// characters measuring 100, with 60 available, averages 5 and fits 12, so the first 9 are kept and
// the loaded string is added.
void UIButtonBaseMolecule::shortenCaption(HFONT hFont, const CXString& krcsCaption, LONG lAvailable) {
  const int kcChars = static_cast<int>(krcsCaption.GetLength());
  if (kcChars == 0) return;
  HWND hwnd = m_pButtonControl->getHwnd();
  HDC hdc = GetDC(hwnd);
  HGDIOBJ hOld = SelectObject(hdc, hFont);
  SIZE sizeText{};
  GetTextExtentPoint32W(hdc, krcsCaption, kcChars, &sizeText);
  SelectObject(hdc, hOld);
  ReleaseDC(hwnd, hdc);
  if (lAvailable >= sizeText.cx) return;
  const LONG klAverage = sizeText.cx / kcChars;
  // With more characters than units of width the average rounds down to 0, and the division below
  // would fail.
  if (klAverage == 0) return;
  const LONG klFit = lAvailable / klAverage;
  if (klFit == kcChars) return;
  const std::u16string kstr(static_cast<LPCWSTR>(krcsCaption));
  // Three places are set aside for the added string. If fewer than three fit, the button shows
  // that string alone.
  const size_t kcKept = klFit < 3 ? 0 : static_cast<size_t>(klFit - 3);
  const std::u16string kstrShort = kstr.substr(0, kcKept) + static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(2575));
  m_pButtonControl->setButtonDisplayName(CXString(kstrShort.c_str()));
}

// Takes only a click notification that carries this button's id. Other messages go to the shared
// control handling, with a null control when no button exists.
bool UIButtonBaseMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_COMMAND && m_pButtonControl != nullptr &&
      LOWORD(krMessage.wParam) == m_pButtonControl->getId() && HIWORD(krMessage.wParam) == BN_CLICKED)
    return handleButtonClick(krMessage);
  return handleControlMessage(krMessage, m_pButtonControl != nullptr ? m_pButtonControl->getControlPtr() : nullptr);
}

void UIButtonBaseMolecule::showUnknownAction(HWND hwnd) {
  MessageBoxW(hwnd, u"User clicked a button!", u"Marrow Driver UI", MB_OK);
}

// Carries out the action the derived class reports. It returns true in each case, so a click on
// this button counts as handled even when nothing could be done.
bool UIButtonBaseMolecule::handleButtonClick(const _UIWindowsMessage& krMessage) {
  HWND hwnd = krMessage.hwnd;
  const int kiAction = static_cast<int>(getAction());
  UIEventProcessor* pEvents = m_pEventProcessor;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Button action %d", kiAction);
  // Most actions need the event processor, so without it the click is dropped here.
  if (pEvents == nullptr) return true;
  switch (kiAction) {
    case 2:
      pEvents->notifyDataModel(ButtonEvent(21005), ButtonWindowParameter(hwnd));
      break;
    case 5:
      loadDefaultSavedSettings();
      break;
    case 7:
      exportSettings(hwnd);
      break;
    case 50:
      // The conditions run in order: the dialog opens only for parameter 636, and the event
      // follows only if the dialog returned true.
      if (getParam() == 636 && pEvents->displayDialog(90, getContext(), hwnd) && pEvents->getFeatureServices() != nullptr)
        pEvents->getFeatureServices()->ProcessEvent(
            EventWithFeatureNotification(EventId(ButtonEvent(21116)), ButtonFeature(DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS), nullptr));
      break;
    case 68:
    case 69:
      // Action 68 opens a property sheet, 69 a dialog; both share the same transaction handling.
      customColorCorrection(kiAction == 68, hwnd);
      break;
    case 79: {
      if (m_pFeatureServices != nullptr) m_pFeatureServices->GetBooleanFeature(ButtonFeature(DM::FEAT_PRIV_UI_AL_MANAGE_USER_DATA_TRACKING)).SetValue(true);
      CXString csDocument(u"DOCUMENT");
      // The pointer is to a local string, which lives only until the end of this case.
      pEvents->notifyDataModel(ButtonEvent(21208), &csDocument);
      break;
    }
    case 6:
      if (m_pFeatureServices != nullptr) m_pFeatureServices->ProcessEvent(EventNotification(EventId(ButtonEvent(21028))));
      break;
    case 8:
    case 9:
      // Asks the owning window to act as if OK had been pressed. The cases below do the same for
      // Cancel and for command 1000.
      SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
      break;
    case 10:
      SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
      break;
    case 11:
      SendMessageW(hwnd, WM_COMMAND, 1000, 0);
      break;
    case 12:
      // Passes the window along as the parameter, while the group of feature actions below passes
      // none.
      pEvents->notifyDataModel(static_cast<ButtonAction>(kiAction), getParamFeatureId(), ButtonWindowParameter(hwnd));
      break;
    case 14:
      pEvents->displayAboutBox(hwnd);
      break;
    case 16:
    case 19:
    case 21:
    case 23:
    case 24:
    case 40:
    case 41:
    case 43:
    case 44:
      pEvents->notifyDataModel(static_cast<ButtonAction>(kiAction), getParamFeatureId(), nullptr);
      break;
    case 17:
      // Removal goes through the event processor's confirmation.
      pEvents->notifyDataModel(static_cast<ButtonAction>(kiAction), getParamFeatureId(), nullptr, hwnd);
      break;
    case 25:
      pEvents->notifyDataModel(ButtonEvent(21068), ButtonWindowParameter(hwnd));
      break;
    case 26:
      pEvents->launchHelp(CXString(u""));
      break;
    case 27:
      pEvents->displayDialog(getParam(), getContext(), hwnd);
      break;
    case 28: {
      int iDialog = getParam();
      // Passes the address of the local dialog number, valid only while this case runs.
      pEvents->notifyDataModel(ButtonEvent(21057), &iDialog);
      break;
    }
    case 29:
      pEvents->displayConditionalDialog(getParam(), getContext(), hwnd);
      break;
    case 30:
      pEvents->calculateAndDisplayDialog(getParam(), getContext(), hwnd);
      break;
    case 31:
      pEvents->launchBrowser(getParamString(), hwnd);
      break;
    case 32:
      pEvents->notifyDataModel(getEventId(), nullptr);
      break;
    case 33:
      if (pEvents->getFeatureServices() != nullptr)
        pEvents->getFeatureServices()->ProcessEvent(EventWithFeatureNotification(
            EventId(getEventId()), SettingIdentifier(m_featureId.GetLeafFeatureEnum()), nullptr));
      break;
    case 34:
    case 59:
      pEvents->notifyDataModel(getEventId(), ButtonWindowParameter(hwnd));
      break;
    case 37:
      pEvents->displayPropertySheet(getParam(), getContext(), hwnd, nullptr);
      break;
    case 38:
      X_ASSERT((false),
               u"To do: link to a parameterized URL\n(Open Question: how are parameters resolved?)\n\nClick No to continue...");
      break;
    case 42: {
      // Only a web address opens: the launcher's rule for links.
      CXString csLink;
      const SettingIdentifier koLink = ButtonFeature(DM::FEAT_WEB_LINK_SAVED_JOBS);
      if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(koLink, true))
        m_pFeatureServices->GetStringFeature(koLink).GetValue(csLink, DM::E_UNSUPPORTED_OK);
      // An unsupported or unreadable link leaves the string empty, and no browser is started.
      if (csLink.GetLength() != 0) pEvents->launchBrowser(csLink, hwnd);
      break;
    }
    case 56:
      break;
    case 61:
    case 62:
    case 63:
    case 64:
      // Maps the four actions to four consecutive events: 61 gives 21142 and 63 gives 21144.
      pEvents->notifyDataModel(ButtonEvent(21142 + kiAction - 61), ButtonWindowParameter(hwnd));
      break;
    case 75:
      pEvents->calculateAndDisplayPropertySheet(getParam(), getContext(), hwnd);
      break;
    case 78:
      // The event goes first, because SendMessageW returns only after the window has handled OK.
      // The same order holds for action 80.
      pEvents->notifyDataModel(ButtonEvent(21206), nullptr);
      SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
      break;
    case 80:
      pEvents->notifyDataModel(ButtonEvent(21209), nullptr);
      SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
      break;
    default:
      showUnknownAction(hwnd);
      break;
  }
  return true;
}

// Selects the driver defaults as the saved setting, tells the event processor's services to load
// them and clears the special pages undo flag, all within one transaction.
void UIButtonBaseMolecule::loadDefaultSavedSettings() {
  if (m_pFeatureServices == nullptr || m_pEventProcessor == nullptr) return;
  OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenTransactionRef();
  m_pFeatureServices->GetOptionFeature(ButtonFeature(DM::FEAT_SAVED_SETTINGS))
      .SetValue(ValueId(DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS), true, false);
  int iValue = 7280;
  if (DataModelFeatureServices* p = m_pEventProcessor->getFeatureServices())
    p->ProcessEvent(EventWithFeatureNotification(EventId(ButtonEvent(DM::EVENT_DRIVER_UI_LOAD)), ButtonFeature(DM::FEAT_SAVED_SETTINGS), &iValue));
  // The flag is written only where the feature is supported.
  if (m_pFeatureServices->IsFeatureSupported(ButtonFeature(DM::FEAT_PRIV_UI_SPECIAL_PAGES_UNDO_ENABLED), true))
    m_pFeatureServices->GetBooleanFeature(ButtonFeature(DM::FEAT_PRIV_UI_SPECIAL_PAGES_UNDO_ENABLED)).SetValue(false);
  // True keeps the changes; this must come after the last write.
  if (apoTransaction) apoTransaction->Close(true);
}

// Selects custom colour correction before opening the sheet or dialog, so that it opens with that
// choice in force. The group transaction stays open meanwhile.
void UIButtonBaseMolecule::customColorCorrection(bool fSheet, HWND hwnd) {
  if (m_pFeatureServices == nullptr || m_pEventProcessor == nullptr) return;
  OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenGroupTransactionRef();
  const SettingIdentifier koCorrection = ButtonFeature(DM::FEAT_DISPLAY_COLOR_CORRECTION);
  const bool kfSupported = m_pFeatureServices->IsFeatureSupported(koCorrection, true);
  // An unsupported feature is reported by the assertion, but the sheet or dialog still opens.
  if (!kfSupported)
    X_ASSERT_AS((false),
                "(m_rFeatureServices.IsFeatureSupported(SettingIdentifier(FEAT_DISPLAY_COLOR_CORRECTION)))");
  if (kfSupported)
    m_pFeatureServices->GetOptionFeature(koCorrection).SetValue(ValueId(DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION), true, false);
  const bool kfOk = fSheet ? m_pEventProcessor->displayPropertySheet(getParam(), getContext(), hwnd, nullptr)
                           : m_pEventProcessor->displayDialog(getParam(), getContext(), hwnd);
  // The user's answer decides: a false result closes the transaction without keeping the selection
  // made above.
  if (apoTransaction) apoTransaction->Close(kfOk);
}

// Returns false and leaves rcsPath untouched when the dialog does not end with a file chosen.
bool UIButtonBaseMolecule::chooseExportFile(HWND hwnd, CXString& rcsPath) {
  UIFileSelectionDialog oDialog(1, CXString(u"jtk"), CXString(u""), 0x180E, makeFileFilter(4330, CXString(u"*.jtk")),
                                hwnd);
  oDialog.setTitle(TextResourceLoader::LoadStringW(332));
  unsigned uError = 0;
  if (!oDialog.doDialog(uError)) return false;
  rcsPath = oDialog.getPathName();
  return true;
}

// Writes the settings to a file the user picks, changing some of them for the export alone. First
// the document format is marked unspecified and the login names are filled in, then the file is
// written, then the changes are taken back. Choosing no file returns before anything is altered.
void UIButtonBaseMolecule::exportSettings(HWND hwnd) {
  CXString csPath;
  if (!chooseExportFile(hwnd, csPath)) return;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Got the file name from the user: %s", csPath.GetLpcwstr());
  if (m_pFeatureServices == nullptr) return;
  DataModelFeatureServices& ro = *m_pFeatureServices;
  const SettingIdentifier koFormat = ButtonFeature(DM::FEAT_DOCUMENT_FORMAT);
  // These two flags, the transaction and the saved names live outside the try block. They record
  // how far the preparation got, so that after an exception the code below takes back only what
  // was really done.
  bool fUnspecified = false;
  bool fMassSet = false;
  OdqUniquePtr<TransactionRef> apoTransaction;
  struct SavedName {
    SettingIdentifier oSetting;
    CXString csValue;
    bool fSpecified = false;
  };
  std::vector<SavedName> vSavedNames;
  try {
    if (ro.IsFeatureSupported(koFormat, true)) {
      OdqUniquePtr<FeatureRef> apoFormat = ro.GetFeature(koFormat);
      // A format that was not specified to begin with is left alone and must not be marked
      // specified afterwards.
      if (apoFormat && apoFormat->IsSpecified()) {
        apoFormat->SetIsSpecified(false, false);
        fUnspecified = true;
      }
    }
    ro.BeginMassSet();
    fMassSet = true;
    apoTransaction = ro.GetOpenTransactionRef();
    // The login names go into the file only: what the names were is put back after.
    for (const auto& kr : {std::pair<int32_t, int32_t>{439, 82}, std::pair<int32_t, int32_t>{440, 83}}) {
      // The first number of each pair is a switch feature, the second the name it governs. A
      // switch that is off or unreadable leaves its name out of the change.
      if (!readBooleanFeature(&ro, kr.first, false)) continue;
      const SettingIdentifier koName = ButtonFeature(kr.second);
      SavedName oSaved{koName, CXString(), false};
      // The flag and the value have to be read before the write below replaces them.
      if (OdqUniquePtr<FeatureRef> apoName = ro.GetFeature(koName)) oSaved.fSpecified = apoName->IsSpecified();
      ro.GetStringFeature(koName).GetValue(oSaved.csValue, DM::E_UNSUPPORTED_OK);
      // Saved ahead of the write, so the old name is on record even if setting the new one throws.
      vSavedNames.push_back(oSaved);
      ro.GetStringFeature(koName).SetValue(User::GetUserNameW());
    }
    {
      // The context object covers the translator calls and ends with this inner scope.
      ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
          static_cast<ExecutionContextIdType>(31574), CXString(u"" __FILE__), CXString(u"UIButtonBaseMolecule::exportSettings"),
          __LINE__, false, CXString::FormatString(u"File: %s", csPath.GetLpcwstr())));
      OdqUniquePtr<JtkfTranslator> apoTranslator = ro.GetJtkfTranslator(DM::FPE_JTKF_FILE_FEATURES);
      if (apoTranslator) apoTranslator->ExportFile(csPath, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    }
  } catch (const std::exception& kro) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Caught exception for %s!\r\n", csPath.GetLpcwstr());
    // The exception goes no further, so the restoring steps below run after a failed export too.
    reportExportFailure(hwnd, csPath, kro);
  }
  // The mass set ends inside the transaction, so that closing it undoes what the set wrote.
  if (fMassSet) ro.EndMassSet();
  if (apoTransaction) apoTransaction->Close(false);
  // Closing without keeping does not reach values written during the mass set: the names go back by hand.
  for (const SavedName& kr : vSavedNames) {
    CXString csNow;
    ro.GetStringFeature(kr.oSetting).GetValue(csNow, DM::E_UNSUPPORTED_OK);
    // A name that already has its old value is not written again.
    if (csNow.Compare(kr.csValue) == 0) continue;
    ro.GetStringFeature(kr.oSetting).SetValue(kr.csValue);
    // After the value is back, a name that was unspecified before is marked so again.
    if (!kr.fSpecified)
      if (OdqUniquePtr<FeatureRef> apoName = ro.GetFeature(kr.oSetting)) apoName->SetIsSpecified(false, false);
  }
  if (fUnspecified) {
    OdqUniquePtr<FeatureRef> apoFormat = ro.GetFeature(koFormat);
    if (apoFormat) apoFormat->SetIsSpecified(true, false);
  }
  SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
}

void UIButtonBaseMolecule::reportExportFailure(HWND hwnd, const CXString& krcsPath, const std::exception& kro) {
  JobTicketUserMessage(hwnd, 1694, krcsPath, kro).Display();
}

// A button without a feature has no state to watch and registers nothing. Otherwise updateState
// runs at once, because the observer hears only of later changes.
void UIButtonBaseMolecule::activate() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_featureId,
                                       FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kuiButtonStatePriority);
  updateState();
}

// Uses the same test and the same arguments as activate, so that what was registered there is what
// is removed here.
void UIButtonBaseMolecule::deactivate() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_featureId,
                                         FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kuiButtonStatePriority);
}

// Returns 1 when the record forces existence, 2 when the button is wanted on its merits and 0 when
// it is not.
int UIButtonBaseMolecule::needsToExist() {
  if (m_pMoleculeData->record().bExistence == 1) return 1;
  const int kiAction = static_cast<int>(getAction());
  // These two actions open help, so such a button exists only if a help file name is found for the
  // product.
  if (kiAction == 25 || kiAction == 26) {
    if (m_pFeatureServices == nullptr || m_pProductData == nullptr) return 0;
    return UIServices::GetHelpFile(*m_pFeatureServices, *m_pProductData).GetLength() != 0 ? 2 : 0;
  }
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return 2;
  return m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(m_featureId, true) ? 2 : 0;
}

// m_visible holds what the caller asked for. updateState combines it with the feature's state, so
// true does not reveal a button whose feature is hidden.
void UIButtonBaseMolecule::setShow(bool fShow) {
  m_visible = fShow;
  updateState();
}

void UIButtonBaseMolecule::setFocus() {
  if (m_pButtonControl != nullptr) SetFocus(m_pButtonControl->getHwnd());
}

void UIButtonBaseMolecule::collectReachableTargets(std::set<int>& roDialogs, std::set<int>& roSheets) {
  const int kiAction = static_cast<int>(getAction());
  // A dialog shown only while the user has not turned it off is reachable
  // too: what it sets goes back with the page's Defaults.
  if (kiAction == 27 || kiAction == 28 || kiAction == 29) roDialogs.insert(getParam());
  if (kiAction == 37) roSheets.insert(getParam());
}

// m_bShown records what is really shown, as opposed to the wish in m_visible.
void UIButtonBaseMolecule::setControlsVisible(bool fVisible) {
  m_bShown = fVisible;
  if (m_pLabelControl != nullptr) m_pLabelControl->setShow(fVisible);
  if (m_pButtonControl != nullptr) m_pButtonControl->setShow(fVisible);
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fVisible);
}

// Brings the controls in line with the feature's interpreted state. With no feature, no services
// or no capabilities there is nothing to interpret, and only the caller's wish counts.
void UIButtonBaseMolecule::updateState() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) {
    setControlsVisible(m_visible);
    return;
  }
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  if (!apoCaps) {
    setControlsVisible(m_visible);
    return;
  }
  const InterpretedState& kroState = apoCaps->GetInterpretedState();
  const bool kfDisabled = kroState.IsDisabled();
  if (m_pLabelControl != nullptr) {
    m_pLabelControl->setEnable(!kfDisabled);
    updateInfoButton(m_featureId, kroState, m_pLabelControl->getControlPtr());
  }
  if (m_pButtonControl != nullptr) {
    // Focus is read before the button is disabled, since disabling may change it. If the button
    // had it, the container is told, so that keyboard focus does not stay on a dead control.
    const bool kfFocused = GetFocus() == m_pButtonControl->getHwnd();
    m_pButtonControl->setEnable(!kfDisabled);
    if (kfDisabled && kfFocused && m_pContainer != nullptr) m_pContainer->handleLostFocus();
  }
  // Both must agree: the feature is not hidden and the caller wants the button shown.
  setControlsVisible(!kroState.IsHidden() && m_visible);
}

// Looks in the bundle for a state change in the capabilities. Anything that is not a bundle, and
// entries of other types, are passed over.
void UIButtonBaseMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    if (kp->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CAPABILITIES &&
        kp->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_STATE_CHANGED) {
      updateState();
      // updateState reads the whole present state, so one call answers for any further changes in
      // the bundle.
      return;
    }
  }
}
