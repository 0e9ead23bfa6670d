#include "UIZEVOzeUserPreferencesMolecule.h"

#include <exception>
#include <string>

#include "ByteBuffer.h"
#include "CActivityIndicator.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ExceptionClasses.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "PhonebookDB.h"
#include "PlatformCommandLineQuote.h"
#include "PlatformProcess.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIEventProcessor.h"
#include "UIFileSelectionDialog.h"
#include "User.h"
#include "ValueId.h"
#include "XProcess.h"
#include "UiDialogs.h"

namespace DM = DataModelIds;

namespace {
enum : int {
  kUpObtainRegistry = 21052,
  kUpSelPersonal = 21098,
  kUpOpenPersonal = 21099,
  kUpSelShared = 21100,
  kUpOpenShared = 21101,
  kUpEditOther = 21102,
  kUpEnableLdap = 21104,
  kUpDisableLdap = 21105,
  kUpLdapInfo = 21106,
  kUpPreferencesOk = 21154,
  kUpLdapDialog = 102,
  kUpConvertDialog = 107,
};
constexpr int kaiUpEvents[] = {kUpSelPersonal, kUpSelShared, kUpOpenPersonal, kUpOpenShared,
                               kUpEditOther,   kUpLdapInfo,  kUpPreferencesOk};

SettingIdentifier UpAt(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }
CXString UpText(int i) { return TextResourceLoader::LoadStringW(static_cast<UINT>(i)); }

// The program splits its line by the platform's rule: a value ending in a
// backslash keeps it, not the closing quote.
CXString UpQuoted(const CXString& krcs) {
  CXString cs = krcs;
  cs.Remove(u'"');
  const std::u16string kstr = plat::QuoteCommandLineArgument(std::u16string(cs.GetLpcwstr(), size_t(cs.GetLength())));
  return CXString(kstr.c_str(), static_cast<int>(kstr.size()));
}

CXString UpFileName(const CXString& krcsPath) {
  const int kiAt = krcsPath.ReverseFind(u'\\');
  return kiAt >= 0 ? krcsPath.Mid(kiAt + 1) : krcsPath;
}
}  // namespace

UIZEVOzeUserPreferencesMolecule::UIZEVOzeUserPreferencesMolecule(const _UIMoleculeInitStruct& krInit)
    : UICompositeMolecule(krInit) {}

UIZEVOzeUserPreferencesMolecule::~UIZEVOzeUserPreferencesMolecule() = default;

void UIZEVOzeUserPreferencesMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIZEVOzeUserPreferencesMolecule dump");
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Molecules");
  UICompositeMolecule::dump();
}

void UIZEVOzeUserPreferencesMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  if (UIMolecule::m_pFeatureServices != nullptr &&
      UIMolecule::m_pFeatureServices->IsFeatureSupported(UpAt(DM::FEAT_KVND_PRINTER_NAME), true))
    m_csPrinterName = UIMolecule::m_pFeatureServices->GetOptionFeature(UpAt(DM::FEAT_KVND_PRINTER_NAME))
                          .GetValue()
                          .GetDisplayString();
  // A printer the spooler does not know has no port: the panel still opens.
  if (!m_csPrinterName.IsEmpty()) {
    try {
      Printer oPrinter(m_csPrinterName.GetLpcwstr(), false);
      oPrinter.GetPrinterPort(m_csPortName);
    } catch (const std::exception& e) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"No port for the printer: %s", CXString(e.what()).GetLpcwstr());
      m_csPortName.Empty();
    }
  }
  m_oLDAP.Initialize(hwndParent, m_csPrinterName, m_csPortName);
  UICompositeMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
}

