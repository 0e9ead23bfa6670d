#include "RegistryAccessControl.h"

#include <string>

#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "Registry.h"
#include "RegistryKey.h"

RegistryAccessControl::RegistryAccessControl(_HKEYREGISTRY_ eHive, LPCWSTR pszKeyName, bool fWriteAccess)
    : m_eHive(eHive), m_sKeyName(pszKeyName ? pszKeyName : u"") {
  m_eObjectType = 4;
  m_fWriteAccess = fWriteAccess;
}

// The key closes with m_pRegistryKey; m_hObject is only its handle.
RegistryAccessControl::~RegistryAccessControl() = default;

HANDLE RegistryAccessControl::GetHandle() {
  if (m_hObject == INVALID_HANDLE_VALUE) {
    RegistryKey oRoot(m_eHive);
    LONG lStatus = 0;
    m_pRegistryKey =
        RegistryKey::CreateRegistryKey(oRoot, m_sKeyName, m_fWriteAccess ? 0x000F0000 : 0x80000000, lStatus, false);
    if (m_pRegistryKey && m_pRegistryKey->GetRegHkey()) m_hObject = m_pRegistryKey->GetRegHkey();
    X_ASSERT(m_hObject != ((HANDLE)(LONG_PTR)-1), u"Failed opening reg key %s: %s.", m_sKeyName,
             OrdanUtilities::FormatLastErrorDisplayString(static_cast<DWORD>(lStatus), true));
  }
  return m_hObject;
}

std::u16string RegistryAccessControl::SecurityObjectName() const {
  // The registry names the key's descriptor; a key reached through the port
  // monitor has none that this process can change.
  std::u16string sName;
  if (m_hObject == INVALID_HANDLE_VALUE || !plat::KeySecurityObjectName(static_cast<HKEY>(m_hObject), sName))
    return std::u16string();
  return sName;
}
