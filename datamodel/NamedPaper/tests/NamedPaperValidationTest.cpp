// Reading the stock files once per loading period, refetching the printer's
// papers from the device, and the marks on papers the device cannot produce
// and papers the job uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "NamedPaperServicesRig.h"
#include "NamedPaperSummaryItemList.h"

namespace namedpaperservicestests {

using NPA = NamedPaperServicesTestAccess;
using recordedreports::Str;

namespace {

// Adds to the shared fixture a view of the papers as a summary list presents them. The tests
// either ask for that view, which brings the stock files in on the way, or call the private
// validation step directly to look at the store and the flags in between.
class NamedPaperValidationTest : public NamedPaperServicesFixture {
 protected:
  // Fills a summary list through the services, so the call has effects: when the stock files have
  // not been read yet, it triggers the reading. Checks on the state before loading must therefore
  // come ahead of it.
  std::vector<std::u16string> Shown() {
    NamedPaperSummaryItemList oSummary;
    oSummary.PopulateFromNamedPaperServices(Papers());
    std::vector<std::u16string> v;
    for (const NamedPaperItem* kpo : oSummary.GetItemList()) v.push_back(Str(kpo->GetName().GetDisplayString()));
    return v;
  }
};

}  // namespace

TEST_F(NamedPaperValidationTest, TheStockFilesAreReadOncePerLoadingPeriod) {
  Build();
  AddPaper(true, u"Letterhead", {{DM::FEAT_MEDIA_COLOR, ValueId(DM::VAL_MEDIA_COLOR_WHITE)}});
  AddPaper(true, u"Bond");
  WriteStockFile(true, UserStocksPath());
  AddPaper(false, u"Tray stock");
  WriteStockFile(false, PrinterStocksPath(u"10_1_2_3"));
  // Writing the stock files has left the store without the papers, so the names found after
  // Shown() must have come from the files.
  EXPECT_TRUE(StoredNames(true).empty());

  // One request reads both files but shows the printer's papers, since that is the list shown at
  // the start. The user's two papers are seen in the store instead.
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"Tray stock"}));
  EXPECT_EQ(StoredNames(true), (std::vector<std::u16string>{u"Letterhead", u"Bond"}));
  EXPECT_EQ(Str(Papers().GetUserStocksPath()), Str(UserStocksPath()));
  EXPECT_EQ(Str(Papers().GetPrinterStocksPath()), Str(PrinterStocksPath(u"10_1_2_3")));
  EXPECT_FALSE(Papers().DeviceNeedsToBeQueried());
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
}

