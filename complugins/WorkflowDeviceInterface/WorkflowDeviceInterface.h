#pragma once
// The workflow's live link from a printer's models to its device: the
// device interface made as the workflow makes it (bidirectional, device
// status flags 2, the SNMP community names of the printer's device
// settings, the device's address from those settings or the port), over
// product data of its own, which it identifies by the device. A model that
// takes it as a data source learns what the device publishes for the
// calling user, its restrictions among them: they are asked for at
// construction (a missing or stale cache of them makes that a wait for the
// device). Destroying it waits for its download threads; it must outlive
// every model it joined.
#include <memory>

#include "LearningLock.h"
#include "PlatformHandles.h"
#include "PlatformTypes.h"
#include "ProductData.h"

class DeviceInterface;

class WorkflowDeviceInterface {
 public:
  // The device-status flags the workflow's device interface is made with.
  static constexpr ULONGLONG kullDeviceStatusFlags = 2;

  // Null for no printer or one whose product data do not load. A printer
  // that names no device, or whose
  // device is silent or of another model, gets one that asks no device
  // (DeviceInterface::IsValid is false): it still brings the product's
  // capabilities document, constraints and family into a model. The
  // device's identification waits at most dwDetectionWait ms for its answer.
  // For a learned printer (fLearned: its model is stored) the device is
  // asked only for what is not known: while the calling user's restrictions
  // are cached within their lifetime (or the product has none), the
  // interface asks no device and the model takes the cached restrictions;
  // while another process of the account asks for them, it waits for that
  // answer (boundedly) first. With fAsksNothing the device is never asked:
  // the model takes the restrictions last cached for the user, however old.
  static std::unique_ptr<WorkflowDeviceInterface> Create(HANDLE hPrinter, DWORD dwDetectionWait = INFINITE,
                                                         bool fLearned = false, bool fAsksNothing = false);
  ~WorkflowDeviceInterface();
  WorkflowDeviceInterface(const WorkflowDeviceInterface&) = delete;
  WorkflowDeviceInterface& operator=(const WorkflowDeviceInterface&) = delete;

  DeviceInterface& Device() { return *m_apDevice; }

 private:
  WorkflowDeviceInterface() = default;

  // The account's lock on asking the device for the user's restrictions,
  // while this interface asks for them (let go once they are cached).
  LearningLock m_oAsking;
  // Declared before the device interface, which keeps a pointer to it.
  ProductData m_oProduct;
  std::unique_ptr<DeviceInterface> m_apDevice;
};
