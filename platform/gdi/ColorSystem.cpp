/*
 * Keeps a process-wide map from owner, device, profile type, subtype and id to a profile name, and
 * answers default-profile queries from it. The setter writes or erases one entry under the exact
 * scope it is given. Both getters go through one lookup that tries the scope's own entry first and
 * the machine's entry second. A caller normally asks for the size, allocates, then fetches the
 * name.
 */
#include "ColorSystem.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "Identity.h"

namespace {

// scope owner ("" for the machine), device, type, subtype, id
using Key = std::tuple<std::u16string, std::u16string, int, int, DWORD>;

// Guards the map; Profiles() takes no lock itself, so callers must hold this one for as long as
// they use an iterator or reference from it.
std::mutex g_profilesLock;
std::map<Key, std::u16string>& Profiles() {
  static auto* s = new std::map<Key, std::u16string>();  // outlives every static user
  return *s;
}

std::u16string Owner(WCS_PROFILE_MANAGEMENT_SCOPE scope) {
  return scope == WCS_PROFILE_MANAGEMENT_SCOPE_CURRENT_USER ? plat::Identity::Current().UserName() : std::u16string();
}

bool Find(WCS_PROFILE_MANAGEMENT_SCOPE scope, LPCWSTR pDeviceName, COLORPROFILETYPE type, COLORPROFILESUBTYPE subtype,
          DWORD dwId, std::u16string& rstrName) {
  if (pDeviceName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::lock_guard<std::mutex> lock(g_profilesLock);
  // The order gives the user's entry precedence over the machine's. For the system-wide scope both
  // passes look up the same key, so a miss is merely repeated.
  for (const std::u16string& krstrOwner : {Owner(scope), std::u16string()}) {
    auto it = Profiles().find(Key{krstrOwner, pDeviceName, type, subtype, dwId});
    if (it != Profiles().end()) {
      rstrName = it->second;
      return true;
    }
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return false;
}

}  // namespace

BOOL WcsGetDefaultColorProfileSize(WCS_PROFILE_MANAGEMENT_SCOPE scope, LPCWSTR pDeviceName,
                                   COLORPROFILETYPE cptColorProfileType, COLORPROFILESUBTYPE cpstColorProfileSubType,
                                   DWORD dwProfileID, PDWORD pcbProfileName) {
  std::u16string strName;
  if (pcbProfileName == nullptr ||
      !Find(scope, pDeviceName, cptColorProfileType, cpstColorProfileSubType, dwProfileID, strName))
    return FALSE;
  *pcbProfileName = static_cast<DWORD>((strName.size() + 1) * sizeof(WCHAR));
  return TRUE;
}

BOOL WcsGetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE scope, LPCWSTR pDeviceName,
                               COLORPROFILETYPE cptColorProfileType, COLORPROFILESUBTYPE cpstColorProfileSubType,
                               DWORD dwProfileID, DWORD cbProfileName, LPWSTR pProfileName) {
  std::u16string strName;
  if (!Find(scope, pDeviceName, cptColorProfileType, cpstColorProfileSubType, dwProfileID, strName)) return FALSE;
  // Computed afresh, since the lock is free between the size query and this call and the name may
  // have grown meanwhile.
  const size_t cbNeeded = (strName.size() + 1) * sizeof(WCHAR);
  if (pProfileName == nullptr || cbProfileName < cbNeeded) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(pProfileName, strName.c_str(), cbNeeded);
  return TRUE;
}

BOOL WcsSetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE scope, LPCWSTR pDeviceName,
                               COLORPROFILETYPE cptColorProfileType, COLORPROFILESUBTYPE cpstColorProfileSubType,
                               DWORD dwProfileID, LPCWSTR pProfileName) {
  if (pDeviceName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_profilesLock);
  const Key key{Owner(scope), pDeviceName, cptColorProfileType, cpstColorProfileSubType, dwProfileID};
  // Removing an absent entry also succeeds. Erasing a user's entry leaves the machine's alone, so
  // later lookups in the user's scope find that one.
  if (pProfileName == nullptr)
    Profiles().erase(key);
  else
    Profiles()[key] = pProfileName;
  return TRUE;
}
