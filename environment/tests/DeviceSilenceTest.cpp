// The machine's record of a device found silent: any account's record is
// every account's, for the device and the kind of asking it names, for the
// time asked about; a damaged record or one from the future is none.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CXString.h"
#include "DeviceSilence.h"
#include "Identity.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformRoot.h"
#include "PlatformTime.h"
#include "ScratchFolder.h"

namespace {

// Every record written through RecordAt is kept under this pair, and RecordPath must be given the
// same pair to find the file again.
const CXString kcsAddress(u"192.0.2.91");
const CXString kcsKind(u"XBasicDeviceDetection");

class DeviceSilenceTest : public ::testing::Test {
 protected:
  // Each test gets a root folder of its own, so no record of another test can answer for it.
  // mkdtemp writes the folder's real name over the template in place, which is why m_strRoot is
  // taken from the string only afterwards.
  void SetUp() override {
    m_strSavedRoot = plat::PlatformRoot::Get();
    std::string strNameTemplate = ordantest::TempTemplate("device-silence-XXXXXX");
    ASSERT_NE(mkdtemp(strNameTemplate.data()), nullptr);
    m_strRoot = strNameTemplate;
    plat::PlatformRoot::Set(m_strRoot);
  }
  void TearDown() override {
    plat::Identity::RevertThread();
    plat::PlatformRoot::Set(m_strSavedRoot);
    std::error_code ec;
    std::filesystem::remove_all(m_strRoot, ec);
  }
  // A record written iSeconds from now (negative: ago).
  static void RecordAt(int iSeconds) {
    plat::FakeClock oClock;
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    // FILETIME counts units of 100 ns, so a second is 10,000,000 of them: iSeconds of -100 puts
    // the clock 1,000,000,000 units back.
    const int64_t kllNow = static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    oClock.SetSystemFileTime(kllNow + int64_t(iSeconds) * 10000000ll);
    // The set clock holds for this scope only, so the record carries the shifted time while the
    // test's later question is asked at the real one.
    plat::ScopedClockForTesting oScoped(oClock);
    DeviceSilence::RecordAsking(kcsAddress, kcsKind, WAIT_TIMEOUT, false);
  }

  std::string m_strSavedRoot;
  std::string m_strRoot;
};

TEST_F(DeviceSilenceTest, OneAccountsRecordIsEveryAccountsForItsDeviceKindAndTime) {
  EXPECT_FALSE(DeviceSilence::WasUnansweredWithin(kcsAddress, kcsKind, 120));
  plat::Identity::SetThread(plat::Identity::Account(u"sven", false));
  DeviceSilence::RecordAsking(kcsAddress, kcsKind, WAIT_TIMEOUT, false);
  plat::Identity::SetThread(plat::Identity::Account(u"tove", false));
  EXPECT_TRUE(DeviceSilence::WasUnansweredWithin(kcsAddress, kcsKind, 120));
  // A window of no seconds holds nothing, not even the record written just above.
  EXPECT_FALSE(DeviceSilence::WasUnansweredWithin(kcsAddress, kcsKind, 0));
  EXPECT_FALSE(DeviceSilence::WasUnansweredWithin(CXString(u"192.0.2.92"), kcsKind, 120)) << "another device";
  EXPECT_FALSE(DeviceSilence::WasUnansweredWithin(kcsAddress, CXString(u"XAutoConfig"), 120)) << "another asking";
  // An answer, by any account, ends it.
  DeviceSilence::RecordAsking(kcsAddress, kcsKind, WAIT_OBJECT_0, true);
  EXPECT_FALSE(DeviceSilence::WasUnansweredWithin(kcsAddress, kcsKind, 120));
}

TEST_F(DeviceSilenceTest, AnOldDamagedOrFutureRecordIsNone) {
  // Each row is asked about with a window of 120 seconds: 100 seconds ago lies inside it, 121 just
  // outside, and 30 seconds ahead counts as no record.
  const struct {
    const char* pszCase;
    int iAt;               // seconds from now the record was written
    const char* pszBytes;  // replaces the record's bytes when not null
    bool fSilent;
  } kaCases[] = {
      {"a little while ago", -100, nullptr, true},
      {"longer ago than asked about", -121, nullptr, false},
      {"in the future", 30, nullptr, false},
      {"cut short", -1, "\x01\x02\x03", false},
      {"a byte changed", -1, "", false},
      {"empty", -1, "-", false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszCase);
    RecordAt(c.iAt);
    const std::string kstrPath = DeviceSilence::RecordPath(kcsAddress, kcsKind);
    ASSERT_TRUE(std::filesystem::exists(kstrPath));
    if (c.pszBytes != nullptr) {
      std::string strBytes;
      {
        std::ifstream in(kstrPath, std::ios::binary);
        strBytes.assign(std::istreambuf_iterator<char>(in), {});
      }
      // The first character picks the damage. A terminator flips one bit of the fourth byte and
      // keeps the length, so the record must have four bytes or more; a '-' empties the file;
      // other text replaces the content.
      if (*c.pszBytes == 0) strBytes[3] = static_cast<char>(strBytes[3] ^ 0x40);
      else if (*c.pszBytes == '-') strBytes.clear();
      else strBytes = c.pszBytes;
      // The stream is a temporary, closed at the end of the statement, so the bytes are in the
      // file before the question below reads it.
      std::ofstream(kstrPath, std::ios::binary | std::ios::trunc) << strBytes;
    }
    EXPECT_EQ(c.fSilent, DeviceSilence::WasUnansweredWithin(kcsAddress, kcsKind, 120));
  }
}

}  // namespace
