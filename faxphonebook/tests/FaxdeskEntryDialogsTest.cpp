#include "FaxdeskFixture.h"
#include "UiRangeControls.h"

namespace faxdesktest {

class FaxdeskDialogsTest : public FaxdeskTest {
 protected:
  // The entry dialog of the selected row (or a new one), through the queue.
  HWND OpenEntry(int iRow) {
    if (iRow >= 0) {
      plat::DoubleClickListRow(List(m_hMain), iRow);
      return m_oRobot.WaitForDialog(iRow >= 0 && IsGroupRow(iRow) ? 190 : 186);
    }
    plat::PressQueuedKey(m_hMain, 'R', true);
    return m_oRobot.WaitForDialog(186);
  }
  bool IsGroupRow(int iRow) { return Rows(List(m_hMain))[static_cast<size_t>(iRow)][0] == u'['; }
  void CloseModal(HWND hDlg, int iButton) {
    m_oRobot.Click(hDlg, iButton);
    EXPECT_TRUE(m_oRobot.WaitForClose(hDlg));
    plat::WaitForQueue(m_hMain);
  }
};

TEST_F(FaxdeskDialogsTest, ANewEntryNeedsANameAndAFaxNumberOfItsCharacters) {
  StartWith(SampleBook());
  const HWND kh = OpenEntry(-1);
  ASSERT_NE(nullptr, kh);
  const std::u16string kstrPlaceholder = U(TextResourceLoader::LoadStringW(1785));
  // The name field opens with the focus, so its placeholder has gone.
  EXPECT_EQ(u"", m_oRobot.Text(kh, 1226));
  EXPECT_EQ(kstrPlaceholder, m_oRobot.Text(kh, 1227));
  EXPECT_FALSE(m_oRobot.IsEnabled(kh, IDOK));
  EXPECT_FALSE(m_oRobot.IsVisible(kh, 1250)) << "no next for a new entry";
  SetDlgItemTextW(kh, 1226, u"");
  SetDlgItemTextW(kh, 1227, u"");
  m_oRobot.Type(kh, 1226, u"Dee [x]");
  EXPECT_EQ(u"Dee x", m_oRobot.Text(kh, 1226)) << "brackets cannot be typed";
  plat::TakeRecordedBeeps();
  m_oRobot.Type(kh, 1227, u"12a3");
  EXPECT_EQ(u"123", m_oRobot.Text(kh, 1227));
  EXPECT_EQ(1u, plat::TakeRecordedBeeps().size()) << "the letter beeps";
  SendDlgItemMessageW(kh, 1227, WM_CHAR, 22, 0);
  EXPECT_EQ(u"123", m_oRobot.Text(kh, 1227)) << "Ctrl+V does nothing";
  EXPECT_TRUE(m_oRobot.IsEnabled(kh, IDOK));
  // Pasted letters stay until the field is left.
  m_oRobot.Paste(kh, 1229, u"55x5");
  EXPECT_EQ(u"55x5", m_oRobot.Text(kh, 1229));
  plat::TakeRecordedBeeps();
  plat::LeaveField(GetDlgItem(kh, 1229));
  EXPECT_EQ(u"555", m_oRobot.Text(kh, 1229));
  EXPECT_EQ(1u, plat::TakeRecordedBeeps().size());
  // A fax number "()" counts as none: typed, it empties the field, which
  // shows the placeholder again once it is left.
  SetDlgItemTextW(kh, 1227, u"");
  m_oRobot.Type(kh, 1227, u"()");
  EXPECT_EQ(u"", m_oRobot.Text(kh, 1227));
  EXPECT_FALSE(m_oRobot.IsEnabled(kh, IDOK));
  plat::LeaveField(GetDlgItem(kh, 1227));
  EXPECT_EQ(kstrPlaceholder, m_oRobot.Text(kh, 1227));
  EXPECT_FALSE(m_oRobot.IsEnabled(kh, IDOK));
  SetDlgItemTextW(kh, 1227, u"");
  m_oRobot.Type(kh, 1227, u"+49 4");
  EXPECT_TRUE(m_oRobot.SaveAsPng(kh, PngPath("entry")));
  CloseModal(kh, IDOK);
  EXPECT_EQ((std::vector<std::u16string>{u"Bob", u"Cid", u"Dee x", u"[Sales]", u"smith"}), Rows(List(m_hMain)));
}

// The placeholder stands in an empty name or fax field only while the
// field is not being typed into: entered by a click or by Tab, the field
// takes what is typed and the book keeps just that.
TEST_F(FaxdeskDialogsTest, ThePlaceholderIsNeverPartOfWhatIsTypedOrStored) {
  const CXString kcsBook = SampleBook();
  StartWith(kcsBook);
  const std::u16string kstrPlaceholder = U(TextResourceLoader::LoadStringW(1785));
  const struct {
    const char* pszCase;
    bool fTab;        // the fax field entered by Tab from the name, else clicked
    bool fFaxFirst;   // the fax number typed before the name
    const char16_t* pszName;
  } kaCases[] = {{"click", false, false, u"Dee"},
                 {"tab", true, false, u"Eve"},
                 {"fax clicked first", false, true, u"Fay"}};
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(kro.pszCase);
    const HWND kh = OpenEntry(-1);
    ASSERT_NE(nullptr, kh);
    if (kro.fFaxFirst) {
      m_oRobot.Type(kh, 1227, u"123");
      EXPECT_EQ(u"123", m_oRobot.Text(kh, 1227));
      m_oRobot.Type(kh, 1226, kro.pszName);
      EXPECT_EQ(kro.pszName, m_oRobot.Text(kh, 1226));
    } else {
      m_oRobot.Type(kh, 1226, kro.pszName);
      EXPECT_EQ(kro.pszName, m_oRobot.Text(kh, 1226)) << "the name opens with the focus";
      if (kro.fTab) {
        m_oRobot.PressKey(kh, VK_TAB);
        EXPECT_EQ(u"", m_oRobot.Text(kh, 1227)) << "entered, the fax field is empty";
      }
      m_oRobot.Type(kh, 1227, u"123");
      EXPECT_EQ(u"123", m_oRobot.Text(kh, 1227));
    }
    EXPECT_TRUE(m_oRobot.IsEnabled(kh, IDOK));
    CloseModal(kh, IDOK);
  }
  // An emptied field left shows the placeholder again; entered, it is empty.
  const HWND kh = OpenEntry(-1);
  ASSERT_NE(nullptr, kh);
  m_oRobot.Type(kh, 1227, u"");
  EXPECT_EQ(u"", m_oRobot.Text(kh, 1227));
  EXPECT_EQ(kstrPlaceholder, m_oRobot.Text(kh, 1226)) << "the name left empty";
  m_oRobot.Type(kh, 1226, u"");
  EXPECT_EQ(u"", m_oRobot.Text(kh, 1226));
  EXPECT_EQ(kstrPlaceholder, m_oRobot.Text(kh, 1227)) << "the fax number left empty";
  EXPECT_FALSE(m_oRobot.IsEnabled(kh, IDOK));
  CloseModal(kh, IDCANCEL);
  Close();
  int cFound = 0;
  for (const auto& kro : BookEntries(kcsBook)) {
    const std::u16string kstrName(kro->szName);
    if (kstrName == u"Dee" || kstrName == u"Eve" || kstrName == u"Fay") {
      ++cFound;
      EXPECT_EQ(u"123", std::u16string(kro->szFaxNumber)) << N(kstrName);
    }
    EXPECT_EQ(std::u16string::npos, std::u16string(kro->szFaxNumber).find(kstrPlaceholder)) << N(kstrName);
  }
  EXPECT_EQ(3, cFound);
}

