// Binding to a printer: the initialisation steps and their state word, the
// content-checksum seed and the two checksums that tell a stale paper cache,
// the answer for the core driver, and the observer entry that turns feature
// changes and model events into cache updates.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ByteBuffer.h"
#include "CForms.h"
#include "Crc32.h"
#include "DataCache.h"
#include "DataModelFeatureServices.h"
#include "DeviceCapabilityRecords.h"
#include "Dimension.h"
#include "DriverCallScope.h"
#include "DriverLoadedContext.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ExceptionClasses.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureServices.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "LowRightsStorage.h"
#include "MSDeviceCapabilities.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PageSizeDictionary.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "User.h"
#include "ValueId.h"

using namespace DevCapsRecords;

namespace {


// Bits of the initialisation-state word.
constexpr DWORD kdwDevInitPrinterName = 0x1;
constexpr DWORD kdwDevInitPortSeeded = 0x2;
constexpr DWORD kdwDevInitCachePresent = 0x4;
constexpr DWORD kdwDevInitCacheCreated = 0x8;
constexpr DWORD kdwDevInitSpoolerKnown = 0x20;
constexpr DWORD kdwDevInitPdlRead = 0x40;
constexpr DWORD kdwDevInitInstalled = 0x80;
constexpr DWORD kdwDevInitModelSeeded = 0x100;
constexpr DWORD kdwDevInitFormsInDatabase = 0x200;
constexpr DWORD kdwDevInitLowRightsCopied = 0x400;
constexpr DWORD kdwDevInitComplete = 0x5EF;

constexpr WORD kwDevInitCacheRegistryArea = 20;
constexpr unsigned short kusDevInitLeastInstallState = 4;
constexpr ULONGLONG kullDevInitPdlRequest = 0x807C0;
constexpr ULONG64 kullDevInitCapabilityPs = 0x200;  // PRINTDRIVER_CAPABILITY_PS
constexpr DWORD kdwDevInitBaseDriverDefault = 0x4DC01;
constexpr WORD kwDevInitPrivateIndexBits = 0xF000;

constexpr DWORD kdwDevInitCustomPageSizeType = 25003;  // PAGE_SIZE_TYPE_ODQ_CUSTOM
constexpr DWORD kcbDevInitCustomSizeRecord = 152;
constexpr DWORD kcchDevInitCustomSizeName = 64;
// A form-list entry as stored: paper id at 0, flags at 4, name at 8, width,
// length and imageable area from 140, keyword at 164.
constexpr DWORD kcbDevInitFormEntry = 292;
constexpr DWORD kcchDevInitFormText = 64;

// The groups a value change of a current setting touches.
DWORD DevInitCurrentSettingGroups(int32_t iFeature) {
  switch (iFeature) {
    case DataModelIds::FEAT_DEVICE_STAPLE: return GROUP_STAPLE;                 // kvnd-device-staple
    case DataModelIds::FEAT_TRAY_FUSER_POSITION: return GROUP_INPUT_BINS;             // tray-fuser-position
    case DataModelIds::FEAT_PRINT_QUALITY_LEVEL: return GROUP_PRINT_QUALITY_LEVELS;    // print-quality-level
    case DataModelIds::FEAT_FINISHINGS: return 0xE00000;                     // finishings: stapling, hole punch, bind/fold
    case DataModelIds::FEAT_INSTALLABLE_DUPLEX_UNIT_ACTUAL: return 0x8;                          // installable-duplex-unit-actual
    default: return 0;
  }
}

// The groups a value change of a capability touches; 0x1FF when the
// feature has no group of its own.
DWORD DevInitCapabilityGroups(int32_t iFeature) {
  switch (iFeature) {
    case DataModelIds::FEAT_MS_RESOLUTION:                                        // kvnd-ms-resolution
    case DataModelIds::FEAT_PRINTER_RESOLUTION: return GROUP_RESOLUTIONS;             // printer-resolution
    case DataModelIds::FEAT_PRINT_QUALITY_LEVEL: return GROUP_PRINT_QUALITY_LEVELS;
    case DataModelIds::FEAT_FINISHINGS: return GROUP_HOLE_PUNCH_OPTIONS | GROUP_STAPLING_OPTIONS;
    case DataModelIds::FEAT_MEDIA_SIZE_OPTION: return GROUP_PAPERS;                 // kvnd-media-size-option
    case DataModelIds::FEAT_MEDIA_COLOR: return GROUP_MEDIA_COLORS;           // media-color
    case DataModelIds::FEAT_MEDIA_TYPE: return GROUP_MEDIA_TYPES;            // media-type
    case DataModelIds::FEAT_INPUT_TRAY: return GROUP_INPUT_BINS;             // input-tray
    case DataModelIds::FEAT_DEVICE_STAPLE: return GROUP_STAPLE;
    default: return GROUP_SCALAR_CAPS;
  }
}

// Features that live inside the media collection.
bool DevInitIsMediaColFeature(int32_t iFeature) {
  switch (iFeature) {
    case DataModelIds::FEAT_MEDIA_KEY: case DataModelIds::FEAT_MEDIA_SIZE: case DataModelIds::FEAT_MEDIA_SIZE_OPTION: case DataModelIds::FEAT_INPUT_TRAY: case DataModelIds::FEAT_MEDIA_SIZE_UNITS: case DataModelIds::FEAT_MEDIA_COATING: case DataModelIds::FEAT_MEDIA_WEIGHT_OPTION: case DataModelIds::FEAT_MEDIA_INFO: case DataModelIds::FEAT_TRAY_FEED: case DataModelIds::FEAT_MEDIA_SIZE_NAME:
      return true;
    default:
      return iFeature >= DataModelIds::FEAT_MEDIA_COLOR && iFeature <= DataModelIds::FEAT_MEDIA_RECYCLED;
  }
}

void DevInitPutDword(BYTE* pbRecord, DWORD dwOffset, DWORD dwValue) {
  for (int i = 0; i < 4; ++i) pbRecord[dwOffset + i] = BYTE(dwValue >> (8 * i));
}

void DevInitPutText(BYTE* pbRecord, DWORD dwOffset, const CXString& krcsText, DWORD cchField) {
  const int cchCopied = std::min<int>(krcsText.GetLength(), int(cchField) - 1);
  for (int i = 0; i < cchCopied; ++i) {
    const char16_t ch = krcsText.GetAt(i);
    pbRecord[dwOffset + 2 * i] = BYTE(ch);
    pbRecord[dwOffset + 2 * i + 1] = BYTE(ch >> 8);
  }
}

// The CRC of a text's UTF-16 code units, little-endian, no terminator.
DWORD DevInitTextCrc(const CXString& krcsText, DWORD dwSeed) {
  std::vector<BYTE> vBytes(size_t(krcsText.GetLength()) * 2);
  DevInitPutText(vBytes.data(), 0, krcsText, DWORD(krcsText.GetLength()) + 1);
  return Crc32::GetCrc(vBytes.data(), DWORD(vBytes.size()), dwSeed);
}

}  // namespace

