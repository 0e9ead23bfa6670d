#include <gtest/gtest.h>

#include <filesystem>

#include "CodeModules.h"
#include "FreshPlatformRoot.h"
#include "MessageBoxPresenter.h"
#include "OperatingSystem.h"
#include "PhonebookDB.h"
#include "PlatformFileAttributes.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformShell.h"
#include "PlatformVersion.h"
#include "OrdanUtilities.h"
#include "TextResourceLoader.h"

namespace phonebooktest {

std::u16string U(const CXString& krcs) { return std::u16string(krcs.GetLpcwstr()); }

class PhonebookDBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("phonebook", u"faxuser", false));
    WCHAR sz[261] = {};
    GetTempPathW(261, sz);
    m_csFolder = CXString(sz);
    ASSERT_TRUE(m_oBook.Initialize(nullptr, CXString(), false)) << "dialbook.dll beside toolbase";
    ASSERT_TRUE(m_oBook.IsReady());
  }
  void TearDown() override {
    plat::SetMessageBoxPresenter(nullptr);
    m_oBook.ClosePhonebook();
    m_oRoot.Leave();
  }
  CXString Path(const char16_t* pszName) const { return m_csFolder + CXString(pszName); }
  // An old release's book: multibyte ".pb" (format 1.0) or wide ".qbk"
  // (the wide format rewritten to 1.0).
  CXString OldBook(const char16_t* pszName, bool fWide) {
    PhonebookDB o;
    o.Initialize(nullptr, CXString(), false);
    const CXString kcsPath = Path(pszName);
    EXPECT_TRUE(o.CreatePhonebook(kcsPath, fWide));
    EXPECT_TRUE(o.AddEntry(u"Ann Smith", u"+49 1", u"Org", u"555", u"ann@x", u"7", false));
    EXPECT_TRUE(o.AddEntry(u"Bob Jones", u"+49 2", u"", u"", u"", u"", false));
    CXString csGroup = u"[Team]";
    int16_t sGroup = 0;
    EXPECT_TRUE(o.AddGroup(csGroup, &sGroup, false));
    EXPECT_TRUE(o.AddEntryToGroup(sGroup, CXString(u"Ann Smith"), CXString(u"+49 1")));
    o.ClosePhonebook();
    if (fWide) {
      const HMODULE h = LoadLibraryExW((OrdanUtilities::getModulePath() + CXString(u"dialbook.dll")).GetLpcwstr(), nullptr, 0);
      using SetVersion = void (*)(LPCWSTR, uint8_t, uint8_t, int*);
      auto pfn = reinterpret_cast<SetVersion>(reinterpret_cast<void*>(GetProcAddress(h, "DbSetFormatVersion")));
      int iStatus = -1;
      if (pfn != nullptr) pfn(kcsPath.GetLpcwstr(), 1, 0, &iStatus);
      EXPECT_EQ(0, iStatus);
      FreeLibrary(h);
    }
    return kcsPath;
  }
  ordantest::FreshPlatformRoot m_oRoot;
  CXString m_csFolder;
  PhonebookDB m_oBook;
};

TEST_F(PhonebookDBTest, FilterTextsBecomeLowerCasePatterns) {
  const CXString kcsLong(u'x', 40);
  struct {
    CXString csText;
    std::vector<std::u16string> vPatterns;
  } kaCases[] = {
      {u"  Ab   cD  ", {u"ab*", u"cd*"}},
      {u"", {}},
      {u"   ", {}},
      {u"Smith", {u"smith*"}},
      {kcsLong, {std::u16string(31, u'x')}},
  };
  for (const auto& kro : kaCases) {
    m_oBook.SetPhonebookFilter(kro.csText);
    ASSERT_EQ(kro.vPatterns.size(), m_oBook.GetFilterCount()) << U(kro.csText).size();
    for (size_t i = 0; i < kro.vPatterns.size(); ++i) EXPECT_EQ(kro.vPatterns[i], U(m_oBook.GetFilterPattern(i)));
  }
}

