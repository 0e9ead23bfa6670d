// The LAN fax recipients whose dial string is too long: the dial-string
// rule, the listed rows, removal and the shared list-molecule operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BytesFeatureRef.h"
#include "ByteBuffer.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "MessageBoxPresenter.h"
#include "PaperMoleculeHost.h"
#include "SetOfSettingIds.h"
#include "StringFeatureRef.h"
#include "BooleanFeatureRef.h"
#include "UIListMoleculeSupport.h"
#include "UIListViewControl.h"
#include "UIZEVOzeBadRecipientsMolecule.h"

namespace DM = DataModelIds;

namespace {

using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;
using handlertest::Feat;

CXString BrtText(const std::u16string& ks) { return CXString(ks.c_str()); }

// The rule has two steps: makeDialString joins the three parts without parentheses and blanks,
// then isDialStringTooLong judges the result. 46 characters still pass, 47 do not. In the last
// case "(9) " counts 1, the number 45 and the charge number 2, which makes 48.
TEST(UIZEVOzeBadRecipientsDialString, CountsPrefixNumberAndChargeWithoutParenthesesOrBlanks) {
  const std::u16string ks46(46, u'1');
  const struct {
    const char16_t* pszCase;
    std::u16string strPrefix, strNumber, strCharge;
    int iLength;
    bool fTooLong;
  } kaCases[] = {
      {u"46 digits", u"", ks46, u"", 46, false},
      {u"47 digits", u"", ks46 + u"2", u"", 47, true},
      {u"parentheses and blank", u"", u"(012) 345", u"", 6, false},
      {u"50 with 4 blanks", u"", std::u16string(23, u'3') + u"    " + std::u16string(23, u'4'), u"", 46, false},
      {u"prefix counts", u"9", ks46, u"", 47, true},
      {u"charge number counts", u"", ks46, u"7", 47, true},
      {u"prefix and charge", u"9", std::u16string(44, u'5'), u"7", 46, false},
      {u"all three over", u"(9) ", std::u16string(45, u'5'), u"77", 48, true},
  };
  for (const auto& k : kaCases) {
    const CXString kcs = UIZEVOzeBadRecipientsMolecule::makeDialString(BrtText(k.strPrefix), BrtText(k.strNumber),
                                                                      BrtText(k.strCharge));
    EXPECT_EQ(kcs.GetLength(), k.iLength) << reinterpret_cast<const char*>(k.pszCase);
    EXPECT_EQ(UIZEVOzeBadRecipientsMolecule::isDialStringTooLong(kcs), k.fTooLong);
  }
}

// The fax page's model: the job's recipients, prefix and charge number.
struct BrtRecipient {
  std::u16string strName, strNumber;
  // 0 means no mailbox: the page then leaves the feature unset, and the list shows an empty cell.
  int iMailbox = 0;
};

// Each path leads from the recipient list through its item to one field, so the four differ in the
// last id alone.
const int32_t kaiBrtName[] = {332, 377, 379};
const int32_t kaiBrtNumber[] = {332, 377, 380};
const int32_t kaiBrtOrganization[] = {332, 377, 381};
const int32_t kaiBrtMailbox[] = {332, 377, 384};
// The records below hold plain pointers into these arrays, which is why everything here has static
// storage. The 3 is the length of each path and has to match its array.
const UIFeaturePathRecord kaBrtPaths[] = {{kaiBrtName, 3}, {kaiBrtNumber, 3}, {kaiBrtOrganization, 3}, {kaiBrtMailbox, 3}};
// A column's feature reference is the address of its path record, cast to the reference type.
// Mailbox stands last, so leaving it out does not shift the indexes of the other columns.
const UIListColumnRecord kaBrtColumns[] = {
    {reinterpret_cast<UIFeatureReference>(&kaBrtPaths[0]), papertest::Literal(u"Name"), 40},
    {reinterpret_cast<UIFeatureReference>(&kaBrtPaths[1]), papertest::Literal(u"Fax"), 30},
    {reinterpret_cast<UIFeatureReference>(&kaBrtPaths[2]), papertest::Literal(u"Company"), 20},
    {reinterpret_cast<UIFeatureReference>(&kaBrtPaths[3]), papertest::Literal(u"Mailbox"), 10},
};
const UIListViewRecord kBrtList{kaBrtColumns, 4};
const UIControlRecord kaBrtControls[] = {{19, 332, &kBrtList}};
// Puts another control ahead of the list, so the molecule has to look for its list by control type
// and cannot take the first entry.
const UIControlRecord kaBrtControlsWithText[] = {{12, 332, nullptr}, {19, 332, &kBrtList}};
const UIMoleculeRecord kBrtMolecule{59, 0, 0, 0, 0, 0, 0, kaBrtControls, 1, nullptr, 0, nullptr};
// The control count is given by hand and has to follow the array: 2 here, 1 in the record above.
const UIMoleculeRecord kBrtMoleculeWithText{59, 0, 0, 0, 0, 0, 0, kaBrtControlsWithText, 2, nullptr, 0, nullptr};

// A fax page whose job is filled before the molecule exists. The molecule lists the recipients
// when it is made, so a test passes all of them to the constructor and calls Make afterwards.
class BrtPage {
 public:
  BrtPage(const std::vector<BrtRecipient>& kv, const char16_t* pszPrefix = u"", const char* pszCharge = "",
          bool fMailbox = true)
      : m_oHost([fMailbox](SourceDataIntegratorInterfaces& r) {
          // The two count features are written by the molecule and read back through Integer. The
          // recipient collection receives the recipient that is being edited.
          Supported(r, u"", {u"fax-out-col", u"kvnd-zevoze-prefix", u"kvnd-zevoze-remove-recipient-prompt",
                             u"kvnd-zevoze-add-duplicate-recipients-prompt", u"kvnd-priv-ui-fax-recipients-item-count2",
                             u"kvnd-priv-ui-fax-recipients-selection-count2", u"kvnd-priv-ui-recipient-col",
                             u"kvnd-priv-ui-fax-add-to-personal-phonebook"});
          Supported(r, u"fax-out-col", {u"recipients-col", u"sender-col"});
          Supported(r, u"fax-out-col/sender-col", {u"charge-number"});
          // Without the mailbox feature the molecule is expected to drop that column, even though
          // the list's record still defines it.
          if (fMailbox)
            Supported(r, u"fax-out-col/recipients-col", {u"recipient-name", u"destination-uri", u"recipient-organization",
                                                         u"recipient-mailbox-number"});
          else
            Supported(r, u"fax-out-col/recipients-col", {u"recipient-name", u"destination-uri", u"recipient-organization"});
        }) {
    DataModelManager& ro = m_oHost.Model();
    ro.GetStringFeature(Path(u"kvnd-zevoze-prefix")).SetValue(CXString(pszPrefix));
    // An empty charge number leaves the feature unset. Otherwise the value goes in as bytes,
    // without the terminator.
    if (*pszCharge != 0) {
      ByteBuffer oBytes;
      oBytes.setWithLpbyte(reinterpret_cast<const BYTE*>(pszCharge), static_cast<DWORD>(std::char_traits<char>::length(pszCharge)));
      ro.GetBytesFeature(Path(u"fax-out-col/sender-col/charge-number")).SetValue(oBytes);
    }
    const ListOfValuesRef ko = ro.GetListOfValues(Path(u"fax-out-col/recipients-col"));
    for (const BrtRecipient& k : kv) {
      // Adds a new item to the job's list, so the order of the vector becomes the job index that
      // the records later refer to.
      const ListOfFeaturesRef koItem = ko.CreateListOfFeatures();
      koItem.GetStringFeature(Feat(u"recipient-name")).SetValue(BrtText(k.strName));
      koItem.GetStringFeature(Feat(u"destination-uri")).SetValue(BrtText(k.strNumber));
      koItem.GetStringFeature(Feat(u"recipient-organization")).SetValue(CXString(u"Org"));
      if (k.iMailbox != 0) koItem.GetIntegerFeature(Feat(u"recipient-mailbox-number")).SetValue(k.iMailbox);
    }
  }
  // The result is null when the host makes no molecule or one of another type, so the tests check
  // it before use.
  UIZEVOzeBadRecipientsMolecule* Make(const UIMoleculeRecord& kr = kBrtMolecule) {
    return dynamic_cast<UIZEVOzeBadRecipientsMolecule*>(m_oHost.Make(kr));
  }
  // Reads the job's list itself, not the molecule's rows or records, and so shows what a removal
  // really did to the job and in which order the rest remains.
  std::vector<std::u16string> JobNames() {
    std::vector<std::u16string> v;
    const ListOfValuesRef ko = m_oHost.Model().GetListOfValues(Path(u"fax-out-col/recipients-col"));
    for (unsigned ui = 0; ui < ko.GetNumItems(); ++ui) {
      CXString cs;
      ko.GetListOfFeatures(ui).GetStringFeature(Feat(u"recipient-name")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
      v.emplace_back(cs.GetLpcwstr());
    }
    return v;
  }
  int Integer(const char16_t* psz) {
    // Starting from -1 keeps a count that could not be read from passing as 0.
    int i = -1;
    m_oHost.Model().GetIntegerFeature(Path(psz)).GetValue(i, DataModelIds::E_UNSUPPORTED_OK);
    return i;
  }
  void SetRemovePrompt(bool f) { m_oHost.Model().GetBooleanFeature(Path(u"kvnd-zevoze-remove-recipient-prompt")).SetValue(f); }
  PaperHost& Host() { return m_oHost; }

 private:
  PaperHost m_oHost;
};

// Gives the text as the list shows it, which may be shorter than the job's text.
std::u16string BrtCell(UIListViewControl& ro, int iRow, int iColumn) {
  CXString cs;
  ro.getRowData(iRow, iColumn, cs, 260);
  return std::u16string(cs.GetLpcwstr());
}

// One digit over the limit, so such a number is too long even without a prefix or charge number.
const std::u16string kstrBrtLong(47, u'8');

TEST(UIZEVOzeBadRecipientsMolecule, ListsOnlyTheTooLongRecipientsWithTheirJobIndexes) {
  // Job indexes 1 and 3 are too long and become rows 0 and 1. The first number has six digits once
  // its parentheses and blank are gone, and the third has exactly the 46 allowed.
  BrtPage o({{u"Short", u"(012) 345"}, {u"Long one", kstrBrtLong, 7}, {u"Edge", std::u16string(46, u'1')},
             {std::u16string(40, u'N'), kstrBrtLong}});
  UIZEVOzeBadRecipientsMolecule* p = o.Make();
  ASSERT_NE(p, nullptr);
  UIListViewControl* pList = p->getListView();
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(pList->getColumnCount(), 4);
  ASSERT_EQ(pList->getItemCount(), 2);
  EXPECT_EQ(BrtCell(*pList, 0, 0), u"Long one");
  // The row's copy is cut to 46 characters, a length that would pass the dial-string rule. The
  // check therefore has to use the job's own text and not the record.
  EXPECT_EQ(BrtCell(*pList, 0, 1), kstrBrtLong.substr(0, 46));  // the record's field
  EXPECT_EQ(BrtCell(*pList, 0, 2), u"Org");
  // The mailbox is padded with zeros to three digits.
  EXPECT_EQ(BrtCell(*pList, 0, 3), u"007");
  EXPECT_EQ(BrtCell(*pList, 1, 3), u"");  // mailbox 0 shows nothing
  // A long name is shown cut to its field; the job keeps it whole.
  EXPECT_EQ(BrtCell(*pList, 1, 0), std::u16string(31, u'N'));
  EXPECT_EQ(o.JobNames()[3], std::u16string(40, u'N'));
  ASSERT_EQ(p->getRecords().size(), 2u);
  EXPECT_EQ(p->getRecords()[0]->sId, 1);
  // sId is the recipient's index in the job, not the row: row 1 stands for job entry 3. Editing
  // and removing need this link to reach the right recipient.
  EXPECT_EQ(p->getRecords()[1]->sId, 3);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-item-count2"), 2);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-selection-count2"), 0);
}