// Some settings are not in the file but derived while it is read. An offered media type is carried
// into the paper's effective settings, and a front and a back that both have no coating yield
// "uncoated" for the sides. The back coating takes its values from the front coating's set, hence
// the FRONT names in both places.
TEST_F(NamedPaperValidationTest, WhatTheStockFilesBringIsCompletedByTheImportHandler) {
  const struct {
    const char* pszCase;
    bool fUser;
    std::initializer_list<std::pair<DM::tagFeatureEnum, ValueId>> kOptions;
    DM::tagValueEnum eEffectiveType, eSidesCoated;
  } kaCases[] = {
      {"a user paper of an offered type",
       true,
       {{DM::FEAT_MEDIA_TYPE, ValueId(DM::VAL_MEDIA_TYPE_LABELS)}},
       DM::VAL_MEDIA_TYPE_LABELS,
       DM::VAL_UNSPECIFIED},
      {"a printer paper of an offered type",
       false,
       {{DM::FEAT_MEDIA_TYPE, ValueId(DM::VAL_MEDIA_TYPE_TRANSPARENCY)}},
       DM::VAL_MEDIA_TYPE_TRANSPARENCY,
       DM::VAL_UNSPECIFIED},
      {"an uncoated user paper",
       true,
       {{DM::FEAT_MEDIA_FRONT_COATING, ValueId(DM::VAL_MEDIA_FRONT_COATING_NONE)},
        {DM::FEAT_MEDIA_BACK_COATING, ValueId(DM::VAL_MEDIA_FRONT_COATING_NONE)}},
       DM::VAL_UNSPECIFIED,
       DM::VAL_MEDIA_SIDES_COATED_UNCOATED},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    // Ends the current fixture and starts a new one, so no file or store entry passes from row to
    // row. The calls stay balanced with the framework's: the first TearDown answers its SetUp, and
    // the last SetUp here is answered by its TearDown.
    TearDown();
    SetUp();
    Build();
    // The identifier is used again after the paper has gone out to the file and come back. That
    // works because it is the sole paper of its list and returns to the same entry.
    const SettingIdentifier koEntry = AddPaper(kr.fUser, u"Read", kr.kOptions);
    WriteStockFile(kr.fUser, kr.fUser ? UserStocksPath() : PrinterStocksPath(u"10_1_2_3"));
    NPA::ValidateNamedPapersImported(Papers());
    ASSERT_EQ(StoredNames(kr.fUser), std::vector<std::u16string>{u"Read"});
    EXPECT_EQ(Option(InEffective(koEntry, DM::FEAT_MEDIA_TYPE)).GetValueEnum(), kr.eEffectiveType);
    EXPECT_EQ(Option(InMediaCol(koEntry, DM::FEAT_MEDIA_SIDES_COATED)).GetValueEnum(), kr.eSidesCoated);
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
  }
}

// A printer file that is missing although the printer has an address makes the device due for a
// query. A refresh settles that whether or not the device delivers, so a silent device is not
// asked for ever. Without an address no query is due, and without media nothing is loaded.
TEST_F(NamedPaperValidationTest, LoadingFollowsTheDeviceAndARefreshFetchesThePrinterFileAnew) {
  struct Case {
    const char* pszCase;
    bool fMedia;
    const char16_t* pszAddress;
    bool fPrinterFile;     // the printer file is there before the first read
    bool fDeviceAnswers;   // the device writes a file on refresh
    bool fLoaded, fQueryBefore, fQueryAfter;
    std::vector<std::u16string> vShownAfter;
  };
  const Case kaCases[] = {
      {"file there", true, u"10.1.2.3", true, false, true, false, false, {u"Tray stock"}},
      {"file missing, the device answers", true, u"10.1.2.3", false, true, true, true, false, {u"Device stock"}},
      {"file missing, the device is silent", true, u"10.1.2.3", false, false, true, true, false, {}},
      {"no address: no printer file", true, u"", false, true, true, false, false, {}},
      {"no media: nothing is read", false, u"10.1.2.3", true, true, false, false, false, {}},
  };
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    TearDown();
    SetUp();
    NamedPaperPrinter oPrinter;
    oPrinter.fMedia = kr.fMedia;
    oPrinter.pszAddress = kr.pszAddress;
    Build(oPrinter);
    FixtureDevice& roDevice = Device();
    const CXString kcsPrinterFile = PrinterStocksPath(u"10_1_2_3");
    // Makes the file the device will deliver: the paper is written under the printer's path and
    // then moved out of the way. The store has to be free of it afterwards, because the next file
    // must hold "Tray stock" alone.
    AddPaper(false, u"Device stock");
    WriteStockFile(false, kcsPrinterFile);
    const std::string ksDeviceFixture = m_oRoot.Root() + "/device-stocks.qvc";
    std::filesystem::rename(Host(kcsPrinterFile), ksDeviceFixture);
    if (kr.fPrinterFile) {
      AddPaper(false, u"Tray stock");
      WriteStockFile(false, kcsPrinterFile);
    }
    // The device writes a file on refresh when it has been given a fixture. Left without one it
    // receives the event and stays silent.
    if (kr.fDeviceAnswers) roDevice.sFixture = ksDeviceFixture;

    NPA::ValidateNamedPapersImported(Papers());
    EXPECT_EQ(NPA::IsPaperLoaded(Papers()), kr.fLoaded);
    EXPECT_EQ(Papers().DeviceNeedsToBeQueried(), kr.fQueryBefore);
    // A second call reads nothing again.
    std::filesystem::remove(Host(kcsPrinterFile));
    NPA::ValidateNamedPapersImported(Papers());
    EXPECT_EQ(Papers().DeviceNeedsToBeQueried(), kr.fQueryBefore);
    if (kr.fPrinterFile && kr.fMedia) {
      EXPECT_EQ(StoredNames(false), (std::vector<std::u16string>{u"Tray stock"}));
    }

    if (!kr.fPrinterFile) {
      // Run where the printer file was missing at the start. The refresh fetches the file and the
      // following Shown() reads it, giving "Device stock" if the device answered and an empty list
      // if not.
      Papers().RefreshPrinterPapers(DM::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE);
      EXPECT_FALSE(Papers().DeviceNeedsToBeQueried());
      EXPECT_EQ(Shown(), kr.vShownAfter);
      // The event carried the printer file's path, or was not sent without one.
      if (*kr.pszAddress != u'\0' && kr.fMedia) {
        // Must stop the test on failure, because the next line takes the first path from the list.
        ASSERT_EQ(roDevice.vcsPaths.size(), 1u);
        EXPECT_EQ(Str(roDevice.vcsPaths[0]), Str(kcsPrinterFile));
        EXPECT_EQ(roDevice.vEvents, std::vector<int32_t>{DM::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE});
      } else {
        EXPECT_TRUE(roDevice.vEvents.empty());
      }
    }
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
  }
}

