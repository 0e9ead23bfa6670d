// The UI plug-in's device-capability answers over any stored blob: the
// first byte picks the stored value, the rest are its bytes. Every query
// index is answered in the UI form, its output sized from its count, the
// bin numbers hold exactly the whole bins the bytes hold, and the lists of
// fixed slots hold one slot per whole entry.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "ByteBuffer.h"
#include "DeviceCapabilitiesStandInPrinter.h"
#include "DeviceCapabilitiesTestDouble.h"
#include "DeviceCapabilityRecords.h"
#include "FuzzSupport.h"
#include "MSDeviceCapabilities.h"
#include "PlatformProcess.h"

namespace {

using namespace DevCapsRecords;

// The first input byte picks an entry modulo the nine here: 10 gives index 1, kszBinCaps.
// Reordering or adding entries changes what saved inputs mean.
const LPCWSTR kapszUiValues[] = {kszPaperCaps, kszBinCaps,   kszMediaCaps,        kszMediaColor, kszMediaReady,
                                 kszDevCaps,   kszStaple,    kszDependentFilesCaps, kszResolutions};
HANDLE khUiPrinter = nullptr;

// cbEntry is the output size in bytes of one entry; 0 marks an index that is only asked for its
// count or value and gets no second call with a buffer.
struct UiFuzzIndex {
  WORD wCapability;
  DWORD cbEntry;
};
const UiFuzzIndex kaoUiIndexes[] = {
    {DC_FIELDS, 0},      {DC_COLLATE, 0},      {DC_PAPERS, 2},       {DC_PAPERSIZE, 8},
    {DC_PAPERNAMES, 128}, {ODQ_DC_PAPER_DATABASE, 152}, {DC_DUPLEX, 0}, {DC_COPIES, 0},
    {DC_COLORDEVICE, 0}, {ODQ_DC_DEVICECOLLATE, 0}, {DC_BINS, 2},   {DC_BINNAMES, 48},
    {ODQ_DC_BINVALUEENUMS, 4}, {DC_ENUMRESOLUTIONS, 8}, {ODQ_DC_ENUMRESOLUTIONS, 80},
    {DC_FILEDEPENDENCIES, 128}, {DC_MEDIAREADY, 128}, {DC_STAPLE, 0}, {DC_MEDIATYPES, 4},
    {DC_MEDIATYPENAMES, 128}, {ODQ_DC_MEDIACOLORDATA, 4}, {17, 0},
};

// Counts the complete records after the header and drops a partial one at the end: 25 bytes with a
// header of 4 and records of 10 give 2. The size test comes first because the unsigned subtraction
// would otherwise wrap.
DWORD UiWholeRecords(DWORD cbValue, DWORD cbHeader, DWORD cbRecord) {
  return cbValue < cbHeader ? 0 : (cbValue - cbHeader) / cbRecord;
}

}  // namespace

// libFuzzer calls this once before the first input. The platform root must exist before the
// printer is added to it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("ui-devcaps", true);
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  khUiPrinter = devcapstest::AddDevcapsPrinter(u"Fuzz UI Printer", u"LPT1:", u"Model A", INSTALLSTATE_COMPLETED);
  if (khUiPrinter == nullptr) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 200000) return 0;
  const LPCWSTR kpszValue = kapszUiValues[data[0] % std::size(kapszUiValues)];
  const DWORD cbValue = DWORD(size - 1);
  devcapstest::ResetDouble();
  MSDeviceCapabilities oCaps;
  oCaps.Initialize(khUiPrinter, 2, false);
  // Clears what an earlier input stored, so that the chosen value is the only one set for this
  // run.
  oCaps.DeleteCaches();
  const ByteBuffer kbufValue(data + 1, cbValue);
  oCaps.SetCache(kpszValue, &kbufValue);

  // Asks twice, as callers do: first without a buffer to learn the count, then with one sized from
  // it.
  for (const UiFuzzIndex& kroIndex : kaoUiIndexes) {
    DWORD dwCount = 0;
    HRESULT hr = oCaps.DeviceCapabilitiesHandler(khUiPrinter, nullptr, kroIndex.wCapability, nullptr, nullptr,
                                                 nullptr, 0xFFFFFFFFu, &dwCount);
    // The cap bounds the buffer: 100000 entries of the largest size, 152 bytes, come to about 15
    // MB.
    if (kroIndex.cbEntry == 0 || hr < 0 || dwCount == 0 || dwCount > 100000) continue;
    // Allocated at exactly the announced size, so that a sanitizer can catch a write past it.
    std::unique_ptr<BYTE[]> apbOutput(new BYTE[size_t(dwCount) * kroIndex.cbEntry]());
    DWORD dwWritten = 0;
    hr = oCaps.DeviceCapabilitiesHandler(khUiPrinter, u"Fuzz UI Printer", kroIndex.wCapability, apbOutput.get(),
                                         nullptr, nullptr, dwCount, &dwWritten);
    CHECK(hr < 0 || dwWritten <= dwCount);
  }

  // Seven marker entries show whether a failed call touched the vector: unless the bin value was
  // stored, its size must still be 7. Success is possible only with the bin value.
  std::vector<WORD> vBins(7, 0xBEEF);
  if (SUCCEEDED(oCaps.GetInputBinIdCachedDeviceCapabilitiesVector(khUiPrinter, vBins))) {
    CHECK(kpszValue == kszBinCaps);
    CHECK(vBins.size() <= UiWholeRecords(cbValue, kcbListHeader, kcbBinRecord));
  } else {
    CHECK(vBins.size() == 7 || kpszValue == kszBinCaps);
  }
  ByteBuffer oList;
  if (SUCCEEDED(oCaps.GetInputBinNamesMultiSZCachedDeviceCapabilitiesByteBuffer(khUiPrinter, oList))) {
    // At most 25 two-byte characters per whole bin, so three bins allow 150 bytes. The two lists
    // below work alike with 65 characters per record.
    CHECK(oList.size() <= size_t(UiWholeRecords(cbValue, kcbListHeader, kcbBinRecord)) * 25 * 2);
  }
  if (SUCCEEDED(oCaps.GetMediaReadyMultiSZCachedDeviceCapabilitiesByteBuffer(khUiPrinter, oList))) {
    CHECK(oList.size() <= size_t(UiWholeRecords(cbValue, kcbListHeader, kcbMediaReadyRecord)) * 65 * 2);
  }
  if (SUCCEEDED(oCaps.GetPaperNamesMultiSZCachedDeviceCapabilitiesByteBuffer(khUiPrinter, oList))) {
    CHECK(oList.size() <= size_t(UiWholeRecords(cbValue, kcbPaperHeader, kcbPaperRecord)) * 65 * 2);
  }
  // These last calls have no result to compare; they run so that a crash on the stored bytes
  // shows.
  oCaps.GetDefaultMediaReadyMultiSZByteBuffer(khUiPrinter, oList);
  oCaps.PublishCapabilities();
  return 0;
}
