/*
 * Tests listing, adding and changing forms through the spooler's public calls, against a printer
 * in a platform root made for each test. The built-in forms come first in every listing, and the
 * tests find their own forms by place behind those ten. Names does the listing for most tests and
 * checks the buffer rules on the way, so a fault in sizing shows up in each of them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Forms.h"
#include "Identity.h"
#include "LastError.h"
#include "NarrowText.h"
#include "PlatformRoot.h"
#include "ProcessAdministrator.h"
#include "ScratchFolder.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "TestPrinter.h"

namespace {

// Gives each test its own root folder and an open printer. The administrator member is constructed
// before SetUp and destroyed after TearDown, so its effect covers adding the printer as well as
// the test body.
class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strDirTemplate = ordantest::TempTemplate("forms-test-XXXXXX");
    // mkdtemp writes the final name over the template, so it needs the string's own memory.
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    // The root must be set before the printer is added, so that the printer is stored in the
    // scratch folder.
    plat::PlatformRoot::Set(m_root);
    m_h = ordantest::AddTestPrinter(u"Forms Printer");
    ASSERT_NE(nullptr, m_h);
  }
  void TearDown() override {
    // Clears what a test asked of the seam, even after a failed assertion, so the next test starts
    // without generated forms.
    SpoolerSeamReset();
    ClosePrinter(m_h);
    std::error_code ec;
    // With an error code the removal does not throw, so a leftover folder fails no test.
    std::filesystem::remove_all(m_root, ec);
  }
  // The forms' names and flags at a level.
  std::vector<std::pair<std::u16string, DWORD>> Names(DWORD dwLevel) {
    // The count starts at 7 so that the check for 0 proves the failing call wrote it.
    DWORD cbNeeded = 0, cReturned = 7;
    EXPECT_FALSE(EnumFormsW(m_h, dwLevel, nullptr, 0, &cbNeeded, &cReturned));
    EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    EXPECT_EQ(0u, cReturned);
    // Elements of 8 bytes give the records with their pointers the alignment they need. The size
    // is rounded up: 20 bytes take (20 + 7) / 8 = 3 elements.
    std::vector<uint64_t> v((cbNeeded + 7) / 8);
    // One byte too few must fail and still set cbNeeded to the full size, which the next call
    // relies on.
    EXPECT_FALSE(EnumFormsW(m_h, dwLevel, reinterpret_cast<LPBYTE>(v.data()), cbNeeded - 1, &cbNeeded, &cReturned));
    EXPECT_TRUE(EnumFormsW(m_h, dwLevel, reinterpret_cast<LPBYTE>(v.data()), cbNeeded, &cbNeeded, &cReturned));
    std::vector<std::pair<std::u16string, DWORD>> out;
    for (DWORD i = 0; i < cReturned; ++i) {
      if (dwLevel == 1) {
        const FORM_INFO_1W& f = reinterpret_cast<const FORM_INFO_1W*>(v.data())[i];
        out.emplace_back(f.pName, f.Flags);
      } else {
        const FORM_INFO_2W& f = reinterpret_cast<const FORM_INFO_2W*>(v.data())[i];
        EXPECT_EQ(std::u16string(f.pName), std::u16string(f.pDisplayName));
        // Level 2 pairs carry the keyword, which is narrow text and is widened character by
        // character; the tests expect it to equal the form's name.
        out.emplace_back(std::u16string(f.pKeyword, f.pKeyword + std::strlen(f.pKeyword)), f.Flags);
      }
    }
    return out;
  }
  // The printable area covers the whole form, which is the largest one allowed; a test that needs
  // another changes it afterwards.
  static FORM_INFO_1W Info(LPCWSTR pszName, LONG cx, LONG cy) {
    return FORM_INFO_1W{FORM_USER, const_cast<LPWSTR>(pszName), {cx, cy}, {0, 0, cx, cy}};
  }
  // Adding printers and forms is an administrator's work.
  ordantest::ProcessAdministrator m_administrator;
  std::string m_root;
  HANDLE m_h = nullptr;
};

TEST_F(FormsTest, EnumeratesBuiltInFormsThenUserFormsInTheOrderAdded) {
  for (DWORD dwLevel : {1u, 2u}) {
    SCOPED_TRACE(dwLevel);
    const auto v = Names(dwLevel);
    ASSERT_EQ(10u, v.size());
    EXPECT_EQ(u"Letter", v[0].first);
    EXPECT_EQ(u"A4", v[4].first);
    EXPECT_EQ(FORM_BUILTIN, v[0].second);
  }
  // Zeta is added before Alpha, so a listing sorted by name would fail the checks at places 10 and
  // 11.
  FORM_INFO_1W zeta = Info(u"Zeta", 100000, 100000), alpha = Info(u"Alpha", 50000, 60000);
  EXPECT_TRUE(AddFormW(m_h, 1, reinterpret_cast<LPBYTE>(&zeta)));
  EXPECT_TRUE(AddFormW(m_h, 1, reinterpret_cast<LPBYTE>(&alpha)));
  const auto v = Names(2);
  ASSERT_EQ(12u, v.size());
  EXPECT_EQ(u"Zeta", v[10].first);
  EXPECT_EQ(u"Alpha", v[11].first);
  EXPECT_EQ(FORM_USER, v[11].second);
}

TEST_F(FormsTest, AddingAndChangingFollowThePlatformsRules) {
  FORM_INFO_1W custom = Info(u"Custom", 100000, 200000);
  ASSERT_TRUE(AddFormW(m_h, 1, reinterpret_cast<LPBYTE>(&custom)));
  // "CUSTOM" must clash with "Custom", which shows that names are compared without regard to case.
  FORM_INFO_1W same = Info(u"CUSTOM", 1000, 1000), empty = Info(u"", 1000, 1000), flat = Info(u"Flat", 0, 1000);
  FORM_INFO_1W outside = Info(u"Outside", 1000, 1000);
  // One unit beyond the width of 1000 is already outside.
  outside.ImageableArea.right = 1001;
  struct Case {
    const char* name;
    FORM_INFO_1W* info;
    DWORD level;
    DWORD error;
  } cases[] = {{"a name in use", &same, 1, ERROR_FILE_EXISTS},
               {"an empty name", &empty, 1, ERROR_INVALID_FORM_NAME},
               {"no size", &flat, 1, ERROR_INVALID_FORM_SIZE},
               {"an area outside the form", &outside, 1, ERROR_INVALID_FORM_SIZE},
               {"level 2", &custom, 2, ERROR_INVALID_LEVEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(AddFormW(m_h, c.level, reinterpret_cast<LPBYTE>(c.info)));
    EXPECT_EQ(c.error, GetLastError());
  }
  // A number that was not got by opening a printer; the form is valid, so only the handle can be
  // at fault.
  EXPECT_FALSE(AddFormW(reinterpret_cast<HANDLE>(0x12), 1, reinterpret_cast<LPBYTE>(&custom)));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());

  FORM_INFO_1W bigger = Info(u"Custom", 300000, 400000);
  // The form is found by "custom" in small letters, while the name stored afterwards is the one in
  // the record.
  EXPECT_TRUE(SetFormW(m_h, const_cast<LPWSTR>(u"custom"), 1, reinterpret_cast<LPBYTE>(&bigger)));
  DWORD cbNeeded = 0, cReturned = 0;
  EnumFormsW(m_h, 1, nullptr, 0, &cbNeeded, &cReturned);
  std::vector<uint64_t> v((cbNeeded + 7) / 8);
  ASSERT_TRUE(EnumFormsW(m_h, 1, reinterpret_cast<LPBYTE>(v.data()), cbNeeded, &cbNeeded, &cReturned));
  // Custom is the only user form, as the refused ones added nothing, so it is the last entry.
  const FORM_INFO_1W& f = reinterpret_cast<const FORM_INFO_1W*>(v.data())[cReturned - 1];
  EXPECT_EQ(u"Custom", std::u16string(f.pName));
  EXPECT_EQ(300000, f.Size.cx);
  EXPECT_EQ(400000, f.ImageableArea.bottom);

  // A built-in form cannot be changed even by an administrator; an unknown name gives a different
  // error.
  FORM_INFO_1W a4 = Info(u"A4", 1000, 1000);
  EXPECT_FALSE(SetFormW(m_h, const_cast<LPWSTR>(u"A4"), 1, reinterpret_cast<LPBYTE>(&a4)));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
  FORM_INFO_1W missing = Info(u"Missing", 1000, 1000);
  EXPECT_FALSE(SetFormW(m_h, const_cast<LPWSTR>(u"Missing"), 1, reinterpret_cast<LPBYTE>(&missing)));
  EXPECT_EQ(DWORD(ERROR_INVALID_FORM_NAME), GetLastError());
}

// The forms are the server's: another user reads them but neither adds nor
// changes one, and a refused change leaves every form as it was.
TEST_F(FormsTest, OnlyAdministratorsAddOrChangeForms) {
  FORM_INFO_1W custom = Info(u"Custom", 100000, 200000);
  ASSERT_TRUE(AddFormW(m_h, 1, reinterpret_cast<LPBYTE>(&custom)));
  const auto kBefore = Names(1);
  // Names gives only names and flags, so a changed size would slip past it; this reads the width
  // of the last form, or 0 when there is none.
  const auto CustomWidth = [this] {
    DWORD cbNeeded = 0, cReturned = 0;
    EnumFormsW(m_h, 1, nullptr, 0, &cbNeeded, &cReturned);
    std::vector<uint64_t> v((cbNeeded + 7) / 8);
    EXPECT_TRUE(EnumFormsW(m_h, 1, reinterpret_cast<LPBYTE>(v.data()), cbNeeded, &cbNeeded, &cReturned));
    return cReturned == 0 ? 0 : reinterpret_cast<const FORM_INFO_1W*>(v.data())[cReturned - 1].Size.cx;
  };
  {
    // The other account holds for this thread until the block ends. The handle was opened by the
    // administrator, so the refusals below depend on who calls and not on who opened it.
    const plat::Identity::ThreadScope kUser(plat::Identity::Account(u"forms-user", false));
    FORM_INFO_1W added = Info(u"Added", 1000, 1000), bigger = Info(u"Custom", 300000, 400000),
                 renamed = Info(u"Renamed", 100000, 200000);
    EXPECT_FALSE(AddFormW(m_h, 1, reinterpret_cast<LPBYTE>(&added)));
    EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
    // One record changes only the size and the other only the name, and both must be refused.
    for (FORM_INFO_1W* p : {&bigger, &renamed}) {
      SCOPED_TRACE(ordantest::Narrow(p->pName));
      EXPECT_FALSE(SetFormW(m_h, const_cast<LPWSTR>(u"Custom"), 1, reinterpret_cast<LPBYTE>(p)));
      EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
    }
    EXPECT_EQ(kBefore, Names(1));
    EXPECT_EQ(100000, CustomWidth());
  }
  // The spooler's own account may.
  const plat::Identity::ThreadScope kSpooler(plat::Identity::LocalSystem());
  FORM_INFO_1W bigger = Info(u"Custom", 300000, 400000);
  EXPECT_TRUE(SetFormW(m_h, const_cast<LPWSTR>(u"Custom"), 1, reinterpret_cast<LPBYTE>(&bigger)));
  EXPECT_EQ(300000, CustomWidth());
}

TEST_F(FormsTest, TheSeamGeneratesUserFormsAfterTheStoredOnesAtBothLevels) {
  FORM_INFO_1W custom = Info(u"Custom", 100000, 100000);
  ASSERT_TRUE(AddFormW(m_h, 1, reinterpret_cast<LPBYTE>(&custom)));
  // Ten built-in forms, one stored and two generated make the 13 expected at both levels.
  SpoolerSeamGenerateForms(2);
  for (DWORD dwLevel : {1u, 2u}) {
    SCOPED_TRACE(dwLevel);
    const auto names = Names(dwLevel);
    ASSERT_EQ(13u, names.size());
    EXPECT_EQ(u"Custom", names[10].first);
    EXPECT_EQ(u"Generated Form 1", names[11].first);
    EXPECT_EQ(u"Generated Form 2", names[12].first);
    EXPECT_EQ(DWORD(FORM_USER), names[12].second);
  }
  // Nothing was stored: the reset leaves the database as it was.
  SpoolerSeamReset();
  // Ten built-in forms and Custom are left.
  EXPECT_EQ(11u, Names(1).size());
}

}  // namespace
