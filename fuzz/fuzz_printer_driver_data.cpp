// Printer-data and driver-information bytes through the spooler stand-in's
// seam: the device feature readers, the CRC tag, "xBaseDriverCaps" and the
// installation state over values of any type and length, and the repair of
// damaged level-6 driver information over arbitrary structures. A model
// written here judges each answer; the sanitizers judge the reads.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CXString.h"
#include "ExceptionClasses.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "Registry.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"

namespace {

using fuzzsupport::Input;

// Set once and shared by all inputs of the process. Printer data written for one input is still
// stored at the next, so Values writes each value before reading it.
HANDLE g_hPrinter = nullptr;

void SetUp() {
  fuzzsupport::MakePlatformRoot("printer-driver-data", true);
  // The length is given because the constructor would otherwise stop at the first zero: ten
  // characters of path and the two zeros that end a multi-string list make 12.
  g_hPrinter = fuzzsupport::AddPrinterWithDriver(u"Fuzz", u"Fuzz Driver", u"C:\\D\\PABCD1234.gpd",
                                                 std::u16string(u"C:\\D\\a.dll\0\0", 12), std::u16string());
}

// An odd last byte is dropped: 5 bytes give 2 units.
std::u16string Units(const std::vector<uint8_t>& data) {
  std::u16string units(data.size() / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), data.data(), units.size() * 2);
  return units;
}

void Write(LPCWSTR pszValue, DWORD dwType, std::vector<uint8_t>& data) {
  CHECK(SetPrinterDataExW(g_hPrinter, u"PrinterDriverData", pszValue, dwType, data.data(), DWORD(data.size())) == 0);
}

void Values(DWORD dwType, std::vector<uint8_t>& data) {
  Write(u"V", dwType, data);
  const std::u16string units = Units(data);
  PrintDriver oDriver;

  const CXString csText = PrintDriver::GetDeviceFeatureValueString(g_hPrinter, u"V");
  const std::u16string text(csText.GetLpcwstr(), size_t(csText.GetLength()));
  CHECK(text == (dwType == REG_SZ ? units.substr(0, units.find(u'\0')) : std::u16string()));

  const std::vector<CXString> vList = oDriver.GetDeviceFeatureValueStrings(g_hPrinter, u"V");
  std::vector<std::u16string> model;
  if (dwType == REG_MULTI_SZ) {
    for (size_t i = 0; i < units.size() && units[i] != 0;) {
      // The units "a", 0, "b", 0, 0 give "a" and "b"; an empty string ends the list. If the last
      // terminator is absent, find gives npos and min brings the end back to the size.
      const size_t end = std::min(units.find(u'\0', i), units.size());
      model.push_back(units.substr(i, end - i));
      i = end + 1;
    }
  }
  CHECK(vList.size() == model.size());
  for (size_t i = 0; i < model.size(); ++i)
    CHECK(std::u16string(vList[i].GetLpcwstr(), size_t(vList[i].GetLength())) == model[i]);

  DWORD dwModel = 0;
  // Little-endian: the bytes 01 02 00 00 give 513. Bytes after the fourth are ignored, and a
  // shorter value or another type counts as 0.
  if (dwType == REG_DWORD && data.size() >= 4) dwModel = data[0] | data[1] << 8 | data[2] << 16 | DWORD(data[3]) << 24;
  CHECK(oDriver.GetDeviceFeatureValueDWORD(g_hPrinter, u"V") == dwModel);
  // The flag is true when the word reads as 0, so also for a short value or one of another type.
  CHECK(oDriver.GetDeviceFeatureValueBOOL(g_hPrinter, u"V") == (dwModel == 0));

  // The CRC tag over the same bytes.
  Printer oPrinter(g_hPrinter);
  const bool fRead = oPrinter.GetPrinterData(u"V") != nullptr;
  CHECK(fRead == !data.empty());
  const BYTE* pTagged = oPrinter.GetCrc32PrinterDataPtr();
  const bool fMatches = data.size() >= 4 && fuzzsupport::ModelCrc32(data.data() + 4, data.size() - 4) ==
                                                (data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24);
  // The first four bytes are the little-endian checksum of the rest. A value of exactly four bytes
  // is judged against the checksum of no bytes, and a match then has size 0.
  CHECK((pTagged != nullptr) == fMatches);
  if (fMatches) CHECK(oPrinter.GetCrc32PrinterDataSize() == data.size() - 4);

  // The stored base-driver word: used when it fits 8 bytes and is not 0.
  Write(u"xBaseDriverCaps", dwType, data);
  ULONGLONG ullStored = 0;
  // Read from the last byte down, so the first is the lowest: 01 02 gives 0x0201. An empty value
  // or one of 9 bytes leaves 0, which means DRVCAP_BASE_UNIDRV.
  if (data.size() <= 8)
    for (size_t i = data.size(); i-- > 0;) ullStored = ullStored << 8 | data[i];
  CHECK(PrintDriver().GetBaseDriverTypeFromDriverInfo2(g_hPrinter) == (ullStored != 0 ? ullStored : DRVCAP_BASE_UNIDRV));

  Write(u"xInstallCompleted", dwType, data);
  const unsigned short usState = PrintDriver().GetInstallationStateFromHandle(g_hPrinter);
  // Whatever was stored, the answer has exactly one of the six lowest bits set.
  CHECK(usState == 1 || usState == 2 || usState == 4 || usState == 8 || usState == 16 || usState == 32);
}

// Damaged level-6 information: repaired only inside the buffer.
void DriverInfo(std::vector<uint8_t>& data) {
  SpoolerSeamAnswerDriverInfo(6, data.data(), DWORD(data.size()), ERROR_INVALID_DATA);
  PrintDriver oDriver;
  try {
    const auto* pInfo = static_cast<const DRIVER_INFO_6W*>(oDriver.GetDriverInfo(g_hPrinter, 6));
    CHECK(pInfo != nullptr && oDriver.GetDriverInfoSize() == data.size());
    CHECK(pInfo->pszProvider == nullptr);
    const BYTE* pBegin = static_cast<const BYTE*>(oDriver.GetDriverInfoPtr());
    const BYTE* pName = reinterpret_cast<const BYTE*>(pInfo->pName);
    // The range is tested before the first character is read, so a pointer outside the buffer
    // fails the check without being followed.
    CHECK(pName >= pBegin && pName < pBegin + data.size() && pName[0] == '?');
  } catch (const ExceptionPrintDriverFailure&) {
  }
  // Reached after a repair and after a refusal alike, so the planted answer does not last into the
  // next input.
  SpoolerSeamReset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kReady = (SetUp(), true);
  (void)kReady;
  Input in{data, size};
  const uint8_t mode = in.Byte();
  // Taken in both modes, so the payload starts at the same offset. The bytes 00 07 choose Values
  // with type 7, REG_MULTI_SZ.
  const DWORD dwType = in.Byte() % 12;
  std::vector<uint8_t> bytes(in.p, in.p + std::min<size_t>(in.n, 4096));
  if (mode % 2 == 0)
    Values(dwType, bytes);
  else
    DriverInfo(bytes);
  return 0;
}
