// The user's stored tray mapping as any process may have written it. The
// first byte picks how the rest is stored: bit 0 clear, the rest is the
// uncompressed buffer, stored compressed with its true checksum (bit 1 set:
// a wrong one), so that the entry reader sees almost every input; bit 0 set,
// the rest after four checksum bytes is stored as the "TrayMappings" value
// itself. A load may hand out only the whole entries the bytes hold, names
// cut to their field, and what it accepted must save and load back the same.
#include <cstdint>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "CXString.h"
#include "Crc32.h"
#include "DeviceCapabilityRecords.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "Printer.h"
#include "TrayHandler.h"

namespace {

using namespace TrayMappingFormat;

HANDLE g_hPrinter = nullptr;

void SetUp() {
  fuzzsupport::MakePlatformRoot("tray-mappings", true);
  g_hPrinter = fuzzsupport::AddPrinterWithDriver(u"Fuzz", u"Fuzz Driver", u"C:\\D\\PABCD1234.gpd",
                                                 std::u16string(u"C:\\D\\a.dll\0\0", 12), std::u16string());
}

void Store(const ByteBuffer& krbufValue, DWORD dwCrc) {
  Printer oPrinter(g_hPrinter);
  oPrinter.DeletePrinterData(g_hPrinter, kszTrayMappings);
  CHECK(oPrinter.SetPrinterData(g_hPrinter, kszTrayMappings, 3, const_cast<BYTE*>(krbufValue.getLpbyte()),
                                krbufValue.getDword()) ||
        krbufValue.getDword() == 0);
  CHECK(oPrinter.SetPrinterData(g_hPrinter, kszTrayMappingCrc, 4, &dwCrc, 4));
}

struct Loaded {
  bool fAccepted;
  std::vector<_tag_InputBinRec> vEntries;
  std::u16string strEmulation;
};

Loaded Load() {
  TrayHandler oHandler(nullptr, nullptr, g_hPrinter, nullptr);
  Loaded oLoaded;
  oLoaded.fAccepted = oHandler.LoadTrayMappings();
  oLoaded.vEntries = oHandler.GetMappingEntries();
  oLoaded.strEmulation = oHandler.GetMappingDriverEmulation().GetLpcwstr();
  CHECK(oLoaded.fAccepted || oLoaded.vEntries.empty());
  for (const _tag_InputBinRec& kro : oLoaded.vEntries) {
    CHECK(std::u16string(kro.szBinName).size() <= kcchEntryName - 1);
  }
  CHECK(oLoaded.strEmulation.size() <= kcchEmulation - 1);
  return oLoaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kfReady = (SetUp(), true);
  (void)kfReady;
  if (size == 0) return 0;
  const uint8_t bMode = data[0];
  ++data, --size;
  if ((bMode & 1) == 0) {
    ByteBuffer oMapping(data, DWORD(size));
    ByteBuffer oSealed(oMapping);
    DevCapsRecords::WriteDword(oSealed.getLpbyte(), oSealed.getDword(), kofsChecksum, 0);
    DWORD dwCrc = Crc32::GetCrc(oSealed.getLpbyte(), oSealed.getDword(), kdwTrayMappingCrcStart);
    if ((bMode & 2) != 0) dwCrc ^= 0x80000000u;
    ByteBuffer oCabinet;
    if (size != 0) CabCompressedBuffer::CompressBuffer(oMapping.getLpbyte(), oMapping.getDword(), oCabinet, -1);
    Store(oCabinet, dwCrc);
    const Loaded oLoaded = Load();
    const DWORD dwWhole = size < kcbHeader ? 0 : DWORD((size - kcbHeader) / kcbEntry);
    const DWORD dwCount = DevCapsRecords::ReadDword(data, DWORD(size), kofsCount);
    const bool fIntact = size >= kcbHeader && DevCapsRecords::ReadDword(data, DWORD(size), kofsVersion) == 1 &&
                         (bMode & 2) == 0;
    CHECK(oLoaded.fAccepted == fIntact);
    if (!fIntact) return 0;
    CHECK(oLoaded.vEntries.size() == std::min(dwCount, dwWhole));
    // What was accepted saves and loads back the same.
    TrayHandler oWriter(nullptr, nullptr, g_hPrinter, nullptr);
    oWriter.GetMappingEntries() = oLoaded.vEntries;
    CHECK(oWriter.SaveTrayMappings(CXString(oLoaded.strEmulation.c_str())));
    const Loaded oAgain = Load();
    CHECK(oAgain.fAccepted);
    CHECK(oAgain.strEmulation == oLoaded.strEmulation);
    CHECK(oAgain.vEntries.size() == oLoaded.vEntries.size());
    for (size_t i = 0; i < oAgain.vEntries.size(); ++i) {
      CHECK(oAgain.vEntries[i].wBinId == oLoaded.vEntries[i].wBinId);
      CHECK(oAgain.vEntries[i].eTrayValue == oLoaded.vEntries[i].eTrayValue);
      CHECK(std::u16string(oAgain.vEntries[i].szBinName) == std::u16string(oLoaded.vEntries[i].szBinName));
    }
  } else {
    fuzzsupport::Input oInput{data, size};
    DWORD dwCrc = 0;
    for (int i = 0; i < 4; ++i) dwCrc |= DWORD(oInput.Byte()) << (8 * i);
    Store(ByteBuffer(oInput.p, DWORD(oInput.n)), dwCrc);
    Load();
  }
  return 0;
}
