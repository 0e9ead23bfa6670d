// One paper's settings copied into the job, a cover or a list entry: what
// the destination takes, what falls back to the source's defaults, and
// where the paper came from.
#include <gtest/gtest.h>

#include <functional>

#include "BooleanFeatureRef.h"
#include "Dimension.h"
#include "NamedPaperServicesRig.h"
#include "SelectedNamedPaperItems.h"

using recordedreports::Str;

namespace namedpaperservicestests {

namespace {

using NPA = NamedPaperServicesTestAccess;

// Tests in this file drive the copy through NPA, which reaches members of the services that the
// public interface does not give them.
class NamedPaperCopyTest : public NamedPaperServicesFixture {
 protected:
  // The printer's list shown and read.
  NamedPaperItemList& PrinterList() { return const_cast<NamedPaperItemList&>(Papers().GetNamedPaperItemList()); }
};

// Sees the event that says the user changed the model, and what the job's
// paper was named then.
class UserChangeRecorder : public IObserver {
 public:
  // Keeps only a reference to the services, so the recorder must not outlive them.
  explicit UserChangeRecorder(DataModelFeatureServices& ro) : m_ro(ro) {}
  // Notifications that are not events, and events of other kinds, are dropped. What remains in
  // vNamesSeen therefore counts the user-change events as well as naming the paper at each of
  // them.
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto* kpo = dynamic_cast<const EventNotification*>(&kroNotification);
    if (kpo == nullptr || kpo->GetEventId().GetEventEnum() != DM::EVENT_USER_CHANGED_DATA_MODEL) return;
    // The name is read during the notification and not afterwards. An event sent before the copy
    // was finished would record another name than the paper's, and the comparison in the test
    // would fail.
    vNamesSeen.push_back(Str(m_ro.GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY))
                                 .GetValue()
                                 .GetDisplayString()));
  }
  std::vector<std::u16string> vNamesSeen;

 private:
  DataModelFeatureServices& m_ro;
};

}  // namespace