TEST_F(NamedPaperValidationTest, ARefreshShowsTheWaitCursorWhileTheDeviceWorksAndPutsTheOldOneBack) {
  Build();
  FixtureDevice& roDevice = Device();
  // Gets the reading of the stock files over with first, so that the single event expected at the
  // end is the one sent by the refresh.
  NPA::ValidateNamedPapersImported(Papers());
  const HCURSOR khArrow = LoadCursorW(nullptr, IDC_ARROW);
  // Sets a known cursor and keeps the one that was there, which SetCursor returns. The arrow
  // differs from the wait cursor, so the device's record and the check afterwards cannot be
  // mistaken for each other. The last line puts the kept cursor back for the tests that follow.
  const HCURSOR khBefore = SetCursor(khArrow);
  Papers().RefreshPrinterPapers(DM::EVENT_LOAD_PAPER_CATALOG_FROM_DEVICE);
  EXPECT_EQ(roDevice.hCursorMeanwhile, LoadCursorW(nullptr, IDC_WAIT));
  EXPECT_EQ(GetCursor(), khArrow);
  EXPECT_EQ(roDevice.vEvents, std::vector<int32_t>{DM::EVENT_LOAD_PAPER_CATALOG_FROM_DEVICE});
  SetCursor(khBefore);
}

