/*
 * Keeps a printer's values and blobs below a registry key of the low-rights area, with sub-keys as
 * sections. InitializeObject settles the key path and the route for changes: through the port
 * monitor when m_pPortMonitor is set, otherwise directly on the key. Registry operations first ask
 * IsRegistryReadOnly and fall back to a default, an empty list or false when it says yes.
 * Process-wide status variables carry that verdict from one storage to the next. Reads of values
 * open the key directly and share it for as long as its registry stamp holds. The forms for files
 * store nothing.
 */
#include "LowRightsStorage.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "DataEncrypter.h"
#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "LastError.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanPortMonitor.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "RegistryKey.h"
#include "ResourceAccessControl.h"
#include "RevertToPrinterSelfWrapper.h"
#include "Spooler.h"
#include "User.h"
#include "UtilitiesStaticOrder.h"
#include "XFolder.h"
#include "XMutex.h"
#include "Identity.h"
#include "PlatformProcess.h"
#include "Registry.h"

// SCE_UNKNOWN is given as a value, so this variable counts as initialised from the start: Get
// answers "unknown" instead of throwing, and IsRegistryReadOnly can test for it.
ORDAN_STATIC_ORDER(ORDAN_ORDER_LOW_RIGHTS_STATUS_VARIABLES)
GlobalStatusVariable<LowRightsStorage::_StatusCheckEnum> LowRightsStorage::m_eRegistryStatusCheck(
    LowRightsStorage::SCE_UNKNOWN);
ORDAN_STATIC_ORDER(ORDAN_ORDER_LOW_RIGHTS_STATUS_VARIABLES)
GlobalStatusVariable<LowRightsStorage::_StatusCheckEnum> LowRightsStorage::m_eDiskStatusCheck(
    LowRightsStorage::SCE_UNKNOWN);
// Built without a value, unlike the two above: Get throws ExceptionAccessPriorToInitialization
// until IsPhase1Complete has once been given a valid printer handle.
ORDAN_STATIC_ORDER(ORDAN_ORDER_LOW_RIGHTS_STATUS_VARIABLES)
GlobalStatusVariable<bool> LowRightsStorage::m_fPhase1Competed;

namespace {

constexpr DWORD kdwLockWait = 100;
// About ten seconds in all: a stalled holder must not hang the caller.
constexpr DWORD kdwLockTries = 100;

bool IsEmpty(LPCWSTR psz) { return psz == nullptr || *psz == 0; }

// Lets a null name travel on as an empty string, which stands for the key's unnamed value.
CXString AsString(LPCWSTR psz) { return psz != nullptr ? CXString(psz) : CXString(); }

}  // namespace

// The catch frame of every guarded step.
#define LRS_CATCH_FRAME(method)                                                                   \
  catch (const OrdanException& e) {                                                               \
    X_UNREACHABLE(u"OrdanException thrown during call to LowRightsStorage::%s: %s", method,       \
                  e.GetExceptionMesage());                                                        \
  }                                                                                               \
  catch (...) {                                                                                   \
    X_UNREACHABLE(u"A non-Ordan Exception occurred during call to LowRightsStorage::%s", method); \
  }

// The check of a blob's name: reported, and the call goes on with the
// key's unnamed value.
#define LRS_CHECK_DATA_NAME(name)                                                      \
  do {                                                                                 \
    if (!((name) != nullptr && *(name) != 0))                                          \
      ORDAN_CHECK_FAIL_(Assert, "(pszDataName != 0 && *pszDataName != L'\\0')", true); \
  } while (0)

// The check of a typed value's name: reported, and the call goes on with
// the key's unnamed value.
#define LRS_CHECK_VALUE_NAME(name)                                                       \
  do {                                                                                   \
    if (!((name) != nullptr && *(name) != 0))                                            \
      ORDAN_CHECK_FAIL_(Assert, "(pszValueName != 0 && *pszValueName != L'\\0')", true); \
  } while (0)

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

namespace {

// Answers of reads kept in this process, each with what its read saw of the
// registry and of the rights beside files: it holds while none of that
// changed. Bounded: past the bound the answers start again.
template <typename T>
class StampedAnswers {
 public:
  // The bound counts entries, not bytes, and is fixed for the life of the table.
  explicit StampedAnswers(size_t cBound) : m_cBound(cBound) {}
  // The answer kept for krstrWhich, while it holds.
  bool Find(const std::u16string& krstrWhich, T& rValue) {
    // A copy of the entry, taken under the lock. Another thread may replace the entry or clear the
    // map while the stamp is being checked, and this copy stays whole.
    Entry oKept;
    {
      std::lock_guard<std::mutex> oGuard(m_lock);
      const auto it = m_map.find(krstrWhich);
      if (it == m_map.end()) return false;
      oKept = it->second;
    }
    // Judged unlocked: the stamp's check reads the registry.
    if (!oKept.oStamp.Holds()) return false;
    // Reached only on a hit, so rValue is untouched when false is returned. A stale entry is not
    // erased here; it stays until Keep stores a new answer under the same name or the bound clears
    // the map.
    rValue = std::move(oKept.value);
    return true;
  }
  // Keeps what the recording's reads answered, when they can be stamped.
  void Keep(const std::u16string& krstrWhich, plat::RegistryReadRecording& rRecording, T value) {
    Entry oAnswer{plat::RegistryReadStamp(), std::move(value)};
    // A recording that can't be sealed gives no stamp to judge the answer by later. Nothing is
    // kept then, and the next caller simply reads again.
    if (!rRecording.Seal(oAnswer.oStamp)) return;
    std::lock_guard<std::mutex> oGuard(m_lock);
    // With a bound of 256, a 257th name finds 256 entries and empties the whole map before it is
    // stored. Renewing a name that is already in the map clears nothing, so a full table can
    // refresh its answers.
    if (m_map.size() >= m_cBound && m_map.find(krstrWhich) == m_map.end()) m_map.clear();
    m_map[krstrWhich] = std::move(oAnswer);
  }

 private:
  // Stamp and value are copied and replaced as one, so a value is never judged by the stamp of
  // another read.
  struct Entry {
    plat::RegistryReadStamp oStamp;
    T value{};
  };
  std::mutex m_lock;
  std::unordered_map<std::u16string, Entry> m_map;
  const size_t m_cBound;
};

// The probes answered, by hive, key, value, account and kind of process.
StampedAnswers<bool>& ProbeAnswers() {
  // The language builds a function's static once even when several threads arrive together; after
  // that the table does its own locking.
  static auto* s_p = new StampedAnswers<bool>(256);  // outlives every static user
  return *s_p;
}

// The storage keys opened for reading values, by hive, key, reader and kind
// of process: every probe and read of a storage opened its key anew, and an
// opening answers the same while the key stands and no descriptor but
// files' changed (its rights are judged at the opening). The reads share the
// key; the last to let go of one replaced closes it.
StampedAnswers<std::shared_ptr<RegistryKey>>& KeptReadKeys() {
  static auto* s_p = new StampedAnswers<std::shared_ptr<RegistryKey>>(64);  // outlives every static user
  return *s_p;
}

// The value names of keys read: the defaults' checks list one key's values
// several times a job, and the list changes only with a value of the key
// made or removed, or its rights.
StampedAnswers<std::vector<CXString>>& ValueNamesAnswers() {
  static auto* s_p = new StampedAnswers<std::vector<CXString>>(64);  // outlives every static user
  return *s_p;
}

}  // namespace

// The constructors leave all the work to InitializeObject; the hive and context set in the
// initialiser lists are only starting values that it overwrites. This form puts the printer's name
// at the front of the registry path.
LowRightsStorage::LowRightsStorage(HANDLE hPrinter, LPCWSTR pszPrinterName, LPCWSTR pszAreaName,
                                   LPCWSTR pszStorageKeyName, LPCWSTR pszExtension, _HKEYREGISTRY_ hKeyToUse)
    : m_eHive(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User), m_fInSpoolerContext(false) {
  InitializeObject(hPrinter, true, pszPrinterName, pszAreaName, nullptr, pszStorageKeyName, pszExtension,
                   hKeyToUse);
}

LowRightsStorage::LowRightsStorage(HANDLE hPrinter, bool fPrinterFolder, LPCWSTR pszPrinterName,
                                   LPCWSTR pszAreaName, LPCWSTR pszStorageKeyName, LPCWSTR pszExtension,
                                   _HKEYREGISTRY_ hKeyToUse)
    : m_eHive(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User), m_fInSpoolerContext(false) {
  InitializeObject(hPrinter, fPrinterFolder, pszPrinterName, pszAreaName, nullptr, pszStorageKeyName,
                   pszExtension, hKeyToUse);
}

// pszDataName is passed along, but InitializeObject makes no use of it: the object is the same as
// one built without it, and the data name has to be given again with each read or write.
LowRightsStorage::LowRightsStorage(HANDLE hPrinter, LPCWSTR pszPrinterName, LPCWSTR pszAreaName,
                                   LPCWSTR pszDataName, LPCWSTR pszStorageKeyName, LPCWSTR pszExtension,
                                   _HKEYREGISTRY_ hKeyToUse)
    : m_eHive(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User), m_fInSpoolerContext(false) {
  InitializeObject(hPrinter, true, pszPrinterName, pszAreaName, pszDataName, pszStorageKeyName, pszExtension,
                   hKeyToUse);
}

// The path starts at the area, so printers that use the same area and key name share the data. The
// printer's name is still found from the handle, because the lock names contain it.
LowRightsStorage::LowRightsStorage(HANDLE hPrinter, LPCWSTR pszAreaName, LPCWSTR pszStorageKeyName,
                                   LPCWSTR pszExtension, _HKEYREGISTRY_ hKeyToUse)
    : m_eHive(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User), m_fInSpoolerContext(false) {
  InitializeObject(hPrinter, false, nullptr, pszAreaName, nullptr, pszStorageKeyName, pszExtension,
                   hKeyToUse);
}

