/*
 * Serves a COM object through which a program opens one session on a printer, reads and changes
 * print settings by textual name, and writes the result back with Apply. Opening a session checks
 * the access key, opens the printer and picks the DEVMODE; the data model is built later, by the
 * first call that needs it, and is then reached through m_poFeatureServices. ResolveName turns a
 * name into a model path, an installable option or a helper routine, and paths become
 * SettingIdentifiers before the model is asked. Texts and lists handed out are kept by the object,
 * not by the caller.
 */
#include "OrdanPrintDriverApiHandler.h"

#include "OrdanPrintDriverApiHandlerGuard.h"

#include <algorithm>
#include <exception>
#include <new>

#include "Application.h"
#include "ApplicationFeatureServices.h"
#include "AttributeStringConverter.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "CurrentBuildDriverVersion.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "FinishingVerticalFeature.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "BooleanFeatureRef.h"
#include "LastError.h"
#include "LearningLock.h"
#include "ListOfFeaturesCapability.h"
#include "ListOfFeaturesRef.h"
#include "MSDeviceCapabilities.h"
#include "MsDevmodeValueMapper.h"
#include "MsFeatureManager.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"
#include "PasscodeModelRules.h"
#include "ProductData.h"
#include "RangeCapability.h"
#include "RestrictedValues.h"
#include "Registry.h"
#include "SavedSettingsMgr.h"
#include "SettingIdentifier.h"
#include "SettingsSecrets.h"
#include "Spooler.h"
#include "StringCapability.h"
#include "StringFeatureRef.h"
#include "BytesFeatureRef.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "WorkflowBase.h"

namespace R = OrdanSettingsApiResult;
namespace DM = DataModelIds;

namespace {

// The dmSize from which TerminateNames writes into a block. A smaller one, 219 say, is left
// untouched, as it may stop short of the full structure.
constexpr DWORD kdwFullPublicDevmodeSize = 220;
// "Enforced by the administrator for every job:", before the value.
constexpr UINT kuiEnforcedByAdministrator = 5787;
// The private DEVMODE item that names the calling application.
constexpr WORD kwApplicationNameItem = 2;
// The DEVMODE feature manager's context of a caller without a user interface.
constexpr LONG klContextNonGui = 5;

// Features that are written but never read back through the interface.
constexpr const char16_t* kaszNeverRead[] = {
    u"kvnd-job-accounting-user-id", u"kvnd-job-accounting-user-id-passcode", u"kvnd-job-account-id",
    u"kvnd-job-billing-id", u"kvnd-job-billing-id-passcode", u"job-password", u"kvnd-job-password-override",
    u"save-password", u"kvnd-ui-display-color-access-pin", u"job-accounting-user-passcode",
    u"job-accounting-user-id", u"job-billing-id", u"job-billing-passcode", u"job-account-id",
    u"job-account-general-id", u"job-account-group-id",
};

// Names that stand for one model attribute path, whatever the session.
struct AliasPath {
  // Compared whole with the caller's name; the first match in the table wins.
  const char16_t* pszName;
  // Attribute names with "/" between a collection and its member; used as if the caller had passed
  // this path.
  const char16_t* pszPath;
  // Marks settings for which the caller's word "none" means unspecified. A get then answers "none"
  // and reports it as specified, a set of "none" clears the specified mark, and the list of values
  // begins with "none".
  bool fNoneAlias;
};
// Two names may share a path: the prompt and the tracking option both lead to
// kvnd-dev-accounting-prompt-option, so a write through one is read through the other. The entry
// for accounting-fdi-option-selection.helper serves get, set and unspecify; support and value
// queries find that name in m_mapInstallableOptionAliases before this table is reached.
constexpr AliasPath kaAliasPaths[] = {
    {u"accounting-account-id-type.helper", u"kvnd-job-account-type", false},
    {u"accounting-prompt-option.helper", u"kvnd-dev-accounting-prompt-option", false},
    {u"accounting-tracking-option.helper", u"kvnd-dev-accounting-prompt-option", false},
    {u"accounting-print-prompt.helper", u"kvnd-dev-accounting-prompt-option-toggled", false},
    {u"accounting-fdi-option-selection.helper",
     u"installable-options-actual-col/kvnd-dev-job-accounting-fdi-option-selection", false},
    {u"accounting-user-id.helper", u"kvnd-job-accounting-user-id", false},
    {u"accounting-user-id-passcode.helper", u"kvnd-job-accounting-user-id-passcode", false},
    {u"accounting-account-id.helper", u"kvnd-job-account-id", false},
    {u"accounting-billing-id.helper", u"kvnd-job-billing-id", false},
    {u"accounting-billing-id-passcode.helper", u"kvnd-job-billing-id-passcode", false},
    {u"fit-to-new-size.alias", u"kvnd-fit-to-new-size", true},
    {u"installable-options.alias", u"installable-options-actual-col", false},
    {u"user-name.alias", u"kvnd-user-name-override", false},
    {u"job-name.alias", u"kvnd-job-name-override", false},
    {u"printer-controller.alias", u"kvnd-printer-controller-family", false},
    {u"secure-print-bypass.alias", u"kvnd-vlm-secure-print-bypass", false},
    {u"job-mode-override.alias", u"kvnd-vlm-job-mode-override", false},
    {u"image-compression.helper", u"kvnd-image-compression", false},
    {u"enhanced-printing.alias", u"kvnd-ms-adv-printing-feat", false},
    {u"media-type.alias", u"kvnd-effective-col/media-col/media-type", true},
};



// Not in the alias table because its meaning depends on the operation: setting it changes both the
// PIN and the job type.
constexpr const char16_t* kszJobPinHelper = u"override-secure-print-pin-and-set-job-type.helper";

constexpr const char16_t* kszInstallableOptionsCol = u"installable-options-actual-col";
// The slash keeps the bare collection from passing as a member path:
// "installable-options-actual-col" does not match,
// "installable-options-actual-col/installable-memory-actual" does.
constexpr const char16_t* kszInstallableOptionsPrefix = u"installable-options-actual-col/";

// The installable options an alias names: "installable-<x>.alias" stands for
// the member "installable-<x>-actual", in the advertised order.
constexpr const char16_t* kaszInstallableOptions[] = {
    u"ascii-job-ticket",    u"authentication-module",   u"booklet-module",       u"coil-punch-unit",
    u"duplex-unit",         u"enhanced-image-quality",  u"envelope-tray",        u"finisher-dfa",
    u"output-delivery-unit", u"hard-drive",             u"heavy-duty-media-kit", u"high-capacity-feeder",
    u"hold-for-authentication", u"hole-punch-unit",     u"input-paper-trays",    u"inserter-unit",
    u"job-accounting-fdi-option", u"job-accounting-system", u"job-storage",     u"fax-out",
    u"memory",              u"output-bin-side",         u"output-bin-center",    u"perfect-binder",
    u"glinter-module",      u"print-engine",            u"productivity-pack",    u"square-fold-trimmer",
    u"two-sided-trimmer",   u"tri-fold",                u"fax-email-notification",
};

bool Equals(const CXString& krcs, const char16_t* kpsz) { return CXString::CXStringEqualsWideString(krcs, kpsz); }

// Has to run straight after the platform call that failed, since a later call may replace the
// thread's last error. Denied access keeps a result of its own; other errors become E_FAIL.
HRESULT MapLastError() { return GetLastError() == ERROR_ACCESS_DENIED ? E_ACCESSDENIED : E_FAIL; }

// Accepts a value only when it is a REG_DWORD of exactly four bytes. A missing value, another type
// or another size returns false and leaves rlKey as it was, so the caller must test the result
// before comparing. The bits are kept: a stored 0xFFFFFFFF is compared as the LONG -1.
bool ReadAccessKey(HKEY hKey, const char16_t* kpszValue, LONG& rlKey) {
  DWORD dwType = 0, dwValue = 0, cbValue = sizeof(dwValue);
  if (RegQueryValueExW(hKey, kpszValue, nullptr, &dwType, reinterpret_cast<BYTE*>(&dwValue), &cbValue) !=
          ERROR_SUCCESS ||
      dwType != REG_DWORD || cbValue != sizeof(dwValue))
    return false;
  rlKey = static_cast<LONG>(dwValue);
  return true;
}

// Puts a zero into the last character of both fixed-length names, so that reading them as strings
// cannot run on into the next field. With CCHDEVICENAME at 32 that is index 31: a name of 32
// characters loses its last one, a shorter one is unchanged. The block itself is written to, not a
// copy.
void TerminateNames(DEVMODEW* pDevmode) {
  if (pDevmode->dmSize < kdwFullPublicDevmodeSize) return;
  pDevmode->dmDeviceName[CCHDEVICENAME - 1] = 0;
  pDevmode->dmFormName[CCHFORMNAME - 1] = 0;
}

}  // namespace

// The count starts at 1, so the creator already holds a reference and has to release it. The fixed
// names come first in the advertised list and the installable options follow; GetSupportedFeatures
// reports in this order. A name left out here can still be resolved, it is just not listed.
OrdanPrintDriverApiHandler::OrdanPrintDriverApiHandler() : m_cRef(1) {
  m_vAdvertisedAttributes = {
      u"kvnd-ms-copies", u"sides", u"kvnd-universal-driver-models", u"kvnd-device-bidi-communication",
      u"kvnd-device-bidi-ip-address", u"user-name.alias", u"job-name.alias", u"stapling.helper",
      u"output-color.helper", u"accounting-account-id-type.helper", u"accounting-system-selection.helper",
      u"accounting-prompt-option.helper", u"accounting-tracking-option.helper", u"accounting-print-prompt.helper",
      u"accounting-fdi-option-selection.helper", u"accounting-user-id.helper",
      u"accounting-user-id-passcode.helper", u"accounting-account-id.helper", u"accounting-billing-id.helper",
      u"accounting-billing-id-passcode.helper", kszJobPinHelper, u"n-up.helper", u"fit-to-new-size.alias",
      u"banner-page.helper", u"printer-controller.alias", u"image-compression.helper", u"bw-sync.alias",
      u"share-diagnostic-data.alias", u"media-type.alias", u"adaptive-learning.helper",
      u"enhanced-printing.alias", u"installable-options.alias"};
  // "memory" adds "installable-memory.alias" to the advertised list and maps it to
  // "installable-memory-actual". The map holds the member name without its collection; ResolveName
  // or OpenInstallableOption puts the collection in front.
  for (const char16_t* kpszOption : kaszInstallableOptions) {
    const std::u16string kstrOption = std::u16string(u"installable-") + kpszOption;
    m_vAdvertisedAttributes.push_back(kstrOption + u".alias");
    m_mapInstallableOptionAliases.emplace(kstrOption + u".alias", kstrOption + u"-actual");
  }
  // Not advertised as an installable alias: its support and values are the
  // option's.
  m_mapInstallableOptionAliases.emplace(u"accounting-fdi-option-selection.helper",
                                        u"installable-job-accounting-fdi-option-actual");
  // The object is its workflow object's only user: claimed once for its life.
  m_oWorkflow.m_iLockCount = 1;
  PopulateVersionInformationStruct();
}

