// What the named paper services do with the changes and events of their
// model: capability changes, the shown list, the property sheet's buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "DataModelVocabulary.h"
#include "DvcfTranslator.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeObserverManager.h"
#include "ITransactionManagerOwner.h"
#include "NamedPaperModelRig.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "SelectedNamedPaperItems.h"
#include "SettingsInstanceId.h"
#include "XmllintJudge.h"

using namespace namedpapermodeltests;
using recordedreports::CountReports;

namespace {

// FirstReport looks for these texts as substrings of the recorded debug lines, so they must match
// the reported wording to the letter, the tab included.
constexpr char16_t kNotAFeatureChangeReport[] = u"Failed Condition:\tpoNotification";
constexpr char16_t kUnspecifiedListReport[] =
    u"FEAT_ACTIVE_NAMED_PAPER_LIST is inappropriately unspecified. This should always be specified. Please contact "
    u"Dorrin.";

// Each test fills the store, causes a change through the feature services, and then reads the
// services' state through Access or the recorded debug lines.
class NamedPaperNotificationsTest : public NamedPaperServicesTest {
 protected:
  // The printer's Plain and Glossy, the user's beta and Alpha; the printer
  // list shown and read.
  void BothListsWithPrinterListShown() {
    Model();
    // The papers go in before the first call of Paper(), so the services find them in the store
    // when they first read a list.
    AddEntries(false, {u"Plain", u"Glossy"});
    AddEntries(true, {u"beta", u"Alpha"});
    // Asking for the list is part of the setup, since the tests compare later lists with the
    // printer list read here. ASSERT_FALSE leaves by a plain return, so the helper has to stay
    // void.
    ASSERT_FALSE(Paper().GetNamedPaperItemList().IsUserPaperList());
  }
  // The position of the first recorded line holding the text, or -1.
  static int FirstReport(const char16_t* pszNeedle) {
    // The index counts from the last clearing of the reports: a text first met in the third line
    // gives 2. Two results can be compared only if nothing was cleared between the calls.
    int i = 0;
    for (const auto& krLine : GetDebugMessageManager().GetRecordedLines()) {
      if (recordedreports::Str(krLine.csLine).find(pszNeedle) != std::u16string::npos) return i;
      ++i;
    }
    return -1;
  }
};

}  // namespace

TEST_F(NamedPaperNotificationsTest, TheDeclarationsFollowTheDevicesSupportedFeatures) {
  PaperPrinter oPrinter;
  oPrinter.fMedia = false;
  Model(oPrinter);
  NamedPaperServices& ro = Paper();
  ASSERT_FALSE(Access::IsMediaSupported(ro));
  // The capability is added when the services already exist, so a true answer afterwards cannot
  // stem from what they read while being made.
  Caps().AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_MEDIA), true);
  Features().NotifyObservers();
  EXPECT_TRUE(Access::IsMediaSupported(ro));
  EXPECT_TRUE(Caps().IsSupported(SettingIdentifier(), FeatureId(DM::FEAT_MEDIA_COL_DATABASE), true, true));
  std::vector<ValueId> v;
  Caps().GetSupportedValues(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST), v);
  EXPECT_EQ(v.size(), 2u);
}

TEST_F(NamedPaperNotificationsTest, ShowingAListBuildsAFreshObjectOfItAndReadsItTheOtherStays) {
  BothListsWithPrinterListShown();
  NamedPaperServices& ro = Paper();
  // Kept for its address alone. Showing the printer list again replaces this object, so the
  // pointer must not be followed after that.
  const NamedPaperItemList* kpoFirstPrinterList = Access::PrinterList(ro);

  ShowList(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER);
  EXPECT_TRUE(Access::UserListActive(ro));
  ASSERT_NE(Access::UserList(ro), nullptr);
  EXPECT_EQ(Access::ActiveListObject(ro), Access::UserList(ro));
  EXPECT_FALSE(Access::ListStale(ro));
  // The papers were stored as beta, Alpha; the list gives them by name, not in the order of the
  // store.
  EXPECT_EQ(ListNames(*Access::UserList(ro)), (std::vector<std::u16string>{u"Alpha", u"beta"}));
  EXPECT_EQ(Access::PrinterList(ro), kpoFirstPrinterList);
  const NamedPaperItemList* kpoUserList = Access::UserList(ro);

  ShowList(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER);
  EXPECT_FALSE(Access::UserListActive(ro));
  // The user list is still the same object two lines below: only the list being shown is built
  // anew, the hidden one is left alone.
  EXPECT_NE(Access::PrinterList(ro), kpoFirstPrinterList);
  EXPECT_EQ(Access::ActiveListObject(ro), Access::PrinterList(ro));
  EXPECT_EQ(ListNames(*Access::PrinterList(ro)), (std::vector<std::u16string>{u"Glossy", u"Plain"}));
  EXPECT_EQ(Access::UserList(ro), kpoUserList);
  EXPECT_EQ(&ro.GetNamedPaperItemList(), Access::PrinterList(ro));
}

