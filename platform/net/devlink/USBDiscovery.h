#pragma once
// devlink's USB printers: the devices of the system's USB tree (sysfs) with
// a printer-class interface (class 7). Each gives a record of discovery type
// 0: the product text as model, device and display name, the serial number
// as USB match key and "USB\VID_vvvv&PID_pppp\serial" as USB identity key.
#include <string>
#include <vector>

#include "PlatnetExport.h"
#include "PrintingDevice.h"

class PLATNET_API USBDiscovery {
 public:
  // The connected USB printers, in the order of the tree's names.
  static std::vector<PrintingDevice> DiscoverDevices();
  // Test seam: the USB tree is read from this folder (the layout of
  // /sys/bus/usb/devices); empty returns to the system's.
  static void SetDeviceTreeForTesting(const std::string& krstrFolder);
};
