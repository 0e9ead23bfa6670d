// What the UI plug-in's build adds to the DEVMODE strategies' base: the
// translation between value-table rows and the core driver's property-sheet
// selections, the printer's bin numbers and the value tables made at run
// time. Compiled into dlgplug only.
#include <cstring>

#include "CXString.h"
#include "ExceptionClasses.h"
#include "MSDeviceCapabilities.h"
#include "MsDevmodeBase.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "Printer.h"
#include "Spooler.h"
#include "ValueId.h"

using DataModelIds::tagFeatureEnum;

namespace {

constexpr LONG klFirstValueNumber = 5002;
constexpr LONG klLastValueNumber = 21000;
// The probe DEVMODE of the platform's bin query: version 0x0401, 220 bytes,
// only the media type set, to a value no driver uses.
constexpr WORD kwProbeSpecVersion = 0x0401;
constexpr WORD kwProbeSize = 220;
constexpr DWORD kdwProbeMediaTypeField = 0x02000000u;
constexpr DWORD kdwProbeMediaType = 0xBAADF00Du;

}  // namespace

LONG MsDevmodeBase::GetFeatureValueFromOptitemSelValue_Helper(tagFeatureEnum eFeature, LONG lSel,
                                                             bool fAsValueEnum) {
  const MsDmValueRow* kpTable = GetDmValueTable_Helper(eFeature);
  if (kpTable == nullptr) return lSel;
  for (const MsDmValueRow* pRow = kpTable; pRow->pszDisplayName != nullptr; ++pRow) {
    if (pRow->lPosition == lSel) return fAsValueEnum ? pRow->lValueEnum : pRow->lDmValue;
  }
  X_THROW(ExceptionMicrosoftDevmodeValueMappingFailed, u"GetFeatureValueFromOptitemSelValue_Helper() failed for %s, %u",
          GetFeatureName(eFeature).GetLpcwstr(), DWORD(lSel));
}

LONG MsDevmodeBase::GetOptitemSelValueFromFeatureValue_Helper(tagFeatureEnum eFeature, LONG lValue,
                                                             bool fIsValueEnum) {
  const MsDmValueRow* kpTable = GetDmValueTable_Helper(eFeature);
  if (kpTable == nullptr) return lValue;
  for (const MsDmValueRow* pRow = kpTable; pRow->pszDisplayName != nullptr; ++pRow) {
    if ((fIsValueEnum ? pRow->lValueEnum : pRow->lDmValue) == lValue) return pRow->lPosition;
  }
  const CXString kcsFeature = GetFeatureName(eFeature);
  if (lValue == DataModelIds::VAL_UNSPECIFIED) {
    X_THROW(ExceptionMicrosoftDevmodeValueMappingFailed,
            u"GetOptitemSelValueFromFeatureValue_Helper() failed for Feature: %s = VAL_UNSPECIFIED.  VAL_UNSPECIFIED "
            u"is not a valid value for this feature!",
            kcsFeature.GetLpcwstr());
  }
  if (lValue >= klFirstValueNumber && lValue <= klLastValueNumber) {
    const CXString kcsValue =
        ValueId(static_cast<DataModelIds::tagValueEnum>(lValue)).GetDumpDisplayString(false);
    X_THROW(ExceptionMicrosoftDevmodeValueMappingFailed,
            u"GetOptitemSelValueFromFeatureValue_Helper() failed for Feature: %s, %s", kcsFeature.GetLpcwstr(),
            kcsValue.GetLpcwstr());
  }
  X_THROW(ExceptionMicrosoftDevmodeValueMappingFailed,
          u"GetOptitemSelValueFromFeatureValue_Helper() failed for Feature: %s, Value=%u (Value is a %s)",
          kcsFeature.GetLpcwstr(), DWORD(lValue), fIsValueEnum ? u"ValueEnum" : u"Dm Value");
}

std::vector<WORD> MsDevmodeBase::GetInputBinIds() {
  std::vector<WORD> vBins;
  {
    MSDeviceCapabilities oCaps;
    if (SUCCEEDED(oCaps.GetInputBinIdCachedDeviceCapabilitiesVector(m_hPrinter, vBins)) && !vBins.empty()) {
      return vBins;
    }
  }
  X_DEBUG_MSG(DebugMessageCategories::devmode,
              u"GetInputBinIdCachedDeviceCapabilitiesVector failed, falling back to ::DeviceCapabilities()");
  vBins.clear();
  Printer oPrinter;
  const auto* l_pPrnInfo5 = static_cast<const PRINTER_INFO_5W*>(oPrinter.GetPrinterInfo(m_hPrinter, 5));
  if (l_pPrnInfo5 == nullptr) {
    X_ASSERT(l_pPrnInfo5,
             u"MsDevmodeBase::GetInputBinIds(): Fallback for DC_BINS:  Get PRINTER_INFO_5 FAILED! Cannot get GPD input "
             u"bin list!");
    return vBins;
  }
  DEVMODEW oProbe;
  std::memset(&oProbe, 0, sizeof(oProbe));
  oProbe.dmSpecVersion = kwProbeSpecVersion;
  oProbe.dmSize = kwProbeSize;
  oProbe.dmFields = kdwProbeMediaTypeField;
  oProbe.dmMediaType = kdwProbeMediaType;
  const int kiCount = DeviceCapabilitiesW(l_pPrnInfo5->pPrinterName, l_pPrnInfo5->pPortName, DC_BINS, nullptr, &oProbe);
  if (kiCount <= 0) return vBins;
  vBins.assign(size_t(kiCount), 0);
  // The bins may change between the two calls: the driver is told the room.
  const int kiWritten = plat::DeviceCapabilitiesWithRoom(l_pPrnInfo5->pPrinterName, l_pPrnInfo5->pPortName, DC_BINS,
                                                        reinterpret_cast<LPWSTR>(vBins.data()),
                                                        DWORD(vBins.size() * sizeof(WORD)), &oProbe);
  if (kiWritten <= 0) {
    vBins.clear();
  } else if (size_t(kiWritten) < vBins.size()) {
    vBins.resize(size_t(kiWritten));
  }
  return vBins;
}

MsDmValueRow* MsDevmodeBase::CreateOwnedDmValueTable(size_t cRows) {
  std::shared_ptr<MsDmValueRow[]> shpTable(new MsDmValueRow[cRows + 1]());
  m_vOwnedValueTables.push_back(shpTable);
  return shpTable.get();
}
