// Diagnostic counter front functions, occurrence intervals, the verbose
// feature list of constraint debugging and small printer queries.
#include <cxxabi.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CriticalResource.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformTime.h"
#include "ProcmonDiagnosticCounter.h"
#include "RegistryKey.h"
#include "SimpleFile.h"
#include "UtilitiesStaticOrder.h"

namespace {

// When each named event last happened, in seconds since 1970. Keyed by the
// name itself, so that two names never share one record.
struct OccurrenceRecord {
  CriticalResource oLock;
  std::unique_ptr<std::map<std::u16string, int64_t>> apoTimes;
};

// Its lock is built at load, its map on first use.
ORDAN_STATIC_ORDER(ORDAN_ORDER_OCCURRENCE_INTERVALS) OccurrenceRecord goOccurrenceRecord;

OccurrenceRecord& GetOccurrenceRecord() { return goOccurrenceRecord; }

std::u16string KeyOf(const CXString& krcsName) {
  return std::u16string(krcsName.GetLpcwstr(), size_t(krcsName.GetLength()));
}

// Read through the platform's clock, so that tests can move it.
int64_t NowInSeconds() {
  FILETIME ftNow{};
  GetSystemTimeAsFileTime(&ftNow);
  return plat::FileTimeToInt64(ftNow) / 10000000;
}

}  // namespace

