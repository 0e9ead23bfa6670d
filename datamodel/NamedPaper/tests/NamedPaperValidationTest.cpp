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

class NamedPaperValidationTest : public NamedPaperServicesFixture {
 protected:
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
  AddPaper(true, u"Letterhead", {{NPV::kMediaColor, ValueId(kWhite)}});
  AddPaper(true, u"Bond");
  WriteStockFile(true, UserStocksPath());
  AddPaper(false, u"Tray stock");
  WriteStockFile(false, PrinterStocksPath(u"10_1_2_3"));
  EXPECT_TRUE(StoredNames(true).empty());

  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"Tray stock"}));
  EXPECT_EQ(StoredNames(true), (std::vector<std::u16string>{u"Letterhead", u"Bond"}));
  EXPECT_EQ(Str(Papers().GetUserStocksPath()), Str(UserStocksPath()));
  EXPECT_EQ(Str(Papers().GetPrinterStocksPath()), Str(PrinterStocksPath(u"10_1_2_3")));
  EXPECT_FALSE(Papers().DeviceNeedsToBeQueried());
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
}

TEST_F(NamedPaperValidationTest, WhatTheStockFilesBringIsCompletedByTheImportHandler) {
  const DM::tagValueEnum kCoatingNone = NpsValue(6930);
  const struct {
    const char* pszCase;
    bool fUser;
    std::initializer_list<std::pair<DM::tagFeatureEnum, ValueId>> kOptions;
    DM::tagValueEnum eEffectiveType, eSidesCoated;
  } kaCases[] = {
      {"a user paper of an offered type", true, {{NPV::kMediaType, ValueId(kLabels)}}, kLabels, DM::VAL_UNSPECIFIED},
      {"a printer paper of an offered type", false, {{NPV::kMediaType, ValueId(kTransparency)}}, kTransparency,
       DM::VAL_UNSPECIFIED},
      {"an uncoated user paper",
       true,
       {{NPV::kMediaFrontCoating, ValueId(kCoatingNone)}, {NPV::kMediaBackCoating, ValueId(kCoatingNone)}},
       DM::VAL_UNSPECIFIED,
       kUncoated},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    TearDown();
    SetUp();
    Build();
    const SettingIdentifier koEntry = AddPaper(kr.fUser, u"Read", kr.kOptions);
    WriteStockFile(kr.fUser, kr.fUser ? UserStocksPath() : PrinterStocksPath(u"10_1_2_3"));
    NPA::ValidateNamedPapersImported(Papers());
    ASSERT_EQ(StoredNames(kr.fUser), std::vector<std::u16string>{u"Read"});
    EXPECT_EQ(Option(InEffective(koEntry, NPV::kMediaType)).GetValueEnum(), kr.eEffectiveType);
    EXPECT_EQ(Option(InMediaCol(koEntry, NPV::kMediaSidesCoated)).GetValueEnum(), kr.eSidesCoated);
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
  }
}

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
    AddPaper(false, u"Device stock");
    WriteStockFile(false, kcsPrinterFile);
    const std::string ksDeviceFixture = m_oRoot.Root() + "/device-stocks.qvc";
    std::filesystem::rename(Host(kcsPrinterFile), ksDeviceFixture);
    if (kr.fPrinterFile) {
      AddPaper(false, u"Tray stock");
      WriteStockFile(false, kcsPrinterFile);
    }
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
      Papers().RefreshPrinterPapers(DM::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE);
      EXPECT_FALSE(Papers().DeviceNeedsToBeQueried());
      EXPECT_EQ(Shown(), kr.vShownAfter);
      // The event carried the printer file's path, or was not sent without one.
      if (*kr.pszAddress != u'\0' && kr.fMedia) {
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
  NPA::ValidateNamedPapersImported(Papers());
  const HCURSOR khArrow = LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR khBefore = SetCursor(khArrow);
  Papers().RefreshPrinterPapers(DM::EVENT_LOAD_PAPER_CATALOG_FROM_DEVICE);
  EXPECT_EQ(roDevice.hCursorMeanwhile, LoadCursorW(nullptr, IDC_WAIT));
  EXPECT_EQ(GetCursor(), khArrow);
  EXPECT_EQ(roDevice.vEvents, std::vector<int32_t>{DM::EVENT_LOAD_PAPER_CATALOG_FROM_DEVICE});
  SetCursor(khBefore);
}

