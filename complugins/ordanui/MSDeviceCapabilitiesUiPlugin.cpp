// The UI plug-in's own face of the device capabilities: the query its
// DeviceCapabilities entry point makes, the single-value query by handle,
// the multi-string lists and the directory values published after the
// printer property sheet, and the bin numbers its option-item strategy
// reads. Compiled into dlgplug only.
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "BasicExecutionContext.h"
#include "ByteBuffer.h"
#include "DeviceCapabilityRecords.h"
#include "ExecutionContextLifetime.h"
#include "MSDeviceCapabilities.h"
#include "OperatingSystem.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "Registry.h"
#include "Spooler.h"
#include "TextResourceLoader.h"

using namespace DevCapsRecords;

#ifndef PRINTER_ATTRIBUTE_PUBLISHED
#define PRINTER_ATTRIBUTE_PUBLISHED 0x00002000
#endif

namespace {

constexpr DWORD kdwUiAnsweredFields = 0x0201990Eu;
constexpr DWORD kcchUiBinSlot = 25;
constexpr DWORD kcchUiPaperSlot = 65;
// The stage bit FinalizeInitialization sets once the driver is installed.
constexpr DWORD kdwUiDriverInstalledStage = 0x80;
constexpr LPCWSTR kszUiDsDriver = u"DsDriver";

void UiShowException(const std::exception* kpoException, LPCWSTR pszMethod) {
  OrdanException::DisplayExceptionMessage(false, OperatingSystem::IsThreadWithLowPermissions(), kpoException,
                                          OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__, CXString(pszMethod),
                                          nullptr, nullptr, CXString(), CXString());
}

#define DEVCAPS_UI_GUARDED(methodName, body)                     \
  try {                                                          \
    body                                                         \
  } catch (const std::bad_alloc& e) {                            \
    UiShowException(&e, u"MSDeviceCapabilities::" methodName);   \
  } catch (const std::exception& e) {                            \
    UiShowException(&e, u"MSDeviceCapabilities::" methodName);   \
  } catch (...) {                                                \
    UiShowException(nullptr, u"MSDeviceCapabilities::" methodName); \
  }                                                              \
  return E_FAIL;

// A zero-filled list of fixed slots, one name per slot, each cut to the
// slot less its terminator.
void UiFillSlots(ByteBuffer& roBuffer, const std::vector<CXString>& kvNames, DWORD cchSlot) {
  roBuffer.assign(kvNames.size() * cchSlot * sizeof(WCHAR), 0);
  if (roBuffer.empty()) return;
  auto* pszOut = reinterpret_cast<WCHAR*>(roBuffer.getLpbyte());
  size_t cchAt = 0;
  for (const CXString& kcsName : kvNames) {
    size_t cch = size_t(kcsName.GetLength());
    if (cch > cchSlot - 1) cch = cchSlot - 1;
    std::memcpy(pszOut + cchAt, kcsName.GetLpcwstr(), cch * sizeof(WCHAR));
    cchAt += cch + 1;
  }
}

// Keeps a string's buffer locked for one scope.
class UiBufferLock {
 public:
  explicit UiBufferLock(CXString& rcsString) : m_rcsString(rcsString) { m_rcsString.LockBuffer(); }
  ~UiBufferLock() { m_rcsString.UnlockBuffer(); }
  UiBufferLock(const UiBufferLock&) = delete;
  UiBufferLock& operator=(const UiBufferLock&) = delete;

 private:
  CXString& m_rcsString;
};

}  // namespace