TEST_F(NamedPaperNotificationsTest, ShowingTheUserListChecksItAgainstTheDeviceGoingBackDoesNot) {
  BothListsWithPrinterListShown();
  NamedPaperServices& ro = Paper();
  // Labels, which the device does not offer, on a paper of each list.
  for (bool fUser : {true, false})
    SetOption(SettingIdentifier(Entry(fUser, 0), DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                DM::FEAT_MEDIA_TYPE),
              ValueId(DataModelIds::VAL_MEDIA_TYPE_LABELS));
  // The order of the steps matters. The printer list is shown at the start, so only after the step
  // to the user list is showing the printer list a change at all.
  const struct {
    const char* pszStep;
    DM::tagValueEnum eShown;
    std::u16string strPaper;
    std::vector<int32_t> vMarked;
  } kaSteps[] = {
      {"to the user list", DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER, u"beta", {DM::FEAT_MEDIA_TYPE}},
      {"back to the printer list", DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER, u"Plain", {}},
  };
  for (const auto& kr : kaSteps) {
    SCOPED_TRACE(kr.pszStep);
    ShowList(kr.eShown);
    NamedPaperItemList* poShown = const_cast<NamedPaperItemList*>(Access::ActiveListObject(ro));
    ASSERT_NE(poShown, nullptr);
    EXPECT_EQ(poShown->IsUserPaperList(), kr.eShown == DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER);
    const NamedPaperItem* kpoPaper = FindByName(*poShown, kr.strPaper);
    ASSERT_NE(kpoPaper, nullptr);
    std::vector<int32_t> vMarked;
    // A null vector means that nothing was marked. It leaves vMarked empty, which is what the
    // printer step expects although Plain holds the same Labels value as beta.
    if (const std::vector<FeatureId>* kpv = kpoPaper->GetFeaturesWithUnsupportedValues())
      for (const FeatureId& kro : *kpv) vMarked.push_back(kro.GetFeatureEnum());
    EXPECT_EQ(vMarked, kr.vMarked);
    // The device knows the media type and lacks just this value of it, so the feature must not
    // turn up among the unsupported features as well.
    EXPECT_EQ(kpoPaper->GetUnsupportedFeatures(), nullptr);
  }
}

TEST_F(NamedPaperNotificationsTest, ChangesOfTheMediaAndOfAPapersNameChangeNothing) {
  BothListsWithPrinterListShown();
  NamedPaperServices& ro = Paper();
  // Reading the list again has the services observe the papers' names
  // from then on.
  ro.ReinitializeFromSettings();
  // Both pointers are taken after the list was read again, so a difference further down can come
  // only from the three name changes.
  const NamedPaperItemList* kpoPrinterList = Access::PrinterList(ro);
  const NamedPaperItemList* kpoUserList = Access::UserList(ro);

  SetOption(SettingIdentifier(DM::FEAT_MEDIA), Name(u"Glossy"));
  SetOption(SettingIdentifier(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), Name(u"Glossy"));
  // User entry 0 is beta, so this write gives the paper the name it was added with.
  SetOption(SettingIdentifier(Entry(true, 0), DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), Name(u"beta"));
  Features().NotifyObservers();
  EXPECT_EQ(Access::PrinterList(ro), kpoPrinterList);
  EXPECT_EQ(Access::UserList(ro), kpoUserList);
  EXPECT_EQ(Access::ActiveListObject(ro), kpoPrinterList);
  EXPECT_FALSE(Access::ListStale(ro));
  EXPECT_FALSE(Access::UserPapersChanged(ro));

  // The same way of writing does reach the services.
  SetOption(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST), ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER));
  Features().NotifyObservers();
  // Without this check the unchanged pointers above would prove little: they would look the same
  // if written values never reached the services.
  EXPECT_EQ(Access::ActiveListObject(ro), Access::UserList(ro));
}