OrdanPrintDriverApiHandler::~OrdanPrintDriverApiHandler() {
  // A model that was built is told that the session ends without an OK; where no call needed the
  // model there is nobody to tell. Exceptions are reported and go no further, because one leaving
  // a destructor would end the process.
  if (m_fSessionOpen && m_poFeatureServices != nullptr) {
    try {
      m_poFeatureServices->ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_MAIN_CANCEL)));
    } catch (const std::exception& e) {
      ReportException(&e, __LINE__, u"~OrdanPrintDriverApiHandler");
    } catch (...) {
      ReportException(nullptr, __LINE__, u"~OrdanPrintDriverApiHandler");
    }
  }
  // The services belong to the model, so the pointer is dropped before ReleaseWorkflow and is not
  // deleted here.
  m_poFeatureServices = nullptr;
  // The model goes before the printer handle it was built on.
  m_oWorkflow.ReleaseWorkflow();
  // Gives back the claim the constructor made, after the release and not before it.
  m_oWorkflow.m_iLockCount = 0;
}

// The seven words are read from the build's version text. "7.12.300x" gives 7, 12 and 300, then
// stops at the "x", which is no dot. An empty text stops before the first word.
void OrdanPrintDriverApiHandler::PopulateVersionInformationStruct() {
  m_oVersionInformation.dwStructVersion = 1;
  m_oVersionInformation.dwReserved = 0;
  m_oVersionInformation.wInterfaceMajor = 3;
  m_oVersionInformation.wInterfaceMinor = 4;
  // "%hu.%hu.%hu.%hu.%hu.%hu.%hu": reading stops at the first character that
  // does not fit, the words after it stay 0.
  const char16_t* kpch = gkszCurrentBuildDriverVersionText;
  for (uint16_t& rwWord : m_oVersionInformation.awDriverVersion) {
    if (*kpch < u'0' || *kpch > u'9') break;
    unsigned int uiValue = 0;
    while (*kpch >= u'0' && *kpch <= u'9') uiValue = uiValue * 10 + unsigned(*kpch++ - u'0');
    // The cast keeps the low 16 bits, so a part has to stay within 65535 to be reported as
    // written.
    rwWord = static_cast<uint16_t>(uiValue);
    if (*kpch != u'.') break;
    ++kpch;
  }
}

// kpoException may be null: the catch-all handlers have no exception object to pass. The two
// leading false arguments and the empty texts are the same for all reports from here, so callers
// give just the line and the operation.
void OrdanPrintDriverApiHandler::ReportException(const std::exception* kpoException, int iLine,
                                                 const char16_t* kpszOperation) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(u"OrdanPrintDriverApiHandler::") + CXString(kpszOperation),
                                          nullptr, nullptr, CXString(), CXString());
}

