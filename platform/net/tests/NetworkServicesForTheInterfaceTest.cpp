// What the interface asks of devlink before it opens an address, reaches for
// help on the internet or checks a LAN fax passcode.
#include <gtest/gtest.h>

#include "CIPAddress.h"
#include "NetworkInterfaces.h"
#include "XSkelby.h"

namespace {

TEST(CIPAddressUrlTest, OnlyABareIPv6HostGetsBrackets) {
  // Brackets go round the host alone: scheme, user part, path and query keep their places, as
  // admin@ and ?x=1 show. A host already in brackets is left as it is, and a colon in the path, as
  // in /a:b, does not make the host IPv6.
  struct Case {
    const char16_t* pwzUrl;
    const char16_t* pwzExpected;
  } const kaCases[] = {
      {u"http://fe80::1/status", u"http://[fe80::1]/status"},
      {u"https://2001:db8::7", u"https://[2001:db8::7]"},
      {u"http://admin@fe80::1?x=1", u"http://admin@[fe80::1]?x=1"},
      {u"http://[fe80::1]/status", u"http://[fe80::1]/status"},
      {u"http://192.168.0.9/status", u"http://192.168.0.9/status"},
      {u"http://printer.example/a:b", u"http://printer.example/a:b"},
      {u"fe80::1", u"[fe80::1]"},
      {u"", u""},
  };
  for (const Case& c : kaCases) EXPECT_EQ(CIPAddress::WrapIPv6URLIfNeeded(c.pwzUrl), c.pwzExpected);
}

TEST(NetworkInterfacesTest, TheSeamFixesTheAnswer) {
  NetworkInterfaces::SetInternetAccessForTesting(0);
  EXPECT_FALSE(NetworkInterfaces::CanUserAccessInternet());
  NetworkInterfaces::SetInternetAccessForTesting(1);
  EXPECT_TRUE(NetworkInterfaces::CanUserAccessInternet());
  // The setting is static and would outlast the test, so the forced 1 is replaced before leaving.
  NetworkInterfaces::SetInternetAccessForTesting(-1);
}

TEST(XSkelbyPasscodeTest, OnlyTheDevicesPasscodeIsValid) {
  plat::ClearSimulatedDeviceServicesForTesting();
  plat::SimulatedDeviceService oDevice{true, true, u"2468"};
  // The device is a local registered by its address, so the registration is cleared before the
  // test returns.
  plat::SetSimulatedDeviceServiceForTesting(u"10.0.0.5", &oDevice);
  XSkelby o(u"10.0.0.5", false);
  EXPECT_TRUE(o.IsPasswordValid(u"2468"));
  EXPECT_FALSE(o.IsPasswordValid(u"2469"));
  EXPECT_FALSE(o.IsPasswordValid(nullptr));
  XSkelby oNobody(u"10.0.0.6", false);
  EXPECT_FALSE(oNobody.IsPasswordValid(u"2468"));
  // The status tells a device that did not answer from a wrong passcode, since both make the check
  // return false.
  EXPECT_EQ(oNobody.GetStatus(), XSkelby::STATUS_NO_ANSWER);
  plat::ClearSimulatedDeviceServicesForTesting();
}

}  // namespace