TEST_F(PhonebookDBTest, BooksOpenInTheirEncodingWithTheirLimits) {
  struct {
    const char16_t* pszName;
    bool fWide;
    bool fOld;
    int iLimit;
  } kaCases[] = {{u"old.pb", false, true, 1000}, {u"old.qbk", true, true, 1000}, {u"new.qbk2", true, false, 2500}};
  for (const auto& kro : kaCases) {
    const CXString kcsPath = kro.fOld ? OldBook(kro.pszName, kro.fWide) : Path(kro.pszName);
    if (!kro.fOld) {
      ASSERT_TRUE(m_oBook.CreatePhonebook(kcsPath, true));
      m_oBook.ClosePhonebook();
    }
    // The three-argument open starts with the mode of the last book.
    ASSERT_TRUE(m_oBook.OpenPhonebook(kcsPath, 0, false)) << kro.iLimit;
    EXPECT_EQ(kro.fWide, m_oBook.IsPhonebookUnicode());
    EXPECT_EQ(!kro.fOld, m_oBook.IsPhonebookLatestQBK());
    EXPECT_EQ(kro.iLimit, m_oBook.GetMaxEntryLimit());
    EXPECT_FALSE(m_oBook.isPhonebookReadOnly());
    EXPECT_TRUE(m_oBook.isPhonebookOpen());
    EXPECT_FALSE(m_oBook.isPhonebookFull(kro.iLimit - 1, true));
    EXPECT_TRUE(m_oBook.isPhonebookFull(kro.iLimit, false));
  }
}

TEST_F(PhonebookDBTest, EntriesGroupsAndMailboxes) {
  const CXString kcsPath = OldBook(u"list.pb", false);
  ASSERT_TRUE(m_oBook.OpenPhonebook(kcsPath, false));
  FaxRecipientList vList;
  m_oBook.SetPhonebookFilter(CXString());
  m_oBook.LoadPhonebook(vList, false);
  ASSERT_EQ(2u, vList.size());
  EXPECT_EQ(u"Ann Smith", std::u16string(vList[0]->szName));
  EXPECT_EQ(7u, vList[0]->dwMailbox);
  EXPECT_EQ(kRecipientPersonalEntry, vList[0]->iKind);
  EXPECT_EQ(0u, vList[1]->dwMailbox) << "an empty mailbox";
  m_oBook.LoadPhonebook(vList, true);
  ASSERT_EQ(3u, vList.size());
  EXPECT_EQ(u"[Team]", std::u16string(vList[2]->szName)) << "stored without brackets, listed with them";
  EXPECT_EQ(kRecipientPersonalGroup, vList[2]->iKind);
  m_oBook.SetPhonebookFilter(u"  BOB ");
  m_oBook.LoadPhonebook(vList, true);
  ASSERT_EQ(1u, vList.size());
  EXPECT_EQ(u"Bob Jones", std::u16string(vList[0]->szName));
  EXPECT_TRUE(m_oBook.SetCurrentGroupId(vList.empty() ? 0 : static_cast<int16_t>(m_oBook.GetPhonebookEntryId(u"Team", u""))));
  EXPECT_EQ(1, m_oBook.GetGroupMemberCount());
  FaxRecipientList vMembers;
  m_oBook.LoadGroupMembers(vMembers);
  ASSERT_EQ(1u, vMembers.size());
  EXPECT_EQ(u"Ann Smith", std::u16string(vMembers[0]->szName));
  EXPECT_EQ(u"007", U(PhonebookDB::MailboxText(7)));
  EXPECT_EQ(u"", U(PhonebookDB::MailboxText(0)));
  EXPECT_EQ(u"123", U(PhonebookDB::MailboxText(1234)));
}