// Without a handle InitializeObject tries to open the printer by its name. The name then serves
// the lock names and, when no storage key name is given, m_csRegistryKeyName; it is not part of
// the registry path.
LowRightsStorage::LowRightsStorage(LPCWSTR pszPrinterName, LPCWSTR pszAreaName, LPCWSTR pszStorageKeyName,
                                   LPCWSTR pszExtension, _HKEYREGISTRY_ hKeyToUse)
    : m_eHive(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User), m_fInSpoolerContext(false) {
  InitializeObject(INVALID_HANDLE_VALUE, false, pszPrinterName, pszAreaName, nullptr, pszStorageKeyName,
                   pszExtension, hKeyToUse);
}

// Copying is a transfer, which is why the parameter is not const. The port monitor moves to the
// new object; roOther keeps its paths but has a null m_pPortMonitor afterwards, and its later
// changes would no longer take the monitor's route.
LowRightsStorage::LowRightsStorage(LowRightsStorage& roOther)
    : m_eHive(roOther.m_eHive), m_fInSpoolerContext(false) {
  TransferFrom(roOther);
}

LowRightsStorage& LowRightsStorage::operator=(LowRightsStorage& roOther) {
  if (this != &roOther) TransferFrom(roOther);
  return *this;
}

void LowRightsStorage::TransferFrom(LowRightsStorage& roOther) {
  m_csPrinterNameForRegAndFile = roOther.m_csPrinterNameForRegAndFile;
  m_csStorageFolder = roOther.m_csStorageFolder;
  m_eHive = roOther.m_eHive;
  m_csRegistryKeyPath = roOther.m_csRegistryKeyPath;
  m_csRegistryKeyName = roOther.m_csRegistryKeyName;
  m_fInSpoolerContext = roOther.m_fInSpoolerContext;
  m_pPortMonitor = std::move(roOther.m_pPortMonitor);
}

LowRightsStorage::~LowRightsStorage() {
  // An exception that left a destructor would end the process through std::terminate, so the
  // registry questions below are asked inside a guarded step.
  try {
    if (IsRegistryReadOnly()) {
      std::vector<CXString> vNames;
      // While the registry stays read-only EnumKeyNames answers false, so fDelete becomes true
      // without a look at the keys. DeleteLowRightsStorage then removes no key; it only records
      // the disk status.
      bool fDelete = !EnumKeyNames(vNames);
      if (!fDelete) {
        fDelete = true;
        for (const CXString& krcsName : vNames) {
          if (GetCountOfSubKeys(krcsName.GetLpcwstr()) != 0) {
            fDelete = false;
            break;
          }
        }
      }
      if (fDelete) DeleteLowRightsStorage();
      if (IsRegistryReadOnly()) m_eDiskStatusCheck.Set(SCE_READ_ONLY);
    }
  }
  LRS_CATCH_FRAME(u"~LowRightsStorage")
}

// The order of the steps matters. Name and handle are completed from each other first, because the
// converted names and the phase check need them. Hive and context come next, since they decide
// about impersonation and the port monitor. The read-only question comes last, as its answer
// depends on m_pPortMonitor.
void LowRightsStorage::InitializeObject(HANDLE hPrinter, bool fPrinterFolder, LPCWSTR pszPrinterName,
                                        LPCWSTR pszAreaName, LPCWSTR pszDataName, LPCWSTR pszStorageKeyName,
                                        LPCWSTR pszExtension, _HKEYREGISTRY_ hKeyToUse) {
  // The printer opened here by name is closed when this step ends.
  Printer oLocalPrinter;
  try {
    if (hKeyToUse > HKeyRegistry::Hkey_Last)
      X_ASSERT((HKeyRegistry::Hkey_First <= hKeyToUse && hKeyToUse <= HKeyRegistry::Hkey_Last),
               u"Invalid HKeyRegistry (%d)", static_cast<int>(hKeyToUse));

    CXString csPrinterName = AsString(pszPrinterName);
    // Whatever IsValidHandle refuses is turned into INVALID_HANDLE_VALUE, so the steps below deal
    // with one form of "no handle".
    HANDLE hHandle = Printer::IsValidHandle(hPrinter) ? hPrinter : INVALID_HANDLE_VALUE;
    if (csPrinterName.IsEmpty() && Printer::IsValidHandle(hHandle)) {
      Printer oWrapper;
      // The false marks the handle as borrowed: it belongs to the caller and must outlive
      // oWrapper. The handle opened below is passed with true, and oLocalPrinter closes it.
      oWrapper.SetPrinterHandle(hHandle, false);
      csPrinterName = oWrapper.GetPrinterName();
    } else if (!csPrinterName.IsEmpty() && !Printer::IsValidHandle(hHandle)) {
      HANDLE hOpened = nullptr;
      // A printer that can't be opened does not stop the construction. hHandle stays invalid, and
      // the names below are converted from the text alone, with nullptr for the handle.
      if (OpenPrinterW(const_cast<LPWSTR>(csPrinterName.GetLpcwstr()), &hOpened, nullptr) &&
          Printer::IsValidHandle(hOpened)) {
        oLocalPrinter.SetPrinterHandle(hOpened, true);
        hHandle = hOpened;
      }
    }

    // Hkey_Local_Machine and Hkey_None both lead to the user's low-rights area; any other hive is
    // kept as the caller gave it. A storage is therefore never rooted in Hkey_Local_Machine
    // itself.
    m_eHive = (hKeyToUse == HKeyRegistry::Hkey_Local_Machine || hKeyToUse == HKeyRegistry::Hkey_None)
                  ? HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User
                  : hKeyToUse;
    m_fInSpoolerContext = DriverLoadedContext().IsSpoolerContext();

    // Declared outside the condition so that it lasts to the end of the guarded step. When the
    // token is removed, the name conversion, the phase check and the path building below all run
    // without it.
    RevertToPrinterSelfWrapper oScope;
    if (m_fInSpoolerContext &&
        OrdanPortMonitor::GetRegHkeyFromContext(m_eHive, m_fInSpoolerContext) == HKEY_LOCAL_MACHINE)
      oScope.RemoveImpersonationToken();

    // This form of the name goes into every lock name of the object, so two storages must convert
    // a printer's name alike to exclude each other.
    m_csPrinterNameForRegAndFile = OrdanUtilities::ConvertPrinterNameToFilenameCompatible(
        csPrinterName, Printer::IsValidHandle(hHandle) ? hHandle : nullptr);

    // The folder of the file form (never used for data in this build).
    CXString csFolder;
    if (fPrinterFolder)
      csFolder = MakeStoragePath(csFolder.GetLpcwstr(), m_csPrinterNameForRegAndFile.GetLpcwstr());
    csFolder = MakeStoragePath(csFolder.GetLpcwstr(), pszAreaName);
    m_csStorageFolder = MakeStoragePath(csFolder.GetLpcwstr(), pszStorageKeyName);

    // A monitor is made only outside the spooler, for a hive that requires it and after the first
    // installation phase. In the other cases m_pPortMonitor stays null, and the methods take that
    // as the sign for the direct route.
    if (!m_fInSpoolerContext && OrdanPortMonitor::IsQHTRegistryRequired(m_eHive)) {
      if (IsPhase1Complete(hHandle)) {
        m_pPortMonitor = std::make_unique<OrdanPortMonitor>(false);
        // A monitor that does not answer is dropped at once, so a pointer that is set means a
        // monitor that worked when the storage was built.
        if (!m_pPortMonitor->IsOrdanPortMonitorFunctional(true)) m_pPortMonitor.reset();
      }
    } else {
      // Called for its effect, not its answer: it records the phase while a handle is at hand.
      // IsRegistryReadOnly asks later with nullptr and can only read what was recorded.
      IsPhase1Complete(hHandle);
    }

    // Every route (also the direct one of an application before the first
    // installation phase) keeps its data below the storage's own key, never
    // in the user's shared area itself.
    {
      // The parts are joined from the outside in. For printer P, area A and key K the order is P,
      // A, K; without fPrinterFolder it is A, K. The printer's name goes in unconverted here,
      // while the folder above uses the converted one.
      CXString csPath = fPrinterFolder ? csPrinterName : CXString();
      csPath = MakeStoragePath(csPath.GetLpcwstr(), pszAreaName);
      m_csRegistryKeyPath = MakeStoragePath(csPath.GetLpcwstr(), pszStorageKeyName);
      // Kept apart from the path so that MakeStoragePathForRegistry can tell when a caller names
      // the storage's own key as the section.
      m_csRegistryKeyName = !IsEmpty(pszStorageKeyName)
                                ? CXString(pszStorageKeyName)
                                : OrdanUtilities::ConvertPrinterNameToRegistryKey(
                                      csPrinterName, Printer::IsValidHandle(hHandle) ? hHandle : nullptr);
    }

    // Only an unknown disk status is settled here. Once a storage has set it, this step asks
    // nothing and changes nothing.
    if (m_eDiskStatusCheck.Get() == SCE_UNKNOWN && IsRegistryReadOnly())
      m_eDiskStatusCheck.Set(SCE_READ_ONLY);
  }
  LRS_CATCH_FRAME(u"InitializeObject")
  (void)pszDataName;
  (void)pszExtension;
}

// ---------------------------------------------------------------------------
// Locations and status
// ---------------------------------------------------------------------------

