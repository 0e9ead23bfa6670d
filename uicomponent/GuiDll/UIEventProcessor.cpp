/*
 * Turns the driver interface's clicks and dialog requests into actions: launching dialogs and
 * sheets, sending events to the data model, and starting browser, help, monitor or save dialogs. A
 * dialog request passes through calculateDialogId, which reads the printer's features and may swap
 * the id or answer 0 for nothing to show; the launcher then opens the result. Button actions are
 * mapped to data model events, some only after the user confirms a removal. The feature services
 * are shared by nearly all paths, which mostly test support first because that test also covers a
 * null pointer.
 */
#include "UIEventProcessor.h"

#include "AboutBox.h"
#include "UIEventIds.h"
#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "CIPAddress.h"
#include "DCPUpdateHandler.h"
#include "DataModelFeatureServices.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "FeatureId.h"
#include "MiscRoutines.h"
#include "NetworkInterfaces.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "PlatformCommandLineQuote.h"
#include "PlatformFiles.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDoNotShowProcessor.h"
#include "UIJobAccountingCodesMolecule.h"
#include "UIPasscodeHelper.h"
#include "UIPopupLauncher.h"
#include "UiFileDialogs.h"
#include "UiShell.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "XProcess.h"

namespace DM = DataModelIds;

namespace eventprocessor {

namespace DM = DataModelIds;

// Product codes of the maker (the catalogue's): the two models whose
// pre-punched media warning exists, and the model whose packs are found
// without a system object id.
constexpr const char16_t* kaPrePunchedMediaProducts[] = {u"T6P0", u"T6P1"};
constexpr const char16_t* kpszDcpWithoutObjectId = u"UPD0";
// Fills the "%s" of the about box's one extra line, formatted as a decimal number in
// displayAboutBox.
constexpr int kFirstProductYear = 2009;

// Builds a feature path by pushing the enums in list order, so the order matters:
// {FEAT_COVER_FRONT, FEAT_MEDIA_COL, FEAT_MEDIA_TYPE} names the media type inside the front
// cover's media, not a media type of the whole job.
SettingIdentifier Setting(std::initializer_list<int32_t> il) {
  SettingIdentifier o;
  for (int32_t i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

// The null test comes first, so a true answer also tells the caller that the services pointer can
// be dereferenced. Many methods below rely on this instead of testing the pointer themselves.
bool Supported(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  return p != nullptr && p->IsFeatureSupported(kro, true);
}

// The option's value; 0 when it is not supported or has none.
int32_t Option(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  // Because 0 stands for "no answer", a caller that compares the result with a named value simply
  // gets no match when the services are null or the option is unsupported. Code that must tell
  // those cases apart has to call Supported as well.
  if (!Supported(p, kro)) return 0;
  ValueId o;
  if (!p->GetOptionFeature(kro).GetValue(o, DM::E_UNSUPPORTED_OK)) return 0;
  return static_cast<int32_t>(o.GetValueEnum());
}

bool WebAddress(const CXString& krcs) {
  CXString cs(krcs);
  cs.MakeLower();
  return cs.Find(u"http://") == 0 || cs.Find(u"https://") == 0;
}

// Meant to be OR-ed into message box flags; 0 leaves the flags as they are for left-to-right
// languages.
UINT RtlFlag() { return TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u; }

CXString Text(UINT uId) { return TextResourceLoader::LoadStringW(uId); }

// The bound features' own path.
const SettingIdentifier& PathOf(const ListOfFeaturesRef& kro) { return kro.GetFeatureIdWithContextRef(); }

// Copies the bound path before pushing onto it, so the caller's features keep their own path. With
// a path ending in FEAT_COVER_FRONT and the list {FEAT_X1_IMAGE_SHIFT}, the result is the image
// shift below that cover.
SettingIdentifier Extended(const ListOfFeaturesRef& kro, std::initializer_list<int32_t> il) {
  SettingIdentifier o(PathOf(kro));
  for (int32_t i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

// Looks at the whole path, not just its end, so it is also true for features nested below
// eFeature. Checks that care only about the last step use GetLeafFeatureEnum instead.
bool PathContains(const ListOfFeaturesRef& kro, DM::tagFeatureEnum eFeature) {
  return PathOf(kro).Contains(FeatureId(eFeature));
}

// The save dialog's hook: the event processor comes as the request's
// custom data and is kept as a window property while the dialog lives.
UINT_PTR ConfigFileHookProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  static constexpr const char16_t* kpszProperty = u"UIEventProcessorPtr";
  // For this message lParam points to the OPENFILENAMEW given to GetSaveFileNameW, whose lCustData
  // launchConfigFileSetup set to its own this pointer. Later messages carry no such pointer, which
  // is why it must be stored now.
  if (uMsg == WM_INITDIALOG) {
    const auto* p = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    if (p != nullptr) SetPropW(hwnd, kpszProperty, reinterpret_cast<HANDLE>(p->lCustData));
    return 0;
  }
  // Null for messages that arrive before WM_INITDIALOG has set the property; the last line then
  // answers 0, which leaves them to the default handling.
  auto* pProcessor = static_cast<UIEventProcessor*>(GetPropW(hwnd, kpszProperty));
  // The last message that a window receives, and window properties have to be removed before the
  // window is gone.
  if (uMsg == WM_NCDESTROY) {
    RemovePropW(hwnd, kpszProperty);
    return 0;
  }
  return pProcessor != nullptr ? pProcessor->ProcessOFNHookProc(hwnd, uMsg, wParam, lParam) : 0;
}

}  // namespace eventprocessor

// The four pointers are kept as given and not deleted here, so their objects must outlive this
// one. Only the do-not-show processor is created here; it is built from the parameter rather than
// the member, so it does not depend on the order in which members are initialised.
UIEventProcessor::UIEventProcessor(UIPopupLauncher* pLauncher, DataModelFeatureServices* pFeatureServices,
                                   ProductData* pProductData, UIDataDrivenStringGenerator* pStringGenerator)
    : m_pLauncher(pLauncher),
      m_pFeatureServices(pFeatureServices),
      m_pProductData(pProductData),
      m_pStringGenerator(pStringGenerator),
      m_apoDoNotShow(std::make_unique<UIDoNotShowProcessor>(pFeatureServices)) {}

// Defined here, where the full UIDoNotShowProcessor type is included, because destroying the owned
// processor needs it.
UIEventProcessor::~UIEventProcessor() = default;

// Dereferences the services directly, so they must not be null. getAboutBoxTitle meets this by
// calling it only after Supported has answered true.
ListOfFeaturesRef UIEventProcessor::getRootFeatures() const { return m_pFeatureServices->GetFeatures(); }

// The common end of the plain dialog paths. It resets the launcher's run-as-dialog flag before
// launching, which displayCustomDialog does not do, and passes no custom data. Without a launcher
// it answers false.
bool UIEventProcessor::displayDialog(DialogId iDialog, ListOfFeaturesRef oFeatures, HWND hwndParent) const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User launching dialog with Id = %d", static_cast<int>(iDialog));
  if (m_pLauncher == nullptr) return false;
  m_pLauncher->setRunAsDialog(false);
  return m_pLauncher->doLaunchDialog(iDialog, oFeatures, hwndParent, nullptr);
}

bool UIEventProcessor::displayBookletCreationDialog(ListOfFeaturesRef oFeatures, HWND hwndParent) const {
  if (!eventprocessor::Supported(m_pFeatureServices,
                                 eventprocessor::Setting({DM::FEAT_UI_FINSHING_BOOKLET})))
    return false;
  return displayDialog(219, oFeatures, hwndParent);
}

// A dialog that the do-not-show processor suppresses counts as handled: the answer is true
// although no window appeared, so callers must not read true as "the user saw it".
bool UIEventProcessor::displayConditionalDialog(DialogId iDialog, ListOfFeaturesRef oFeatures, HWND hwndParent) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User launching conditional dialog with Id = %d", static_cast<int>(iDialog));
  if (!m_apoDoNotShow->shouldShowDialog(iDialog)) return true;
  return displayDialog(iDialog, oFeatures, hwndParent);
}

// For callers that pass their own data to the dialog. The launcher's run-as-dialog flag stays as
// it was.
bool UIEventProcessor::displayCustomDialog(DialogId iDialog, ListOfFeaturesRef oFeatures, HWND hwndParent,
                                           void* pvCustomData) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User launching dialog with Id = %d", static_cast<int>(iDialog));
  return m_pLauncher != nullptr && m_pLauncher->doLaunchDialog(iDialog, oFeatures, hwndParent, pvCustomData);
}

