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

class NamedPaperCopyTest : public NamedPaperServicesFixture {
 protected:
  // The printer's list shown and read.
  NamedPaperItemList& PrinterList() { return const_cast<NamedPaperItemList&>(Papers().GetNamedPaperItemList()); }
};

// Sees the event that says the user changed the model, and what the job's
// paper was named then.
class UserChangeRecorder : public IObserver {
 public:
  explicit UserChangeRecorder(DataModelFeatureServices& ro) : m_ro(ro) {}
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto* kpo = dynamic_cast<const EventNotification*>(&kroNotification);
    if (kpo == nullptr || kpo->GetEventId().GetEventEnum() != DM::EVENT_USER_CHANGED_DATA_MODEL) return;
    vNamesSeen.push_back(
        Str(m_ro.GetOptionFeature(SettingIdentifier(NPV::kMediaCol, NPV::kMediaKey)).GetValue().GetDisplayString()));
  }
  std::vector<std::u16string> vNamesSeen;

 private:
  DataModelFeatureServices& m_ro;
};

}  // namespace

TEST_F(NamedPaperCopyTest, APaperGoesWhereItIsPutWithWhatTheDestinationOffers) {
  struct Case {
    const char* pszCase;
    bool fUserSource;
    bool fToUserList;  // else the job root
    std::function<void(NamedPaperCopyTest&, const SettingIdentifier&)> fnPaper;
    DM::tagValueEnum eOrigin;  // unspecified: none written
    DM::tagValueEnum eColor;   // 0: the source's default colour
    DM::tagValueEnum eType;    // 0: the source's default type
  };
  const Case kaCases[] = {
      {"printer paper to the job", false, false,
       [](NamedPaperCopyTest& r, const SettingIdentifier& k) {
         r.SetOption(InMediaCol(k, NPV::kMediaColor), ValueId(kPink));
         r.SetOption(InMediaCol(k, NPV::kMediaType), ValueId(kLabels));
       },
       NPV::kNamedPaperPrinter, kPink, kLabels},
      {"user paper to the job", true, false,
       [](NamedPaperCopyTest& r, const SettingIdentifier& k) {
         r.SetOption(InMediaCol(k, NPV::kMediaColor), ValueId(kPink));
       },
       NPV::kNamedPaperUser, kPink, DM::VAL_UNSPECIFIED},
      {"printer paper to the user list", false, true,
       [](NamedPaperCopyTest& r, const SettingIdentifier& k) {
         r.SetOption(InMediaCol(k, NPV::kMediaColor), ValueId(kPink));
       },
       DM::VAL_UNSPECIFIED, kPink, DM::VAL_UNSPECIFIED},
      {"an unoffered colour", false, false,
       [](NamedPaperCopyTest& r, const SettingIdentifier& k) {
         r.SetOption(InMediaCol(k, NPV::kMediaColor), ValueId(kBlue));
       },
       NPV::kNamedPaperPrinter, static_cast<DM::tagValueEnum>(0), DM::VAL_UNSPECIFIED},
      {"a recycled paper", false, false,
       [](NamedPaperCopyTest& r, const SettingIdentifier& k) {
         r.SetOption(InMediaCol(k, NPV::kMediaType), ValueId(kTransparency));
         r.SetOption(InMediaCol(k, NPV::kMediaRecycled), ValueId(kRecycledStandard));
       },
       NPV::kNamedPaperPrinter, static_cast<DM::tagValueEnum>(0), static_cast<DM::tagValueEnum>(0)},
  };
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    TearDown();
    SetUp();
    Build();
    const SettingIdentifier koSource = AddPaper(kr.fUserSource, u"Bond");
    kr.fnPaper(*this, koSource);
    const SettingIdentifier koDestination = kr.fToUserList ? Entry(true, 5) : SettingIdentifier();
    if (kr.fToUserList)
      for (int i = 0; i < 5; ++i) AddPaper(true, u"filler");
    NPA::CopyNamedPaperSettings(Papers(), koSource, koDestination);

    EXPECT_EQ(Option(SettingIdentifier(koDestination, NPV::kNamedPaperListOrigin)).GetValueEnum(), kr.eOrigin);
    EXPECT_EQ(Str(Option(InMediaCol(koDestination, NPV::kMediaKey)).GetDisplayString()), u"Bond");
    const ValueId koColorDefault = Services().GetOptionFeature(InMediaCol(koSource, NPV::kMediaColor)).GetDefaultValue();
    const ValueId koTypeDefault = Services().GetOptionFeature(InMediaCol(koSource, NPV::kMediaType)).GetDefaultValue();
    EXPECT_EQ(Option(InMediaCol(koDestination, NPV::kMediaColor)).GetValueEnum(),
              kr.eColor == 0 ? koColorDefault.GetValueEnum() : kr.eColor);
    EXPECT_NE(Option(InMediaCol(koDestination, NPV::kMediaColor)).GetValueEnum(), kBlue);
    if (kr.eType != DM::VAL_UNSPECIFIED) {
      EXPECT_EQ(Option(InMediaCol(koDestination, NPV::kMediaType)).GetValueEnum(),
                kr.eType == 0 ? koTypeDefault.GetValueEnum() : kr.eType);
    }
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
  }
}