void MSDeviceCapabilities::Initialize(HANDLE hPrinter, DWORD dwCallerMode, bool fReadOnly) {
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE) {
    X_THROW(ExceptionInvalidPrinterHandle, u"MSDeviceCapabilities::Initialize(): Printer handle is invalid!");
  }
  m_dwCallerMode = dwCallerMode;
  m_fReadOnly = !OperatingSystem::IsOkToWriteToHkcu() || fReadOnly;
  if (hPrinter != m_hPrinter) {
    m_csPrinterName.Empty();
    m_csPortName.Empty();
    m_hPrinter = hPrinter;
    m_dwInitializationState = 0;
    FinalizeInitialization(false);
  }
}

void MSDeviceCapabilities::ResetPrinterBinding() {
  m_dwCrcSeed = kdwFixedBaseSeed;
  m_hPrinter = INVALID_HANDLE_VALUE;
  m_csPrinterName.Empty();
  m_dwInitializationState &=
      ~(kdwDevInitPortSeeded | kdwDevInitCacheCreated | kdwDevInitModelSeeded | kdwDevInitFormsInDatabase);
}

void MSDeviceCapabilities::SetProductData(const ProductData& kroProductData) {
  m_oProductData.CopyFromAnother(kroProductData, false, false);
}

void MSDeviceCapabilities::InitializeWithSeeding(HANDLE hPrinter, DWORD dwWorkflowType) {
  Initialize(hPrinter, 2, false);
  if (dwWorkflowType != 0) m_dwSeededWorkflowType = dwWorkflowType;
}

