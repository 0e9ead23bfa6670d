#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "Identity.h"
#include "LastError.h"
#include "OrdanPortMonitor.h"
#include "PlatformRoot.h"
#include "PortMonitorBroker.h"
#include "PlatformProcess.h"
#include "Registry.h"
#include "RegistryAccessControl.h"
#include "SpoolerMonitors.h"
#include "ScratchFolder.h"

namespace {

// The client against the broker beside the spooler stand-in, as a user
// without rights: every value goes to the user's own keys and back.
class PortMonitorBrokerRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Make("pm-roundtrip"));
    m_root = m_oRoot.Path();
    m_strPreviousRoot = plat::PlatformRoot::Get();
    plat::PlatformRoot::Set(m_root);
    plat::PortMonitorBroker::Install();
    std::u16string name = std::u16string(u",XcvMonitor ") + plat::PortMonitorBroker::MonitorName();
    HANDLE hXcv = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &hXcv, nullptr));
    OrdanPortMonitor::m_gohXCV.Set(hXcv);
  }
  void TearDown() override {
    plat::PortMonitorBroker::ForgetCaller(m_oUser);
    OrdanPortMonitor::m_gohXCV.Set(nullptr);
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
    // Back to the previous root before this one goes: nothing written
    // later makes it again.
    plat::PlatformRoot::Set(m_strPreviousRoot);
    m_oRoot.Remove();
  }
  ordantest::ScratchFolder m_oRoot;
  std::string m_root;
  std::string m_strPreviousRoot;
  const plat::Identity m_oUser = plat::Identity::Account(u"roundtrip-user", false);
};

