// The spooler stand-in's enumerations of the machine's printers, drivers,
// print processors and ports.
#include <optional>
#include <string>
#include <vector>

#include "Registry.h"
#include "Spooler.h"
#include "SpoolerInternal.h"

using namespace platspool;

namespace {

constexpr char16_t kPrintProcessorsKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Print Processors";

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

bool IsLocalName(LPCWSTR pName) { return pName == nullptr || pName[0] == 0; }

}  // namespace

BOOL AddPrintProcessorW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pPathName, LPWSTR pPrintProcessorName) {
  CountCall("AddPrintProcessorW");
  if (!IsLocalName(pName)) return Fail(ERROR_INVALID_NAME);
  if (pEnvironment != nullptr && pEnvironment[0] != 0 && Text(pEnvironment) != kEnvironment)
    return Fail(ERROR_INVALID_ENVIRONMENT);
  if (pPrintProcessorName == nullptr || pPrintProcessorName[0] == 0 || pPathName == nullptr)
    return Fail(ERROR_INVALID_PARAMETER);
  AsSpooler self;
  HKEY key = nullptr;
  const std::u16string path = std::u16string(kPrintProcessorsKey) + u"\\" + pPrintProcessorName;
  const LSTATUS status =
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return Fail(DWORD(status));
  SetText(key, u"Driver", pPathName);
  RegCloseKey(key);
  return TRUE;
}

BOOL EnumPrintProcessorsW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo, DWORD cbBuf,
                          LPDWORD pcbNeeded, LPDWORD pcReturned) {
  CountCall("EnumPrintProcessorsW");
  if (pcbNeeded == nullptr || pcReturned == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *pcbNeeded = 0;
  *pcReturned = 0;
  if (Level != 1) return Fail(ERROR_INVALID_LEVEL);
  if (!IsLocalName(pName)) return Fail(ERROR_INVALID_NAME);
  if (pEnvironment != nullptr && pEnvironment[0] != 0 && Text(pEnvironment) != kEnvironment)
    return Fail(ERROR_INVALID_ENVIRONMENT);
  AsSpooler self;
  ArrayPacker packer(sizeof(PRINTPROCESSOR_INFO_1W));
  for (const std::u16string& name : SubkeysOf(kPrintProcessorsKey)) {
    PRINTPROCESSOR_INFO_1W info{};
    packer.AddEntry(&info, {{&info.pName, name}});
  }
  return packer.Emit(pPrintProcessorInfo, cbBuf, pcbNeeded, pcReturned);
}

BOOL EnumPrinterDriversW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                         LPDWORD pcbNeeded, LPDWORD pcReturned) {
  CountCall("EnumPrinterDriversW");
  if (pcbNeeded == nullptr || pcReturned == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *pcbNeeded = 0;
  *pcReturned = 0;
  if (Level != 1 && Level != 2 && Level != 3 && Level != 6) return Fail(ERROR_INVALID_LEVEL);
  if (!IsLocalName(pName)) return Fail(ERROR_INVALID_NAME);
  const std::u16string environment = Text(pEnvironment);
  const bool fThisMachine = environment.empty() || environment == kEnvironment || environment == u"all";
  const bool fKnown = fThisMachine || environment == u"Windows NT x86" || environment == u"Windows 4.0" ||
                      environment == u"Windows IA64" || environment == u"Windows ARM64";
  if (!fKnown) return Fail(ERROR_INVALID_ENVIRONMENT);
  AsSpooler self;
  ArrayPacker packer(DriverInfoSize(Level));
  if (fThisMachine) {
    for (const std::u16string& name : SubkeysOf(kDriversKey)) {
      DRIVER_INFO_6W info{};
      DriverTexts texts;
      if (ReadDriverEntry(name, Level, info, texts)) packer.AddEntry(&info, texts);
    }
  }
  return packer.Emit(pDriverInfo, cbBuf, pcbNeeded, pcReturned);
}
