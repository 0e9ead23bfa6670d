#pragma once
// The per-user store of the passcode and preference tests: a fresh platform
// root, the English texts, a small model that names the printer, reading and
// writing values of "UserPreferenceVerticalFeature", and closing that key to
// the user (a descriptor that lets the user only read it, or nothing).
#include <gtest/gtest.h>

#include <string>

#include "../../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "FeatureId.h"
#include "FreshPlatformRoot.h"
#include "Identity.h"
#include "OptionFeatureRef.h"
#include "PlatformSecurity.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "SettingIdentifier.h"
#include "TestIds.h"
#include "TextResourceLoader.h"
#include "User.h"
#include "ValueId.h"

namespace passcodetest {

namespace DM = DataModelIds;

using ordantest::F;
using ordantest::V;

constexpr char16_t kszStoreKey[] = u"UserPreferenceVerticalFeature";
constexpr char16_t kszStoreKeyPath[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\UserPreferenceVerticalFeature";

inline User Store() { return User(CXString(u"PrinterDriver")); }

inline void StoreBytes(const char16_t* pszValue, const ByteBuffer& krbuf) {
  Store().StoreUserDataBytesInRegistry(CXString(kszStoreKey), CXString(pszValue), false, krbuf, true);
}
inline ByteBuffer StoredBytes(const char16_t* pszValue) {
  return Store().GetUserDataBytesFromRegistry(CXString(kszStoreKey), CXString(pszValue), ByteBuffer(), true, false);
}
inline void StoreLong(const char16_t* pszKey, const char16_t* pszValue, LONG l) {
  Store().StoreUserDataLongInRegistry(CXString(pszKey), CXString(pszValue), false, l, true);
}
inline bool Holds(const ByteBuffer& krbuf, const std::string& krNeedle) {
  return std::string(krbuf.begin(), krbuf.end()).find(krNeedle) != std::string::npos;
}
// The passcode in either of the forms it could leak in: ASCII or UTF-16LE.
inline bool HoldsText(const ByteBuffer& krbuf, const std::string& krText) {
  std::string strWide;
  for (char c : krText) strWide += std::string{c, '\0'};
  return Holds(krbuf, krText) || Holds(krbuf, strWide);
}

// A value of the store's key as its bytes, whatever its type.
inline ByteBuffer RawValue(LPCWSTR pszValue) {
  ByteBuffer buf;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kszStoreKeyPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return buf;
  DWORD cb = 0;
  if (RegQueryValueExW(hKey, pszValue, nullptr, nullptr, nullptr, &cb) == ERROR_SUCCESS && cb != 0) {
    buf.resize(cb);
    if (RegQueryValueExW(hKey, pszValue, nullptr, nullptr, buf.data(), &cb) != ERROR_SUCCESS) buf.clear();
  }
  RegCloseKey(hKey);
  return buf;
}

// The user may only read the store's key (fRead), or not even that.
inline void CloseStoreKey(bool fRead) {
  HKEY hKey = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kszStoreKeyPath, 0, nullptr, 0, KEY_READ, nullptr, &hKey, nullptr),
            ERROR_SUCCESS);
  std::u16string strName;
  ASSERT_TRUE(plat::KeySecurityObjectName(hKey, strName));
  RegCloseKey(hKey);
  plat::ObjectSecurity oSecurity;
  if (fRead) oSecurity.dacl = {{0, 0x2, KEY_READ, plat::Identity::Current().Sid()}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(strName, oSecurity));
}

class PasscodeStoreTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-passcodes", u"passcode-user", false));
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override {
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  // "kvnd-printer-name" names the printer, as the model shows it (a run-time
  // value of its own each time: they live as long as the thread).
  void NamePrinter(const char16_t* pszPrinter) {
    static int s_iPrinters = 0;
    const auto keFeature = DM::FEAT_KVND_PRINTER_NAME;
    const ValueId koPrinter =
        ValueId::CreateNewValue(FeatureId(keFeature), CXString::FormatString(u"passcode-printer-%d", ++s_iPrinters),
                                CXString(pszPrinter), DM::VAL_UNSPECIFIED);
    m_oModel.GetOptionFeature(SettingIdentifier(keFeature)).SetValue(koPrinter, true, false);
  }

  ordantest::FreshPlatformRoot m_oRoot;
  capabilitiestests::CapabilitiesTestModel m_oModel;
};

}  // namespace passcodetest