TEST_F(FaxdeskDialogsTest, TheMailboxIsANumberFromOneTo999) {
  StartWith(SampleBook());
  const HWND kh = OpenEntry(3);  // smith
  ASSERT_NE(nullptr, kh);
  EXPECT_EQ(u"smith", m_oRobot.Text(kh, 1226));
  EXPECT_EQ(u"7", m_oRobot.Text(kh, 1231));
  const struct {
    const char16_t* pszTyped;
    const char16_t* pszLeft;
  } kaCases[] = {{u"0", u"1"}, {u"1500", u"999"}, {u"000", u"1"}, {u"42", u"42"}, {u"", u""},
                 // Letters are outside the mailbox's set: they go as the field is left.
                 {u"abc", u""}};
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(N(kro.pszTyped));
    SetDlgItemTextW(kh, 1231, kro.pszTyped);
    plat::LeaveField(GetDlgItem(kh, 1231));
    EXPECT_EQ(std::u16string(kro.pszLeft), m_oRobot.Text(kh, 1231));
  }
  CloseModal(kh, IDCANCEL);
}

TEST_F(FaxdeskDialogsTest, NextAndPreviousWalkThePersonsAndSaveOnTheWay) {
  StartWith(SampleBook());
  const HWND kh = OpenEntry(3);  // smith, the last row
  ASSERT_NE(nullptr, kh);
  m_oRobot.Click(kh, 1250);
  EXPECT_EQ(u"Bob", m_oRobot.Text(kh, 1226)) << "next wraps to the first";
  m_oRobot.Click(kh, 1248);
  EXPECT_EQ(u"smith", m_oRobot.Text(kh, 1226)) << "previous wraps to the last";
  m_oRobot.Click(kh, 1248);
  EXPECT_EQ(u"Cid", m_oRobot.Text(kh, 1226)) << "the group is skipped";
  // A taken name: the save is refused and the dialog stays on its person.
  m_iAnswer = IDOK;
  SetDlgItemTextW(kh, 1226, u"Bob");
  SetDlgItemTextW(kh, 1227, u"+49 2");
  m_oRobot.Click(kh, 1250);
  EXPECT_EQ(u"Bob", m_oRobot.Text(kh, 1226));
  EXPECT_EQ(u"+49 2", m_oRobot.Text(kh, 1227));
  ASSERT_FALSE(m_vBoxes.empty());
  EXPECT_EQ(U(TextResourceLoader::LoadStringW(3148)), m_vBoxes.back().strCaption);
  // A change, then next: saved first.
  SetDlgItemTextW(kh, 1226, u"Cyd");
  SetDlgItemTextW(kh, 1227, u"+49 3");
  m_oRobot.Click(kh, 1250);
  EXPECT_EQ(u"[Sales]", Rows(List(m_hMain))[2]) << "the list keeps its order";
  CloseModal(kh, IDCANCEL);
  EXPECT_EQ((std::vector<std::u16string>{u"Bob", u"Cyd", u"[Sales]", u"smith"}), Rows(List(m_hMain)));
}

