// The tray handler: the tray map from the bin cache, the user's stored tray
// mapping, and the media types that act as trays.
#include "TrayHandler.h"

#include <algorithm>
#include <memory>

#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "CapabilitiesManager.h"
#include "CapabilitiesNode.h"
#include "Crc32.h"
#include "DataModelFeatureServices.h"
#include "DeviceCapabilityRecords.h"
#include "FeatureId.h"
#include "MSDeviceCapabilities.h"
#include "MsCachedDeviceCapabilities.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "Printer.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"

using namespace TrayMappingFormat;
namespace DM = DataModelIds;

namespace {

constexpr UINT kuiGenericTrayNameId = 2218;
constexpr DWORD kdwRegBinary = 3;
constexpr DWORD kdwRegDword = 4;

// The keyword of a value; empty for a value the thread does not know.
CXString TrayKeywordOf(DM::tagValueEnum eValue) {
  if (!ValueId::DoesValueIdExist(eValue)) return CXString();
  return ValueId(eValue).GetAsQtsyString();
}

// The value of that keyword in the feature, or none.
bool TrayValueOfKeyword(DM::tagFeatureEnum eFeature, const CXString& krcsKeyword, ValueId& roValue) {
  // One look-up of the name, not one to ask and one to make.
  return !krcsKeyword.IsEmpty() && ValueId::FindValueId(FeatureId(eFeature), krcsKeyword, roValue);
}

bool TrayReadPrinterValue(HANDLE hPrinter, LPCWSTR pszName, ByteBuffer& rbufValue) {
  Printer oPrinter(hPrinter);
  return oPrinter.GetPrinterData(pszName, rbufValue);
}

// The mapping buffer's checksum: its field counts as zero.
DWORD TrayMappingChecksum(ByteBuffer& rbufMapping) {
  DevCapsRecords::WriteDword(rbufMapping.getLpbyte(), rbufMapping.getDword(), kofsChecksum, 0);
  return Crc32::GetCrc(rbufMapping.getLpbyte(), rbufMapping.getDword(), kdwTrayMappingCrcStart);
}

}  // namespace

TrayHandler::TrayHandler(ProductStringLoader* pStringLoader, MSDeviceCapabilities* pDeviceCapabilities,
                         HANDLE hPrinter, AttributeBytesReader* pDevmodeReader)
    : m_pSourceDataIntegratorInterfaces(nullptr),
      m_pDataModelFeatureServices(nullptr),
      m_pCapabilitiesManager(nullptr),
      m_pFeatureServices(nullptr),
      m_pStringLoader(pStringLoader),
      m_pDeviceCapabilities(pDeviceCapabilities),
      m_hPrinter(hPrinter),
      m_pDevmodeReader(pDevmodeReader),
      m_fTrayListBuilt(false),
      m_fLoading(false),
      m_dwMappingChecksum(0) {}

TrayHandler::~TrayHandler() = default;

void TrayHandler::SetDatamodelServices(FeatureServices* pFeatureServices, CapabilitiesManager* pCapabilities,
                                       SourceDataIntegratorInterfaces* pSourceDataIntegratorInterfaces,
                                       DataModelFeatureServices* pDataModelFeatureServices) {
  m_pFeatureServices = pFeatureServices;
  m_pCapabilitiesManager = pCapabilities;
  m_pSourceDataIntegratorInterfaces = pSourceDataIntegratorInterfaces;
  m_pDataModelFeatureServices = pDataModelFeatureServices;
}

// ---------------------------------------------------------------------------
// The stored mapping