void UIZEVOzeUserPreferencesMolecule::observeEvents(bool fRegister) {
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  for (int i : kaiUpEvents) {
    const EventId koEvent(static_cast<DM::EventEnum>(i));
    if (fRegister)
      UIMolecule::m_pFeatureServices->RegisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    else
      UIMolecule::m_pFeatureServices->UnregisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
}

void UIZEVOzeUserPreferencesMolecule::activate() {
  UICompositeMolecule::activate();
  observeEvents(true);
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  if (UIMolecule::m_pFeatureServices->IsFeatureSupported(UpAt(DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS),
                                                         true)) {
    m_fReachable = false;  // any stored state counts as not reachable until the check answers
    UIMolecule::m_pFeatureServices->ProcessEvent(kUpObtainRegistry);
    m_oLDAP.CheckLDAPSettings();
  }
  UIMolecule::m_pFeatureServices->GetStringFeature(UpAt(DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK))
      .GetValue(m_csPersonalPath, DM::E_UNSUPPORTED_OK);
}

void UIZEVOzeUserPreferencesMolecule::deactivate() {
  UICompositeMolecule::deactivate();
  observeEvents(false);
}

bool UIZEVOzeUserPreferencesMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (UIMolecule::m_pFeatureServices != nullptr && krMessage.message == LDAPPhonebook::kuMessageConnected) {
    m_fReachable = true;
    UIMolecule::m_pFeatureServices->ProcessEvent(kUpEnableLdap);
  } else if (UIMolecule::m_pFeatureServices != nullptr && krMessage.message == LDAPPhonebook::kuMessageNotConnected) {
    m_fReachable = false;
    UIMolecule::m_pFeatureServices->ProcessEvent(kUpDisableLdap);
  }
  // The buttons and fields are the composite's children: their messages go on to them.
  return UICompositeMolecule::handleMessage(krMessage);
}

int UIZEVOzeUserPreferencesMolecule::messageBox(const CXString& krcsText, int iCaption) const {
  MessageBeep(MB_ICONEXCLAMATION);
  const UINT kuRtl = TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u;
  return MessageBoxW(m_hwndParent, krcsText.GetLpcwstr(), UpText(iCaption).GetLpcwstr(), MB_OK | MB_ICONEXCLAMATION | kuRtl);
}

void UIZEVOzeUserPreferencesMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpEvent == nullptr) return;
  switch (static_cast<int>(kpEvent->GetEventId().GetEventEnum())) {
    case kUpSelPersonal:
      SelectPhonebook(true);
      break;
    case kUpSelShared:
      SelectPhonebook(false);
      break;
    case kUpOpenPersonal:
      LaunchPhonebookApp(true);
      break;
    case kUpOpenShared:
      LaunchPhonebookApp(false);
      break;
    case kUpEditOther:
      EditOtherPhonebook();
      break;
    case kUpLdapInfo:
      if (m_fReachable && m_oLDAP.IsLDAPConnectionUp() && UIMolecule::m_pEventProcessor != nullptr && UIMolecule::m_pFeatureServices != nullptr)
        UIMolecule::m_pEventProcessor->displayDialog(kUpLdapDialog, UIMolecule::m_pFeatureServices->GetFeatures(), m_hwndParent);
      else
        messageBox(UpText(4466), 4465);
      break;
    case kUpPreferencesOk:
      StorePersonalPhonebook();
      break;
    default:
      break;
  }
}

