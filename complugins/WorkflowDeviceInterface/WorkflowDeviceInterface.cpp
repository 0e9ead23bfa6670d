#include "WorkflowDeviceInterface.h"

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "CXString.h"
#include "DeviceInterface.h"
#include "DeviceSettingsManager.h"
#include "Printer.h"

namespace {

// kvnd-device-bidi-snmp-read-community-name and -write-community-name.
constexpr int kiReadCommunity = 259;
constexpr int kiWriteCommunity = 260;

}  // namespace

WorkflowDeviceInterface::~WorkflowDeviceInterface() = default;

std::unique_ptr<WorkflowDeviceInterface> WorkflowDeviceInterface::Create(HANDLE hPrinter) {
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE) return nullptr;
  Printer oPrinter;
  oPrinter.CreateHandle(hPrinter, nullptr);
  CXString csAddress, csName;
  const bool kfDevice = oPrinter.GetCurrentPrinterIPOrHost(csAddress, nullptr) && !csAddress.IsEmpty();
  oPrinter.GetPrinterName(csName);
  DeviceSettingsManager oSettings(oPrinter);
  const AttributeBytesIndexedList& kroSettings = oSettings.GetAttributeBytesIndexedListRef();
  const CXString kcsRead = kroSettings.GetStringValue(AttributeBytesFeatureId(kiReadCommunity));
  const CXString kcsWrite = kroSettings.GetStringValue(AttributeBytesFeatureId(kiWriteCommunity));
  oPrinter.GetPrinterHandle(true);  // still the caller's
  if (!kfDevice) return nullptr;
  std::unique_ptr<WorkflowDeviceInterface> apo(new WorkflowDeviceInterface);
  apo->m_oProduct.Initialize(hPrinter, CXString(), ProductData::MT_INI_MODEL_ID, CXString());
  apo->m_apDevice = std::make_unique<DeviceInterface>(csName, csAddress, hPrinter, DeviceInterface::BIDI_ENABLED,
                                                      kullDeviceStatusFlags, &apo->m_oProduct, nullptr, kcsRead,
                                                      kcsWrite, false);
  if (!apo->m_apDevice->IsValid()) return nullptr;
  return apo;
}