CXString LowRightsStorage::GetStoragePath(LPCWSTR pszName) const {
  // A null or empty name gives the storage folder itself, without a trailing backslash.
  CXString csPath = m_csStorageFolder;
  if (!IsEmpty(pszName)) {
    csPath += u'\\';
    csPath += pszName;
  }
  return csPath;
}

CXString LowRightsStorage::MakeStoragePath(LPCWSTR pszBase, LPCWSTR pszPart) {
  return OrdanUtilities::MakeStoragePath(pszBase, pszPart);
}

CXString LowRightsStorage::MakeStoragePathForRegistry(const CXString& krcsBase, LPCWSTR pszKeyName) const {
  // With m_csRegistryKeyName "Cache", the sections null, "" and "cache" all mean the base path
  // itself, and "Sizes" means the key below it. Without the comparison the storage's own name
  // would be appended a second time. Case is ignored, as the registry does for key names.
  if (!IsEmpty(pszKeyName) && m_csRegistryKeyName.CompareNoCase(pszKeyName) != 0)
    return MakeStoragePath(krcsBase.GetLpcwstr(), pszKeyName);
  return krcsBase;
}

// The first valid handle settles the answer for the process, and later handles are not asked. An
// installation state of 4 or more counts as complete, 3 does not. Before any valid handle was
// seen, Get throws; a caller that passes nullptr relies on an earlier call.
bool LowRightsStorage::IsPhase1Complete(HANDLE hPrinter) {
  if (!m_fPhase1Competed.IsInitialized() && Printer::IsValidHandle(hPrinter))
    m_fPhase1Competed.Set(PrintDriver().GetInstallationStateFromHandle(hPrinter) > 3);
  return m_fPhase1Competed.Get();
}

bool LowRightsStorage::IsRegistryReadOnly() {
  try {
    // The verdict is shared by all storages of the process: the first one that reaches a final
    // answer spares the others the question.
    if (m_eRegistryStatusCheck.Get() == SCE_UNKNOWN) {
      // Here the direct route is in use, so there is no monitor whose state could matter, and the
      // registry is taken as writable without a test write.
      if (!IsPhase1Complete(nullptr) || m_fInSpoolerContext) {
        m_eRegistryStatusCheck.Set(SCE_WRITABLE);
      } else {
        // A missing monitor counts as one that does not work, and the pointer is tested first, so
        // nothing is called through null.
        const bool kfFunctional = m_pPortMonitor && m_pPortMonitor->IsOrdanPortMonitorFunctional(true);
        // A monitor out of reach this time is asked again by a later
        // storage: read-only for now, not for the process.
        if (!kfFunctional && OrdanPortMonitor::IsAskingAgain()) return true;
        m_eRegistryStatusCheck.Set(kfFunctional ? SCE_WRITABLE : SCE_READ_ONLY);
      }
    }
    return m_eRegistryStatusCheck.Get() != SCE_WRITABLE;
  }
  // When the question itself fails, the process is set to read-only and no storage tries a write;
  // reads then give their fallback values.
  LRS_CATCH_FRAME(u"IsRegistryReadOnly")
  m_eRegistryStatusCheck.Set(SCE_READ_ONLY);
  return true;
}

bool LowRightsStorage::IsReadOnly() {
  // Stricter than IsRegistryReadOnly: outside the spooler a storage without a monitor is read-only
  // at once, whatever the shared registry status says.
  if (!m_pPortMonitor && !m_fInSpoolerContext) {
    m_eDiskStatusCheck.Set(SCE_READ_ONLY);
    return true;
  }
  return IsRegistryReadOnly();
}

// Answers true in every case and records it. Callers in the registry methods use it only for the
// record; the ToFile methods return its opposite, which is false.
bool LowRightsStorage::IsDiskReadOnly() {
  m_eDiskStatusCheck.Set(SCE_READ_ONLY);
  return true;
}

CXString LowRightsStorage::MakeLockName(LPCWSTR pszTag) const {
  return MakeLockName(m_csPrinterNameForRegAndFile, pszTag);
}

CXString LowRightsStorage::MakeLockName(const CXString& krcsPrinterNameForRegAndFile, LPCWSTR pszTag) {
  CXString csName;
  // For owner S, printer P and tag T the name is S_P_T. Calls wait for one another only when all
  // three agree, so other users, other printers and other operations are not held up.
  csName.Format(u"%s_%s_%s", ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(false),
                krcsPrinterNameForRegAndFile, pszTag);
  return csName;
}

// Reads go straight to the registry, also in a storage whose changes go through m_pPortMonitor.
// The key is opened and not created: false means it is missing or may not be read, and reading
// leaves no empty keys behind.
bool LowRightsStorage::OpenForReading(LPCWSTR pszKeyName, RegistryKey& roKey) const {
  RegistryKey oParent(m_eHive, false, true);
  return RegistryKey::OpenRegistryKey(roKey, oParent,
                                      MakeStoragePathForRegistry(m_csRegistryKeyPath, pszKeyName), KEY_READ);
}

std::shared_ptr<RegistryKey> LowRightsStorage::OpenForReadingValues(LPCWSTR pszKeyName) const {
  const std::u16string strWhich = ReadAnswerKey(u'o', pszKeyName, nullptr);
  std::shared_ptr<RegistryKey> spKept;
  // The second test guards against a kept null pointer, which would otherwise be returned as if
  // the key could not be opened.
  if (KeptReadKeys().Find(strWhich, spKept) && spKept) return spKept;
  // The recording has to start before the key is opened, because the stamp may only vouch for what
  // was read while it ran.
  plat::RegistryReadRecording oRecording;
  auto spKey = std::make_shared<RegistryKey>(m_eHive, false, true);
  // A failed opening is not kept, so a key created a moment later is found by the next read.
  if (!OpenForReading(pszKeyName, *spKey)) return nullptr;
  // The table and the caller now share the key. It may serve several threads at once, so users of
  // this method must only read through it.
  KeptReadKeys().Keep(strWhich, oRecording, spKey);
  return spKey;
}

// ---------------------------------------------------------------------------
// Data blobs
// ---------------------------------------------------------------------------

ByteBuffer LowRightsStorage::ReadBlob(LPCWSTR pszMethod, LPCWSTR pszDataName, const ByteBuffer& krbufDefault,
                                      LPCWSTR pszKeyName, bool fEncrypted) {
  // Stays empty when a step below throws. A caller that gets no bytes may thus have met a failure,
  // not its own default.
  ByteBuffer bufResult;
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      bufResult = krbufDefault;
    } else {
      const std::shared_ptr<RegistryKey> kspKey = OpenForReadingValues(pszKeyName);
      if (!kspKey) {
        bufResult = krbufDefault;
      } else if (!fEncrypted) {
        bufResult = kspKey->GetBytesValue(AsString(pszDataName), krbufDefault);
      } else {
        const ByteBuffer bufStored = kspKey->GetBytesValue(AsString(pszDataName), ByteBuffer());
        bufResult = bufStored.empty() ? krbufDefault : DataEncrypter::ObfuscateData(bufStored);
      }
    }
  }
  LRS_CATCH_FRAME(pszMethod)
  X_DEBUG_MSG(DebugMessageCategories::utils, u"returning %ld bytes", static_cast<int>(bufResult.size()));
  return bufResult;
}

// Registry only: the file options and the extension have no effect on the result. No mutex is
// taken, in contrast to GetBytesValue, so a call never waits for another storage.
ByteBuffer LowRightsStorage::GetLowRightsDataValues(LPCWSTR pszDataName, const ByteBuffer& krbufDefault,
                                                    bool fFileOption, DWORD dwFileOption, LPCWSTR pszKeyName,
                                                    LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return ReadBlob(u"GetLowRightsDataValues", pszDataName, krbufDefault, pszKeyName, false);
}

// Reads what SetEncryptedLowRightsDataValues stored. The default is returned as given, so it has
// to be passed in plain form.
ByteBuffer LowRightsStorage::GetEncryptedLowRightsDataValues(LPCWSTR pszDataName,
                                                             const ByteBuffer& krbufDefault,
                                                             DWORD dwFileOption, LPCWSTR pszKeyName,
                                                             LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return ReadBlob(u"GetEncryptedLowRightsDataValues", pszDataName, krbufDefault, pszKeyName, true);
}

std::u16string LowRightsStorage::ReadAnswerKey(char16_t cKind, LPCWSTR pszKeyName, LPCWSTR pszName) const {
  // Asked at every read: the text is laid out once, at its whole length.
  const CXString kcsPath = MakeStoragePathForRegistry(m_csRegistryKeyPath, pszKeyName);
  // Rights are judged when a key is opened, so the reader belongs in the text. Without it a key
  // opened for one account could be handed to another that may not read it.
  const std::u16string kstrWho = plat::Identity::Current().AccessText();
  const std::u16string_view kPath(kcsPath.GetLpcwstr());
  const std::u16string_view kName(pszName != nullptr ? pszName : u"");
  std::u16string strWhich;
  // One unit each for hive and kind, the path, a separator, the name, a separator, the reader, and
  // one unit for the process. A path of 3, a name of 1 and a reader of 5 units make 2+3+1+1+1+5+1
  // = 14. A new part must be added to this sum too.
  strWhich.reserve(2 + kPath.size() + 1 + kName.size() + 1 + kstrWho.size() + 1);
  strWhich += char16_t(u'0' + int(m_eHive));
  strWhich += cKind;
  strWhich += kPath;
  // A null can't occur inside the path or the name, both being null-terminated, so it marks their
  // border. Without it path "ab" with name "c" and path "a" with name "bc" would give the same
  // text.
  strWhich += u'\0';
  strWhich += kName;
  strWhich += u'\0';
  strWhich += kstrWho;
  strWhich += char16_t(u'0' + int(plat::GetProcessKind()));
  return strWhich;
}