// An address the check refuses is asked about by name; No leaves it in its
// field for the user to correct, Yes keeps it as typed.
TEST_F(FaxdeskDialogsTest, AnEMailAddressTheCheckRefusesIsAskedAboutAndKeptForCorrection) {
  const CXString kcsBook = SampleBook();
  StartWith(kcsBook);
  const HWND kh = OpenEntry(3);  // smith
  ASSERT_NE(nullptr, kh);
  SetDlgItemTextW(kh, 1230, u"s at x.org");
  m_iAnswer = IDNO;
  m_vBoxes.clear();
  m_oRobot.Click(kh, IDOK);
  ASSERT_EQ(1u, m_vBoxes.size());
  EXPECT_EQ(U(TextResourceLoader::LoadStringW(4595)), m_vBoxes[0].strCaption);
  EXPECT_NE(std::u16string::npos, m_vBoxes[0].strText.find(u"e-mail address s at x.org")) << N(m_vBoxes[0].strText);
  EXPECT_TRUE(IsWindow(kh)) << "the dialog stays open";
  EXPECT_EQ(u"s at x.org", m_oRobot.Text(kh, 1230)) << "the address is not lost";
  m_iAnswer = IDYES;
  CloseModal(kh, IDOK);
  bool fSaved = false;
  for (const auto& kro : BookEntries(kcsBook))
    fSaved = fSaved || (std::u16string(kro->szName) == u"smith" && std::u16string(kro->szEmail) == u"s at x.org");
  EXPECT_TRUE(fSaved);
}

TEST_F(FaxdeskDialogsTest, ANewGroupStartsWithTheSelectedPeopleAndKeepsOkOffForThePlaceholder) {
  const CXString kcsBook = SampleBook();
  StartWith(kcsBook);
  plat::SelectListRows(List(m_hMain), {0, 1, 3});
  plat::PressQueuedKey(m_hMain, 'G', true);
  const HWND kh = m_oRobot.WaitForDialog(190);
  ASSERT_NE(nullptr, kh);
  EXPECT_EQ((std::vector<std::u16string>{u"Bob", u"Cid", u"smith"}), Rows(List(kh, 1262)));
  EXPECT_FALSE(m_oRobot.IsEnabled(kh, IDOK));
  SetDlgItemTextW(kh, 1259, u"");
  m_oRobot.Type(kh, 1259, U(TextResourceLoader::LoadStringW(1785)));
  EXPECT_FALSE(m_oRobot.IsEnabled(kh, IDOK)) << "the placeholder is no name";
  SetDlgItemTextW(kh, 1259, u"");
  m_oRobot.Type(kh, 1259, u"[Team]");
  EXPECT_EQ(u"Team", m_oRobot.Text(kh, 1259));
  EXPECT_TRUE(m_oRobot.IsEnabled(kh, IDOK));
  EXPECT_TRUE(m_oRobot.SaveAsPng(kh, PngPath("group")));
  CloseModal(kh, IDOK);
  EXPECT_EQ(5u, Rows(List(m_hMain)).size());
  Close();
  PhonebookDB o;
  o.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(o.OpenPhonebook(kcsBook, true));
  ASSERT_TRUE(o.SetCurrentGroupId(static_cast<int16_t>(o.GetPhonebookEntryId(u"Team", u""))));
  EXPECT_EQ(3, o.GetCurrentGroupSize());
}

