#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "LastError.h"
#include "OrdanPortMonitor.h"
#include "SpoolerMonitors.h"

namespace {

constexpr char16_t kMonitor[] = u"Scripted Monitor";

// One scripted answer: status, bytes produced (copied when they fit) and the count reported.
struct Answer {
  DWORD dwStatus;
  std::vector<BYTE> vOutput;
  DWORD dwCount;
};

// A monitor that records each request and answers from a script.
class PortMonitorTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetXcvMonitorHandler(kMonitor, [this](const std::u16string& command, const BYTE* pIn, DWORD cbIn,
                                                BYTE* pOut, DWORD cbOut, DWORD* pcbNeeded, const plat::Identity&) {
      m_vCommands.push_back(command);
      m_vRecords.emplace_back(pIn, pIn + cbIn);
      m_vCapacities.push_back(cbOut);
      if (m_dqAnswers.empty()) return DWORD(ERROR_INVALID_FUNCTION);
      const Answer answer = m_dqAnswers.front();
      m_dqAnswers.pop_front();
      if (answer.vOutput.size() <= cbOut)
        std::copy(answer.vOutput.begin(), answer.vOutput.end(), pOut);
      *pcbNeeded = answer.dwCount;
      return answer.dwStatus;
    });
    std::u16string name = std::u16string(u",XcvMonitor ") + kMonitor;
    HANDLE hXcv = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &hXcv, nullptr));
    OrdanPortMonitor::m_gohXCV.Set(hXcv);
    GetDebugMessageManager().StartRecordingForTesting();
  }
  void TearDown() override {
    OrdanPortMonitor::m_gohXCV.Set(nullptr);
    plat::SetXcvMonitorHandler(kMonitor, nullptr);
  }

  static DWORD Dword(const std::vector<BYTE>& v, size_t at) {
    return DWORD(v[at]) | DWORD(v[at + 1]) << 8 | DWORD(v[at + 2]) << 16 | DWORD(v[at + 3]) << 24;
  }
  static WORD Word(const std::vector<BYTE>& v, size_t at) { return WORD(v[at] | v[at + 1] << 8); }
  static std::u16string Text(const std::vector<BYTE>& v, size_t at) {
    std::u16string s;
    for (; Word(v, at) != 0; at += 2) s.push_back(char16_t(Word(v, at)));
    return s;
  }

  std::deque<Answer> m_dqAnswers;
  std::vector<std::u16string> m_vCommands;
  std::vector<std::vector<BYTE>> m_vRecords;
  std::vector<DWORD> m_vCapacities;
  OrdanPortMonitor m_oMonitor{false};
};

TEST_F(PortMonitorTransportTest, ValueReadOnAKeyHandleIsOneHeaderAndTheName) {
  const HKEY hKey = reinterpret_cast<HKEY>(uintptr_t(0x0000000A12345678ull));
  m_dqAnswers.push_back({0, {0x2A, 0, 0, 0}, 4});
  LONG lValue = 0;
  ASSERT_TRUE(m_oMonitor.GetLongValue(hKey, CXString(u"A"), lValue));
  EXPECT_EQ(lValue, 42);
  ASSERT_EQ(m_vRecords.size(), 1u);
  EXPECT_EQ(m_vCommands[0], u"xregistry");
  const std::vector<BYTE>& r = m_vRecords[0];
  ASSERT_EQ(r.size(), 54u);
  EXPECT_EQ(std::vector<BYTE>(r.begin(), r.begin() + 4), (std::vector<BYTE>{0xED, 0xA5, 0x5E, 0xD1}));
  EXPECT_EQ(Word(r, 4), 0);
  EXPECT_EQ(Dword(r, 8), 0x12345678u);
  EXPECT_EQ(Dword(r, 12), 0x0000000Au);
  EXPECT_EQ(Word(r, 16), OrdanPortMonitor::QHT_GetLongValue);
  EXPECT_EQ(Dword(r, 20), 0x20019u);
  EXPECT_EQ(Dword(r, 24), 0xFFFFFFFFu);
  EXPECT_EQ(Dword(r, 28), 48u);
  EXPECT_EQ(Dword(r, 32), 0xFFFFFFFFu);
  EXPECT_EQ(Dword(r, 36), 0u);
  EXPECT_EQ(Dword(r, 40), 0xFFFFFFFFu);
  EXPECT_EQ(Text(r, 48), u"A");
  EXPECT_EQ(Word(r, 52), 0);
  // A reply of the wrong size is no value.
  m_dqAnswers.push_back({0, {1, 2}, 2});
  EXPECT_FALSE(m_oMonitor.GetLongValue(hKey, CXString(u"A"), lValue));
  EXPECT_EQ(lValue, 42);
}

