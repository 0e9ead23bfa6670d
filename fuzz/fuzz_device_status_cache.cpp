// The cached device status ("XDeviceStatus") as another process may have
// stored it, through the reader; the first byte picks the data-service or
// SNMP product. A record either reads whole or leaves the records as they
// were; what reads writes back and reads again to the same records. The
// rest of the bytes are also taken as a data-service answer for the LDAP
// reader, which only reads documents with the answer's root element.
#include <cstddef>
#include <cstdint>

#include "ByteBuffer.h"
#include "DeviceStatusQlnk.h"
#include "FuzzSupport.h"
#include "devicestatus.h"

namespace {

class FuzzStatus : public DeviceStatus {
 public:
  FuzzStatus() : DeviceStatus(0) { InitializeLDAPData(); }
  ~FuzzStatus() override { ShutDownThreads(); }
  bool Update() override { return false; }
  bool GetLDAPServerData() override { return false; }
  void Succeeded() { m_bBidiSuccessStatus = true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = fuzzsupport::MakePlatformRoot("device-status-cache", false);
  if (size == 0) return 0;
  ByteBuffer buf;
  buf.assign(data + 1, data + size);
  FuzzStatus o;
  o.Succeeded();
  const bool kfRead = o.UnpackCachedDataBytes(buf);
  if (!kfRead) CHECK(o.GetAlerts().empty() && o.GetTrays().empty() && o.GetDeviceLocation().IsEmpty());
  if (kfRead && o.GetQlnkAnswer().empty()) {
    ByteBuffer bufAgain;
    CHECK(o.ProvideCacheDataBytes(bufAgain));
    FuzzStatus oAgain;
    CHECK(oAgain.UnpackCachedDataBytes(bufAgain));
    CHECK(oAgain.GetAlerts().size() == o.GetAlerts().size());
    CHECK(oAgain.GetTrays().size() == o.GetTrays().size());
    CHECK(oAgain.GetDeviceLocation().Compare(o.GetDeviceLocation().GetLpcwstr()) == 0);
  }
  if ((data[0] & 1) != 0) {
    DeviceStatusQlnk oQlnk(nullptr, 0, false);
    const bool kfAnswer = buf.getAsStringValueFromAnsiBuffer().Find(u"<GetPrinterElementsResponse") >= 0;
    try {
      const bool kfLdap = oQlnk.UpdateLDAPServerDataWithQlnkDataXML(buf);
      if (!kfAnswer) CHECK(!kfLdap);
    } catch (const std::exception&) {
      CHECK(kfAnswer);  // only a parse of an answer may fail
    }
  }
  return 0;
}