bool UIEventProcessor::displayPropertySheet(DialogId iSheet, ListOfFeaturesRef oFeatures, HWND hwndParent,
                                            void* pvCustomData) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User launching property sheet with Id = %d", static_cast<int>(iSheet));
  return m_pLauncher != nullptr && m_pLauncher->launchPropertySheet(iSheet, oFeatures, hwndParent, pvCustomData);
}

// Sheet 35 has to pass the fax pre-check first. When the check fails the sheet stays closed and
// the answer is still true, meaning the request has been dealt with. Other sheets, and a null
// launcher, go straight on to displayPropertySheet.
bool UIEventProcessor::calculateAndDisplayPropertySheet(DialogId iSheet, ListOfFeaturesRef oFeatures, HWND hwndParent) {
  if (iSheet == 35 && m_pLauncher != nullptr && !m_pLauncher->runFaxPreCheck(hwndParent)) return true;
  return displayPropertySheet(iSheet, oFeatures, hwndParent, nullptr);
}

// Maps a requested dialog to the one that fits the printer and the current settings. 0 means that
// nothing is to be shown, and ids without a rule come back unchanged. rfConditional is cleared on
// entry and set only for the punched media warning, to send it through the do-not-show check.
DialogId UIEventProcessor::calculateDialogId(DialogId iDialog, const ListOfFeaturesRef& kroFeatures,
                                             bool& rfConditional) {
  rfConditional = false;
  DataModelFeatureServices* p = m_pFeatureServices;
  switch (iDialog) {
    // These ids come in pairs, with the variant for a device that delivers data first. Asked for
    // 43, a printer connected with data gets 43; any other state, including an unsupported
    // connection feature, gets 44.
    case 41:
    case 43:
    case 45:
      return eventprocessor::Option(p, eventprocessor::Setting({DM::FEAT_DEVICE_CONNECTION})) ==
                     DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA
                 ? iDialog
                 : iDialog + 1;
    // Has one refusal of its own, for a controller family, and then shares the job ticket rule of
    // 83 and 86 through the fall-through. A new case placed between them would break that sharing.
    case 72:
      if (eventprocessor::Option(p, eventprocessor::Setting({DM::FEAT_PRINTER_CONTROLLER_FAMILY})) ==
          DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI)
        return 0;
      [[fallthrough]];
    case 83:
    case 86:
      // Support is tested apart from the value, so only a job ticket that is supported and
      // switched off hides the dialog; a printer without the feature still gets it.
      if (eventprocessor::Supported(p, eventprocessor::Setting({DM::FEAT_SEND_ORDAN_JOB_TICKET})) &&
          eventprocessor::Option(p, eventprocessor::Setting({DM::FEAT_SEND_ORDAN_JOB_TICKET})) ==
              DM::VAL_SEND_ORDAN_JOB_TICKET_OFF)
        return 0;
      return iDialog;
    case 90: {
      ByteBuffer o;
      const SettingIdentifier kSetting = eventprocessor::Setting({DM::FEAT_PRIV_PRINT_WITH_PASSCODE});
      // A passcode that is already stored makes the question needless. An unsupported feature, a
      // failed read or an empty buffer all lead to dialog 90.
      if (eventprocessor::Supported(p, kSetting) && p->GetBytesFeature(kSetting).GetValue(o, eventprocessor::DM::E_UNSUPPORTED_OK) && !o.empty()) return 0;
      return 90;
    }
    // The tests run from the most specific to the most general, and the first match wins: 123 for
    // side-one shift on one controller family, then 269 for pre-cut tabs, then 122 for shifts
    // below the bound path, else nothing. Reordering them would change which dialog a printer
    // supporting several of these gets.
    case 123:
      if (eventprocessor::Supported(p, eventprocessor::Setting({DM::FEAT_Y_SIDE1_IMAGE_SHIFT})) &&
          eventprocessor::Option(p, eventprocessor::Setting({DM::FEAT_PRINTER_CONTROLLER_FAMILY})) ==
              DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON)
        return 123;
      // Covers and page inserts are kept out of 269 even when tab shifting is supported; for them
      // the search continues with the checks below, which can still give 122 or 0.
      if (eventprocessor::Supported(p, eventprocessor::Setting({DM::FEAT_PRE_CUT_TABS_IMAGE_SHIFT}))) {
        const eventprocessor::DM::tagFeatureEnum eLeaf = eventprocessor::PathOf(kroFeatures).GetLeafFeatureEnum();
        if (eLeaf != DM::FEAT_COVER_FRONT && eLeaf != DM::FEAT_COVER_BACK &&
            eLeaf != DM::FEAT_UI_PAGE_INSERT_TEMP_COL)
          return 269;
      }
      {
        // Decides whether FEAT_MEDIA_COL must be added before the order count. A path that already
        // ends in it would otherwise name the media collection twice and not match the real
        // feature.
        const bool fLeafIsMedia =
            eventprocessor::PathOf(kroFeatures).GetLeafFeatureEnum() == DM::FEAT_MEDIA_COL;
        if (eventprocessor::Supported(
                p, eventprocessor::Extended(kroFeatures, {DM::FEAT_X1_IMAGE_SHIFT})) ||
            eventprocessor::Supported(
                p, fLeafIsMedia ? eventprocessor::Extended(kroFeatures, {DM::FEAT_MEDIA_ORDER_COUNT})
                                : eventprocessor::Extended(
                                      kroFeatures, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT})) ||
            eventprocessor::Supported(
                p, eventprocessor::Extended(kroFeatures, {DM::FEAT_PRIV_UI_TAB_MARGIN})))
          return 122;
      }
      return 0;
    // Answers only for features bound to a page exception; from anywhere else the request ends
    // without a dialog.
    case 127:
      return eventprocessor::PathOf(kroFeatures).GetLeafFeatureEnum() ==
                     DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL
                 ? 127
                 : 0;
    // Chooses among three covers dialogs. The simpler ones need cover options plus colour and type
    // for both front and back media; missing one of these, or having page inserts or page
    // exceptions, gives 145. Otherwise 130 is for printers whose covers may differ from each other
    // and 288 for the rest, including when no capabilities come back.
    case 145: {
      const bool fCovers =
          eventprocessor::Supported(p, eventprocessor::Setting({DM::FEAT_COVER_OPTIONS})) &&
          eventprocessor::Supported(
              p, eventprocessor::Setting({DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR})) &&
          eventprocessor::Supported(
              p, eventprocessor::Setting({DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE})) &&
          eventprocessor::Supported(
              p, eventprocessor::Setting({DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR})) &&
          eventprocessor::Supported(
              p, eventprocessor::Setting({DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}));
      // Inserts or page overrides take the full covers dialog.
      const bool fInsertsOrOverrides =
          eventprocessor::Supported(p, eventprocessor::Setting({DM::FEAT_PAGE_INSERT})) ||
          eventprocessor::Supported(p, eventprocessor::Setting({DM::FEAT_PAGE_EXCEPTION}));
      if (!fCovers || fInsertsOrOverrides) return 145;
      const OdqUniquePtr<const OptionCapability> kapo =
          p->GetOptionFeature(eventprocessor::Setting({DM::FEAT_COVER_OPTIONS})).GetOptionCapabilities();
      return kapo && kapo->ValueIsSupported(ValueId(DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT)) ? 130 : 288;
    }
    case 158:
    case 159:
    case 160: {
      // The requested id among 158 to 160 does not affect the outcome: the accounting molecule
      // picks the dialog from the printer's capabilities.
      const DialogId iComputed = UIJobAccountingCodesMolecule::calculateDialogIdFromCapabilities(p);
      const int32_t iConnection =
          eventprocessor::Option(p, eventprocessor::Setting({DM::FEAT_DEVICE_CONNECTION}));
      // The required-accounting flag has no dictionary entry yet; the rule
      // needs it supported, so it never suppresses the dialog here.
      const bool fSuppressed =
          false &&
          eventprocessor::Supported(
              p, eventprocessor::Setting({DM::FEAT_JOB_ACCOUNTING_REQUIRED_ENABLED})) &&
          eventprocessor::Supported(p,
                                    eventprocessor::Setting({DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION})) &&
          (iConnection == DM::VAL_DEVICE_CONNECTION_CONNECTED ||
           iConnection == DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA) &&
          eventprocessor::Option(p, eventprocessor::Setting({DM::FEAT_DEVICE_BIDI_COMMUNICATION})) !=
              DM::VAL_DEVICE_BIDI_COMMUNICATION_OFF &&
          eventprocessor::Option(p,
                                 eventprocessor::Setting({DM::FEAT_JOB_ACCOUNTING_REQUIRED_ENABLED})) ==
              DM::VAL_JOB_ACCOUNTING_REQUIRED_ENABLED_OFF &&
          eventprocessor::Option(p, eventprocessor::Setting({DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION})) ==
              DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER;
      return fSuppressed ? 0 : iComputed;
    }
    // When settings are edited as defaults, by an administrator or a user, 225 replaces 224.
    case 224: {
      const int32_t iMode = eventprocessor::Option(p, eventprocessor::Setting({DM::FEAT_SETTINGS_MODE}));
      return iMode == DM::VAL_SETTINGS_MODE_ADMIN_DEFAULTS_CONTEXT || iMode == DM::VAL_SETTINGS_MODE_USER_DEFAULTS_CONTEXT ? 225 : 224;
    }
    // Shown only for the listed products, compared without regard to case, and not from within a
    // page insert. With the clipping feature supported the warning becomes conditional, and an
    // unknown punch unit selects 239 instead of 238. Without that feature 238 is returned
    // unconditionally.
    case 238: {
      const CXString csProduct = m_pProductData != nullptr ? m_pProductData->GetPrinterProductUniqueId() : CXString();
      bool fKnown = false;
      for (const char16_t* psz : eventprocessor::kaPrePunchedMediaProducts) fKnown = fKnown || csProduct.CompareNoCase(psz) == 0;
      if (!fKnown || eventprocessor::PathContains(kroFeatures, DM::FEAT_UI_PAGE_INSERT_TEMP_COL))
        return 0;
      if (eventprocessor::Supported(p, eventprocessor::Setting({DM::FEAT_DEVICE_CLIPS_PUNCHED_MEDIA}))) {
        rfConditional = true;
        return eventprocessor::Option(
                   p, eventprocessor::Setting({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                               DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL})) ==
                       DM::VAL_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL_PUNCH_UNKNOWN
                   ? 239
                   : 238;
      }
      return 238;
    }
    default:
      return iDialog;
  }
}

