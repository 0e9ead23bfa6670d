// The two query entries: the dispatcher the UI plug-in's capability call
// reaches, and the same query for callers that hold only a printer handle.
// They never compute records; a record not in memory is loaded once from the
// store and kept.
#include <cstring>
#include <exception>
#include <new>

#include "ByteBuffer.h"
#include "DeviceCapabilityRecords.h"
#include "MSDeviceCapabilities.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"

using namespace DevCapsRecords;

namespace {

// DM_PAPERSIZE, DM_PAPERLENGTH, DM_PAPERWIDTH, DM_COPIES, DM_COLOR,
// DM_DUPLEX, DM_COLLATE, DM_FORMNAME, DM_MEDIATYPE.
constexpr DWORD kdwQueryAnsweredFields = 0x0201990Eu;

// Every catch clause of GetCachedDeviceCapabilities reports through here, so the line number is
// this helper's own and the operation name is fixed text. Only the exception pointer differs
// between calls, and it is null when the thrown object does not derive from std::exception.
void QueryShowException(const std::exception* kpoException) {
  OrdanException::DisplayExceptionMessage(false, OperatingSystem::IsThreadWithLowPermissions(), kpoException,
                                          OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
                                          CXString(u"MSDeviceCapabilities::GetCachedDeviceCapabilities"), nullptr,
                                          nullptr, CXString(), CXString());
}

// Keeps a string's buffer locked for one scope.
class QueryBufferLock {
 public:
  // Holds a reference, not a copy, so the string must outlive the lock. Copying is deleted because
  // a second destructor would unlock the same buffer twice.
  explicit QueryBufferLock(CXString& rcsString) : m_rcsString(rcsString) { m_rcsString.LockBuffer(); }
  ~QueryBufferLock() { m_rcsString.UnlockBuffer(); }
  QueryBufferLock(const QueryBufferLock&) = delete;
  QueryBufferLock& operator=(const QueryBufferLock&) = delete;

 private:
  CXString& m_rcsString;
};

}  // namespace