bool LowRightsStorage::DoesLowRightsDataExist(LPCWSTR pszKeyName, LPCWSTR pszDataName) {
  LRS_CHECK_DATA_NAME(pszDataName);
  const std::u16string strWhich = ReadAnswerKey(u'p', pszKeyName, pszDataName);
  // Looked up before the mutex, so a kept answer costs no wait. In the read-only state the table
  // is passed over, since kept answers must not show data that the other reads no longer give.
  if (!IsRegistryReadOnly()) {
    bool fKeptExists = false;
    if (ProbeAnswers().Find(strWhich, fKeptExists)) return fKeptExists;
  }
  XMutex oLock(MakeLockName(u"LowRightsStorage_DoesLowRightsDataExist"), true);
  // A lock that can't be had in time reads as "does not exist", so false is no proof that the
  // value is missing.
  if (!oLock.WaitWithRetry(kdwLockWait, kdwLockTries)) return false;
  if (IsRegistryReadOnly()) {
    IsDiskReadOnly();
    return false;
  }
  // Files' descriptors are not counted: the probe is judged on the key's
  // rights alone, and a job's spool files change theirs.
  plat::RegistryReadRecording oRecording(false);
  const std::shared_ptr<RegistryKey> kspKey = OpenForReadingValues(pszKeyName);
  const bool fExists = kspKey && kspKey->DoesValueExist(AsString(pszDataName));
  // Yes and no are both kept, and a key that could not be opened counts as no. A later write makes
  // the answer stale through its stamp, not through a call from the writing methods.
  ProbeAnswers().Keep(strWhich, oRecording, fExists);
  return fExists;
}

bool LowRightsStorage::WriteBlob(LPCWSTR pszMethod, LPCWSTR pszDataName, const ByteBuffer& krbufData,
                                 LPCWSTR pszKeyName) {
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return false;
    }
    const CXString csPath = MakeStoragePathForRegistry(m_csRegistryKeyPath, pszKeyName);
    // The monitor creates the key in the spooler's process and writes there.
    if (m_pPortMonitor) return m_pPortMonitor->SetBytesValue(m_eHive, csPath, AsString(pszDataName), krbufData);
    // The token must be gone before the key is opened, because the rights are judged at that
    // moment. oScope lasts until the write is done.
    RevertToPrinterSelfWrapper oScope;
    if (m_fInSpoolerContext) oScope.RemoveImpersonationToken();
    RegistryKey oParent(m_eHive, false, true);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, csPath, KEY_WRITE, false);
    oKey.SetBytesValue(AsString(pszDataName), krbufData);
    // On this route true means that creating the key and setting the value raised no exception; on
    // the monitor's route the monitor's own answer is returned.
    return true;
  }
  LRS_CATCH_FRAME(pszMethod)
  return false;
}

// fFileOption and pszExtension change nothing: the blob goes to the registry in any case. false
// covers both a read-only registry and a failure that was caught.
bool LowRightsStorage::SetLowRightsDataValues(LPCWSTR pszDataName, const ByteBuffer& krbufData,
                                              bool fFileOption, LPCWSTR pszKeyName, LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return WriteBlob(u"SetLowRightsDataValues", pszDataName, krbufData, pszKeyName);
}

bool LowRightsStorage::SetEncryptedLowRightsDataValues(LPCWSTR pszDataName, ByteBuffer& rbufData,
                                                       LPCWSTR pszKeyName, LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return WriteBlob(u"SetEncryptedLowRightsDataValues", pszDataName, DataEncrypter::ObfuscateData(rbufData),
                   pszKeyName);
}

ByteBuffer LowRightsStorage::ReadFromDisk(LPCWSTR pszMethod, const ByteBuffer& krbufDefault) {
  ByteBuffer bufResult;
  CXString csTag(u"LowRightsStorage_");
  csTag += pszMethod;
  XMutex oLock(MakeLockName(csTag.GetLpcwstr()), true);
  // No file is opened. With the lock the caller gets its own default back; without it, after about
  // ten seconds, an empty buffer. The two results differ whenever the default is not empty.
  if (oLock.WaitWithRetry(kdwLockWait, kdwLockTries)) {
    try {
      IsDiskReadOnly();
      bufResult = krbufDefault;
    }
    LRS_CATCH_FRAME(pszMethod)
  }
  X_DEBUG_MSG(DebugMessageCategories::utils, u"returning %ld bytes", static_cast<int>(bufResult.size()));
  return bufResult;
}

ByteBuffer LowRightsStorage::GetLowRightsDataValuesFromFile(LPCWSTR pszDataName, const ByteBuffer& krbufDefault,
                                                            bool fFileOption, DWORD dwFileOption,
                                                            LPCWSTR pszKeyName, LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return ReadFromDisk(u"GetLowRightsDataValuesFromFile", krbufDefault);
}

// The three ids do not affect the answer, which is the same as that of the form without them.
ByteBuffer LowRightsStorage::GetLowRightsDataValuesFromFile(LPCWSTR pszDataName, DWORD dwId1, DWORD dwId2,
                                                            DWORD dwId3, const ByteBuffer& krbufDefault,
                                                            LPCWSTR pszKeyName, LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return ReadFromDisk(u"GetLowRightsDataValuesFromFile", krbufDefault);
}

ByteBuffer LowRightsStorage::GetEncryptedLowRightsDataValuesFromFile(LPCWSTR pszDataName,
                                                                     const ByteBuffer& krbufDefault,
                                                                     DWORD dwFileOption, LPCWSTR pszKeyName,
                                                                     LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return ReadFromDisk(u"GetEncryptedLowRightsDataValuesFromFile", krbufDefault);
}

bool LowRightsStorage::SetLowRightsDataValuesToFile(LPCWSTR pszDataName, const ByteBuffer& krbufData,
                                                    bool fFileOption, LPCWSTR pszKeyName, LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  // IsDiskReadOnly answers true in every case, so nothing is stored and the result is false. The
  // check of the name is still made and reported.
  return !IsDiskReadOnly();
}

bool LowRightsStorage::SetLowRightsDataValuesToFile(LPCWSTR pszDataName, DWORD dwId1, DWORD dwId2, DWORD dwId3,
                                                    const ByteBuffer& krbufData, LPCWSTR pszKeyName,
                                                    LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return !IsDiskReadOnly();
}

bool LowRightsStorage::SetEncryptedLowRightsDataValuesToFile(LPCWSTR pszDataName, ByteBuffer& rbufData,
                                                             LPCWSTR pszKeyName, LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return !IsDiskReadOnly();
}

// ---------------------------------------------------------------------------
// Removal and listing
// ---------------------------------------------------------------------------

bool LowRightsStorage::DeleteLowRightsData(LPCWSTR pszDataName, LPCWSTR pszKeyName, LPCWSTR pszExtension) {
  if (IsRegistryReadOnly()) {
    IsDiskReadOnly();
    return false;
  }
  const CXString csPath = MakeStoragePathForRegistry(m_csRegistryKeyPath, pszKeyName);
  // Only status 0 counts as success, on both routes. A value that was not there gives false here,
  // whereas DeleteValue accepts status 2 from the monitor.
  if (m_pPortMonitor)
    return m_pPortMonitor->DeleteValue(m_eHive, csPath.GetLpcwstr(), AsString(pszDataName)) == 0;
  RevertToPrinterSelfWrapper oScope;
  if (m_fInSpoolerContext) oScope.RemoveImpersonationToken();
  RegistryKey oParent(m_eHive, false, true);
  // The key is created when missing, so a deletion can leave an empty key behind.
  RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, csPath, KEY_WRITE, false);
  return oKey.DeleteValue(AsString(pszDataName)) == 0;
}

// Removes nothing and answers false with or without the lock; the lock only decides whether the
// disk status is recorded.
bool LowRightsStorage::DeleteLowRightsData() {
  XMutex oLock(MakeLockName(u"LowRightsStorage_DeleteLowRightsData"), true);
  if (oLock.WaitWithRetry(kdwLockWait, kdwLockTries)) m_eDiskStatusCheck.Set(SCE_READ_ONLY);
  return false;
}

// Records the disk status and leaves the registry alone. true does not mean that keys were
// deleted; RemoveKey is what deletes them.
bool LowRightsStorage::DeleteLowRightsStorage() {
  m_eDiskStatusCheck.Set(SCE_READ_ONLY);
  return true;
}

bool LowRightsStorage::DeleteLowRightsStorageFolder(bool fPrinterFolder, bool fAllUsers) {
  (void)fPrinterFolder;
  // Whether the path contains the printer's folder was settled at construction, in
  // m_csStorageFolder, so fPrinterFolder has no say here.
  return DeleteLowRightsStorageSpecifiedFolder(m_csStorageFolder, fAllUsers);
}

bool LowRightsStorage::DeleteLowRightsStorageSpecifiedFolder(const CXString& krcsFolder, bool fAllUsers) {
  // No file form is ever kept: nothing to remove.
  (void)krcsFolder;
  (void)fAllUsers;
  if (IsRegistryReadOnly()) m_eDiskStatusCheck.Set(SCE_READ_ONLY);
  return true;
}