TEST_F(NamedPaperNotificationsTest, ThePropertySheetsButtonsWriteTheUserFileWhenTheUserListChanged) {
  // Cancel is in the table as a writing button: it saves a changed user list just as OK and Apply
  // do.
  const struct {
    const char* pszCase;
    DM::EventEnum eEvent;
    bool fWrites;
  } kaCases[] = {
      {"OK", DM::EVENT_DRIVER_UI_MAIN_OK, true},
      {"Cancel", DM::EVENT_DRIVER_UI_MAIN_CANCEL, true},
      {"Apply", DM::EVENT_DRIVER_UI_MAIN_APPLY, true},
      {"another event", DM::EVENT_DRIVER_UI_LOAD, false},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    // Every case starts from a new model, so no change flag is carried over from the case before.
    // The reference to the services is fetched again for the same reason.
    BothListsWithPrinterListShown();
    NamedPaperServices& ro = Paper();
    Access::InitializePaths(ro);
    const std::string ksUserFile = Host(ro.GetUserStocksPath());
    // Removing a file that does not exist is no error for std::filesystem. With the file gone, its
    // presence later proves that an event wrote it.
    std::filesystem::remove(ksUserFile);
    // Unchanged: no button writes.
    Features().ProcessEvent(EventNotification(EventId(kr.eEvent)));
    EXPECT_FALSE(std::filesystem::exists(ksUserFile));

    SelectedNamedPaperItems oSelection;
    oSelection.AddSelectedItem(ro.FindUserDefinedPaper(Name(u"beta")));
    ro.DeleteItems(oSelection);
    // If the deletion did not count as a change, the last case would pass without testing
    // anything, as there would be nothing to write.
    ASSERT_TRUE(Access::UserPapersChanged(ro));
    Features().ProcessEvent(EventNotification(EventId(kr.eEvent)));
    EXPECT_EQ(std::filesystem::exists(ksUserFile), kr.fWrites);
    // Writing clears the flag. After the other event it stays set, so the change is still waiting
    // for a button.
    EXPECT_EQ(Access::UserPapersChanged(ro), !kr.fWrites);
    if (kr.fWrites) {
      EXPECT_EQ(ordantest::RunXmllint(ksUserFile), 0);
    }
    // The next case's model would read it back.
    std::filesystem::remove(ksUserFile);
  }
}

TEST_F(NamedPaperNotificationsTest, AnUnspecifiedShownListIsReportedAndThePrinterListIsShown) {
  Model();
  AddEntries(false, {u"Plain"});
  AddEntries(true, {u"beta"});
  // This comes before the first call of Paper(), so the services start with the user list and the
  // fallback to the printer list is a real switch.
  ShowUserListFromTheStart();
  NamedPaperServices& ro = Paper();
  ASSERT_TRUE(ro.GetNamedPaperItemList().IsUserPaperList());
  // Reports made while the model was set up would spoil the exact count of one.
  recordedreports::ClearReports();
  // No NotifyObservers follows, so the report and the switch must have happened by the time
  // SetIsSpecified returns.
  Features()
      .GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
      .SetIsSpecified(false, false);
  EXPECT_EQ(CountReports(kUnspecifiedListReport), 1u);
  EXPECT_FALSE(Access::UserListActive(ro));
  ASSERT_NE(Access::PrinterList(ro), nullptr);
  EXPECT_EQ(Access::ActiveListObject(ro), Access::PrinterList(ro));
  EXPECT_EQ(ListNames(*Access::PrinterList(ro)), std::vector<std::u16string>{u"Plain"});
}

TEST_F(NamedPaperNotificationsTest, ABundleIsHandledInItsOwnOrderSkippingWhatIsNotAFeatureChange) {
  Model();
  NamedPaperServices& ro = Paper();
  // The setting stays unspecified for the rest of the test, so handling the notification about the
  // shown list leaves a report. That report marks when its turn came.
  Features()
      .GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
      .SetIsSpecified(false, false);

  // A capability change, a change of the shown list and, not a feature
  // change, an event: the bundle orders them its own way.
  NotificationBundle oBundle;
  oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(),
                                                    FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED)));
  oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                    SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST),
                                                    FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  oBundle.AddNotification(EventNotification(EventId(DM::EVENT_DRIVER_UI_LOAD)));
  std::vector<const char16_t*> vExpected;
  // The bundle is walked once here to learn its order instead of assuming one. The capability
  // change adds no expected report, so three notifications give two entries.
  for (NotificationBundleIterator it = oBundle.GetIterator(); it.MoreNotifications();) {
    const INotification& kro = it.GetNext();
    if (dynamic_cast<const EventNotification*>(&kro) != nullptr) vExpected.push_back(kNotAFeatureChangeReport);
    const auto* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&kro);
    if (kpoChange != nullptr && kpoChange->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CURRENT)
      vExpected.push_back(kUnspecifiedListReport);
  }
  // Both entries are indexed below, so the test must stop here if one is absent.
  ASSERT_EQ(vExpected.size(), 2u);

  // The SetIsSpecified call above may have left the same report; only those made while the bundle
  // is handled may count.
  recordedreports::ClearReports();
  ro.ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  EXPECT_EQ(CountReports(kNotAFeatureChangeReport), 1u);
  EXPECT_EQ(CountReports(kUnspecifiedListReport), 1u);
  // FirstReport gives -1 for a text it does not find, and -1 is less than any position. Without
  // this line a missing first report would pass the order check below.
  EXPECT_GE(FirstReport(vExpected[0]), 0);
  EXPECT_LT(FirstReport(vExpected[0]), FirstReport(vExpected[1]));
  EXPECT_FALSE(Access::UserListActive(ro));
  EXPECT_EQ(Access::ActiveListObject(ro), Access::PrinterList(ro));
}