TEST(UIZEVOzeBadRecipientsMolecule, PrefixAndChargeNumberMakeANumberTooLong) {
  const std::u16string ks45(45, u'2');
  const struct {
    const char16_t* pszPrefix;
    const char* pszCharge;
    // With a number of 45 digits, prefix "9" makes 46 and passes, and a charge number "1" on top
    // makes 47 and is listed. "(9) " counts as one character, so it passes again.
    int iRows;
  } kaCases[] = {{u"", "", 0}, {u"9", "", 0}, {u"9", "1", 1}, {u"", "12", 1}, {u"(9) ", "", 0}};
  for (const auto& k : kaCases) {
    BrtPage o({{u"A", ks45}}, k.pszPrefix, k.pszCharge);
    UIZEVOzeBadRecipientsMolecule* p = o.Make();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getListView()->getItemCount(), k.iRows) << k.pszCharge;
  }
}

TEST(UIZEVOzeBadRecipientsMolecule, RemovingSelectedRowsKeepsTheOthersInOrder) {
  // The short "ok" at job index 3 makes rows and job indexes differ from there on: row 3 is D at
  // job index 4.
  BrtPage o({{u"A", kstrBrtLong}, {u"B", kstrBrtLong}, {u"C", kstrBrtLong}, {u"ok", u"1"}, {u"D", kstrBrtLong},
             {u"E", kstrBrtLong}});
  UIZEVOzeBadRecipientsMolecule* p = o.Make();
  ASSERT_NE(p, nullptr);
  UIListViewControl* pList = p->getListView();
  ASSERT_EQ(pList->getItemCount(), 5);
  pList->selectItem(1);
  pList->selectItem(3);
  // Selecting a second row adds to the selection, and the count feature follows at once.
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-selection-count2"), 2);
  // Removal is started by the page's event, as a button would do it. Taking out B moves D from job
  // index 4 to 3, so stored indexes go stale unless the removal allows for that shift. Here a
  // wrong order would take E and leave D.
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21092), nullptr);
  EXPECT_EQ(o.JobNames(), (std::vector<std::u16string>{u"A", u"C", u"ok", u"E"}));
  ASSERT_EQ(pList->getItemCount(), 3);
  EXPECT_EQ(BrtCell(*pList, 0, 0), u"A");
  EXPECT_EQ(BrtCell(*pList, 1, 0), u"C");
  EXPECT_EQ(BrtCell(*pList, 2, 0), u"E");
}