TEST_F(PortMonitorTransportTest, RecordsPlaceTheirBodiesInOrder) {
  m_dqAnswers.push_back({0, {}, 0});
  const BYTE abValue[4] = {1, 2, 3, 4};
  ASSERT_TRUE(m_oMonitor.CallOrdanPortMonitor(HKeyRegistry::Hkey_Current_User_Printer_Driver_V5, nullptr,
                                              OrdanPortMonitor::QHT_SetLongValue, 0x20006, u"K", u"N",
                                              u"S-1-5-21-7", abValue, 4, nullptr, 0));
  const std::vector<BYTE>& r = m_vRecords[0];
  ASSERT_EQ(r.size(), 84u);
  EXPECT_EQ(Word(r, 4), 8);
  EXPECT_EQ(Dword(r, 24), 48u);
  EXPECT_EQ(Dword(r, 28), 52u);
  EXPECT_EQ(Dword(r, 32), 56u);
  EXPECT_EQ(Dword(r, 36), 4u);
  EXPECT_EQ(Dword(r, 40), 78u);
  EXPECT_EQ(Text(r, 48), u"K");
  EXPECT_EQ(Text(r, 52), u"N");
  EXPECT_EQ(Text(r, 56), u"S-1-5-21-7");
  EXPECT_EQ(std::vector<BYTE>(r.begin() + 78, r.begin() + 82), (std::vector<BYTE>{1, 2, 3, 4}));
  EXPECT_EQ(Word(r, 82), 0);

  // An empty name travels as absent; a string value carries its terminator.
  m_dqAnswers.push_back({0, {}, 0});
  const HKEY hKey = reinterpret_cast<HKEY>(uintptr_t(0x40));
  ASSERT_TRUE(m_oMonitor.SetStringValue(hKey, CXString(), CXString(u"xy")));
  const std::vector<BYTE>& s = m_vRecords[1];
  EXPECT_EQ(Dword(s, 28), 0xFFFFFFFFu);
  EXPECT_EQ(Dword(s, 36), 6u);
  EXPECT_EQ(Dword(s, 40), 48u);
  EXPECT_EQ(Text(s, 48), u"xy");
  EXPECT_EQ(s.size(), 48u + 6 + 2);
}