// Both accepted interface ids get the same pointer, and the reference is added before it is handed
// out, so the caller owes one Release. For another id the output is cleared, so that a caller who
// ignores the result does not use an old pointer.
HRESULT OrdanPrintDriverApiHandler::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IOrdanDriverSettingsHelper)) {
    *ppv = static_cast<IOrdanDriverSettingsHelper*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG OrdanPrintDriverApiHandler::AddRef() { return static_cast<ULONG>(++m_cRef); }

// The call that brings the count to 0 destroys the object and, through the destructor, ends its
// session. A count already at 0 is reported before it is lowered.
ULONG OrdanPrintDriverApiHandler::Release() {
  if (m_cRef.load() == 0) ORDAN_CHECK_FAIL_(Assert, "0 != m_cRef", true);
  // The new count is kept in a local because the member is gone once the object has deleted
  // itself.
  const LONG c = --m_cRef;
  if (c == 0) {
    try {
      delete this;
    } catch (const std::exception& e) {
      OrdanException::DisplayExceptionMessage(false, false, &e, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
                                              CXString(u"OrdanPrintDriverApiHandler::Release"), nullptr, nullptr,
                                              CXString(), CXString());
    }
    return 0;
  }
  return static_cast<ULONG>(c);
}

// --- Sessions -------------------------------------------------------------

HRESULT OrdanPrintDriverApiHandler::ValidateAccessKey(LONG lAccessKey) {
  // Compares the caller's key with values under a machine-wide registry key and records which kind
  // of access it gives. If the registry key cannot be opened, or no value matches, the answer is
  // kBadAccessKey and m_fRestrictedAccess keeps its former value. It must run before
  // OpenPrinterHandle, which chooses the rights it asks for by that flag.
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszAccessKeysKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
    return R::kBadAccessKey;
  LONG lKey = 0;
  HRESULT hr = R::kBadAccessKey;
  // The full-access values are tried first, so a number stored both there and as the read key
  // opens a full session. lKey is looked at only after a successful read, as a failed one leaves
  // the previous number in it.
  if ((ReadAccessKey(hKey, kszFullAccessKey1, lKey) && lKey == lAccessKey) ||
      (ReadAccessKey(hKey, kszFullAccessKey2, lKey) && lKey == lAccessKey)) {
    m_fRestrictedAccess = false;
    hr = S_OK;
  } else if (ReadAccessKey(hKey, kszReadAccessKey, lKey) && lKey == lAccessKey) {
    m_fRestrictedAccess = true;
    hr = S_OK;
  }
  RegCloseKey(hKey);
  return hr;
}

// Opens the printer with the most rights the session can use. On success m_hPrinter and m_oPrinter
// hold the same handle; on failure both are set to INVALID_HANDLE_VALUE, the mark for no printer
// that the assertion below relies on.
HRESULT OrdanPrintDriverApiHandler::OpenPrinterHandle(LPCWSTR pszPrinterName) {
  if (m_hPrinter != INVALID_HANDLE_VALUE) ORDAN_CHECK_FAIL_(Assert, "m_hPrinter == ((HANDLE)(LONG_PTR)-1)", true);
  LPWSTR pszName = const_cast<LPWSTR>(pszPrinterName);
  HANDLE hPrinter = nullptr;
  bool fOpened = false;
  // A full session asks for all rights first. A user without administrator rights is refused here
  // but usually gets the plain open below, so the session still starts; writing the printer's
  // defaults may then be denied in Apply. A restricted session skips this attempt.
  if (!m_fRestrictedAccess) {
    PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    fOpened = OpenPrinterW(pszName, &hPrinter, &oDefaults) != FALSE;
  }
  if (!fOpened) fOpened = OpenPrinterW(pszName, &hPrinter, nullptr) != FALSE;
  if (!fOpened) {
    // Read before the two setters, which could disturb the last error.
    const HRESULT khr = MapLastError();
    m_hPrinter = INVALID_HANDLE_VALUE;
    m_oPrinter.SetPrinterHandle(INVALID_HANDLE_VALUE, false);
    return khr;
  }
  m_hPrinter = hPrinter;
  // Passed as owned, so that CreateSession can close it through m_oPrinter when a later step
  // fails.
  m_oPrinter.SetPrinterHandle(hPrinter, true);
  // The handle is already stored at this point; if kMobileDriver is a failure code,
  // CreateSession's cleanup closes it.
  if (m_oPrinter.IsOrdanRoamlineDriver()) return R::kMobileDriver;
  return S_OK;
}

// The common path of the four session kinds: check the arguments, check the key, open the printer,
// then prepare the DEVMODE the kind works on. No model is built here, so errors of the model show
// up in the first call that needs it. pDevmode matters to kDevmodeSession alone; the other kinds
// pass null.
HRESULT OrdanPrintDriverApiHandler::CreateSession(SessionKind eKind, LONG lAccessKey, LPCWSTR pszPrinterName,
                                                  DEVMODEW* pDevmode) {
  if (eKind == kDevmodeSession && pDevmode == nullptr) return E_POINTER;
  if (pszPrinterName == nullptr) return E_POINTER;
  // One session per object: a second one would run on the first one's model.
  if (m_fSessionOpen) return E_FAIL;
  // Saved before ValidateAccessKey overwrites it, so that a failed attempt leaves the object as it
  // was and the caller may try again.
  const bool kfRestrictedBefore = m_fRestrictedAccess;
  HRESULT hr = ValidateAccessKey(lAccessKey);
  if (FAILED(hr)) return hr;
  bool fPrepared = false;
  hr = OpenPrinterHandle(pszPrinterName);
  if (SUCCEEDED(hr)) {
    switch (eKind) {
      case kPrintingPreferences:
        m_oXDevmode.InitializeWithUserDefaultDevmode(m_hPrinter);
        // Initializing returns nothing, so the presence of a public DEVMODE tells whether the
        // user's defaults could be read.
        fPrepared = m_oXDevmode.HasPublicDevmode();
        break;
      case kPrintingDefaults:
        m_oXDevmode.InitializeWithSystemDefaultDevmode(m_hPrinter);
        fPrepared = m_oXDevmode.HasPublicDevmode();
        break;
      case kPrinterProperties:
        // This kind works on the printer's own settings and has no DEVMODE; m_oXDevmode stays
        // unused.
        fPrepared = true;
        break;
      case kDevmodeSession:
        // Done first, so that the parsed block and the copy of its bytes below both have ended
        // names.
        TerminateNames(pDevmode);
        m_oXDevmode.Initialize_impl(pDevmode, XDevmode::GetOemDevmodeFromDevmode(pDevmode));
        // Keeps the bytes as they came in, for ApplyDevmodePreferences to put back if writing
        // fails. The length comes from the block's own fields: a dmSize of 220 with a
        // dmDriverExtra of 1000 copies 1220 bytes, so both must tell the truth about the caller's
        // memory.
        m_vDevmodeAsAccepted.assign(reinterpret_cast<const BYTE*>(pDevmode),
                                    reinterpret_cast<const BYTE*>(pDevmode) + pDevmode->dmSize +
                                        pDevmode->dmDriverExtra);
        fPrepared = true;
        break;
      default:
        break;
    }
    if (!fPrepared) hr = E_FAIL;
  }
  // Undoes the opening in full. m_hPrinter must end as INVALID_HANDLE_VALUE, or the next attempt
  // would trip the assertion in OpenPrinterHandle.
  if (FAILED(hr)) {
    m_oPrinter.ClosePrinterHandleIfOwned();
    m_oPrinter.SetPrinterHandle(INVALID_HANDLE_VALUE, false);
    m_hPrinter = INVALID_HANDLE_VALUE;
    m_fRestrictedAccess = kfRestrictedBefore;
    return hr;
  }
  // Set last, when nothing can fail any more: the flag is what lets
  // CreateFeatureServicesOnFirstUse build a model and what refuses a second session.
  m_fSessionOpen = true;
  m_eSessionKind = eKind;
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::CreatePrintingPreferencesSessionObject(LONG lAccessKey, LPCWSTR pszPrinterName) {
  ORDAN_SETTINGS_API_GUARD(u"CreatePrintingPreferencesSessionObject",
                           return CreateSession(kPrintingPreferences, lAccessKey, pszPrinterName, nullptr);)
}

HRESULT OrdanPrintDriverApiHandler::CreatePrintingDefaultsSessionObject(LONG lAccessKey, LPCWSTR pszPrinterName) {
  ORDAN_SETTINGS_API_GUARD(u"CreatePrintingDefaultsSessionObject",
                           return CreateSession(kPrintingDefaults, lAccessKey, pszPrinterName, nullptr);)
}

HRESULT OrdanPrintDriverApiHandler::CreatePrinterPropertiesSessionObject(LONG lAccessKey, LPCWSTR pszPrinterName) {
  ORDAN_SETTINGS_API_GUARD(u"CreatePrinterPropertiesSessionObject",
                           return CreateSession(kPrinterProperties, lAccessKey, pszPrinterName, nullptr);)
}

HRESULT OrdanPrintDriverApiHandler::CreateDevmodeSessionObject(LONG lAccessKey, LPCWSTR pszPrinterName,
                                                               DEVMODEW* pDevmode) {
  ORDAN_SETTINGS_API_GUARD(u"CreateDevmodeSessionObject",
                           return CreateSession(kDevmodeSession, lAccessKey, pszPrinterName, pDevmode);)
}

// --- The model --------------------------------------------------------------

HRESULT OrdanPrintDriverApiHandler::InitializeDataSources(LearningLock& roLearning) {
  // Sets up what the model will be built from, in an order that matters: the workflow first, then
  // its DEVMODE and saved settings, the device capabilities, the feature manager and last the
  // further data sources. CreateFeatureServicesOnFirstUse builds the model only after this has
  // succeeded. roLearning belongs to the caller and outlives this call, so a lock taken in it
  // lasts until the model is built.
  const bool kfProperties = m_eSessionKind == kPrinterProperties;
  TextResourceLoader::Initialize(m_hPrinter, false);
  const HRESULT khr = m_oWorkflow.InitializeWorkflowIfNotAlreadyInitialized(m_hPrinter) ? S_OK : E_FAIL;
  // Without a bound workflow plug-in this throws, and no model is built.
  WorkflowBase* poFlow = m_oWorkflow.GetWorkflowPtr();
  // Type 2 goes with a printer properties session, 1 with the three kinds that have a DEVMODE.
  poFlow->SetPropertySheetType(kfProperties ? 2 : 1);
  poFlow->SetModelsServeJobSettings(true);

  // Stays null for printer properties, and also when the session's block has no public part; the
  // services and the feature manager below are then given null.
  DEVMODEW* pDevmode = nullptr;
  if (!kfProperties) {
    XDevmode& roProviderDevmode = *static_cast<XDevmode*>(m_oWorkflow.GetXDevmode());
    if (!m_oXDevmode.HasPublicDevmode()) {
      X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
    } else {
      pDevmode = m_oXDevmode.GetPPublicDevmode();
      TerminateNames(pDevmode);
      // The workflow has an XDevmode of its own. It is initialized from the session's block, so
      // that the workflow and this object work on the same settings.
      roProviderDevmode.Initialize_impl(pDevmode, XDevmode::GetOemDevmodeFromDevmode(pDevmode));
    }
    // An existing manager is kept. A new one is given the application's name from the private
    // DEVMODE, or an empty text if there is none, and the administrator's or the user's defaults
    // according to the session kind.
    if (m_oWorkflow.GetSavedSettingsMgr() == nullptr) {
      try {
        CXString csApplication;
        if (roProviderDevmode.InitializeMapOnFirstUse())
          roProviderDevmode.GetStringItem(kwApplicationNameItem, csApplication);
        SavedSettingsMgr* poSaved =
            m_oWorkflow.CreateSavedSettingsMgr(csApplication, m_hPrinter, LONG(m_oWorkflow.GetWorkFlowType()), false);
        if (poSaved != nullptr)
          poSaved->SetDefaultsContext(m_eSessionKind == kPrintingDefaults ? Application::ADMIN_DEFAULTS_CONTEXT
                                                                          : Application::USER_DEFAULTS_CONTEXT);
        if (poSaved == nullptr) ORDAN_CHECK_FAIL_(Assert, "pSavedSettingMgr", true);
      } catch (const ExceptionUserFailure&) {
        // Saved settings are an extra: the session goes on without them after this one kind of
        // failure, while other exceptions leave the method.
        X_ASSERT(0,
                 u"Creation of SavedSettingsManager failed with ExceptionUserFailure.  Saved Settings combo box "
                 u"will be empty in the GUI.");
      }
    }
  }

  MSDeviceCapabilities* poCaps = m_oWorkflow.GetMSDeviceCapabilities();
  // The product is made known before Initialize, which may depend on it; without product data the
  // capabilities are initialized all the same.
  if (ProductData* poProduct = m_oWorkflow.GetProductDataObj()) poCaps->SetProductData(*poProduct);
  poCaps->Initialize(m_hPrinter, m_oWorkflow.GetWorkFlowType(), kfProperties);

  // The data sources the property sheets give their model. An application
  // process has no core driver helper of the printer.
  ApplicationFeatureServices* poServices = m_oWorkflow.GetApplicationFeatureServices(m_hPrinter, pDevmode, poCaps);
  m_oWorkflow.CreateMsFeatureManagerFromDevmode(m_hPrinter, pDevmode, klContextNonGui, nullptr, poServices, false,
                                                true);
  // Looked up only after the manager has been created above; it may still be null, and booklet
  // support then counts as absent.
  MsFeatureManager* poManager = m_oWorkflow.PeekMsFeatureManager();
  const bool kfBooklet =
      poManager != nullptr && poManager->IsMsFeatureAvailable(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES);
  // The user-interface manager's sources join the session's model, so that
  // it has the sheets' features and constraints (the finishing choices the
  // device's finisher allows among them); no window is shown.
  m_oWorkflow.InitializeGenericDataSources(m_hPrinter, poServices, kfBooklet, true);
  // The device itself joins too: what it allows the calling user (its
  // restrictions) is known only to it. A learned printer's device is asked
  // only when the user's restrictions are not known from its last answer.
  // Another session of the account that is learning the printer is waited
  // for: its state makes this one a learned printer's too.
  const bool kfLearned = m_oWorkflow.IsValidDataModelStateCache(m_hPrinter) == 1 ||
                         m_oWorkflow.StateStoredByAnotherProcess(m_hPrinter, roLearning);
  // StateStoredByAnotherProcess is asked only when the printer has no valid stored state of its
  // own, so the wait for another session does not hold up a printer that is already learned.
  m_oWorkflow.CreateDeviceDataSourceForUsersSettings(m_hPrinter, kfLearned);
  return khr;
}

HRESULT OrdanPrintDriverApiHandler::CreateFeatureServicesOnFirstUse(DataModelFeatureServices** ppServices) {
  // The way to the model for the calls that touch settings. The first call prepares the data
  // sources and builds the model; later ones return the stored pointer at once. Without an open
  // session the answer is kNoSession and nothing is built. The caller may use *ppServices only on
  // success and does not own it.
  if (!m_fSessionOpen) return R::kNoSession;
  if (m_poFeatureServices != nullptr) {
    *ppServices = m_poFeatureServices;
    return S_OK;
  }
  try {
    // Let go once the model, and with it the state, is built.
    LearningLock oLearning;
    const HRESULT khr = InitializeDataSources(oLearning);
    if (FAILED(khr)) return khr;
    // Fetched after InitializeDataSources, which initializes the workflow.
    WorkflowBase* poFlow = m_oWorkflow.GetWorkflowPtr();
    // The session's DEVMODE holds the job: the workflow takes its settings
    // into the model (the session's feature and saved-settings managers
    // become the workflow's: Apply writes that DEVMODE), even into a model
    // built before the session, and writes nothing before Apply.
    const bool kfDocument = m_eSessionKind != kPrinterProperties;
    const bool kfBuilt =
        kfDocument ? m_oWorkflow.LoadSettingsInitializeDataModelAndWriteDevmode(
                         m_oWorkflow.PeekMsFeatureManager(), WF_DM_FULLBLOWN_WITH_UI, false, false,
                         ExistingModel::TakesTheFields)
                   : poFlow->InstantiateDatamodel(DM::DM_MODE_DEVICE, WF_DM_FULLBLOWN_WITH_UI);
    DataModelManager* poModel = m_oWorkflow.GetDataModelManager();
    // A build that says no and a build that leaves no model are treated alike, before the model is
    // used below.
    if (!kfBuilt || poModel == nullptr) X_THROW(ExceptionUserFailure, u"The workflow built no data model.");
    auto* poServices = static_cast<DataModelFeatureServices*>(&poModel->GetFeatureServices());
    // Stored only when all has gone well: after a failure it stays null, and the next call tries
    // the whole build again.
    m_poFeatureServices = poServices;
    *ppServices = m_poFeatureServices;
    return S_OK;
  } catch (const OrdanException& e) {
    // The text goes to the assertion; the caller just learns that there is no model. Exceptions
    // not derived from OrdanException pass through to the calling method.
    X_ASSERT(0, u"Failed instantiating DataModel: %s", e.GetExceptionMesage());
    return R::kNoModel;
  }
}

// --- Names ------------------------------------------------------------------

bool OrdanPrintDriverApiHandler::ConvertPath(const CXString& krcsPath, SettingIdentifier& roSetting) {
  // False means that the text names no attribute path; roSetting must then not be used.
  return AttributeStringConverter().CreateFeatureIdWithContextFromAttributeString(krcsPath, roSetting);
}

// Redirects a size name the model does not offer to the size option beside it. At job level,
// FEAT_MEDIA_SIZE_NAME alone or under FEAT_MEDIA_COL becomes FEAT_APPLICATION_COL / FEAT_MEDIA_COL
// / FEAT_MEDIA_SIZE_OPTION. Under another collection that context is kept, and the media
// collection is added when it is not already the last part. Paths that end in another feature, and
// size names that are supported, stay as they are.
void OrdanPrintDriverApiHandler::UseSizeOptionForUnofferedSizeName(DataModelFeatureServices& roServices,
                                                                   SettingIdentifier& roSetting) {
  if (roSetting.GetNumberOfComponents() == 0 || roSetting.GetLeafFeatureEnum() != DM::FEAT_MEDIA_SIZE_NAME ||
      roServices.IsFeatureSupported(roSetting, true))
    return;
  // The size name is a member of the media collection even where a path
  // leaves the collection out. The job's own size name is the size the
  // application's pages have, the one the DEVMODE's paper follows (the
  // job-level size option is the output size the pages are fitted to).
  SettingIdentifier oSizeOption = roSetting.GetContextCopy();
  // Two forms count as the job's own size: nothing before the size name, or the media collection
  // alone. A longer context belongs to some other part of the job and must not be moved to the
  // application's pages.
  const bool kfJobLevel = oSizeOption.GetNumberOfComponents() == 0 ||
                          (oSizeOption.GetNumberOfComponents() == 1 &&
                           oSizeOption.GetLeafFeatureEnum() == DM::FEAT_MEDIA_COL);
  if (kfJobLevel) oSizeOption = SettingIdentifier(DM::FEAT_APPLICATION_COL);
  if (oSizeOption.GetLeafFeatureEnum() != DM::FEAT_MEDIA_COL) oSizeOption.PushFeature(DM::FEAT_MEDIA_COL);
  oSizeOption.PushFeature(DM::FEAT_MEDIA_SIZE_OPTION);
  // The replacement counts only if the model offers it; otherwise the old setting stays and the
  // caller's own test reports it as unsupported.
  if (roServices.IsFeatureSupported(oSizeOption, true)) roSetting = oSizeOption;
}

// Turns a path into a setting the model supports. kUnknownAttribute means that the path does not
// convert, kUnsupportedFeature that it does but this printer or session lacks it. The size
// replacement has to come before the support test, or an unoffered size name would be refused at
// once.
HRESULT OrdanPrintDriverApiHandler::FindSupportedSetting(DataModelFeatureServices& roServices,
                                                         const CXString& krcsPath, SettingIdentifier& roSetting) {
  if (!ConvertPath(krcsPath, roSetting)) return R::kUnknownAttribute;
  UseSizeOptionForUnofferedSizeName(roServices, roSetting);
  if (!roServices.IsFeatureSupported(roSetting, true)) return R::kUnsupportedFeature;
  return S_OK;
}

// The model is made first, so without a session the answer is kNoSession even for a misspelt name.
// rpoServices and roSetting are fit for use only on success.
HRESULT OrdanPrintDriverApiHandler::OpenSupportedSetting(const CXString& krcsPath,
                                                         DataModelFeatureServices*& rpoServices,
                                                         SettingIdentifier& roSetting) {
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&rpoServices);
  if (FAILED(khrModel)) return khrModel;
  return FindSupportedSetting(*rpoServices, krcsPath, roSetting);
}

// Tests the segments of the path one by one, so a secret is found inside a collection too:
// "x/job-password" is split into "x" and "job-password", and the second matches. Names are
// compared whole: "job-password-col" does not match. The loop runs while iStart is at most the
// length, so the segment after the last slash is tested as well.
bool OrdanPrintDriverApiHandler::IncludesNeverReadFeature(const CXString& krcsPath) {
  int iStart = 0;
  while (iStart <= krcsPath.GetLength()) {
    int iEnd = krcsPath.Find(u'/', iStart);
    if (iEnd < 0) iEnd = krcsPath.GetLength();
    const CXString kcsSegment = krcsPath.Mid(iStart, iEnd - iStart);
    for (const char16_t* kpsz : kaszNeverRead)
      if (Equals(kcsSegment, kpsz)) return true;
    iStart = iEnd + 1;
  }
  return false;
}

// Gives the bare member name, without the collection; rcsOption stays as it was when the name is
// no alias.
bool OrdanPrintDriverApiHandler::GetInstallableOptionFromAlias(const CXString& krcsName, CXString& rcsOption) const {
  const auto kit = m_mapInstallableOptionAliases.find(std::u16string(krcsName.GetLpcwstr()));
  if (kit == m_mapInstallableOptionAliases.end()) return false;
  rcsOption = kit->second.c_str();
  return true;
}

// Takes the last segment of a path under the installed options:
// "installable-options-actual-col/installable-memory-actual" gives "installable-memory-actual".
// The prefix must stand at the very start. A path that ends in the slash has an empty member and
// is refused. On false, rcsOption is unchanged, which GetSupportedKeywordValues relies on for its
// list key.
bool OrdanPrintDriverApiHandler::GetInstallableOptionFromAttribute(const CXString& krcsName, CXString& rcsOption) {
  if (krcsName.Find(kszInstallableOptionsPrefix) != 0) return false;
  const CXString kcsMember = krcsName.Mid(krcsName.ReverseFind(u'/') + 1);
  if (kcsMember.IsEmpty()) return false;
  rcsOption = kcsMember;
  return true;
}

// What is installed in the device may be changed in a printer properties session alone; the
// setters call this to refuse it elsewhere. The member must end in "-actual" and have something
// before those 7 characters, so "installable-memory-actual" is held back, while
// "kvnd-dev-job-accounting-fdi-option-selection" in the same collection is not. Reading is not
// affected.
bool OrdanPrintDriverApiHandler::IsPrinterOnlyOutsidePrinterProperties(const CXString& krcsPath) const {
  CXString csMember;
  return m_eSessionKind != kPrinterProperties && GetInstallableOptionFromAttribute(krcsPath, csMember) &&
         csMember.GetLength() > 7 && Equals(csMember.Right(7), u"-actual");
}

// The option's setting in the installed options' collection: the name may be
// the member alone or its whole path.
HRESULT OrdanPrintDriverApiHandler::OpenInstallableOption(const CXString& krcsOption,
                                                          DataModelFeatureServices*& rpoServices,
                                                          SettingIdentifier& roSetting) {
  // Reduces the given name to its own feature and puts that under the collection, so
  // "installable-memory-actual" and its full path end as the same setting. Whether the model
  // supports the result is left to the caller to test.
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&rpoServices);
  if (FAILED(khrModel)) return khrModel;
  SettingIdentifier oName;
  if (!ConvertPath(krcsOption, oName) || oName.GetNumberOfComponents() == 0) return R::kUnknownAttribute;
  SettingIdentifier oCollection;
  if (!ConvertPath(CXString(kszInstallableOptionsCol), oCollection)) return R::kUnknownAttribute;
  oCollection.PushFeature(oName.GetFeatureIdByRef());
  roSetting = oCollection;
  return S_OK;
}