bool TrayHandler::LoadTrayMappings() {
  DWORD dwStoredCrc = 0;
  ByteBuffer oCrcValue;
  if (Printer::IsValidHandle(m_hPrinter) && TrayReadPrinterValue(m_hPrinter, kszTrayMappingCrc, oCrcValue) &&
      oCrcValue.getDword() == 4) {
    dwStoredCrc = DevCapsRecords::ReadDword(oCrcValue.getLpbyte(), 4, 0);
  }
  if (!m_vMappingEntries.empty() && dwStoredCrc == m_dwMappingChecksum) return true;

  ByteBuffer oMapping;
  ByteBuffer oStored;
  if (Printer::IsValidHandle(m_hPrinter) && TrayReadPrinterValue(m_hPrinter, kszTrayMappings, oStored) &&
      oStored.getDword() != 0) {
    try {
      CabCompressedBuffer::UncompressBuffer(oStored, oMapping);
    } catch (const OrdanException&) {
      // A value that does not decompress is no mapping.
      oMapping = ByteBuffer();
    }
  }
  bool fAccepted = false;
  if (oMapping.getDword() != 0) {
    const bool fVersion =
        DevCapsRecords::ReadDword(oMapping.getLpbyte(), oMapping.getDword(), kofsVersion) == kdwVersion;
    const DWORD dwChecksum = TrayMappingChecksum(oMapping);
    if (dwChecksum != dwStoredCrc || !fVersion) {
      m_dwMappingChecksum = 0;
    } else {
      fAccepted = true;
      m_dwMappingChecksum = dwChecksum;
      WCHAR aszEmulation[kcchEmulation];
      DevCapsRecords::CopyNameField(oMapping.getLpbyte() + kofsEmulation, kcchEmulation, aszEmulation);
      m_csMappingDriverEmulation = CXString(aszEmulation);
    }
  }

  m_vMappingEntries.clear();
  if (!fAccepted) return false;
  const BYTE* kpbMapping = oMapping.getLpbyte();
  const DWORD dwCount =
      DevCapsRecords::ClampedRecordCount(kpbMapping, oMapping.getDword(), kcbHeader, kofsCount, kcbEntry);
  m_vMappingEntries.reserve(dwCount);
  for (DWORD i = 0; i < dwCount; ++i) {
    const BYTE* kpbEntry = kpbMapping + kcbHeader + size_t(i) * kcbEntry;
    _tag_InputBinRec oEntry{};
    oEntry.wBinId = DevCapsRecords::ReadWord(kpbEntry, kcbEntry, kofsEntryBinId);
    DevCapsRecords::CopyNameField(kpbEntry + kofsEntryName, kcchEntryName, oEntry.szBinName);
    WCHAR aszKeyword[kcchEntryKeyword];
    DevCapsRecords::CopyNameField(kpbEntry + kofsEntryKeyword, kcchEntryKeyword, aszKeyword);
    ValueId oTray(DM::VAL_MEDIA_AUTOMATIC);
    TrayValueOfKeyword(DM::FEAT_INPUT_TRAY, CXString(aszKeyword), oTray);
    oEntry.eTrayValue = oTray.GetValueEnum();
    m_vMappingEntries.push_back(oEntry);
  }
  return true;
}

bool TrayHandler::SaveTrayMappings(const CXString& krcsDriverEmulation) {
  if (!Printer::IsValidHandle(m_hPrinter)) return false;
  const DWORD dwCount = DWORD(m_vMappingEntries.size());
  ByteBuffer oMapping(kcbHeader + dwCount * kcbEntry, 0);
  BYTE* pbMapping = oMapping.getLpbyte();
  const DWORD cbMapping = oMapping.getDword();
  DevCapsRecords::WriteDword(pbMapping, cbMapping, kofsCount, dwCount);
  DevCapsRecords::WriteNameField(pbMapping + kofsEmulation, kcchEmulation, krcsDriverEmulation.GetLpcwstr(),
                                 DWORD(krcsDriverEmulation.GetLength()));
  DevCapsRecords::WriteDword(pbMapping, cbMapping, kofsVersion, kdwVersion);
  for (DWORD i = 0; i < dwCount; ++i) {
    const _tag_InputBinRec& kroEntry = m_vMappingEntries[i];
    BYTE* pbEntry = pbMapping + kcbHeader + size_t(i) * kcbEntry;
    DevCapsRecords::WriteWord(pbEntry, kcbEntry, kofsEntryBinId, kroEntry.wBinId);
    const CXString csKeyword = TrayKeywordOf(kroEntry.eTrayValue);
    DevCapsRecords::WriteNameField(pbEntry + kofsEntryKeyword, kcchEntryKeyword, csKeyword.GetLpcwstr(),
                                   DWORD(csKeyword.GetLength()));
    DevCapsRecords::WriteNameField(pbEntry + kofsEntryName, kcchEntryName, kroEntry.szBinName, kcchEntryName);
  }
  DWORD dwChecksum = TrayMappingChecksum(oMapping);
  DevCapsRecords::WriteDword(pbMapping, cbMapping, kofsChecksum, dwChecksum);

  ByteBuffer oCabinet;
  CabCompressedBuffer::CompressBuffer(pbMapping, cbMapping, oCabinet, -1);
  Printer oPrinter(m_hPrinter);
  if (!oPrinter.SetPrinterData(m_hPrinter, kszTrayMappings, kdwRegBinary, oCabinet.getLpbyte(),
                               oCabinet.getDword()) ||
      !oPrinter.SetPrinterData(m_hPrinter, kszTrayMappingCrc, kdwRegDword, &dwChecksum, sizeof(dwChecksum))) {
    return false;
  }

  if (m_pDeviceCapabilities != nullptr) {
    // The bin caches are rebuilt with the new mapping.
    const bool fReadOnly = m_pDeviceCapabilities->IsReadOnly();
    m_pDeviceCapabilities->SetReadOnly(false);
    m_pDeviceCapabilities->DeleteCaches();
    if (!m_pDeviceCapabilities->IsSpoolerContext()) {
      m_pDeviceCapabilities->FinalizeInitialization(true);
      m_pDeviceCapabilities->DeleteCaches();
      m_pDeviceCapabilities->FinalizeInitialization(true);
    }
    m_pDeviceCapabilities->SetReadOnly(fReadOnly);
  }
  m_csMappingDriverEmulation = krcsDriverEmulation;
  return true;
}