TEST_F(PortMonitorBrokerRoundTripTest, ValuesKeysAndNamesTravelBothWays) {
  plat::Identity::ThreadScope oAsUser(m_oUser);
  OrdanPortMonitor oMonitor(false);
  const _HKEYREGISTRY_ eHive = HKeyRegistry::Hkey_Current_User_Printer_Driver_V5;
  HKEY hKey = nullptr;
  ASSERT_EQ(oMonitor.CreateKey(eHive, 0x20006, CXString(m_oUser.Sid().c_str()), CXString(u"K"), hKey), 0u);
  ASSERT_NE(hKey, nullptr);

  ASSERT_TRUE(oMonitor.SetBooleanValue(hKey, CXString(u"B"), true));
  ASSERT_TRUE(oMonitor.SetLongValue(hKey, CXString(u"Long"), -5));
  ASSERT_TRUE(oMonitor.SetLong64Value(hKey, CXString(u"Q"), 1LL << 40));
  ASSERT_TRUE(oMonitor.SetStringValue(hKey, CXString(u"S"), CXString(u"text")));
  ByteBuffer bufBytes;
  bufBytes.appendByte(9).appendByte(8);
  ASSERT_TRUE(oMonitor.SetBytesValue(hKey, CXString(u"Y"), bufBytes));

  bool fValue = false;
  LONG lValue = 0;
  LONGLONG llValue = 0;
  CXString csValue;
  ByteBuffer bufRead;
  EXPECT_TRUE(oMonitor.GetBooleanValue(hKey, CXString(u"B"), fValue) && fValue);
  EXPECT_TRUE(oMonitor.GetLongValue(hKey, CXString(u"Long"), lValue));
  EXPECT_EQ(lValue, -5);
  EXPECT_TRUE(oMonitor.GetLong64Value(hKey, CXString(u"Q"), llValue));
  EXPECT_EQ(llValue, 1LL << 40);
  EXPECT_TRUE(oMonitor.GetStringValue(hKey, CXString(u"S"), csValue));
  EXPECT_EQ(csValue.Compare(u"text"), 0);
  EXPECT_TRUE(oMonitor.GetBytesValue(hKey, CXString(u"Y"), bufRead));
  EXPECT_EQ(bufRead.size(), 2u);
  EXPECT_EQ(oMonitor.DoesValueExist(hKey, CXString(u"S")), 0u);
  EXPECT_EQ(oMonitor.DoesValueExist(hKey, CXString(u"none")), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(oMonitor.GetCountOfValues(hKey), 5);

  // Increments answer the value before and store the next one modulo the bound.
  std::vector<LONG> vSeen;
  for (int i = 0; i < 4; ++i) {
    LONG lCounter = -1;
    ASSERT_TRUE(oMonitor.GetIncLongValue(hKey, CXString(u"C"), lCounter, 3));
    vSeen.push_back(lCounter);
  }
  EXPECT_EQ(vSeen, (std::vector<LONG>{0, 1, 2, 0}));
  LONGLONG llCounter = 0;
  ASSERT_TRUE(oMonitor.GetIncLong64Value(hKey, CXString(u"Q"), llCounter, 1LL << 41));
  EXPECT_EQ(llCounter, 1LL << 40);
  // A cleared Boolean answers once.
  EXPECT_TRUE(oMonitor.GetClearBooleanValue(hKey, CXString(u"B"), fValue) && fValue);
  EXPECT_FALSE(oMonitor.GetClearBooleanValue(hKey, CXString(u"B"), fValue));

  EXPECT_TRUE(oMonitor.RenameValue(hKey, CXString(u"S"), CXString(u"T")));
  EXPECT_TRUE(oMonitor.GetStringValue(hKey, CXString(u"T"), csValue));
  EXPECT_EQ(csValue.Compare(u"text"), 0);
  EXPECT_FALSE(oMonitor.GetStringValue(hKey, CXString(u"S"), csValue));
  EXPECT_TRUE(csValue.IsEmpty());

  // Multiple values, rebased into the caller's buffer.
  std::u16string strL = u"Long", strT = u"T";
  std::vector<value_entW> vEntries(2);
  vEntries[0].ve_valuename = strL.data();
  vEntries[1].ve_valuename = strT.data();
  ByteBuffer bufValues;
  ASSERT_EQ(oMonitor.QueryMultipleValues(hKey, vEntries, bufValues), 0u);
  ASSERT_EQ(vEntries[0].ve_valuelen, 4u);
  EXPECT_EQ(vEntries[0].ve_type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(*reinterpret_cast<const LONG*>(vEntries[0].ve_valueptr), -5);
  EXPECT_EQ(vEntries[1].ve_valuelen, 10u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(vEntries[1].ve_valueptr)), u"text");

  // Subkeys: names, counts, a copy and a tree's removal.
  HKEY hChild = nullptr;
  ASSERT_EQ(oMonitor.CreateKey(hKey, 0x20006, CXString(), CXString(u"Sub\\Deep"), hChild), 0u);
  EXPECT_TRUE(oMonitor.SetLongValue(hChild, CXString(u"D"), 4));
  EXPECT_EQ(oMonitor.CloseKey(hChild), 0u);
  std::vector<CXString> vNames;
  EXPECT_EQ(oMonitor.EnumKeyNames(hKey, vNames), 0u);
  ASSERT_EQ(vNames.size(), 1u);
  EXPECT_EQ(vNames[0].Compare(u"Sub"), 0);
  vNames.clear();
  EXPECT_EQ(oMonitor.EnumValueNames(eHive, u"K\\Sub\\Deep", vNames), 0u);
  ASSERT_EQ(vNames.size(), 1u);
  EXPECT_EQ(oMonitor.GetCountOfSubKeys(eHive, u"K"), 1);

  HKEY hCopy = nullptr;
  ASSERT_EQ(oMonitor.CreateKey(eHive, 0x20006, CXString(m_oUser.Sid().c_str()), CXString(u"Copy"), hCopy), 0u);
  const std::u16string strSid = m_oUser.Sid();
  EXPECT_TRUE(oMonitor.CopyKeyAndSubkeysFrom(eHive, hCopy, CXString(u"K\\Sub"), strSid.c_str(), strSid.c_str()));
  EXPECT_TRUE(oMonitor.GetLongValue(eHive, u"Copy\\Deep", CXString(u"D"), lValue));
  EXPECT_EQ(lValue, 4);
  EXPECT_EQ(oMonitor.DeleteKeyAndSubkeys(hKey, CXString(u"Sub")), 0);
  EXPECT_EQ(oMonitor.GetCountOfSubKeys(hKey), 0);
  EXPECT_EQ(oMonitor.TestAccess(hKey, 0x20019, CXString()), 0u);
  EXPECT_EQ(oMonitor.CloseKey(hCopy), 0u);
  EXPECT_EQ(oMonitor.CloseKey(hKey), 0u);
  // A closed handle is no handle.
  EXPECT_FALSE(oMonitor.GetLongValue(hKey, CXString(u"Long"), lValue));
  EXPECT_EQ(oMonitor.GetStatus(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // Machine-wide product keys are the administrators'.
  EXPECT_FALSE(oMonitor.SetLongValue(HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5, u"K", CXString(u"N"), 1));
  EXPECT_EQ(oMonitor.GetStatus(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// The channel reaches no broker on the first ask (a root whose socket's
// folder cannot be made, a file in its place: answered 1722 at once): a
// later ask, the root's broker reachable, finds the monitor functional.
TEST_F(PortMonitorBrokerRoundTripTest, AFirstAskThatReachesNoBrokerIsMadeAgain) {
  OrdanPortMonitor::m_goOrdanPortMonitorStatus.Set(OrdanPortMonitor::PortMonitor_NoStatus);
  OrdanPortMonitor oMonitor(false);
  const std::string kstrBlocked = m_root + "/blocked";
  ASSERT_TRUE(std::filesystem::create_directory(kstrBlocked));
  std::ofstream(kstrBlocked + "/spooler") << "not a folder";
  plat::PlatformRoot::Set(kstrBlocked);
  EXPECT_FALSE(oMonitor.IsOrdanPortMonitorFunctional(true));
  EXPECT_EQ(oMonitor.GetStatus(), DWORD(RPC_S_SERVER_UNAVAILABLE));
  EXPECT_TRUE(OrdanPortMonitor::IsAskingAgain());
  plat::PlatformRoot::Set(m_root);
  EXPECT_TRUE(oMonitor.IsOrdanPortMonitorFunctional(true));
  EXPECT_FALSE(OrdanPortMonitor::IsAskingAgain());
  OrdanPortMonitor::m_goOrdanPortMonitorStatus.Set(OrdanPortMonitor::PortMonitor_NoStatus);
  OrdanPortMonitor::goVirtualizedRegistry.Reset();
}

TEST_F(PortMonitorBrokerRoundTripTest, WritesThatReachTheMonitorAreNotVirtualised) {
  OrdanPortMonitor::goVirtualizedRegistry.Reset();
  EXPECT_FALSE(OrdanPortMonitor::IsRegistryVirtualized());
  // A monitor that sees another value: the process's writes are virtualised.
  OrdanPortMonitor::goVirtualizedRegistry.Reset();
  plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(),
                             [](const std::u16string&, const BYTE*, DWORD, BYTE* pOut, DWORD cbOut, DWORD* pcbNeeded,
                                const plat::Identity&) {
                               if (cbOut < 8) return DWORD(ERROR_MORE_DATA);
                               std::fill(pOut, pOut + 8, BYTE(0x11));
                               *pcbNeeded = 8;
                               return DWORD(0);
                             });
  EXPECT_TRUE(OrdanPortMonitor::IsRegistryVirtualized());
  // Without a channel and without an answer the question cannot be answered.
  OrdanPortMonitor::goVirtualizedRegistry.Reset();
  OrdanPortMonitor::m_gohXCV.Set(nullptr);
  EXPECT_THROW(OrdanPortMonitor::IsRegistryVirtualized(), ExceptionAccessPriorToInitialization);
  OrdanPortMonitor::goVirtualizedRegistry.Reset();
}

// The access control of a machine key opens the key itself in the spooler
// and in the print isolation host; an application without rights reaches
// it through the monitor, where no descriptor can be changed.
TEST_F(PortMonitorBrokerRoundTripTest, AccessControlOfAMachineKeyIsSpoolerSideInTheSpooler) {
  const plat::ProcessKind ePrevious = plat::GetProcessKind();
  OrdanPortMonitor::m_goOrdanPortMonitorStatus.Set(OrdanPortMonitor::PortMonitor_NoStatus);
  struct Case {
    const char* pszWhat;
    plat::ProcessKind eKind;
    plat::Identity oThread;
    bool fChanged;
  };
  const Case kCases[] = {
      {"an application without rights", plat::ProcessKind::Application, m_oUser, false},
      {"the spooler", plat::ProcessKind::Spooler, plat::Identity::LocalSystem(), true},
      {"the print isolation host", plat::ProcessKind::PrintIsolationHost, plat::Identity::LocalSystem(), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    plat::SetProcessKind(c.eKind);
    plat::Identity::ThreadScope oScope(c.oThread);
    RegistryAccessControl oKey(HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5, u"Guarded", true);
    EXPECT_EQ(oKey.GrantAccessRights(0x20019, u"Users"), c.fChanged);
  }
  plat::SetProcessKind(ePrevious);
  OrdanPortMonitor::m_goOrdanPortMonitorStatus.Set(OrdanPortMonitor::PortMonitor_NoStatus);
}

}  // namespace