HRESULT MSDeviceCapabilities::DeviceCapabilitiesHandler(HANDLE, LPCWSTR pszDeviceName, WORD wCapability,
                                                        void* pOutput, const _devicemodeW*, void*,
                                                        DWORD dwOldResult, DWORD* pdwResult) {
  LPCWSTR pszCapability = OrdanUtilities::DeviceCapabilitiesString(wCapability);
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"DeviceCapabilities called for %s (%u)", pszCapability,
              DWORD(wCapability));
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_DEVICE_CAPABILITIES_HANDLER_PDEVMODE, CXString(__FILE__),
      CXString(u"MSDeviceCapabilities::DeviceCapabilitiesHandler"), DWORD(__LINE__), false,
      OrdanUtilities::SafeFormatString(u"%s, %s", pszCapability,
                                       pszDeviceName != nullptr ? pszDeviceName : u"<NULL Device Name>")));
  if (pdwResult == nullptr) return E_FAIL;
  *pdwResult = dwOldResult;

  const bool kfCompleteAnyway = wCapability == DC_FIELDS || wCapability == DC_COLLATE;
  if (!FinalizeInitialization(kfCompleteAnyway)) return E_FAIL;
  bool fData = m_fSpoolerContext || DoesCacheExistForCapability(wCapability);
  if (!fData) {
    FinalizeInitialization(kfCompleteAnyway);
    fData = DoesCacheExistForCapability(wCapability);
  }
  if (m_fSpoolerContext && (m_dwInitializationState & kdwUiDriverInstalledStage) != 0) {
    TextResourceLoader::Initialize(m_hPrinter, false);
  }


  switch (wCapability) {
    case DC_FIELDS:
      *pdwResult = dwOldResult | kdwUiAnsweredFields;
      return S_OK;
    case DC_COLLATE:
      *pdwResult = 1;
      return S_OK;
    case DC_PAPERS:
    case DC_PAPERSIZE:
    case DC_PAPERNAMES:
    case ODQ_DC_PAPER_DATABASE:
    case ODQ_DC_PAPERNAMES_MULTI_SZ:
      if (!fData) return E_FAIL;
      return PaperDeviceCapabilitiesHandler(GetLoadedRecord(kszPaperCaps), wCapability, pOutput, dwOldResult, pdwResult);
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
      if (!fData) return E_FAIL;
      return DevCapsDeviceCapabilitiesHandler(GetLoadedRecord(kszDevCaps), wCapability, dwOldResult, pdwResult);
    case DC_BINS:
    case DC_BINNAMES:
    case ODQ_DC_BINNAMES_MULTI_SZ:
    case ODQ_DC_BINVALUEENUMPAIRS:
    case ODQ_DC_BINVALUEENUMS:
      if (!fData) return E_FAIL;
      return CommonInputBinDeviceCapabilitiesHandler(GetLoadedRecord(kszBinCaps), wCapability, pOutput, dwOldResult,
                                                     pdwResult);
    case DC_ENUMRESOLUTIONS:
      if (!fData) return E_FAIL;
      return CommonOdqAppResolutionDeviceCapabilitiesHandler(GetLoadedRecord(kszResolutions), wCapability, pOutput,
                                                             dwOldResult, pdwResult);
    case ODQ_DC_ENUMRESOLUTIONS:
      if (!fData) return E_FAIL;
      return ResolutionEnumsDeviceCapabilitiesHandler(GetLoadedRecord(kszResolutions), pOutput, pdwResult);
    case DC_FILEDEPENDENCIES:
      if (!fData) return E_FAIL;
      return DependentFilesDeviceCapabilitiesHandler(GetLoadedRecord(kszDependentFilesCaps), pOutput, pdwResult);
    case DC_MEDIAREADY:
    case ODQ_DC_MEDIAREADY_MULTI_SZ:
      if (!fData) return wCapability == DC_MEDIAREADY ? S_OK : E_FAIL;
      return MediaReadyDeviceCapabilitiesHandler(GetLoadedRecord(kszMediaReady), wCapability, pOutput, dwOldResult,
                                                 pdwResult);
    case DC_STAPLE: {
      if (!fData) return S_OK;
      const ByteBuffer* kpobbStaple = GetLoadedRecord(kszStaple);
      if (kpobbStaple == nullptr || kpobbStaple->getDword() < kcbStaple) return E_FAIL;
      *pdwResult = ReadDword(kpobbStaple->getLpbyte(), kpobbStaple->getDword(), kofsListCount);
      return S_OK;
    }
    case DC_MEDIATYPENAMES:
    case DC_MEDIATYPES:
      if (!fData) return E_FAIL;
      return CommonMediaTypeDeviceCapabilitiesHandler(GetLoadedRecord(kszMediaCaps), wCapability, pOutput, dwOldResult,
                                                      pdwResult);
    case ODQ_DC_MEDIACOLORDATA:
      if (!fData) return E_FAIL;
      return CommonMediaColorDeviceCapabilitiesHandler(GetLoadedRecord(kszMediaColor), wCapability, pOutput, dwOldResult,
                                                       pdwResult);
    default:
      return E_FAIL;
  }
}