bool MSDeviceCapabilities::FinalizeInitialization(bool fCompleteAnyway) {
  if (m_wDataCacheRegistryArea != kwDevInitCacheRegistryArea) {
    m_wDataCacheRegistryArea = kwDevInitCacheRegistryArea;
    m_dwInitializationState &= ~kdwDevInitCacheCreated;
  }
  if ((m_dwInitializationState & kdwDevInitComplete) == kdwDevInitComplete) return true;

  try {
    Printer oPrinter;
    oPrinter.SetPrinterHandle(m_hPrinter, false);
    const bool fValidHandle = oPrinter.IsValidHandle();
    if (fValidHandle) {
      if ((m_dwInitializationState & kdwDevInitPrinterName) == 0) {
        oPrinter.GetPrinterName(m_csPrinterName);
        m_dwInitializationState |= kdwDevInitPrinterName;
      }
      // Port and model enter the seed, so that caches written under another
      // port or model carry other checksums.
      if ((m_dwInitializationState & (kdwDevInitPortSeeded | kdwDevInitModelSeeded)) !=
          (kdwDevInitPortSeeded | kdwDevInitModelSeeded)) {
        m_dwCrcSeed = kdwFixedBaseSeed;
        m_csPortName.Empty();
        oPrinter.GetPrinterPort(m_hPrinter, m_csPortName);
        m_dwCrcSeed = DevInitTextCrc(m_csPortName, m_dwCrcSeed);
        m_dwInitializationState |= kdwDevInitPortSeeded;
        const CXString csModel =
            PrintDriver::GetDeviceFeatureValueStringEx(m_hPrinter, u"PrinterDriverData", u"xHylCurrentModel");
        m_dwCrcSeed = DevInitTextCrc(csModel, m_dwCrcSeed);
        m_dwInitializationState |= kdwDevInitModelSeeded;
      }
      if ((m_dwInitializationState & kdwDevInitCacheCreated) == 0) {
        m_apoDataCache.reset();
        m_apoDataCache = std::make_unique<DataCache>(
            m_hPrinter, static_cast<_HKEYREGISTRY_>(m_wDataCacheRegistryArea),
            OrdanUtilities::GetPrinterPortNameCompatibleWithRegistryAndFiles(m_csPortName, false), true, m_dwCrcSeed,
            true);
        if (m_apoDataCache) m_dwInitializationState |= kdwDevInitCacheCreated;
      }
      if ((m_dwInitializationState & kdwDevInitCachePresent) == 0) {
        X_DEBUG_MSG(DebugMessageCategories::registry, u"Getting Forms Database Flag");
        if (m_apoDataCache) m_dwInitializationState |= kdwDevInitCachePresent;
      }
    }
    if ((m_dwInitializationState & kdwDevInitSpoolerKnown) == 0) {
      m_fSpoolerContext = DriverLoadedContext().IsSpoolerContext();
      m_dwInitializationState |= kdwDevInitSpoolerKnown;
    }
    if (fValidHandle) {
      PrintDriver oDriver;
      if ((m_dwInitializationState & kdwDevInitInstalled) == 0 &&
          oDriver.GetInstallationStateFromHandle(m_hPrinter) >= kusDevInitLeastInstallState) {
        m_dwInitializationState |= kdwDevInitInstalled;
      }
      const bool fInstalled = (m_dwInitializationState & kdwDevInitInstalled) != 0;
      if (fInstalled && (m_dwInitializationState & kdwDevInitPdlRead) == 0) {
        m_uiPDL = CallDriverCapability(oDriver, m_hPrinter, kullDevInitPdlRequest);
        m_dwInitializationState |= kdwDevInitPdlRead;
      }
      if ((m_dwInitializationState & kdwDevInitLowRightsCopied) == 0) {
        if (fInstalled && m_apoDataCache && !m_apoDataCache->DoesCacheExist(kszCapsFlags, false)) {
          LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(m_hPrinter);
        }
        m_dwInitializationState |= kdwDevInitLowRightsCopied;
      }
    }
  } catch (const ExceptionPrinterFailure& kroError) {
    X_DEBUG_MSG(DebugMessageCategories::errors, u"%s", kroError.GetExceptionMesage().GetLpcwstr());
  } catch (const ExceptionDataCacheFailure& kroError) {
    X_DEBUG_MSG(DebugMessageCategories::errors, u"%s", kroError.GetExceptionMesage().GetLpcwstr());
  } catch (const ExceptionPrintDriverFailure& kroError) {
    X_DEBUG_MSG(DebugMessageCategories::errors, u"%s", kroError.GetExceptionMesage().GetLpcwstr());
  }
  return (m_dwInitializationState & kdwDevInitComplete) == kdwDevInitComplete || fCompleteAnyway;
}

