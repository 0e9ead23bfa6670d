/*
 * Keeps the panel's printer elements in one store and builds from them the list that each context
 * shows. Elements enter the store through discovery, My Printers records or an address search, and
 * the store deletes them in its destructor. GetPrintersToDisplay records the view's sort order and
 * filter, copies the element list out of the store, picks the elements that fit the context and
 * sorts most lists with keys read once per element. The display lists hold plain pointers into the
 * store, so they are of use only while the store lives.
 */
#include "DeviceDisplayListManager.h"

#include <algorithm>
#include <array>
#include <string>

#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceListElement.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PrintingDevice.h"
#include "TextResourceLoader.h"

namespace {

// Sort keys and filter texts both pass through this upper-casing, which makes ordering and
// searching ignore case.
std::u16string Upper(const std::u16string& krstr) {
  CXString cs(krstr.c_str());
  cs.MakeUpper();
  return std::u16string(cs.GetLpcwstr());
}

// The rule of the text orders: an empty text goes after every other.
bool TextBefore(const std::u16string& krstr1, const std::u16string& krstr2) {
  // Two empty texts answer false both ways and so count as equal, which lets a stable sort keep
  // their order. For "B" and "" the answer is true, for "" and "B" false.
  return !krstr1.empty() && (krstr2.empty() || krstr1 < krstr2);
}

// A dotted address of exactly four parts as four numbers (leading digits
// of each part, as the parts are compared as numbers).
bool FourParts(const std::u16string& krstrUpper, std::array<long long, 4>& raParts) {
  size_t iPart = 0, iStart = 0;
  for (;;) {
    const size_t iDot = krstrUpper.find(u'.', iStart);
    // Reached with four parts already stored when the text has a fourth dot, as in "1.2.3.4.5";
    // leaving here keeps the write below inside the array.
    if (iPart >= 4) return false;
    long long ll = 0;
    bool fNegative = false;
    size_t i = iStart;
    const size_t kiEnd = iDot == std::u16string::npos ? krstrUpper.size() : iDot;
    while (i < kiEnd && krstrUpper[i] == u' ') ++i;
    if (i < kiEnd && (krstrUpper[i] == u'-' || krstrUpper[i] == u'+')) fNegative = krstrUpper[i++] == u'-';
    // Digits beyond the limit are still stepped over but no longer added, so the value stays below
    // ten million million and cannot overflow however long the part is.
    for (; i < kiEnd && krstrUpper[i] >= u'0' && krstrUpper[i] <= u'9'; ++i)
      if (ll < 1000000000000LL) ll = ll * 10 + (krstrUpper[i] - u'0');
    raParts[iPart++] = fNegative ? -ll : ll;
    if (iDot == std::u16string::npos) break;
    iStart = iDot + 1;
  }
  // Fewer than four parts, as in a host name, also fails. The array may then be partly filled, so
  // its numbers count only when the answer is true.
  return iPart == 4;
}

// What the IP order compares, taken once.
struct IpKey {
  int iRank = 2;  // 0 USB, 1 cloud, 2 network
  bool fFourParts = false;
  std::array<long long, 4> aParts{};
  std::u16string strUpper;
};

IpKey IpKeyOf(const PrintingDevice& kro) {
  IpKey o;
  o.iRank = kro.IsUsb() ? 0 : kro.IsCloud() ? 1 : 2;
  // USB and cloud keys leave the text and the parts empty, because their rank alone places them.
  if (o.iRank == 2) {
    o.strUpper = Upper(kro.m_strIPAddress);
    o.fFourParts = FourParts(o.strUpper, o.aParts);
  }
  return o;
}

bool IpBefore(const IpKey& kro1, const IpKey& kro2) {
  if (kro1.iRank == 0) return true;
  if (kro2.iRank == 0) return false;
  if (kro1.iRank == 1) return true;
  if (kro2.iRank == 1) return false;
  // Numbers are compared only when both addresses have four parts. If either is a host name or
  // another form, both go by their upper-case text.
  if (kro1.fFourParts && kro2.fFourParts) {
    for (size_t i = 0; i < 4; ++i)
      if (kro1.aParts[i] != kro2.aParts[i]) return kro1.aParts[i] < kro2.aParts[i];
    return false;
  }
  return kro1.strUpper < kro2.strUpper;
}

// Answers a pointer to the member that holds the order's text, so one sorting routine serves all
// five text orders. Null means that the order has no text key; SortList handles status and IP
// address before it asks.
std::u16string PrintingDevice::*TextFieldOf(SortOrder eOrder) {
  switch (eOrder) {
    case SORT_NAME: return &PrintingDevice::m_strDisplayName;
    case SORT_MODEL: return &PrintingDevice::m_strModelName;
    case SORT_DNS_NAME: return &PrintingDevice::m_strDNSName;
    case SORT_LOCATION: return &PrintingDevice::m_strLocation;
    case SORT_DEVICE_NAME: return &PrintingDevice::m_strDeviceName;
    default: return nullptr;
  }
}

// The order must be one of the five text orders, since the member pointer is used without a test.
// Each call copies both devices under their locks, a cost that SortList avoids by taking its keys
// beforehand.
bool TextPredicate(DeviceListElement* p1, DeviceListElement* p2, SortOrder eOrder) {
  std::u16string PrintingDevice::*p = TextFieldOf(eOrder);
  return TextBefore(Upper(p1->GetDeviceCopy().*p), Upper(p2->GetDeviceCopy().*p));
}

}  // namespace

