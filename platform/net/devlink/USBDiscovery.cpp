#include "USBDiscovery.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

std::mutex& TreeMutex() {
  static std::mutex s_oMutex;
  return s_oMutex;
}
std::string& TreeFolder() {
  static std::string s_str;
  return s_str;
}

// The first line of a sysfs attribute, at most 255 bytes, as UTF-8 units
// widened one byte each (the attributes are ASCII in practice).
std::u16string Attribute(const std::filesystem::path& krpath, const char* pszName) {
  std::ifstream oFile(krpath / pszName);
  std::string str;
  if (!oFile || !std::getline(oFile, str)) return {};
  if (str.size() > 255) str.resize(255);
  while (!str.empty() && (str.back() == '\r' || str.back() == ' ')) str.pop_back();
  return std::u16string(str.begin(), str.end());
}

}  // namespace

void USBDiscovery::SetDeviceTreeForTesting(const std::string& krstrFolder) {
  std::lock_guard<std::mutex> oLock(TreeMutex());
  TreeFolder() = krstrFolder;
}

std::vector<PrintingDevice> USBDiscovery::DiscoverDevices() {
  std::string strFolder;
  {
    std::lock_guard<std::mutex> oLock(TreeMutex());
    strFolder = TreeFolder().empty() ? "/sys/bus/usb/devices" : TreeFolder();
  }
  std::vector<std::string> vInterfaces;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(strFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string strName = it->path().filename().string();
    // Interfaces are named "<device>:<configuration>.<interface>".
    if (strName.find(':') != std::string::npos && Attribute(it->path(), "bInterfaceClass") == u"07")
      vInterfaces.push_back(strName);
  }
  std::sort(vInterfaces.begin(), vInterfaces.end());
  std::vector<PrintingDevice> vDevices;
  std::vector<std::string> vSeen;
  for (const std::string& krstrInterface : vInterfaces) {
    const std::string strDevice = krstrInterface.substr(0, krstrInterface.find(':'));
    if (std::find(vSeen.begin(), vSeen.end(), strDevice) != vSeen.end()) continue;
    vSeen.push_back(strDevice);
    const std::filesystem::path pathDevice = std::filesystem::path(strFolder) / strDevice;
    PrintingDevice oDevice;
    oDevice.m_iDiscoveryType = PrintingDevice::DISCOVERY_USB;
    oDevice.m_strModelName = Attribute(pathDevice, "product");
    oDevice.m_strDeviceName = oDevice.m_strModelName;
    oDevice.m_strDisplayName = oDevice.m_strModelName;
    oDevice.m_strUsbMatchKey = Attribute(pathDevice, "serial");
    oDevice.m_strUsbIdentityKey = u"USB\\VID_" + Attribute(pathDevice, "idVendor") + u"&PID_" +
                                  Attribute(pathDevice, "idProduct") + u"\\" + oDevice.m_strUsbMatchKey;
    vDevices.push_back(std::move(oDevice));
  }
  return vDevices;
}

USBUtilities::~USBUtilities() = default;