// Each case prepares one paper, copies it and compares name, origin, colour and type at the
// destination. The paper's name must arrive in every case.
TEST_F(NamedPaperCopyTest, APaperGoesWhereItIsPutWithWhatTheDestinationOffers) {
  struct Case {
    const char* pszCase;
    bool fUserSource;
    bool fToUserList;  // else the job root
    // Writes the case's settings below the source path it is given. It gets the fixture as a
    // parameter because a table entry has no this of its own.
    std::function<void(NamedPaperCopyTest&, const SettingIdentifier&)> fnPaper;
    DM::tagValueEnum eOrigin;  // unspecified: none written
    // Zero and unspecified are different markers in this table. Zero expects the source's default,
    // while an unspecified type, further down, means that the type is not compared at all.
    DM::tagValueEnum eColor;   // 0: the source's default colour
    DM::tagValueEnum eType;    // 0: the source's default type
  };
  const Case kaCases[] = {
      {"printer paper to the job", false, false,
       [](NamedPaperCopyTest& r, const SettingIdentifier& k) {
         r.SetOption(InMediaCol(k, DM::FEAT_MEDIA_COLOR), ValueId(DM::VAL_MEDIA_COLOR_PINK));
         r.SetOption(InMediaCol(k, DM::FEAT_MEDIA_TYPE), ValueId(DM::VAL_MEDIA_TYPE_LABELS));
       },
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER, DM::VAL_MEDIA_COLOR_PINK, DM::VAL_MEDIA_TYPE_LABELS},
      {"user paper to the job", true, false,
       [](NamedPaperCopyTest& r, const SettingIdentifier& k) {
         r.SetOption(InMediaCol(k, DM::FEAT_MEDIA_COLOR), ValueId(DM::VAL_MEDIA_COLOR_PINK));
       },
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER, DM::VAL_MEDIA_COLOR_PINK, DM::VAL_UNSPECIFIED},
      {"printer paper to the user list", false, true,
       [](NamedPaperCopyTest& r, const SettingIdentifier& k) {
         r.SetOption(InMediaCol(k, DM::FEAT_MEDIA_COLOR), ValueId(DM::VAL_MEDIA_COLOR_PINK));
       },
       DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_COLOR_PINK, DM::VAL_UNSPECIFIED},
      {"an unoffered colour", false, false,
       [](NamedPaperCopyTest& r, const SettingIdentifier& k) {
         // The job does not take this colour. The copy must then write the source's default colour
         // instead of passing the value on or leaving the destination as it was.
         r.SetOption(InMediaCol(k, DM::FEAT_MEDIA_COLOR), ValueId(DM::VAL_MEDIA_COLOR_BLUE));
       },
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER, static_cast<DM::tagValueEnum>(0), DM::VAL_UNSPECIFIED},
      {"a recycled paper", false, false,
       [](NamedPaperCopyTest& r, const SettingIdentifier& k) {
         // The type and the recycled option are set together. The expected type is then the
         // source's default (the zero marker) and not the transparency written here.
         r.SetOption(InMediaCol(k, DM::FEAT_MEDIA_TYPE), ValueId(DM::VAL_MEDIA_TYPE_TRANSPARENCY));
         r.SetOption(InMediaCol(k, DM::FEAT_MEDIA_RECYCLED), ValueId(DM::VAL_MEDIA_RECYCLED_STANDARD));
       },
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER, static_cast<DM::tagValueEnum>(0), static_cast<DM::tagValueEnum>(0)},
  };
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    // The framework calls SetUp and TearDown once per test, not once per case. This order ends the
    // previous set-up before starting a new one and leaves the last one for the framework to end,
    // so papers and settings of one case cannot reach the next.
    TearDown();
    SetUp();
    Build();
    const SettingIdentifier koSource = AddPaper(kr.fUserSource, u"Bond");
    kr.fnPaper(*this, koSource);
    // Entry only names a path; it does not add a paper. For the list case the loop below adds five
    // fillers, which take indexes 0 to 4, so that index 5 is the next one behind them when the
    // copy is made.
    const SettingIdentifier koDestination = kr.fToUserList ? Entry(true, 5) : SettingIdentifier();
    if (kr.fToUserList)
      for (int i = 0; i < 5; ++i) AddPaper(true, u"filler");
    NPA::CopyNamedPaperSettings(Papers(), koSource, koDestination);

    EXPECT_EQ(Option(SettingIdentifier(koDestination, DM::FEAT_NAMED_PAPER_LIST_ORIGIN)).GetValueEnum(),
              kr.eOrigin);
    // The name is compared as text, since an invented name has no enum constant that a test could
    // use.
    EXPECT_EQ(Str(Option(InMediaCol(koDestination, DM::FEAT_MEDIA_KEY)).GetDisplayString()), u"Bond");
    // Defaults are taken from the source's features, because the fallback under test is the
    // source's default and not the destination's.
    const ValueId koColorDefault =
        Services().GetOptionFeature(InMediaCol(koSource, DM::FEAT_MEDIA_COLOR)).GetDefaultValue();
    const ValueId koTypeDefault =
        Services().GetOptionFeature(InMediaCol(koSource, DM::FEAT_MEDIA_TYPE)).GetDefaultValue();
    EXPECT_EQ(Option(InMediaCol(koDestination, DM::FEAT_MEDIA_COLOR)).GetValueEnum(),
              kr.eColor == 0 ? koColorDefault.GetValueEnum() : kr.eColor);
    // The comparison above would also pass if the default itself were blue. This line rules that
    // out, so the case with the unoffered colour really shows a replacement.
    EXPECT_NE(Option(InMediaCol(koDestination, DM::FEAT_MEDIA_COLOR)).GetValueEnum(), DM::VAL_MEDIA_COLOR_BLUE);
    if (kr.eType != DM::VAL_UNSPECIFIED) {
      EXPECT_EQ(Option(InMediaCol(koDestination, DM::FEAT_MEDIA_TYPE)).GetValueEnum(),
                kr.eType == 0 ? koTypeDefault.GetValueEnum() : kr.eType);
    }
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
  }
}