bool LowRightsStorage::RemoveKey(LPCWSTR pszMethod, LPCWSTR pszKeyName, bool fTree) {
  // The method's name becomes part of the lock name, so DeleteKey and DeleteKeyAndSubkeys wait for
  // calls of their own kind and not for each other.
  CXString csTag(u"LowRightsStorage_");
  csTag += pszMethod;
  XMutex oLock(MakeLockName(csTag.GetLpcwstr()), true);
  if (!oLock.WaitWithRetry(kdwLockWait, kdwLockTries)) return false;
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return false;
    }
    if (m_pPortMonitor) {
      // The monitor is given the whole path of the key to remove. The direct route below opens the
      // storage's own key instead and passes the name of the key under it.
      const CXString csPath = MakeStoragePathForRegistry(m_csRegistryKeyPath, pszKeyName);
      const DWORD dwStatus = fTree ? static_cast<DWORD>(m_pPortMonitor->DeleteKeyAndSubkeys(m_eHive, csPath))
                                   : m_pPortMonitor->DeleteKey(m_eHive, csPath);
      // 2: the key is not there, which is what was asked.
      return dwStatus == 0 || dwStatus == 2;
    }
    RevertToPrinterSelfWrapper oScope;
    if (m_fInSpoolerContext) oScope.RemoveImpersonationToken();
    RegistryKey oParent(m_eHive, false, true);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, m_csRegistryKeyPath, KEY_WRITE, false);
    const CXString csName = AsString(pszKeyName);
    // fTree picks whether the keys below go too. Unlike the monitor's route, this one takes status
    // 0 alone as success.
    return (fTree ? oKey.DeleteKeyAndSubkeys(csName) : oKey.DeleteKey(csName)) == 0;
  }
  LRS_CATCH_FRAME(pszMethod)
  return false;
}

bool LowRightsStorage::DeleteKey(LPCWSTR pszKeyName) { return RemoveKey(u"DeleteKey", pszKeyName, false); }

bool LowRightsStorage::DeleteKeyAndSubkeys(LPCWSTR pszKeyName) {
  return RemoveKey(u"DeleteKeyAndSubkeys", pszKeyName, true);
}

bool LowRightsStorage::EnumSubKeyNames(LPCWSTR pszKeyName, std::vector<CXString>& rvNames) {
  // Lists the value names of the key, because fSubKeys is false. The names of the keys below it
  // come from EnumKeyNames.
  return ListNames(u"EnumSubKeyNames", pszKeyName, rvNames, false);
}

int LowRightsStorage::GetCountOfKeys() {
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return 0;
    }
    RegistryKey oParent(m_eHive, false, true);
    RegistryKey oKey(m_eHive, false, true);
    // The empty path opens the root of the hive's area, so this counts the keys there and not
    // those of this storage; GetCountOfSubKeys counts below the storage's own key.
    return RegistryKey::OpenRegistryKey(oKey, oParent, CXString(), KEY_READ) ? oKey.GetCountOfSubKeys() : 0;
  }
  LRS_CATCH_FRAME(u"GetCountOfKeys")
  return 0;
}

bool LowRightsStorage::EnumKeyNames(std::vector<CXString>& rvNames) {
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return false;
    }
    // A null key name means the storage's own key. The call goes on to ListNames, which asks the
    // read-only question again and reads directly.
    if (m_pPortMonitor) return EnumKeyNames(nullptr, rvNames);
    RevertToPrinterSelfWrapper oScope;
    if (m_fInSpoolerContext) oScope.RemoveImpersonationToken();
    RegistryKey oParent(m_eHive, false, true);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, CXString(), KEY_READ, false);
    oKey.EnumKeyNamesAndValueNames(rvNames, true);
    // false means "no names" as well as "not readable", so a caller can't tell an empty key from a
    // failure.
    return !rvNames.empty();
  }
  LRS_CATCH_FRAME(u"EnumKeyNames")
  return false;
}

bool LowRightsStorage::EnumKeyNames(LPCWSTR pszKeyName, std::vector<CXString>& rvNames) {
  return ListNames(u"EnumKeyNames", pszKeyName, rvNames, true);
}

// Returns whether the key could be read, not whether it has names: a key without values gives true
// and an empty list, which the result of ListNames alone would not show.
bool LowRightsStorage::ReadValueNames(LPCWSTR pszSection, std::vector<CXString>& rvNames) {
  bool fOpened = false;
  ListNames(u"ReadValueNames", pszSection, rvNames, false, &fOpened);
  return fOpened;
}

bool LowRightsStorage::ListNames(LPCWSTR pszMethod, LPCWSTR pszKeyName, std::vector<CXString>& rvNames,
                                 bool fSubKeys, bool* pfOpened) {
  // Both outputs are reset before anything can fail, so no exit leaves names from an earlier call
  // in the caller's list.
  rvNames.clear();
  if (pfOpened != nullptr) *pfOpened = false;
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return false;
    }
    // Sub-key lists are read every time: a key made below is no change of
    // the key's own values.
    const std::u16string strWhich = fSubKeys ? std::u16string() : ReadAnswerKey(u'v', pszKeyName, nullptr);
    // An empty text marks a sub-key listing, which has no kept answer. ReadAnswerKey never returns
    // an empty text, since it starts with the hive and the kind.
    if (!strWhich.empty()) {
      if (ValueNamesAnswers().Find(strWhich, rvNames)) {
        // Only lists of keys that were opened are kept, so a hit proves that the key was readable,
        // even when its list is empty.
        if (pfOpened != nullptr) *pfOpened = true;
        return !rvNames.empty();
      }
    }
    if (fSubKeys) {
      RegistryKey oKey(m_eHive, false, true);
      if (OpenForReading(pszKeyName, oKey)) {
        oKey.EnumKeyNamesAndValueNames(rvNames, true);
        if (pfOpened != nullptr) *pfOpened = true;
      }
      return !rvNames.empty();
    }
    // As a probe, judged on the key's rights alone (files' descriptors are
    // not counted), through the key the reads of values share.
    plat::RegistryReadRecording oRecording(false);
    const std::shared_ptr<RegistryKey> kspKey = OpenForReadingValues(pszKeyName);
    if (kspKey) {
      kspKey->EnumKeyNamesAndValueNames(rvNames, false);
      if (pfOpened != nullptr) *pfOpened = true;
      // Keep takes the list by value: the table gets a copy, and rvNames stays with the caller.
      ValueNamesAnswers().Keep(strWhich, oRecording, rvNames);
    }
    return !rvNames.empty();
  }
  // A step may throw after some names were added. The list is cleared below, so a partial one is
  // never taken for the whole.
  LRS_CATCH_FRAME(pszMethod)
  rvNames.clear();
  if (pfOpened != nullptr) *pfOpened = false;
  return false;
}

int LowRightsStorage::GetCountOfSubKeys(LPCWSTR pszKeyName) {
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return 0;
    }
    RegistryKey oKey(m_eHive, false, true);
    // 0 stands for a key without sub-keys, a key that can't be opened, a read-only registry and a
    // caught failure alike; it must not be taken as proof that the key is empty.
    return OpenForReading(pszKeyName, oKey) ? oKey.GetCountOfSubKeys() : 0;
  }
  LRS_CATCH_FRAME(u"GetCountOfSubKeys")
  return 0;
}

// ---------------------------------------------------------------------------
// Typed values
// ---------------------------------------------------------------------------

template <class FnRead>
LowRightsStorage::ReadOutcome LowRightsStorage::ReadValue(LPCWSTR pszMethod, LPCWSTR pszLockWord,
                                                          LPCWSTR pszSection, FnRead fnRead) {
  // The value itself travels through what fnRead captured; the return value only says how far the
  // call came. NoLock: the wait ran out. Default: read-only, or the key can't be opened. Read:
  // fnRead finished. Failed: a step threw and was reported.
  XMutex oLock(MakeLockName(pszLockWord), true);
  if (!oLock.WaitWithRetry(kdwLockWait, kdwLockTries)) return ReadOutcome::NoLock;
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return ReadOutcome::Default;
    }
    const std::shared_ptr<RegistryKey> kspKey = OpenForReadingValues(pszSection);
    if (!kspKey) return ReadOutcome::Default;
    // Called at most once and before this method returns, so the callers' lambdas may capture
    // their locals by reference.
    fnRead(*kspKey);
    return ReadOutcome::Read;
  }
  LRS_CATCH_FRAME(pszMethod)
  return ReadOutcome::Failed;
}

template <class FnMonitor, class FnDirect>
bool LowRightsStorage::WriteValue(LPCWSTR pszMethod, LPCWSTR pszLockWord, LPCWSTR pszSection,
                                  FnMonitor fnThroughMonitor, FnDirect fnDirect) {
  // The lock word names the operation. Two SetLongValue calls for one printer and owner wait for
  // each other; a SetLongValue and a GetLongValue use different words and do not.
  XMutex oLock(MakeLockName(pszLockWord), true);
  if (!oLock.WaitWithRetry(kdwLockWait, kdwLockTries)) return false;
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return false;
    }
    const CXString csPath = MakeStoragePathForRegistry(m_csRegistryKeyPath, pszSection);
    // One of the two callables runs, never both. The monitor gets the path and reports success
    // itself; fnDirect gets a key already opened for writing, and its success is the absence of an
    // exception.
    if (m_pPortMonitor) return fnThroughMonitor(*m_pPortMonitor, csPath.GetLpcwstr());
    RevertToPrinterSelfWrapper oScope;
    if (m_fInSpoolerContext) oScope.RemoveImpersonationToken();
    RegistryKey oParent(m_eHive, false, true);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, csPath, KEY_WRITE, false);
    fnDirect(oKey);
    return true;
  }
  LRS_CATCH_FRAME(pszMethod)
  return false;
}