TEST_F(NamedPaperCopyTest, RunTimeTypesTheTrayBeingEditedTheEditAreaAndAPaperWithoutASize) {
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
  const DM::tagValueEnum U = DM::VAL_UNSPECIFIED, P = NPV::kNamedPaperPrinter;
  const Case kaCases[] = {
      {"a run-time type nothing keeps", false, false, false, false, true, false, true, true, P},
      {"a run-time type the named-paper interface keeps", true, false, false, false, true, true, true, true, P},
      {"a run-time type the job offers", false, true, false, false, true, true, true, true, P},
      {"an offered type", false, false, false, false, false, true, true, true, P},
      {"into the tray being edited", false, false, false, true, false, true, true, false, P},
      {"from the edit area", false, false, true, false, false, true, true, true, U},
      {"a paper without a size", false, false, false, false, false, true, false, true, P},
  };
  const ValueId koHouseTabs = ValueId::GetValueIdForStringValue(FeatureId(NPV::kMediaType), CXString(u"house-tabs"));
  ASSERT_GT(koHouseTabs.GetValueEnum(), 11341);
  const Dimension koOldWidth(100.0, Dimension::UNITS_MMS), koOldHeight(200.0, Dimension::UNITS_MMS);
  const Dimension koWidth(210.0, Dimension::UNITS_MMS), koHeight(297.0, Dimension::UNITS_MMS);
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    TearDown();
    SetUp();
    NamedPaperPrinter oPrinter;
    oPrinter.fPrivUiNamedPaper = kr.fPrivUiNamedPaper;
    if (kr.fJobOffersHouseTabs) oPrinter.vRunTimeTypes = {u"house-tabs"};
    Build(oPrinter);
    const SettingIdentifier koSource = kr.fFromEditArea ? SettingIdentifier(NPV::kNewEditNamedPaperCol)
                                                        : AddPaper(false, u"Bond");
    const SettingIdentifier koDestination = kr.fToTray ? SettingIdentifier(NPV::kPclTrayTempCol) : SettingIdentifier();
    SetOption(InMediaCol(koSource, NPV::kMediaColor), ValueId(kPink));
    SetOption(InMediaCol(koSource, NPV::kMediaType), kr.fRunTimeType ? koHouseTabs : ValueId(kLabels));
    SetOption(InEffective(koSource, NPV::kMediaSizeOption), ValueId(kIsoA4));
    auto SetSize = [this](const SettingIdentifier& kroCol, const Dimension& kroWidth, const Dimension& kroHeight) {
      const SettingIdentifier koSize = InMediaCol(kroCol, NPV::kMediaSize);
      Services().GetDimensionFeature(SettingIdentifier(koSize, NPV::kXDimension)).SetValue(kroWidth);
      Services().GetDimensionFeature(SettingIdentifier(koSize, NPV::kYDimension)).SetValue(kroHeight);
    };
    if (kr.fSized) SetSize(koSource, koWidth, koHeight);
    // What the destination held before.
    SetSize(koDestination, koOldWidth, koOldHeight);
    const SettingIdentifier koDestinationSize = InMediaCol(koDestination, NPV::kMediaSize);
    SetOption(InMediaCol(koDestination, NPV::kMediaSizeOption), ValueId(kNaLetter));
    ASSERT_EQ(Option(InEffective(koDestination, NPV::kMediaSizeOption)).GetValueEnum(), DM::VAL_UNSPECIFIED);
    const ValueId koTypeDefault = Services().GetOptionFeature(InMediaCol(koSource, NPV::kMediaType)).GetDefaultValue();
    recordedreports::ClearReports();

    NPA::CopyNamedPaperSettings(Papers(), koSource, koDestination);

    EXPECT_EQ(Option(InMediaCol(koDestination, NPV::kMediaColor)).GetValueEnum(), kPink);
    const ValueId koSourceType = kr.fRunTimeType ? koHouseTabs : ValueId(kLabels);
    EXPECT_EQ(Option(InMediaCol(koDestination, NPV::kMediaType)), kr.fTypeKept ? koSourceType : koTypeDefault);
    Dimension oWidth, oHeight;
    Current().GetDimensionValue(SettingIdentifier(koDestinationSize, NPV::kXDimension), oWidth);
    Current().GetDimensionValue(SettingIdentifier(koDestinationSize, NPV::kYDimension), oHeight);
    EXPECT_EQ(oWidth, kr.fSized ? koWidth : koOldWidth);
    EXPECT_EQ(oHeight, kr.fSized ? koHeight : koOldHeight);
    EXPECT_EQ(Option(InMediaCol(koDestination, NPV::kMediaSizeOption)).GetValueEnum(),
              kr.fSized ? kNaLetter : DM::VAL_UNSPECIFIED);
    EXPECT_EQ(Option(InEffective(koDestination, NPV::kMediaSizeOption)).GetValueEnum(),
              kr.fSizeOptionWritten ? kIsoA4 : DM::VAL_UNSPECIFIED);
    EXPECT_EQ(Option(SettingIdentifier(koDestination, NPV::kNamedPaperListOrigin)).GetValueEnum(), kr.eOrigin);
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
  }
}

