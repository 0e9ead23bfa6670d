#pragma once
// What the paper-size tests and their fuzz target share: the DEVMODE's four
// paper bits, its form name as text, and the printer's device setting that
// turns the spreadsheet form-id fallback on or off.
#include <algorithm>
#include <string>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesRawList.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "Devmode.h"
#include "Printer.h"

namespace devmodepaper {

constexpr DWORD kPaperBits = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME;

inline std::u16string FormNameOf(const DEVMODEW& krDm) {
  return std::u16string(krDm.dmFormName, std::find(krDm.dmFormName, krDm.dmFormName + CCHFORMNAME, u'\0'));
}

// The name cut to the field, the rest of the field cleared.
inline void SetFormName(DEVMODEW& rDm, const std::u16string& krName) {
  std::fill(rDm.dmFormName, rDm.dmFormName + CCHFORMNAME, u'\0');
  std::copy_n(krName.begin(), std::min<size_t>(krName.size(), CCHFORMNAME), rDm.dmFormName);
}

inline void SaveSpreadsheetFormIdFallback(HANDLE hPrinter, bool fOn) {
  AttributeBytesIndexedList oList;
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_EXCEL_FORMID_FALLBACK), AttributeBytesBooleanValue(fOn));
  AttributeBytesRawList oRaw;
  oRaw.ImportFromIndexedList(oList);
  Printer oPrinter(hPrinter);
  DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
}

}  // namespace devmodepaper