// The main entry for dialogs whose id may change. Three groups leave the ordinary path: 66 is
// handled before any calculation, 72 and 83 go to the passcode helper, and conditional ones pass
// the do-not-show check. True can also mean that there was nothing to show.
bool UIEventProcessor::calculateAndDisplayDialog(DialogId iDialog, ListOfFeaturesRef oFeatures, HWND hwndParent) {
  if (iDialog == 66) {
    const SettingIdentifier kHold = eventprocessor::Setting(
        {DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL});
    // An unsupported hold feature reads as 0 and so takes this branch too: unless the printer
    // holds jobs by user id, the helper asks for the job password.
    if (eventprocessor::Option(m_pFeatureServices, kHold) != DM::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID) {
      UIPasscodeHelper oHelper(this, m_pFeatureServices, eventprocessor::Setting({DM::FEAT_JOB_PASSWORD}),
                               hwndParent);
      return oHelper.displaySecurePrintDialog();
    }
    const SettingIdentifier kEncryption = eventprocessor::Setting(
        {DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_DOCUMENT_ENCRYPTION_ACTUAL});
    // With hold by user id, only document encryption is left to ask about, so a printer without it
    // needs no dialog and the request counts as done.
    if (!eventprocessor::Supported(m_pFeatureServices, kEncryption) ||
        eventprocessor::Option(m_pFeatureServices, kEncryption) == DM::VAL_INSTALLABLE_DOCUMENT_ENCRYPTION_ACTUAL_NOT_INSTALLED)
      return true;
    return displayDialog(315, oFeatures, hwndParent);
  }
  bool fConditional = false;
  const DialogId iShown = calculateDialogId(iDialog, oFeatures, fConditional);
  if (iShown == 0) return true;
  // Reached only when the calculation let the saved-job dialogs through. They involve a save
  // password, so the helper, bound to that password's path, shows them instead of displayDialog.
  if ((iDialog == 72 || iDialog == 83) && iShown == iDialog) {
    UIPasscodeHelper oHelper(
        this, m_pFeatureServices,
        eventprocessor::Setting({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_PASSWORD}),
        hwndParent);
    return oHelper.displaySavedJobDialog(iDialog);
  }
  if (fConditional) return displayConditionalDialog(iShown, oFeatures, hwndParent);
  return displayDialog(iShown, oFeatures, hwndParent);
}