TEST_F(NamedPaperCopyTest, ANameOnlyPaperCarriesItsNameAndLeavesTheEffectiveCollectionUnspecified) {
  Build();
  const SettingIdentifier koSource = AddPaper(false, u"Just a name");
  NPA::CopyNamedPaperSettings(Papers(), koSource, SettingIdentifier());
  EXPECT_EQ(Str(Option(SettingIdentifier(NPV::kMedia)).GetDisplayString()), u"Just a name");
  EXPECT_FALSE(Current().IsSpecified(SettingIdentifier(NPV::kEffectiveCol, NPV::kMediaCol)));
  EXPECT_EQ(Option(SettingIdentifier(NPV::kNamedPaperListOrigin)).GetValueEnum(), NPV::kNamedPaperPrinter);
  bool fByName = false;
  EXPECT_TRUE(Services().GetBooleanFeature(SettingIdentifier(NPV::kUseMediaByName)).GetValue(fByName, DM::E_UNSUPPORTED_OK));
  EXPECT_TRUE(fByName);
  // A described paper specifies the effective collection again.
  const SettingIdentifier koDescribed = AddPaper(false, u"Described", {{NPV::kMediaColor, ValueId(kWhite)}});
  NPA::CopyNamedPaperSettings(Papers(), koDescribed, SettingIdentifier());
  EXPECT_TRUE(Current().IsSpecified(SettingIdentifier(NPV::kEffectiveCol, NPV::kMediaCol)));
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
}