// Seven copies that differ in a few switches. The table states for each what must become of the
// type, the size, the effective size option and the origin, and the first row is the plain printer
// paper whose run-time type is lost.
TEST_F(NamedPaperCopyTest, RunTimeTypesTheTrayBeingEditedTheEditAreaAndAPaperWithoutASize) {
  // The first two switches shape the printer, the next four the paper and its path, and the
  // remaining members are expectations. fSized is both: it decides whether a size is written and
  // which size is expected.
  struct Case {
    const char* pszCase;
    bool fPrivUiNamedPaper;
    bool fJobOffersHouseTabs;
    bool fFromEditArea;            // else a printer paper
    bool fToTray;                  // else the job root
    bool fRunTimeType;             // the paper's type is "house-tabs", else labels
    bool fTypeKept;                // else the source's default type
    bool fSized;                   // the paper has a width and a height
    bool fSizeOptionWritten;       // the effective size option reaches the destination
    DM::tagValueEnum eOrigin;
  };
  const Case kaCases[] = {
      {"a run-time type nothing keeps", false, false, false, false, true, false, true, true,
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER},
      {"a run-time type the named-paper interface keeps", true, false, false, false, true, true, true, true,
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER},
      {"a run-time type the job offers", false, true, false, false, true, true, true, true,
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER},
      {"an offered type", false, false, false, false, false, true, true, true, DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER},
      {"into the tray being edited", false, false, false, true, false, true, true, false,
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER},
      {"from the edit area", false, false, true, false, false, true, true, true, DM::VAL_UNSPECIFIED},
      {"a paper without a size", false, false, false, false, false, true, false, true,
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER},
  };
  // A type without an enum constant is created from its text. The id is made once, before the
  // loop, and used for the source and for the expected value.
  const ValueId koHouseTabs =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"house-tabs"));
  // The number has to lie above 11341, or the text was matched to something else than a value made
  // at run time and the cases below would prove nothing.
  ASSERT_GT(koHouseTabs.GetValueEnum(), 11341);
  // Old and new sizes differ in both directions, so that reading the destination tells without
  // doubt whether the copy wrote a width or height or left it alone.
  const Dimension koOldWidth(100.0, Dimension::UNITS_MMS), koOldHeight(200.0, Dimension::UNITS_MMS);
  const Dimension koWidth(210.0, Dimension::UNITS_MMS), koHeight(297.0, Dimension::UNITS_MMS);
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    TearDown();
    SetUp();
    NamedPaperPrinter oPrinter;
    oPrinter.fPrivUiNamedPaper = kr.fPrivUiNamedPaper;
    // Only in this case does the job itself offer the text as a type. The named-paper interface
    // switch is off there, so each of the two reasons for keeping the type is tested alone.
    if (kr.fJobOffersHouseTabs) oPrinter.vRunTimeTypes = {u"house-tabs"};
    Build(oPrinter);
    // The edit area is a single collection and is addressed directly, while a printer paper has to
    // be added to its list first to get a path.
    const SettingIdentifier koSource = kr.fFromEditArea
                                           ? SettingIdentifier(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL)
                                           : AddPaper(false, u"Bond");
    const SettingIdentifier koDestination =
        kr.fToTray ? SettingIdentifier(DM::FEAT_UI_PCL_TRAY_TEMP_COL) : SettingIdentifier();
    SetOption(InMediaCol(koSource, DM::FEAT_MEDIA_COLOR), ValueId(DM::VAL_MEDIA_COLOR_PINK));
    SetOption(InMediaCol(koSource, DM::FEAT_MEDIA_TYPE),
              kr.fRunTimeType ? koHouseTabs : ValueId(DM::VAL_MEDIA_TYPE_LABELS));
    SetOption(InEffective(koSource, DM::FEAT_MEDIA_SIZE_OPTION), ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4));
    // Writes both dimensions of a collection. It serves source and destination, so that the two
    // are set up in the same way.
    auto SetSize = [this](const SettingIdentifier& kroCol, const Dimension& kroWidth,
                          const Dimension& kroHeight) {
      const SettingIdentifier koSize = InMediaCol(kroCol, DM::FEAT_MEDIA_SIZE);
      Services().GetDimensionFeature(SettingIdentifier(koSize, DM::FEAT_X_DIMENSION)).SetValue(kroWidth);
      Services().GetDimensionFeature(SettingIdentifier(koSize, DM::FEAT_Y_DIMENSION)).SetValue(kroHeight);
    };
    if (kr.fSized) SetSize(koSource, koWidth, koHeight);
    // What the destination held before.
    SetSize(koDestination, koOldWidth, koOldHeight);
    const SettingIdentifier koDestinationSize = InMediaCol(koDestination, DM::FEAT_MEDIA_SIZE);
    // Letter is put on the destination to make the copy's effect visible. It must survive a sized
    // paper, but a paper without a size must reset it to unspecified.
    SetOption(InMediaCol(koDestination, DM::FEAT_MEDIA_SIZE_OPTION), ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
    // Makes sure that the effective size option is still unset before the copy. Otherwise A4 found
    // afterwards could be a leftover and not something the copy wrote.
    ASSERT_EQ(Option(InEffective(koDestination, DM::FEAT_MEDIA_SIZE_OPTION)).GetValueEnum(),
              DM::VAL_UNSPECIFIED);
    const ValueId koTypeDefault =
        Services().GetOptionFeature(InMediaCol(koSource, DM::FEAT_MEDIA_TYPE)).GetDefaultValue();
    // Reports caused by the set-up are dropped, so the count at the end of the case belongs to the
    // copy and the reads after it.
    recordedreports::ClearReports();

    NPA::CopyNamedPaperSettings(Papers(), koSource, koDestination);

    EXPECT_EQ(Option(InMediaCol(koDestination, DM::FEAT_MEDIA_COLOR)).GetValueEnum(), DM::VAL_MEDIA_COLOR_PINK);
    const ValueId koSourceType = kr.fRunTimeType ? koHouseTabs : ValueId(DM::VAL_MEDIA_TYPE_LABELS);
    // Whole ValueIds are compared here, not their numbers, as the expected type may be one made at
    // run time.
    EXPECT_EQ(Option(InMediaCol(koDestination, DM::FEAT_MEDIA_TYPE)),
              kr.fTypeKept ? koSourceType : koTypeDefault);
    Dimension oWidth, oHeight;
    Current().GetDimensionValue(SettingIdentifier(koDestinationSize, DM::FEAT_X_DIMENSION), oWidth);
    Current().GetDimensionValue(SettingIdentifier(koDestinationSize, DM::FEAT_Y_DIMENSION), oHeight);
    // For the paper without a size, the old 100 by 200 millimetres must still be there: a missing
    // source dimension is skipped and does not clear the destination's.
    EXPECT_EQ(oWidth, kr.fSized ? koWidth : koOldWidth);
    EXPECT_EQ(oHeight, kr.fSized ? koHeight : koOldHeight);
    EXPECT_EQ(Option(InMediaCol(koDestination, DM::FEAT_MEDIA_SIZE_OPTION)).GetValueEnum(),
              kr.fSized ? DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER : DM::VAL_UNSPECIFIED);
    // Of these cases only the tray being edited does not get the effective size option, although
    // the source holds A4 in every one.
    EXPECT_EQ(Option(InEffective(koDestination, DM::FEAT_MEDIA_SIZE_OPTION)).GetValueEnum(),
              kr.fSizeOptionWritten ? DM::VAL_MEDIA_SIZE_OPTION_ISO_A4 : DM::VAL_UNSPECIFIED);
    EXPECT_EQ(Option(SettingIdentifier(koDestination, DM::FEAT_NAMED_PAPER_LIST_ORIGIN)).GetValueEnum(),
              kr.eOrigin);
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
  }
}