HRESULT MSDeviceCapabilities::GetCachedDeviceCapabilities(HANDLE hPrinter, LPCWSTR, WORD wCapability, void*,
                                                          const _devicemodeW*, void*, DWORD dwOldResult,
                                                          DWORD* pdwResult) {
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"GetCachedDeviceCapabilities called for %s (%u)",
              OrdanUtilities::DeviceCapabilitiesString(wCapability), DWORD(wCapability));
  DEVCAPS_UI_GUARDED("GetCachedDeviceCapabilities", {
    // The product data stays bound to this object's own printer.
    m_oProductData.CopyFromAnother(m_oProductData, false, false);
    Initialize(hPrinter, m_dwCallerMode, m_fReadOnly);
    UiBufferLock oLock(m_csPrinterName);
    return DeviceCapabilitiesHandler(m_hPrinter, m_csPrinterName.GetLpcwstr(), wCapability, nullptr, nullptr,
                                     nullptr, dwOldResult, pdwResult);
  })
}

HRESULT MSDeviceCapabilities::GetInputBinNamesMultiSZCachedDeviceCapabilitiesByteBuffer(HANDLE hPrinter,
                                                                                      ByteBuffer& roBuffer) {
  roBuffer.clear();
  DEVCAPS_UI_GUARDED("GetInputBinNamesMultiSZCachedDeviceCapabilitiesByteBuffer", {
    std::vector<CXString> vNames;
    if (FAILED(GetInputBinNamesCachedDeviceCapabilitiesVector(hPrinter, vNames))) return E_FAIL;
    UiFillSlots(roBuffer, vNames, kcchUiBinSlot);
    return HRESULT(ReturnValueAppropriateToBaseDriver(ODQ_DC_BINNAMES_MULTI_SZ));
  })
}

HRESULT MSDeviceCapabilities::GetPaperNamesMultiSZCachedDeviceCapabilitiesByteBuffer(HANDLE hPrinter,
                                                                                   ByteBuffer& roBuffer) {
  roBuffer.clear();
  DEVCAPS_UI_GUARDED("GetPaperNamesMultiSZCachedDeviceCapabilitiesByteBuffer", {
    std::vector<_tag_FormsInfoRec> vPapers;
    if (FAILED(GetPaperDatabaseCachedDeviceCapabilitiesVector(hPrinter, vPapers))) return E_FAIL;
    std::vector<CXString> vNames;
    for (const _tag_FormsInfoRec& kroPaper : vPapers) {
      WCHAR aszName[kcchPaperName + 1] = {};
      std::memcpy(aszName, kroPaper.szFormName, sizeof(kroPaper.szFormName));
      vNames.emplace_back(aszName);
    }
    UiFillSlots(roBuffer, vNames, kcchUiPaperSlot);
    return HRESULT(ReturnValueAppropriateToBaseDriver(ODQ_DC_PAPERNAMES_MULTI_SZ));
  })
}

HRESULT MSDeviceCapabilities::GetMediaReadyMultiSZCachedDeviceCapabilitiesByteBuffer(HANDLE hPrinter,
                                                                                   ByteBuffer& roBuffer) {
  roBuffer.clear();
  DEVCAPS_UI_GUARDED("GetMediaReadyMultiSZCachedDeviceCapabilitiesByteBuffer", {
    if (!LoadRecordForReader(hPrinter, kszMediaReady, m_apobbCachedMediaReadyData)) return E_FAIL;
    const BYTE* kpbReady = m_apobbCachedMediaReadyData->getLpbyte();
    const DWORD kdwCount = ClampedRecordCount(kpbReady, m_apobbCachedMediaReadyData->getDword(), kcbListHeader,
                                              kofsListCount, kcbMediaReadyRecord);
    std::vector<CXString> vNames;
    for (DWORD i = 0; i < kdwCount; ++i) {
      const BYTE* kpbRecord = kpbReady + kcbListHeader + size_t(i) * kcbMediaReadyRecord;
      WCHAR aszFirst[kcchListName] = {};
      WCHAR aszSecond[kcchListName] = {};
      CopyNameField(kpbRecord, kcchListName, aszFirst);
      const DWORD kcchSecond = CopyNameField(kpbRecord + kcchListName * sizeof(WCHAR), kcchListName, aszSecond);
      CXString csText(aszFirst);
      if (kcchSecond != 0) {
        csText += u", ";
        csText += aszSecond;
      }
      vNames.push_back(csText);
    }
    UiFillSlots(roBuffer, vNames, kcchUiPaperSlot);
    return HRESULT(ReturnValueAppropriateToBaseDriver(ODQ_DC_MEDIAREADY_MULTI_SZ));
  })
}