TEST_F(NamedPaperCopyTest, AnOrderCountOfNoneLeavesTheDestinationsAndAPrintersOrderedStockStaysOrdered) {
  Build();
  const SettingIdentifier koJobCount(NPV::kMediaCol, NPV::kMediaOrderCount);
  Services().GetIntegerFeature(koJobCount).SetValue(4);
  const SettingIdentifier koNone = AddPaper(false, u"Plain", {{NPV::kMediaColor, ValueId(kWhite)}});
  NPA::CopyNamedPaperSettings(Papers(), koNone, SettingIdentifier());
  int i = 0;
  EXPECT_TRUE(Services().GetIntegerFeature(koJobCount).GetValue(i, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(i, 4);

  const SettingIdentifier koOrdered = AddPaper(false, u"Tabs", {{NPV::kMediaColor, ValueId(kWhite)}});
  SetOrderCount(koOrdered, 5);
  SetOption(InEffective(koOrdered, NPV::kMediaType),
            ValueId::GetValueIdForStringValue(FeatureId(NPV::kMediaType), CXString(u"house-tabs")));
  NPA::CopyNamedPaperSettings(Papers(), koOrdered, SettingIdentifier());
  EXPECT_TRUE(Services().GetIntegerFeature(koJobCount).GetValue(i, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(i, 5);
  EXPECT_EQ(Option(InEffective(SettingIdentifier(), NPV::kMediaType)).GetValueEnum(), static_cast<DM::tagValueEnum>(6865));
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
}

TEST_F(NamedPaperCopyTest, SelectedPrinterPapersAreAppendedToTheUserListInSelectionOrder) {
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
    for (const char16_t* psz : {u"Plain", u"Glossy", u"Bond", u"Card"})
      AddPaper(false, psz, {{NPV::kMediaColor, ValueId(kPink)}});
    NamedPaperItemList& roPrinterList = PrinterList();
    SelectedNamedPaperItems oSelection;
    for (const std::u16string& krstr : kr.vSelected) oSelection.AddSelectedItem(namedpapertests::FindByName(roPrinterList, krstr));

    Papers().CopyPrinterPapersToUserList(oSelection);
    EXPECT_EQ(StoredNames(true), kr.vStored);
    EXPECT_EQ(StoredNames(false), (std::vector<std::u16string>{u"Plain", u"Glossy", u"Bond", u"Card"}));
    for (size_t i = kr.vUserPapers.size(); i < kr.vStored.size(); ++i) {
      const SettingIdentifier koCopy = Entry(true, static_cast<unsigned int>(i));
      EXPECT_EQ(Option(InMediaCol(koCopy, NPV::kMediaColor)).GetValueEnum(), kPink);
      // A copy within the lists records no origin.
      EXPECT_EQ(Option(SettingIdentifier(koCopy, NPV::kNamedPaperListOrigin)).GetValueEnum(), DM::VAL_UNSPECIFIED);
    }
    ASSERT_NE(NPA::UserList(Papers()), nullptr);
    EXPECT_EQ(namedpapertests::ListNames(*NPA::UserList(Papers())), kr.vListed);
    EXPECT_TRUE(NPA::UserPapersChanged(Papers()));
    EXPECT_FALSE(NPA::UserListActive(Papers()));
    EXPECT_EQ(NPA::ActiveListObject(Papers()), NPA::PrinterList(Papers()));
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
  }
}

TEST_F(NamedPaperCopyTest, APrinterPaperUsedInTheJobIsOneChangeAnnouncedAsTheUsers) {
  Build();
  AddPaper(false, u"Plain", {{NPV::kMediaColor, ValueId(kPink)}, {NPV::kMediaType, ValueId(kLabels)}});
  const NamedPaperItem* kpoPaper = namedpapertests::FindByName(PrinterList(), u"Plain");
  ASSERT_NE(kpoPaper, nullptr);
  UserChangeRecorder oRecorder(Services());
  Services().RegisterObserver(oRecorder, EventId(DM::EVENT_USER_CHANGED_DATA_MODEL), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  Services().RecordTransactions();

  Papers().UseInJob(*kpoPaper, SettingIdentifier());
  Services().UnregisterObserver(oRecorder, EventId(DM::EVENT_USER_CHANGED_DATA_MODEL), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  EXPECT_EQ(Option(SettingIdentifier(NPV::kNamedPaperListOrigin)).GetValueEnum(), NPV::kNamedPaperPrinter);
  EXPECT_EQ(Str(Option(InMediaCol(SettingIdentifier(), NPV::kMediaKey)).GetDisplayString()), u"Plain");
  EXPECT_EQ(Option(InMediaCol(SettingIdentifier(), NPV::kMediaColor)).GetValueEnum(), kPink);
  // Sent once, after the copy.
  EXPECT_EQ(oRecorder.vNamesSeen, std::vector<std::u16string>{u"Plain"});
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
  // One undo takes the whole paper back out of the job.
  ASSERT_TRUE(Services().CanUndo());
  Services().UndoLastTransaction();
  EXPECT_EQ(Option(SettingIdentifier(NPV::kNamedPaperListOrigin)).GetValueEnum(), DM::VAL_UNSPECIFIED);
  EXPECT_EQ(Option(InMediaCol(SettingIdentifier(), NPV::kMediaKey)).GetValueEnum(), DM::VAL_UNSPECIFIED);
  EXPECT_NE(Option(InMediaCol(SettingIdentifier(), NPV::kMediaColor)).GetValueEnum(), kPink);
  EXPECT_FALSE(Services().CanUndo());
}

}  // namespace namedpaperservicestests