DWORD MSDeviceCapabilities::ReturnValueAppropriateToBaseDriver(WORD wCapability) {
  if (m_dwCallerMode == 2 || (wCapability & kwDevInitPrivateIndexBits) != 0) return kdwDevInitBaseDriverDefault;
  if ((m_uiPDL & kullDevInitCapabilityPs) == 0) {
    ORDAN_CHECK_FAIL_(Assert, "((m_uiPDL & PRINTDRIVER_CAPABILITY_PS) != 0)", true,
                      u"NON-PS Marrow drivers will not work correctly without the Vista base drivers installed!");
  }
  return 0;
}

DWORD MSDeviceCapabilities::ComputeFormsDatabaseCrc() {
  m_apoFormsDatabase = std::make_unique<CForms>(m_hPrinter, true);
  return GetFormsDBCRC(m_apoFormsDatabase.get());
}

DWORD MSDeviceCapabilities::GetFormsDBCRC(CForms* poForms) {
  if (poForms == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "pEF", true);
    return m_dwCrcSeed;
  }
  // Each entry field by field in the form list's stored layout, unused bytes
  // zero, so that equal forms give equal checksums whatever memory held.
  const WORD wCount = poForms->GetNumForms();
  std::vector<BYTE> vBytes(size_t(wCount) * kcbDevInitFormEntry, 0);
  for (WORD w = 1; w <= wCount; ++w) {
    const CForms::_ODQ_FORM_INFO* kpoForm = poForms->GetFormW(w);
    if (kpoForm == nullptr) continue;
    BYTE* pbEntry = vBytes.data() + size_t(w - 1) * kcbDevInitFormEntry;
    pbEntry[0] = BYTE(kpoForm->wIndex);
    pbEntry[1] = BYTE(kpoForm->wIndex >> 8);
    DevInitPutDword(pbEntry, 4, kpoForm->dwFlags);
    DevInitPutText(pbEntry, 8, CXString(kpoForm->szName), kcchDevInitFormText);
    DWORD dwOffset = 140;
    for (LONG lValue : {kpoForm->Size.cx, kpoForm->Size.cy, kpoForm->ImageableArea.left, kpoForm->ImageableArea.top,
                        kpoForm->ImageableArea.right, kpoForm->ImageableArea.bottom}) {
      DevInitPutDword(pbEntry, dwOffset, DWORD(lValue));
      dwOffset += 4;
    }
    DevInitPutText(pbEntry, 164, CXString(kpoForm->szKeyword), kcchDevInitFormText);
  }
  return Crc32::GetCrc(vBytes.data(), DWORD(vBytes.size()), m_dwCrcSeed);
}

