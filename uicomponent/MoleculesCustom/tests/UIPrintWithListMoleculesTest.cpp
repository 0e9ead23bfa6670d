// The print-with source list: the filter found anywhere in a name ignoring
// case, names in order once per kind, shared or personal or both, and at
// most 100 jobs printed with one job.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "EventNotification.h"
#include "IObserver.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MessageBoxPresenter.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "IntegerFeatureRef.h"
#include "StringFeatureRef.h"
#include "UIControl.h"
#include "UIEventIds.h"
#include "UIListBoxControl.h"
#include "UIPrintWithSelectionListMolecule.h"
#include "UIPrintWithSourceListMolecule.h"
#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "DataEncrypter.h"
#include "RecordedReports.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "UiWindows.h"
#include "UiPaint.h"
#include "Gdi.h"
#include "GdiPens.h"

namespace printwithtest {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Molecule;
namespace DM = DataModelIds;

// 461 and 462 name the personal and the shared stored-job list. 2158 does double duty as the
// feature both controls are bound to and as the feature in the list record that SourceRecords
// builds.
constexpr int32_t kPersonal = 461, kShared = 462, kCount = 2158;

// The names are held as bare pointers, so pass string literals or text that outlives the host.
// iWhich picks the lists on offer: 8610 shows both kinds, 8611 shared jobs, 8612 personal jobs, as
// the cases of the filter test show.
struct Jobs {
  std::vector<const char16_t*> vShared, vPersonal;
  int32_t iWhich = 8610;
};

// Stored jobs are values whose keyword is the job id in decimal.
std::vector<ValueId> JobValues(const std::vector<const char16_t*>& kv) {
  // The counter runs on through the whole process, so two jobs never get the same id, not even two
  // of the same name in one list. The first job made gets 50001, and the id a later test sees
  // depends on which tests ran before it.
  static int s_iJobs = 0;
  std::vector<ValueId> v;
  for (const char16_t* p : kv)
    v.push_back(ValueId::CreateNewValue(FeatureId(entrytest::F(DM::FEAT_SAVED_JOB_KEY)),
                                        CXString::FormatString(u"%d", 50000 + ++s_iJobs), CXString(p),
                                        DM::VAL_UNSPECIFIED));
  return v;
}

// The print-with dialog's facts (fDialog) add its own features and a second
// print-with item to the lists'.
void JobFacts(SourceDataIntegratorInterfaces& ro, const Jobs& kr, bool fDialog = false) {
  // Features go in before the capabilities and the default value that refer to them. The plain
  // list tests leave out the dialog's extra features, and SelectionHost adds 2156, 2160 and 2161
  // for itself.
  if (fDialog)
    entrytest::Support(ro,
                       {DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS, kPersonal, kShared, DM::FEAT_PRINT_WITH_JOBS,
                        DM::FEAT_PRIV_PRINT_WITH_FILTER, kCount, 2159, 2160, 2161, 2156});
  else
    entrytest::Support(ro, {DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS, kPersonal, kShared,
                            DM::FEAT_PRINT_WITH_JOBS, DM::FEAT_PRIV_PRINT_WITH_FILTER, kCount});
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  // Describes one item of the job's print-with list. Its job id is read back after the dialog
  // closes; the context, which tells a shared job from a personal one, is added here for the
  // dialog case.
  FeatureIdList oItem;
  oItem.AddFeature(DataModelIds::FEAT_SAVE_JOB_ID);
  if (fDialog) oItem.AddFeature(DataModelIds::FEAT_PRINT_WITH_CONTEXT);
  roCaps.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(entrytest::F(DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS)), oItem, true);
  // Both lists have the same shape: a list feature whose items hold the saved-job key. The stored
  // jobs are the options of that key, addressed by list and key together, which is where Offered
  // looks them up.
  for (int32_t iList : {kPersonal, kShared}) {
    FeatureIdList o;
    o.AddFeature(entrytest::F(DM::FEAT_SAVED_JOB_KEY));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(entrytest::F(iList)), o, true);
    const std::vector<ValueId> kv = JobValues(iList == kShared ? kr.vShared : kr.vPersonal);
    // A list without jobs gets no options at all rather than an empty set, so a reader has to cope
    // with a missing capability.
    if (!kv.empty())
      roCaps.AddOptionsCapability(
          SettingIdentifier(entrytest::F(iList), entrytest::F(DM::FEAT_SAVED_JOB_KEY)), kv, true);
  }
  roCaps.AddOptionsCapability(
      SettingIdentifier(entrytest::F(DM::FEAT_PRINT_WITH_JOBS)),
      {ValueId(DataModelIds::VAL_PRINT_WITH_JOBS_PERSONAL_AND_SHARED),
       ValueId(DataModelIds::VAL_PRINT_WITH_JOBS_SHARED), ValueId(DataModelIds::VAL_PRINT_WITH_JOBS_PERSONAL)},
      true);
  // The choice of kinds is made in the default settings, so it already holds when the molecule is
  // created.
  ro.GetDefaultSettings()
      .GetOptionFeature(FeatureId(entrytest::F(DM::FEAT_PRINT_WITH_JOBS)))
      .SetValue(ValueId(entrytest::V(kr.iWhich)), true, false);
}