// Asks the user before a watermark or a saved settings entry is removed; other features need no
// question and give true at once. It sends no removal itself: the notifyDataModel overloads do
// that after a true answer.
bool UIEventProcessor::okToRemove(const SettingIdentifier& kroSetting, HWND hwndParent) const {
  const int32_t iLeaf = static_cast<int32_t>(kroSetting.GetLeafFeatureEnum());
  if (iLeaf == DM::FEAT_WATERMARK || iLeaf == DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK) {
    const bool fWatermark = iLeaf == DM::FEAT_WATERMARK;
    CXString csName;
    ValueId oValue;
    if (eventprocessor::Supported(m_pFeatureServices, kroSetting) &&
        m_pFeatureServices->GetOptionFeature(kroSetting).GetValue(oValue, eventprocessor::DM::E_UNSUPPORTED_OK))
      csName = oValue.GetDisplayString();
    const CXString csTemplate = eventprocessor::Text(fWatermark ? 3757 : 2009);
    // The name goes in as text: only the template's first "%s" is replaced.
    const int iAt = csTemplate.Find(u"%s");
    // The template is cut around its placeholder and the name put between: "Delete %s?" with
    // "Draft" gives iAt 7 and "Delete Draft?". A template without "%s" is shown unchanged, and a
    // name that itself contains "%s" is not expanded again.
    const CXString csMessage = iAt < 0 ? csTemplate : csTemplate.Left(iAt) + csName + csTemplate.Mid(iAt + 2);
    return MessageBoxW(hwndParent, csMessage, eventprocessor::Text(fWatermark ? 2143 : 1024), MB_YESNO | MB_ICONEXCLAMATION | eventprocessor::RtlFlag()) != IDNO;
  }
  if (iLeaf == DM::FEAT_SAVED_SETTINGS || iLeaf == DM::FEAT_SHARED_SAVED_SETTINGS ||
      iLeaf == DM::FEAT_PRIV_1VODOR_SETTINGS) {
    const bool fOneTouch = iLeaf == DM::FEAT_PRIV_1VODOR_SETTINGS;
    if (MessageBoxW(hwndParent, eventprocessor::Text(fOneTouch ? 4884 : 4896), eventprocessor::Text(fOneTouch ? 4883 : 4895),
                    MB_YESNO | MB_ICONQUESTION | eventprocessor::RtlFlag()) != IDYES)
      return false;
    // Acts as if OK had been pressed in the parent. SendMessageW waits, so the parent has
    // processed this before true is returned and the caller sends its remove event. With a null
    // parent the step is skipped.
    if (hwndParent != nullptr) SendMessageW(hwndParent, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    return true;
  }
  return true;
}

void UIEventProcessor::notifyDataModel(eventprocessor::DM::EventEnum eEvent, void* pvParam) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UI passing event = %d to data model", static_cast<int>(eEvent));
  if (m_pFeatureServices != nullptr) m_pFeatureServices->ProcessEvent(EventNotification(EventId(eEvent), pvParam));
}

// The variant that names the feature concerned. Both button action overloads end here once they
// have settled on an event.
void UIEventProcessor::notifyDataModel(eventprocessor::DM::EventEnum eEvent, const SettingIdentifier& kroSetting, void* pvParam) {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(EventId(eEvent), kroSetting, pvParam));
}