// ---- DeviceElementStore ----------------------------------------------------

DeviceElementStore::DeviceElementStore(DeviceDiscoveryUIMolecule* pOwner, HANDLE hPrinter,
                                       const CXString& krcsModelId, const CXString& krcsCommunity)
    : m_pOwner(pOwner), m_hPrinter(hPrinter), m_sModelId(krcsModelId), m_sCommunity(krcsCommunity) {}

DeviceElementStore::~DeviceElementStore() {
  // The list is taken out under the lock, but the elements are deleted after its release: each
  // element's destructor joins its gathering threads and can block for a while.
  std::vector<DeviceListElement*> vElements;
  {
    OwnedCriticalResource oLock(m_oLock);
    vElements.swap(m_vElements);
  }
  for (DeviceListElement* p : vElements) delete p;
}

DeviceListElement* DeviceElementStore::FindElement(const PrintingDevice& kroDevice) {
  OwnedCriticalResource oLock(m_oLock);
  for (DeviceListElement* p : m_vElements) {
    const PrintingDevice kro = p->GetDeviceCopy();
    // The kind of the stored element chooses what identifies it: identity key and model name for
    // USB, device name for cloud, IP address for the rest. Texts are compared exactly, with case.
    if (kro.IsUsb()) {
      if (kro.m_strUsbIdentityKey == kroDevice.m_strUsbIdentityKey && kro.m_strModelName == kroDevice.m_strModelName)
        return p;
    } else if (kro.IsCloud()) {
      if (kro.m_strDeviceName == kroDevice.m_strDeviceName) return p;
    } else if (kro.m_strIPAddress == kroDevice.m_strIPAddress) {
      return p;
    }
  }
  return nullptr;
}

DeviceListElement* DeviceElementStore::AddOrUpdateDevice(const PrintingDevice& kroDevice) {
  if (DeviceListElement* p = FindElement(kroDevice)) {
    // The false marks this as discovery and not an address search, so only a USB device starts a
    // new gathering.
    p->UpdateFromDevice(kroDevice, false);
    return p;
  }
  // The constructor starts the gathering threads, so the element is made before the store lock is
  // taken. The flags are, in order, discovered, My Printers, found by address, cloud and always
  // available.
  auto* p = new DeviceListElement(kroDevice, m_hPrinter, m_sModelId, m_sCommunity, m_pOwner, true, false, false,
                                  false, false);
  OwnedCriticalResource oLock(m_oLock);
  m_vElements.push_back(p);
  return p;
}