// Two kinds of mark are kept apart: a feature the device does not have at all, such as holes with
// no hole count, and a feature it has but without the paper's value, such as blue where blue is
// not offered. A row expects its feature in one list and the other list empty.
TEST_F(NamedPaperValidationTest, UserPapersAreMarkedWhereTheDeviceCannotProduceThem) {
  struct Case {
    const char* pszCase;
    NamedPaperPrinter oPrinter;
    std::function<void(NamedPaperValidationTest&, const SettingIdentifier&)> fnPaper;
    std::vector<int32_t> vUnsupported, vUnsupportedValues;
  };
  const ValueId koRunTimeColor =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_COLOR), CXString(u"sunset-orange"));
  // Builds a step that sets one media option on the paper under test. The value is captured by
  // copy, since the ValueId passed in is a temporary that is gone by the time the loop runs the
  // step.
  auto Set = [](DM::tagFeatureEnum e, const ValueId& kro) {
    return [e, kro](NamedPaperValidationTest& r, const SettingIdentifier& kroEntry) {
      r.SetOption(InMediaCol(kroEntry, e), kro);
    };
  };
  NamedPaperPrinter oUserColors;
  oUserColors.fUserDefinedColors = true;
  NamedPaperPrinter oNoHoles;
  oNoHoles.fHoleCount = false;
  // Some rows come in pairs around a limit. The order count range includes its ends, so 10 passes
  // and 12 is marked. A high-gloss back is not offered, yet it is marked only in the row where the
  // front is set too. A run-time colour passes once the device takes user-defined colours.
  const Case kaCases[] = {
      {"nothing set", {}, [](NamedPaperValidationTest&, const SettingIdentifier&) {}, {}, {}},
      {"an offered colour", {}, Set(DM::FEAT_MEDIA_COLOR, ValueId(DM::VAL_MEDIA_COLOR_PINK)), {}, {}},
      {"a built-in colour not offered",
       {},
       Set(DM::FEAT_MEDIA_COLOR, ValueId(DM::VAL_MEDIA_COLOR_BLUE)),
       {},
       {DM::FEAT_MEDIA_COLOR}},
      {"a run-time colour, no user colours",
       {},
       Set(DM::FEAT_MEDIA_COLOR, koRunTimeColor),
       {},
       {DM::FEAT_MEDIA_COLOR}},
      {"a run-time colour, user colours", oUserColors, Set(DM::FEAT_MEDIA_COLOR, koRunTimeColor), {}, {}},
      {"holes where the device has none",
       oNoHoles,
       Set(DM::FEAT_MEDIA_HOLE_COUNT, ValueId(DM::VAL_MEDIA_HOLE_COUNT_3)),
       {DM::FEAT_MEDIA_HOLE_COUNT},
       {}},
      {"front unspecified, back set",
       {},
       Set(DM::FEAT_MEDIA_BACK_COATING, ValueId(DM::VAL_MEDIA_FRONT_COATING_HIGH_GLOSS)),
       {},
       {}},
      {"front and back set, back not offered",
       {},
       [](NamedPaperValidationTest& r, const SettingIdentifier& kroEntry) {
         r.SetOption(InMediaCol(kroEntry, DM::FEAT_MEDIA_FRONT_COATING), ValueId(DM::VAL_MEDIA_FRONT_COATING_GLOSSY));
         r.SetOption(InMediaCol(kroEntry, DM::FEAT_MEDIA_BACK_COATING), ValueId(DM::VAL_MEDIA_FRONT_COATING_HIGH_GLOSS));
       },
       {},
       {DM::FEAT_MEDIA_BACK_COATING}},
      {"order count 12 against 1-10",
       {},
       [](NamedPaperValidationTest& r, const SettingIdentifier& kroEntry) { r.SetOrderCount(kroEntry, 12); },
       {},
       {DM::FEAT_MEDIA_ORDER_COUNT}},
      {"order count 10 against 1-10",
       {},
       [](NamedPaperValidationTest& r, const SettingIdentifier& kroEntry) { r.SetOrderCount(kroEntry, 10); },
       {},
       {}},
      {"an effective type not offered",
       {},
       [](NamedPaperValidationTest& r, const SettingIdentifier& kroEntry) {
         r.SetOption(InEffective(kroEntry, DM::FEAT_MEDIA_TYPE), ValueId(DM::VAL_MEDIA_TYPE_PRE_CUT_TABS_TEXTURED));
       },
       {},
       {DM::FEAT_MEDIA_TYPE}},
  };
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    TearDown();
    SetUp();
    Build(kr.oPrinter);
    const SettingIdentifier koEntry = AddPaper(true, u"Checked");
    kr.fnPaper(*this, koEntry);
    // The marks are set while the list is built and read, so the paper must be complete in the
    // store before this. ShowList merely makes the choice, and ActiveList does the work.
    NPA::ShowList(Papers(), true);
    const NamedPaperItemList& kroList = NPA::ActiveList(Papers());
    ASSERT_EQ(kroList.GetSize(), 1u);
    kroList.ResetIndex();
    const NamedPaperItem& kroItem = kroList.GetNextItem();
    // A null pointer stands for no marks and is turned into an empty list, so rows without marks
    // compare equal in either form.
    auto Features = [](const std::vector<FeatureId>* kpv) {
      std::vector<int32_t> v;
      if (kpv != nullptr)
        for (const FeatureId& kro : *kpv) v.push_back(kro.GetFeatureEnum());
      return v;
    };
    EXPECT_EQ(Features(kroItem.GetUnsupportedFeatures()), kr.vUnsupported);
    EXPECT_EQ(Features(kroItem.GetFeaturesWithUnsupportedValues()), kr.vUnsupportedValues);
  }
}

