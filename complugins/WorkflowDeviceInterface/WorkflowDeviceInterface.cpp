#include "WorkflowDeviceInterface.h"

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "CXString.h"
#include "ContextBasedRestrictions.h"
#include "DataModelIds.h"
#include "DeviceInterface.h"
#include "DeviceSettingsManager.h"
#include "Printer.h"

WorkflowDeviceInterface::~WorkflowDeviceInterface() = default;

std::unique_ptr<WorkflowDeviceInterface> WorkflowDeviceInterface::Create(HANDLE hPrinter, DWORD dwDetectionWait,
                                                                        bool fLearned, bool fAsksNothing) {
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE) return nullptr;
  Printer oPrinter;
  oPrinter.CreateHandle(hPrinter, nullptr);
  CXString csAddress, csName;
  // No address (or bidirectional communication off): an interface that asks
  // no device.
  if (!oPrinter.GetCurrentPrinterIPOrHost(csAddress, nullptr)) csAddress.Empty();
  oPrinter.GetPrinterName(csName);
  DeviceSettingsManager oSettings(oPrinter);
  const AttributeBytesIndexedList& kroSettings = oSettings.GetAttributeBytesIndexedListRef();
  const CXString kcsRead = kroSettings.GetStringValue(
      AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_SNMP_READ_COMMUNITY_NAME));
  const CXString kcsWrite = kroSettings.GetStringValue(
      AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_SNMP_WRITE_COMMUNITY_NAME));
  oPrinter.GetPrinterHandle(true);  // still the caller's
  std::unique_ptr<WorkflowDeviceInterface> apo(new WorkflowDeviceInterface);
  // Without product data there is nothing the interface could bring.
  if (!apo->m_oProduct.Initialize(hPrinter, CXString(), ProductData::MT_INI_MODEL_ID, CXString())) return nullptr;
  // The address stays the interface's even when it asks nothing: the
  // cached restrictions are the device's at that address. The account's
  // jobs started at once ask the device as one: the others wait for the
  // first's answer and take it.
  const bool kfAsks = !fAsksNothing && (!fLearned || csAddress.IsBlank() ||
                      !ContextBasedRestrictions::AreKnownOnceAsked(ThreadedBidi::NormalizePort(csAddress),
                                                                   apo->m_oProduct, apo->m_oAsking));
  apo->m_apDevice = std::make_unique<DeviceInterface>(csName, csAddress, hPrinter,
                                                      kfAsks ? DeviceInterface::BIDI_ENABLED
                                                             : DeviceInterface::BIDI_DISABLED,
                                                      kullDeviceStatusFlags, &apo->m_oProduct, nullptr, kcsRead,
                                                      kcsWrite, false, DeviceInterface::FOR_APPLICATION,
                                                      dwDetectionWait);
  // A device that is not asked, or did not answer, gives no answer to wait for.
  if (!apo->m_apDevice->IsValid()) {
    apo->m_oAsking.Release();
    if (kfAsks && apo->m_apDevice->RanOutOfMemory()) ContextBasedRestrictions::NoteAskingRanOutOfMemory();
  }
  // Kept when no device of the driver answers: it is still what brings the
  // product's capabilities document, constraints and family into a model
  // built from the sources; a model without them is of no printer.
  return apo;
}
