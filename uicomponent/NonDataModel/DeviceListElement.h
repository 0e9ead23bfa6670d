#pragma once
// One printer of the printer-selection panel: found by network discovery,
// over USB, in the user's My Printers list, by a search for an address, or
// the cloud pseudo-printer. It keeps its own copy of devlink's record and
// gathers status, model, capabilities, options, toner, trays and the DNS
// name on two threads of its own, posting the owner's change message
// whenever gathered data changes.
//
// Threads: the user-interface thread constructs, updates, draws and
// destroys; the gathering threads write the fields below. Plain numbers
// and flags they write are atomic; the record, the product data, the trays
// and the status objects are read and written under m_oLock. A new
// gathering waits for the running one, so that an element holds at most
// one status and one auto-configuration object; the destructor stops the
// status objects and joins both threads (the DNS look-up is bounded).
#include <atomic>
#include <thread>
#include <vector>

#include "CXString.h"
#include "CriticalResource.h"
#include "Dimension.h"
#include "PageSize.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "PrintingDevice.h"
#include "ProductData.h"
#include "UiTypes.h"
#include "devicestatus.h"

class AutoConfig;
class DeviceDiscoveryUIMolecule;

class PANELKIT_API DeviceListElement {
 public:
  // m_nStatus.
  enum StatusEnum : int {
    STATUS_READY = 0,
    STATUS_WARNING = 1,
    STATUS_ANSWERED = 2,
    STATUS_CRITICAL = 3,
    STATUS_NOT_CHECKED = 4,
    STATUS_NO_ANSWER = 5,
  };
  // m_nGatherState.
  enum GatherStateEnum : int {
    GATHER_NOT_STARTED = 0,
    GATHER_NO_ANSWER = 1,
    GATHER_RUNNING = 2,
    GATHER_PARTIAL = 3,
    GATHER_COMPLETE = 4,
  };

  DeviceListElement(const PrintingDevice& kroDevice, HANDLE hPrinter, const CXString& krcsModelId,
                    const CXString& krcsCommunity, DeviceDiscoveryUIMolecule* pOwner, bool fDiscovered,
                    bool fMyPrinter, bool fFoundByAddress, bool fCloud, bool fAlwaysAvailable);
  virtual ~DeviceListElement();
  DeviceListElement(const DeviceListElement&) = delete;
  DeviceListElement& operator=(const DeviceListElement&) = delete;

  // Starts gathering (after the running gathering, if any, has ended).
  void RetrieveStatusAndCapabilities();
  // Merges a newly found record of the same device.
  void UpdateFromDevice(const PrintingDevice& kroDevice, bool fFoundByAddress);
  // The model's mimic bitmap (the caller deletes it), null when none.
  HBITMAP GetPrinterMimic(bool fEnabled);
  // One or two lines ("\n" between them); answers the number of lines.
  int GetCapabilitiesText(CXString& rcsText);
  bool IsUsbDeviceConnected();
  PageSize CreatePageSizeForTray(const Dimension& kroWidth, const Dimension& kroHeight, CXString csName);

  // Reads a reply of the device data service into the element, under its
  // lock: false when the reply could not be read whole (what was read
  // before stays).
  bool ReadDeviceDataReply(const ByteBuffer& krbufAnswer);

  static DWORD GatherBidi(DeviceListElement* pDeviceListElementObj);
  static DWORD GatherDnsName(DeviceListElement* pDeviceListElementObj);

  // Marked always available, or the status is neither 4 nor 5.
  bool IsAvailable() const;
  // True while the gathering has not ended (states 0 and 2).
  bool IsGathering() const;
  // Polls the gather state every 50 ms until the gathering has ended (a
  // device with model data ends its first part before its status road).
  void WaitForGathering() const;
  // Polls until the gathering thread has finished its work.
  void WaitForGatheringThread() const;
  // The DNS name, read under the lock.
  CXString GetDnsName();
  // Copies of the trays and of the record, under the lock.
  std::vector<DeviceStatus::_TrayState> GetTrays();
  PrintingDevice GetDeviceCopy();

  PrintingDevice* m_pPrintingDevice;
  DeviceDiscoveryUIMolecule* m_pOwner;
  HANDLE m_hPrinter;
  CXString m_sModelId;
  CXString m_sCommunity;
  std::atomic<int> m_nStatus;
  std::atomic<bool> m_bMakerDevice;
  std::atomic<bool> m_bDiscovered;
  std::atomic<bool> m_bFoundByAddress;
  std::atomic<bool> m_bMyPrinter;
  std::atomic<bool> m_bCloud;
  std::atomic<bool> m_bAlwaysAvailable;
  std::thread m_hGatherBidiThread;
  std::thread m_hGatherDnsThread;
  ProductData m_oProductData;
  AutoConfig* m_pAutoConfig;
  DeviceStatus* m_pDeviceStatus;
  std::atomic<int> m_nGatherState;
  std::atomic<bool> m_bHaveModelData;
  std::atomic<bool> m_bDuplex;
  std::atomic<bool> m_bStapling;
  std::atomic<bool> m_bPunching;
  std::atomic<bool> m_bFax;
  std::atomic<int> m_nBlackLevel;
  std::atomic<int> m_nCyanLevel;
  std::atomic<int> m_nMagentaLevel;
  std::atomic<int> m_nYellowLevel;
  std::atomic<int> m_nTrayCount;
  // Read and written under m_oLock.
  std::vector<DeviceStatus::_TrayState> m_vTrays;
  RECT m_rcTonerIcons;
  RECT m_rcTrayIcons;
  CriticalResource m_oLock;

 protected:
  void PostChangeMessage();
  // The two roads of a device with model data; false when the device's
  // data could not be read whole (the gathering then ends partial).
  bool GatherThroughQlnk();
  bool GatherThroughSnmp();
  // The four option rules, shared by both roads.
  void ApplyOption(const CXString& krcsFeature, const CXString& krcsValue);
  // The tray's media size from the dictionary, or a new custom size.
  DataModelIds::tagValueEnum MediaSizeForTray(int iWidth, int iHeight, Dimension::UnitsEnum eUnits);
  // Joins the gathering threads that have run.
  void JoinGatheringThreads();

  std::atomic<bool> m_bStopping;
  std::atomic<bool> m_bGatherThreadRunning;
};
