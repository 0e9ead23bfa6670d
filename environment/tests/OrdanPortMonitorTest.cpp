#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "LastError.h"
#include "OrdanPortMonitor.h"
#include "Registry.h"
#include "SpoolerMonitors.h"

// Reaches the reply conversion, which the class keeps to itself.
class OrdanPortMonitorTestAccess {
 public:
  static bool Update(std::vector<value_entW>& rv, ByteBuffer& rbuf, DWORD dw) {
    return OrdanPortMonitor::UpdateVALENTArrayFromSpooler(rv, rbuf, dw);
  }
};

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

TEST_F(PortMonitorTransportTest, RepliesBecomeStringsNamesAndCounts) {
  const HKEY hKey = reinterpret_cast<HKEY>(uintptr_t(0x40));
  struct StringCase {
    const char* pszWhat;
    std::vector<BYTE> vReply;
    std::u16string strExpected;
  };
  const StringCase kStrings[] = {
      {"terminated", {'a', 0, 'b', 0, 'c', 0, 'd', 0, 0, 0}, u"abcd"},
      {"unterminated", {'a', 0, 'b', 0, 'c', 0, 'd', 0, 'e', 0}, u"abcde"},
      {"inner zero stays", {'a', 0, 0, 0, 'b', 0, 0, 0}, std::u16string(u"a\0b", 3)},
      {"one byte", {'a'}, u""},
  };
  for (const StringCase& c : kStrings) {
    SCOPED_TRACE(c.pszWhat);
    m_dqAnswers.push_back({0, c.vReply, DWORD(c.vReply.size())});
    CXString csValue(u"old");
    EXPECT_TRUE(m_oMonitor.GetStringValue(hKey, CXString(u"S"), csValue));
    EXPECT_EQ(std::u16string(csValue.GetLpcwstr(), csValue.GetLength()), c.strExpected);
  }

  // Names end at an empty name or at the reply's end; a cut name is dropped.
  const std::vector<BYTE> vNames = {'A', 0, 0, 0, 'B', 0, 'C', 0, 0, 0, 0, 0};
  struct NameCase {
    const char* pszWhat;
    DWORD dwStatus;
    std::vector<BYTE> vReply;
    bool fValues;
    size_t cNames;
  };
  const NameCase kNames[] = {
      {"keys", 0, vNames, false, 3},
      {"values, no more items", ERROR_NO_MORE_ITEMS, vNames, true, 3},
      {"cut off", 0, {'A', 0, 0, 0, 'B', 0}, true, 2},
      {"refused", ERROR_ACCESS_DENIED, vNames, false, 1},
  };
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.pszWhat);
    m_dqAnswers.push_back({c.dwStatus, c.vReply, DWORD(c.vReply.size())});
    std::vector<CXString> vResult = {CXString(u"kept")};
    const DWORD dwStatus =
        c.fValues ? m_oMonitor.EnumValueNames(hKey, vResult) : m_oMonitor.EnumKeyNames(hKey, vResult);
    EXPECT_EQ(dwStatus, c.dwStatus);
    ASSERT_EQ(vResult.size(), c.cNames);
    EXPECT_EQ(vResult[0].Compare(u"kept"), 0);
    if (c.cNames > 2) {
      EXPECT_EQ(vResult[2].Compare(u"BC"), 0);
    }
  }
  m_dqAnswers.push_back({0, {3, 0, 0, 0}, 4});
  EXPECT_EQ(m_oMonitor.GetCountOfValues(hKey), 3);
  m_dqAnswers.push_back({ERROR_FILE_NOT_FOUND, {3, 0, 0, 0}, 4});
  EXPECT_EQ(m_oMonitor.GetCountOfSubKeys(hKey), 0);
  // A fixed-size read keeps the variable unless the reply has its size.
  m_dqAnswers.push_back({0, {1, 2}, 2});
  LONG lValue = 7;
  EXPECT_FALSE(m_oMonitor.GetLongValue(hKey, CXString(u"N"), lValue));
  EXPECT_EQ(lValue, 7);
}