// The clearing and counting reads: one request to the port monitor, or the
// read and the change on the key (created when missing) as the spooler's
// own account inside the spooler.
template <class T, class FnMonitor, class FnDirect>
T LowRightsStorage::ChangeOnRead(LPCWSTR pszMethod, LPCWSTR pszLockWord, LPCWSTR pszSection, T tDefault,
                                 FnMonitor fnThroughMonitor, FnDirect fnDirect) {
  // Set first, so the default also comes back when the lock is not had in time or the direct
  // change throws before it has a result.
  T tResult = tDefault;
  XMutex oLock(MakeLockName(pszLockWord), true);
  if (!oLock.WaitWithRetry(kdwLockWait, kdwLockTries)) return tResult;
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return tDefault;
    }
    const CXString csPath = MakeStoragePathForRegistry(m_csRegistryKeyPath, pszSection);
    if (m_pPortMonitor) {
      // tResult goes in holding the default and may be altered by the monitor before it fails. It
      // is put back then, so that no half-made answer leaves this method.
      if (!fnThroughMonitor(*m_pPortMonitor, csPath.GetLpcwstr(), tResult)) tResult = tDefault;
      return tResult;
    }
    RevertToPrinterSelfWrapper oScope;
    if (m_fInSpoolerContext) oScope.RemoveImpersonationToken();
    RegistryKey oParent(m_eHive, false, true);
    // Both rights are needed on one key, since fnDirect reads the old value and stores the new one
    // through it.
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, csPath, KEY_READ | KEY_WRITE, false);
    tResult = fnDirect(oKey);
  }
  LRS_CATCH_FRAME(pszMethod)
  return tResult;
}

LONG LowRightsStorage::GetLongValue(LPCWSTR pszSection, LPCWSTR pszValueName, LONG lDefault) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  // Starts as the default, and the outcome of ReadValue is not looked at: no lock, no key and a
  // failure all give lDefault. The boolean and 64-bit reads work alike; strings and bytes do not.
  LONG lResult = lDefault;
  ReadValue(u"GetLongValue", u"LowRightsStorage_GetLongValue", pszSection,
            [&](RegistryKey& roKey) { lResult = roKey.GetLongValue(AsString(pszValueName), lDefault); });
  return lResult;
}

bool LowRightsStorage::SetLongValue(LPCWSTR pszSection, LPCWSTR pszValueName, LONG lValue) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  // Converted once, outside the lambdas, so both routes use the same name whichever of them runs.
  const CXString csName = AsString(pszValueName);
  return WriteValue(
      u"SetLongValue", u"LowRightsStorage_SetLongValue", pszSection,
      [&](OrdanPortMonitor& roMonitor, LPCWSTR pszPath) {
        return roMonitor.SetLongValue(m_eHive, pszPath, csName, lValue);
      },
      [&](RegistryKey& roKey) { roKey.SetLongValue(csName, lValue); });
}

LONGLONG LowRightsStorage::GetLong64Value(LPCWSTR pszSection, LPCWSTR pszValueName, LONGLONG llDefault) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  LONGLONG llResult = llDefault;
  ReadValue(u"GetLong64Value", u"LowRightsStorage_GetLong64Value", pszSection,
            [&](RegistryKey& roKey) { llResult = roKey.GetLong64Value(AsString(pszValueName), llDefault); });
  return llResult;
}

bool LowRightsStorage::SetLong64Value(LPCWSTR pszSection, LPCWSTR pszValueName, LONGLONG llValue) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  const CXString csName = AsString(pszValueName);
  return WriteValue(
      u"SetLong64Value", u"LowRightsStorage_SetLong64Value", pszSection,
      [&](OrdanPortMonitor& roMonitor, LPCWSTR pszPath) {
        return roMonitor.SetLong64Value(m_eHive, pszPath, csName, llValue);
      },
      [&](RegistryKey& roKey) { roKey.SetLong64Value(csName, llValue); });
}

bool LowRightsStorage::GetBooleanValue(LPCWSTR pszSection, LPCWSTR pszValueName, bool fDefault) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  bool fResult = fDefault;
  ReadValue(u"GetBooleanValue", u"LowRightsStorage_GetBooleanValue", pszSection,
            [&](RegistryKey& roKey) { fResult = roKey.GetBooleanValue(AsString(pszValueName), fDefault); });
  return fResult;
}

bool LowRightsStorage::SetBooleanValue(LPCWSTR pszSection, LPCWSTR pszValueName, bool fValue) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  const CXString csName = AsString(pszValueName);
  return WriteValue(
      u"SetBooleanValue", u"LowRightsStorage_SetBooleanValue", pszSection,
      [&](OrdanPortMonitor& roMonitor, LPCWSTR pszPath) {
        return roMonitor.SetBooleanValue(m_eHive, pszPath, csName, fValue);
      },
      [&](RegistryKey& roKey) { roKey.SetBooleanValue(csName, fValue); });
}

CXString LowRightsStorage::GetStringValue(LPCWSTR pszSection, LPCWSTR pszValueName,
                                          const CXString& krcsDefault) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  // Holds something only after ReadOutcome::Read. krcsDefault is also passed to the key's own
  // read, for a key that opens but lacks the value.
  CXString csRead;
  const ReadOutcome eOutcome = ReadValue(
      u"GetStringValue", u"LowRightsStorage_GetStringValue", pszSection,
      [&](RegistryKey& roKey) { csRead = roKey.GetStringValue(AsString(pszValueName), krcsDefault); });
  // No lock or a caught failure: empty, not the default.
  if (eOutcome == ReadOutcome::Default) return krcsDefault;
  return eOutcome == ReadOutcome::Read ? csRead : CXString();
}

bool LowRightsStorage::SetStringValue(LPCWSTR pszSection, LPCWSTR pszValueName, const CXString& krcsValue) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  const CXString csName = AsString(pszValueName);
  return WriteValue(
      u"SetStringValue", u"LowRightsStorage_SetStringValue", pszSection,
      [&](OrdanPortMonitor& roMonitor, LPCWSTR pszPath) {
        return roMonitor.SetStringValue(m_eHive, pszPath, csName, krcsValue);
      },
      [&](RegistryKey& roKey) { roKey.SetStringValue(csName, krcsValue); });
}

ByteBuffer LowRightsStorage::GetBytesValue(LPCWSTR pszSection, LPCWSTR pszValueName,
                                           const ByteBuffer& krbufDefault) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  ByteBuffer bufRead;
  const ReadOutcome eOutcome = ReadValue(
      u"GetBytesValue", u"LowRightsStorage_GetBytesValue", pszSection,
      [&](RegistryKey& roKey) { bufRead = roKey.GetBytesValue(AsString(pszValueName), krbufDefault); });
  if (eOutcome == ReadOutcome::Default) bufRead = krbufDefault;
  // As with strings, a missed lock or a failure gives an empty buffer instead of the default, so a
  // caller that must not lose its default has to test for empty.
  if (eOutcome == ReadOutcome::NoLock || eOutcome == ReadOutcome::Failed) bufRead = ByteBuffer();
  X_DEBUG_MSG(DebugMessageCategories::utils, u"returning %ld bytes", static_cast<int>(bufRead.size()));
  return bufRead;
}

bool LowRightsStorage::SetBytesValue(LPCWSTR pszSection, LPCWSTR pszValueName, const ByteBuffer& krbufValue) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  const CXString csName = AsString(pszValueName);
  return WriteValue(
      u"SetBytesValue", u"LowRightsStorage_SetBytesValue", pszSection,
      [&](OrdanPortMonitor& roMonitor, LPCWSTR pszPath) {
        return roMonitor.SetBytesValue(m_eHive, pszPath, csName, krbufValue);
      },
      [&](RegistryKey& roKey) { roKey.SetBytesValue(csName, krbufValue); });
}

bool LowRightsStorage::GetClearBooleanValue(LPCWSTR pszSection, LPCWSTR pszValueName, bool fDefault) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  const CXString csName = AsString(pszValueName);
  // Shares the lock word of GetBooleanValue, so a plain read of the same printer and owner waits
  // until reading and clearing are both done. GetIncLongValue and GetIncLong64Value pair up with
  // their plain reads the same way.
  return ChangeOnRead(
      u"GetClearBooleanValue", u"LowRightsStorage_GetBooleanValue", pszSection, fDefault,
      [&](OrdanPortMonitor& roMonitor, LPCWSTR pszPath, bool& rfValue) {
        return roMonitor.GetClearBooleanValue(m_eHive, pszPath, csName, rfValue);
      },
      [&](RegistryKey& roKey) { return roKey.GetClearBooleanValue(csName, fDefault); });
}

LONG LowRightsStorage::GetIncLongValue(LPCWSTR pszSection, LPCWSTR pszValueName, LONG lDefault, LONG lWrap) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  // Refused before the lock is taken and before ChangeOnRead could create the key, so a wrap of 0
  // or less leaves the registry as it was. The caller gets its default.
  if (lWrap < 1) {
    X_ASSERT(lWrap >= 1, u"Wrap value %ld of %s is below 1; nothing is stored", lWrap,
             AsString(pszValueName));
    return lDefault;
  }
  const CXString csName = AsString(pszValueName);
  return ChangeOnRead(
      u"GetIncLongValue", u"LowRightsStorage_GetLongValue", pszSection, lDefault,
      [&](OrdanPortMonitor& roMonitor, LPCWSTR pszPath, LONG& rlValue) {
        // rlValue is both ways: it goes in as lDefault and comes back as the counter's answer.
        // That is why lDefault is not passed by itself, as it is to the key below.
        return roMonitor.GetIncLongValue(m_eHive, pszPath, csName, rlValue, lWrap);
      },
      [&](RegistryKey& roKey) { return roKey.GetIncLongValue(csName, lDefault, lWrap); });
}