CXString UIZEVOzeUserPreferencesMolecule::chooseFile(bool fShared, bool fCheckReadOnly, const CXString& krcsCurrent,
                                                     const char16_t* kpszMethod) {
  CXString csFolder;
  if (!krcsCurrent.IsEmpty()) {
    const int kiAt = krcsCurrent.ReverseFind(u'\\');
    if (kiAt > 1) csFolder = krcsCurrent.Left(kiAt);
  } else {
    User oUser(CXString(u"PrinterDriver"));
    try {
      csFolder = oUser.GetPersonalFolderPath(5);
    } catch (const ExceptionUserFailure& e) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"GetPersonalFolderPath failed because of: %s (%s)",
                  CXString(e.what()).GetLpcwstr(), kpszMethod);
      csFolder = oUser.getUserProfileDirectory();
    }
  }
  for (;;) {
    UIFileSelectionDialog oDialog(0, CXString(), CXString(), 0x180C, makeFileFilter(4620, CXString(u"*.qbk2; *.qbk; *.pb")),
                                  m_hwndParent);
    oDialog.setTitle(UpText(515));
    if (!csFolder.IsEmpty()) oDialog.setInitialDirectory(csFolder);
    unsigned uError = 0;
    if (!oDialog.doDialog(uError)) return CXString();
    const CXString kcsFile = oDialog.getPathName();
    if (kcsFile.IsEmpty()) continue;
    if (fCheckReadOnly && OperatingSystem().FileIsReadOnly(kcsFile)) {
      messageBox(CXString::FormatString(UpText(2140).GetLpcwstr(), UpFileName(kcsFile).GetLpcwstr()), 2198);
      continue;
    }
    PhonebookDB oBook;
    bool fReady = false;
    try {
      fReady = oBook.Initialize(m_hwndParent, m_csPrinterName, fShared) && oBook.IsReady();
    } catch (const std::exception& e) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"No phone book library: %s (%s)", CXString(e.what()).GetLpcwstr(),
                  kpszMethod);
    }
    if (!fReady) continue;
    if (!oBook.OpenPhonebook(kcsFile, true)) {
      messageBox(CXString::FormatString(UpText(2462).GetLpcwstr(), UpFileName(kcsFile).GetLpcwstr()), 2155);
      continue;
    }
    if (fShared || oBook.IsPhonebookLatestQBK()) {
      oBook.ClosePhonebook();
      return kcsFile;
    }
    oBook.ClosePhonebook();
    if (UIMolecule::m_pEventProcessor == nullptr || UIMolecule::m_pFeatureServices == nullptr ||
        !UIMolecule::m_pEventProcessor->displayDialog(kUpConvertDialog, UIMolecule::m_pFeatureServices->GetFeatures(), m_hwndParent))
      continue;
    CActivityIndicator oIndicator(m_hwndParent, UpText(1692), CXString(), 100, 200, 0, nullptr);
    oBook.SetPhonebook(kcsFile);
    if (oBook.ConvertPhonebook(true)) return oBook.GetPhonebook();
  }
}

void UIZEVOzeUserPreferencesMolecule::SelectPhonebook(bool fPersonal) {
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  const int kiFeature = fPersonal ? DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK
                                  : DM::FEAT_PRIV_UI_ZEVOZE_SHARED_PHONEBOOK;
  CXString csCurrent;
  UIMolecule::m_pFeatureServices->GetStringFeature(UpAt(kiFeature)).GetValue(csCurrent, DM::E_UNSUPPORTED_OK);
  const CXString kcsFile = chooseFile(!fPersonal, fPersonal, csCurrent, u"UIZEVOzeUserPreferencesMolecule::SelectPhonebook");
  if (!kcsFile.IsEmpty()) UIMolecule::m_pFeatureServices->GetStringFeature(UpAt(kiFeature)).SetValue(kcsFile);
}

CXString UIZEVOzeUserPreferencesMolecule::buildCommandLine(const CXString& krcsProgram, const CXString& krcsBook,
                                                          const CXString& krcsTitle, bool fShared,
                                                          const CXString& krcsPersonal, const CXString& krcsPrinter,
                                                          const CXString& krcsHelp) {
  CXString cs = UpQuoted(krcsProgram);
  const auto fnOption = [&cs](const char16_t* kpszOption, const CXString& krcsValue) {
    cs += CXString(u" ") + CXString(kpszOption) + CXString(u" ") + UpQuoted(krcsValue);
  };
  fnOption(u"-f", krcsBook);
  fnOption(u"-t", krcsTitle);
  if (fShared) {
    fnOption(u"-^", CXString(u"shared"));
    fnOption(u"-p", krcsPersonal);
  }
  fnOption(u"-n", krcsPrinter);
  fnOption(u"-h", krcsHelp);
  return cs;
}