TEST_F(PortMonitorTransportTest, RequestsCarryTheirCodesAccessAndBlocks) {
  const HKEY hKey = reinterpret_cast<HKEY>(uintptr_t(0x40));
  const CXString csOwn = OrdanPortMonitor::GetUserSID(CXString(), false);
  for (int i = 0; i < 5; ++i) m_dqAnswers.push_back({0, {1}, 1});
  m_oMonitor.DeleteKeyAndSubkeys(hKey, CXString(u"K"));
  m_oMonitor.DeleteKeyAndSubkeys(HKeyRegistry::Hkey_Current_User_Printer_Driver_V5, CXString(u"K"));
  bool fAnswer = false;
  EXPECT_TRUE(m_oMonitor.RenameValue(hKey, CXString(u"Old"), CXString(), &fAnswer));
  EXPECT_TRUE(fAnswer);
  EXPECT_TRUE(m_oMonitor.RenameValue(hKey, CXString(u"Old"), CXString(u"New")));
  EXPECT_TRUE(m_oMonitor.CopyKeyAndSubkeysFrom(HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5, hKey,
                                               CXString(u"A"), nullptr, nullptr));
  LONG lValue = 0;
  m_dqAnswers.push_front({0, {9, 0, 0, 0}, 4});
  EXPECT_TRUE(m_oMonitor.GetIncLongValue(HKeyRegistry::Hkey_Current_User_Printer_Driver_V5, u"K", CXString(u"N"),
                                         lValue, 10));
  EXPECT_EQ(lValue, 9);
  // The reads that clear or count the value, on a handle and on a hive, and a
  // plain read beside them.
  m_dqAnswers.push_back({0, {4, 0, 0, 0}, 4});
  EXPECT_TRUE(m_oMonitor.GetIncLongValue(hKey, CXString(u"N"), lValue, 10));
  bool fValue = false;
  m_dqAnswers.push_back({0, {1}, 1});
  EXPECT_TRUE(m_oMonitor.GetClearBooleanValue(hKey, CXString(u"B"), fValue));
  m_dqAnswers.push_back({0, {1}, 1});
  EXPECT_TRUE(m_oMonitor.GetClearBooleanValue(HKeyRegistry::Hkey_Current_User_Printer_Driver_V5, u"K",
                                              CXString(u"B"), fValue));
  LONGLONG llValue = 0;
  m_dqAnswers.push_back({0, {5, 0, 0, 0, 0, 0, 0, 0}, 8});
  EXPECT_TRUE(m_oMonitor.GetIncLong64Value(hKey, CXString(u"N"), llValue, 10));
  m_dqAnswers.push_back({0, {5, 0, 0, 0, 0, 0, 0, 0}, 8});
  EXPECT_TRUE(m_oMonitor.GetIncLong64Value(HKeyRegistry::Hkey_Current_User_Printer_Driver_V5, u"K",
                                           CXString(u"N"), llValue, 10));
  EXPECT_EQ(llValue, 5);
  m_dqAnswers.push_back({0, {4, 0, 0, 0}, 4});
  EXPECT_TRUE(m_oMonitor.GetLongValue(hKey, CXString(u"N"), lValue));

  struct Case {
    size_t iRecord;
    WORD wHive;
    WORD wFunction;
    DWORD dwAccess;
    DWORD dwDataLength;
    bool fSid;
  };
  const Case kCases[] = {
      {0, 0, OrdanPortMonitor::QHT_DeleteKeyAndSubkeys, 0x20006, 0, false},
      {1, 8, OrdanPortMonitor::QHT_DeleteKeyAndSubkeys, 0x2001F, 0, true},
      {2, 0, OrdanPortMonitor::QHT_RenameValue, 0x20006, 0, false},
      {3, 0, OrdanPortMonitor::QHT_RenameValue, 0x20006, 8, false},
      {4, 0, OrdanPortMonitor::QHT_CopyKeyAndSubkeysFrom, 0x20006, 54, false},
      {5, 8, OrdanPortMonitor::QHT_GetIncLongValue, 0x2001F, 4, true},
      {6, 0, OrdanPortMonitor::QHT_GetIncLongValue, 0x2001F, 4, false},
      {7, 0, OrdanPortMonitor::QHT_GetClearBooleanValue, 0x2001F, 0, false},
      {8, 8, OrdanPortMonitor::QHT_GetClearBooleanValue, 0x2001F, 0, true},
      {9, 0, OrdanPortMonitor::QHT_GetIncLong64Value, 0x2001F, 8, false},
      {10, 8, OrdanPortMonitor::QHT_GetIncLong64Value, 0x2001F, 8, true},
      {11, 0, OrdanPortMonitor::QHT_GetLongValue, 0x20019, 0, false},
  };
  ASSERT_EQ(m_vRecords.size(), 12u);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.iRecord);
    const std::vector<BYTE>& r = m_vRecords[c.iRecord];
    EXPECT_EQ(Word(r, 4), c.wHive);
    EXPECT_EQ(Word(r, 16), c.wFunction);
    EXPECT_EQ(Dword(r, 20), c.dwAccess);
    EXPECT_EQ(Dword(r, 36), c.dwDataLength);
    if (c.dwDataLength == 0) {
      EXPECT_EQ(Dword(r, 40), 0xFFFFFFFFu);
    }
    if (c.fSid) {
      EXPECT_EQ(Text(r, Dword(r, 32)), std::u16string(csOwn.GetLpcwstr(), csOwn.GetLength()));
    } else {
      EXPECT_EQ(Dword(r, 32), 0xFFFFFFFFu);
    }
  }
  // The copy's source is a record of its own: code 0, hive 5, subkey at 48.
  const std::vector<BYTE>& copy = m_vRecords[4];
  const std::vector<BYTE> source(copy.begin() + Dword(copy, 40), copy.begin() + Dword(copy, 40) + 54);
  EXPECT_EQ(Dword(source, 0), OrdanPortMonitor::kdwQHTSignature);
  EXPECT_EQ(Word(source, 4), 5);
  EXPECT_EQ(Word(source, 16), 0);
  EXPECT_EQ(Dword(source, 24), 48u);
  EXPECT_EQ(Text(source, 48), u"A");
  EXPECT_EQ(Dword(m_vRecords[5], Dword(m_vRecords[5], 40)), 10u);  // the modulus

  // The removals send the caller's own name when none is given.
  m_dqAnswers.push_back({0, {1}, 1});
  EXPECT_TRUE(m_oMonitor.RemoveLRSDataForUser(u""));
  EXPECT_EQ(m_vCommands.back(), u"XRemoveSID");
  EXPECT_EQ(Text(m_vRecords.back(), 0), std::u16string(csOwn.GetLpcwstr(), csOwn.GetLength()));
  m_dqAnswers.push_back({ERROR_ACCESS_DENIED, {}, 0});
  EXPECT_FALSE(m_oMonitor.RemoveLRSData());
  EXPECT_EQ(m_vCommands.back(), u"XRemoveLRS");
  EXPECT_TRUE(m_vRecords.back().empty());
}