// Covers the two kinds of paper in a row on the same destination, because the second copy has to
// undo what the first did to the effective collection.
TEST_F(NamedPaperCopyTest, ANameOnlyPaperCarriesItsNameAndLeavesTheEffectiveCollectionUnspecified) {
  Build();
  // No settings are passed along, so this paper consists of a name alone.
  const SettingIdentifier koSource = AddPaper(false, u"Just a name");
  NPA::CopyNamedPaperSettings(Papers(), koSource, SettingIdentifier());
  // The name arrives as the plain media setting, and the by-name switch further down must be on.
  // The described papers of the other tests are checked by their media key instead.
  EXPECT_EQ(Str(Option(SettingIdentifier(DM::FEAT_MEDIA)).GetDisplayString()), u"Just a name");
  EXPECT_FALSE(Current().IsSpecified(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL)));
  EXPECT_EQ(Option(SettingIdentifier(DM::FEAT_NAMED_PAPER_LIST_ORIGIN)).GetValueEnum(),
            DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER);
  // Starts as false so that a read which fails to fill it cannot pass as success.
  bool fByName = false;
  EXPECT_TRUE(Services()
                  .GetBooleanFeature(SettingIdentifier(DM::FEAT_USE_MEDIA_BY_NAME))
                  .GetValue(fByName, DM::E_UNSUPPORTED_OK));
  EXPECT_TRUE(fByName);
  // A described paper specifies the effective collection again.
  const SettingIdentifier koDescribed =
      AddPaper(false, u"Described", {{DM::FEAT_MEDIA_COLOR, ValueId(DM::VAL_MEDIA_COLOR_WHITE)}});
  NPA::CopyNamedPaperSettings(Papers(), koDescribed, SettingIdentifier());
  EXPECT_TRUE(Current().IsSpecified(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL)));
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
}

