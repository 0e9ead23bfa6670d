#include "RegistryAccessControl.h"

#include <string>

#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PlatformSecurity.h"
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
  const std::u16string sHive = u"hive" + std::u16string(1, u'0' + m_eHive / 10) + std::u16string(1, u'0' + m_eHive % 10);
  return plat::PlatformSecurity::KeyObjectName(sHive, std::u16string(m_sKeyName, m_sKeyName.GetLength()));
}
