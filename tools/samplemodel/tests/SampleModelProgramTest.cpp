// The main job's program, run as it is built: it prints the paths of the
// sample printer's capabilities document and default job ticket, and
// xmllint accepts both.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "PeerProgram.h"
#include "XmllintJudge.h"

namespace fs = std::filesystem;

namespace {

std::string ProgramPath() {
  std::error_code ec;
  return (fs::read_symlink("/proc/self/exe", ec).parent_path() / "samplemodel").string();
}

std::vector<std::string> Lines(const std::string& krText) {
  std::vector<std::string> vLines;
  std::istringstream in(krText);
  for (std::string strLine; std::getline(in, strLine);) vLines.push_back(strLine);
  return vLines;
}

std::string ReadAll(const std::string& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class SampleModelProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strTemplate = (fs::temp_directory_path() / "samplemodel-XXXXXX").string();
    ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
    m_strFolder = strTemplate;
    ASSERT_TRUE(ordantest::ProgramExists(ProgramPath())) << ProgramPath();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_strFolder, ec);
  }

  // Runs the program into the test's folder; its exit status and lines.
  int Run(std::vector<std::string>& rvLines) {
    std::string strOut;
    const int iStatus = ordantest::RunProgram(ProgramPath(), {m_strFolder}, &strOut);
    rvLines = Lines(strOut);
    return iStatus;
  }

  std::string m_strFolder;
};

}  // namespace

TEST_F(SampleModelProgramTest, WritesBothDocumentsWhichXmllintAccepts) {
  std::vector<std::string> vLines;
  ASSERT_EQ(Run(vLines), 0);
  ASSERT_EQ(vLines.size(), 2u);
  struct Case {
    std::string strPath;
    const char* pszRoot;
  } const kaCases[] = {
      {m_strFolder + "/capabilities.xml", "<dvcf "},
      {m_strFolder + "/jobticket.xml", "<jtkf "},
  };
  for (size_t i = 0; i < std::size(kaCases); ++i) {
    const Case& c = kaCases[i];
    SCOPED_TRACE(c.strPath);
    EXPECT_EQ(vLines[i], c.strPath);
    EXPECT_NE(ReadAll(c.strPath).find(c.pszRoot), std::string::npos);
    const int iStatus = ordantest::RunXmllint(c.strPath);
    if (iStatus < 0) ORDAN_PEER_MISSING("xmllint");
    EXPECT_EQ(iStatus, 0);
  }
}

TEST_F(SampleModelProgramTest, ARootFolderItDidNotMakeIsLeftAloneAndNothingIsWritten) {
  const std::string strKept = m_strFolder + "/root/kept.txt";
  fs::create_directories(m_strFolder + "/root");
  std::ofstream(strKept) << "mine";
  std::vector<std::string> vLines;
  EXPECT_EQ(Run(vLines), 1);
  EXPECT_TRUE(vLines.empty());
  EXPECT_EQ(ReadAll(strKept), "mine");
  EXPECT_FALSE(fs::exists(m_strFolder + "/capabilities.xml"));
}

TEST_F(SampleModelProgramTest, ASecondRunStartsFromAFreshPlatformRootAndWritesTheSameDocuments) {
  std::vector<std::string> vFirst, vSecond;
  ASSERT_EQ(Run(vFirst), 0);
  const std::string strCapabilities = ReadAll(m_strFolder + "/capabilities.xml");
  const std::string strJobTicket = ReadAll(m_strFolder + "/jobticket.xml");
  ASSERT_EQ(Run(vSecond), 0);
  EXPECT_EQ(vSecond, vFirst);
  EXPECT_EQ(ReadAll(m_strFolder + "/capabilities.xml"), strCapabilities);
  EXPECT_EQ(ReadAll(m_strFolder + "/jobticket.xml"), strJobTicket);
}