TEST_F(NamedPaperCopyTest, AnOrderCountOfNoneLeavesTheDestinationsAndAPrintersOrderedStockStaysOrdered) {
  Build();
  const SettingIdentifier koJobCount(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT);
  // The job has its own count before the copy. Without it, a copy that wrongly cleared the count
  // could not be told from one that left it alone.
  Services().GetIntegerFeature(koJobCount).SetValue(4);
  const SettingIdentifier koNone =
      AddPaper(false, u"Plain", {{DM::FEAT_MEDIA_COLOR, ValueId(DM::VAL_MEDIA_COLOR_WHITE)}});
  NPA::CopyNamedPaperSettings(Papers(), koNone, SettingIdentifier());
  int i = 0;
  EXPECT_TRUE(Services().GetIntegerFeature(koJobCount).GetValue(i, DM::E_UNSUPPORTED_OK));
  // The first paper has no order count, so the job keeps its 4.
  EXPECT_EQ(i, 4);

  const SettingIdentifier koOrdered =
      AddPaper(false, u"Tabs", {{DM::FEAT_MEDIA_COLOR, ValueId(DM::VAL_MEDIA_COLOR_WHITE)}});
  SetOrderCount(koOrdered, 5);
  // The source's effective type is deliberately not ordered stock. With an order count of 5 the
  // destination must still end up as ordered stock, so the type is not simply copied from here.
  SetOption(InEffective(koOrdered, DM::FEAT_MEDIA_TYPE),
            ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"house-tabs")));
  NPA::CopyNamedPaperSettings(Papers(), koOrdered, SettingIdentifier());
  EXPECT_TRUE(Services().GetIntegerFeature(koJobCount).GetValue(i, DM::E_UNSUPPORTED_OK));
  // This time the paper has a count, and it replaces the job's 4.
  EXPECT_EQ(i, 5);
  EXPECT_EQ(Option(InEffective(SettingIdentifier(), DM::FEAT_MEDIA_TYPE)).GetValueEnum(),
            DM::VAL_MEDIA_TYPE_ORDERED_STOCK);
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
}

TEST_F(NamedPaperCopyTest, SelectedPrinterPapersAreAppendedToTheUserListInSelectionOrder) {
  // vStored is the order in the settings, vListed the order in the list object. Three papers
  // selected as Card, Plain, Glossy are stored behind delta and beta in just that order, while the
  // list sorts all five by name without regard to letter case.
  const struct {
    const char* pszCase;
    std::vector<std::u16string> vUserPapers, vSelected, vStored, vListed;
  } kaCases[] = {
      {"three after two",
       {u"delta", u"beta"},
       {u"Card", u"Plain", u"Glossy"},
       {u"delta", u"beta", u"Card", u"Plain", u"Glossy"},
       {u"beta", u"Card", u"delta", u"Glossy", u"Plain"}},
      {"three into none", {}, {u"Glossy", u"Card", u"Bond"}, {u"Glossy", u"Card", u"Bond"}, {u"Bond", u"Card", u"Glossy"}},
      {"none", {u"delta"}, {}, {u"delta"}, {u"delta"}},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    TearDown();
    SetUp();
    Build();
    for (const std::u16string& krstr : kr.vUserPapers) AddPaper(true, krstr);
    // Every printer paper is pink, so the colour check below shows that a copy carries its
    // settings and not only its name.
    for (const char16_t* psz : {u"Plain", u"Glossy", u"Bond", u"Card"})
      AddPaper(false, psz, {{DM::FEAT_MEDIA_COLOR, ValueId(DM::VAL_MEDIA_COLOR_PINK)}});
    NamedPaperItemList& roPrinterList = PrinterList();
    // The selection borrows pointers into the printer list, so that list must not be rebuilt
    // between here and the copy.
    SelectedNamedPaperItems oSelection;
    for (const std::u16string& krstr : kr.vSelected) oSelection.AddSelectedItem(namedpapertests::FindByName(roPrinterList, krstr));

    Papers().CopyPrinterPapersToUserList(oSelection);
    EXPECT_EQ(StoredNames(true), kr.vStored);
    // Copying must not move, rename or remove anything on the printer's side.
    EXPECT_EQ(StoredNames(false), (std::vector<std::u16string>{u"Plain", u"Glossy", u"Bond", u"Card"}));
    // Begins behind the papers that were there before. With two user papers and three selected
    // ones, it checks the entries 2, 3 and 4; with nothing selected it does not run.
    for (size_t i = kr.vUserPapers.size(); i < kr.vStored.size(); ++i) {
      const SettingIdentifier koCopy = Entry(true, static_cast<unsigned int>(i));
      EXPECT_EQ(Option(InMediaCol(koCopy, DM::FEAT_MEDIA_COLOR)).GetValueEnum(), DM::VAL_MEDIA_COLOR_PINK);
      // A copy within the lists records no origin.
      EXPECT_EQ(Option(SettingIdentifier(koCopy, DM::FEAT_NAMED_PAPER_LIST_ORIGIN)).GetValueEnum(),
                DM::VAL_UNSPECIFIED);
    }
    // The pointer is dereferenced on the next line, so a missing list has to end the test here.
    ASSERT_NE(NPA::UserList(Papers()), nullptr);
    EXPECT_EQ(namedpapertests::ListNames(*NPA::UserList(Papers())), kr.vListed);
    // The mark is expected in the case without a selection too, so it follows the call and not the
    // number of papers copied.
    EXPECT_TRUE(NPA::UserPapersChanged(Papers()));
    // Filling the user list must not switch to it: the printer list stays the active one, both by
    // the flag and by the object.
    EXPECT_FALSE(NPA::UserListActive(Papers()));
    EXPECT_EQ(NPA::ActiveListObject(Papers()), NPA::PrinterList(Papers()));
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
  }
}

