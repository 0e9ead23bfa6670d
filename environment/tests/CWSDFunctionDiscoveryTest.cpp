/*
 * Tests the lookup of a network device's address by its identity through CWSDFunctionDiscovery,
 * with a fake set of discovered instances in place of the network. The instances are installed
 * before the object is initialized and asked. An IP property gives the address directly, and
 * otherwise the host is cut out of the XAddrs URL. The last test covers an empty network, a
 * property read that fails half way, and the object's reference counting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWSDFunctionDiscovery.h"
#include "FunctionDiscovery.h"
#include "LastError.h"
#include "TestText.h"

namespace {

using ordantest::Str;

plat::DiscoveredProperty Text(const PROPERTYKEY& krKey, const char16_t* psz) { return {krKey, {psz}, false}; }

class CWSDFunctionDiscoveryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    plat::SetFunctionDiscoveryInstancesForTesting({});
    // The largest index stands for no failing read, so a failure set by one test does not reach
    // the next.
    plat::SetFunctionDiscoveryStoreFailureForTesting(0xFFFFFFFFu);
  }
  // The answer for the device "urn:uuid:1" holding these properties.
  static std::pair<bool, std::u16string> Lookup(const plat::DiscoveredInstance& krInstance) {
    plat::DiscoveredInstance instance = krInstance;
    instance.insert(instance.begin(), Text(PKEY_PNPX_GlobalIdentity, u"urn:uuid:1"));
    // Another device comes first, so the lookup has to match the identity and cannot just take the
    // first instance.
    plat::SetFunctionDiscoveryInstancesForTesting({{Text(PKEY_PNPX_GlobalIdentity, u"urn:uuid:other")}, instance});
    auto* p = new CWSDFunctionDiscovery;
    EXPECT_EQ(S_OK, p->Initialize());
    CXString csAddress;
    const bool f = p->GetIPFromUUID(CXString(u"urn:uuid:1"), csAddress);
    // A count of zero shows that neither Initialize nor the lookup left a reference behind.
    EXPECT_EQ(0u, p->Release());
    return {f, Str(csAddress)};
  }
};

TEST_F(CWSDFunctionDiscoveryTest, TheAddressComesFromTheIpPropertyElseTheXAddrsHost) {
  const PROPERTYKEY kIp = PKEY_PNPX_IpAddress, kX = PKEY_PNPX_XAddrs;
  // The host runs from the double slash to the next colon or slash, or between brackets for IPv6.
  // With nothing after the host there is no end mark, and the lookup fails.
  struct Case {
    const char* name;
    plat::DiscoveredInstance properties;
    bool found;
    // Compared on failure too: a blank IP property answers false yet leaves its three blanks in
    // the output.
    std::u16string address;
  } cases[] = {
      {"IPv4 host and port", {Text(kX, u"http://10.0.0.5:5357/ws")}, true, u"10.0.0.5"},
      {"IPv6 literal", {Text(kX, u"http://[fe80::1]:5357/x")}, true, u"fe80::1"},
      {"host name", {Text(kX, u"http://printer.corp:80/ws")}, true, u"printer.corp"},
      {"backslashes", {Text(kX, u"\\\\host\\share")}, true, u"host"},
      {"no //", {Text(kX, u"http:10.0.0.5/ws")}, false, u""},
      {"nothing after the host", {Text(kX, u"http://10.0.0.5")}, false, u""},
      {"an IP property wins", {Text(kIp, u"192.168.1.9"), Text(kX, u"http://10.0.0.5/ws")}, true, u"192.168.1.9"},
      {"a vector's first IP", {{kIp, {u"192.168.1.7", u"fe80::7"}, true}}, true, u"192.168.1.7"},
      {"a blank IP and no XAddrs", {Text(kIp, u"   ")}, false, u"   "},
      {"an IP of another kind", {{kIp, {}, false}, Text(kX, u"http://10.0.0.6/")}, true, u"10.0.0.6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [fFound, strAddress] = Lookup(c.properties);
    EXPECT_EQ(c.found, fFound);
    EXPECT_EQ(c.address, strAddress);
  }
}

TEST_F(CWSDFunctionDiscoveryTest, NoInstanceOrAFailedStoreGivesWhatWasReadOrNothing) {
  plat::SetFunctionDiscoveryInstancesForTesting({});
  auto* p = new CWSDFunctionDiscovery;
  ASSERT_EQ(S_OK, p->Initialize());
  CXString csAddress;
  EXPECT_FALSE(p->GetIPFromUUID(CXString(u"urn:uuid:none"), csAddress));
  p->Release();
  // The walk stops at a failing read and keeps what came before it.
  plat::SetFunctionDiscoveryStoreFailureForTesting(2);
  const auto [fFound, strAddress] =
      Lookup({Text(PKEY_PNPX_XAddrs, u"http://10.0.0.8/"), Text(PKEY_PNPX_IpAddress, u"9.9.9.9")});
  EXPECT_TRUE(fFound);
  EXPECT_EQ(u"10.0.0.8", strAddress);
  // The object answers only for its two interfaces.
  auto* q = new CWSDFunctionDiscovery;
  void* pv = nullptr;
  EXPECT_EQ(S_OK, q->QueryInterface(IID_IFunctionDiscoveryNotification, &pv));
  EXPECT_EQ(E_NOINTERFACE, q->QueryInterface(IID_IFunctionDiscovery, &pv));
  // The successful QueryInterface added a reference and the refused one did not, so two releases
  // bring the count to zero.
  EXPECT_EQ(1u, q->Release());
  EXPECT_EQ(0u, q->Release());
}

}  // namespace