// The unnamed parameters are ignored: the answer comes from the state this object already has,
// which is why GetCachedDeviceCapabilities binds the handle before calling. Without that step the
// handle passed here has no effect.
HRESULT MSDeviceCapabilities::DeviceCapabilitiesHandler(void*, HANDLE, LPCWSTR, WORD wCapability, void* pOutput,
                                                        const _devicemodeW*, void*, DWORD dwOldResult,
                                                        DWORD* pdwResult) {
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"DeviceCapabilities called for %s (%u)",
              OrdanUtilities::DeviceCapabilitiesString(wCapability), DWORD(wCapability));
  // Checked before any other work, because the next line and the cases below write through the
  // pointer unconditionally. From then on, an early E_NOTIMPL leaves the caller's old result in
  // place.
  if (pdwResult == nullptr) return E_FAIL;
  *pdwResult = dwOldResult;

  // These two are answered below from constants rather than from a record. Outside the spooler
  // they still have to pass the same cache check as the others.
  const bool fCompleteAnyway = wCapability == DC_FIELDS || wCapability == DC_COLLATE;
  if (!FinalizeInitialization(fCompleteAnyway)) return E_NOTIMPL;
  // A cache that is not found gets one more finalization and one more look before the query is
  // declined. In a spooler context the check is skipped, so the switch can run without a cache
  // having been confirmed.
  if (!m_fSpoolerContext && !DoesCacheExistForCapability(wCapability)) {
    FinalizeInitialization(fCompleteAnyway);
    if (!DoesCacheExistForCapability(wCapability)) return E_NOTIMPL;
  }


  switch (wCapability) {
    // Bits are added to the old result, never removed: an old value of 0x00000001 becomes
    // 0x0201990F.
    case DC_FIELDS:
      *pdwResult = dwOldResult | kdwQueryAnsweredFields;
      return S_OK;
    case DC_COLLATE:
      *pdwResult = 1;
      return S_OK;
    case DC_PAPERS:
    case DC_PAPERSIZE:
    case DC_PAPERNAMES:
    case ODQ_DC_PAPER_DATABASE:
    case ODQ_DC_PAPERNAMES_MULTI_SZ:
      return PaperDeviceCapabilitiesHandler(GetLoadedRecord(kszPaperCaps), wCapability, pOutput, dwOldResult, pdwResult);
    // pOutput is not passed on for this group, so its answers can travel only through pdwResult
    // and the return code.
    case DC_MINEXTENT:
    case DC_MAXEXTENT:
    case DC_DUPLEX:
    case DC_COPIES:
    case DC_PRINTRATE:
    case DC_PRINTRATEUNIT:
    case DC_PRINTERMEM:
    case DC_PRINTRATEPPM:
    case DC_COLORDEVICE:
    case ODQ_DC_BINS_MAPPING_STATUS:
    case ODQ_DC_COLORDEVICE:
    case ODQ_DC_DEVICECOLLATE:
      return DevCapsDeviceCapabilitiesHandler(GetLoadedRecord(kszDevCaps), wCapability, dwOldResult, pdwResult);
    // The one record-backed group for which no record is fetched here; HandleInputBinQuery
    // receives only the query itself.
    case DC_BINS:
    case DC_BINNAMES:
    case ODQ_DC_BINNAMES_MULTI_SZ:
    case ODQ_DC_BINVALUEENUMPAIRS:
    case ODQ_DC_BINVALUEENUMS:
      return HandleInputBinQuery(wCapability, pOutput, dwOldResult, pdwResult);
    // Shares the kszResolutions record with ODQ_DC_ENUMRESOLUTIONS below, but goes to a different
    // handler, so a change to that record's layout concerns both.
    case DC_ENUMRESOLUTIONS:
      return CommonOdqAppResolutionDeviceCapabilitiesHandler(GetLoadedRecord(kszResolutions), wCapability, pOutput,
                                                             dwOldResult, pdwResult);
    case DC_FILEDEPENDENCIES:
      return DependentFilesDeviceCapabilitiesHandler(GetLoadedRecord(kszDependentFilesCaps), pOutput, pdwResult);
    case DC_MEDIAREADY:
    case ODQ_DC_MEDIAREADY_MULTI_SZ:
      return MediaReadyDeviceCapabilitiesHandler(GetLoadedRecord(kszMediaReady), wCapability, pOutput, dwOldResult,
                                                 pdwResult);
    // Read in place, without a handler. The record must exist and hold at least kcbStaple bytes
    // before the DWORD is taken from it; a shorter one gives E_FAIL with the old result still in
    // *pdwResult, while a longer one is accepted.
    case DC_STAPLE: {
      const ByteBuffer* kpobbStaple = GetLoadedRecord(kszStaple);
      if (kpobbStaple == nullptr || kpobbStaple->getDword() < kcbStaple) return E_FAIL;
      *pdwResult = ReadDword(kpobbStaple->getLpbyte(), kpobbStaple->getDword(), kofsStapleCapability);
      return S_OK;
    }
    case DC_MEDIATYPENAMES:
    case DC_MEDIATYPES:
      return CommonMediaTypeDeviceCapabilitiesHandler(GetLoadedRecord(kszMediaCaps), wCapability, pOutput, dwOldResult,
                                                      pdwResult);
    case ODQ_DC_MEDIACOLORDATA:
      return CommonMediaColorDeviceCapabilitiesHandler(GetLoadedRecord(kszMediaColor), wCapability, pOutput, dwOldResult,
                                                       pdwResult);
    case ODQ_DC_ENUMRESOLUTIONS:
      return ResolutionEnumsDeviceCapabilitiesHandler(GetLoadedRecord(kszResolutions), pOutput, pdwResult);
    default:
      return E_NOTIMPL;
  }
}

HRESULT MSDeviceCapabilities::GetCachedDeviceCapabilities(void* pPlugin, HANDLE hPrinter, LPCWSTR pszDeviceName,
                                                          WORD wCapability, void* pOutput,
                                                          const _devicemodeW* kpPublicDevmode,
                                                          void* pPrivateDevmode, DWORD dwOldResult,
                                                          DWORD* pdwResult) {
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"GetCachedDeviceCapabilities called for %s (%u)",
              OrdanUtilities::DeviceCapabilitiesString(wCapability), DWORD(wCapability));
  try {
    // The object's own caller mode and read-only flag are handed back in, so the handle is the
    // only new input. This runs before the lock, so anything it does to m_csPrinterName happens
    // while the buffer is unlocked.
    Initialize(hPrinter, m_dwCallerMode, m_fReadOnly);
    // The lock lasts until the handler's return value has been computed. If the handler throws,
    // unwinding unlocks the buffer before the catch body runs.
    QueryBufferLock oLock(m_csPrinterName);
    return DeviceCapabilitiesHandler(pPlugin, hPrinter, pszDeviceName, wCapability, pOutput, kpPublicDevmode,
                                     pPrivateDevmode, dwOldResult, pdwResult);
  } catch (const std::bad_alloc& e) {
    // std::bad_alloc derives from std::exception, so its clause has to stay ahead of the general
    // one to be reachable.
    QueryShowException(&e);
  } catch (const std::exception& e) {
    QueryShowException(&e);
  } catch (...) {
    QueryShowException(nullptr);
  }
  // Reached only after a catch clause. *pdwResult may be untouched if Initialize threw, or already
  // hold the old result if the handler did.
  return E_FAIL;
}
