// The SNMP status's three text conversions (tray names, media types, media
// colours) over untrusted UTF-16 text; the first byte picks the conversion.
// Each answers unspecified or a value the dictionary holds, and the letter
// case of ASCII letters never changes the answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DeviceStatusSnmp.h"
#include "FuzzSupport.h"
#include "ValueId.h"

namespace {

class FuzzSnmpStatus : public DeviceStatusSNMP {
 public:
  FuzzSnmpStatus() : DeviceStatusSNMP(nullptr, CXString(), CXString(), 0) {}
  bool Update() override { return false; }
  bool GetLDAPServerData() override { return false; }
  DataModelIds::tagValueEnum Convert(int iWhich, const std::u16string& krstr) {
    const CXString kcs(krstr.c_str());
    switch (iWhich) {
      case 0:
        return ConvertSNMPTrayIdToTrayId(kcs);
      case 1:
        return ConvertSNMPTypeToTrayType(kcs);
      default:
        return ConvertSNMPColorToTrayColor(kcs);
    }
  }
};

std::u16string AsciiCase(std::u16string str, bool fUpper) {
  for (char16_t& c : str) {
    if (fUpper && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (!fUpper && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return str;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = fuzzsupport::MakePlatformRoot("snmp-text-conversions", false);
  if (size == 0) return 0;
  const int kiWhich = data[0] % 3;
  std::u16string str = fuzzsupport::Utf16LE(data + 1, size - 1);
  // A text ends at its first NUL, as the device's would.
  const size_t kiNul = str.find(u'\0');
  if (kiNul != std::u16string::npos) str.resize(kiNul);
  static FuzzSnmpStatus s_o;
  const DataModelIds::tagValueEnum ke = s_o.Convert(kiWhich, str);
  CHECK(ke == DataModelIds::VAL_UNSPECIFIED || ValueId::DoesValueIdExist(ke));
  CHECK(s_o.Convert(kiWhich, AsciiCase(str, true)) == ke);
  CHECK(s_o.Convert(kiWhich, AsciiCase(str, false)) == ke);
  return 0;
}