// A paper counts as used when the job names it, the origin is the user list and the colour agrees.
// At job level the size plays no part: an A4 job marks the letter Bond and the one without a size.
// On the front cover, which has a size, the Bond without one is left out.
TEST_F(NamedPaperValidationTest, PapersTheJobUsesAreMarked) {
  struct Case {
    const char* pszCase;
    bool fCover;                      // the job's paper is the front cover's, else the job's own
    DM::tagValueEnum eOrigin;         // of the job's paper
    DM::tagValueEnum eJobSize;        // the job's effective size option
    DM::tagValueEnum eJobColor;
    std::vector<bool> vUsed;          // user papers: Bond (letter), Bond (no size), Other
  };
  const Case kaCases[] = {
      {"job level, any size matches",
       false,
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER,
       DM::VAL_MEDIA_SIZE_OPTION_ISO_A4,
       DM::VAL_MEDIA_COLOR_WHITE,
       {true, true, false}},
      {"a cover with a size: the sizeless paper does not match",
       true,
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER,
       DM::VAL_MEDIA_SIZE_OPTION_ISO_A4,
       DM::VAL_MEDIA_COLOR_WHITE,
       {true, false, false}},
      {"another colour",
       false,
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER,
       DM::VAL_MEDIA_COLOR_PINK,
       {false, false, false}},
      {"from the printer's list",
       false,
       DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER,
       DM::VAL_MEDIA_COLOR_WHITE,
       {false, false, false}},
      {"no origin",
       false,
       DM::VAL_UNSPECIFIED,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER,
       DM::VAL_MEDIA_COLOR_WHITE,
       {false, false, false}},
  };
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    TearDown();
    SetUp();
    Build();
    const SettingIdentifier koSized =
        AddPaper(true, u"Bond", {{DM::FEAT_MEDIA_COLOR, ValueId(DM::VAL_MEDIA_COLOR_WHITE)}});
    SetOption(InEffective(koSized, DM::FEAT_MEDIA_SIZE_OPTION), ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
    AddPaper(true, u"Bond", {{DM::FEAT_MEDIA_COLOR, ValueId(DM::VAL_MEDIA_COLOR_WHITE)}});
    AddPaper(true, u"Other", {{DM::FEAT_MEDIA_COLOR, ValueId(DM::VAL_MEDIA_COLOR_WHITE)}});
    // The printer's paper shares the name Bond but is pink. In the row with a pink job and a user
    // origin it agrees in name and colour, so the origin alone keeps it unmarked.
    AddPaper(false, u"Bond", {{DM::FEAT_MEDIA_COLOR, ValueId(DM::VAL_MEDIA_COLOR_PINK)}});
    const SettingIdentifier koJob = kr.fCover ? SettingIdentifier(DM::FEAT_COVER_FRONT) : SettingIdentifier();
    SetOption(SettingIdentifier(koJob, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME),
              ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME),
                                                CXString(u"Bond")));
    SetOption(SettingIdentifier(koJob, DM::FEAT_NAMED_PAPER_LIST_ORIGIN), ValueId(kr.eOrigin));
    SetOption(InEffective(koJob, DM::FEAT_MEDIA_SIZE_OPTION), ValueId(kr.eJobSize));
    SetOption(InMediaCol(koJob, DM::FEAT_MEDIA_COLOR), ValueId(kr.eJobColor));
    // Both lists are built, one after the other. ShowList drops the pointer to the shown list but
    // not the list object, so the printer list is still there for the check at the end of the row.
    // The job's settings are already in place, as the marks depend on them.
    NPA::ShowList(Papers(), false);
    NPA::ActiveList(Papers());
    NPA::ShowList(Papers(), true);
    const NamedPaperItemList& kroList = NPA::ActiveList(Papers());
    // In name order: the two Bonds in store order, then Other.
    std::vector<bool> vUsed;
    kroList.ResetIndex();
    while (const NamedPaperItem* kpo = kroList.GetNextItemPtr()) vUsed.push_back(kpo->IsUsedInJob());
    EXPECT_EQ(vUsed, kr.vUsed);
    const NamedPaperItemList* kpoPrinter = NPA::PrinterList(Papers());
    ASSERT_NE(kpoPrinter, nullptr);
    kpoPrinter->ResetIndex();
    EXPECT_FALSE(kpoPrinter->GetNextItem().IsUsedInJob());
  }
}

