/*
 * Builds old phone books on disk one by one and checks which of them a new OldPhonebook object
 * finds and where it would put them. The searches run in the constructor, so a new object is made
 * after each change to the files. The steps build on each other and cannot be reordered.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "FreshPlatformRoot.h"
#include "OldPhonebook.h"
#include "OperatingSystem.h"
#include "PlatformPath.h"
#include "PlatformProfile.h"
#include "PlatformShell.h"
#include "User.h"

namespace oldphonebooktest {

class OldPhonebookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("oldphonebook", u"faxuser", true));
    m_csDocuments = User(CXString(u"PrinterDriver")).GetPersonalFolder();
    // Touch cannot create a missing folder; its stream would just fail to open.
    OperatingSystem::CreateDirectoryW(m_csDocuments);
  }
  void TearDown() override { m_oRoot.Leave(); }
  // The temporary stream is closed at the end of the statement, so the file is complete for the
  // next line.
  static void Touch(const CXString& krcsPath) { std::ofstream(plat::ToHostPath(krcsPath.GetLpcwstr())) << "pb"; }
  ordantest::FreshPlatformRoot m_oRoot;
  CXString m_csDocuments;
};

TEST_F(OldPhonebookTest, WhichOldBookIsFoundAndWhereItGoes) {
  WCHAR szWindows[261] = {};
  GetWindowsDirectoryW(szWindows, 260);
  const CXString kcsIni = CXString(szWindows) + CXString(u"\\faxsetup.ini");
  OperatingSystem::CreateDirectoryW(CXString(szWindows));
  const CXString kcsSetupBook = CXString(szWindows) + CXString(u"\\setup.pb");
  Touch(kcsSetupBook);
  ASSERT_TRUE(WritePrivateProfileStringW(u"Fax Setup", u"Phonebook", kcsSetupBook.GetLpcwstr(), kcsIni.GetLpcwstr()));
  OldPhonebook oFromSetup;
  EXPECT_TRUE(oFromSetup.FoundOldPhonebookFile());
  EXPECT_FALSE(oFromSetup.FoundQMDPhonebookFile());
  EXPECT_EQ(std::u16string((m_csDocuments + CXString(u"\\setup.pb")).GetLpcwstr()),
            std::u16string(oFromSetup.GetOldPhonebookInNewLocation().GetLpcwstr()));
  EXPECT_EQ(std::u16string(oFromSetup.GetOldPhonebookInNewLocation().GetLpcwstr()),
            std::u16string(oFromSetup.MoveOldFileToNewLocation().GetLpcwstr()));
  // The first move left "setup.pb" in the documents folder, so this copy fails and the answer is
  // the path of "default.qbk2".
  OldPhonebook oAgain;
  EXPECT_EQ(std::u16string(oAgain.GetNewPhonebook().GetLpcwstr()),
            std::u16string(oAgain.MoveOldFileToNewLocation().GetLpcwstr()))
      << "never over a file already there";
  // A "default.pb" in the documents folder wins; the set-up is not read.
  Touch(m_csDocuments + CXString(u"\\default.pb"));
  OldPhonebook oQmd;
  EXPECT_TRUE(oQmd.FoundQMDPhonebookFile());
  EXPECT_FALSE(oQmd.FoundOldPhonebookFile());
  EXPECT_FALSE(oQmd.FoundOldQBKPhonebookFile());
  Touch(m_csDocuments + CXString(u"\\default.qbk"));
  // oQmd looked before this file existed, so a new object is needed to find it.
  EXPECT_TRUE(OldPhonebook().FoundOldQBKPhonebookFile());
}

}  // namespace oldphonebooktest
