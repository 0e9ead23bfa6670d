// The LAN fax recipient lists: rows from the model's collection, the row and
// selection counts each kind writes, and the reload on a collection change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "PaperMoleculeHost.h"
#include "SetOfSettingIds.h"
#include "StringFeatureRef.h"
#include "UIListViewControl.h"
#include "UIZEVOzeRecipientsMolecule.h"

namespace DM = DataModelIds;

namespace {

using handlertest::Feat;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;

// One record feeds two collections: pszNumber and iMailbox go to the job's recipients, pszEmail to
// the e-mail confirmation list, and pszName to both. An iMailbox of 0 means that the mailbox
// feature is left unset.
struct RmtRecipient {
  const char16_t* pszName;
  const char16_t* pszNumber;
  const char16_t* pszEmail;
  int iMailbox;
};

// Columns of the job's recipients and of the e-mail confirmation list.
const int32_t kaiRmtName[] = {332, 377, 379};
const int32_t kaiRmtNumber[] = {332, 377, 380};
const int32_t kaiRmtMailbox[] = {332, 377, 384};
const int32_t kaiRmtEmailName[] = {2418, 379};
const int32_t kaiRmtEmail[] = {2418, 383};
// Each record pairs a path with its length, three ids for the job's columns and two for the e-mail
// columns. The column tables below pick their path by index, 0 to 2 for the job and 3 and 4 for
// the e-mail list, so a path inserted in between shifts them.
const UIFeaturePathRecord kaRmtPaths[] = {
    {kaiRmtName, 3}, {kaiRmtNumber, 3}, {kaiRmtMailbox, 3}, {kaiRmtEmailName, 2}, {kaiRmtEmail, 2}};
// A column carries the address of its path record, cast to UIFeatureReference. The records
// therefore have to stay in place as long as a molecule uses the columns, which namespace scope
// ensures.
const UIListColumnRecord kaRmtJobColumns[] = {
    {reinterpret_cast<UIFeatureReference>(&kaRmtPaths[0]), papertest::Literal(u"Name"), 40},
    {reinterpret_cast<UIFeatureReference>(&kaRmtPaths[1]), papertest::Literal(u"Fax"), 40},
    {reinterpret_cast<UIFeatureReference>(&kaRmtPaths[2]), papertest::Literal(u"Mailbox"), 20},
};
const UIListColumnRecord kaRmtEmailColumns[] = {
    {reinterpret_cast<UIFeatureReference>(&kaRmtPaths[3]), papertest::Literal(u"Name"), 50},
    {reinterpret_cast<UIFeatureReference>(&kaRmtPaths[4]), papertest::Literal(u"E-mail"), 50},
};
const UIListViewRecord kRmtJobList{kaRmtJobColumns, 3};
const UIListViewRecord kRmtEmailList{kaRmtEmailColumns, 2};
const UIControlRecord kaRmtJobControls[] = {{19, 377, &kRmtJobList}};
const UIControlRecord kaRmtEmailControls[] = {{19, 2418, &kRmtEmailList}};
const UIMoleculeRecord kRmtJob{56, 0, 0, 0, 0, 0, 0, kaRmtJobControls, 1, nullptr, 0, nullptr};
// Differs from kRmtJob in its first number alone, so the other height and the other count features
// expected below come from the kind and not from the list.
const UIMoleculeRecord kRmtJobShort{58, 0, 0, 0, 0, 0, 0, kaRmtJobControls, 1, nullptr, 0, nullptr};
const UIMoleculeRecord kRmtEmail{100, 0, 0, 0, 0, 0, 0, kaRmtEmailControls, 1, nullptr, 0, nullptr};

// Holds the host with its model and makes molecules on demand. The constructor declares the
// features and fills the collections first, so a molecule from Make() finds the rows already
// there.
class RmtPage {
 public:
  explicit RmtPage(const std::vector<RmtRecipient>& kv)
      : m_oHost([](SourceDataIntegratorInterfaces& r) {
          Supported(r, u"", {u"fax-out-col", u"kvnd-zevoze-remove-recipient-prompt",
                             u"kvnd-zevoze-add-duplicate-recipients-prompt", u"kvnd-priv-ui-fax-recipients-item-count",
                             u"kvnd-priv-ui-fax-recipients-selection-count", u"kvnd-priv-ui-fax-recipients-item-count2",
                             u"kvnd-priv-ui-fax-recipients-selection-count2",
                             u"kvnd-priv-zevoze-email-confirmation-email-col"});
          Supported(r, u"fax-out-col", {u"recipients-col"});
          Supported(r, u"fax-out-col/recipients-col",
                    {u"recipient-name", u"destination-uri", u"recipient-mailbox-number"});
          Supported(r, u"kvnd-priv-zevoze-email-confirmation-email-col", {u"recipient-name", u"recipient-email-address"});
        }) {
    // Every recipient goes into both collections, so the same three people serve the job kinds and
    // the e-mail kind.
    for (const RmtRecipient& k : kv) {
      Add(u"fax-out-col/recipients-col", k);
      Add(u"kvnd-priv-zevoze-email-confirmation-email-col", k);
    }
  }
  // Public because a test also calls it after Make() to cause a collection change. The item is
  // created first and filled afterwards, so a molecule that is already listening must end up with
  // the filled values, not just with one more row.
  void Add(const char16_t* pszCollection, const RmtRecipient& k) {
    const ListOfFeaturesRef koItem = m_oHost.Model().GetListOfValues(Path(pszCollection)).CreateListOfFeatures();
    koItem.GetStringFeature(Feat(u"recipient-name")).SetValue(CXString(k.pszName));
    // The name is wrapped in a string so that its characters are compared; two char16_t pointers
    // would compare by address.
    if (std::u16string(pszCollection) == u"fax-out-col/recipients-col") {
      koItem.GetStringFeature(Feat(u"destination-uri")).SetValue(CXString(k.pszNumber));
      if (k.iMailbox != 0) koItem.GetIntegerFeature(Feat(u"recipient-mailbox-number")).SetValue(k.iMailbox);
    } else {
      koItem.GetStringFeature(Feat(u"recipient-email-address")).SetValue(CXString(k.pszEmail));
    }
  }
  // The cast gives null if the host made no molecule or one of another class, hence the ASSERT_NE
  // after each call. The tests do not delete the result.
  UIZEVOzeRecipientsMolecule* Make(const UIMoleculeRecord& kr) {
    return dynamic_cast<UIZEVOzeRecipientsMolecule*>(m_oHost.Make(kr));
  }
  int Integer(const char16_t* psz) {
    // Starting from -1 keeps a value that was not delivered apart from a real count of 0.
    int i = -1;
    m_oHost.Model().GetIntegerFeature(Path(psz)).GetValue(i, DataModelIds::E_UNSUPPORTED_OK);
    return i;
  }
  PaperHost& Host() { return m_oHost; }