// A reply to a multiple-value query: header with the base, data, then the block.
std::vector<BYTE> MultipleValuesReply(uint64_t qwBase, const std::vector<BYTE>& vData, DWORD dwCount,
                                      const std::vector<std::pair<DWORD, DWORD>>& vEntries) {
  std::vector<BYTE> v(24, 0);
  for (int i = 0; i < 8; ++i) v[8 + i] = BYTE(qwBase >> (8 * i));
  v.insert(v.end(), vData.begin(), vData.end());
  const auto put = [&v](uint64_t x, size_t n) {
    for (size_t i = 0; i < n; ++i) v.push_back(BYTE(x >> (8 * i)));
  };
  put(0xDEADB0DEu, 4), put(1, 4), put(dwCount, 4), put(32 * dwCount, 4), put(24, 4), put(24 + 32 * dwCount, 4);
  for (const auto& e : vEntries) put(0, 8), put(e.second, 4), put(0, 4), put(qwBase + e.first, 8), put(4, 4), put(0, 4);
  return v;
}

TEST_F(PortMonitorTransportTest, MultipleValuesPackNamesAndRebaseTheReply) {
  const HKEY hKey = reinterpret_cast<HKEY>(uintptr_t(0x40));
  std::u16string strHash = u"Hash", strB = u"B";
  const auto entries = [&] {
    std::vector<value_entW> v(2);
    v[0].ve_valuename = strHash.data();
    v[1].ve_valuename = strB.data();
    return v;
  };
  const uint64_t qwBase = 0x7FF000001000ull;
  const std::vector<BYTE> vData = {1, 0, 0, 0, 2, 0, 0, 0};
  const std::vector<BYTE> vGood = MultipleValuesReply(qwBase, vData, 2, {{24, 4}, {28, 4}});
  m_dqAnswers.push_back({ERROR_MORE_DATA, {}, DWORD(vGood.size() - 102)});
  m_dqAnswers.push_back({0, vGood, 8});
  std::vector<value_entW> vEntries = entries();
  ByteBuffer bufValues;
  ASSERT_EQ(m_oMonitor.QueryMultipleValues(hKey, vEntries, bufValues), 0u);
  EXPECT_EQ(m_vCapacities, (std::vector<DWORD>{0, DWORD(vGood.size())}));
  const std::vector<BYTE>& r = m_vRecords[0];
  EXPECT_EQ(Word(r, 16), OrdanPortMonitor::QHT_QueryMultipleValues);
  ASSERT_EQ(Dword(r, 36), 102u);
  const std::vector<BYTE> block(r.begin() + Dword(r, 40), r.begin() + Dword(r, 40) + 102);
  EXPECT_EQ(Dword(block, 0), 0xDEADB0DEu);
  EXPECT_EQ(block[4], 1);
  EXPECT_EQ((std::vector<DWORD>{Dword(block, 8), Dword(block, 12), Dword(block, 16), Dword(block, 20)}),
            (std::vector<DWORD>{2, 64, 24, 88}));
  EXPECT_EQ(Dword(block, 24), 88u);
  EXPECT_EQ(Dword(block, 56), 98u);
  EXPECT_EQ(Text(block, 88), u"Hash");
  EXPECT_EQ(Text(block, 98), u"B");
  ASSERT_EQ(vEntries[1].ve_valuelen, 4u);
  EXPECT_EQ(vEntries[1].ve_type, 4u);
  EXPECT_EQ(*reinterpret_cast<const BYTE*>(vEntries[1].ve_valueptr), 2);
  EXPECT_EQ(vEntries[0].ve_valuename, strHash.data());
  // A second conversion of the same reply changes nothing.
  const DWORD_PTR pFirst = vEntries[0].ve_valueptr;
  EXPECT_TRUE(OrdanPortMonitorTestAccess::Update(vEntries, bufValues, 8));
  EXPECT_EQ(vEntries[0].ve_valueptr, pFirst);

  struct Case {
    const char* pszWhat;
    std::vector<BYTE> vReply;
    DWORD dwCount;
  };
  std::vector<BYTE> vTooMany = MultipleValuesReply(qwBase, vData, 3, {{24, 4}, {28, 4}, {24, 4}});
  const Case kCases[] = {
      {"more entries than asked", vTooMany, 8},
      {"data outside", MultipleValuesReply(qwBase, vData, 2, {{24, 4}, {30, 4}}), 8},
      {"data before the data", MultipleValuesReply(qwBase, vData, 2, {{0, 4}, {28, 4}}), 8},
      {"block past the end", vGood, 4000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    m_dqAnswers.push_back({ERROR_MORE_DATA, {}, DWORD(c.vReply.size() - 102)});
    m_dqAnswers.push_back({0, c.vReply, c.dwCount});
    std::vector<value_entW> vUntouched = entries();
    EXPECT_NE(m_oMonitor.QueryMultipleValues(hKey, vUntouched, bufValues), 0u);
    EXPECT_TRUE(bufValues.empty());
    EXPECT_EQ(vUntouched[0].ve_valuelen, 0u);
    EXPECT_EQ(vUntouched[0].ve_valueptr, 0u);
  }
  // No entries: no exchange.
  std::vector<value_entW> vNone;
  const size_t cSent = m_vRecords.size();
  m_oMonitor.QueryMultipleValues(hKey, vNone, bufValues);
  EXPECT_EQ(m_vRecords.size(), cSent);
}

TEST_F(PortMonitorTransportTest, AClearedChannelClosesAfterItsLastExchange) {
  const HANDLE hXcv = OrdanPortMonitor::m_gohXCV.Get();
  std::shared_ptr<void> spLease = OrdanPortMonitor::m_gohXCV.Acquire();
  OrdanPortMonitor::CleanUp();
  EXPECT_EQ(OrdanPortMonitor::m_gohXCV.Get(), nullptr);
  // The exchange under way still reaches the monitor...
  m_dqAnswers.push_back({0, {}, 0});
  DWORD cbNeeded = 0, dwStatus = 1;
  EXPECT_TRUE(XcvDataW(spLease.get(), u"isready", nullptr, 0, nullptr, 0, &cbNeeded, &dwStatus));
  EXPECT_EQ(dwStatus, 0u);
  // ...and the handle closes with the last lease.
  spLease.reset();
  EXPECT_FALSE(XcvDataW(hXcv, u"isready", nullptr, 0, nullptr, 0, &cbNeeded, &dwStatus));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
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

// An ask the broker's channel could not deliver (1722) is no answer: the
// monitor is out of reach for now and a later call asks again, up to three
// such asks; the third, as any other answer, leaves it not ready.
TEST_F(PortMonitorAvailabilityTest, AnAskThatCouldNotReachTheBrokerLeavesTheAnswerToALaterOne) {
  constexpr DWORD kdwOutOfReach = RPC_S_SERVER_UNAVAILABLE;
  using Status = OrdanPortMonitor::_OrdanPortMonitorStatus;
  struct Case {
    const char* pszWhat;
    std::vector<DWORD> vAnswers;  // of the asks, in turn
    std::vector<Status> vStatus;  // after each
  };
  const Case kCases[] = {
      {"out of reach, then ready", {kdwOutOfReach, 0},
       {OrdanPortMonitor::PortMonitor_NotReachable, OrdanPortMonitor::PortMonitor_Functional}},
      {"out of reach three times", {kdwOutOfReach, kdwOutOfReach, kdwOutOfReach},
       {OrdanPortMonitor::PortMonitor_NotReachable, OrdanPortMonitor::PortMonitor_NotReachable,
        OrdanPortMonitor::PortMonitor_NotReady}},
      {"refused", {ERROR_ACCESS_DENIED}, {OrdanPortMonitor::PortMonitor_NotReady}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    Fresh();
    OrdanPortMonitor oMonitor(false);
    for (size_t i = 0; i < c.vAnswers.size(); ++i) {
      SCOPED_TRACE(i);
      m_dwReady = c.vAnswers[i];
      EXPECT_EQ(oMonitor.IsOrdanPortMonitorFunctional(true), c.vAnswers[i] == 0);
      EXPECT_EQ(oMonitor.GetStatus(), c.vAnswers[i]);
      EXPECT_EQ(OrdanPortMonitor::m_goOrdanPortMonitorStatus.Get(), c.vStatus[i]);
      EXPECT_EQ(OrdanPortMonitor::IsAskingAgain(), c.vStatus[i] == OrdanPortMonitor::PortMonitor_NotReachable);
      // Only a monitor not ready for good counts as a virtualised registry.
      EXPECT_EQ(OrdanPortMonitor::goVirtualizedRegistry.IsInitialized(),
                c.vStatus[i] == OrdanPortMonitor::PortMonitor_NotReady);
    }
  }
}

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