// ---------------------------------------------------------------------------
// The tray map

bool TrayHandler::LoadDeletesCaches() const {
  if (m_pDeviceCapabilities == nullptr) return false;
  const INT iCallerState = m_pDeviceCapabilities->GetCallerState();
  return iCallerState == 10500 || iCallerState == 10501 || iCallerState == 3;
}

void TrayHandler::LoadTraysOnce() {
  // While the trays load, the mapping read as the load began names each of
  // them: a tray's name asks for its media type, which comes back here.
  if (m_fLoading) return;
  LoadTrayMappings();
  if (m_fTrayListBuilt || m_fLoading || !Printer::IsValidHandle(m_hPrinter) || m_pDevmodeReader == nullptr) return;

  auto apoCaps = std::make_unique<MSDeviceCapabilities>();
  if (m_pDeviceCapabilities != nullptr) {
    apoCaps->SetCallerState(m_pDeviceCapabilities->GetCallerState());
    if (LoadDeletesCaches()) apoCaps->DeleteCaches();
  }
  MsCachedDeviceCapabilities oCached(std::move(apoCaps), m_pDevmodeReader);
  const std::vector<_tag_InputBinRec> kvBins = oCached.GetCachedBinData(m_hPrinter);

  m_fLoading = true;
  try {
    for (const _tag_InputBinRec& kroBin : kvBins) {
      const bool fMapped = std::any_of(m_vMappingEntries.begin(), m_vMappingEntries.end(),
                                       [&](const _tag_InputBinRec& kro) { return kro.wBinId == kroBin.wBinId; });
      if (fMapped || m_mapTrays.count(kroBin.wBinId) != 0) continue;
      const ValueId oTray(kroBin.eTrayValue);
      m_mapTrays.emplace(kroBin.wBinId, std::make_pair(oTray, GetTrayName(oTray, true)));
    }
  } catch (...) {
    m_fLoading = false;
    throw;
  }
  m_fTrayListBuilt = !m_mapTrays.empty();
  m_fLoading = false;
}

void TrayHandler::SetMsTrayId(DataModelIds::tagValueEnum eTray, unsigned int uiMsTrayId, const CXString& krcsName) {
  SetMsTrayId(ValueId(eTray), uiMsTrayId, krcsName);
}

void TrayHandler::SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId, const CXString& krcsName) {
  CXString csName = krcsName;
  if (csName.IsEmpty() && m_pStringLoader != nullptr) {
    csName = m_pStringLoader->GetStringForValue(kroTray.GetValueEnum());
  }
  m_mapTrays.erase(uiMsTrayId);
  m_mapTrays.emplace(uiMsTrayId, std::make_pair(kroTray, csName));
  m_fTrayListBuilt = true;
}

void TrayHandler::ClearTrayMappings() {
  m_mapTrays.clear();
  m_vMappingEntries.clear();
  m_fTrayListBuilt = false;
  m_dwMappingChecksum = 0;
}

void TrayHandler::ClearTrayMap() {
  m_mapTrays.clear();
  m_fTrayListBuilt = false;
}

// ---------------------------------------------------------------------------
// Names and media types

CXString TrayHandler::DisplayStringOfValue(DataModelIds::tagValueEnum eValue) {
  CXString csText;
  if (m_pStringLoader != nullptr) csText = m_pStringLoader->GetStringForValue(eValue);
  if (csText.IsEmpty() && ValueId::DoesValueIdExist(eValue)) csText = ValueId(eValue).GetDisplayString();
  return csText;
}

CXString TrayHandler::GetTrayName(const ValueId& kroTray, bool fIgnoreMapping) {
  if (!fIgnoreMapping) {
    for (auto it = m_vMappingEntries.rbegin(); it != m_vMappingEntries.rend(); ++it) {
      if (it->eTrayValue != kroTray.GetValueEnum()) continue;
      if (it->szBinName[0] != 0) return CXString(it->szBinName);
      break;
    }
  }
  for (const auto& kroTray2 : m_mapTrays) {
    if (kroTray2.second.first != kroTray) continue;
    if (!kroTray2.second.second.IsEmpty()) return kroTray2.second.second;
    break;
  }
  if (m_pStringLoader == nullptr) return CXString();
  DM::tagValueEnum eShown = kroTray.GetValueEnum();
  ValueId oMediaType;
  if (TrayValueOfKeyword(DM::FEAT_MEDIA_TYPE, TrayKeywordOf(eShown), oMediaType)) {
    const DM::tagValueEnum eMediaType = GetTrayMediaType(kroTray);
    if (eMediaType != DM::VAL_UNSPECIFIED) eShown = eMediaType;
  }
  CXString csName = DisplayStringOfValue(eShown);
  if (csName.IsEmpty()) csName = m_pStringLoader->LoadStringW(kuiGenericTrayNameId);
  return csName;
}