void DeviceElementStore::AddMyPrinters(std::vector<PrintingDevice>& rvDevices) {
  OwnedCriticalResource oLock(m_oLock);
  for (PrintingDevice& ro : rvDevices) {
    if (ro.IsCloud()) {
      // Cloud records are skipped without notice when there is no owner or the owner does not
      // support cloud printing.
      if (m_pOwner == nullptr || !m_pOwner->m_bCloudPrintingSupported) continue;
      ro.m_strCloudAccountEmail = m_pOwner->m_sCloudAccountEmail.GetLpcwstr();
      ro.m_strCloudExpiration = m_pOwner->m_sCloudExpiration.GetLpcwstr();
      // Cloud elements are made always available, so a missing answer from the device does not
      // hide them.
      m_vElements.push_back(
          new DeviceListElement(ro, m_hPrinter, m_sModelId, m_sCommunity, m_pOwner, false, true, false, true, true));
    } else {
      m_vElements.push_back(
          new DeviceListElement(ro, m_hPrinter, m_sModelId, m_sCommunity, m_pOwner, false, true, false, false, false));
    }
  }
}

// Ownership passes to the store, whose destructor deletes the element. The caller must not add the
// same element twice.
void DeviceElementStore::AddElement(DeviceListElement* pElement) {
  if (pElement == nullptr) return;
  OwnedCriticalResource oLock(m_oLock);
  m_vElements.push_back(pElement);
}

std::vector<DeviceListElement*> DeviceElementStore::GetElements() {
  OwnedCriticalResource oLock(m_oLock);
  return m_vElements;
}

size_t DeviceElementStore::GetCount() {
  OwnedCriticalResource oLock(m_oLock);
  return m_vElements.size();
}

// ---- DeviceDisplayListManager -----------------------------------------------

DeviceDisplayListManager::DeviceDisplayListManager(DeviceElementStore* pStore)
    : m_pStore(pStore), m_eSortOrder(SORT_DEFAULT) {}

DeviceDisplayListManager::~DeviceDisplayListManager() = default;

// The filter must already be in upper case, as GetPrintersToDisplay leaves it. The filter "lab" is
// held as "LAB" and so matches the location "Lab 2". One matching field is enough.
bool DeviceDisplayListManager::MatchesFilter(DeviceListElement* pElement) {
  if (m_sFilter.IsEmpty()) return true;
  const std::u16string kstrFilter = m_sFilter.GetLpcwstr();
  const PrintingDevice kro = pElement->GetDeviceCopy();
  const auto Holds = [&](const std::u16string& krstr) { return Upper(krstr).find(kstrFilter) != std::u16string::npos; };
  if (Holds(kro.m_strDeviceName) || Holds(kro.m_strDisplayName) || Holds(kro.m_strModelName) ||
      Holds(kro.m_strIPAddress))
    return true;
  // USB printers can also be found by this loaded text, whatever their own fields hold.
  if (kro.IsUsb() && Holds(TextResourceLoader::LoadStringW(4483).GetLpcwstr())) return true;
  if (kro.IsCloud() &&
      (Holds(kro.m_strCloudAddress) || Holds(kro.m_strCloudAccountEmail) || Holds(kro.m_strCloudExpiration)))
    return true;
  return Holds(kro.m_strDNSName) || Holds(kro.m_strLocation);
}