// Tells absence from error: an option the printer lacks gives S_OK with 0, while a failure code
// means that the question could not be asked. The answer is cleared first, so it is 0 on failure
// too.
HRESULT OrdanPrintDriverApiHandler::IsInstallableOptionSupported(const CXString& krcsOption, BOOLEAN* pfSupported) {
  if (pfSupported == nullptr) return E_POINTER;
  *pfSupported = 0;
  DataModelFeatureServices* poServices = nullptr;
  SettingIdentifier oSetting;
  const HRESULT khr = OpenInstallableOption(krcsOption, poServices, oSetting);
  if (FAILED(khr)) return khr;
  *pfSupported = poServices->IsFeatureSupported(oSetting, true) ? 1 : 0;
  return S_OK;
}

// Fills the list with display strings, not keywords. The option must be supported and have a fixed
// set of values; an option without capabilities gives an empty list and S_OK.
HRESULT OrdanPrintDriverApiHandler::GetSupportedInstallableOptionValues(const CXString& krcsOption,
                                                                        std::vector<CXString>& rvValues) {
  rvValues.clear();
  DataModelFeatureServices* poServices = nullptr;
  SettingIdentifier oSetting;
  const HRESULT khr = OpenInstallableOption(krcsOption, poServices, oSetting);
  if (FAILED(khr)) return khr;
  if (!poServices->IsFeatureSupported(oSetting, true)) return R::kUnsupportedFeature;
  if (oSetting.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_OPTION) return R::kWrongValueType;
  OdqUniquePtr<const OptionCapability> apoCaps = poServices->GetOptionFeature(oSetting).GetOptionCapabilities();
  if (apoCaps)
    for (int i = 0; i < apoCaps->GetNumberOfValues(); ++i)
      rvValues.push_back(apoCaps->GetOptionWithState(unsigned(i)).GetOptionDisplayString());
  return S_OK;
}

OrdanPrintDriverApiHandler::Resolved OrdanPrintDriverApiHandler::ResolveName(const CXString& krcsName,
                                                                             NameOperation eOperation) const {
  Resolved oResolved;
  // Support and Values ask about an option as such, and installable options then have routines of
  // their own; Get, Set and Unspecify go through the model path.
  const bool kfQuery = eOperation == NameOperation::Support || eOperation == NameOperation::Values;
  if (!AttributeStringConverter().IsHelperAttribute(krcsName)) {
    // A plain attribute path is taken as it stands, without a look at the tables, so a wrong one
    // is noticed only when it is converted. Only the queries mark it as an installable option.
    oResolved.csPath = krcsName;
    if (kfQuery) oResolved.fInstallableOption = GetInstallableOptionFromAttribute(krcsName, oResolved.csOption);
    return oResolved;
  }
  // The queries find the accounting option helper in the alias map: its
  // support and values are the installable option's.
  if (kfQuery && GetInstallableOptionFromAlias(krcsName, oResolved.csOption)) {
    // Must come before the alias table, which has an entry for the accounting option helper too
    // and would send the query to another setting.
    oResolved.fInstallableOption = true;
    return oResolved;
  }
  if (Equals(krcsName, kszJobPinHelper)) {
    switch (eOperation) {
      case NameOperation::Get:
      case NameOperation::Values:
        // The PIN is never given back, nor can its values be listed.
        oResolved.hr = R::kWriteOnly;
        return oResolved;
      case NameOperation::Support:
        // Answered only where a job can be a secure one at all.
        oResolved.csPath = u"kvnd-job-password-override";
        // The path alone does not settle support: IsFeatureSupported first asks
        // IsSecurePrintAllowed.
        oResolved.fNeedsSecurePrint = true;
        return oResolved;
      default:
        // Set and Unspecify touch two settings together, which one path cannot express; csPath
        // stays empty.
        oResolved.fAnswered = true;  // the caller runs the routine
        return oResolved;
    }
  }
  for (const AliasPath& kroAlias : kaAliasPaths) {
    if (!Equals(krcsName, kroAlias.pszName)) continue;
    oResolved.csPath = kroAlias.pszPath;
    oResolved.fNoneAlias = kroAlias.fNoneAlias;
    return oResolved;
  }
  // The only alias whose path differs by session kind: printer properties change the device's
  // setting, the other kinds the job's.
  if (Equals(krcsName, u"bw-sync.alias")) {
    oResolved.csPath = m_eSessionKind == kPrinterProperties ? u"kvnd-dev-sync-app-and-driver-black-and-white"
                                                             : u"kvnd-sync-app-and-driver-black-and-white";
    return oResolved;
  }
  // Known as an attribute path only in a printer properties session; elsewhere the name falls
  // through to the steps below.
  if (Equals(krcsName, u"share-diagnostic-data.alias") && m_eSessionKind == kPrinterProperties) {
    oResolved.csPath = u"kvnd-share-diagnostic-data";
    return oResolved;
  }
  CXString csOption;
  // Reached by Get, Set and Unspecify, as the queries returned earlier: "installable-memory.alias"
  // becomes "installable-options-actual-col/installable-memory-actual".
  if (GetInstallableOptionFromAlias(krcsName, csOption)) {
    oResolved.csPath = CXString(kszInstallableOptionsPrefix) + csOption;
    return oResolved;
  }
  // Last come the helpers that have routines instead of a path. A helper name that has none of
  // these meanings is kUnknownAttribute.
  oResolved.eHelper = DedicatedHelper(krcsName);
  if (oResolved.eHelper != HelperKind::None) return oResolved;
  oResolved.hr = R::kUnknownAttribute;
  return oResolved;
}

// Gives the caller a pointer into a set kept by the object, so the caller must not free it. Equal
// texts share one entry: asking for the same value again adds nothing and returns the same text.
LPCWSTR OrdanPrintDriverApiHandler::SaveSharedString(const CXString& krcsText) {
  return m_setSharedStrings.emplace(krcsText.GetLpcwstr()).first->c_str();
}

// Keeps a list for the caller under krcsKey and returns its first entry. The next list stored
// under the same key replaces the array, so an earlier pointer for that key must not be used
// afterwards; the texts in it stay in the shared set.
LPCWSTR* OrdanPrintDriverApiHandler::StoreList(const CXString& krcsKey, const std::vector<CXString>& krvTexts,
                                               LONG* plCount) {
  std::vector<LPCWSTR> vList;
  vList.reserve(krvTexts.size() + 1);
  for (const CXString& krcs : krvTexts) vList.push_back(SaveSharedString(krcs));
  // The array ends with a null pointer that plCount does not count: three texts give four entries
  // and a count of 3. An empty list is thus still a valid array, holding just the null.
  vList.push_back(nullptr);
  std::vector<LPCWSTR>& rvStored = m_mapReturnedLists[std::u16string(krcsKey.GetLpcwstr())];
  rvStored = std::move(vList);
  *plCount = static_cast<LONG>(krvTexts.size());
  return rvStored.data();
}

