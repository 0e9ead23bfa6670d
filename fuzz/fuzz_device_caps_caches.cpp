// The device-capability caches as another process may have stored them: the
// first byte picks the stored value (its top bit: with the printer's current
// forms and custom-size checksums written in, so that a paper value can
// pass), the rest are its bytes. Every index is
// validated in every mode and every reader runs; none may read past the
// bytes, hand out more records than they hold (at most 374 papers) or a name
// longer than its field less one unit.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DeviceCapabilitiesStandInPrinter.h"
#include "DeviceCapabilitiesTestDouble.h"
#include "DeviceCapabilityRecords.h"
#include "FuzzSupport.h"
#include "MSDeviceCapabilities.h"
#include "PlatformProcess.h"

namespace {

using namespace DevCapsRecords;

const LPCWSTR kapszValues[] = {kszCapsFlags,       kszFormsDatabase,    kszPaperCaps,       kszBinCaps,
                               kszMediaCaps,       kszMediaColor,       kszPrintQualityLevel, kszStaplingOptions,
                               kszHolePunchOptions, kszBindFoldOptions, kszMediaReady,      kszDependentFilesCaps,
                               kszDevCaps,         kszStaple,           kszResolutions};
const WORD kawIndexes[] = {DC_PAPERS, DC_PAPERSIZE, DC_MINEXTENT, DC_BINS, DC_DUPLEX, DC_BINNAMES, DC_ENUMRESOLUTIONS,
                           DC_FILEDEPENDENCIES, DC_PAPERNAMES, DC_COPIES, DC_MEDIAREADY, DC_STAPLE, DC_COLORDEVICE,
                           DC_MEDIATYPES, ODQ_DC_MEDIACOLORDATA, ODQ_DC_BIND_FOLD_OPTIONS_DATA,
                           ODQ_DC_PAPER_DATABASE, ODQ_DC_ENUMRESOLUTIONS, ODQ_DC_VALIDATE_COMMON_CACHES};
HANDLE khPrinter = nullptr;

DWORD WholeRecords(DWORD cbValue, DWORD cbHeader, DWORD cbRecord) {
  return cbValue < cbHeader ? 0 : (cbValue - cbHeader) / cbRecord;
}

void CheckNames(const std::vector<_tag_MediaIdName>& krv, DWORD dwMost) {
  CHECK(krv.size() <= dwMost);
  for (const auto& kro : krv) CHECK(kro.csName.GetLength() <= 63);
}

void CheckNames(const std::vector<_tag_OptionValueName>& krv, DWORD dwMost) {
  CHECK(krv.size() <= dwMost);
  for (const auto& kro : krv) CHECK(kro.csName.GetLength() <= 63);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("devcaps", true);
  // In the spooler the printer's storage is written directly.
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  khPrinter = devcapstest::AddDevcapsPrinter(u"Fuzz Printer", u"LPT1:", u"Model A", INSTALLSTATE_COMPLETED);
  if (khPrinter == nullptr) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 200000) return 0;
  const LPCWSTR kpszValue = kapszValues[(data[0] & 0x7F) % std::size(kapszValues)];
  const DWORD cbValue = DWORD(size - 1);
  devcapstest::ResetDouble();
  MSDeviceCapabilities oCaps;
  oCaps.Initialize(khPrinter, 2, false);
  oCaps.DeleteCaches();
  ByteBuffer bufValue(data + 1, cbValue);
  if ((data[0] & 0x80) != 0 && cbValue >= 12) {
    WriteDword(bufValue.getLpbyte(), cbValue, kofsPaperFormsCrc, oCaps.ComputeFormsDatabaseCrc());
    WriteDword(bufValue.getLpbyte(), cbValue, kofsPaperCustomCrc, oCaps.ComputeCustomPaperSizesCrc());
  }
  oCaps.SetCache(kpszValue, &bufValue);

  for (WORD wIndex : kawIndexes) {
    for (DWORD dwMode = 0; dwMode < 3; ++dwMode) {
      const HRESULT hr = oCaps.ValidateCache(wIndex, dwMode);
      CHECK(hr == S_OK || hr == E_FAIL);
    }
    (void)oCaps.DoesCacheExistForCapability(wIndex);
  }
  const DWORD dwFlags = oCaps.GetStoredCapsFlags();
  CHECK(dwFlags == 0 || (kpszValue == kszCapsFlags && cbValue == 4));

  std::vector<CXString> vNames;
  std::vector<_tag_InputBinRec> vBins;
  oCaps.GetInputBinNamesCachedDeviceCapabilitiesVector(khPrinter, vNames);
  oCaps.GetInputBinDataCachedDeviceCapabilitiesVector(khPrinter, vBins);
  const DWORD dwBins = kpszValue == kszBinCaps ? WholeRecords(cbValue, kcbListHeader, kcbBinRecord) : 0;
  CHECK(vNames.size() <= dwBins && vBins.size() <= dwBins);
  for (const CXString& krcs : vNames) CHECK(krcs.GetLength() <= 23);
  for (const _tag_InputBinRec& kro : vBins) CHECK(std::char_traits<char16_t>::length(kro.szBinName) <= 23);

  std::vector<_tag_MediaIdName> vMedia;
  oCaps.GetMediaTypeCachedDeviceCapabilitiesVector(khPrinter, vMedia);
  CheckNames(vMedia, kpszValue == kszMediaCaps ? WholeRecords(cbValue, kcbListHeader, kcbNamedIdRecord) : 0);
  vMedia.clear();  // a reader that fails leaves the vector as it was
  oCaps.GetMediaColorCachedDeviceCapabilitiesVector(khPrinter, vMedia);
  CheckNames(vMedia, kpszValue == kszMediaColor ? WholeRecords(cbValue, kcbListHeader, kcbNamedIdRecord) : 0);
  std::vector<_tag_OptionValueName> vOptions;
  const DWORD dwOptions = WholeRecords(cbValue, kcbListHeader, kcbOptionRecord);
  oCaps.GetPrintQualityLevelCachedDeviceCapabilitiesVector(khPrinter, vOptions);
  CheckNames(vOptions, kpszValue == kszPrintQualityLevel ? dwOptions : 0);
  vOptions.clear();
  oCaps.GetStaplingOptionsCachedDeviceCapabilitiesVector(khPrinter, vOptions);
  CheckNames(vOptions, kpszValue == kszStaplingOptions ? dwOptions : 0);
  vOptions.clear();
  oCaps.GetHolePunchOptionsCachedDeviceCapabilitiesVector(khPrinter, vOptions);
  CheckNames(vOptions, kpszValue == kszHolePunchOptions ? dwOptions : 0);
  vOptions.clear();
  oCaps.GetBindFoldOptionsCachedDeviceCapabilitiesVector(khPrinter, vOptions);
  CheckNames(vOptions, kpszValue == kszBindFoldOptions ? dwOptions : 0);

  // The paper count of any stored paper value stays within its bytes and 374.
  const DWORD dwPapers = ClampedRecordCount(data + 1, cbValue, kcbPaperHeader, kofsPaperCount, kcbPaperRecord,
                                            kdwMaxPaperRecords);
  CHECK(dwPapers <= kdwMaxPaperRecords && (dwPapers == 0 || kcbPaperHeader + dwPapers * kcbPaperRecord <= cbValue));
  WCHAR aszName[kcchPaperName];
  if (cbValue >= kcbPaperHeader + kcbPaperRecord) {
    CHECK(CopyNameField(data + 1 + kcbPaperHeader + kofsPaperRecName, kcchPaperName, aszName) <= 63);
  }
  return 0;
}
