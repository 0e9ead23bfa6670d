#include "PDLEncryptionState.h"

#include "HorspoolMatch.h"
#include "Registry.h"

const char PDLEncryptionState::kszDefaultEncryptionKey[] = "70-d^&Ppiy-Z-sO_2keT6?kwI5z9g";
static_assert(sizeof(PDLEncryptionState::kszDefaultEncryptionKey) == PDLEncryptionState::kcchEncryptionKey + 1);

CXString PDLEncryptionState::GetEncryptionKey() {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan", 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
    WCHAR szKey[kcchEncryptionKey + 1] = {};
    DWORD dwType = 0;
    DWORD cbKey = sizeof(szKey);
    const LONG lResult =
        RegQueryValueExW(hKey, u"PDLEncryptionKey", nullptr, &dwType, reinterpret_cast<LPBYTE>(szKey), &cbKey);
    RegCloseKey(hKey);
    // Exactly the key's width, terminated or not; anything else is not a key.
    bool fUsable = lResult == ERROR_SUCCESS && dwType == REG_SZ && cbKey >= kcchEncryptionKey * sizeof(WCHAR);
    for (int i = 0; fUsable && i < kcchEncryptionKey; ++i) fUsable = szKey[i] > 0x20 && szKey[i] < 0x7F;
    if (fUsable && cbKey > kcchEncryptionKey * sizeof(WCHAR)) fUsable = szKey[kcchEncryptionKey] == 0;
    if (fUsable) return CXString(std::u16string(szKey, kcchEncryptionKey).c_str());
  }
  return CXString(kszDefaultEncryptionKey);
}

PDLEncryptionState::PDLEncryptionState()
    : m_dwOptions(0),
      m_fEnabled(false),
      m_fEmitSalt(true),
      m_spPendingOutput(new ByteBuffer()),
      m_csKey(GetEncryptionKey()),
      m_dwBlockCount(0),
      m_dwFirstPass(1),
      m_dwPassCount(1) {}

PDLEncryptionState::~PDLEncryptionState() = default;