// Checks three things about one call: the settings that arrive, the single event that announces
// them, and the single transaction that takes them back.
TEST_F(NamedPaperCopyTest, APrinterPaperUsedInTheJobIsOneChangeAnnouncedAsTheUsers) {
  Build();
  AddPaper(
      false, u"Plain",
      {{DM::FEAT_MEDIA_COLOR, ValueId(DM::VAL_MEDIA_COLOR_PINK)}, {DM::FEAT_MEDIA_TYPE, ValueId(DM::VAL_MEDIA_TYPE_LABELS)}});
  const NamedPaperItem* kpoPaper = namedpapertests::FindByName(PrinterList(), u"Plain");
  ASSERT_NE(kpoPaper, nullptr);
  UserChangeRecorder oRecorder(Services());
  // Registered only after the paper was added, so the changes made while setting up are not
  // recorded.
  Services().RegisterObserver(oRecorder, EventId(DM::EVENT_USER_CHANGED_DATA_MODEL), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  // Recording also starts after the set-up. That is why nothing may be left to undo at the end
  // once the one transaction of UseInJob is gone.
  Services().RecordTransactions();

  Papers().UseInJob(*kpoPaper, SettingIdentifier());
  // Taken off before the undo below, which could otherwise add to the recorded names, and before
  // the recorder goes out of scope while still registered.
  Services().UnregisterObserver(oRecorder, EventId(DM::EVENT_USER_CHANGED_DATA_MODEL), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  EXPECT_EQ(Option(SettingIdentifier(DM::FEAT_NAMED_PAPER_LIST_ORIGIN)).GetValueEnum(),
            DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER);
  EXPECT_EQ(Str(Option(InMediaCol(SettingIdentifier(), DM::FEAT_MEDIA_KEY)).GetDisplayString()), u"Plain");
  EXPECT_EQ(Option(InMediaCol(SettingIdentifier(), DM::FEAT_MEDIA_COLOR)).GetValueEnum(), DM::VAL_MEDIA_COLOR_PINK);
  // Sent once, after the copy.
  EXPECT_EQ(oRecorder.vNamesSeen, std::vector<std::u16string>{u"Plain"});
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
  // One undo takes the whole paper back out of the job.
  ASSERT_TRUE(Services().CanUndo());
  Services().UndoLastTransaction();
  EXPECT_EQ(Option(SettingIdentifier(DM::FEAT_NAMED_PAPER_LIST_ORIGIN)).GetValueEnum(),
            DM::VAL_UNSPECIFIED);
  EXPECT_EQ(Option(InMediaCol(SettingIdentifier(), DM::FEAT_MEDIA_KEY)).GetValueEnum(), DM::VAL_UNSPECIFIED);
  // Only "not pink" is required, as the job may have a colour of its own once the copy is undone.
  // The name and the origin, by contrast, must be unspecified again.
  EXPECT_NE(Option(InMediaCol(SettingIdentifier(), DM::FEAT_MEDIA_COLOR)).GetValueEnum(), DM::VAL_MEDIA_COLOR_PINK);
  // A second transaction here would mean that the user had to undo more than once for a single
  // action.
  EXPECT_FALSE(Services().CanUndo());
}

}  // namespace namedpaperservicestests
