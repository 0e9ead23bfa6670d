// The simulated device services: a registered device answers by its
// address, any other address does not answer.
#include <gtest/gtest.h>

#include "XSkelby.h"

namespace {

// Checks what XSkelby reports about simulated devices that are registered with plat by address.
// Registrations and the question and request counters outlive an XSkelby object, so the fixture
// clears them around every test; otherwise the exact counts expected below would include another
// test's traffic.
class XSkelbyTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ClearSimulatedDeviceServicesForTesting(); }
  void TearDown() override { plat::ClearSimulatedDeviceServicesForTesting(); }
};

TEST_F(XSkelbyTest, ARegisteredDeviceAnswersByItsAddressAndNoOtherDoes) {
  const plat::SimulatedDeviceService koPasscode{true, true};
  const plat::SimulatedDeviceService koOpen{true, false};
  // Set to require a passcode while not ready, so its row shows that a device that is down reports
  // no passcode requirement.
  const plat::SimulatedDeviceService koDown{false, true};
  plat::SetSimulatedDeviceServiceForTesting(u"10.0.0.5", &koPasscode);
  plat::SetSimulatedDeviceServiceForTesting(u"Printer.Corp", &koOpen);
  plat::SetSimulatedDeviceServiceForTesting(u"10.0.0.9", &koDown);
  const struct Case {
    const char16_t* pszAddress;
    bool fReady;
    bool fPasswordRequired;
  } kaCases[] = {
      {u"10.0.0.5", true, true},     {u"printer.corp", true, false}, {u"PRINTER.CORP", true, false},
      {u"10.0.0.9", false, false},   {u"10.0.0.6", false, false},    {u"", false, false},
      {u"10.0.0.5 ", false, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszAddress, c.pszAddress + std::char_traits<char16_t>::length(c.pszAddress)));
    XSkelby oDevice(c.pszAddress, true);
    EXPECT_EQ(oDevice.IsReady(), c.fReady);
    EXPECT_EQ(oDevice.GetStatus(), c.fReady ? XSkelby::STATUS_SUCCESS : XSkelby::STATUS_NO_ANSWER);
    EXPECT_EQ(oDevice.IsPasswordRequired(), c.fPasswordRequired);
  }
  // IsReady and IsPasswordRequired each count as a question and GetStatus as none: seven rows give
  // 14. This has to come before the IsReady call below, which would add to the count.
  EXPECT_EQ(plat::GetDeviceServiceQuestionsForTesting(), 2 * std::size(kaCases));
  // A device taken away no longer answers.
  plat::SetSimulatedDeviceServiceForTesting(u"10.0.0.5", nullptr);
  EXPECT_FALSE(XSkelby(u"10.0.0.5", true).IsReady());
}

TEST_F(XSkelbyTest, NothingIsAskedUntilAQuestion) {
  XSkelby oDevice(u"10.0.0.5", true);
  EXPECT_EQ(oDevice.GetStatus(), XSkelby::STATUS_SUCCESS);
  EXPECT_EQ(plat::GetDeviceServiceQuestionsForTesting(), 0u);
}

TEST_F(XSkelbyTest, TheFaxAddressBookAnswersAfterItsBusyAnswersAndOnlyWithTheRightPasscode) {
  plat::SimulatedDeviceService oDevice{true, true, u"1234"};
  oDevice.vFaxAddressBook = {{u"Ann", u"1"}, {u"Bob", u"2"}};
  oDevice.iBusyAnswers = 2;
  plat::SetSimulatedDeviceServiceForTesting(u"10.0.0.5", &oDevice);
  XSkelby o(u"10.0.0.5", true);
  // The stale entry makes the empty check meaningful: a busy answer must clear what the caller
  // passed in.
  std::vector<plat::DeviceFaxAddress> v{{u"stale", u"0"}};
  EXPECT_EQ(o.GetDeviceFaxAddressBook(v), XSkelby::STATUS_BUSY);
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(o.GetDeviceFaxAddressBook(v), XSkelby::STATUS_BUSY);
  // The two busy answers are used up, so this third request is the first to reach the passcode
  // check, and no passcode is set yet.
  EXPECT_EQ(o.GetDeviceFaxAddressBook(v), XSkelby::STATUS_ACCESS_DENIED);
  o.SetPassword(u"1234");
  ASSERT_EQ(o.GetDeviceFaxAddressBook(v), XSkelby::STATUS_SUCCESS);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].strName, u"Bob");
  EXPECT_EQ(XSkelby(u"10.0.0.6", true).GetDeviceFaxAddressBook(v), XSkelby::STATUS_NO_ANSWER);
  // Two busy, one denied, one successful and one unanswered request: the address with no device
  // counts too.
  EXPECT_EQ(plat::GetDeviceAddressBookRequestsForTesting(), 5u);
}

}  // namespace
