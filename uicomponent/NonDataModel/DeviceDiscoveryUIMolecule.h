#pragma once
// The printer-selection panel that a host program places in one of its own
// dialogs. Portion: the owner services its discovered printers use (the
// host window that receives their change messages, the page-size
// dictionary, the finisher checks, the default units, the cloud sign-in
// state) and the element store and display-list manager it keeps.
#include <memory>

#include "CXString.h"
#include "CriticalResource.h"
#include "DataModelIds.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "ValueId.h"

class ApplicationFeatureServicesBase;
class FinisherDatabase;
class PageSizeDictionary;

class PANELKIT_API DeviceDiscoveryUIMolecule {
 public:
  // The change message of a list element whose gathered data changed
  // (lParam the element).
  static constexpr UINT kuElementChangedMessage = 0x8000 + 0x66;

  DeviceDiscoveryUIMolecule();
  virtual ~DeviceDiscoveryUIMolecule();
  DeviceDiscoveryUIMolecule(const DeviceDiscoveryUIMolecule&) = delete;
  DeviceDiscoveryUIMolecule& operator=(const DeviceDiscoveryUIMolecule&) = delete;

  // Null (after a failed check) while the panel has none.
  PageSizeDictionary* GetPageSizeDictionary();
  // Whether the finisher unit staples or punches, by the finisher database
  // of the panel's printer, built on the first call from that call's model.
  bool doesSupportStapling(DataModelIds::tagValueEnum eFinisher, const CXString& krcsModel);
  bool doesSupportPunching(DataModelIds::tagValueEnum ePuncher, const CXString& krcsModel);
  // The default length unit, fixed by the locale on first use.
  ValueId GetDefaultUnits();
  ApplicationFeatureServicesBase* GetApplicationFeatureServices() const { return m_pApplicationFeatureServices; }

  // The host window: the parent of the controls and the target of every
  // message the panel and its elements post.
  HWND m_hWndParent = nullptr;
  HANDLE m_hPrinter = nullptr;
  PageSizeDictionary* m_pPageSizeDictionary = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServices = nullptr;
  ValueId m_oDefaultUnits;
  // The cloud print state: whether the panel offers it and who is signed in.
  bool m_bCloudPrintingSupported = false;
  CXString m_sCloudAccountEmail;
  CXString m_sCloudExpiration;

 protected:
  // Creates the page-size dictionary when there is none (no product
  // string loader, every named size).
  void EnsurePageSizeDictionary();

  CriticalResource m_oCallbackLock;
  CriticalResource m_oFinisherLock;
  std::unique_ptr<FinisherDatabase> m_apoFinisherDatabase;
};