// The group's name field opens with the focus and without its placeholder;
// left empty it shows it again, and clicked into once more it takes what is
// typed alone.
TEST_F(FaxdeskDialogsTest, TheGroupNameTypedIsTheNameKeptWithoutThePlaceholder) {
  const CXString kcsBook = SampleBook();
  StartWith(kcsBook);
  const std::u16string kstrPlaceholder = U(TextResourceLoader::LoadStringW(1785));
  const struct {
    const char16_t* pszName;
    bool fLeftFirst;  // the field left empty and clicked into again before typing
  } kaCases[] = {{u"Team", false}, {u"Crew", true}};
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(N(kro.pszName));
    plat::PressQueuedKey(m_hMain, 'G', true);
    const HWND kh = m_oRobot.WaitForDialog(190);
    ASSERT_NE(nullptr, kh);
    EXPECT_EQ(u"", m_oRobot.Text(kh, 1259));
    if (kro.fLeftFirst) {
      plat::MoveFocus(List(kh, 1262));
      EXPECT_EQ(kstrPlaceholder, m_oRobot.Text(kh, 1259));
      EXPECT_FALSE(m_oRobot.IsEnabled(kh, IDOK));
    }
    m_oRobot.Type(kh, 1259, kro.pszName);
    EXPECT_EQ(kro.pszName, m_oRobot.Text(kh, 1259));
    EXPECT_TRUE(m_oRobot.IsEnabled(kh, IDOK));
    CloseModal(kh, IDOK);
  }
  Close();
  PhonebookDB o;
  o.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(o.OpenPhonebook(kcsBook, true));
  for (const auto& kro : kaCases)
    EXPECT_TRUE(o.SetCurrentGroupId(static_cast<int16_t>(o.GetPhonebookEntryId(kro.pszName, u"")))) << N(kro.pszName);
}

// The find boxes of the main and the add-members dialog show their cue only
// while nothing is searched and they are not being typed into: clicked into,
// they search for what is typed alone.
TEST_F(FaxdeskDialogsTest, TheFindBoxesSearchForWhatIsTypedWithoutTheirCue) {
  StartWith(SampleBook());
  plat::PressQueuedKey(m_hMain, 'G', true);
  const HWND khGroup = m_oRobot.WaitForDialog(190);
  ASSERT_NE(nullptr, khGroup);
  PostClick(khGroup, 1046);
  const HWND khAdd = m_oRobot.WaitForDialog(191);
  ASSERT_NE(nullptr, khAdd);
  const struct {
    const char* pszDialog;
    HWND hDlg;
    int iList;
    UINT uCue;
    std::vector<std::u16string> vAll;
  } kaBoxes[] = {{"add members", khAdd, 1279, 312, {u"Bob", u"Cid", u"smith"}},
                 {"main", m_hMain, 1045, 4243, {u"Bob", u"Cid", u"[Sales]", u"smith"}}};
  for (const auto& kro : kaBoxes) {
    SCOPED_TRACE(kro.pszDialog);
    const std::u16string kstrCue = U(TextResourceLoader::LoadStringW(kro.uCue));
    m_oRobot.Type(kro.hDlg, 1027, u"Bo");
    EXPECT_EQ(u"Bo", m_oRobot.Text(kro.hDlg, 1027));
    EXPECT_EQ((std::vector<std::u16string>{u"Bob"}), Rows(List(kro.hDlg, kro.iList)));
    // Emptied and left, the box shows its cue over the whole list again.
    m_oRobot.SetSelection(kro.hDlg, 1027, 0, -1);
    m_oRobot.Type(kro.hDlg, 1027, u"\b");
    plat::MoveFocus(List(kro.hDlg, kro.iList));
    EXPECT_EQ(kstrCue, m_oRobot.Text(kro.hDlg, 1027));
    EXPECT_EQ(kro.vAll, Rows(List(kro.hDlg, kro.iList)));
    m_oRobot.Type(kro.hDlg, 1027, u"sm");
    EXPECT_EQ(u"sm", m_oRobot.Text(kro.hDlg, 1027));
    EXPECT_EQ((std::vector<std::u16string>{u"smith"}), Rows(List(kro.hDlg, kro.iList)));
    if (kro.hDlg == khAdd) {
      m_oRobot.Click(khAdd, IDCANCEL);
      ASSERT_TRUE(m_oRobot.WaitForClose(khAdd));
      CloseModal(khGroup, IDCANCEL);
    }
  }
}

