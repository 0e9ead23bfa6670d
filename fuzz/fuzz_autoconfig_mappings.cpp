// Printer data from untrusted bytes: the auto-configuration mapping file and
// the cached "XAutoConfig" and "QlnkDevCaps" values. The first byte picks
// which reader gets the rest. Nothing may escape a reader; a parse appends
// one entry per header, every entry's type is one of the seven; an unpacked
// cache never holds more records than its bytes can carry, and each cached
// answer lies inside the bytes.
#include <cstddef>
#include <cstdint>

#include "../deviceinterface/tests/DeviceInterfaceTestAccess.h"
#include "ByteBuffer.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = fuzzsupport::MakePlatformRoot("autoconfig-mappings", true);
  if (size == 0) return 0;
  ByteBuffer buf;
  buf.assign(data + 1, data + size);
  switch (data[0] % 3) {
    case 0: {
      AutoConfig oAutoConfig{CXString()};
      const std::vector<AutoConfigInfo>& krv = AutoConfigTestAccess::Parse(oAutoConfig, buf, (data[0] & 4) != 0);
      for (const AutoConfigInfo& kr : krv) {
        CHECK(kr.m_eQueryType >= 0 && kr.m_eQueryType <= 6);
        CHECK(kr.m_iMatchIndex == -1);
        CHECK(kr.m_bIsVariable == (kr.m_sKeyword.Find(u"*VAR") >= 0));
      }
      const size_t cEntries = krv.size();
      CHECK(AutoConfigTestAccess::Parse(oAutoConfig, buf, false).size() == 2 * cEntries);
      break;
    }
    case 1: {
      AutoConfig oAutoConfig{CXString()};
      CHECK(AutoConfigTestAccess::Unpack(oAutoConfig, buf));
      // Each record takes at least four bytes (two empty strings).
      CHECK(AutoConfigTestAccess::CachedEntries(oAutoConfig) * 4 <= (buf.size() < 4 ? 0 : buf.size() - 4));
      break;
    }
    default: {
      DeviceCapabilitiesQlnk oCaps;
      CHECK(QlnkTestAccess::Unpack(oCaps, buf));
      size_t cbTotal = 0;
      for (const auto& krapo : QlnkTestAccess::Cached(oCaps)) {
        CHECK(!krapo->empty());
        cbTotal += 4 + krapo->size();
      }
      CHECK(cbTotal + (buf.size() < 4 ? 0 : 4) <= buf.size());
      break;
    }
  }
  return 0;
}