LONGLONG LowRightsStorage::GetIncLong64Value(LPCWSTR pszSection, LPCWSTR pszValueName, LONGLONG llDefault,
                                             LONGLONG llWrap) {
  LRS_CHECK_VALUE_NAME(pszValueName);
  if (llWrap < 1) {
    X_ASSERT(llWrap >= 1, u"Wrap value %Id of %s is below 1; nothing is stored", llWrap,
             AsString(pszValueName));
    return llDefault;
  }
  const CXString csName = AsString(pszValueName);
  return ChangeOnRead(
      u"GetIncLong64Value", u"LowRightsStorage_GetLong64Value", pszSection, llDefault,
      [&](OrdanPortMonitor& roMonitor, LPCWSTR pszPath, LONGLONG& rllValue) {
        return roMonitor.GetIncLong64Value(m_eHive, pszPath, csName, rllValue, llWrap);
      },
      [&](RegistryKey& roKey) { return roKey.GetIncLong64Value(csName, llDefault, llWrap); });
}

bool LowRightsStorage::DeleteValue(LPCWSTR pszSection, LPCWSTR pszValueName) {
  // Takes a lock, which DeleteLowRightsData with a data name does not. pszValueName is not
  // checked: null or empty means the key's unnamed value.
  XMutex oLock(MakeLockName(u"LowRightsStorage_DeleteValue"), true);
  if (!oLock.WaitWithRetry(kdwLockWait, kdwLockTries)) return false;
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return false;
    }
    const CXString csPath = MakeStoragePathForRegistry(m_csRegistryKeyPath, pszSection);
    if (m_pPortMonitor) {
      // 2: the value (or its key) is not there, which is what was asked.
      const DWORD dwStatus =
          m_pPortMonitor->DeleteValue(m_eHive, csPath.GetLpcwstr(), AsString(pszValueName));
      return dwStatus == 0 || dwStatus == 2;
    }
    RevertToPrinterSelfWrapper oScope;
    if (m_fInSpoolerContext) oScope.RemoveImpersonationToken();
    RegistryKey oParent(m_eHive, false, true);
    // Opened as every change opens its key, so a missing key is left behind
    // empty, as the port monitor's own deletion leaves it; true only when a
    // value went.
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, csPath, KEY_WRITE, false);
    return oKey.DeleteValue(AsString(pszValueName)) == 0;
  }
  LRS_CATCH_FRAME(u"DeleteValue")
  return false;
}

// ---------------------------------------------------------------------------
// A printer's storage as a whole
// ---------------------------------------------------------------------------

bool LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(HANDLE hPrinter) {
  try {
    // The handle is tested first, so the driver is not asked about an invalid one. States below 4
    // are before the end of the first phase, the same border as in IsPhase1Complete, but read
    // afresh for this printer.
    if (!Printer::IsValidHandle(hPrinter) || PrintDriver().GetInstallationStateFromHandle(hPrinter) < 4) return false;
    Printer oPrinter;
    oPrinter.SetPrinterHandle(hPrinter, false);
    CXString csName;
    oPrinter.GetPrinterName(hPrinter, csName);
    const CXString csPrinterKey = OrdanUtilities::ConvertPrinterNameToFilenameCompatible(csName, hPrinter);

    const bool fInSpoolerContext = DriverLoadedContext().IsSpoolerContext();
    // Each capabilities object of every job asks for the copy, while the
    // seed lacks the flags that would tell it the copy is there: a user's
    // copy that holds the seed already is not made again, and a burst of the
    // user's jobs does not queue on the lock and the broker to change nothing.
    if (UsersCopyHoldsTheSeed(csPrinterKey, fInSpoolerContext)) return true;
    XMutex oLock(MakeLockName(csPrinterKey, u"LowRightsStorage_CopyLowRightsStoragePrinterDataFromSystemUser"),
                 true);
    if (!oLock.WaitWithRetry(kdwLockWait, kdwLockTries)) return false;
    // Another job of the user may have made it while this one waited.
    if (UsersCopyHoldsTheSeed(csPrinterKey, fInSpoolerContext)) return true;
    // A working monitor means the data lives in the registry, and the printer's key is copied;
    // otherwise the printer's folder of files is.
    if (OrdanPortMonitor(fInSpoolerContext).IsOrdanPortMonitorFunctional(true))
      return CopyPrinterKeyFromSpooler(csPrinterKey, fInSpoolerContext);
    return CopyPrinterPortsFolderFromSpooler(csPrinterKey);
  }
  LRS_CATCH_FRAME(u"CopyLowRightsStoragePrinterDataFromSystemUser")
  return false;
}

namespace {

// Whether the spooler's own copy of a printer's low-rights data, the seed,
// may be there: false only when it is known to be missing. The answer is
// kept while the key's state holds: each capabilities object of a job asks
// for the seed, and a new user's first job asked the port monitor for a
// missing one some two hundred times (every job of a burst as many).
plat::RegistryStateCache<std::u16string, bool> g_seedMayExist;

bool SpoolersSeedMayExist(const CXString& krcsPrinterKey) {
  const CXString csSeed = OrdanPortMonitor::GetKeyPathFromHkey(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User,
                                                               CXString(u".DEFAULT"), krcsPrinterKey, true);
  const std::u16string kstrSeed(csSeed.GetLpcwstr());
  bool fMay = true;
  // A kept answer goes through the lambda into fMay. The path serves as the name, so each printer
  // has an answer of its own.
  if (g_seedMayExist.Recall(kstrSeed, [&](bool fKept) { fMay = fKept; })) return fMay;
  plat::RegistryReadRecording oRecording;
  HKEY hSeed = nullptr;
  const LSTATUS klStatus = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kstrSeed.c_str(), 0, KEY_READ, &hSeed);
  // Only the status matters, so the handle is closed at once. Access denied, for example, gives
  // true: a needless request to the monitor does no harm, while a wrong false would keep the user
  // from getting the copy.
  if (klStatus == ERROR_SUCCESS) RegCloseKey(hSeed);
  // Only a seed that is not there is known; any other answer (one the
  // caller may not read) goes to the port monitor.
  fMay = klStatus != ERROR_FILE_NOT_FOUND;
  plat::RegistryReadStamp oStamp;
  if (oRecording.Seal(oStamp)) g_seedMayExist.Keep(kstrSeed, std::move(oStamp), fMay);
  return fMay;
}

}  // namespace

namespace {

// Whether the key `hCopy` holds every value of `hSeed`, of the same type and
// data. A function of its own: its name buffer (a value name's most) is not
// on the stack of each level of the walk below.
bool KeyHoldsValues(HKEY hSeed, HKEY hCopy) {
  // The comparison runs one way. Values that only the copy has are not noticed, so a user's copy
  // may have grown since it was made and still holds the seed.
  std::vector<BYTE> vSeed, vCopy;
  // A registry value name has at most 16383 characters; one more unit takes the terminator.
  std::vector<WCHAR> vName(16384);
  for (DWORD i = 0;; ++i) {
    // Set anew in each round, because RegEnumValueW replaces the size of the buffer with the
    // length of the name. Left alone, a short name would make the next longer one fail.
    DWORD cchName = DWORD(vName.size()), dwType = 0, cbSeed = 0;
    const LSTATUS klStatus = RegEnumValueW(hSeed, i, vName.data(), &cchName, nullptr, &dwType, nullptr, &cbSeed);
    if (klStatus == ERROR_NO_MORE_ITEMS) return true;
    // Any other error counts as "not held". The caller then makes the copy again, which costs time
    // but loses nothing from the seed.
    if (klStatus != ERROR_SUCCESS) return false;
    // The key's unnamed value is listed with a length of 0 and queried with a null name.
    const LPCWSTR kpszName = cchName == 0 ? nullptr : vName.data();
    DWORD dwCopyType = 0, cbCopy = 0;
    // Asks for type and size alone first; a value that is missing or differs in either ends the
    // walk before any data is fetched.
    if (RegQueryValueExW(hCopy, kpszName, nullptr, &dwCopyType, nullptr, &cbCopy) != ERROR_SUCCESS ||
        dwCopyType != dwType || cbCopy != cbSeed)
      return false;
    vSeed.resize(cbSeed);
    vCopy.resize(cbCopy);
    // Another process may change a value between the two queries. A value that grew no longer fits
    // and fails the call, one that shrank shows in the sizes, and both give false.
    if (RegQueryValueExW(hSeed, kpszName, nullptr, nullptr, vSeed.data(), &cbSeed) != ERROR_SUCCESS ||
        RegQueryValueExW(hCopy, kpszName, nullptr, nullptr, vCopy.data(), &cbCopy) != ERROR_SUCCESS ||
        cbSeed != cbCopy || vSeed != vCopy)
      return false;
  }
}

// The same of every key below, too; false past a bound of keys, so a seed of
// any size is not walked whole.
bool KeyHoldsTree(HKEY hSeed, HKEY hCopy, int iDepth, size_t& rcKeys) {
  constexpr size_t kcKeysMost = 2048;
  // rcKeys is one counter for the whole walk, shared by reference, so the 2049th key ends it
  // however the keys are spread. Depths 0 to 64 are compared, 65 is not. Passing either limit
  // answers "not held", never "held".
  if (iDepth > 64 || ++rcKeys > kcKeysMost || !KeyHoldsValues(hSeed, hCopy)) return false;
  for (DWORD i = 0;; ++i) {
    // A registry key name has at most 255 characters, plus the terminator.
    WCHAR szName[256];
    DWORD cchName = DWORD(std::size(szName));
    const LSTATUS klStatus = RegEnumKeyExW(hSeed, i, szName, &cchName, nullptr, nullptr, nullptr, nullptr);
    if (klStatus == ERROR_NO_MORE_ITEMS) break;
    if (klStatus != ERROR_SUCCESS) return false;
    HKEY hSeedChild = nullptr, hCopyChild = nullptr;
    // The copy's key is opened only after the seed's. A key missing from the copy makes fHolds
    // false, and no recursion starts with a null handle.
    bool fHolds = RegOpenKeyExW(hSeed, szName, 0, KEY_READ, &hSeedChild) == ERROR_SUCCESS &&
                  RegOpenKeyExW(hCopy, szName, 0, KEY_READ, &hCopyChild) == ERROR_SUCCESS;
    fHolds = fHolds && KeyHoldsTree(hSeedChild, hCopyChild, iDepth + 1, rcKeys);
    // Closed before the early return below, so a mismatch deep in the tree leaks no handle at any
    // level on the way back.
    if (hSeedChild != nullptr) RegCloseKey(hSeedChild);
    if (hCopyChild != nullptr) RegCloseKey(hCopyChild);
    if (!fHolds) return false;
  }
  return true;
}

}  // namespace