TEST_F(NamedPaperValidationTest, UserPapersAreMarkedWhereTheDeviceCannotProduceThem) {
  struct Case {
    const char* pszCase;
    NamedPaperPrinter oPrinter;
    std::function<void(NamedPaperValidationTest&, const SettingIdentifier&)> fnPaper;
    std::vector<int32_t> vUnsupported, vUnsupportedValues;
  };
  const ValueId koRunTimeColor =
      ValueId::GetValueIdForStringValue(FeatureId(NPV::kMediaColor), CXString(u"sunset-orange"));
  auto Set = [](DM::tagFeatureEnum e, const ValueId& kro) {
    return [e, kro](NamedPaperValidationTest& r, const SettingIdentifier& kroEntry) {
      r.SetOption(InMediaCol(kroEntry, e), kro);
    };
  };
  NamedPaperPrinter oUserColors;
  oUserColors.fUserDefinedColors = true;
  NamedPaperPrinter oNoHoles;
  oNoHoles.fHoleCount = false;
  const Case kaCases[] = {
      {"nothing set", {}, [](NamedPaperValidationTest&, const SettingIdentifier&) {}, {}, {}},
      {"an offered colour", {}, Set(NPV::kMediaColor, ValueId(kPink)), {}, {}},
      {"a built-in colour not offered", {}, Set(NPV::kMediaColor, ValueId(kBlue)), {}, {NPV::kMediaColor}},
      {"a run-time colour, no user colours", {}, Set(NPV::kMediaColor, koRunTimeColor), {}, {NPV::kMediaColor}},
      {"a run-time colour, user colours", oUserColors, Set(NPV::kMediaColor, koRunTimeColor), {}, {}},
      {"holes where the device has none", oNoHoles, Set(NPV::kMediaHoleCount, ValueId(NpsValue(6921))), {NPV::kMediaHoleCount}, {}},
      {"front unspecified, back set", {}, Set(NPV::kMediaBackCoating, ValueId(kHighGloss)), {}, {}},
      {"front and back set, back not offered",
       {},
       [](NamedPaperValidationTest& r, const SettingIdentifier& kroEntry) {
         r.SetOption(InMediaCol(kroEntry, NPV::kMediaFrontCoating), ValueId(kGlossy));
         r.SetOption(InMediaCol(kroEntry, NPV::kMediaBackCoating), ValueId(kHighGloss));
       },
       {},
       {NPV::kMediaBackCoating}},
      {"order count 12 against 1-10", {}, [](NamedPaperValidationTest& r, const SettingIdentifier& kroEntry) { r.SetOrderCount(kroEntry, 12); }, {}, {NPV::kMediaOrderCount}},
      {"order count 10 against 1-10", {}, [](NamedPaperValidationTest& r, const SettingIdentifier& kroEntry) { r.SetOrderCount(kroEntry, 10); }, {}, {}},
      {"an effective type not offered", {},
       [](NamedPaperValidationTest& r, const SettingIdentifier& kroEntry) {
         r.SetOption(InEffective(kroEntry, NPV::kMediaType), ValueId(NpsValue(6879)));
       },
       {},
       {NPV::kMediaType}},
  };
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    TearDown();
    SetUp();
    Build(kr.oPrinter);
    const SettingIdentifier koEntry = AddPaper(true, u"Checked");
    kr.fnPaper(*this, koEntry);
    NPA::ShowList(Papers(), true);
    const NamedPaperItemList& kroList = NPA::ActiveList(Papers());
    ASSERT_EQ(kroList.GetSize(), 1u);
    kroList.ResetIndex();
    const NamedPaperItem& kroItem = kroList.GetNextItem();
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
      {"job level, any size matches", false, NPV::kNamedPaperUser, kIsoA4, kWhite, {true, true, false}},
      {"a cover with a size: the sizeless paper does not match", true, NPV::kNamedPaperUser, kIsoA4, kWhite, {true, false, false}},
      {"another colour", false, NPV::kNamedPaperUser, kNaLetter, kPink, {false, false, false}},
      {"from the printer's list", false, NPV::kNamedPaperPrinter, kNaLetter, kWhite, {false, false, false}},
      {"no origin", false, DM::VAL_UNSPECIFIED, kNaLetter, kWhite, {false, false, false}},
  };
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    TearDown();
    SetUp();
    Build();
    const SettingIdentifier koSized = AddPaper(true, u"Bond", {{NPV::kMediaColor, ValueId(kWhite)}});
    SetOption(InEffective(koSized, NPV::kMediaSizeOption), ValueId(kNaLetter));
    AddPaper(true, u"Bond", {{NPV::kMediaColor, ValueId(kWhite)}});
    AddPaper(true, u"Other", {{NPV::kMediaColor, ValueId(kWhite)}});
    AddPaper(false, u"Bond", {{NPV::kMediaColor, ValueId(kPink)}});
    const SettingIdentifier koJob = kr.fCover ? SettingIdentifier(kCoverFront) : SettingIdentifier();
    SetOption(SettingIdentifier(koJob, NPV::kMediaOrMediaKeyName),
              ValueId::GetValueIdForStringValue(FeatureId(NPV::kMediaOrMediaKeyName), CXString(u"Bond")));
    SetOption(SettingIdentifier(koJob, NPV::kNamedPaperListOrigin), ValueId(kr.eOrigin));
    SetOption(InEffective(koJob, NPV::kMediaSizeOption), ValueId(kr.eJobSize));
    SetOption(InMediaCol(koJob, NPV::kMediaColor), ValueId(kr.eJobColor));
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
    if (kr.pszUserFile != nullptr) std::ofstream(Host(UserStocksPath()), std::ios::trunc) << kr.pszUserFile;
    if (kr.pszPrinterFile != nullptr)
      std::ofstream(Host(PrinterStocksPath(u"10_1_2_3")), std::ios::trunc) << kr.pszPrinterFile;
    // What the store holds already.
    AddPaper(true, u"Kept user paper");
    AddPaper(false, u"Kept printer paper");

    const std::u16string kstrMessage =
        recordedreports::MessageOf([&] { NPA::ValidateNamedPapersImported(Papers()); });
    EXPECT_NE(kstrMessage, u"<no exception>");
    EXPECT_EQ(StoredNames(true), std::vector<std::u16string>{u"Kept user paper"});
    EXPECT_EQ(StoredNames(false), std::vector<std::u16string>{u"Kept printer paper"});
    EXPECT_FALSE(NPA::IsPaperLoaded(Papers()));
    // The files stay for the next try.
    EXPECT_TRUE(std::filesystem::exists(Host(UserStocksPath())));
  }
}

}  // namespace namedpaperservicestests