// Keeps the records of one molecule together. They refer to each other by address inside this
// object, so a copy would still point into the one it was copied from; build each in place and
// hand out Get() by reference.
class SourceRecords {
 public:
  // Kind 62 yields the source list and 63 the selection list; the casts after Make in the tests
  // depend on these numbers. Both kinds do with the same two controls.
  explicit SourceRecords(int32_t iKind = 62) {
    m_oList = UINonDataModelListRecord{static_cast<UIFeatureReference>(kCount), static_cast<UIFeatureReference>(kCount), 1};
    m_aControls[0] = Control(24, kCount, &m_oList);
    m_aControls[1] = Control(2, kCount, &m_oListBox);
    m_oMolecule = Molecule(iKind, m_aControls, 2);
  }
  const UIMoleculeRecord& Get() const { return m_oMolecule; }

 private:
  UINonDataModelListRecord m_oList{};
  UIListRecord m_oListBox{nullptr, 0, 0, 60};
  UIControlRecord m_aControls[2]{};
  UIMoleculeRecord m_oMolecule{};
};

// Turns each entry into its name plus a mark for its kind, so that one comparison covers text,
// order and kind: kind 1 named Invoice becomes "Invoice/p", while any other kind gets "/s". It
// reads the molecule's entries, not the window.
std::vector<std::u16string> Lines(UIPrintWithSourceListMolecule& ro) {
  std::vector<std::u16string> v;
  for (const auto& krap : ro.getEntries()) v.push_back(ordantest::Str(krap->csDisplay) + (krap->llKind == 1 ? u"/p" : u"/s"));
  return v;
}

// Counts the add events for the selection list and the jobs they carry.
class AddCounter : public IObserver {
 public:
  // The cast of the parameter is unchecked, so register this observer just for event 21007, whose
  // parameter is a vector of entries. The events are summed, but the job count is that of the
  // latest event.
  void ProcessNotification(const INotification& kro, unsigned int) override {
    if (const auto* p = dynamic_cast<const EventNotification*>(&kro)) {
      ++m_cEvents;
      m_cJobs = static_cast<const std::vector<PrintWithEntry>*>(p->GetParam())->size();
    }
  }
  int m_cEvents = 0;
  size_t m_cJobs = 0;
};

}  // namespace printwithtest

using namespace printwithtest;