 private:
  PaperHost m_oHost;
};

std::u16string RmtCell(UIListViewControl& ro, int iRow, int iColumn) {
  CXString cs;
  ro.getRowData(iRow, iColumn, cs, 260);
  return std::u16string(cs.GetLpcwstr());
}

// The mailboxes cover three cases: 7 needs leading zeros, 0 is left out and 123 already has its
// three digits. Ann's number has brackets and a space to show that the list displays it unchanged.
const std::vector<RmtRecipient> kvRmtThree = {
    {u"Ann", u"(012) 345", u"ann@example.org", 7}, {u"Bob", u"678", u"bob@example.org", 0},
    {u"Cyd", u"999", u"cyd@example.org", 123}};

TEST(UIZEVOzeRecipientsMolecule, EachKindListsItsCollectionAndCountsIntoItsOwnFeatures) {
  // Kinds 58 and 100 share the features ending in 2, while kind 56 has its own pair. The second
  // column tells the two collections apart: a fax number for the job, an e-mail address for the
  // confirmation list.
  const struct {
    const UIMoleculeRecord* pRecord;
    int iHeight;
    const char16_t* pszItems;      // written
    const char16_t* pszSelection;  // written
    const char16_t* pszOther;      // never written by this kind
    std::u16string strSecondColumn;
  } kaCases[] = {
      {&kRmtJob, 183, u"kvnd-priv-ui-fax-recipients-item-count", u"kvnd-priv-ui-fax-recipients-selection-count",
       u"kvnd-priv-ui-fax-recipients-item-count2", u"(012) 345"},
      {&kRmtJobShort, 57, u"kvnd-priv-ui-fax-recipients-item-count2", u"kvnd-priv-ui-fax-recipients-selection-count2",
       u"kvnd-priv-ui-fax-recipients-item-count", u"(012) 345"},
      {&kRmtEmail, 57, u"kvnd-priv-ui-fax-recipients-item-count2", u"kvnd-priv-ui-fax-recipients-selection-count2",
       u"kvnd-priv-ui-fax-recipients-item-count", u"ann@example.org"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pRecord->iKind);
    RmtPage o(kvRmtThree);
    // The mark is set before the molecule exists, so a write to the other count at any point, from
    // creation to the last selection change, would replace the 42 checked at the end.
    o.Host().Model().GetIntegerFeature(Path(k.pszOther)).SetValue(42);
    UIZEVOzeRecipientsMolecule* p = o.Make(*k.pRecord);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getKind(), k.pRecord->iKind);
    EXPECT_EQ(p->getListHeight(), k.iHeight);
    EXPECT_EQ(p->getSize().cy, k.iHeight);
    UIListViewControl* pList = p->getListView();
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->getItemCount(), 3);
    EXPECT_EQ(RmtCell(*pList, 0, 0), u"Ann");
    EXPECT_EQ(RmtCell(*pList, 0, 1), k.strSecondColumn);
    EXPECT_EQ(o.Integer(k.pszItems), 3);
    EXPECT_EQ(o.Integer(k.pszSelection), 0);
    // Selecting adds to the selection: rows 0 and 2 give 2, and taking row 0 out again leaves 1.
    // The count is read from the model right after each step, so it has to be written during the
    // change.
    pList->selectItem(0);
    pList->selectItem(2);
    EXPECT_EQ(o.Integer(k.pszSelection), 2);
    // A row leaving the selection counts as well.
    pList->deselectItem(0);
    EXPECT_EQ(o.Integer(k.pszSelection), 1);
    EXPECT_EQ(o.Integer(k.pszOther), 42);
  }
}

