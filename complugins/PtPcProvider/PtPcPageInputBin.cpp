#include "PtPcPageInputBin.h"

#include <algorithm>

#include "Application.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "ComBstr.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "MSDeviceCapabilities.h"
#include "MsCachedDeviceCapabilities.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanPtProvider.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "PrintTicketXmlDocument.h"
#include "Printer.h"
#include "PrivateOptionName.h"
#include "PtPcPageMediaSize.h"
#include "ValueId.h"
#include "XDevmode.h"

namespace DM = DataModelIds;

namespace {

constexpr HRESULT khrInputBinNotFound = static_cast<HRESULT>(0x80070490);
constexpr SHORT ksAutoSelectBin = 7;  // DMBIN_AUTO

PrintSchemaOptionMapping AsRow(const InputBinDataEntry& kroEntry) {
  PrintSchemaOptionMapping oRow;
  oRow.csDisplayName = kroEntry.csDisplayName;
  oRow.eModelValue = kroEntry.eModelValue;
  oRow.csPrintSchemaName = kroEntry.csPrintSchemaName;
  oRow.fKeyword = kroEntry.fKeyword;
  return oRow;
}

}  // namespace

PtPcPageInputBin::PtPcPageInputBin(OrdanPtProvider* poProvider)
    : PtPcFeature(poProvider), m_fInputBinDataBuilt(false) {}

PtPcPageInputBin::~PtPcPageInputBin() = default;

void PtPcPageInputBin::NameTray(DM::tagValueEnum eValue, CXString& rcsName, bool& rfKeyword) {
  if (eValue == DM::VAL_UNSPECIFIED || eValue == DM::VAL_MEDIA_AUTOMATIC) {
    rcsName = u"AutoSelect";
    rfKeyword = true;
  } else if (eValue == DM::VAL_MEDIA_MANUAL) {
    rcsName = u"Manual";
    rfKeyword = true;
  } else {
    rcsName = MakePrivateOptionName(ValueId(eValue).GetAsQtsyString());
    rfKeyword = false;
  }
}

std::vector<InputBinDataEntry> PtPcPageInputBin::BuildInputBinList(
    const std::vector<_tag_BinEnumPair>& kvInputBinEnumPairs, const std::vector<CXString>& kvInputBinNames,
    bool fPrintConnector, bool fEnvelopeTrayInstalled, bool fInserterInstalled) {
  const std::vector<_tag_BinEnumPair>& vInputBinEnumPairs = kvInputBinEnumPairs;
  const std::vector<CXString>& vInputBinNames = kvInputBinNames;
  X_ASSERT(
      vInputBinEnumPairs.size() == vInputBinNames.size(),
      u"Mismatch in number of input bin IDs and names from DeviceCapabilities.  This should never occur when "
      u"using a DataModel in the PTPC, but might occur without one.");
  const size_t kcTrays = std::min(vInputBinEnumPairs.size(), vInputBinNames.size());
  std::vector<InputBinDataEntry> vTrays;
  vTrays.reserve(kcTrays);
  for (size_t n = 0; n < kcTrays; ++n) {
    const LONG klValue = static_cast<LONG>(vInputBinEnumPairs[n].eTrayValue);
    if (fPrintConnector && ((klValue == DM::VAL_MEDIA_ENVELOPE && !fEnvelopeTrayInstalled) ||
                            (klValue == DM::VAL_MEDIA_WRAP_COVER_INSERTER && !fInserterInstalled)))
      continue;
    // A stored list may name a tray this model never defined: it has no
    // name to publish, and the other trays still do.
    if (klValue != DM::VAL_UNSPECIFIED && klValue != DM::VAL_MEDIA_AUTOMATIC && klValue != DM::VAL_MEDIA_MANUAL &&
        !ValueId::DoesValueIdExist(static_cast<DM::tagValueEnum>(klValue))) {
      X_UNREACHABLE(u"The device capabilities list the tray %ld, which the model does not define; it is left out.",
                    static_cast<long>(klValue));
      continue;
    }
    InputBinDataEntry oEntry;
    oEntry.csDisplayName = vInputBinNames[n];
    oEntry.eModelValue = static_cast<DM::tagValueEnum>(klValue);
    oEntry.wBinNumber = vInputBinEnumPairs[n].wBinId;
    NameTray(oEntry.eModelValue, oEntry.csPrintSchemaName, oEntry.fKeyword);
    vTrays.push_back(oEntry);
  }
  return vTrays;
}

const std::vector<InputBinDataEntry>& PtPcPageInputBin::GetInputBinDeviceCapabilitiesAndPrintSchemaMappings(
    MsCachedDeviceCapabilities& roCached) {
  if (m_fInputBinDataBuilt) return m_vInputBinData;
  m_vInputBinData.clear();
  const HANDLE hPrinter = GetProvider()->GetPrinterHandle();
  const std::vector<_tag_BinEnumPair> kvPairs = roCached.GetCachedBinEnumPairs(hPrinter);
  const std::vector<CXString> kvNames = roCached.GetCachedBinNames(hPrinter);
  // With no trays the next call asks again.
  m_fInputBinDataBuilt = std::min(kvPairs.size(), kvNames.size()) != 0;
  m_vInputBinData = BuildInputBinList(kvPairs, kvNames, Application::IsCallingApplicationUniveralPrintAPP(),
                                      IsEnvelopeTrayInstalled(), IsInserterInstalled());
  return m_vInputBinData;
}