TEST(UIZEVOzeBadRecipientsMolecule, RemoveAllAsksWhenThePromptIsOnAndNoKeepsEverything) {
  BrtPage o({{u"A", kstrBrtLong}, {u"ok", u"1"}, {u"B", kstrBrtLong}});
  o.SetRemovePrompt(true);
  UIZEVOzeBadRecipientsMolecule* p = o.Make();
  ASSERT_NE(p, nullptr);
  std::vector<plat::MessageBoxRequest> vBoxes;
  int iAnswer = IDNO;
  // The presenter stands in for the real message box and captures local variables by reference. It
  // has to be replaced by the previous one before this test returns.
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vBoxes.push_back(kr);
    return iAnswer;
  });
  // True means all listed recipients, so no row needs to be selected. The answer is No here, and
  // both the job and the list stay as they were.
  p->ProcessRemoveBadRecipient(true);
  EXPECT_EQ(o.JobNames().size(), 3u);
  EXPECT_EQ(p->getListView()->getItemCount(), 2);
  iAnswer = IDYES;
  p->ProcessRemoveBadRecipient(true);
  plat::SetMessageBoxPresenter(fnPrevious);
  // One question for each call, not one for each recipient: the second call removes two recipients
  // after a single box.
  ASSERT_EQ(vBoxes.size(), 2u);
  // The low four bits of the type hold the button set; icon and default-button flags are left out
  // of the comparison.
  EXPECT_EQ(vBoxes[0].uType & 0xFu, static_cast<UINT>(MB_YESNO));
  // "ok" stays, since removing all covers the listed recipients and not the whole job.
  EXPECT_EQ(o.JobNames(), (std::vector<std::u16string>{u"ok"}));
  EXPECT_EQ(p->getListView()->getItemCount(), 0);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-item-count2"), 0);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-selection-count2"), 0);
  // Nothing selected and nothing listed: nothing asked, nothing removed.
  p->ProcessRemoveBadRecipient(false);
  EXPECT_EQ(o.JobNames().size(), 1u);
}