TEST(UIZEVOzeRecipientsMolecule, MailboxNumbersShowWithThreeDigitsAndZeroShowsNothing) {
  RmtPage o(kvRmtThree);
  UIZEVOzeRecipientsMolecule* p = o.Make(kRmtJob);
  ASSERT_NE(p, nullptr);
  UIListViewControl* pList = p->getListView();
  ASSERT_EQ(pList->getColumnCount(), 3);
  EXPECT_EQ(RmtCell(*pList, 0, 2), u"007");
  EXPECT_EQ(RmtCell(*pList, 1, 2), u"");
  EXPECT_EQ(RmtCell(*pList, 2, 2), u"123");
  EXPECT_TRUE(p->hasMailboxColumn());
  ASSERT_EQ(p->getRecipients().size(), 3u);
  // The settings reported as edited include the count the molecule writes itself as well as the
  // feature behind the mailbox column.
  SetOfSettingIds oEdited;
  p->addEditedSettings(oEdited);
  EXPECT_TRUE(oEdited.Contains(SettingIdentifier(DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT)));
  EXPECT_TRUE(oEdited.Contains(SettingIdentifier(DM::FEAT_RECIPIENT_MAILBOX_NUMBER)));
}

TEST(UIZEVOzeRecipientsMolecule, ACollectionChangeReloadsTheListAndItsCountsUntilDeactivated) {
  RmtPage o({kvRmtThree[0]});
  UIZEVOzeRecipientsMolecule* p = o.Make(kRmtJob);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-item-count"), 1);
  o.Add(u"fax-out-col/recipients-col", kvRmtThree[1]);
  // The list view is fetched from the molecule again for each check, so the test does not rely on
  // one control surviving the reload.
  ASSERT_EQ(p->getListView()->getItemCount(), 2);
  EXPECT_EQ(RmtCell(*p->getListView(), 1, 0), u"Bob");
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-item-count"), 2);
  // The e-mail list is another collection: the job's list stays as it is.
  o.Add(u"kvnd-priv-zevoze-email-confirmation-email-col", kvRmtThree[2]);
  EXPECT_EQ(p->getListView()->getItemCount(), 2);
  // From here on the collection and the list part ways: Cyd makes three recipients in the model,
  // yet both the list and the stored count stay at 2.
  p->deactivate();
  o.Add(u"fax-out-col/recipients-col", kvRmtThree[2]);
  EXPECT_EQ(p->getListView()->getItemCount(), 2);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-item-count"), 2);
}

TEST(UIZEVOzeRecipientsMolecule, AnEmptyCollectionListsNothingAndCountsZero) {
  RmtPage o({});
  UIZEVOzeRecipientsMolecule* p = o.Make(kRmtJobShort);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getListView()->getItemCount(), 0);
  EXPECT_TRUE(p->getRecipients().empty());
  // A 0 is expected here, not the -1 that Integer() starts from: an empty list still has to yield
  // its counts.
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-item-count2"), 0);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-selection-count2"), 0);
}

}  // namespace
