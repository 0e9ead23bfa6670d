#pragma once
// The platform's Plug and Play driver installation and configuration
// manager, as far as printer installation uses them. Simulated: a device is
// "plugged in" by a test; the installation does not know it
// (ERROR_NO_SUCH_DEVINST) until the device tree has been re-enumerated; once
// known, installing its driver succeeds and, when the test said so, the
// platform creates the device's print queue.
#include <string>

#include "PlatformTypes.h"
#include "PlatspoolExport.h"

#ifndef ERROR_NO_SUCH_DEVINST
#define ERROR_NO_SUCH_DEVINST 0xE000020BL
#endif
#ifndef INSTALLFLAG_FORCE
#define INSTALLFLAG_FORCE 0x00000001
#endif
#ifndef CR_SUCCESS
#define CR_SUCCESS 0x00000000
#define CR_FAILURE 0x00000013
#endif

typedef DWORD CONFIGRET;
typedef DWORD DEVINST;
typedef HANDLE HMACHINE;

PLATSPOOL_API BOOL UpdateDriverForPlugAndPlayDevicesW(HWND hwndParent, LPCWSTR HardwareId, LPCWSTR FullInfPath,
                                                      DWORD InstallFlags, BOOL* bRebootRequired);
// The local machine only (a null name).
PLATSPOOL_API CONFIGRET CM_Connect_MachineW(LPCWSTR UNCServerName, HMACHINE* phMachine);
PLATSPOOL_API CONFIGRET CM_Disconnect_Machine(HMACHINE hMachine);
// A null device id locates the root of the device tree.
PLATSPOOL_API CONFIGRET CM_Locate_DevNode_ExW(DEVINST* pdnDevInst, LPCWSTR pDeviceID, DWORD ulFlags,
                                              HMACHINE hMachine);
// Makes every plugged-in device known to the installation.
PLATSPOOL_API CONFIGRET CM_Reenumerate_DevNode_Ex(DEVINST dnDevInst, DWORD ulFlags, HMACHINE hMachine);

namespace plat {
// A device with that hardware id ("USBPRINT\..."), unknown until the next
// re-enumeration; its installation adds the queue (skipped when the name is
// empty) with the driver on the port.
PLATSPOOL_API void PlugInDeviceForTesting(const std::u16string& hardwareId, const std::u16string& queueName,
                                          const std::u16string& driverName, const std::u16string& portName);
// Forgets every device; the calls counted from zero.
PLATSPOOL_API void ResetPlugAndPlayForTesting();
PLATSPOOL_API DWORD PlugAndPlayInstallCallsForTesting();
PLATSPOOL_API DWORD PlugAndPlayReenumerationsForTesting();
}  // namespace plat