// With an empty filter and both kinds, the five stored jobs give four lines: the second shared
// old_INVOICE is dropped although its id differs, while "report" and "Report" both stay because
// they are of different kinds. Order ignores case, and a tie puts personal before shared.
TEST(UIPrintWithListMoleculesTest, TheFilterIsFoundAnywhereIgnoringCaseAndNamesComeInOrderOncePerKind) {
  struct {
    const char16_t* pszFilter;
    int32_t iWhich;
    std::vector<std::u16string> vLines;
  } kaCases[] = {
      {u"inv", 8610, {u"Invoice/p", u"old_INVOICE/s"}},
      {u"", 8610, {u"Invoice/p", u"old_INVOICE/s", u"report/p", u"Report/s"}},  // equal names: by kind
      {u"", 8611, {u"old_INVOICE/s", u"Report/s"}},
      {u"", 8612, {u"Invoice/p", u"report/p"}},
      {u"zzz", 8610, {}},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(ordantest::Narrow(CXString(c.pszFilter)) + std::to_string(c.iWhich));
    // The jobs are declared ahead of the host because its callback holds them by reference.
    Jobs oJobs{{u"Report", u"old_INVOICE", u"old_INVOICE"}, {u"Invoice", u"report"}, c.iWhich};
    EntryHost oHost([&oJobs](SourceDataIntegratorInterfaces& ro) { JobFacts(ro, oJobs); });
    // The filter is set before the molecule is made, as nothing here asks for a refill afterwards.
    oHost.Model()
        .GetStringFeature(oHost.S(DM::FEAT_PRIV_PRINT_WITH_FILTER))
        .SetValue(CXString(c.pszFilter));
    SourceRecords oRecords;
    auto* p = dynamic_cast<UIPrintWithSourceListMolecule*>(oHost.Make(oRecords.Get()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Lines(*p), c.vLines);
    // The entries and the window are separate records of the same list, so the number of lines in
    // the list box is checked as well.
    const HWND khList = static_cast<UIControl*>(p->getListBox())->getHwnd();
    EXPECT_EQ(SendMessageW(khList, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.vLines.size()));
    p->deactivate();
  }
  // The filter box's hint lists everything.
  EXPECT_TRUE(UIPrintWithSourceListMolecule::matchesFilter(CXString(u"Report"), TextResourceLoader::LoadStringW(312)));
  EXPECT_FALSE(UIPrintWithSourceListMolecule::matchesFilter(CXString(u"Report"), CXString(u"inv")));
}

TEST(UIPrintWithListMoleculesTest, AtMostOneHundredJobsPrintWithOneJob) {
  struct {
    int cSelected;
    bool fAccepted;
  } kaCases[] = {{6, true}, {7, false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.cSelected);
    Jobs oJobs{{u"J1", u"J2", u"J3", u"J4", u"J5", u"J6", u"J7"}, {}, 8611};
    EntryHost oHost([&oJobs](SourceDataIntegratorInterfaces& ro) { JobFacts(ro, oJobs); });
    const ListOfValuesRef koItems =
        oHost.Model().GetListOfValues(oHost.S(DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS));
    // These items go straight into the model, without the molecule and so without add events. The
    // assertion that follows proves that they were stored before the selection is tried against
    // them.
    for (int i = 0; i < 95; ++i) koItems.CreateListOfFeatures().GetIntegerFeature(FeatureId(DataModelIds::FEAT_SAVE_JOB_ID)).SetValue(i + 1);
    ASSERT_EQ(oHost.Model().GetListOfValues(oHost.S(DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS)).GetNumItems(), 95u);
    SourceRecords oRecords;
    auto* p = dynamic_cast<UIPrintWithSourceListMolecule*>(oHost.Make(oRecords.Get()));
    ASSERT_NE(p, nullptr);
    const HWND khList = static_cast<UIControl*>(p->getListBox())->getHwnd();
    // The lines are selected in the window itself. LB_SETSEL does not notify the parent, so
    // addSelection has to work from the list box's own state.
    for (int i = 0; i < c.cSelected; ++i) SendMessageW(khList, LB_SETSEL, TRUE, i);
    AddCounter oAdds;
    // Registered after the setup, so the count covers addSelection alone.
    oHost.Model().RegisterObserver(oAdds, EventId(static_cast<DM::EventEnum>(21007)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    std::vector<plat::MessageBoxRequest> vBoxes;
    // Records each message box and answers OK at once, so a refusal can't stop the test waiting
    // for a user.
    plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&vBoxes](const plat::MessageBoxRequest& kr) {
      vBoxes.push_back(kr);
      return IDOK;
    });
    p->addSelection();
    // The presenter goes back before any assertion below. A failed ASSERT returns from the test,
    // and the lambda would then stay installed with a reference to a vector that is gone.
    plat::SetMessageBoxPresenter(fnPrevious);
    // The observer lives on this iteration's stack, so it must leave the model before the
    // iteration ends.
    oHost.Model().UnregisterObserver(oAdds, EventId(static_cast<DM::EventEnum>(21007)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    EXPECT_EQ(oAdds.m_cEvents, c.fAccepted ? 1 : 0);
    if (c.fAccepted) {
      EXPECT_EQ(oAdds.m_cJobs, 6u);
    }
    ASSERT_EQ(vBoxes.size(), c.fAccepted ? 0u : 1u);
    if (!c.fAccepted) {
      // Text and caption are built from the string resources, so a change of wording there doesn't
      // break the test; what counts is which strings are used and the number put into the first.
      EXPECT_EQ(vBoxes[0].strText, ordantest::Str(CXString::FormatString(TextResourceLoader::LoadStringW(122).GetLpcwstr(), 100)));
      EXPECT_EQ(vBoxes[0].strCaption, ordantest::Str(TextResourceLoader::LoadStringW(2716)));
    }
    p->deactivate();
  }
}

namespace printwithtest {

// A selection list over the device's jobs (shared A to F, personal P) and
// the print-with items with or without the scrambling method.
struct SelectionHost {
  // The initializers and the body depend on member order: the host is built first, then the
  // records, and Make in the body needs both. If the molecule is of another class, p stays null,
  // which is why the tests assert it first.
  explicit SelectionHost(bool fScrambling)
      : oHost([fScrambling](SourceDataIntegratorInterfaces& ro) {
          Jobs oJobs{{u"A", u"B", u"C", u"D", u"E", u"F"}, {u"P"}, 8610};
          JobFacts(ro, oJobs);
          entrytest::Support(ro, {2156, 2160, 2161});
          FeatureIdList oItem;
          for (int32_t i : {734, 640}) oItem.AddFeature(entrytest::F(i));
          // This one item feature is all that differs between the two hosts, so a difference in
          // the stored passcode can be put down to it.
          if (fScrambling) oItem.AddFeature(DataModelIds::FEAT_SAVE_PASSWORD_ENCRYPTION);
          ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(
              SettingIdentifier(entrytest::F(DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS)), oItem, true);
        }),
        oRecords(63) {
    p = dynamic_cast<UIPrintWithSelectionListMolecule*>(oHost.Make(oRecords.Get()));
  }
  // Builds entries from the options JobFacts gave the list, so Offered(kShared, 2) returns six
  // entries, A to F, each carrying its stored job's id. The kind is the caller's word and isn't
  // checked against the list. A list without options gives an empty vector.
  std::vector<PrintWithEntry> Offered(int32_t iList, int64_t llKind) {
    std::vector<PrintWithEntry> v;
    const OdqUniquePtr<const OptionCapability> kapo =
        oHost.Model()
            .GetOptionFeature(
                SettingIdentifier(entrytest::F(iList), entrytest::F(DM::FEAT_SAVED_JOB_KEY)))
            .GetOptionCapabilities();
    for (int i = 0; kapo && i < kapo->GetNumberOfValues(); ++i) {
      const ValueId ko = kapo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId();
      v.push_back(PrintWithEntry{static_cast<int32_t>(ko.GetValueEnum()), 1, llKind, ko.GetDisplayString()});
    }
    return v;
  }
  std::vector<std::u16string> Texts() {
    std::vector<std::u16string> v;
    const HWND kh = p->listWindow();
    for (int i = 0; i < SendMessageW(kh, LB_GETCOUNT, 0, 0); ++i) {
      // LB_GETTEXT takes no buffer size, so a name here may have at most 63 characters.
      WCHAR wsz[64] = {};
      SendMessageW(kh, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wsz));
      v.push_back(wsz);
    }
    return v;
  }
  void Select(std::initializer_list<int> il) {
    // Index -1 addresses every line, so the old selection is cleared first and exactly the given
    // lines end up selected. An empty list leaves nothing selected.
    SendMessageW(p->listWindow(), LB_SETSEL, FALSE, -1);
    for (int i : il) SendMessageW(p->listWindow(), LB_SETSEL, TRUE, i);
  }
  EntryHost oHost;
  SourceRecords oRecords;
  UIPrintWithSelectionListMolecule* p = nullptr;
};

}  // namespace printwithtest

// The steps build on one another: each move starts from the order the last one left, so changing a
// step shifts what the later ones expect.
TEST(UIPrintWithListMoleculesTest, ABlockMovesUpOrDownAsOneAndEdgesAreRefused) {
  SelectionHost o(false);
  ASSERT_NE(o.p, nullptr);
  o.p->addEntries(o.Offered(kShared, 2));
  ASSERT_EQ(o.Texts(), (std::vector<std::u16string>{u"A", u"B", u"C", u"D", u"E", u"F"}));
  // addEntries writes to the model as well as the window; the six items are there without a
  // separate save.
  EXPECT_EQ(o.oHost.Model().GetListOfValues(o.oHost.S(DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS)).GetNumItems(), 6u);
  // C, D and E move up one place together, which amounts to B jumping over them: A B C D E F
  // becomes A C D E B F.
  o.Select({2, 3, 4});
  o.p->handleMoveUpRequest();
  EXPECT_EQ(o.Texts(), (std::vector<std::u16string>{u"A", u"C", u"D", u"E", u"B", u"F"}));
  recordedreports::ClearReports();
  // The block now starts at the top line. The request is reported and the order stays as it was.
  // Reports are cleared beforehand so that the count belongs to this step.
  o.Select({0, 1, 2});
  o.p->handleMoveUpRequest();
  EXPECT_EQ(recordedreports::CountReports(u"(!bTopItemSelected)"), 1u);
  EXPECT_EQ(o.Texts(), (std::vector<std::u16string>{u"A", u"C", u"D", u"E", u"B", u"F"}));
  o.Select({1, 3});
  o.p->handleMoveDownRequest();
  EXPECT_EQ(recordedreports::CountReports(u"(bItemsAreContiguous)"), 1u);
  // E and B sit at 3 and 4 with F below them; moving down puts F above both, giving A C D F E B.
  o.Select({3, 4});
  o.p->handleMoveDownRequest();
  EXPECT_EQ(o.Texts(), (std::vector<std::u16string>{u"A", u"C", u"D", u"F", u"E", u"B"}));
  recordedreports::ClearReports();
  // The order reaches the model; removing every line leaves nothing to print with.
  o.p->fillList();
  EXPECT_EQ(o.Texts(), (std::vector<std::u16string>{u"A", u"C", u"D", u"F", u"E", u"B"}));
  EXPECT_TRUE(o.p->validateData());
  // With all six lines removed the model's list is empty too, and validateData turns from true to
  // false.
  o.Select({0, 1, 2, 3, 4, 5});
  o.p->removeSelection();
  EXPECT_EQ(o.oHost.Model().GetListOfValues(o.oHost.S(DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS)).GetNumItems(), 0u);
  EXPECT_FALSE(o.p->validateData());
  o.p->deactivate();
}

TEST(UIPrintWithListMoleculesTest, APrivateJobsPasscodeIsScrambledOnlyWhereTheDeviceNamesTheMethod) {
  for (bool fScrambling : {true, false}) {
    SCOPED_TRACE(fScrambling);
    SelectionHost o(fScrambling);
    ASSERT_NE(o.p, nullptr);
    ByteBuffer bufPasscode;
    for (char c : std::string("4711")) bufPasscode.push_back(static_cast<BYTE>(c));
    // The passcode has to be in the model before the entries are added, because it is written into
    // the item as part of adding and the test does nothing more to bring it there.
    o.oHost.Model().GetBytesFeature(o.oHost.S(2156)).SetValue(bufPasscode);
    o.p->addEntries(o.Offered(kPersonal, 1));
    const ListOfValuesRef koItems =
        o.oHost.Model().GetListOfValues(o.oHost.S(DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS));
    ASSERT_EQ(koItems.GetNumItems(), 1u);
    ByteBuffer bufWritten;
    koItems.GetListOfFeatures(0).GetBytesFeature(FeatureId(DataModelIds::FEAT_SAVE_PASSWORD)).GetValue(bufWritten, DM::E_UNSUPPORTED_OK);
    // With the method named, the item holds the encrypter's result for "4711"; without it, the
    // four bytes exactly as entered.
    EXPECT_EQ(bufWritten, fScrambling ? DataEncrypter::EncryptStringWithOrdanSimple1(CXString(u"4711")) : bufPasscode);
    // 9662 marks the item as a personal job. The dialog test expects 9661 for a shared one.
    EXPECT_EQ(static_cast<int32_t>(koItems.GetListOfFeatures(0).GetOptionFeature(FeatureId(DataModelIds::FEAT_PRINT_WITH_CONTEXT)).GetValue().GetValueEnum()),
              9662);
    o.p->deactivate();
  }
}

namespace printwithtest {

// The picture a line of the kind gets, through an owner-draw request.
HBITMAP PictureOf(UIMolecule& ro, int64_t llKind) {
  // The entry lives on this stack frame and the request carries just its address, so the molecule
  // may use it only during these calls. The size is expected to be 14 by 14 even for a kind that
  // has no picture.
  PrintWithEntry o{7, 1, llKind, CXString(u"Job")};
  DRAWITEMSTRUCT oItem{};
  oItem.itemData = reinterpret_cast<ULONG_PTR>(&o);
  const SIZE kSize = ro.getItemBitmapSize(&oItem);
  EXPECT_EQ(kSize.cx, 14);
  EXPECT_EQ(kSize.cy, 14);
  return ro.getItemBitmap(&oItem);
}

}  // namespace printwithtest

TEST(UIPrintWithListMoleculesTest, EachKindOfLineShowsItsOwnPictureBeforeItsName) {
  Jobs oJobs{{u"Shared job"}, {u"My job"}, 8610};
  EntryHost oHost([&oJobs](SourceDataIntegratorInterfaces& ro) { JobFacts(ro, oJobs); });
  SourceRecords oSourceRecords;
  auto* pSource = dynamic_cast<UIPrintWithSourceListMolecule*>(oHost.Make(oSourceRecords.Get()));
  ASSERT_NE(pSource, nullptr);
  SourceRecords oSelectionRecords(63);
  auto* pSelection = dynamic_cast<UIPrintWithSelectionListMolecule*>(oHost.Make(oSelectionRecords.Get()));
  ASSERT_NE(pSelection, nullptr);
  // Source: personal and shared only; selection: every kind, others alike.
  const HBITMAP khPersonal = PictureOf(*pSource, 1), khShared = PictureOf(*pSource, 2);
  ASSERT_NE(khPersonal, nullptr);
  ASSERT_NE(khShared, nullptr);
  EXPECT_NE(khPersonal, khShared);
  EXPECT_EQ(PictureOf(*pSource, 3), nullptr);
  EXPECT_EQ(PictureOf(*pSource, 0), nullptr);
  std::vector<HBITMAP> v;
  // Kind 0 comes last on purpose: v[3] is the picture for other kinds, and kind 9 is compared with
  // it below. The set then shows that the four handles all differ.
  for (int64_t ll : {1, 2, 3, 0}) v.push_back(PictureOf(*pSelection, ll));
  for (HBITMAP h : v) {
    ASSERT_NE(h, nullptr);
    BITMAP o{};
    ASSERT_EQ(GetObjectW(h, sizeof(o), &o), static_cast<int>(sizeof(o)));
    EXPECT_EQ(o.bmWidth, 14);
    EXPECT_EQ(o.bmHeight, 14);
  }
  EXPECT_EQ(std::set<HBITMAP>(v.begin(), v.end()).size(), 4u);
  EXPECT_EQ(PictureOf(*pSelection, 9), v[3]) << "any other kind";
  // The personal job's line is drawn with its picture at the left.
  const HWND khList = static_cast<UIControl*>(pSource->getListBox())->getHwnd();
  ASSERT_EQ(SendMessageW(khList, LB_GETCOUNT, 0, 0), 2);
  // The line is found through its item data, which points to the entry, so the test doesn't depend
  // on where sorting puts it.
  int iPersonal = -1;
  for (int i = 0; i < 2; ++i)
    if (reinterpret_cast<const PrintWithEntry*>(SendMessageW(khList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0))->llKind == 1)
      iPersonal = i;
  ASSERT_GE(iPersonal, 0);
  // Drawing goes to a bitmap in memory, as large as the one line, so the pixels can be read back
  // without a visible window.
  HDC hdc = CreateCompatibleDC(nullptr);
  HBITMAP hCanvas = CreateBitmap(120, 16, 1, 32, nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hCanvas);
  DRAWITEMSTRUCT oItem{};
  oItem.CtlType = ODT_LISTBOX;
  oItem.CtlID = static_cast<UINT>(GetDlgCtrlID(khList));
  oItem.itemID = static_cast<UINT>(iPersonal);
  oItem.itemAction = ODA_DRAWENTIRE;
  oItem.hwndItem = khList;
  oItem.hDC = hdc;
  oItem.rcItem = RECT{0, 0, 120, 16};
  oItem.itemData = static_cast<ULONG_PTR>(SendMessageW(khList, LB_GETITEMDATA, static_cast<WPARAM>(iPersonal), 0));
  _UIWindowsMessage oMessage;
  // An owner-draw request goes to the list box's parent, so the message names the host window, and
  // the control id in wParam tells which child is meant.
  oMessage.hwnd = oHost.Window();
  oMessage.message = WM_DRAWITEM;
  oMessage.wParam = oItem.CtlID;
  oMessage.lParam = reinterpret_cast<LPARAM>(&oItem);
  EXPECT_TRUE(pSource->handleMessage(oMessage));
  // Counts pixels of one exact colour in the 14 by 14 corner where the picture belongs. A few are
  // enough, so small changes to the drawing pass, but a picture drawn elsewhere or not at all
  // fails.
  int cMark = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x) cMark += GetPixel(hdc, x, y) == RGB(0, 90, 200) ? 1 : 0;
  EXPECT_GT(cMark, 4) << "the personal job's head";
  // GDI doesn't delete a bitmap that is still selected into a device context, so the old object
  // goes back first.
  SelectObject(hdc, hOld);
  DeleteObject(hCanvas);
  DeleteDC(hdc);
  pSelection->deactivate();
  pSource->deactivate();
}

// The print-with dialog, as the user works it: find, add, reorder, remove.
#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "ChildWindows.h"
#include "DialogRobot.h"
#include "UiModeless.h"
#include "UiRangeControls.h"

namespace printwithtest {

// The dialog's list boxes, top to bottom: the source, then the selection.
std::vector<HWND> PwLists(HWND hDlg) { return ordantest::ChildWindowsOfClass(hDlg, u"ListBox"); }

std::vector<std::u16string> PwTexts(HWND hList) {
  std::vector<std::u16string> v;
  const int kc = static_cast<int>(SendMessageW(hList, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < kc; ++i) {
    // Names are limited to 127 characters here, since LB_GETTEXT copies without knowing the
    // buffer's size.
    WCHAR sz[128] = {};
    SendMessageW(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
    v.emplace_back(sz);
  }
  return v;
}

// The user selects the lines (a click each in a multiple-selection list).
void PwSelect(HWND hDlg, HWND hList, std::initializer_list<int> il) {
  SendMessageW(hList, LB_SETSEL, FALSE, -1);
  for (int i : il) SendMessageW(hList, LB_SETSEL, TRUE, i);
  // A real click would notify the dialog, but LB_SETSEL doesn't. Sending LBN_SELCHANGE by hand
  // lets the dialog follow the selection, as the move-up flag read later requires.
  SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hList), LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}

}  // namespace printwithtest

TEST(UIPrintWithListMoleculesTest, ThePrintWithDialogFindsAddsMovesAndRemovesStoredJobsAndKeepsTheirOrder) {
  Jobs oJobs{{u"Report", u"old_INVOICE"}, {u"Invoice"}, 8610};
  EntryHost oHost([&oJobs](SourceDataIntegratorInterfaces& ro) { JobFacts(ro, oJobs, true); }, nullptr, true);
  std::vector<std::u16string> vAll, vFound, vAdded, vMoved, vKept;
  // Both flags start at the opposite of what is expected, so the checks fail if the dialog
  // callback never gets as far as setting them.
  bool fUpBefore = true, fUpAfter = false;
  // The callback runs while displayDialog has the dialog open. It mostly gathers what the lists
  // show at each step, and the comparisons follow once the dialog has closed; a failed ASSERT in
  // here leaves just the callback, not the test.
  oHost.Dialogs().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& ro) {
        const std::vector<HWND> kvLists = PwLists(hDlg);
        ASSERT_EQ(kvLists.size(), 2u);
        vAll = PwTexts(kvLists[0]);
        // Typing in the find box narrows the stored jobs.
        HWND hFind = handlertest::DialogLauncher::FindClass(hDlg, u"Edit");
        // A picture of the dialog is saved only when the environment variable names a directory;
        // otherwise this step does nothing.
        if (std::getenv("ORDAN_TEST_PNG_DIR") != nullptr)
          ro.SaveAsPng(hDlg, std::string(std::getenv("ORDAN_TEST_PNG_DIR")) + "/dialog404.png");
        ASSERT_NE(hFind, nullptr);
        plat::MoveFocus(hFind);
        EXPECT_TRUE(ro.Type(hDlg, GetDlgCtrlID(hFind), u"inv"));
        plat::LeaveField(hFind);  // on to the list: the find box is taken
        vFound = PwTexts(kvLists[0]);
        PwSelect(hDlg, kvLists[0], {0, 1});
        EXPECT_TRUE(ro.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, u"Add")));
        vAdded = PwTexts(kvLists[1]);
        EXPECT_EQ(SendMessageW(kvLists[0], LB_GETSELCOUNT, 0, 0), 0) << "the added jobs are no longer selected";
        PwSelect(hDlg, kvLists[1], {1});
        // Feature 2160 tells whether the selection can move up. It is read after selecting the
        // second line and again after selecting the first, so it must follow every change of
        // selection.
        oHost.Model().GetBooleanFeature(oHost.S(2160)).GetValue(fUpAfter, DM::E_UNSUPPORTED_OK);
        PwSelect(hDlg, kvLists[1], {0});
        oHost.Model().GetBooleanFeature(oHost.S(2160)).GetValue(fUpBefore, DM::E_UNSUPPORTED_OK);
        // The flag check left the first line selected, so the second is chosen again before Move
        // Up.
        PwSelect(hDlg, kvLists[1], {1});
        EXPECT_TRUE(ro.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, u"Move Up")));
        vMoved = PwTexts(kvLists[1]);
        // After the move Invoice is the second line, so this removes the personal job and leaves
        // the shared old_INVOICE, which the model is checked for below.
        PwSelect(hDlg, kvLists[1], {1});
        EXPECT_TRUE(ro.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, u"Remove")));
        vKept = PwTexts(kvLists[1]);
      },
      true);
  EXPECT_TRUE(oHost.Dialogs().Events()->displayDialog(404, oHost.Model().GetFeatures(), nullptr));
  EXPECT_EQ(oHost.Dialogs().m_strCaption, u"Print With");
  EXPECT_EQ(vAll, (std::vector<std::u16string>{u"Invoice", u"old_INVOICE", u"Report"}));
  EXPECT_EQ(vFound, (std::vector<std::u16string>{u"Invoice", u"old_INVOICE"}));
  EXPECT_EQ(vAdded, (std::vector<std::u16string>{u"Invoice", u"old_INVOICE"}));
  EXPECT_TRUE(fUpAfter) << "the second line can move up";
  EXPECT_FALSE(fUpBefore) << "the first cannot";
  EXPECT_EQ(vMoved, (std::vector<std::u16string>{u"old_INVOICE", u"Invoice"}));
  EXPECT_EQ(vKept, std::vector<std::u16string>{u"old_INVOICE"});
  // The job's print-with list after OK: the shared job, by its id.
  const ListOfValuesRef koItems = oHost.Model().GetListOfValues(oHost.S(DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS));
  ASSERT_EQ(koItems.GetNumItems(), 1u);
  EXPECT_EQ(static_cast<int32_t>(koItems.GetListOfFeatures(0).GetOptionFeature(FeatureId(DataModelIds::FEAT_PRINT_WITH_CONTEXT)).GetValue().GetValueEnum()),
            9661);
  int iId = 0;
  koItems.GetListOfFeatures(0).GetIntegerFeature(FeatureId(DataModelIds::FEAT_SAVE_JOB_ID)).GetValue(iId, DM::E_UNSUPPORTED_OK);
  // The exact id depends on how many jobs earlier tests made, so the check is only that it lies in
  // the range JobValues hands out; an id that was never written would stay 0 and fail.
  EXPECT_GT(iId, 50000);
}