namespace OrdanUtilities {

// ---------------------------------------------------------------------------
// Diagnostic counters

DWORD IncrementProcmonDiagnosticCounter(const CXString& krcsPrinterName,
                                        ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum eCounter,
                                        DWORD dwLimit) {
  return ProcmonDiagnosticCounter::GetGlobal().IncrementProcmonDiagnosticCounter(krcsPrinterName, eCounter,
                                                                                 dwLimit);
}

DWORD IncrementProcmonDiagnosticCounter(void* hPrinter,
                                        ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum eCounter,
                                        DWORD dwLimit) {
  return ProcmonDiagnosticCounter::GetGlobal().IncrementProcmonDiagnosticCounter(
      static_cast<HANDLE>(hPrinter), eCounter, dwLimit);
}

DWORD IncrementDeviceCapabilitiesProcmonDiagnosticCounter(
    const CXString& krcsPrinterName, ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum eCounter,
    USHORT usCapability, DWORD dwLimit) {
  return ProcmonDiagnosticCounter::GetGlobal().IncrementDeviceCapabilitiesProcmonDiagnosticCounter(
      krcsPrinterName, eCounter, usCapability, dwLimit);
}

DWORD IncrementDeviceCapabilitiesProcmonDiagnosticCounter(
    void* hPrinter, ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum eCounter, USHORT usCapability,
    DWORD dwLimit) {
  return ProcmonDiagnosticCounter::GetGlobal().IncrementDeviceCapabilitiesProcmonDiagnosticCounter(
      static_cast<HANDLE>(hPrinter), eCounter, usCapability, dwLimit);
}

DWORD IncrementDeviceCapabilitiesDatamodelProcmonDiagnosticCounter(void* hPrinter, USHORT usCapability,
                                                                   DWORD dwLimit) {
  return ProcmonDiagnosticCounter::GetGlobal().IncrementDeviceCapabilitiesDatamodelProcmonDiagnosticCounter(
      static_cast<HANDLE>(hPrinter), usCapability, dwLimit);
}

bool ProcmonDiagnosticMessage(void* hPrinter,
                              ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum eCounter,
                              CXString& rcsMessage, bool fReset, DWORD dwLimit) {
  return ProcmonDiagnosticCounter::GetGlobal().ProcmonDiagnosticMessage(
      static_cast<HANDLE>(hPrinter), eCounter, rcsMessage, fReset, dwLimit);
}

bool ProcmonDiagnosticEnabled() { return ProcmonDiagnosticCounter::GetGlobal().ProcmonDiagnosticEnabled(); }

bool ProcmonDiagnosticMessagesEnabled() {
  return ProcmonDiagnosticCounter::GetGlobal().ProcmonDiagnosticMessagesEnabled();
}

// ---------------------------------------------------------------------------
// Occurrence intervals

bool OccurrenceIntervalInSecondsHasExpired(const CXString& krcsEventName, DWORD dwSeconds) {
  int64_t llLast = 0;
  {
    OccurrenceRecord& roRecord = GetOccurrenceRecord();
    const OwnedCriticalResource oLock(roRecord.oLock);
    if (!roRecord.apoTimes) roRecord.apoTimes = std::make_unique<std::map<std::u16string, int64_t>>();
    const auto it = roRecord.apoTimes->find(KeyOf(krcsEventName));
    if (it != roRecord.apoTimes->end()) llLast = it->second;
  }
  const int64_t llDifference = NowInSeconds() - llLast;
  // A clock set back by the interval counts as expired too.
  return (llDifference < 0 ? -llDifference : llDifference) >= int64_t(dwSeconds);
}

void SetLastOccurrenceTimeToNow(const CXString& krcsEventName) {
  const int64_t llNow = NowInSeconds();
  OccurrenceRecord& roRecord = GetOccurrenceRecord();
  const OwnedCriticalResource oLock(roRecord.oLock);
  if (!roRecord.apoTimes) roRecord.apoTimes = std::make_unique<std::map<std::u16string, int64_t>>();
  (*roRecord.apoTimes)[KeyOf(krcsEventName)] = llNow;
}

// ---------------------------------------------------------------------------
// Verbose feature list

CXString GetVerboseLogFeaturelist() {
  CXString csConstarintVerboseFeaturelist;
  CXString csFileName;
  try {
    RegistryKey oRoot(Hkey_Local_Machine, false, false);
    std::unique_ptr<RegistryKey> apoKey;
    LONG lStatus = 0;
    if (RegistryKey::OpenRegistryKey(apoKey, oRoot, CXString(u"SOFTWARE\\Ordan\\MarrowDebugConfig"), 0x20019,
                                     lStatus) &&
        apoKey) {
      csFileName = apoKey->GetStringValue(CXString(u"FeatureListFile"), CXString());
      // The value is read into room for a path of 259 characters.
      if (csFileName.GetLength() > MAX_PATH - 1) csFileName = csFileName.Left(MAX_PATH - 1);
    }
    if (!csFileName.IsEmpty()) {
      SimpleFile oFile(csFileName, SimpleFile::CEM_AS_STORED);
      if (oFile.FileExists()) {
        ByteBuffer bufContent;
        oFile.ReadTheFile(bufContent, 0);
        if (bufContent.getDword() != 0)
          csConstarintVerboseFeaturelist = bufContent.getAsStringValueFromAnsiBuffer();
      }
    }
  } catch (const OrdanException&) {
    // An unreadable list counts as none.
    csConstarintVerboseFeaturelist.Empty();
  }
  X_ASSERT((!csConstarintVerboseFeaturelist.IsEmpty()),
           u"If the 'Constraintminiverbose' debug category is enabled, then 'FeatureListFile' tag and "
           u"corresponsing "
           u"file should not be empty!!\n\n");
  return csConstarintVerboseFeaturelist;
}

bool FindFeatureInConstarintVerboseFeaturelist(const CXString& krcsFeatureList, const CXString& krcsText) {
  if (krcsFeatureList.IsEmpty()) {
    X_ASSERT(
        false,
        u"OrdanUtilities::FindFeatureInConstarintVerboseFeaturelist csFeaturelist value should be empty , "
        u"please inform to developer.\n\n");
    return false;
  }
  CXString csList = krcsFeatureList;
  csList.Replace(u'\r', u'\n');
  std::vector<CXString> vLines;
  parseCharacterSeparatedStrings(vLines, csList, u'\n', true, true);
  for (const CXString& krcsLine : vLines)
    if (krcsText.FindNoCase(krcsLine.GetLpcwstr()) != -1) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Small printer queries

int GetTcpProtocol(CXString csPortName) {
  const CXString csKeyPath =
      formatString(u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\%s",
                   csPortName.GetLpcwstr());
  RegistryKey oRoot(Hkey_Local_Machine, false, false);
  std::unique_ptr<RegistryKey> apoKey;
  LONG lStatus = 0;
  if (!RegistryKey::OpenRegistryKey(apoKey, oRoot, csKeyPath, 0x20019, lStatus) || !apoKey) return 0;
  return apoKey->GetLongValue(CXString(u"Protocol"), 0);
}

}  // namespace OrdanUtilities

CXString OrdanUtilities::GetReadableTypeName(const std::type_info& kroType) {
  int iStatus = 0;
  char* pszDemangled = abi::__cxa_demangle(kroType.name(), nullptr, nullptr, &iStatus);
  const CXString csName(iStatus == 0 && pszDemangled != nullptr ? pszDemangled : kroType.name());
  std::free(pszDemangled);
  return csName;
}
