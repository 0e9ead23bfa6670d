#include "PlugAndPlay.h"

#include <map>
#include <mutex>

#include "Identity.h"
#include "LastError.h"
#include "Spooler.h"
#include "SpoolerInternal.h"
#include "WideString.h"

namespace {

struct Device {
  std::u16string queue;
  std::u16string driver;
  std::u16string port;
  bool known = false;
};

std::mutex g_lock;
std::map<std::u16string, Device> g_devices;
DWORD g_installs = 0;
DWORD g_reenumerations = 0;
int g_machineToken = 0;
constexpr DEVINST kRoot = 1;

}  // namespace

BOOL UpdateDriverForPlugAndPlayDevicesW(HWND, LPCWSTR HardwareId, LPCWSTR FullInfPath, DWORD, BOOL* bRebootRequired) {
  if (bRebootRequired != nullptr) *bRebootRequired = FALSE;
  Device device;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    ++g_installs;
    if (HardwareId == nullptr || FullInfPath == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // Installing a device's driver is for administrators.
    if (!plat::Identity::Current().IsAdministrator()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    auto it = g_devices.find(HardwareId);
    if (it == g_devices.end() || !it->second.known) {
      SetLastError(DWORD(ERROR_NO_SUCH_DEVINST));
      return FALSE;
    }
    device = it->second;
  }
  if (!device.queue.empty()) {
    PRINTER_INFO_2W info{};
    info.pPrinterName = device.queue.data();
    info.pDriverName = device.driver.data();
    info.pPortName = device.port.data();
    // The platform's device installer makes the queue, not the caller.
    platspool::AsSpooler installer;
    if (HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info))) ClosePrinter(h);
  }
  return TRUE;
}

CONFIGRET CM_Connect_MachineW(LPCWSTR UNCServerName, HMACHINE* phMachine) {
  if (phMachine == nullptr || (UNCServerName != nullptr && UNCServerName[0] != 0)) return CR_FAILURE;
  *phMachine = &g_machineToken;
  return CR_SUCCESS;
}

CONFIGRET CM_Disconnect_Machine(HMACHINE hMachine) { return hMachine == &g_machineToken ? CR_SUCCESS : CR_FAILURE; }

CONFIGRET CM_Locate_DevNode_ExW(DEVINST* pdnDevInst, LPCWSTR pDeviceID, DWORD, HMACHINE hMachine) {
  if (pdnDevInst == nullptr || hMachine != &g_machineToken || (pDeviceID != nullptr && pDeviceID[0] != 0))
    return CR_FAILURE;
  *pdnDevInst = kRoot;
  return CR_SUCCESS;
}

CONFIGRET CM_Reenumerate_DevNode_Ex(DEVINST dnDevInst, DWORD, HMACHINE hMachine) {
  if (dnDevInst != kRoot || hMachine != &g_machineToken) return CR_FAILURE;
  std::lock_guard<std::mutex> guard(g_lock);
  ++g_reenumerations;
  for (auto& entry : g_devices) entry.second.known = true;
  return CR_SUCCESS;
}

namespace plat {

void PlugInDeviceForTesting(const std::u16string& hardwareId, const std::u16string& queueName,
                            const std::u16string& driverName, const std::u16string& portName) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_devices[hardwareId] = Device{queueName, driverName, portName, false};
}

void ResetPlugAndPlayForTesting() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_devices.clear();
  g_installs = 0;
  g_reenumerations = 0;
}

DWORD PlugAndPlayInstallCallsForTesting() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_installs;
}

DWORD PlugAndPlayReenumerationsForTesting() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_reenumerations;
}

}  // namespace plat