// Looks up the event for a button action and sends it, for example action 21 as
// EVENT_DRIVER_UI_MODIFY. An action missing from the table goes out as EVENT_ANY rather than being
// dropped. In rows with the text flag, a non-null pvParam must point to a CXString.
void UIEventProcessor::notifyDataModel(ButtonAction eAction, const SettingIdentifier& kroSetting, void* pvParam) {
  struct Row {
    int32_t iAction;
    int32_t iEvent;
    bool fTextParameter;
  };
  static constexpr Row kaRows[] = {
      {3, eventprocessor::DM::EVENT_DRIVER_UI_SET_TO_UNSPECIFIED, false}, {12, eventprocessor::DM::EVENT_DRIVER_UI_LAUNCH_MENU, false},
      {16, eventprocessor::DM::EVENT_DRIVER_UI_ADD, true},                 {17, eventprocessor::DM::EVENT_DRIVER_UI_REMOVE, true},
      {19, eventprocessor::DM::EVENT_DRIVER_UI_REMOVE, true},              {20, eventprocessor::DM::EVENT_DRIVER_UI_REMOVE_ALL, false},
      {21, eventprocessor::DM::EVENT_DRIVER_UI_MODIFY, true},              {22, 21200, false},
      {23, eventprocessor::DM::EVENT_DRIVER_UI_LOAD, true},                {24, eventprocessor::DM::EVENT_DRIVER_UI_SAVE, true},
      {36, eventprocessor::DM::EVENT_DRIVER_UI_INITIALIZE, false},         {40, 21056, false},
      {41, 21014, false},                                  {43, eventprocessor::DM::EVENT_DRIVER_UI_MOVE_UP, false},
      {44, eventprocessor::DM::EVENT_DRIVER_UI_MOVE_DOWN, false},          {47, eventprocessor::DM::EVENT_DRIVER_UI_EDITABLE_LIST_SPECIAL, false},
      {48, eventprocessor::DM::EVENT_DRIVER_UI_UNSPECIFY, false},          {49, eventprocessor::DM::EVENT_DRIVER_UI_USE_JOB_NAME, false},
  };
  int32_t iEvent = eventprocessor::DM::EVENT_ANY;
  bool fText = false;
  for (const Row& kr : kaRows) {
    if (kr.iAction != eAction) continue;
    iEvent = kr.iEvent;
    fText = kr.fTextParameter;
  }
  // Actions 17 and 19 both map to removal, but only 17 asks first. The null parent means that
  // confirming a saved settings entry sends no OK to a dialog.
  if (eAction == 17 && !okToRemove(kroSetting, nullptr)) return;
  // The text flag serves the debug message only, where a quoted empty string stands in for a
  // missing text. The data model receives pvParam itself, unchanged.
  const CXString csParameter = fText && pvParam != nullptr ? *static_cast<const CXString*>(pvParam) : CXString(u"\"\"");
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UI passing event = %d for feature %d with parameter %s to data model",
              static_cast<int>(iEvent), static_cast<int>(kroSetting.GetLeafFeatureEnum()), csParameter.GetLpcwstr());
  // The cast to EventEnum selects the event overload; passing a ButtonAction here would call this
  // method again.
  notifyDataModel(static_cast<eventprocessor::DM::EventEnum>(iEvent), kroSetting, pvParam);
}

// Handles only actions that need a window and ignores the rest. Removals are confirmed over
// hwndParent and then go directly to the event overload, so the user is not asked twice.
void UIEventProcessor::notifyDataModel(ButtonAction eAction, const SettingIdentifier& kroSetting, void* pvParam,
                                       HWND hwndParent) {
  switch (static_cast<int32_t>(eAction)) {
    case 17:
    case 60:
      if (okToRemove(kroSetting, hwndParent)) notifyDataModel(eventprocessor::DM::EVENT_DRIVER_UI_REMOVE, kroSetting, pvParam);
      break;
    case 18:
      if (okToRemove(kroSetting, hwndParent)) notifyDataModel(eventprocessor::DM::EVENT_DRIVER_UI_WM_REMOVE, kroSetting, pvParam);
      break;
    case 57:
    case 58:
      // Here the window handle travels as the event's parameter, in place of the caller's pvParam,
      // which is not used for these actions.
      notifyDataModel(eventprocessor::DM::EVENT_DRIVER_UI_CHECK_TRAY_IN_USE, kroSetting, static_cast<void*>(hwndParent));
      break;
    default:
      break;
  }
}

// Answers true on each full round of the visited tabs: with three visited tabs, notifications 3, 6
// and 9 give true. The test for a positive count comes first because the remainder by zero is
// undefined.
bool UIEventProcessor::incrementNotificationCount() {
  ++m_iNotificationCount;
  return m_iVisitedTabCount > 0 && m_iNotificationCount % m_iVisitedTabCount == 0;
}

// The scheme check must come before the shell call, because ShellExecuteW also opens files and
// programs. IPv6 addresses are passed through the wrapping helper first. True means that the
// address was accepted and handed to the shell, not that a page opened.
bool UIEventProcessor::launchBrowser(const CXString& krcsUrl, HWND hwndParent) {
  if (!eventprocessor::WebAddress(krcsUrl)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Not opening %s: only http and https addresses open", static_cast<LPCWSTR>(krcsUrl));
    return false;
  }
  const std::u16string strUrl = CIPAddress::WrapIPv6URLIfNeeded(std::u16string(krcsUrl.GetLpcwstr(), size_t(krcsUrl.GetLength())));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User clicked image with url = %s", strUrl.c_str());
  ShellExecuteW(hwndParent, u"open", strUrl.c_str(), nullptr, nullptr, SW_SHOW);
  return true;
}

bool UIEventProcessor::launchApp(HWND hwndParent, const CXString& krcsApplication, const CXString& krcsArguments) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Launch application = %s", krcsApplication.GetLpcwstr());
  // A program is started by its full path only: nothing is searched for.
  const bool fFullPath = (krcsApplication.GetLength() >= 3 && krcsApplication[1] == u':' && krcsApplication[2] == u'\\') ||
                         krcsApplication.Find(u"\\\\") == 0;
  if (!fFullPath) return false;
  ShellExecuteW(hwndParent, u"open", krcsApplication, krcsArguments.IsEmpty() ? nullptr : krcsArguments.GetLpcwstr(),
                nullptr, SW_SHOWNORMAL);
  return true;
}