TEST_F(NamedPaperNotificationsTest, ADestroyedServiceIsReachedByNoButtonAndNoChangeOfTheShownList) {
  PaperModel& roModel = Model();
  AddEntries(false, {u"Plain"});
  AddEntries(true, {u"beta", u"Alpha"});
  // Services of their own beside the model's (which are never made here).
  auto MakePapers = [&roModel] {
    // release() takes each translator out of the pointer it is returned in, and the new unique_ptr
    // becomes its only owner.
    return std::make_unique<NamedPaperServices>(
        roModel.GetFeatureRefComponents(),
        std::unique_ptr<DvcfTranslator>(roModel.GetDvcfTranslator(DvcfTranslator::EDVCF_PRINTER_STOCKS).release()),
        std::unique_ptr<DvcfTranslator>(roModel.GetDvcfTranslator(DvcfTranslator::EDVCF_USER_STOCKS).release()));
  };
  // The first services declare the capabilities, whose observers stay.
  MakePapers().reset();
  FeatureChangeObserverManager& roChanges =
      *static_cast<ITransactionManagerOwner&>(Features()).GetFeatureChangeObserverManagerRef();
  // Counted after a first set of services has come and gone. Had it been taken earlier, the
  // observers that stay behind would be in the final count but not in this one, and the two could
  // not match.
  const size_t kcSubjectsBefore = roChanges.GetExactSubjectCount();

  std::unique_ptr<NamedPaperServices> apoPapers = MakePapers();
  Access::InitializePaths(*apoPapers);
  const std::string ksUserFile = Host(apoPapers->GetUserStocksPath());
  // A change of the user list that a button would write.
  apoPapers->DeleteItem(apoPapers->FindUserDefinedPaper(Name(u"beta")));
  ASSERT_TRUE(Access::UserPapersChanged(*apoPapers));
  // Shows that the services did observe something; otherwise the equal count after their
  // destruction would say nothing.
  EXPECT_GT(roChanges.GetExactSubjectCount(), kcSubjectsBefore);
  apoPapers.reset();
  // Their observations of the settings went with them.
  EXPECT_EQ(roChanges.GetExactSubjectCount(), kcSubjectsBefore);

  // Whatever happened up to the destruction, the file is gone now, so only the events below could
  // bring it back.
  std::filesystem::remove(ksUserFile);
  recordedreports::ClearReports();
  for (DM::EventEnum e : {DM::EVENT_DRIVER_UI_MAIN_OK, DM::EVENT_DRIVER_UI_MAIN_CANCEL, DM::EVENT_DRIVER_UI_MAIN_APPLY,
                          DM::EVENT_DRIVER_UI_NAMED_PAPER_REFRESH})
    Features().ProcessEvent(EventNotification(EventId(e)));
  // Two real switches and then the unspecified setting: living services would build lists and
  // report, as the tests above show.
  ShowList(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER);
  ShowList(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER);
  Features()
      .GetOptionFeature(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST))
      .SetIsSpecified(false, false);
  Features().NotifyObservers();
  EXPECT_FALSE(std::filesystem::exists(ksUserFile));
  // Calling Paper() anywhere in this test would make the model's own services, and they would
  // answer the unspecified setting with this report.
  EXPECT_EQ(CountReports(kUnspecifiedListReport), 0u);
  EXPECT_EQ(CountReports(u"Failed Condition"), 0u);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  // The deletion was made in the store itself, so it outlasts the services that made it.
  EXPECT_EQ(StoredNames(true), std::vector<std::u16string>{u"Alpha"});
}