DWORD MSDeviceCapabilities::ComputeCustomPaperSizesCrc() {
  if (m_fSpoolerContext) return m_dwCrcSeed;
  User oUser(CXString(u"PrinterDriver"));
  const CXString csSizesKey(u"Ordan Custom Paper Sizes");
  std::vector<CXString> vNames;
  oUser.EnumUserKeyNames(csSizesKey, vNames, false);
  DWORD dwCrc = m_dwCrcSeed;
  for (const CXString& krcsName : vNames) {
    BYTE abRecord[kcbDevInitCustomSizeRecord] = {};
    const CXString csKey = csSizesKey + CXString(u"\\") + krcsName;
    DevInitPutDword(abRecord, 0, DWORD(PageSizeDictionary::GetCustomSizeMsId(krcsName)));
    DevInitPutDword(abRecord, 4,
                    DWORD(oUser.GetUserDataLongFromRegistry(csKey, CXString(u"WidthInThousandthsOfAMillimeter"), 0,
                                                            false)));
    DevInitPutDword(abRecord, 8,
                    DWORD(oUser.GetUserDataLongFromRegistry(csKey, CXString(u"LengthInThousandthsOfAMillimeter"), 0,
                                                            false)));
    const bool fMetric = oUser.GetUserDataBooleanFromRegistry(csKey, CXString(u"IsMetricUnits"), false, false);
    DevInitPutDword(abRecord, 16,
                    fMetric ? DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS : DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);
    DevInitPutDword(abRecord, 20, kdwDevInitCustomPageSizeType);
    DevInitPutText(abRecord, 24, krcsName, kcchDevInitCustomSizeName);
    dwCrc = Crc32::GetCrc(abRecord, kcbDevInitCustomSizeRecord, dwCrc);
  }
  return dwCrc;
}

void MSDeviceCapabilities::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    if (!OperatingSystem::IsOkToWriteToHkcu()) return;
    const int32_t iEvent = kpoEvent->GetEventId().GetEventEnum();
    bool fUpdateMediaReady = !m_fMediaReadyUpdated;
    if (iEvent == DataModelIds::EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE) {
      m_fMediaReadyUpdated = false;
      fUpdateMediaReady = true;
    } else if (iEvent == DataModelIds::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED) {
      // Only a printer without a live connection takes its media ready now;
      // a connected one reports them when its model update completes.
      fUpdateMediaReady = false;
      auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
      if (poServices != nullptr && !m_fMediaReadyUpdated) {
        const DataModelIds::tagValueEnum eConnection =
            poServices->GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_DEVICE_CONNECTION))
                .GetValue()
                .GetValueEnum();
        fUpdateMediaReady = eConnection == DataModelIds::VAL_DEVICE_CONNECTION_DISCONNECTED ||
                            eConnection == DataModelIds::VAL_DEVICE_CONNECTION_NONE;
      }
    }
    if (fUpdateMediaReady) {
      if (m_poSourceDataIntegratorInterfaces != nullptr) UpdateMediasReady();
      m_fMediaReadyUpdated = true;
      if (m_dwChangedGroups != 0) SaveModifiedCaches();
    }
    if (iEvent == DataModelIds::EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE && m_poFeatureServices != nullptr) {
      m_poFeatureServices->UnregisterObserver(*this, EventId(DataModelIds::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED),
                                              DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT);
    }
    return;
  }

  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  DWORD dwGroups = 0;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpoChange == nullptr) {
      ORDAN_CHECK_FAIL_(Assert, "(pNotification)", true);
      continue;
    }
    const int32_t iInstance = kpoChange->GetSettingsInstanceId().GetSettingsEnum();
    const int32_t iChange = kpoChange->GetFeatureChangeId().GetFeatureChangeEnum();
    const DataModelIds::tagFeatureEnum eFeature = kpoChange->GetSettingIdWithContext().GetLeafFeatureEnum();
    if (iChange == DataModelIds::FEAT_CHANGE_VALUE_CHANGED) {
      if (iInstance == DataModelIds::SETTINGS_CURRENT) dwGroups |= DevInitCurrentSettingGroups(eFeature);
      if (iInstance == DataModelIds::SETTINGS_CAPABILITIES) dwGroups |= DevInitCapabilityGroups(eFeature);
      continue;
    }
    if (iChange != DataModelIds::FEAT_CHANGE_SUPPORTED_CHANGED ||
        iInstance != DataModelIds::SETTINGS_CAPABILITIES ||
        (eFeature != DataModelIds::FEAT_SHEET_COLLATE &&
         eFeature != DataModelIds::FEAT_PCL_PAPER_SOURCE_COL)) {
      continue;
    }
    if (m_poSourceDataIntegratorInterfaces == nullptr) {
      ORDAN_CHECK_FAIL_(Verify, "0 != m_poSourceDataIntegratorInterfaces", true);
      continue;
    }
    const BYTE bSupported =
        m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(SettingIdentifier(eFeature), true,
                                                                                     true)
            ? 1
            : 0;
    BYTE& rbLastKnown =
        eFeature == DataModelIds::FEAT_SHEET_COLLATE ? m_bSheetCollateSupported : m_bPclPaperSourceSupported;
    if (bSupported == rbLastKnown) continue;
    rbLastKnown = bSupported;
    if (eFeature == DataModelIds::FEAT_SHEET_COLLATE) {
      dwGroups |= GROUP_SCALAR_CAPS;
    } else {
      dwGroups |= GROUP_INPUT_BINS;
      m_dwPendingUpdateGroups = GROUP_PAPERS | GROUP_RESOLUTIONS;
    }
  }
  if (dwGroups == 0) return;

  UpdateCapabilities(dwGroups);
  // Written at once, without the flush that follows a whole save.
  const struct {
    DWORD dwGroup;
    LPCWSTR pszName;
  } kaoWrittenAtOnce[] = {{GROUP_SCALAR_CAPS, kszDevCaps}, {GROUP_STAPLE, kszStaple}, {GROUP_INPUT_BINS, kszBinCaps}};
  for (const auto& kroValue : kaoWrittenAtOnce) {
    if ((m_dwChangedGroups & kroValue.dwGroup) == 0) continue;
    bool fStoreChanged = false;
    StoreChangedRecord(kroValue.pszName, kroValue.dwGroup, IsWritingAllowed(), fStoreChanged);
  }
}