const DeviceDisplayListManager::DisplayList& DeviceDisplayListManager::GetPrintersToDisplay(
    int iContext, const _ViewData& kroView, const PrintingDevice* pCurrent) {
  // Order and filter are stored before any list is built, because MatchesFilter reads the member
  // and not the view data.
  m_eSortOrder = kroView.eSortOrder;
  m_sFilter = kroView.sFilter;
  m_sFilter.MakeUpper();
  // Working on a copy keeps the store lock free while the steps below wait for a gathering or take
  // element locks.
  const std::vector<DeviceListElement*> kvElements = m_pStore->GetElements();
  switch (iContext) {
    case CONTEXT_MY_PRINTERS: {
      m_vMyPrinters.clear();
      for (DeviceListElement* p : kvElements) {
        if (!p->m_bMyPrinter || !MatchesFilter(p)) continue;
        const PrintingDevice kro = p->GetDeviceCopy();
        // The printer currently chosen stays visible.
        if (!kroView.bShowUnavailable && !p->IsAvailable() &&
            (pCurrent == nullptr || kro.m_strIPAddress != pCurrent->m_strIPAddress ||
             kro.m_strDeviceName != pCurrent->m_strDeviceName))
          continue;
        // The account's e-mail and expiration must both be filled for a cloud printer to stay in
        // this view.
        if (kroView.bAuthCloudOnly && p->m_bCloud &&
            (kro.m_strCloudAccountEmail.empty() || kro.m_strCloudExpiration.empty()))
          continue;
        m_vMyPrinters.push_back(p);
      }
      if (m_eSortOrder != SORT_DEFAULT && m_eSortOrder != SORT_FEATURES) SortList(m_vMyPrinters, m_eSortOrder);
      if (kroView.bGroup) {
        // Availability is read once per element, since a gathering thread may change the status
        // while the sort runs.
        std::vector<std::pair<bool, DeviceListElement*>> vKeyed;
        for (DeviceListElement* p : m_vMyPrinters) vKeyed.emplace_back(p->IsAvailable(), p);
        // The stable sort keeps the chosen order inside both groups: A unavailable, B available, C
        // available becomes B, C, A.
        std::stable_sort(vKeyed.begin(), vKeyed.end(),
                         [](const auto& kro1, const auto& kro2) { return kro1.first && !kro2.first; });
        for (size_t i = 0; i < vKeyed.size(); ++i) m_vMyPrinters[i] = vKeyed[i].second;
      }
      return m_vMyPrinters;
    }
    case CONTEXT_DISCOVERY: {
      m_vDiscovery.clear();
      for (DeviceListElement* p : kvElements) {
        if (!p->m_bDiscovered || !MatchesFilter(p)) continue;
        // The maker flag starts as true for most elements and is settled only by the gathering,
        // hence the wait, which blocks the caller.
        if (kroView.bMakerOnly) {
          p->WaitForGathering();
          if (!p->m_bMakerDevice) continue;
        }
        m_vDiscovery.push_back(p);
      }
      // Discovery has its own default, maker devices first. The name and features orders leave the
      // elements in creation order here.
      if (m_eSortOrder == SORT_DEFAULT)
        std::stable_sort(m_vDiscovery.begin(), m_vDiscovery.end(), &SortMakerDevicesFirst);
      else if (m_eSortOrder != SORT_NAME && m_eSortOrder != SORT_FEATURES)
        SortList(m_vDiscovery, m_eSortOrder);
      return m_vDiscovery;
    }
    // Neither the text filter nor the sort order applies to this context or to the cloud context.
    case CONTEXT_ADDRESS_SEARCH:
      m_vAddressSearch.clear();
      for (DeviceListElement* p : kvElements)
        if (p->m_bFoundByAddress) m_vAddressSearch.push_back(p);
      return m_vAddressSearch;
    case CONTEXT_CLOUD:
      m_vCloud.clear();
      for (DeviceListElement* p : kvElements)
        if (p->m_bCloud && (kroView.bShowUnavailable || p->IsAvailable())) m_vCloud.push_back(p);
      return m_vCloud;
    default:
      X_ASSERT((false), u"Unhandled context");
      return m_vDiscovery;
  }
}