bool PtPcPageInputBin::IsInstalledOption(LONG lFeature, LONG lInstalledValue) {
  try {
    Printer oPrinter(GetProvider()->GetPrinterHandle());
    DeviceSettingsManager oDeviceSettings(oPrinter);
    AttributeBytesIndexedList oInstalled;
    if (!oDeviceSettings.GetCollectionFromAttributeBytes(
            AttributeBytesFeatureId(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), oInstalled))
      return false;
    bool fFound = false;
    const LONG klValue = oInstalled.GetOptionValue(AttributeBytesFeatureId(lFeature), &fFound);
    return fFound && klValue == lInstalledValue;
  } catch (const OrdanException&) {
    // Settings that cannot be read count as not installed.
    return false;
  }
}

bool PtPcPageInputBin::IsEnvelopeTrayInstalled() {
  return IsInstalledOption(DM::FEAT_INSTALLABLE_ENVELOPE_TRAY_ACTUAL, DM::VAL_INSTALLABLE_ENVELOPE_TRAY_ACTUAL_INSTALLED);
}

bool PtPcPageInputBin::IsInserterInstalled() {
  return IsInstalledOption(DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL, DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_INSTALLED);
}

std::vector<InputBinDataEntry> PtPcPageInputBin::CopyOfInputBinData() {
  std::unique_ptr<MsCachedDeviceCapabilities> apoCached =
      PtPcPageMediaSize::MakeCallDeviceCapabilitiesView(*GetProvider());
  return GetInputBinDeviceCapabilitiesAndPrintSchemaMappings(*apoCached);
}

HRESULT PtPcPageInputBin::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                  PrintTicketXmlDocument& /*roPrintTicket*/,
                                                  DEVMODEW* /*pDevmode*/) {
  const std::vector<InputBinDataEntry> vInputBinData = CopyOfInputBinData();
  if (vInputBinData.size() == 0) {
    X_ASSERT(vInputBinData.size() != 0,
             u"PtPcPageInputBin::UpdatePrintCapabilities(): Call to get cached capabilites returned 0 input "
             u"bins.  "
             u"Failed!");
    return E_FAIL;
  }
  const bool fSkipEnvelope =
      !IsEnvelopeTrayInstalled() && Application::IsCallingApplicationUniveralPrintAPP();
  PrintSchemaOptionMappingTable vTable;
  for (const InputBinDataEntry& kroEntry : vInputBinData) {
    if (fSkipEnvelope && kroEntry.csPrintSchemaName.CompareNoCase(u"envelope") == 0) continue;
    vTable.push_back(AsRow(kroEntry));
  }
  PtPcSchema::PublishPickOneFeature(roCapabilities, u"PageInputBin",
                                    PtPcSchema::LoadProductString(*GetProvider(), 1569), vTable);
  return S_OK;
}

HRESULT PtPcPageInputBin::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket,
                                                      DEVMODEW* pDevmode) {
  if (pDevmode == nullptr) return E_INVALIDARG;
  CComBSTR bstrFeature = PtPcSchema::AllocateString(u"PageInputBin");
  CComBSTR bstrOption, bstrPrefix;
  if (roPrintTicket.GetFeatureOption(bstrFeature, &bstrOption, &bstrPrefix) == khrInputBinNotFound)
    return S_OK;
  const std::vector<InputBinDataEntry> vInputBinData = CopyOfInputBinData();
  if (vInputBinData.size() == 0) {
    X_ASSERT(
        vInputBinData.size() != 0,
        u"PtPcPageInputBin::ConvertPrintTicketToDevmode(): Call to get cached capabilites returned 0 input "
        u"bins.  Failed!");
    return S_OK;
  }
  SHORT sBin = ksAutoSelectBin;
  bool fFound = false;
  for (const InputBinDataEntry& kroEntry : vInputBinData) {
    if (!PtPcSchema::OptionMatchesRow(roPrintTicket, bstrOption, bstrPrefix, AsRow(kroEntry))) continue;
    sBin = static_cast<SHORT>(kroEntry.wBinNumber);
    fFound = true;
    break;
  }
  if (!fFound) {
    X_DEBUG_MSG(
        DebugMessageCategories::ptpcdll,
        u"PageInputBin value, %s%s, from the PrintTicket does not match any input bin known to the "
        u"PrintTicketProvider. Feature cannot be written to devmode - will write 'autoselect' instead.",
        bstrPrefix.Length() != 0 ? static_cast<LPCWSTR>(bstrPrefix) : u"",
        bstrOption.Length() != 0 ? static_cast<LPCWSTR>(bstrOption) : u"");
  }
  pDevmode->dmDefaultSource = sBin;
  return S_OK;
}

HRESULT PtPcPageInputBin::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket,
                                                      XDevmode& roXDevmode) {
  const std::vector<InputBinDataEntry> vInputBinData = CopyOfInputBinData();
  if (vInputBinData.size() == 0) {
    X_ASSERT(
        vInputBinData.size() != 0,
        u"PtPcPageInputBin::ConvertDevmodeToPrintTicket(): Call to get cached capabilites returned 0 input "
        u"bins.  Failed!");
    return E_FAIL;
  }
  const DEVMODEW* pDm = roXDevmode.GetPPublicDevmode();
  if (pDm == nullptr) return E_INVALIDARG;
  bool fFound = false;
  for (const InputBinDataEntry& kroEntry : vInputBinData) {
    if (kroEntry.wBinNumber != static_cast<WORD>(pDm->dmDefaultSource)) continue;
    PtPcSchema::WriteTicketOption(roPrintTicket, u"PageInputBin", AsRow(kroEntry));
    fFound = true;
    break;
  }
  // clang-format off
  X_ASSERT(fFound || pDm->dmDefaultSource==7,
           u"Input Bin, %u, from devmode does not match any input tray any value supported by this printer. "
           u"Feature will set to auto-select in the PrintTicket.",
           static_cast<unsigned>(static_cast<WORD>(pDm->dmDefaultSource)));
  // clang-format on
  return S_OK;
}
