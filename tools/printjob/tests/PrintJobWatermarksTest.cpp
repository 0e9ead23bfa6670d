// printjob's watermarks by name: the user's watermark file read as the driver
// writes it (UTF-8, CR LF, a [General] section), and a name or number turned
// into the setting's value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "PlatformPath.h"
#include "PrintJobWatermarks.h"

namespace {

// Checks reading the user's watermark file and resolving a watermark setting. The fixture gives
// each test a scratch folder, where Write lays down exact bytes and returns the path in the form
// ReadUserWatermarks takes. The value test needs no file and works from a list built in memory.
class PrintJobWatermarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders.
    m_oFolder = std::filesystem::temp_directory_path() /
                ("printjob-watermarks-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_oFolder);
  }
  void TearDown() override { std::filesystem::remove_all(m_oFolder); }
  std::u16string Write(const std::string& krBytes) {
    const std::filesystem::path koFile = m_oFolder / "OdqWmV5.ini";
    // Binary mode keeps CR LF as given. The temporary stream closes at the end of this statement,
    // so the bytes are in the file before its path is returned.
    std::ofstream(koFile, std::ios::binary) << krBytes;
    return plat::ToWindowsPath(koFile.string());
  }
  std::filesystem::path m_oFolder;
};

}  // namespace

TEST_F(PrintJobWatermarksTest, TheFilesNumberedWatermarksComeInOrderWithTheirNames) {
  const std::u16string kstrFile = Write(
      "\xEF\xBB\xBF[General]\r\nVersion=1\r\nNextID=9\r\nName=not a watermark\r\n"
      "[1]\r\nXOffset=0\r\nName=CONFIDENTIAL\r\n[2]\r\nName = Entw\xC3\xBC" "rfe \r\n"
      "[5]\r\nText=no name\r\n[8]\r\nname=draft\r\n[x9]\r\nName=bad section\r\n");
  const auto kv = ReadUserWatermarks(kstrFile);
  // Sections 1, 2 and 8 count; General and x9 are not numbers, and 5 has no Name. A wrong count
  // stops here, before the indexing below.
  ASSERT_EQ(kv.size(), 3u);
  EXPECT_EQ(kv[0], (std::pair<int, std::u16string>{1, u"CONFIDENTIAL"}));
  EXPECT_EQ(kv[1], (std::pair<int, std::u16string>{2, u"Entw\u00FCrfe"}));
  EXPECT_EQ(kv[2], (std::pair<int, std::u16string>{8, u"draft"}));
}

TEST_F(PrintJobWatermarksTest, AMissingOrOversizedFileHasNoWatermarks) {
  EXPECT_TRUE(ReadUserWatermarks(plat::ToWindowsPath((m_oFolder / "missing.ini").string())).empty());
  std::string strBig = "[1]\r\nName=A\r\n";
  // One byte past 1 MiB, with a valid section at the start: only the size can make the result
  // empty.
  strBig.resize((1u << 20) + 1, ' ');
  EXPECT_TRUE(ReadUserWatermarks(Write(strBig)).empty());
}

TEST_F(PrintJobWatermarksTest, AFileUpToTheBoundIsReadWhole) {
  // The last section ends the file, wherever the reads cut it.
  for (const size_t kcb : {size_t(16383), size_t(16384 + 7), size_t(1u << 20)}) {
    SCOPED_TRACE(kcb);
    const std::string kstrLast = "\n[2]\r\nName=LAST";
    std::string str = "[1]\r\nName=A\r\n";
    // Spaces pad the middle so the file is exactly kcb bytes. At 16391 the 15-byte tail starts at
    // 16376, so offset 16384 falls inside "Name".
    str.resize(kcb - kstrLast.size(), ' ');
    str += kstrLast;
    const auto kv = ReadUserWatermarks(Write(str));
    ASSERT_EQ(kv.size(), 2u);
    EXPECT_EQ(kv[1], (std::pair<int, std::u16string>{2, u"LAST"}));
  }
}

TEST(PrintJobWatermarkValueTest, ANameBecomesItsNumberAndANumberStays) {
  // Draft is second but numbered 3, so a position returned for a number would show.
  const std::vector<std::pair<int, std::u16string>> kv = {{1, u"CONFIDENTIAL"}, {3, u"Draft"}};
  struct Case {
    std::u16string strIn;
    bool fFound;
    std::u16string strOut;
  } const kaCases[] = {
      {u"CONFIDENTIAL", true, u"1"}, {u"confidential", true, u"1"}, {u"DRAFT", true, u"3"},
      {u"999", true, u"999"},        {u"0", true, u"0"},            {u"COPY", false, u""},
      {u"", false, u""},             {u"-1", false, u""},
      // The settings list's label of 0, "none".
      {u"none", true, u"0"},         {u"None", true, u"0"},
  };
  for (const Case& kr : kaCases) {
    std::u16string strOut;
    EXPECT_EQ(WatermarkValueFor(kv, kr.strIn, strOut), kr.fFound) << std::string(kr.strIn.begin(), kr.strIn.end());
    // For a name not found, the output text is left unchecked.
    if (kr.fFound) {
      EXPECT_EQ(strOut, kr.strOut);
    }
  }
}
