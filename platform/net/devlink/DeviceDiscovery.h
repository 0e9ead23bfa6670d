#pragma once
// devlink's network discovery: unicast SNMP questions (system object, model,
// name, location) to every host of a network of at most 256 addresses, the
// host's own IPv4 networks or one the caller names, on threads of the
// object's own. Each answering printer that passes the model filter is
// handed to the callback as kind 0 (a record the receiver gives back with
// ReleaseObject); the end of a search is kind 1 with no record. Deleting
// the object stops its threads before it returns.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PlatnetExport.h"
#include "PrintingDevice.h"

class PLATNET_API DeviceDiscovery {
 public:
  enum CallbackKindEnum : int { DEVICE_FOUND = 0, SEARCH_ENDED = 1, WALKUP_DEVICE = 2 };
  typedef void (*Callback)(void* pContext, int iKind, PrintingDevice* pDevice);
  // One model looked for: a name, a system-object prefix, or both.
  struct Model {
    std::u16string strModelName;
    std::u16string strSysObjectIdPrefix;
  };

  DeviceDiscovery();
  ~DeviceDiscovery();
  DeviceDiscovery(const DeviceDiscovery&) = delete;
  DeviceDiscovery& operator=(const DeviceDiscovery&) = delete;

  // The context and callback of every report and the criteria: an empty
  // model list takes any printer that answers.
  void Initialize(void* pContext, Callback pfnCallback, const std::vector<int>& krvTypes,
                  const std::vector<Model>& krvModels, const std::u16string& krstrCommunity, int iPdls);
  // Searches the host's IPv4 networks (each cut to the 256 addresses
  // around the host's own).
  void DiscoverLocalDevices();
  // Searches the network of the gateway under the mask (cut likewise).
  // False for texts that are no IPv4 address and mask.
  bool ExtendSearchToNetwork(const std::u16string& krstrMask, const std::u16string& krstrGateway);
  // No further search is known here: false.
  bool ExtendSearchAutomatically();
  static void ReleaseObject(PrintingDevice* pDevice);
  // Walk-up: a datagram on the walk-up port (loopback and the host's
  // networks) naming an IPv4 address has that printer identified and
  // reported as kind 2. The port is 8611 unless a test sets another (0: a
  // free one); GetWalkupPort answers the bound port, 0 when not listening.
  bool StartListeningForWalkup();
  void StopListeningForWalkup();
  int GetWalkupPort() const { return m_iWalkupPort; }
  static void SetWalkupPortForTesting(int iPort);

  // The host addresses of a network: every address but the network's and
  // the broadcast one (both kept for /31 and /32), at most 256, those
  // around the gateway when the network is larger. Empty for bad texts.
  static std::vector<std::u16string> HostsOfNetwork(const std::u16string& krstrMask, const std::u16string& krstrGateway);
  // Test seams: the host's networks (address and mask pairs) from now on,
  // an empty list returning to the system's; and questions go only to
  // addresses mapped by DevlinkPeers.
  static void SetLocalNetworksForTesting(const std::vector<std::pair<std::u16string, std::u16string>>& krv);
  static void SetOnlyMappedAddressesForTesting(bool f);

 private:
  void Search(std::vector<std::u16string> vHosts);
  bool Probe(const std::u16string& krstrAddress, PrintingDevice& roDevice) const;
  bool Wanted(const PrintingDevice& kroDevice) const;

  void* m_pContext = nullptr;
  Callback m_pfnCallback = nullptr;
  std::vector<Model> m_vModels;
  std::u16string m_strCommunity;
  std::atomic<bool> m_fStop{false};
  std::mutex m_oMutex;
  std::vector<std::thread> m_vSearches;
  std::thread m_oWalkup;
  std::atomic<bool> m_fStopWalkup{false};
  std::atomic<int> m_iWalkupPort{0};
  int m_fdWalkup = -1;
};