CXString UIZEVOzeUserPreferencesMolecule::programPath(const CXString& krcsPrinter) {
  try {
    const CXString kcs =
        PrintDriver().GetDriverFiles(krcsPrinter.GetLpcwstr(), PrintDriver::FT_FAX_PHONE_BOOK_PROGRAM, CXString());
    if (!kcs.IsEmpty()) return kcs;
  } catch (const std::exception&) {
    // Below: never the bare name, which the current folder would resolve.
  }
  WCHAR szModule[1024] = {};
  GetModuleFileNameW(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&UIZEVOzeUserPreferencesMolecule::programPath)),
                           szModule, 1024);
  CXString csFolder(szModule);
  const int kiAt = csFolder.ReverseFind(u'\\');
  csFolder = kiAt >= 0 ? csFolder.Left(kiAt + 1) : CXString();
  return csFolder + CXString(u"faxdesk.exe");
}

void UIZEVOzeUserPreferencesMolecule::launch(const CXString& krcsBook, bool fShared) {
  CXString csPersonal, csHelp;
  UIMolecule::m_pFeatureServices->GetStringFeature(UpAt(DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK))
      .GetValue(csPersonal, DM::E_UNSUPPORTED_OK);
  UIMolecule::m_pFeatureServices->GetStringFeature(UpAt(DM::FEAT_HELP_PATH))
      .GetValue(csHelp, DM::E_UNSUPPORTED_OK);
  m_csLastCommandLine =
      buildCommandLine(programPath(m_csPrinterName), krcsBook, UpText(3335), fShared, csPersonal, m_csPrinterName, csHelp);
  XProcess().SpawnProcess(m_csLastCommandLine, 48, nullptr);
}

void UIZEVOzeUserPreferencesMolecule::LaunchPhonebookApp(bool fPersonal) {
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  try {
    CXString csBook;
    if (!UIMolecule::m_pFeatureServices
             ->GetStringFeature(UpAt(fPersonal ? DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK
                                               : DM::FEAT_PRIV_UI_ZEVOZE_SHARED_PHONEBOOK))
             .GetValue(csBook, DM::E_UNSUPPORTED_OK) ||
        csBook.IsEmpty())
      return;
    launch(csBook, !fPersonal);
  } catch (const std::exception& e) {
    OrdanException::DisplayExceptionMessage(false, false, &e, CXString(__FILE__), __LINE__,
                                            CXString(u"UIZEVOzeUserPreferencesMolecule::LaunchPhonebookApp"), nullptr,
                                            m_hwndParent, CXString(), CXString());
  }
}

void UIZEVOzeUserPreferencesMolecule::EditOtherPhonebook() {
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  try {
    CXString csCurrent;
    UIMolecule::m_pFeatureServices->GetStringFeature(UpAt(DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK))
        .GetValue(csCurrent, DM::E_UNSUPPORTED_OK);
    const CXString kcsFile = chooseFile(false, true, csCurrent, u"UIZEVOzeUserPreferencesMolecule::EditOtherPhonebook");
    if (!kcsFile.IsEmpty()) launch(kcsFile, false);
  } catch (const std::exception& e) {
    OrdanException::DisplayExceptionMessage(false, false, &e, CXString(__FILE__), __LINE__,
                                            CXString(u"UIZEVOzeUserPreferencesMolecule::EditOtherPhonebook"), nullptr,
                                            m_hwndParent, CXString(), CXString());
  }
}

void UIZEVOzeUserPreferencesMolecule::StorePersonalPhonebook() {
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  UIMolecule::m_pFeatureServices->GetStringFeature(UpAt(DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK))
      .GetValue(m_csPersonalPath, DM::E_UNSUPPORTED_OK);
  const CXString kcsKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(m_csPrinterName, nullptr) + CXString(u"\\") +
                          OrdanUtilities::GetZevOzePreferencesKey();
  User(CXString(u"PrinterDriver"))
      .StoreUserDataStringInRegistry(kcsKey, CXString(u"XFaxPersonalPhonebook2"), false, m_csPersonalPath, false);
}
