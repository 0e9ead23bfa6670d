// The device-capability caches as another process may have stored them: the
// first byte picks the stored value (its low six bits), with the printer's
// current forms and custom-size checksums written in when its top bit is set
// (so that a paper value can pass); the rest are its bytes. The spooler
// stores and answers; with bit 0x40 set an application's own fresh instance
// answers too, from the store alone (its caller counts, its second
// initialisation, its E_NOTIMPL). Every index is validated in every mode,
// every reader runs and every query index is answered, its output sized from
// the count query; none may read past the bytes, write past the output, hand
// out more records than they hold (at most 374 papers) or a name longer than
// its field less one unit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

// Every query index with the bytes one output entry takes (0: no output).
struct FuzzQueryIndex {
  WORD wCapability;
  DWORD cbEntry;
};
const FuzzQueryIndex kaoQueryIndexes[] = {
    {DC_FIELDS, 0},          {DC_PAPERS, 2},           {DC_PAPERSIZE, 8},
    {DC_PAPERNAMES, 128},    {ODQ_DC_PAPER_DATABASE, 152}, {ODQ_DC_PAPERNAMES_MULTI_SZ, 128},
    {DC_MINEXTENT, 0},       {DC_MAXEXTENT, 0},        {DC_DUPLEX, 0},
    {DC_COPIES, 0},          {DC_PRINTRATE, 0},        {DC_PRINTRATEUNIT, 0},
    {DC_PRINTERMEM, 0},      {DC_PRINTRATEPPM, 0},     {DC_COLORDEVICE, 0},
    {ODQ_DC_BINS_MAPPING_STATUS, 0}, {ODQ_DC_COLORDEVICE, 0}, {ODQ_DC_DEVICECOLLATE, 0},
    {DC_BINS, 2},            {DC_BINNAMES, 48},        {ODQ_DC_BINNAMES_MULTI_SZ, 48},
    {ODQ_DC_BINVALUEENUMPAIRS, 8}, {ODQ_DC_BINVALUEENUMS, 4}, {DC_ENUMRESOLUTIONS, 8},
    {DC_FILEDEPENDENCIES, 128}, {DC_COLLATE, 0},       {DC_MEDIAREADY, 128},
    {ODQ_DC_MEDIAREADY_MULTI_SZ, 128}, {DC_STAPLE, 0}, {DC_MEDIATYPENAMES, 128},
    {DC_MEDIATYPES, 4},      {ODQ_DC_MEDIACOLORDATA, 4}, {ODQ_DC_ENUMRESOLUTIONS, 80},
    {33, 0},                 {40, 0},                  {ODQ_DC_OPTIONS, 0},
    {ODQ_DC_FORMSDATABASE, 0},
};

// Asks the count, then the entries into an output of exactly that many,
// once with that count as the caller's and once with a smaller one.
void FuzzQueryIndexes(MSDeviceCapabilities& roCaps) {
  for (const FuzzQueryIndex& kroIndex : kaoQueryIndexes) {
    DWORD dwCount = 0;
    HRESULT hr = roCaps.DeviceCapabilitiesHandler(nullptr, khPrinter, nullptr, kroIndex.wCapability, nullptr,
                                                  nullptr, nullptr, 0xFFFFFFFFu, &dwCount);
    if (kroIndex.cbEntry == 0 || hr < 0 || dwCount == 0 || dwCount > 100000) continue;
    const size_t cbOutput = size_t(dwCount) * kroIndex.cbEntry;
    std::unique_ptr<BYTE[]> apbOutput(new BYTE[cbOutput]());
    for (const DWORD kdwCallerCount : {dwCount, dwCount / 2}) {
      DWORD dwWritten = 0;
      hr = roCaps.DeviceCapabilitiesHandler(nullptr, khPrinter, nullptr, kroIndex.wCapability, apbOutput.get(),
                                            nullptr, nullptr, kdwCallerCount, &dwWritten);
      CHECK(hr < 0 || dwWritten <= dwCount);
    }
  }
}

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
  const LPCWSTR kpszValue = kapszValues[(data[0] & 0x3F) % std::size(kapszValues)];
  const bool kfApplication = (data[0] & 0x40) != 0;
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

  std::vector<_tag_FormsInfoRec> vPapers;
  std::vector<_tag_BinEnumPair> vPairs;
  std::vector<_tag_ResolutionRec> vResolutions;
  oCaps.GetPaperDatabaseCachedDeviceCapabilitiesVector(khPrinter, vPapers);
  oCaps.GetInputBinEnumPairsCachedDeviceCapabilitiesVector(khPrinter, vPairs);
  oCaps.GetResolutionEnumsCachedDeviceCapabilitiesVector(khPrinter, vResolutions);
  CHECK(vPapers.size() <= (kpszValue == kszPaperCaps ? std::min<DWORD>(WholeRecords(cbValue, kcbPaperHeader,
                                                                                    kcbPaperRecord),
                                                                       kdwMaxPaperRecords)
                                                     : 0));
  CHECK(vPairs.size() <= dwBins);
  CHECK(vResolutions.size() <=
        (kpszValue == kszResolutions ? WholeRecords(cbValue, kcbResolutionHeader, kcbResolutionRecord) : 0));
  for (const _tag_FormsInfoRec& kro : vPapers) CHECK(std::char_traits<char16_t>::length(kro.szFormName) <= 63);
  for (const _tag_ResolutionRec& kro : vResolutions) CHECK(std::char_traits<char16_t>::length(kro.szName) <= 31);

  // The answers, from the records the readers left in memory and from the
  // store.
  FuzzQueryIndexes(oCaps);
  oCaps.ClearInMemoryCaches();
  FuzzQueryIndexes(oCaps);

  if (kfApplication) {
    plat::SetProcessKind(plat::ProcessKind::Application);
    {
      MSDeviceCapabilities oApplication;
      oApplication.Initialize(khPrinter, 2, false);
      CHECK(!oApplication.IsSpoolerContext());
      FuzzQueryIndexes(oApplication);
    }
    plat::SetProcessKind(plat::ProcessKind::Spooler);
  }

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