CXString TrayHandler::GetTrayName(unsigned int uiMsTrayId) {
  if (uiMsTrayId != 0) {
    for (const _tag_InputBinRec& kroEntry : m_vMappingEntries) {
      if (kroEntry.wBinId == uiMsTrayId) return CXString(kroEntry.szBinName);
    }
    const auto it = m_mapTrays.find(uiMsTrayId);
    if (it != m_mapTrays.end()) return it->second.second;
  }
  auto* poFeatures = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatures != nullptr) {
    const OdqUniquePtr<CapabilitiesNode> apoCapabilities =
        poFeatures->GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY))
            .GetCapabilities();
    if (apoCapabilities && apoCapabilities->IsRequired()) return DisplayStringOfValue(DM::VAL_MEDIA_AUTOMATIC);
  }
  return m_pStringLoader != nullptr ? m_pStringLoader->LoadStringW(kuiGenericTrayNameId) : CXString();
}

DataModelIds::tagValueEnum TrayHandler::GetTrayMediaType(const ValueId& kroTray) {
  LoadTraysOnce();
  const CXString csKeyword = TrayKeywordOf(kroTray.GetValueEnum());
  ValueId oMediaType;
  if (!TrayValueOfKeyword(DM::FEAT_MEDIA_TYPE, csKeyword, oMediaType)) return DM::VAL_UNSPECIFIED;
  const DM::tagValueEnum eValueRet = oMediaType.GetValueEnum();
  if (eValueRet >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) {
    ORDAN_CHECK_FAIL_(Assert, "eValueRet < VAL_FIRST_DYNAMIC_ENUM_VALUE", true,
                      u"%s caused a dynamic ValueId to be generated for FEAT_MEDIA_TYPE", csKeyword.GetLpcwstr());
    return DM::VAL_UNSPECIFIED;
  }
  return eValueRet;
}

void TrayHandler::UpdateTraysWithMediaTypes() {
  if (m_pDataModelFeatureServices == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "m_pDataModelFeatureServices", true);
    return;
  }
  // The model's capabilities manager, handed over with its feature services
  // (their own accessor is the model's).
  if (m_pCapabilitiesManager == nullptr || m_pStringLoader == nullptr) return;
  CapabilitiesManager& roCapabilities = *m_pCapabilitiesManager;
  if (roCapabilities.IsSupported(SettingIdentifier(DM::FEAT_PCL_PAPER_SOURCE_COL), true, true)) return;
  ProductData* poProductData = m_pStringLoader->GetProductDataPointer();
  if (poProductData == nullptr) {
    if (!m_oProductData.IsInitialized()) {
      m_oProductData.Initialize(m_hPrinter, CXString(), ProductData::MT_INI_MODEL_ID, CXString());
    }
    poProductData = &m_oProductData;
  }
  if (!poProductData->IsMediaTypeInTraysAllowed()) return;

  std::vector<ValueId> vMediaTypes;
  vMediaTypes.reserve(64);
  roCapabilities.GetSupportedValues(
      SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), vMediaTypes);
  std::vector<ValueId> vTrays;
  for (const ValueId& kroMediaType : vMediaTypes) {
    if (kroMediaType.GetValueEnum() >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) continue;
    const CXString csKeyword = TrayKeywordOf(kroMediaType.GetValueEnum());
    ValueId oTray;
    if (TrayValueOfKeyword(DM::FEAT_INPUT_TRAY, csKeyword, oTray)) {
      vTrays.push_back(oTray);
    } else {
      ORDAN_CHECK_FAIL_(Assert, "false", true,
                        u"%s does not exist in the FEAT_INPUT_TRAYS_COL - please update the ValueDictionary!",
                        csKeyword.GetLpcwstr());
    }
  }
  if (!vTrays.empty()) {
    roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_TRAY_NAME),
                                        vTrays, true);
    roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), vTrays,
                                        true);
  }

  m_fTrayListBuilt = false;
  m_mapTrays.clear();
  LoadTrayMappings();
  if (!m_vMappingEntries.empty()) {
    std::vector<ValueId> vSupported;
    roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), vSupported);
    std::erase_if(m_vMappingEntries, [&](const _tag_InputBinRec& kroEntry) {
      return std::find(vSupported.begin(), vSupported.end(), ValueId(kroEntry.eTrayValue)) == vSupported.end();
    });
  }
}