// Opens the help page for a topic, or for m_csHelpId when the topic is blank after trimming. The
// address comes from the help path feature, a template with a place for the topic. With the
// template "C:\help\%s.htm", the topic "paper" opens "C:\help\paper.htm".
bool UIEventProcessor::launchHelp(const CXString& krcsTopic) {
  CXString csTopic(krcsTopic);
  csTopic.TrimLeft();
  csTopic.TrimRight();
  if (csTopic.IsEmpty()) csTopic = m_csHelpId;
  if (csTopic.IsEmpty() || m_pFeatureServices == nullptr) return false;
  CXString csTemplate;
  const SettingIdentifier oHelpPath{FeatureId(DM::FEAT_HELP_PATH)};
  if (!m_pFeatureServices->IsFeatureSupported(oHelpPath, true) ||
      !m_pFeatureServices->GetStringFeature(oHelpPath).GetValue(csTemplate, eventprocessor::DM::E_UNSUPPORTED_OK))
    return false;
  if (csTemplate.Find(u"http:") >= 0 && !NetworkInterfaces::CanUserAccessInternet()) {
    MessageBoxW(nullptr, eventprocessor::Text(1768), eventprocessor::Text(1312), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The topic goes in as text: the template's one "%s" is replaced, nothing
  // else of it is read as a format.
  const int iAt = csTemplate.Find(u"%s");
  // The second search starts just past the first match. A template with no "%s" or with two of
  // them is refused, as there would be no single place for the topic.
  if (iAt < 0 || csTemplate.Find(u"%s", iAt + 2) >= 0) return false;
  const CXString csTarget = csTemplate.Left(iAt) + csTopic + csTemplate.Mid(iAt + 2);
  // A target that is not a web address must be an existing file. Folders are excluded explicitly,
  // since the shell would open one in a file window instead of showing help.
  if (!eventprocessor::WebAddress(csTarget)) {
    const DWORD dwAttributes = GetFileAttributesW(csTarget);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  }
  ShellExecuteW(nullptr, u"open", csTarget, nullptr, nullptr, SW_SHOWNORMAL);
  return true;
}

// Empty when the services are null, the feature is unsupported or the read fails. Callers pass the
// result on to the spooler lookups, so they have to cope with an empty name.
CXString UIEventProcessor::printerName() const {
  const SettingIdentifier kName = eventprocessor::Setting({DM::FEAT_KVND_PRINTER_NAME});
  ValueId oValue;
  if (eventprocessor::Supported(m_pFeatureServices, kName) && m_pFeatureServices->GetOptionFeature(kName).GetValue(oValue, eventprocessor::DM::E_UNSUPPORTED_OK))
    return oValue.GetDisplayString();
  return CXString();
}

// Puts the program first, then four arguments in fixed order: printer, "/s " with its trailing
// blank, an empty one, and the address. The order is positional, so the empty argument has to stay
// even though it carries nothing.
CXString UIEventProcessor::buildTrackwellCommandLine(const CXString& krcsProgram, const CXString& krcsPrinter,
                                                     const CXString& krcsAddress) {
  auto quoted = [](const CXString& krcs) {
    const std::u16string str = plat::QuoteCommandLineArgument(std::u16string(krcs.GetLpcwstr(), size_t(krcs.GetLength())));
    return CXString(str.c_str(), static_cast<int>(str.size()));
  };
  // The program is quoted by hand, and only when it contains a blank or tab; the arguments go
  // through the platform's quoting helper instead.
  const bool fBlank = krcsProgram.Find(u' ') >= 0 || krcsProgram.Find(u'\t') >= 0;
  CXString cs = fBlank ? CXString(u"\"") + krcsProgram + CXString(u"\"") : krcsProgram;
  cs += CXString(u" ") + quoted(krcsPrinter) + CXString(u" ") + quoted(CXString(u"/s ")) + CXString(u" ") +
        quoted(CXString()) + CXString(u" ") + quoted(krcsAddress);
  return cs;
}

// Starts the job status monitor for the current printer, which requires a device connected with
// data. fReportFailure governs only the message for a device that is not connected so; a missing
// program or a failed start just answers false.
bool UIEventProcessor::launchTrackwell(HWND hwndParent, bool fReportFailure) {
  const CXString csPrinter = printerName();
  const SettingIdentifier kConnection = eventprocessor::Setting({DM::FEAT_DEVICE_CONNECTION});
  if (eventprocessor::Option(m_pFeatureServices, kConnection) ==
      DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA) {
    CXString csAddress;
    const SettingIdentifier kAddress = eventprocessor::Setting({DM::FEAT_DEVICE_BIDI_IP_ADDRESS});
    // The address is optional: if it is unsupported or cannot be read, csAddress stays empty and
    // is still passed as the last argument.
    if (eventprocessor::Supported(m_pFeatureServices, kAddress))
      m_pFeatureServices->GetStringFeature(kAddress).GetValue(csAddress, eventprocessor::DM::E_UNSUPPORTED_OK);
    // A printer the spooler does not know has no monitor to start: the
    // click answers false instead of throwing out of the interface.
    CXString csProgram;
    try {
      csProgram = PrintDriver().GetDriverFiles(csPrinter.GetLpcwstr(), PrintDriver::FT_JOB_STATUS_MONITOR, CXString());
    } catch (const OrdanException&) {
      csProgram.Empty();
    }
    if (csProgram.IsEmpty()) return false;
    const CXString csLine = buildTrackwellCommandLine(csProgram, csPrinter, csAddress);
    CXString csFolder;
    MiscRoutines oRoutines;
    const bool fFolder = oRoutines.GetCSIDLPath(csFolder, 5);
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Launching the job-status monitor (%s)", csLine.GetLpcwstr());
    // The folder is handed over only if its lookup succeeded; otherwise null is passed. A zero
    // from SpawnProcess becomes false.
    return XProcess().SpawnProcess(csLine, 0, fFolder ? &csFolder : nullptr) != 0;
  }
  if (fReportFailure) MessageBoxW(hwndParent, eventprocessor::Text(3020), eventprocessor::Text(3353), MB_OK | eventprocessor::RtlFlag());
  return false;
}

// Several bits may be set at once and the first test that matches wins: 0x240 holds both 0x200 and
// 0x40 and gives " PS". Each suffix begins with a blank so that it can be appended directly to a
// product name, and no known bit gives an empty string.
CXString UIEventProcessor::getPdlSuffix(ULONGLONG ullCapabilities) {
  if ((ullCapabilities & 0x200) != 0) return CXString(u" PS");
  if ((ullCapabilities & 0x40) != 0) return CXString(u" PCL6");
  if ((ullCapabilities & 0x400) != 0) return CXString(u" XPS");
  if ((ullCapabilities & 0x80000) != 0) return CXString(u" PDF");
  return CXString();
}

// Builds a suggested file name from the product and its page language. Kind 1 uses the model name
// and other kinds the unique product id. Without product data only the suffix remains, and without
// a printer handle only the product.
CXString UIEventProcessor::getNameFromProductData(int iKind) {
  const CXString csPrinter = printerName();
  CXString csProduct;
  if (m_pProductData != nullptr)
    csProduct = iKind == 1 ? m_pProductData->GetModelName() : m_pProductData->GetPrinterProductUniqueId();
  ULONGLONG ullCapabilities = 0;
  Printer oPrinter(csPrinter.GetLpcwstr(), false);
  // A printer the spooler does not know gives no suffix.
  try {
    if (HANDLE hPrinter = oPrinter.GetPrinterHandle(false)) ullCapabilities = PrintDriver().GetDriverCapability(hPrinter, 0x807C0);
  } catch (const OrdanException&) {
    ullCapabilities = 0;
  }
  return csProduct + getPdlSuffix(ullCapabilities);
}

// Lets the user choose where to save a configuration file, then stores that path in the data
// model. The dialog's hook returns to this object through lCustData while GetSaveFileNameW runs,
// so the local buffers and the extension pointer must stay alive until that call ends.
bool UIEventProcessor::launchConfigFileSetup(HWND hwndParent) {
  // The filter holds three text and pattern pairs: built to its texts' size,
  // so nothing is cut or written past its end.
  std::u16string strFilter;
  const struct {
    UINT uText;
    const char16_t* pszLabel;
    const char16_t* pszPattern;
  } kaPairs[] = {{2922, u" (.mdl)", u"*.mdl"}, {3678, u" (.fam)", u"*.fam"}, {655, u" (.cfg)", u"*.cfg"}};
  for (const auto& kr : kaPairs) {
    const CXString cs = eventprocessor::Text(kr.uText);
    // The null characters are pushed one by one because appending a literal stops at its
    // terminator. One pair becomes the text with " (.mdl)", a null, "*.mdl" and a null; the extra
    // null after the loop ends the whole list, as the dialog requires.
    strFilter.append(cs.GetLpcwstr(), size_t(cs.GetLength())).append(kr.pszLabel).push_back(u'\0');
    strFilter.append(kr.pszPattern).push_back(u'\0');
  }
  strFilter.push_back(u'\0');
  CXString csName = getNameFromProductData(1);
  // A slash in a model name would be read as a path separator, so "A/B" is suggested as "A_B".
  csName.Replace(u"/", u"_");
  std::u16string strFile(csName.GetLpcwstr(), size_t(csName.GetLength()));
  // The buffer starts with the suggested name and receives the chosen path. It is at least
  // MAX_PATH characters, or one more than the name when that is longer, so a terminator always
  // fits; the null padding after the name ends it.
  strFile.resize(std::max<size_t>(MAX_PATH, strFile.size() + 1), u'\0');
  const CXString csTitle = eventprocessor::Text(3257);
  LPCWSTR pszDefaultExtension = u".mdl";
  OPENFILENAMEW o{};
  o.lStructSize = sizeof(o);
  o.hwndOwner = hwndParent;
  o.lpstrFilter = strFilter.c_str();
  o.lpstrFile = strFile.data();
  o.nMaxFile = static_cast<DWORD>(strFile.size());
  o.lpstrTitle = csTitle.GetLpcwstr();
  o.lpstrDefExt = pszDefaultExtension;
  o.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
  o.lCustData = reinterpret_cast<LPARAM>(this);
  o.lpfnHook = eventprocessor::ConfigFileHookProc;
  // Lends the hook the address of a local variable, so that a change of file type can update it.
  // The member must be cleared as soon as the dialog returns, or it would point into a finished
  // call.
  m_ppszDefaultExtension = &pszDefaultExtension;
  const BOOL fChosen = GetSaveFileNameW(&o);
  m_ppszDefaultExtension = nullptr;
  // Cancelling ends here, before either administrator setting has been touched.
  if (!fChosen) return false;
  const SettingIdentifier kOverride = eventprocessor::Setting({DM::FEAT_DEVICE_ADMIN_OVR_DEF});
  const SettingIdentifier kLocation =
      eventprocessor::Setting({DM::FEAT_DEVICE_ADMIN_OVR_DEF_CFG_LOCATION});
  if (eventprocessor::Supported(m_pFeatureServices, kOverride))
    m_pFeatureServices->GetOptionFeature(kOverride).SetValue(ValueId(DM::VAL_DEVICE_ADMIN_OVR_DEF_ADMIN_OVR_DEFAULTS_ENABLED),
                                                             true, false);
  // o.lpstrFile points into strFile, which now holds the chosen path. The two settings are tested
  // separately, so a printer may take one without the other.
  if (eventprocessor::Supported(m_pFeatureServices, kLocation))
    m_pFeatureServices->GetStringFeature(kLocation).SetValue(CXString(o.lpstrFile));
  MessageBoxW(hwndParent, eventprocessor::Text(3115), eventprocessor::Text(2658), MB_OK | MB_ICONINFORMATION | eventprocessor::RtlFlag());
  return true;
}

// Called by ConfigFileHookProc for the save dialog's messages; only notifications matter here. It
// keeps the file name and default extension in step with the selected file type. It always returns
// 0, which leaves default processing in place.
UINT_PTR UIEventProcessor::ProcessOFNHookProc(HWND hwnd, UINT uMsg, WPARAM, LPARAM lParam) {
  if (uMsg != WM_NOTIFY || lParam == 0) return 0;
  const auto* p = reinterpret_cast<const OFNOTIFYW*>(lParam);
  // With an Explorer-style hook, hwnd is a child window of the real dialog. The controls and the
  // CDM messages belong to the parent.
  HWND hDlg = GetParent(hwnd);
  if (p->hdr.code == CDN_TYPECHANGE) {
    CXString csName;
    LPCWSTR pszExtension = u".cfg";
    // nFilterIndex counts from 1 in the order of kaPairs in launchConfigFileSetup, so changing
    // that order means changing these branches too: 1 is .mdl, 2 is .fam and the rest is .cfg.
    if (p->lpOFN->nFilterIndex == 1) {
      csName = getNameFromProductData(1);
      csName.Replace(u"/", u"_");
      pszExtension = u".mdl";
    } else if (p->lpOFN->nFilterIndex == 2) {
      csName = getNameFromProductData(2);
      pszExtension = u".fam";
    } else {
      // For a .cfg file the name comes from the driver's own configuration file, cut down to what
      // follows the last backslash; a path without one is used whole.
      const CXString csPath = PrintDriver().GetDriverFiles(printerName().GetLpcwstr(), PrintDriver::FT_CFG_FILE, CXString());
      const int iSlash = csPath.ReverseFind(u'\\');
      csName = iSlash < 0 ? csPath : csPath.Mid(iSlash + 1);
    }
    if (m_ppszDefaultExtension != nullptr) *m_ppszDefaultExtension = pszExtension;
    SendMessageW(hDlg, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(pszExtension));
    // The name is set by code and the two controls are disabled, so the user picks the folder and
    // type but does not type a name. The text pointer need only last for the call, because
    // SendMessageW returns after the message is handled.
    SendMessageW(hDlg, CDM_SETCONTROLTEXT, 1152, reinterpret_cast<LPARAM>(csName.GetLpcwstr()));
    EnableWindow(GetDlgItem(hDlg, 1152), FALSE);
    EnableWindow(GetDlgItem(hDlg, 1148), FALSE);
  } else if (p->hdr.code == CDN_INITDONE) {
    SendMessageW(hDlg, CDM_SETCONTROLTEXT, 1089, reinterpret_cast<LPARAM>(eventprocessor::Text(1772).GetLpcwstr()));
    SendMessageW(hDlg, CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>(eventprocessor::Text(3705).GetLpcwstr()));
    EnableWindow(GetDlgItem(hDlg, 1148), FALSE);
    EnableWindow(GetDlgItem(hDlg, 1152), FALSE);
  }
  return 0;
}

// Builds the printer's display name followed by its page language. The fixed default name is used
// if the name feature is unsupported or there is no string generator; the suffix may be added to
// either.
CXString UIEventProcessor::getAboutBoxTitle() {
  CXString csName(u"Roamline Driver");
  if (eventprocessor::Supported(m_pFeatureServices, eventprocessor::Setting({DM::FEAT_KVND_PRINTER_NAME})) &&
      m_pStringGenerator != nullptr)
    csName = m_pStringGenerator->generateString(getRootFeatures(), CXString(), 7, DM::FEAT_KVND_PRINTER_NAME);
  // The joint venture's models carry its two-letter brand and a blank first.
  if (m_pProductData != nullptr &&
      static_cast<int32_t>(m_pProductData->GetCompanyName()) == DM::VAL_PRINTER_COMPANY_NAME_VELMONT &&
      csName.GetLength() > 3 && csName[2] == u' ')
    csName = csName.Mid(3);
  const int32_t iPdl =
      eventprocessor::Option(m_pFeatureServices, eventprocessor::Setting({DM::FEAT_DRIVER_PDL}));
  switch (iPdl) {
    case DM::VAL_DRIVER_PDL_PCLXL:
      csName += CXString(u" PCL6");
      break;
    case DM::VAL_DRIVER_PDL_PS:
      csName += CXString(u" PS");
      break;
    case DM::VAL_DRIVER_PDL_XPS:
      csName += CXString(u" XPS");
      break;
    case DM::VAL_DRIVER_PDL_PDF:
      csName += CXString(u" PDF");
      break;
    // These give no suffix. 0 is what Option returns when the feature is unsupported, so it
    // belongs with the expected values and must not reach the assertion below.
    case DM::VAL_DRIVER_PDL_PCL5:
    case 0:
    case DM::VAL_UNSPECIFIED:
      break;
    default:
      X_ASSERT((false), u"Unexpected PDL.  Please add a new case statement when adding a new PDL.");
      break;
  }
  return csName;
}

// Fills the parameters and shows the box. Only the address of vLines is handed over, so the vector
// has to live until Display returns.
void UIEventProcessor::displayAboutBox(HWND hwndParent) {
  _AboutBoxParameters oParameters;
  oParameters.title = getAboutBoxTitle();
  // The version label and the first year go in as values, never as formats.
  const auto kWithValue = [](const CXString& krcsTemplate, const CXString& krcsValue) {
    // Replaces the first "%s" only, and returns the template unchanged when it has none.
    const int kiAt = krcsTemplate.Find(u"%s");
    return kiAt < 0 ? krcsTemplate : krcsTemplate.Left(kiAt) + krcsValue + krcsTemplate.Mid(kiAt + 2);
  };
  oParameters.version = kWithValue(eventprocessor::Text(1821), PrintDriver::GetDisplayableDriverVersion());
  std::vector<CXString> vLines{
      kWithValue(eventprocessor::Text(4825), CXString::FormatString(u"%d", eventprocessor::kFirstProductYear))};
  oParameters.lines = &vLines;
  AboutBox oBox(hwndParent);
  oBox.Display(&oParameters);
}

// Checks for a newer printer description and installs it. An update needs either a system object
// id that is not blank or the one product that does without it; otherwise the user is told and
// nothing is tried.
void UIEventProcessor::displayDCPUpdate(HWND hwndParent) {
  if (m_pProductData == nullptr) return;
  // The printer's own product, not whatever model the sheet was opened for.
  ProductData oProduct(m_pProductData->GetAssociatedPrinterHandle(), CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
  CXString csObjectId;
  const SettingIdentifier kObjectId = eventprocessor::Setting({DM::FEAT_SYS_OBJ_ID});
  if (eventprocessor::Supported(m_pFeatureServices, kObjectId))
    m_pFeatureServices->GetStringFeature(kObjectId).GetValue(csObjectId, eventprocessor::DM::E_UNSUPPORTED_OK);
  // The trimmed copy only decides whether the id is blank; the handler receives the id as it was
  // read.
  CXString csTrimmed(csObjectId);
  csTrimmed.TrimLeft();
  csTrimmed.TrimRight();
  const bool fPossible = !csTrimmed.IsEmpty() ||
                         oProduct.GetPrinterProductUniqueId().CompareNoCase(eventprocessor::kpszDcpWithoutObjectId) == 0;
  if (!fPossible) {
    MessageBoxW(hwndParent, eventprocessor::Text(1430), eventprocessor::Text(1177), MB_OK | MB_ICONEXCLAMATION | eventprocessor::RtlFlag());
    return;
  }
  DCPUpdateHandler oHandler(csObjectId, oProduct, nullptr);
  // False ends the method with no message from here and without touching the data model. The steps
  // below therefore run only after a true result.
  if (!oHandler.CheckForAndInstallDCPUpdates(true, hwndParent)) return;
  MessageBoxW(hwndParent, eventprocessor::Text(2569), eventprocessor::Text(1177), MB_OK | MB_ICONINFORMATION | eventprocessor::RtlFlag());
  // After an update the data model is told to treat the port as changed, and then the cached map
  // data is refreshed, so that both stop working from the old description.
  notifyDataModel(eventprocessor::DM::EVENT_FORCE_PORT_CHANGE, nullptr);
  m_pProductData->UpdateCachedMapData(true);
}

// Sets a text field from the option's current choice: a value with a user-given name supplies that
// name, a built-in one clears the field. Nothing happens when the string feature is unsupported;
// the feature list argument is not used.
void UIEventProcessor::initializeStringFromCurrentValue(ListOfFeaturesRef, const SettingIdentifier& kroString,
                                                        const SettingIdentifier& kroOption) {
  if (!eventprocessor::Supported(m_pFeatureServices, kroString)) return;
  ValueId oValue(DM::VAL_UNSPECIFIED);
  if (eventprocessor::Supported(m_pFeatureServices, kroOption)) m_pFeatureServices->GetOptionFeature(kroOption).GetValue(oValue, eventprocessor::DM::E_UNSUPPORTED_OK);
  // Values from VAL_FIRST_DYNAMIC_ENUM_VALUE upwards are the ones added at run time. If the option
  // is unsupported, the comparison is made with VAL_UNSPECIFIED, the value oValue starts from.
  const bool fBuiltIn = static_cast<int32_t>(oValue.GetValueEnum()) < eventprocessor::DM::VAL_FIRST_DYNAMIC_ENUM_VALUE;
  m_pFeatureServices->GetStringFeature(kroString).SetValue(fBuiltIn ? CXString(u"") : oValue.GetDisplayString());
}