// Both files are read as one step. In the first row the user's file is good and the printer's is
// not, and still "From file" must not reach the store. The loaded flag stays down, so a later
// request can try again.
TEST_F(NamedPaperValidationTest, AStockFileThatCannotBeReadFailsAsAWholeAndKeepsWhatWasStored) {
  const struct {
    const char* pszCase;
    const char* pszUserFile;     // null: a good one
    const char* pszPrinterFile;  // null: a good one
  } kaCases[] = {
      {"the printer's file is no document", nullptr, "not a document"},
      {"the user's file is cut short", "<?xml version=\"1.0\"?><dvcf><current-settings><kvnd-user-paper-col", nullptr},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    TearDown();
    SetUp();
    Build();
    AddPaper(true, u"From file");
    WriteStockFile(true, UserStocksPath());
    AddPaper(false, u"Printer file");
    WriteStockFile(false, PrinterStocksPath(u"10_1_2_3"));
    // Writes the damaged text over the good file made above. The stream is a temporary and closes
    // at the end of the statement, so the text is on disk before the import starts.
    if (kr.pszUserFile != nullptr) std::ofstream(Host(UserStocksPath()), std::ios::trunc) << kr.pszUserFile;
    if (kr.pszPrinterFile != nullptr)
      std::ofstream(Host(PrinterStocksPath(u"10_1_2_3")), std::ios::trunc) << kr.pszPrinterFile;
    // What the store holds already.
    AddPaper(true, u"Kept user paper");
    AddPaper(false, u"Kept printer paper");

    // Catches what the import throws and gives its message, or a fixed text when nothing was
    // thrown. The check asks that something was thrown and leaves the wording open.
    const std::u16string kstrMessage =
        recordedreports::MessageOf([&] { NPA::ValidateNamedPapersImported(Papers()); });
    EXPECT_NE(kstrMessage, u"<no exception>");
    // The papers stored before the attempt must be there alone in both rows. An import that
    // emptied the lists before parsing, or kept the half that went well, would fail here.
    EXPECT_EQ(StoredNames(true), std::vector<std::u16string>{u"Kept user paper"});
    EXPECT_EQ(StoredNames(false), std::vector<std::u16string>{u"Kept printer paper"});
    EXPECT_FALSE(NPA::IsPaperLoaded(Papers()));
    // The files stay for the next try.
    EXPECT_TRUE(std::filesystem::exists(Host(UserStocksPath())));
  }
}

}  // namespace namedpaperservicestests