HRESULT MSDeviceCapabilities::GetDefaultMediaReadyMultiSZByteBuffer(HANDLE, ByteBuffer& roBuffer) {
  roBuffer.clear();
  DEVCAPS_UI_GUARDED("GetDefaultMediaReadyMultiSZByteBuffer", {
    std::vector<_tag_FormsInfoRec> vPapers;
    if (FAILED(GetPaperDatabaseCachedDeviceCapabilitiesVector(m_hPrinter, vPapers))) return E_FAIL;
    const DataModelIds::tagValueEnum keDefault = m_oOperatingSystem.UseEnglishPaperSizes()
                                                     ? DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER
                                                     : DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4;  // iso-a4
    std::vector<CXString> vNames;
    for (const _tag_FormsInfoRec& kroPaper : vPapers) {
      if (kroPaper.ePaperSize != keDefault) continue;
      if (kroPaper.eType != DataModelIds::PAGE_SIZE_TYPE_ODQ_STANDARD &&
          kroPaper.eType != DataModelIds::PAGE_SIZE_TYPE_ODQ_ENVELOPE) {
        continue;
      }
      WCHAR aszName[kcchPaperName + 1] = {};
      std::memcpy(aszName, kroPaper.szFormName, sizeof(kroPaper.szFormName));
      vNames.emplace_back(aszName);
    }
    UiFillSlots(roBuffer, vNames, kcchUiPaperSlot);
    return HRESULT(ReturnValueAppropriateToBaseDriver(ODQ_DC_MEDIAREADY_MULTI_SZ));
  })
}

HRESULT MSDeviceCapabilities::GetInputBinIdCachedDeviceCapabilitiesVector(HANDLE hPrinter,
                                                                        std::vector<WORD>& rvBinIds) {
  DEVCAPS_UI_GUARDED("GetInputBinIdCachedDeviceCapabilitiesVector", {
    Initialize(hPrinter, m_dwCallerMode, m_fReadOnly);
    if (!FinalizeInitialization(false)) return E_FAIL;
    std::unique_ptr<ByteBuffer> apobbBins = GetCache(kszBinCaps, false);
    if (!apobbBins) apobbBins = GetCache(kszBinCaps, true);
    if (!apobbBins || apobbBins->getDword() == 0) return E_FAIL;
    m_apobbCachedInputBinData = std::move(apobbBins);
    const BYTE* kpbBins = m_apobbCachedInputBinData->getLpbyte();
    const DWORD kcbBins = m_apobbCachedInputBinData->getDword();
    // A forged header never sizes the list: it holds the bins the bytes hold.
    const DWORD kdwStored = ReadDword(kpbBins, kcbBins, kofsListCount);
    const DWORD kdwCount = ClampedRecordCount(kpbBins, kcbBins, kcbListHeader, kofsListCount, kcbBinRecord);
    if (kdwStored != kdwCount) {
      X_DEBUG_MSG(DebugMessageCategories::devmode,
                  u"GetInputBinIdCachedDeviceCapabilitiesVector(): \"XBinCaps\" claims %u bins but holds %u",
                  kdwStored, kdwCount);
    }
    rvBinIds.assign(kdwCount, 0);
    DWORD dwResult = 0;
    return CommonInputBinDeviceCapabilitiesHandler(m_apobbCachedInputBinData.get(), ODQ_DC_BINS_INTERNAL,
                                                   kdwCount != 0 ? rvBinIds.data() : nullptr, kdwCount,
                                                   &dwResult);
  })
}

