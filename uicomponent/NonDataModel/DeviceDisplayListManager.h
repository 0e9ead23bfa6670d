#pragma once
// The printers of the printer-selection panel, kept once in creation order
// by the element store, and the display list of each context rebuilt from
// it: the context's elements, filtered by the user's text and view
// settings, sorted stably by the chosen order.
//
// Lock order: the panel's callback lock before the store lock; no
// operation takes the store lock while it holds an element lock.
#include <vector>

#include "CXString.h"
#include "CriticalResource.h"
#include "DeviceDiscoveryTypes.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class DeviceDiscoveryUIMolecule;
class DeviceListElement;
class PrintingDevice;

class PANELKIT_API DeviceElementStore {
 public:
  DeviceElementStore(DeviceDiscoveryUIMolecule* pOwner, HANDLE hPrinter, const CXString& krcsModelId,
                     const CXString& krcsCommunity);
  // Deletes every element (each ends its own threads).
  ~DeviceElementStore();
  DeviceElementStore(const DeviceElementStore&) = delete;
  DeviceElementStore& operator=(const DeviceElementStore&) = delete;

  // The element of the device, updated, or a new discovered one (runs on
  // the discovery callback thread).
  DeviceListElement* AddOrUpdateDevice(const PrintingDevice& kroDevice);
  // Creates the My Printers elements; cloud records receive the signed-in
  // account's e-mail and expiration first.
  void AddMyPrinters(std::vector<PrintingDevice>& rvDevices);
  // Appends an element made elsewhere (the search for an address).
  void AddElement(DeviceListElement* pElement);
  DeviceListElement* FindElement(const PrintingDevice& kroDevice);
  // A copy of the element list, under the lock.
  std::vector<DeviceListElement*> GetElements();
  size_t GetCount();

  DeviceDiscoveryUIMolecule* GetOwner() const { return m_pOwner; }

 private:
  std::vector<DeviceListElement*> m_vElements;
  DeviceDiscoveryUIMolecule* m_pOwner;
  HANDLE m_hPrinter;
  CXString m_sModelId;
  CXString m_sCommunity;
  CriticalResource m_oLock;
};

class PANELKIT_API DeviceDisplayListManager {
 public:
  using DisplayList = std::vector<DeviceListElement*>;

  explicit DeviceDisplayListManager(DeviceElementStore* pStore);
  ~DeviceDisplayListManager();
  DeviceDisplayListManager(const DeviceDisplayListManager&) = delete;
  DeviceDisplayListManager& operator=(const DeviceDisplayListManager&) = delete;

  // Rebuilds and answers the display list of the context; an unknown
  // context answers the discovery list unchanged.
  const DisplayList& GetPrintersToDisplay(int iContext, const _ViewData& kroView, const PrintingDevice* pCurrent);
  bool MatchesFilter(DeviceListElement* pElement);

  // True when the first is to come before the second.
  static bool SortByName(DeviceListElement* p1, DeviceListElement* p2);
  static bool SortByModel(DeviceListElement* p1, DeviceListElement* p2);
  static bool SortByDnsName(DeviceListElement* p1, DeviceListElement* p2);
  static bool SortByIpAddress(DeviceListElement* p1, DeviceListElement* p2);
  static bool SortByLocation(DeviceListElement* p1, DeviceListElement* p2);
  static bool SortByStatus(DeviceListElement* p1, DeviceListElement* p2);
  static bool SortByDeviceName(DeviceListElement* p1, DeviceListElement* p2);
  static bool SortMakerDevicesFirst(DeviceListElement* p1, DeviceListElement* p2);
  static bool SortAvailableFirst(DeviceListElement* p1, DeviceListElement* p2);

  SortOrder GetSortOrder() const { return m_eSortOrder; }

 private:
  // Sorts by the order's key (the predicates' rule on keys taken once per
  // element); false when the order leaves the list as it is.
  static bool SortList(DisplayList& rvList, SortOrder eOrder);

  DisplayList m_vDiscovery;
  DisplayList m_vMyPrinters;
  DisplayList m_vAddressSearch;
  DisplayList m_vCloud;
  DeviceElementStore* m_pStore;
  SortOrder m_eSortOrder;
  CXString m_sFilter;
};