TEST_F(FaxdeskDialogsTest, RemovingAMemberAndCancelLeavesTheGroupAndAddingTwiceAddsOnce) {
  const CXString kcsBook = SampleBook();
  StartWith(kcsBook);
  HWND kh = OpenEntry(2);  // [Sales]
  ASSERT_NE(nullptr, kh);
  EXPECT_EQ(u"Sales", m_oRobot.Text(kh, 1259));
  EXPECT_EQ(2u, Rows(List(kh, 1262)).size());
  plat::SelectListRows(List(kh, 1262), {0});
  m_oRobot.Click(kh, 1018);
  EXPECT_EQ(1u, Rows(List(kh, 1262)).size());
  CloseModal(kh, IDCANCEL);
  {
    PhonebookDB o;
    o.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(o.OpenPhonebook(kcsBook, true));
    ASSERT_TRUE(o.SetCurrentGroupId(static_cast<int16_t>(o.GetPhonebookEntryId(u"Sales", u""))));
    EXPECT_EQ(2, o.GetCurrentGroupSize()) << "Cancel changes nothing";
  }
  kh = OpenEntry(2);
  ASSERT_NE(nullptr, kh);
  PostClick(kh, 1046);
  const HWND khAdd = m_oRobot.WaitForDialog(191);
  ASSERT_NE(nullptr, khAdd);
  EXPECT_EQ((std::vector<std::u16string>{u"Bob", u"Cid", u"smith"}), Rows(List(khAdd, 1279))) << "persons only";
  const int kiCid = RowOf(List(khAdd, 1279), u"Cid");
  for (int i = 0; i < 2; ++i) {
    plat::SelectListRows(List(khAdd, 1279), {kiCid});
    m_oRobot.Click(khAdd, 1046);
  }
  EXPECT_EQ(3u, Rows(List(khAdd, 1280)).size()) << "Cid once";
  m_oRobot.Click(khAdd, IDOK);
  ASSERT_TRUE(m_oRobot.WaitForClose(khAdd));
  EXPECT_EQ(3u, Rows(List(kh, 1262)).size());
  CloseModal(kh, IDOK);
  Close();
  PhonebookDB o;
  o.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(o.OpenPhonebook(kcsBook, true));
  ASSERT_TRUE(o.SetCurrentGroupId(static_cast<int16_t>(o.GetPhonebookEntryId(u"Sales", u""))));
  EXPECT_EQ(3, o.GetCurrentGroupSize());
}

TEST_F(FaxdeskDialogsTest, AGroupWithId255DoesNotOpen) {
  PhonebookDB o;
  o.Initialize(nullptr, CXString(), false);
  const CXString kcsBook = Path(u"ids.qbk2");
  ASSERT_TRUE(o.CreatePhonebook(kcsBook, true));
  for (int i = 1; i < 255; ++i)
    ASSERT_TRUE(o.AddEntry(CXString::FormatString(u"p%03d", i), u"1", u"", u"", u"", u"", false));
  CXString csGroup = u"Late";
  int16_t sId = 0;
  ASSERT_TRUE(o.AddGroup(csGroup, &sId, false));
  ASSERT_EQ(255, sId);
  o.ClosePhonebook();
  StartWith(kcsBook);
  const int kiRow = RowOf(List(m_hMain), u"[Late]");
  ASSERT_GE(kiRow, 0);
  plat::DoubleClickListRow(List(m_hMain), kiRow);
  plat::WaitForQueue(m_hMain);
  EXPECT_EQ(nullptr, m_oRobot.WaitForDialog(190, 0));
}

}  // namespace faxdesktest