// --- Attribute access -------------------------------------------------------

HRESULT OrdanPrintDriverApiHandler::GetStringOrKeywordValue(LPCWSTR pszName, LPCWSTR* ppszValue,
                                                            BOOLEAN* pfSpecified) {
  // Reads a setting as text, by helper routine or by model path. The outputs are written on
  // success; for a write-only name *ppszValue is also cleared. An unknown path is reported as
  // kUnknownAttribute even when the model could not be built, because khrModel is looked at only
  // after the conversion. Support is tested before the read, so an unsupported setting is an error
  // here and not an empty value.
  ORDAN_SETTINGS_API_GUARD(u"GetStringOrKeywordValue", {
    if (pszName == nullptr || ppszValue == nullptr || pfSpecified == nullptr) return E_POINTER;
    const Resolved koName = ResolveName(CXString(pszName), NameOperation::Get);
    if (FAILED(koName.hr)) {
      if (koName.hr == R::kWriteOnly) *ppszValue = nullptr;
      return koName.hr;
    }
    if (koName.eHelper != HelperKind::None) {
      CXString csAnswer;
      bool fSpecified = false;
      const HRESULT khr = GetHelperValue(koName.eHelper, csAnswer, fSpecified);
      if (FAILED(khr)) return khr;
      *ppszValue = SaveSharedString(csAnswer);
      *pfSpecified = fSpecified ? 1 : 0;
      return S_OK;
    }
    if (IncludesNeverReadFeature(koName.csPath)) {
      *ppszValue = nullptr;
      // Tested before the model is asked for, so a stored secret is not even fetched. The test
      // works on the resolved path, so an alias of such a feature, accounting-user-id.helper for
      // one, is held back as well.
      return R::kWriteOnly;
    }
    DataModelFeatureServices* poServices = nullptr;
    const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
    SettingIdentifier oSetting;
    if (!ConvertPath(koName.csPath, oSetting)) return R::kUnknownAttribute;
    if (FAILED(khrModel)) return khrModel;
    UseSizeOptionForUnofferedSizeName(*poServices, oSetting);
    if (!poServices->IsFeatureSupported(oSetting, true)) return R::kUnsupportedFeature;
    CXString csAnswer;
    bool fSpecified = false;
    switch (oSetting.GetLeafSettingUniqueSyntax()) {
      case AttributeValue::AVTE_OPTION: {
        ValueId oValue;
        fSpecified = poServices->GetOptionFeature(oSetting).GetValue(oValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
        csAnswer = oValue.GetAsQtsyString();
        // For these aliases the missing value is an answer: "none" with specified at 1. For other
        // settings the caller gets the value's own text and a 0.
        if (koName.fNoneAlias && (oValue.GetValueEnum() == DM::VAL_UNSPECIFIED || !fSpecified)) {
          csAnswer = u"none";
          fSpecified = true;
        }
        break;
      }
      case AttributeValue::AVTE_STRING:
        fSpecified = poServices->GetStringFeature(oSetting).GetValue(csAnswer, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
        break;
      default:
        return R::kWrongValueType;
    }
    *ppszValue = SaveSharedString(csAnswer);
    *pfSpecified = fSpecified ? 1 : 0;
    return S_OK;
  })
}

// Writes a keyword after four tests: the word is known or may be made up, the feature supports the
// value, the user is allowed it, and no enforced value stands against it. The value is set after
// the last of them, so a refusal leaves the setting unchanged. The last two tests show a message
// box and wait for the user.
HRESULT OrdanPrintDriverApiHandler::SetOptionKeyword(DataModelFeatureServices& roServices,
                                                     const SettingIdentifier& kroSetting,
                                                     const CXString& krcsKeyword) {
  OptionFeatureRef oFeature = roServices.GetOptionFeature(kroSetting);
  OdqUniquePtr<const OptionCapability> apoCaps = oFeature.GetOptionCapabilities();
  const FeatureId& kroFeatureId = kroSetting.GetFeatureIdByRef();
  ValueId oValue;
  // A word without a value id is acceptable only where the feature takes user-defined values; it
  // then gets a new id marked VAL_UNSPECIFIED. The support test below applies to it as well.
  if (!ValueId::FindValueId(kroFeatureId, krcsKeyword, oValue)) {
    if (!apoCaps || !apoCaps->SupportsUserDefinedValues()) return R::kUnknownValue;
    oValue = ValueId::CreateNewValue(kroFeatureId, krcsKeyword, DM::VAL_UNSPECIFIED);
  }
  if (!apoCaps || !apoCaps->ValueIsSupported(oValue)) return R::kUnsupportedValue;
  // A value the device's restrictions take from this user stays offered
  // (the sheets show it with the restriction's message); the session
  // refuses it and tells the user why, as the sheets would.
  for (int i = 0; i < apoCaps->GetNumberOfValues(); ++i) {
    const OptionWithState& kroOption = apoCaps->GetOptionWithState(static_cast<unsigned int>(i));
    // Finds the option that stands for the chosen value; once it is found and not taken from the
    // user, the search ends.
    if (kroOption.GetValueId().GetValueEnum() != oValue.GetValueEnum()) continue;
    if (restrictedvalues::IsTakenFromUser(kroOption.GetInterpretedState())) {
      // The restrictions' words come once for the feature.
      CXString csPrinter;
      m_oPrinter.GetPrinterName(m_hPrinter, csPrinter);
      MessageBoxW(nullptr, apoCaps->GetCombinedOptionCbrButtonMsg().GetLpcwstr(), csPrinter.GetLpcwstr(),
                  MB_OK | MB_ICONINFORMATION);
      return R::kUnsupportedValue;
    }
    break;
  }
  // A setting the administrator enforces takes no other value: refused in
  // words, as a restricted one is, and the job keeps the enforced one.
  WorkflowBase* poFlow = m_oWorkflow.IsWorkflowInitialized() ? m_oWorkflow.GetWorkflowPtr() : nullptr;
  // 0 means that nothing is enforced, which is also the answer without an initialized workflow.
  // Setting the very value that is enforced goes through; only a different one is refused.
  const LONG klEnforced = poFlow == nullptr ? 0 : poFlow->EnforcedCommonFeatureValue(kroSetting.GetLeafFeatureEnum());
  if (klEnforced != 0 && klEnforced != LONG(oValue.GetValueEnum())) {
    // Named as the sheets' padlock names it.
    const CXString kcsValue = restrictedvalues::ValueText(poFlow->GetProductStringLoader(),
                                                          ValueId(static_cast<DM::tagValueEnum>(klEnforced)));
    CXString csPrinter;
    m_oPrinter.GetPrinterName(m_hPrinter, csPrinter);
    const CXString kcsText = TextResourceLoader::LoadStringW(kuiEnforcedByAdministrator) + u" " + kcsValue;
    MessageBoxW(nullptr, kcsText.GetLpcwstr(), csPrinter.GetLpcwstr(), MB_OK | MB_ICONINFORMATION);
    return R::kUnsupportedValue;
  }
  oFeature.SetValue(oValue, true, false);
  return S_OK;
}

// Answers with the keyword of the value restrictions leave to the user, as ValueLeftToUser picks
// it. kNotFound covers helpers that have no model path, features without capabilities and features
// where no such value is found. *ppszValue is null unless the call succeeds.
HRESULT OrdanPrintDriverApiHandler::GetValueLeftToUser(LPCWSTR pszName, LPCWSTR* ppszValue) {
  ORDAN_SETTINGS_API_GUARD(u"GetValueLeftToUser", {
    if (pszName == nullptr || ppszValue == nullptr) return E_POINTER;
    *ppszValue = nullptr;
    const Resolved koName = ResolveName(CXString(pszName), NameOperation::Get);
    if (FAILED(koName.hr)) return koName.hr;
    if (koName.eHelper != HelperKind::None) return R::kNotFound;
    DataModelFeatureServices* poServices = nullptr;
    SettingIdentifier oSetting;
    const HRESULT khrSetting = OpenSupportedSetting(koName.csPath, poServices, oSetting);
    if (FAILED(khrSetting)) return khrSetting;
    if (oSetting.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_OPTION) return R::kWrongValueType;
    const OdqUniquePtr<const OptionCapability> kapoOffered =
        poServices->GetOptionFeature(oSetting).GetOptionCapabilities();
    const OptionWithState* kpoLeft = kapoOffered ? restrictedvalues::ValueLeftToUser(*kapoOffered) : nullptr;
    if (kpoLeft == nullptr) return R::kNotFound;
    *ppszValue = SaveSharedString(kpoLeft->GetValueId().GetAsQtsyString());
    return S_OK;
  })
}

// Writes a keyword or a text into the model; the DEVMODE or printer gets it with Apply. A
// read-only session is refused before the arguments are looked at. The PIN helper and the other
// helpers go to their routines, and the remaining names need a supported setting whose type is
// option or string.
HRESULT OrdanPrintDriverApiHandler::SetStringOrKeywordValue(LPCWSTR pszName, LPCWSTR pszValue) {
  ORDAN_SETTINGS_API_GUARD(u"SetStringOrKeywordValue", {
    if (m_fRestrictedAccess) return R::kReadOnlySession;
    if (pszName == nullptr || pszValue == nullptr) return E_POINTER;
    const Resolved koName = ResolveName(CXString(pszName), NameOperation::Set);
    if (FAILED(koName.hr)) return koName.hr;
    if (koName.fAnswered) return SetJobPasswordOverrideValue(CXString(pszValue));
    if (koName.eHelper != HelperKind::None) return SetHelperValue(koName.eHelper, CXString(pszValue));
    if (IsPrinterOnlyOutsidePrinterProperties(koName.csPath)) return R::kUnsupportedFeature;
    const CXString csValue(pszValue);
    DataModelFeatureServices* poServices = nullptr;
    const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
    if (FAILED(khrModel)) return khrModel;
    SettingIdentifier oSetting;
    // A text set on a feature the model does not support would be lost
    // while the caller heard of success.
    const HRESULT khrSetting = FindSupportedSetting(*poServices, koName.csPath, oSetting);
    if (FAILED(khrSetting)) return khrSetting;
    // "none" of these aliases is the unspecified value: no feature offers
    // "unspecified" among its values, so the setting is made unspecified.
    if (koName.fNoneAlias && Equals(csValue, u"none")) {
      // Comes before the switch on the type, since SetOptionKeyword would look for "none" among
      // the feature's values.
      if (OdqUniquePtr<FeatureRef> apoFeature = poServices->GetFeature(oSetting))
        apoFeature->SetIsSpecified(false, false);
      return S_OK;
    }
    switch (oSetting.GetLeafSettingUniqueSyntax()) {
      case AttributeValue::AVTE_OPTION:
        return SetOptionKeyword(*poServices, oSetting, csValue);
      case AttributeValue::AVTE_STRING: {
        StringFeatureRef oText = poServices->GetStringFeature(oSetting);
        // A text longer than the setting may hold is refused here: taken, it
        // would fail the Apply that writes it.
        const OdqUniquePtr<StringCapability> kapoCaps = oText.GetStringCapabilities();
        // The maximum itself is allowed: with 32 characters permitted, 32 pass and 33 are refused.
        // Without capabilities the length is not tested.
        if (kapoCaps && csValue.GetLength() > kapoCaps->GetMaxCharacters()) return R::kOutOfRange;
        oText.SetValue(csValue);
        return S_OK;
      }
      default:
        return R::kWrongValueType;
    }
  })
}

// Takes attribute paths only: the name goes straight to the model and not through ResolveName, so
// aliases and helpers are not translated. *pfSpecified tells whether the number was set; the
// outputs are untouched when the call fails.
HRESULT OrdanPrintDriverApiHandler::GetIntValue(LPCWSTR pszName, LONG* plValue, BOOLEAN* pfSpecified) {
  ORDAN_SETTINGS_API_GUARD(u"GetIntValue", {
    if (pszName == nullptr || plValue == nullptr || pfSpecified == nullptr) return E_FAIL;
    DataModelFeatureServices* poServices = nullptr;
    SettingIdentifier oSetting;
    const HRESULT khrSetting = OpenSupportedSetting(CXString(pszName), poServices, oSetting);
    if (FAILED(khrSetting)) return khrSetting;
    if (oSetting.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_INTEGER) return R::kWrongValueType;
    int iValue = 0;
    const bool kfSpecified =
        poServices->GetIntegerFeature(oSetting).GetValue(iValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    *plValue = iValue;
    *pfSpecified = kfSpecified ? 1 : 0;
    return S_OK;
  })
}

// Refuses an unsupported path, another type and a number out of range before anything is written.
// As in GetIntValue, the name is used as a path without alias translation.
HRESULT OrdanPrintDriverApiHandler::SetIntValue(LPCWSTR pszName, LONG lValue) {
  ORDAN_SETTINGS_API_GUARD(u"SetIntValue", {
    if (m_fRestrictedAccess) return R::kReadOnlySession;
    if (pszName == nullptr) return E_FAIL;
    if (IsPrinterOnlyOutsidePrinterProperties(CXString(pszName))) return R::kUnsupportedFeature;
    DataModelFeatureServices* poServices = nullptr;
    SettingIdentifier oSetting;
    const HRESULT khrSetting = OpenSupportedSetting(CXString(pszName), poServices, oSetting);
    if (FAILED(khrSetting)) return khrSetting;
    if (oSetting.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_INTEGER) return R::kWrongValueType;
    IntegerFeatureRef oFeature = poServices->GetIntegerFeature(oSetting);
    OdqUniquePtr<RangeCapability> apoRange = oFeature.GetRangeCapabilities();
    if (apoRange) {
      // Both ends belong to the range: for 1 to 999, the numbers 0 and 1000 are refused. A feature
      // without range capabilities skips this test.
      int iMinimum = 0, iMaximum = 0;
      apoRange->GetRangeValues(iMinimum, iMaximum);
      if (lValue < iMinimum || lValue > iMaximum) return R::kOutOfRange;
    }
    oFeature.SetValue(static_cast<int>(lValue));
    return S_OK;
  })
}

// Works on a path like GetIntValue, and hands out exactly 0 or 1 for both answers.
HRESULT OrdanPrintDriverApiHandler::GetBooleanValue(LPCWSTR pszName, BOOLEAN* pfValue, BOOLEAN* pfSpecified) {
  ORDAN_SETTINGS_API_GUARD(u"GetBooleanValue", {
    if (pszName == nullptr || pfValue == nullptr || pfSpecified == nullptr) return E_FAIL;
    DataModelFeatureServices* poServices = nullptr;
    SettingIdentifier oSetting;
    const HRESULT khrSetting = OpenSupportedSetting(CXString(pszName), poServices, oSetting);
    if (FAILED(khrSetting)) return khrSetting;
    // Another type's setting is the caller's mistake, not the driver's:
    // read as a Boolean it would raise the unexpected-error box.
    if (oSetting.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_BOOLEAN) return R::kWrongValueType;
    bool fValue = false;
    const bool kfSpecified =
        poServices->GetBooleanFeature(oSetting).GetValue(fValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    *pfValue = fValue ? 1 : 0;
    *pfSpecified = kfSpecified ? 1 : 0;
    return S_OK;
  })
}

// Anything but 0 counts as true. The name must be a path, and the tests run in the same order as
// in SetIntValue.
HRESULT OrdanPrintDriverApiHandler::SetBooleanValue(LPCWSTR pszName, BOOLEAN fValue) {
  ORDAN_SETTINGS_API_GUARD(u"SetBooleanValue", {
    if (m_fRestrictedAccess) return R::kReadOnlySession;
    if (pszName == nullptr) return E_FAIL;
    if (IsPrinterOnlyOutsidePrinterProperties(CXString(pszName))) return R::kUnsupportedFeature;
    DataModelFeatureServices* poServices = nullptr;
    SettingIdentifier oSetting;
    const HRESULT khrSetting = OpenSupportedSetting(CXString(pszName), poServices, oSetting);
    if (FAILED(khrSetting)) return khrSetting;
    // A Boolean written over another type's setting would break it.
    if (oSetting.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_BOOLEAN) return R::kWrongValueType;
    poServices->GetBooleanFeature(oSetting).SetValue(fValue != 0);
    return S_OK;
  })
}

// Takes away a setting's specified mark instead of giving it a value. The three helpers named
// below are refused with E_FAIL before the name is resolved; the PIN helper and the others have
// routines of their own. A supported path whose feature object is null still ends with S_OK.
HRESULT OrdanPrintDriverApiHandler::UnspecifyAttribute(LPCWSTR pszName) {
  ORDAN_SETTINGS_API_GUARD(u"UnspecifyAttribute", {
    if (m_fRestrictedAccess) return R::kReadOnlySession;
    if (pszName == nullptr) return E_FAIL;
    DataModelFeatureServices* poServices = nullptr;
    const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
    if (FAILED(khrModel)) return khrModel;
    const CXString kcsName(pszName);
    // These helpers have no unspecified form.
    for (const char16_t* kpsz : {u"output-color.helper", u"n-up.helper", u"stapling.helper"})
      if (Equals(kcsName, kpsz)) return E_FAIL;
    const Resolved koName = ResolveName(kcsName, NameOperation::Unspecify);
    if (FAILED(koName.hr)) return koName.hr;
    if (koName.fAnswered) return UnspecifyJobPasswordOverrideValue();
    if (koName.eHelper != HelperKind::None) return UnspecifyHelper(koName.eHelper);
    if (IsPrinterOnlyOutsidePrinterProperties(koName.csPath)) return R::kUnsupportedFeature;
    SettingIdentifier oSetting;
    const HRESULT khrSetting = FindSupportedSetting(*poServices, koName.csPath, oSetting);
    if (FAILED(khrSetting)) return khrSetting;
    OdqUniquePtr<FeatureRef> apoFeature = poServices->GetFeature(oSetting);
    if (apoFeature) apoFeature->SetIsSpecified(false, false);
    return S_OK;
  })
}

// The answer comes in two ways, so callers must read both result and flag. An ordinary setting
// that is missing gives kUnsupportedFeature with the flag at 0; an installable option that is
// missing gives S_OK with 0. A supported setting gives S_OK with 1.
HRESULT OrdanPrintDriverApiHandler::IsFeatureSupported(LPCWSTR pszName, BOOLEAN* pfSupported) {
  ORDAN_SETTINGS_API_GUARD(u"IsFeatureSupported", {
    if (pfSupported == nullptr) return E_POINTER;
    *pfSupported = 0;
    if (pszName == nullptr) return E_POINTER;
    const Resolved koName = ResolveName(CXString(pszName), NameOperation::Support);
    if (FAILED(koName.hr)) return koName.hr;
    // The installable option's answer is the operation's: 0 whether or
    // not the option is there.
    if (koName.fInstallableOption) return IsInstallableOptionSupported(koName.csOption, pfSupported);
    if (koName.eHelper != HelperKind::None) return IsHelperSupported(koName.eHelper, pfSupported);
    DataModelFeatureServices* poServices = nullptr;
    SettingIdentifier oSetting;
    if (koName.fNeedsSecurePrint) {
      const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
      if (FAILED(khrModel)) return khrModel;
      // Asked only for the PIN helper: even where the PIN setting exists, a printer whose job type
      // lacks secure-print could not use it.
      if (!IsSecurePrintAllowed()) return R::kUnsupportedFeature;
    }
    const HRESULT khrSetting = OpenSupportedSetting(koName.csPath, poServices, oSetting);
    if (FAILED(khrSetting)) return khrSetting;
    *pfSupported = 1;
    return S_OK;
  })
}

// Lists what a setting can take, as an array kept by the object. Options give their value
// keywords, a collection gives the names of its members, and installable options give display
// strings. On failure the outputs are null and 0. Names that cannot be read cannot be listed
// either.
HRESULT OrdanPrintDriverApiHandler::GetSupportedKeywordValues(LPCWSTR pszName, LPCWSTR** pppszValues,
                                                              LONG* plCount) {
  ORDAN_SETTINGS_API_GUARD(u"GetSupportedKeywordValues", {
    if (pszName == nullptr || pppszValues == nullptr || plCount == nullptr) return E_POINTER;
    *plCount = 0;
    *pppszValues = nullptr;
    const Resolved koName = ResolveName(CXString(pszName), NameOperation::Values);
    if (FAILED(koName.hr)) return koName.hr;
    std::vector<CXString> vKeywords;
    if (koName.eHelper != HelperKind::None) {
      const HRESULT khr = GetHelperValues(koName.eHelper, vKeywords);
      if (FAILED(khr)) return khr;
      *pppszValues = StoreList(CXString(pszName), vKeywords, plCount);
      return S_OK;
    }
    if (koName.fInstallableOption) {
      const HRESULT khr = GetSupportedInstallableOptionValues(koName.csOption, vKeywords);
      if (FAILED(khr)) return khr;
      // A path's list goes under its member name, an alias's under the alias.
      const CXString kcsName(pszName);
      CXString csKey = kcsName;
      // Leaves csKey alone for an alias.
      // "installable-options-actual-col/installable-memory-actual" is stored under
      // "installable-memory-actual", so asking by path again replaces that list.
      GetInstallableOptionFromAttribute(kcsName, csKey);
      *pppszValues = StoreList(csKey, vKeywords, plCount);
      return S_OK;
    }
    if (koName.fNoneAlias) vKeywords.emplace_back(u"none");
    if (IncludesNeverReadFeature(koName.csPath)) return R::kWriteOnly;
    DataModelFeatureServices* poServices = nullptr;
    const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
    SettingIdentifier oSetting;
    if (!ConvertPath(koName.csPath, oSetting)) return R::kUnknownAttribute;
    if (FAILED(khrModel)) return khrModel;
    UseSizeOptionForUnofferedSizeName(*poServices, oSetting);
    if (!poServices->IsFeatureSupported(oSetting, true)) return R::kUnsupportedFeature;
    switch (oSetting.GetLeafSettingUniqueSyntax()) {
      case AttributeValue::AVTE_OPTION: {
        OdqUniquePtr<const OptionCapability> apoCaps = poServices->GetOptionFeature(oSetting).GetOptionCapabilities();
        // Keywords, as a get answers and a set takes them: a value's display
        // string may be a localised text (the mixed-sizes value's) or none.
        if (apoCaps)
          for (int i = 0; i < apoCaps->GetNumberOfValues(); ++i)
            vKeywords.push_back(apoCaps->GetOptionWithState(unsigned(i)).GetValueId().GetAsQtsyString());
        break;
      }
      case AttributeValue::AVTE_LISTOFATTRIBUTES: {
        OdqUniquePtr<const ListOfFeaturesCapability> apoCaps =
            poServices->GetListOfFeatures(oSetting).GetListOfFeaturesCapabilities();
        if (apoCaps) {
          for (unsigned int ui = 0; ui < apoCaps->GetNumberOfFeatures(); ++ui) {
            const CXString kcsKeyword = apoCaps->GetFeatureId(ui).GetAsQtsyString();
            // Members whose keyword begins with "kvnd-" are left out of the answer; the prefix
            // counts only at position 0.
            if (kcsKeyword.Find(u"kvnd-") != 0) vKeywords.push_back(kcsKeyword);
          }
        }
        break;
      }
      default:
        return R::kWrongValueType;
    }
    // Under the resolved name: the next list of that name replaces this one.
    *pppszValues = StoreList(koName.csPath, vKeywords, plCount);
    return S_OK;
  })
}

// --- Helpers ----------------------------------------------------------------

HRESULT OrdanPrintDriverApiHandler::SetJobPasswordOverrideValue(const CXString& krcsPin) {
  // Makes the job a secure one and stores its PIN in one go. The PIN's length and characters are
  // checked before anything is changed, then the job type and the PIN are set inside one mass set.
  // Both settings have to be supported, or neither is touched and the answer is
  // kUnsupportedFeature.
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  SettingIdentifier oPin, oJobType;
  if (!ConvertPath(CXString(u"kvnd-job-password-override"), oPin) || !ConvertPath(CXString(u"kvnd-job-type"), oJobType))
    return R::kUnsupportedFeature;
  // The PIN is held to the model's secure-print passcode rules: one the
  // device cannot take would make a secure job nobody can release.
  using Rules = PasscodeModelRules;
  LONG lMinimum = 0, lMaximum = 0, lUnused = 0;
  CXString csAllowed;
  // Held to the rules only if all three can be read; if one is missing, the PIN goes on without
  // these tests.
  if (Rules::GetRule(*poServices, Rules::KIND_SECURE_PRINT, Rules::RULE_MINIMUM, lMinimum, csAllowed) &&
      Rules::GetRule(*poServices, Rules::KIND_SECURE_PRINT, Rules::RULE_MAXIMUM, lMaximum, csAllowed) &&
      Rules::GetRule(*poServices, Rules::KIND_SECURE_PRINT, Rules::RULE_CHARACTERS, lUnused, csAllowed)) {
    const LONG klLength = krcsPin.GetLength();
    // With a minimum of 4 and a maximum of 10, three digits and eleven are refused. A maximum of 0
    // stands for no upper limit.
    if (klLength < lMinimum || (lMaximum > 0 && klLength > lMaximum)) return R::kOutOfRange;
    const std::u16string_view kstrAllowed(csAllowed.GetLpcwstr(), csAllowed.GetLength());
    const std::u16string_view kstrPin(krcsPin.GetLpcwstr(), krcsPin.GetLength());
    // An empty set of allowed characters means that none is excluded; otherwise one character
    // outside the set refuses the whole PIN.
    if (!kstrAllowed.empty() && kstrPin.find_first_not_of(kstrAllowed) != std::u16string_view::npos)
      return R::kOutOfRange;
  }
  // From here on EndMassSet must run on every way out, which is why nothing returns inside the
  // block and the handler below closes the mass set before it rethrows.
  poServices->BeginMassSet();
  HRESULT hr = R::kUnsupportedFeature;
  try {
    if (poServices->IsFeatureSupported(oPin, true) && poServices->IsFeatureSupported(oJobType, true)) {
      // The job type goes first, as it can be refused by a restriction or an enforced value; the
      // PIN is then not written, and the refusal is the result.
      hr = SetOptionKeyword(*poServices, oJobType, CXString(u"secure-print"));
      // The DEVMODE carries the PIN only in the protected form its readers
      // (the write hook, the rendering base, the ticket provider) decrypt.
      if (SUCCEEDED(hr)) poServices->GetStringFeature(oPin).SetValue(settingssecrets::ProtectSecretText(krcsPin));
    }
  } catch (...) {
    poServices->EndMassSet();
    throw;
  }
  poServices->EndMassSet();
  return hr;
}

// Takes back what the PIN helper set. A job of another type keeps that type, since the user may
// have chosen it separately, and just loses the PIN. All three paths have to convert before the
// mass set begins.
HRESULT OrdanPrintDriverApiHandler::UnspecifyJobPasswordOverrideValue() {
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  SettingIdentifier oPin, oJobType, oPassword;
  const bool kfPaths = ConvertPath(CXString(u"kvnd-job-password-override"), oPin) &&
                       ConvertPath(CXString(u"kvnd-job-type"), oJobType) &&
                       ConvertPath(CXString(u"job-password"), oPassword);
  if (!kfPaths) return R::kUnsupportedFeature;
  poServices->BeginMassSet();
  HRESULT hr = R::kUnsupportedFeature;
  try {
    if (poServices->IsFeatureSupported(oJobType, true)) {
      ValueId oValue;
      const bool kfSpecified = poServices->GetOptionFeature(oJobType).GetValue(oValue, DM::E_UNSUPPORTED_OK);
      // Only a job type that is both specified and secure-print is turned back. The job password
      // is cleared along with it, so that a normal job does not keep the password of the secure
      // one.
      if (kfSpecified && Equals(oValue.GetAsQtsyString(), u"secure-print")) {
        if (OdqUniquePtr<FeatureRef> apoPassword = poServices->GetFeature(oPassword))
          apoPassword->SetIsSpecified(false, false);
        SetOptionKeyword(*poServices, oJobType, CXString(u"normal-print"));
      }
    }
    if (poServices->IsFeatureSupported(oPin, true)) {
      if (OdqUniquePtr<FeatureRef> apoPin = poServices->GetFeature(oPin)) apoPin->SetIsSpecified(false, false);
      // Success hangs on the PIN setting: where the model does not support it, the result stays
      // kUnsupportedFeature.
      hr = S_OK;
    }
  } catch (...) {
    poServices->EndMassSet();
    throw;
  }
  poServices->EndMassSet();
  return hr;
}

// --- Whole sessions ---------------------------------------------------------

HRESULT OrdanPrintDriverApiHandler::ApplyDevmodeToPrinter(DWORD dwLevel, const char16_t* kpszMessage) {
  // Writes the model into the session's DEVMODE and then hands that to the printer. The first step
  // must succeed, or the printer would be given settings without the caller's changes.
  if (!m_oWorkflow.UpdatePublicAndPrivateDevmodeWithDataModelData()) return E_FAIL;
  DEVMODEW* pDevmode = m_oXDevmode.GetPPublicDevmode();
  // The platform's call itself: its last error tells denied from failed.
  PRINTER_INFO_9W oInfo9{pDevmode};
  PRINTER_INFO_8W oInfo8{pDevmode};
  // Both structures hold just the DEVMODE pointer; the level decides how the platform reads it and
  // so has to match the structure chosen here. Any level but 9 gets the level 8 structure.
  BYTE* pbInfo = dwLevel == 9 ? reinterpret_cast<BYTE*>(&oInfo9) : reinterpret_cast<BYTE*>(&oInfo8);
  if (SetPrinterW(m_hPrinter, dwLevel, pbInfo, 0)) return S_OK;
  // Taken at once, before the message is formatted, because later calls may change it.
  const DWORD kdwError = GetLastError();
  X_ASSERT(0, kpszMessage, OrdanUtilities::FormatLastErrorDisplayString(kdwError, true));
  return kdwError == ERROR_ACCESS_DENIED ? E_ACCESSDENIED : E_FAIL;
}

// Level 9 is the calling user's own default for the printer.
HRESULT OrdanPrintDriverApiHandler::ApplyPrintingPreferences() {
  return ApplyDevmodeToPrinter(9, u"Failed while attempting to set the per-user default devmode: %s");
}

// Level 8 is the default for all users of the printer, which needs more rights than level 9 and is
// more likely to end in E_ACCESSDENIED.
HRESULT OrdanPrintDriverApiHandler::ApplyPrintingDefaults() {
  return ApplyDevmodeToPrinter(8, u"Failed while attempting to set the system default devmode: %s");
}

// No DEVMODE is involved: the printer's settings go from the model to the registry. The update's
// outcome is not passed on; S_OK means that it ran without an exception.
HRESULT OrdanPrintDriverApiHandler::ApplyPrinterProperties() {
  m_oWorkflow.UpdateRegistryWithDataModelData(false, true);
  return S_OK;
}

// Delivers the changes in the session's DEVMODE, without a call to the printer. The block ends
// either fully updated or with the bytes of the last good state.
HRESULT OrdanPrintDriverApiHandler::ApplyDevmodePreferences() {
  // A DEVMODE the model could not be written into is no success, and keeps
  // the caller's bytes: the model's first use and the OK event write into
  // it as well.
  DEVMODEW* pDevmode = m_oXDevmode.GetPPublicDevmode();
  const bool kfWritten = m_oWorkflow.UpdatePublicAndPrivateDevmodeWithDataModelData();
  if (pDevmode != nullptr) {
    BYTE* pbDevmode = reinterpret_cast<BYTE*>(pDevmode);
    if (kfWritten) {
      // The written state becomes the one to return to, so if a second Apply fails, the results of
      // the first are kept and not those of the opening.
      m_vDevmodeAsAccepted.assign(pbDevmode, pbDevmode + pDevmode->dmSize + pDevmode->dmDriverExtra);
    } else if (!m_vDevmodeAsAccepted.empty()) {
      // Puts the saved bytes back and then initializes both XDevmode objects again, the session's
      // and the workflow's, since what they had read from the block no longer fits it.
      std::copy(m_vDevmodeAsAccepted.begin(), m_vDevmodeAsAccepted.end(), pbDevmode);
      m_oXDevmode.Initialize_impl(pDevmode, XDevmode::GetOemDevmodeFromDevmode(pDevmode));
      if (XDevmode* poFlowDevmode = static_cast<XDevmode*>(m_oWorkflow.GetXDevmode()))
        poFlowDevmode->Initialize_impl(pDevmode, XDevmode::GetOemDevmodeFromDevmode(pDevmode));
    }
  }
  return kfWritten ? S_OK : E_FAIL;
}

// Sends the OK event first, so that the model can settle its values before they are written, and
// then writes to the target of the session kind. The session stays open, so further changes and
// another Apply are possible. It builds the model if no earlier call has.
HRESULT OrdanPrintDriverApiHandler::Apply() {
  ORDAN_SETTINGS_API_GUARD(u"Apply", {
    if (m_fRestrictedAccess) return R::kReadOnlySession;
    DataModelFeatureServices* poServices = nullptr;
    const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
    if (FAILED(khrModel)) return khrModel;
    poServices->ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_MAIN_OK)));
    switch (m_eSessionKind) {
      case kPrintingPreferences:
        return ApplyPrintingPreferences();
      case kPrintingDefaults:
        return ApplyPrintingDefaults();
      case kPrinterProperties:
        return ApplyPrinterProperties();
      case kDevmodeSession:
        return ApplyDevmodePreferences();
      default:
        return E_FAIL;
    }
  })
}

// The shared body of the two mass set calls; pfnStep is the services' method to run on the model.
// The session's access is not checked here, as neither call changes a setting by itself.
HRESULT OrdanPrintDriverApiHandler::MassFeatureSetStep(const char16_t* kpszOperation,
                                                       void (DataModelFeatureServices::*pfnStep)()) {
  ORDAN_SETTINGS_API_GUARD(kpszOperation, {
    DataModelFeatureServices* poServices = nullptr;
    const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
    if (FAILED(khrModel)) return khrModel;
    (poServices->*pfnStep)();
    return S_OK;
  })
}

// Opens a group of changes that the caller has to close with CompleteMassFeatureSetOperation. The
// PIN routines open and close a group of their own, which then lies inside this one.
HRESULT OrdanPrintDriverApiHandler::StartMassFeatureSetOperation() {
  return MassFeatureSetStep(u"StartMassFeatureSetOperation", &DataModelFeatureServices::BeginMassSet);
}

HRESULT OrdanPrintDriverApiHandler::CompleteMassFeatureSetOperation() {
  return MassFeatureSetStep(u"CompleteMassFeatureSetOperation", &DataModelFeatureServices::EndMassSet);
}

// Works on the model alone; the defaults reach the printer or DEVMODE with Apply. A printer
// properties session needs one event. The other kinds first set the output size, na-letter in
// countries that use Letter and iso-a4 elsewhere, and then send the event for the user interface's
// defaults.
HRESULT OrdanPrintDriverApiHandler::RestoreDefaults() {
  ORDAN_SETTINGS_API_GUARD(u"RestoreDefaults", {
    if (m_fRestrictedAccess) return R::kReadOnlySession;
    DataModelFeatureServices* poServices = nullptr;
    const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
    if (FAILED(khrModel)) return khrModel;
    if (m_eSessionKind == kPrinterProperties) {
      poServices->ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_DEFAULT_ALL)));
      return S_OK;
    }
    SetStringOrKeywordValue(u"fit-to-new-size.alias", XDevmode::IsLetterPaperCountry() ? u"na-letter" : u"iso-a4");
    poServices->ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_DEFAULT_ALL)));
    return S_OK;
  })
}