TEST(UIZEVOzeBadRecipientsMolecule, EditHandsTheDialogTheJobsWholeTextsAndACancelChangesNothing) {
  // 60 digits are longer than the row's 46-character field, so the check below can tell the job's
  // text from the cut copy.
  const std::u16string ks(60, u'6');
  BrtPage o({{u"ok", u"1"}, {u"A", ks, 5}});
  UIZEVOzeBadRecipientsMolecule* p = o.Make();
  ASSERT_NE(p, nullptr);
  p->getListView()->selectItem(0);
  // Dialog 95 is not defined on this page: it answers as cancelled.
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21091), nullptr);
  CXString cs;
  // The recipient is copied into this collection before the dialog opens and is still there after
  // the cancel, which lets the test see what the dialog was given.
  o.Host().Model().GetStringFeature(Path(u"kvnd-priv-ui-recipient-col/destination-uri")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), ks);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-recipient-col/recipient-mailbox-number"), 5);
  EXPECT_EQ(o.JobNames(), (std::vector<std::u16string>{u"ok", u"A"}));
  EXPECT_EQ(p->getListView()->getItemCount(), 1);
}

TEST(UIZEVOzeBadRecipientsMolecule, SkipsOtherControlsAndLeavesOutUnsupportedMailboxColumn) {
  BrtPage o({{u"A", kstrBrtLong, 12}}, u"", "", false);
  UIZEVOzeBadRecipientsMolecule* p = o.Make(kBrtMoleculeWithText);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->getListView(), nullptr);
  EXPECT_FALSE(p->hasMailboxColumn());
  EXPECT_EQ(p->getListView()->getColumnCount(), 3);
  // The test supplies mailbox 12, but with the feature unsupported the record keeps 0.
  EXPECT_EQ(p->getRecords()[0]->dwMailbox, 0u);
}

