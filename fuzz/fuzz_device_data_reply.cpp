// A printer's reply of the device data service is the printer's to write:
// any bytes are read into a list element of the printer-selection panel.
// Nothing may leave, and toner levels and trays hold what a reply can give.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ByteBuffer.h"
#include "DeviceListElement.h"
#include "FuzzSupport.h"
#include "PrintingDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string s_strRoot = fuzzsupport::MakePlatformRoot("device-data-reply", false);
  // The cloud pseudo-printer of no account: its gathering asks nothing.
  static DeviceListElement* s_po = [] {
    PrintingDevice oCloud;
    oCloud.m_iDiscoveryType = PrintingDevice::DISCOVERY_CLOUD;
    oCloud.m_strDeviceName = u"Fuzz cloud";
    auto* po = new DeviceListElement(oCloud, nullptr, CXString(), CXString(u"public"), nullptr, false, false, false,
                                     true, true);
    po->WaitForGatheringThread();
    return po;
  }();
  ByteBuffer buf;
  buf.assign(data, data + size);
  s_po->ReadDeviceDataReply(buf);
  if (static_cast<size_t>(s_po->m_nTrayCount.load()) != s_po->GetTrays().size()) std::abort();
  return 0;
}