// Hands out a pointer into the object, filled once by the constructor. The caller must not free it
// or use it after the last Release. No session is needed.
HRESULT OrdanPrintDriverApiHandler::GetVersionInformation(const OrdanDriverSettingsVersionInformation** ppInfo) {
  if (ppInfo == nullptr) return E_POINTER;
  *ppInfo = &m_oVersionInformation;
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::GetDevmode(DEVMODEW** /*ppDevmode*/) { return E_NOTIMPL; }

// --- Capability and product queries not served by this build ----------------

bool OrdanPrintDriverApiHandler::IsSecurePrintAllowed() {
  // True only if the job type is supported, knows the keyword secure-print and has that value
  // among its capabilities. A model that cannot be built also gives false, so callers that need
  // the reason must ask for the model first, as IsFeatureSupported does.
  DataModelFeatureServices* poServices = nullptr;
  if (FAILED(CreateFeatureServicesOnFirstUse(&poServices))) return false;
  SettingIdentifier oJobType;
  if (!ConvertPath(CXString(u"kvnd-job-type"), oJobType) || !poServices->IsFeatureSupported(oJobType, true))
    return false;
  ValueId oSecure;
  if (!ValueId::FindValueId(oJobType.GetFeatureIdByRef(), CXString(u"secure-print"), oSecure)) return false;
  OdqUniquePtr<const OptionCapability> apoCaps = poServices->GetOptionFeature(oJobType).GetOptionCapabilities();
  return apoCaps && apoCaps->ValueIsSupported(oSecure);
}

// Opens a setting whose limits are asked for. Paths are used directly; of the helpers and aliases
// only the PIN helper is accepted, and the rest give kWrongValueType. pszName must not be null,
// which both callers check.
HRESULT OrdanPrintDriverApiHandler::OpenLimitedSetting(LPCWSTR pszName, DataModelFeatureServices*& rpoServices,
                                                       SettingIdentifier& roSetting) {
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&rpoServices);
  if (FAILED(khrModel)) return khrModel;
  CXString csPath(pszName);
  if (AttributeStringConverter().IsHelperAttribute(csPath)) {
    if (!Equals(csPath, kszJobPinHelper)) return R::kWrongValueType;
    // The PIN's limits are those of the job password it stands for.
    SettingIdentifier oPin;
    if (!ConvertPath(CXString(u"kvnd-job-password-override"), oPin) || !rpoServices->IsFeatureSupported(oPin, true) ||
        !IsSecurePrintAllowed())
      return R::kUnsupportedFeature;
    // Only the path is exchanged: support was tested on the PIN's own setting, while the limits
    // are read from job-password, which must be supported as well.
    csPath = u"job-password";
  }
  return FindSupportedSetting(*rpoServices, csPath, roSetting);
}