bool DeviceDisplayListManager::SortList(DisplayList& rvList, SortOrder eOrder) {
  if (eOrder == SORT_STATUS) {
    // One reading per element: a status that changes during the sort must
    // not change the order's answers.
    std::vector<std::pair<int, DeviceListElement*>> vKeyed;
    vKeyed.reserve(rvList.size());
    for (DeviceListElement* p : rvList) vKeyed.emplace_back(p->m_nStatus.load(), p);
    std::stable_sort(vKeyed.begin(), vKeyed.end(), [](const auto& kro1, const auto& kro2) { return kro1.first < kro2.first; });
    for (size_t i = 0; i < rvList.size(); ++i) rvList[i] = vKeyed[i].second;
    return true;
  }
  if (eOrder == SORT_IP_ADDRESS) {
    std::vector<std::pair<IpKey, DeviceListElement*>> vKeyed;
    vKeyed.reserve(rvList.size());
    // The key holds rank, parts and text, so a comparison neither locks an element nor parses an
    // address.
    for (DeviceListElement* p : rvList) vKeyed.emplace_back(IpKeyOf(p->GetDeviceCopy()), p);
    std::stable_sort(vKeyed.begin(), vKeyed.end(), [](const auto& kro1, const auto& kro2) {
      return IpBefore(kro1.first, kro2.first);
    });
    for (size_t i = 0; i < rvList.size(); ++i) rvList[i] = vKeyed[i].second;
    return true;
  }
  std::u16string PrintingDevice::*pField = TextFieldOf(eOrder);
  // Without a text key the list stays untouched, and false tells the caller so.
  if (pField == nullptr) return false;
  std::vector<std::pair<std::u16string, DeviceListElement*>> vKeyed;
  vKeyed.reserve(rvList.size());
  for (DeviceListElement* p : rvList) vKeyed.emplace_back(Upper(p->GetDeviceCopy().*pField), p);
  std::stable_sort(vKeyed.begin(), vKeyed.end(),
                   [](const auto& kro1, const auto& kro2) { return TextBefore(kro1.first, kro2.first); });
  for (size_t i = 0; i < rvList.size(); ++i) rvList[i] = vKeyed[i].second;
  return true;
}

bool DeviceDisplayListManager::SortByName(DeviceListElement* p1, DeviceListElement* p2) {
  return TextPredicate(p1, p2, SORT_NAME);
}
bool DeviceDisplayListManager::SortByModel(DeviceListElement* p1, DeviceListElement* p2) {
  return TextPredicate(p1, p2, SORT_MODEL);
}
bool DeviceDisplayListManager::SortByDnsName(DeviceListElement* p1, DeviceListElement* p2) {
  return TextPredicate(p1, p2, SORT_DNS_NAME);
}
bool DeviceDisplayListManager::SortByLocation(DeviceListElement* p1, DeviceListElement* p2) {
  return TextPredicate(p1, p2, SORT_LOCATION);
}
bool DeviceDisplayListManager::SortByDeviceName(DeviceListElement* p1, DeviceListElement* p2) {
  return TextPredicate(p1, p2, SORT_DEVICE_NAME);
}
bool DeviceDisplayListManager::SortByIpAddress(DeviceListElement* p1, DeviceListElement* p2) {
  return IpBefore(IpKeyOf(p1->GetDeviceCopy()), IpKeyOf(p2->GetDeviceCopy()));
}
// Compares the live values, which may change between calls; SortList uses readings taken
// beforehand.
bool DeviceDisplayListManager::SortByStatus(DeviceListElement* p1, DeviceListElement* p2) {
  return p1->m_nStatus < p2->m_nStatus;
}
// May block until the gathering has settled the maker flags. The second element is waited for only
// if the first is a maker device; two maker devices count as equal.
bool DeviceDisplayListManager::SortMakerDevicesFirst(DeviceListElement* p1, DeviceListElement* p2) {
  p1->WaitForGathering();
  if (!p1->m_bMakerDevice) return false;
  p2->WaitForGathering();
  return !p2->m_bMakerDevice;
}
bool DeviceDisplayListManager::SortAvailableFirst(DeviceListElement* p1, DeviceListElement* p2) {
  return p1->IsAvailable() && !p2->IsAvailable();
}
