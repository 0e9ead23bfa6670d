#pragma once
// devlink's USB printers: the devices of the system's USB tree (sysfs) with
// a printer-class interface (class 7). Each gives a record of discovery type
// 0: the product text as model, device and display name, the serial number
// as USB match key and "USB\VID_vvvv&PID_pppp\serial" as USB identity key.
#include <string>
#include <utility>
#include <vector>

#include "PlatnetExport.h"
#include "PrintingDevice.h"

// The base of devlink's USB classes.
class PLATNET_API USBUtilities {
 public:
  USBUtilities() = default;
  USBUtilities(const USBUtilities&) = default;
  USBUtilities& operator=(const USBUtilities&) = default;
  virtual ~USBUtilities();
};

// A USB printer's port: its one text copies and assigns with the object.
class PLATNET_API USBPrint : public USBUtilities {
 public:
  USBPrint() = default;
  explicit USBPrint(std::u16string strPort) : m_strPort(std::move(strPort)) {}
  const std::u16string& GetPort() const { return m_strPort; }

 private:
  std::u16string m_strPort;
};

// The status a USB printer answers: a plain record of 80 bytes that
// copies whole.
struct USBStatus {
  unsigned char abData[80] = {};
};
static_assert(sizeof(USBStatus) == 80, "the USB status record's size");

class PLATNET_API USBDiscovery : public USBUtilities {
 public:
  // The connected USB printers, in the order of the tree's names.
  static std::vector<PrintingDevice> DiscoverDevices();
  // Test seam: the USB tree is read from this folder (the layout of
  // /sys/bus/usb/devices); empty returns to the system's.
  static void SetDeviceTreeForTesting(const std::string& krstrFolder);
};