// What the two numbers mean depends on the type: for bytes they are the least and greatest count
// of characters, for integers the smallest and largest value. Other types, strings among them,
// give kWrongValueType.
HRESULT OrdanPrintDriverApiHandler::GetSupportedIntValues(LPCWSTR pszName, LONG* plMinimum, LONG* plMaximum) {
  ORDAN_SETTINGS_API_GUARD(u"GetSupportedIntValues", {
    if (pszName == nullptr || plMinimum == nullptr || plMaximum == nullptr) return E_FAIL;
    DataModelFeatureServices* poServices = nullptr;
    SettingIdentifier oSetting;
    const HRESULT khr = OpenLimitedSetting(pszName, poServices, oSetting);
    if (FAILED(khr)) return khr;
    switch (oSetting.GetLeafSettingUniqueSyntax()) {
      case AttributeValue::AVTE_BYTES: {
        OdqUniquePtr<StringCapability> apoCaps = poServices->GetBytesFeature(oSetting).GetStringCapabilities();
        *plMinimum = apoCaps ? apoCaps->GetMinCharacters() : 0;
        *plMaximum = apoCaps ? apoCaps->GetMaxCharacters() : 0;
        return S_OK;
      }
      case AttributeValue::AVTE_INTEGER: {
        OdqUniquePtr<RangeCapability> apoRange = poServices->GetIntegerFeature(oSetting).GetRangeCapabilities();
        int iMinimum = 0, iMaximum = 0;
        // Without a range both ends stay 0, the same answer the bytes case gives without
        // capabilities.
        if (apoRange) apoRange->GetRangeValues(iMinimum, iMaximum);
        *plMinimum = iMinimum;
        *plMaximum = iMaximum;
        return S_OK;
      }
      default:
        return R::kWrongValueType;
    }
  })
}
// Runs the public support query over the advertised names and keeps the supported ones in their
// order. pszKey does not choose features; it only names the stored list, so using the same key
// again replaces the earlier answer.
HRESULT OrdanPrintDriverApiHandler::GetSupportedFeatures(LPCWSTR pszKey, LPCWSTR** pppszNames, LONG* plCount) {
  ORDAN_SETTINGS_API_GUARD(u"GetSupportedFeatures", {
    if (pszKey == nullptr || pppszNames == nullptr || plCount == nullptr) return E_POINTER;
    *pppszNames = nullptr;
    *plCount = 0;
    std::vector<CXString> vSupported;
    for (const std::u16string& krstrName : m_vAdvertisedAttributes) {
      BOOLEAN fSupported = 0;
      // Needs S_OK and the flag together, as a missing installable option answers S_OK with 0. A
      // name whose query fails is simply left out and does not end the listing.
      if (IsFeatureSupported(krstrName.c_str(), &fSupported) == S_OK && fSupported)
        vSupported.emplace_back(krstrName.c_str());
    }
    *pppszNames = StoreList(CXString(pszKey), vSupported, plCount);
    return S_OK;
  })
}
// Lists the output delivery units that can staple. The values of the installable option are the
// candidates, and the finishing feature decides on them one by one. The key gets a suffix of its
// own, so that a list from GetSupportedFeatures under the same pszKey is not replaced.
HRESULT OrdanPrintDriverApiHandler::GetSupportedStaplingFinishers(LPCWSTR pszKey, LPCWSTR** pppszNames,
                                                                  LONG* plCount) {
  ORDAN_SETTINGS_API_GUARD(u"GetSupportedStaplingFinishers", {
    if (pszKey == nullptr || pppszNames == nullptr || plCount == nullptr) return E_POINTER;
    *pppszNames = nullptr;
    *plCount = 0;
    std::vector<CXString> vUnits, vStapling;
    // A printer without the option has no units: an empty list.
    const CXString kcsOption(u"installable-output-delivery-unit-actual");
    if (SUCCEEDED(GetSupportedInstallableOptionValues(kcsOption, vUnits))) {
      FinishingVerticalFeature* poFinishing = m_oWorkflow.GetFinishingVerticalFeature();
      SettingIdentifier oOption;
      ConvertPath(kcsOption, oOption);
      for (const CXString& krcsUnit : vUnits) {
        ValueId oUnit;
        // A unit is dropped when its text leads to no value id; without a finishing feature none
        // is kept and the list is empty.
        if (poFinishing != nullptr && ValueId::FindValueId(oOption.GetFeatureIdByRef(), krcsUnit, oUnit) &&
            poFinishing->DoesFinisherSupportStapling(oUnit.GetValueEnum()))
          vStapling.push_back(krcsUnit);
      }
    }
    *pppszNames = StoreList(CXString(pszKey) + u".stapling_finishers", vStapling, plCount);
    return S_OK;
  })
}
// Returns the permitted characters as one text. It serves bytes and strings but not integers,
// unlike GetSupportedIntValues, which serves bytes and integers. Without capabilities the answer
// is an empty text, not null.
HRESULT OrdanPrintDriverApiHandler::GetSupportedCharacters(LPCWSTR pszName, LPCWSTR* ppszCharacters) {
  ORDAN_SETTINGS_API_GUARD(u"GetSupportedCharacters", {
    if (pszName == nullptr || ppszCharacters == nullptr) return E_FAIL;
    DataModelFeatureServices* poServices = nullptr;
    SettingIdentifier oSetting;
    const HRESULT khr = OpenLimitedSetting(pszName, poServices, oSetting);
    if (FAILED(khr)) return khr;
    OdqUniquePtr<StringCapability> apoCaps;
    switch (oSetting.GetLeafSettingUniqueSyntax()) {
      case AttributeValue::AVTE_BYTES:
        apoCaps = poServices->GetBytesFeature(oSetting).GetStringCapabilities();
        break;
      case AttributeValue::AVTE_STRING:
        apoCaps = poServices->GetStringFeature(oSetting).GetStringCapabilities();
        break;
      default:
        return R::kWrongValueType;
    }
    *ppszCharacters = SaveSharedString(apoCaps ? apoCaps->GetSupportedCharacters() : CXString());
    return S_OK;
  })
}

// The reserved methods answer E_NOTIMPL without looking at the session. They are part of the
// class's set of methods, so a caller that reaches one gets a plain refusal.
HRESULT OrdanPrintDriverApiHandler::Reserved1() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved2() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved3() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved4() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved5() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved6() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved7() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved8() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved9() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved10() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved11() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved12() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved13() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved14() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved15() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved16() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved17() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved18() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved19() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved20() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved21() { return E_NOTIMPL; }
HRESULT OrdanPrintDriverApiHandler::Reserved22() { return E_NOTIMPL; }
