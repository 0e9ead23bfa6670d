// The simulated device services: a registered device answers by its
// address, any other address does not answer.
#include <gtest/gtest.h>

#include "XSkelby.h"

namespace {

class XSkelbyTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ClearSimulatedDeviceServicesForTesting(); }
  void TearDown() override { plat::ClearSimulatedDeviceServicesForTesting(); }
};

TEST_F(XSkelbyTest, ARegisteredDeviceAnswersByItsAddressAndNoOtherDoes) {
  const plat::SimulatedDeviceService koPasscode{true, true};
  const plat::SimulatedDeviceService koOpen{true, false};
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

}  // namespace