TEST_F(PhonebookDBTest, AnEmptyFaxMakesAGroupAndAnUnnamedGroupGetsAName) {
  ASSERT_TRUE(m_oBook.CreatePhonebook(Path(u"groups.qbk2"), true));
  ASSERT_TRUE(m_oBook.OpenPhonebook(Path(u"groups.qbk2"), false));
  EXPECT_TRUE(m_oBook.AddEntry(u"Sales", u"", u"", u"", u"", u"0", false));
  CXString csName;
  int16_t sId = 0;
  ASSERT_TRUE(m_oBook.AddGroup(csName, &sId, false));
  EXPECT_NE(0, sId);
  EXPECT_FALSE(csName.IsEmpty());
  EXPECT_TRUE(csName.GetAt(csName.GetLength() - 1) >= u'0' && csName.GetAt(csName.GetLength() - 1) <= u'9');
  CXString csAgain = u"Sales";
  EXPECT_FALSE(m_oBook.AddGroup(csAgain, &sId, false)) << "the name is taken";
  FaxRecipientList vList;
  m_oBook.SetPhonebookFilter(CXString());
  m_oBook.LoadPhonebook(vList, true);
  ASSERT_EQ(2u, vList.size());
  for (const auto& krshpo : vList) EXPECT_EQ(kRecipientPersonalGroup, krshpo->iKind);
}

TEST_F(PhonebookDBTest, OldBooksConvertBesideThemselvesAndAReadOnlyTargetStops) {
  const CXString kcsOld = OldBook(u"legacy.qbk", true);
  m_oBook.SetPhonebook(kcsOld);
  ASSERT_TRUE(m_oBook.ConvertPhonebook(false));
  EXPECT_EQ(U(Path(u"legacy.qbk2")), U(m_oBook.GetPhonebook()));
  PhonebookDB oNew;
  oNew.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(oNew.OpenPhonebook(Path(u"legacy.qbk2"), false));
  EXPECT_TRUE(oNew.IsPhonebookLatestQBK());
  FaxRecipientList vList;
  oNew.SetPhonebookFilter(CXString());
  oNew.LoadPhonebook(vList, true);
  ASSERT_EQ(3u, vList.size());
  EXPECT_TRUE(oNew.SetCurrentGroupId(static_cast<int16_t>(oNew.GetPhonebookEntryId(u"Team", u""))));
  EXPECT_EQ(1, oNew.GetGroupMemberCount()) << "members follow their group";
  oNew.ClosePhonebook();

  // A read-only target: the conversion stops with text 1004.
  std::vector<std::u16string> vBoxes;
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kro) {
    vBoxes.push_back(kro.strText);
    return plat::DefaultMessageBoxAnswer(kro.uType);
  });
  const CXString kcsSecond = OldBook(u"second.qbk", true);
  const CXString kcsTarget = Path(u"second.qbk2");
  {
    PhonebookDB oTarget;
    oTarget.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(oTarget.CreatePhonebook(kcsTarget, true));
  }
  ASSERT_TRUE(SetFileAttributesW(kcsTarget.GetLpcwstr(), FILE_ATTRIBUTE_READONLY));
  m_oBook.SetPhonebook(kcsSecond);
  EXPECT_FALSE(m_oBook.ConvertPhonebook(false));
  ASSERT_EQ(1u, vBoxes.size());
  EXPECT_EQ(U(TextResourceLoader::LoadStringW(1004)), vBoxes[0]);
}

TEST_F(PhonebookDBTest, AnUnwritableBookOpensReadOnlyAndIsNotConverted) {
  const CXString kcsOld = OldBook(u"locked.pb", false);
  ASSERT_TRUE(SetFileAttributesW(kcsOld.GetLpcwstr(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(m_oBook.OpenPhonebook(kcsOld, false));
  EXPECT_TRUE(m_oBook.isPhonebookReadOnly());
  m_oBook.SetPhonebook(kcsOld);
  EXPECT_FALSE(m_oBook.ConvertPhonebook(false));
  EXPECT_FALSE(std::filesystem::exists(plat::ToHostPath(Path(u"locked.qbk2").GetLpcwstr())));
}

}  // namespace phonebooktest