TEST(UIZEVOzeBadRecipientsMolecule, SharedPositionAndEditedSettings) {
  BrtPage o({{u"A", kstrBrtLong}});
  UIZEVOzeBadRecipientsMolecule* p = o.Make();
  ASSERT_NE(p, nullptr);
  const POINT kptBefore = p->getListView()->getLocationInDialogUnits();
  EXPECT_EQ(kptBefore.y, 10 + 9);  // the list sits 9 units below the molecule's top
  const POINT kptPixelsBefore = p->getListView()->getLocationInPixels();
  // Moving the molecule has to move its list as well. The pixel position is compared by direction
  // alone, because the size of a dialog unit depends on the font.
  p->setLocation(POINT{30, 40});
  EXPECT_EQ(p->getLocation().x, 30);
  EXPECT_EQ(p->getLocation().y, 40);
  const POINT kptPixelsAfter = p->getListView()->getLocationInPixels();
  EXPECT_GT(kptPixelsAfter.x, kptPixelsBefore.x);
  EXPECT_GT(kptPixelsAfter.y, kptPixelsBefore.y);
  const struct {
    bool fMailbox;
    uint32_t uiCount;
  } kaCases[] = {{true, 11u}, {false, 10u}};
  // The two sets differ in the mailbox setting alone, 11 against 10, and the recipient id belongs
  // to both.
  for (const auto& k : kaCases) {
    SetOfSettingIds oSet;
    UIListMoleculeSupport::addEditedSettings(oSet, k.fMailbox);
    EXPECT_EQ(oSet.GetSize(), k.uiCount);
    EXPECT_EQ(oSet.Contains(SettingIdentifier(DM::FEAT_RECIPIENT_MAILBOX_NUMBER)), k.fMailbox);
    EXPECT_TRUE(oSet.Contains(SettingIdentifier(DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID)));
  }
  SetOfSettingIds oMolecule;
  p->addEditedSettings(oMolecule);
  // This page supports the mailbox, so the molecule's own set matches the larger case above.
  EXPECT_EQ(oMolecule.GetSize(), 11u);
}

}  // namespace