void MSDeviceCapabilities::PublishCapabilities() {
  try {
    Printer oPrinter;
    if (oPrinter.IsRemotePrinterConnection(m_hPrinter)) {
      CXString csHost;
      CXString csPortDescription;
      oPrinter.GetPrinterIPOrHostFromPort(m_hPrinter, csHost, csPortDescription);
      if (csHost.Compare(u"Internet Port") != 0 && csPortDescription.Compare(u"Internet Port") != 0) return;
    }
    const auto write = [this](LPCWSTR pszValue, DWORD dwType, const BYTE* kpbData, DWORD cbData) {
      Printer::SetPrinterDataExMandatoryWrapper(m_hPrinter, kszUiDsDriver, pszValue, dwType,
                                                const_cast<BYTE*>(kpbData), cbData);
    };

    Printer oInfoPrinter;
    const auto* kpoInfo = static_cast<const PRINTER_INFO_5W*>(oInfoPrinter.GetPrinterInfo(m_hPrinter, 5));
    if (kpoInfo != nullptr) {
      ByteBuffer oPapers;
      constexpr DWORD kdwSharedAndPublished = PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_PUBLISHED;
      HRESULT hr = (kpoInfo->Attributes & kdwSharedAndPublished) == kdwSharedAndPublished
                       ? GetPaperNamesMultiSZCachedDeviceCapabilitiesByteBuffer(m_hPrinter, oPapers)
                       : GetMediaReadyMultiSZCachedDeviceCapabilitiesByteBuffer(m_hPrinter, oPapers);
      if (FAILED(hr)) hr = GetDefaultMediaReadyMultiSZByteBuffer(m_hPrinter, oPapers);
      if (oPapers.getDword() != 0) write(u"printMediaReady", REG_MULTI_SZ, oPapers.getLpbyte(), oPapers.getDword());
    }
    ByteBuffer oBins;
    GetInputBinNamesMultiSZCachedDeviceCapabilitiesByteBuffer(m_hPrinter, oBins);
    if (oBins.getDword() != 0) write(u"printBinNames", REG_MULTI_SZ, oBins.getLpbyte(), oBins.getDword());

    struct SingleValue {
      WORD wCapability;
      DWORD dwOld;
      LPCWSTR pszValue;
      bool fByte;
      LPCWSTR pszFailure;
    };
    static constexpr SingleValue kaoValues[] = {
        {DC_STAPLE, 0, u"printStaplingSupported", true, u"GetCachedDeviceCapabilities(DC_STAPLE) failed"},
        {DC_COLORDEVICE, 0xFFFFFFFFu, u"printColor", true, u"GetCachedDeviceCapabilities(DC_COLORDEVICE) failed"},
        {DC_DUPLEX, 0, u"printDuplexSupported", true, u"GetCachedDeviceCapabilities(DC_DUPLEX) failed"},
        {DC_PRINTRATEPPM, 0, u"printPagesPerMinute", false, u"GetCachedDeviceCapabilities(DC_PRINTRATEPPM) failed"},
        {DC_PRINTRATE, 0, u"printRate", false, u"GetCachedDeviceCapabilities(DC_PRINTRATE) failed"},
    };
    for (const SingleValue& kroValue : kaoValues) {
      DWORD dwResult = 0;
      if (FAILED(GetCachedDeviceCapabilities(m_hPrinter, nullptr, kroValue.wCapability, nullptr, nullptr, nullptr,
                                             kroValue.dwOld, &dwResult))) {
        X_DEBUG_MSG(DebugMessageCategories::devmode, u"%s", kroValue.pszFailure);
        continue;
      }
      if (kroValue.fByte) {
        const BYTE kbLow = BYTE(dwResult & 0xFF);
        write(kroValue.pszValue, REG_BINARY, &kbLow, 1);
      } else {
        write(kroValue.pszValue, REG_DWORD, reinterpret_cast<const BYTE*>(&dwResult), sizeof(dwResult));
      }
    }
  } catch (const std::bad_alloc& e) {
    UiShowException(&e, u"MSDeviceCapabilities::PublishCapabilities");
  } catch (const std::exception& e) {
    UiShowException(&e, u"MSDeviceCapabilities::PublishCapabilities");
  } catch (...) {
    UiShowException(nullptr, u"MSDeviceCapabilities::PublishCapabilities");
  }
}