bool MSDeviceCapabilities::IsFeatureSupported(DataModelIds::tagFeatureEnum eFeature) {
  if (m_poSourceDataIntegratorInterfaces == nullptr) {
    ORDAN_CHECK_FAIL_(Verify, "0 != m_poSourceDataIntegratorInterfaces", true);
    return false;
  }
  const SettingIdentifier oSetting = DevInitIsMediaColFeature(eFeature)
                                         ? SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, eFeature)
                                         : SettingIdentifier(eFeature);
  return m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(oSetting, true, true);
}

bool MSDeviceCapabilities::IsValueInFeatureCapabilities(DataModelIds::tagFeatureEnum eFeature,
                                                        DataModelIds::tagValueEnum eValue) {
  if (m_poSourceDataIntegratorInterfaces == nullptr) {
    ORDAN_CHECK_FAIL_(Verify, "0 != m_poSourceDataIntegratorInterfaces", true);
    return false;
  }
  std::vector<ValueId> vValues;
  m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetSupportedValues(SettingIdentifier(eFeature),
                                                                                     vValues);
  for (const ValueId& kroValue : vValues) {
    if (kroValue.GetValueEnum() == eValue) return true;
  }
  return false;
}

LONG MSDeviceCapabilities::GetIntegerFeatureValue(DataModelIds::tagFeatureEnum eFeature) {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  if (poServices == nullptr) return 0;
  int iValue = 0;
  poServices->GetIntegerFeature(SettingIdentifier(eFeature)).GetValue(iValue, DataModelIds::E_ASSERT_IF_UNSUPPORTED);
  return LONG(iValue);
}

CXString MSDeviceCapabilities::FormatPaperSizeText(const Dimension& kroWidth, const Dimension& kroLength,
                                                   DataModelIds::tagValueEnum eUnits) {
  if (eUnits != DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS && eUnits != DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES) {
    eUnits = m_oOperatingSystem.UseEnglishPaperSizes() ? DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES
                                                       : DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS;
  }
  const bool fMetric = eUnits == DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS;
  const Dimension::UnitsEnum eDimensionUnits = fMetric ? Dimension::UNITS_MMS : Dimension::UNITS_INCHES;
  const DWORD dwDecimals = fMetric ? 1 : 2;
  CXString csText = kroWidth.GetStringValue(eDimensionUnits, dwDecimals, 0.499999, false, true);
  csText += CXString(u" x ");
  csText += kroLength.GetStringValue(eDimensionUnits, dwDecimals, 0.499999, false, true);
  csText += CXString(fMetric ? u" mm" : u" inches");
  return csText;
}