TEST_F(PortMonitorTransportTest, GrowableRepliesAreAskedForOnceMore) {
  struct Case {
    const char* pszWhat;
    std::vector<Answer> vScript;
    bool fResult;
    size_t cbResult;
    std::vector<DWORD> vCapacities;
  };
  const std::vector<BYTE> v600(600, 0x61);
  const Case kCases[] = {
      {"fits", {{0, {0x41, 0, 0x42, 0}, 4}}, true, 4, {256}},
      {"one repeat", {{ERROR_MORE_DATA, {}, 600}, {0, v600, 600}}, true, 600, {256, 600}},
      {"second more-data fails", {{ERROR_MORE_DATA, {}, 600}, {ERROR_MORE_DATA, {}, 900}}, false, 600, {256, 600}},
      {"more data without a count", {{ERROR_MORE_DATA, {}, 0}}, false, 256, {256}},
      {"no more items, nothing", {{ERROR_NO_MORE_ITEMS, {}, 0}}, true, 0, {256}},
      {"refused", {{ERROR_ACCESS_DENIED, {}, 0}}, false, 256, {256}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    m_vCapacities.clear();
    m_dqAnswers.assign(c.vScript.begin(), c.vScript.end());
    ByteBuffer buf;
    DWORD dwReply = 0;
    EXPECT_EQ(m_oMonitor.CallOrdanPortMonitor(HKeyRegistry::Hkey_Port_Monitor_Key,
                                              reinterpret_cast<HKEY>(uintptr_t(0x40)),
                                              OrdanPortMonitor::QHT_GetBytesValue, 0x20019, nullptr, u"B", nullptr,
                                              nullptr, 0, buf, &dwReply),
              c.fResult);
    EXPECT_EQ(buf.size(), c.cbResult);
    EXPECT_EQ(m_vCapacities, c.vCapacities);
    EXPECT_TRUE(m_dqAnswers.empty());
  }
  m_dqAnswers.push_back({0, {0x48, 0, 0x69, 0, 0, 0}, 6});
  CXString csValue;
  ASSERT_TRUE(m_oMonitor.GetStringValue(reinterpret_cast<HKEY>(uintptr_t(0x40)), CXString(u"S"), csValue));
  EXPECT_EQ(csValue.Compare(u"Hi"), 0);
}

TEST_F(PortMonitorTransportTest, NothingIsSentWithoutAChannelOrWhenTheCallFails) {
  plat::SetXcvDataErrorForTesting(ERROR_INVALID_HANDLE);
  LONG lValue = 0;
  EXPECT_FALSE(m_oMonitor.SetLongValue(reinterpret_cast<HKEY>(uintptr_t(0x40)), CXString(u"N"), 1));
  EXPECT_EQ(m_oMonitor.GetStatus(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  plat::SetXcvDataErrorForTesting(0);
  OrdanPortMonitor::m_gohXCV.Set(nullptr);
  EXPECT_FALSE(m_oMonitor.GetLongValue(reinterpret_cast<HKEY>(uintptr_t(0x40)), CXString(u"N"), lValue));
  EXPECT_EQ(m_oMonitor.GetStatus(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(m_vRecords.empty());
}

}  // namespace

namespace {

class PortMonitorAvailabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Fresh();
    plat::SetXcvMonitorHandler(OrdanPortMonitor::GetPortMonitorName(),
                               [this](const std::u16string& command, const BYTE*, DWORD, BYTE*, DWORD, DWORD*,
                                      const plat::Identity&) {
                                 m_vCommands.push_back(command);
                                 return m_dwReady;
                               });
  }
  void TearDown() override {
    plat::SetXcvDataErrorForTesting(0);
    plat::SetXcvMonitorHandler(OrdanPortMonitor::GetPortMonitorName(), nullptr);
    Fresh();
  }
  // As a new process: nothing known, no channel.
  static void Fresh() {
    OrdanPortMonitor::CleanUp();
    OrdanPortMonitor::m_goOrdanPortMonitorStatus.Set(OrdanPortMonitor::PortMonitor_NoStatus);
    OrdanPortMonitor::goVirtualizedRegistry.Reset();
  }
  DWORD m_dwReady = 0;
  std::vector<std::u16string> m_vCommands;
};

TEST_F(PortMonitorAvailabilityTest, OnlyAReadyAnswerMakesTheMonitorFunctional) {
  EXPECT_EQ(std::u16string(OrdanPortMonitor::GetPortMonitorName()), u"Ordan Virtualization Port");
  OrdanPortMonitor oMonitor(false);
  // Without asking: false, but the channel is kept.
  EXPECT_FALSE(oMonitor.IsOrdanPortMonitorFunctional(false));
  EXPECT_TRUE(OrdanPortMonitorHandler::IsValidHandle(OrdanPortMonitor::m_gohXCV.Get()));
  EXPECT_TRUE(m_vCommands.empty());
  EXPECT_TRUE(oMonitor.IsOrdanPortMonitorFunctional(true));
  EXPECT_EQ(m_vCommands, std::vector<std::u16string>{u"isready"});
  EXPECT_TRUE(oMonitor.IsOrdanPortMonitorFunctional(false));
  EXPECT_EQ(m_vCommands.size(), 1u);
  EXPECT_TRUE(OrdanPortMonitor::IsPortMonitorInstallationAllowed());
  EXPECT_FALSE(OrdanPortMonitor::IsPortMonitorDisabled());

  struct Case {
    const char* pszWhat;
    DWORD dwAnswer;
    DWORD dwCallError;
    DWORD dwStatus;
  };
  const Case kCases[] = {
      {"answers 5", ERROR_ACCESS_DENIED, 0, ERROR_ACCESS_DENIED},
      {"call fails", 0, ERROR_NOT_SUPPORTED, ERROR_INVALID_HANDLE},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    Fresh();
    m_dwReady = c.dwAnswer;
    plat::SetXcvDataErrorForTesting(c.dwCallError);
    EXPECT_FALSE(oMonitor.IsOrdanPortMonitorFunctional(true));
    EXPECT_EQ(oMonitor.GetStatus(), c.dwStatus);
    EXPECT_EQ(OrdanPortMonitor::m_goOrdanPortMonitorStatus.Get(), OrdanPortMonitor::PortMonitor_NotReady);
    EXPECT_TRUE(OrdanPortMonitor::goVirtualizedRegistry.Get());
    // Later opens are refused.
    plat::SetXcvDataErrorForTesting(0);
    m_dwReady = 0;
    OrdanPortMonitor::CleanUp();
    EXPECT_FALSE(oMonitor.IsOrdanPortMonitorFunctional(true));
    EXPECT_FALSE(OrdanPortMonitorHandler::IsValidHandle(OrdanPortMonitor::m_gohXCV.Get()));
  }
}

}  // namespace
