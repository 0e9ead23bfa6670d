#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "CIPAddress.h"

namespace {

TEST(CIPAddressTest, TheVersionNamesTheKindOfAddress) {
  const struct {
    const char16_t* pszText;
    int iVersion;
  } kaCases[] = {
      {u"192.168.1.20", 1},
      {u"  10.0.0.1 ", 1},
      {u"255.255.255.255", 1},
      {u"256.1.1.1", 0},  // not an IPv4 address
      {u"1.2.3", 0},
      {u"fe80::1", 2},
      {u"2001:db8::8a2e:370:7334", 2},
      {u"[2001:db8::1]", 2},
      {u"fe80::1%eth0", 2},
      {u"fe80::1%", 0},
      {u"::ffff:192.0.2.1", 2},
      {u"00:1B:44:11:3A:B7", 0},
      {u"00-1B-44-11-3A-B7", 0},
      {u"printhost.example.com", 0},
      {u"h\u00f6st", 0},
      {u"", -1},
      {u"   ", -1},
      {nullptr, -1},
  };
  for (size_t i = 0; i < std::size(kaCases); ++i) {
    const auto& kroCase = kaCases[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(kroCase.iVersion, CIPAddress(kroCase.pszText).GetIPVer());
  }
}

TEST(CIPAddressTest, ALongTextIsNoIpAddress) {
  const std::u16string kstrLong = u"1.2.3.4" + std::u16string(100, u' ') + u"x";
  EXPECT_EQ(0, CIPAddress(kstrLong.c_str()).GetIPVer());
  EXPECT_EQ(u"10.0.0.1", CIPAddress(u" 10.0.0.1\t").GetAddressText());
}

}  // namespace

namespace {

// The system's answer is one IPv4 address of this host or nothing; the seam
// replaces it until cleared.
TEST(CIPAddressTest, TheHostInterfaceIsOneIpv4AddressOrNothing) {
  const std::u16string kstrSystem = CIPAddress::GetSingleIPv4HostInterface();
  if (!kstrSystem.empty()) {
    EXPECT_EQ(CIPAddress(kstrSystem.c_str()).GetIPVer(), CIPAddress::IPV_4);
    EXPECT_NE(kstrSystem.rfind(u"127.", 0), 0u) << "not a loopback address";
  }
  for (const char16_t* psz : {u"10.1.20.255", u""}) {
    CIPAddress::SetHostInterfaceForTesting(psz);
    EXPECT_EQ(CIPAddress::GetSingleIPv4HostInterface(), psz);
  }
  CIPAddress::ClearHostInterfaceForTesting();
  EXPECT_EQ(CIPAddress::GetSingleIPv4HostInterface(), kstrSystem);
}

}  // namespace
