// The workflow's device interface of a printer: none for a printer without
// product data, whatever its device, and the provider's device data source,
// which a session's model takes, made once. That the device's restrictions
// reach a model through it, and that a printer's model has it with its
// device silent, is judged end to end on the simulated office device
// (OfficePrinterTest).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "DataSourceProviderWithDataSources.h"
#include "DeviceCapabilitiesTestPrinters.h"
#include "DeviceSettingsManager.h"
#include "DevlinkPeers.h"
#include "LoopbackHttpServer.h"
#include "Printer.h"
#include "WorkflowDeviceInterface.h"

namespace {

namespace DM = DataModelIds;

class WorkflowDeviceInterfaceTest : public devcapstest::DevcapsPrinterTest {
 protected:
  void TearDown() override {
    DevlinkPeers::ClearMappings();
    DevcapsPrinterTest::TearDown();
  }
  // The printer's device settings: how it talks to its device and the
  // address it remembers.
  void RememberDevice(DM::tagValueEnum eCommunication, const char16_t* pszAddress) {
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager oSettings(oPrinter);
    AttributeBytesIndexedList& roList = oSettings.GetAttributeBytesIndexedListRef();
    roList.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_DEVICE_BIDI_COMMUNICATION),
                             AttributeBytesOptionValue(AttributeBytesValueId(eCommunication)));
    roList.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_DEVICE_BIDI_IP_ADDRESS),
                             AttributeBytesStringValue(CXString(pszAddress)));
    oSettings.SaveUpdatedAttributeBytesIndexedList();
  }
  ordantest::LoopbackHttpServer m_oWeb;
};

TEST_F(WorkflowDeviceInterfaceTest, APrinterWithoutProductDataGetsNoneWhateverItsDevice) {
  const char16_t kszAddress[] = u"192.0.2.77";
  DevlinkPeers::MapAddressToLoopbackPort(kszAddress, m_oWeb.Port());
  const struct {
    const char* pszName;
    bool fRemember;
    DM::tagValueEnum eCommunication;
  } kaCases[] = {
      // The port is a parallel port: no address.
      {"no address", false, DM::VAL_DEVICE_BIDI_COMMUNICATION_MANUAL},
      {"bidirectional communication off", true, DM::VAL_DEVICE_BIDI_COMMUNICATION_OFF},
      // Nothing answers SNMP at the address: no device is identified.
      {"no device at the address", true, DM::VAL_DEVICE_BIDI_COMMUNICATION_MANUAL},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    if (c.fRemember) RememberDevice(c.eCommunication, kszAddress);
    EXPECT_EQ(WorkflowDeviceInterface::Create(m_hPrinter), nullptr);
    DataSourceProviderWithDataSources oProvider;
    EXPECT_EQ(oProvider.PeekDeviceDataSource(), nullptr);
    EXPECT_EQ(oProvider.CreateDeviceDataSource(m_hPrinter), nullptr);
    EXPECT_EQ(oProvider.PeekDeviceDataSource(), nullptr);
  }
  // Nothing was asked for the user's restrictions.
  EXPECT_TRUE(m_oWeb.Requests().empty());
}

TEST_F(WorkflowDeviceInterfaceTest, NoPrinterGetsNone) {
  EXPECT_EQ(WorkflowDeviceInterface::Create(nullptr), nullptr);
  EXPECT_EQ(WorkflowDeviceInterface::Create(INVALID_HANDLE_VALUE), nullptr);
}

}  // namespace
