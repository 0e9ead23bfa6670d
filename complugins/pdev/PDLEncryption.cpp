#include "PDLEncryption.h"

#include <string>

#include "HorspoolMatch.h"
#include "MarrowEncryption.h"
#include "OrdanAssert.h"
#include "PlatformHandles.h"
#include "PlatformShell.h"
#include "Registry.h"

namespace {

constexpr char16_t kszConfigurationKey[] = u"SOFTWARE\\Ordan";
constexpr char16_t kszDefaultPasswordValue[] = u"PDLEncryptionKey";

constexpr char16_t kszScramblerKeyValue[] = u"PasscodeScrambleKey";
constexpr char16_t kszWideScramblerKeyValue[] = u"PasscodeWideScrambleKey";
constexpr int kcchScramblerKey = 20;
constexpr int kcchWideScramblerKey = 10;

// A configured secret: exactly its width, each character from "!" to "~".
bool IsUsableScramblerKey(const char16_t* kpsz, int cch, int cchWanted) {
  if (cch != cchWanted) return false;
  for (int i = 0; i < cch; ++i)
    if (kpsz[i] <= 0x20 || kpsz[i] >= 0x7F) return false;
  return true;
}

bool IsUsableDefaultPassword(const char16_t* kpsz, int cch) {
  return IsUsableScramblerKey(kpsz, cch, PDLEncryption::kcchDefaultPassword);
}

CXString ReadScramblerKey(const char16_t* kpszValue, int cchWanted) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszConfigurationKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
    return CXString();
  WCHAR szKey[kcchScramblerKey + 2] = {};
  DWORD dwType = 0;
  DWORD cbKey = sizeof(szKey) - sizeof(WCHAR);
  const LONG klResult =
      RegQueryValueExW(hKey, kpszValue, nullptr, &dwType, reinterpret_cast<LPBYTE>(szKey), &cbKey);
  RegCloseKey(hKey);
  if (klResult != ERROR_SUCCESS || dwType != REG_SZ) return CXString();
  int cch = static_cast<int>(cbKey / sizeof(WCHAR));
  if (cch > 0 && szKey[cch - 1] == 0) --cch;
  if (!IsUsableScramblerKey(szKey, cch, cchWanted)) return CXString();
  return CXString(std::u16string(szKey, static_cast<size_t>(cch)).c_str());
}

bool WriteScramblerKey(HKEY hKey, const char16_t* kpszValue, const CXString& krcsKey) {
  return RegSetValueExW(hKey, kpszValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(krcsKey.GetLpcwstr()),
                        static_cast<DWORD>((krcsKey.GetLength() + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
}

}  // namespace

CXString PDLEncryption::GetDefaultPassword() {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszConfigurationKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return CXString();
  WCHAR szPassword[kcchDefaultPassword + 1] = {};
  DWORD dwType = 0;
  DWORD cbPassword = sizeof(szPassword);
  const LONG lResult = RegQueryValueExW(hKey, kszDefaultPasswordValue, nullptr, &dwType,
                                        reinterpret_cast<LPBYTE>(szPassword), &cbPassword);
  RegCloseKey(hKey);
  // Exactly the password's width, terminated or not; anything else is no password.
  if (lResult != ERROR_SUCCESS || dwType != REG_SZ || cbPassword < kcchDefaultPassword * sizeof(WCHAR))
    return CXString();
  if (cbPassword > kcchDefaultPassword * sizeof(WCHAR) && szPassword[kcchDefaultPassword] != 0) return CXString();
  if (!IsUsableDefaultPassword(szPassword, kcchDefaultPassword)) return CXString();
  return CXString(std::u16string(szPassword, kcchDefaultPassword).c_str());
}

bool PDLEncryption::StoreDefaultPassword(const CXString& krcsPassword) {
  if (!IsUsableDefaultPassword(krcsPassword.GetLpcwstr(), krcsPassword.GetLength())) return false;
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kszConfigurationKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const LONG lResult = RegSetValueExW(hKey, kszDefaultPasswordValue, 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(krcsPassword.GetLpcwstr()),
                                      static_cast<DWORD>((kcchDefaultPassword + 1) * sizeof(WCHAR)));
  RegCloseKey(hKey);
  return lResult == ERROR_SUCCESS;
}

CXString PDLEncryption::GetScramblerKey() { return ReadScramblerKey(kszScramblerKeyValue, kcchScramblerKey); }

CXString PDLEncryption::GetWideScramblerKey() {
  return ReadScramblerKey(kszWideScramblerKeyValue, kcchWideScramblerKey);
}

bool PDLEncryption::StoreScramblerKeys(const CXString& krcsKey, const CXString& krcsWideKey) {
  if (!IsUsableScramblerKey(krcsKey.GetLpcwstr(), krcsKey.GetLength(), kcchScramblerKey) ||
      !IsUsableScramblerKey(krcsWideKey.GetLpcwstr(), krcsWideKey.GetLength(), kcchWideScramblerKey))
    return false;
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kszConfigurationKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const bool kfStored = WriteScramblerKey(hKey, kszScramblerKeyValue, krcsKey) &&
                        WriteScramblerKey(hKey, kszWideScramblerKeyValue, krcsWideKey);
  RegCloseKey(hKey);
  return kfStored;
}

PDLEncryption::PDLEncryption()
    : m_lSearchOffset(0),
      m_fEnabled(false),
      m_fInHeader(true),
      m_csPassword(GetDefaultPassword()),
      m_fSideJob(false),
      m_dwEncryptionOption(1),
      m_fEmitSalt(true),
      m_fAfterExit(false),
      m_fFailed(false),
      m_hWriterMutex(nullptr) {}

PDLEncryption::~PDLEncryption() {
  if (m_hWriterMutex != nullptr) CloseHandle(m_hWriterMutex);
}

OdqSharedPtr<MarrowEncryption> PDLEncryption::GetEncryption() {
  if (!m_spEncryption)
    m_spEncryption = OdqSharedPtr<MarrowEncryption>(
        new MarrowEncryption(true, true, static_cast<LONG>(m_dwEncryptionOption)));
  m_spEncryption->SetEmitSaltWithEncryptedData(m_fEmitSalt);
  return m_spEncryption;
}

bool PDLEncryption::CreatePassphrase(ByteBuffer& rbufPassphrase) {
  rbufPassphrase.clear();
  GUID oGuid{};
  WCHAR szGuid[40] = {};
  if (CoCreateGuid(&oGuid) != S_OK) return false;
  const int cch = StringFromGUID2(oGuid, szGuid, 40);
  if (cch <= 1) return false;
  rbufPassphrase.append(CXString(std::u16string(szGuid, static_cast<size_t>(cch - 1)).c_str()));
  return true;
}

ByteBuffer PDLEncryption::EncryptPassphrase(const CXString& krcsText) {
  const CXString csDefaultPassword = GetDefaultPassword();
  if (csDefaultPassword.IsEmpty()) {
    X_VERIFY(false, u"No default PDL-encryption password is configured; the job's page data is not encrypted.");
    return ByteBuffer();
  }
  ByteBuffer bufEncrypted = GetEncryption()->EncryptString(csDefaultPassword, krcsText);
  if (!bufEncrypted.empty()) m_fEnabled = true;
  return bufEncrypted;
}

bool PDLEncryption::GetSalt(bool fEmitSalt, ByteBuffer& rbufSalt) {
  const OdqSharedPtr<MarrowEncryption> spEncryption = GetEncryption();
  spEncryption->SetEmitSaltWithEncryptedData(fEmitSalt);
  return spEncryption->GetSalt(rbufSalt);
}