bool LowRightsStorage::UsersCopyHoldsTheSeed(const CXString& krcsPrinterKey, bool fInSpoolerContext) {
  const CXString csSid = OrdanPortMonitor::GetUserSID(CXString(), fInSpoolerContext);
  // With no known account, or as the spooler's own account, there is no user's copy to compare:
  // seed and copy would have the same path in the second case and always match.
  if (csSid.IsEmpty() || csSid.Compare(u".DEFAULT") == 0) return false;
  const CXString csSeed = OrdanPortMonitor::GetKeyPathFromHkey(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User,
                                                               CXString(u".DEFAULT"), krcsPrinterKey, true);
  const CXString csCopy = OrdanPortMonitor::GetKeyPathFromHkey(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User,
                                                               csSid, krcsPrinterKey, true);
  HKEY hSeed = nullptr, hCopy = nullptr;
  size_t cKeys = 0;
  // Each part runs only when the one before it succeeded. A missing seed gives false as well;
  // whether there is anything to copy is then decided by CopyPrinterKeyFromSpooler.
  const bool kfHolds = RegOpenKeyExW(HKEY_LOCAL_MACHINE, csSeed.GetLpcwstr(), 0, KEY_READ, &hSeed) == ERROR_SUCCESS &&
                       RegOpenKeyExW(HKEY_LOCAL_MACHINE, csCopy.GetLpcwstr(), 0, KEY_READ, &hCopy) == ERROR_SUCCESS &&
                       KeyHoldsTree(hSeed, hCopy, 0, cKeys);
  if (hSeed != nullptr) RegCloseKey(hSeed);
  if (hCopy != nullptr) RegCloseKey(hCopy);
  return kfHolds;
}

bool LowRightsStorage::CopyPrinterKeyFromSpooler(const CXString& krcsPrinterKey, bool fInSpoolerContext) {
  // The spooler's own account holds the source copy: nothing to seed.
  const CXString csSid = OrdanPortMonitor::GetUserSID(CXString(), fInSpoolerContext);
  if (csSid.Compare(u".DEFAULT") == 0) return false;
  // No seed, nothing to copy: the port monitor is not asked.
  if (!SpoolersSeedMayExist(krcsPrinterKey)) return false;

  // The printer's key in the caller's area (the area's root puts the area's
  // path, with the caller's key name, in front on either route).
  RegistryKey oArea(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User, false, false);
  // This form of CreateRegistryKey reports through lStatus and a null pointer, which is tested
  // below. It comes after the check for the seed, so a printer without one gets no empty key in
  // the user's area.
  LONG lStatus = 0;
  std::unique_ptr<RegistryKey> apoKey =
      RegistryKey::CreateRegistryKey(oArea, krcsPrinterKey, KEY_WRITE, lStatus, false);
  if (!apoKey) return false;

  const CXString csSpoolersCopy(u".DEFAULT");
  // The route is read from the key that was made, not asked of the monitor again, so the form of
  // csSource always fits the key that does the copying.
  const bool fThroughMonitor = apoKey->GetHKeyRegistry() == HKeyRegistry::Hkey_Port_Monitor_Key;
  // The monitor finds the source by area, user and key name; the platform's
  // copy takes the source's whole path below the machine's root.
  const CXString csSource =
      fThroughMonitor ? krcsPrinterKey
                      : OrdanPortMonitor::GetKeyPathFromHkey(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User,
                                                             csSpoolersCopy, krcsPrinterKey, true);
  const LONG lOutcome =
      apoKey->CopyKeyAndSubkeysFrom(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User, csSource, csSpoolersCopy);
  if (lOutcome == 0) {
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"++++#### Copied DeviceCapabilities caches, etc. from the spooler to the user for first use. - "
                u"Printer just installed or upgraded locally installed printer.");
  } else {
    // The method returns only true or false; the reason goes into the thread's last error and into
    // the message.
    SetLastError(static_cast<DWORD>(lOutcome));
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"++++#### Unable to copy DeviceCapabilities caches, etc. from the spooler to the user for first use: %s",
                OrdanUtilities::FormatLastErrorDisplayString(static_cast<DWORD>(lOutcome), true));
  }
  return lOutcome == 0;
}

bool LowRightsStorage::CopyPrinterPortsFolderFromSpooler(const CXString& krcsPrinterKey) {
  // Source and destination differ only in the low-integrity folder they start from: the spooler's
  // or the current user's, each followed by the printer's key and PrinterPorts.
  const CXString csSource =
      User::GetSpoolersLowIntegrityFolderPath(true) + MakeStoragePath(krcsPrinterKey.GetLpcwstr(), u"PrinterPorts");
  const CXString csUsers = MakeStoragePath(User::GetCurrentUsersLowIntegrityFolderPath(true, false).GetLpcwstr(),
                                           krcsPrinterKey.GetLpcwstr());
  const CXString csDestination = MakeStoragePath(csUsers.GetLpcwstr(), u"PrinterPorts");
  // The spooler's own account would copy its folder onto itself.
  if (csSource.Compare(csDestination) == 0) return false;
  // A folder that is there counts as copied. Its files are not compared, so later changes of the
  // spooler's folder do not reach the user this way.
  if (XFolder::DoesFolderExist(csDestination.GetLpcwstr()) == 1) return true;
  return OperatingSystem::CopyDirectoryUsingShell(csSource, csDestination);
}

bool LowRightsStorage::CleanUpLowAreaFromHKLM(HANDLE hPrinter) {
  try {
    if (PrintDriver().GetInstallationStateFromHandle(hPrinter) < 4 ||
        !OrdanPortMonitor(DriverLoadedContext().IsSpoolerContext()).IsOrdanPortMonitorFunctional(true) ||
        !Printer::IsValidHandle(hPrinter))
      return false;
    Printer oPrinter;
    oPrinter.SetPrinterHandle(hPrinter, false);
    CXString csName;
    oPrinter.GetPrinterName(hPrinter, csName);
    const CXString csPrinterKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(csName, hPrinter);

    RevertToPrinterSelfWrapper oScope;
    // Unlike the other methods, this removes the token whatever the context, before the areas'
    // names are asked for and their keys opened.
    oScope.RemoveImpersonationToken();
    // Taken by value, because the trailing backslash is cut from each name before it is used as a
    // key path.
    for (CXString csArea : {User::GetCurrentUsersLowIntegrityRegKeyName(), User::GetSpoolersLowIntegrityRegKeyName()}) {
      OperatingSystem::RemoveTrailingBackslashIfPresent(csArea);
      RegistryKey oRoot(HKeyRegistry::Hkey_Local_Machine, false, true);
      RegistryKey oArea(HKeyRegistry::Hkey_Local_Machine, false, true);
      // An area that can't be opened is skipped, and the outcome of the deletion is not looked at.
      // The true below means that both areas were tried, not that something was removed.
      if (RegistryKey::OpenRegistryKey(oArea, oRoot, csArea, KEY_WRITE)) oArea.DeleteKeyAndSubkeys(csPrinterKey);
    }
    return true;
  }
  LRS_CATCH_FRAME(u"CleanUpLowAreaFromHKLM")
  return false;
}

// Stores the text "2" in the printer's data. IsLowRightsDriver looks only for a value that is not
// empty, so the number itself does not matter to it.
void LowRightsStorage::SetLowRightsDriverFlag(Printer& roPrinter) {
  CXString csVersion;
  csVersion.Format(u"%ld", 2);
  roPrinter.SetPrinterDataString(u"XLRSVersion", csVersion);
}

void LowRightsStorage::SetLowRightsDriverFlag(HANDLE hPrinter) {
  Printer oPrinter;
  // Borrowed with false, so the caller's handle stays open after oPrinter is gone.
  oPrinter.SetPrinterHandle(hPrinter, false);
  SetLowRightsDriverFlag(oPrinter);
}

bool LowRightsStorage::IsLowRightsDriver(CXString& rcsPrinterName, bool fReportFailures) {
  try {
    Printer oPrinter;
    const HANDLE hPrinter = oPrinter.TryToCreateHandle(rcsPrinterName.GetLpcwstr(), nullptr);
    if (!Printer::IsValidHandle(hPrinter)) return false;
    ByteBuffer bufMark;
    Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
        hPrinter, CXString(u"XLRSVersion"), bufMark);
    // Taken as a wide C string: empty when its first unit is the terminator.
    bufMark.appendByte(0).appendByte(0);
    // The two bytes added above make both indexes valid even when nothing was read. The mark "2"
    // is stored as 0x32 0x00 and gives true; no data leaves 0x00 0x00 and gives false.
    return bufMark[0] != 0 || bufMark[1] != 0;
  } catch (...) {
    // The flag only decides about the report. The answer is false either way, so a printer that
    // may not be read looks like one without the mark.
    if (fReportFailures)
      X_UNREACHABLE(u"LowRightsStorage::IsLowRightsDriver() encountered an exception, likely due to permissions "
                    u"issues.  This will be caught, but intended functionality likely failed.");
  }
  return false;
}
