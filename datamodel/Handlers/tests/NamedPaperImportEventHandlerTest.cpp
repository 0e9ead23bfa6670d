// A named-paper list just imported is completed in the current settings:
// colour, hole count and recycled follow the device, the size option and the
// effective media type are derived, and the coating summary follows the
// front and back coatings. The media handler's streamlined form leaves the
// attributes as imported.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../../NamedPaper/tests/NamedPaperTestRig.h"
#include "DimensionValue.h"
#include "EventNotification.h"
#include "HandlerFeatureNumbers.h"
#include "MediaSizeTestRig.h"
#include "NamedPaperImportEventHandler.h"
#include "NamedPaperItem.h"
#include "OptionValue.h"
#include "RecordedReports.h"

namespace namedpaperimporttests {

using namespace mediasizetests;
namespace MV = MediaHandlerVocabulary;
namespace HFN = HandlerFeatureNumbers;

constexpr DM::tagValueEnum kU = DM::VAL_UNSPECIFIED;
constexpr DM::tagValueEnum kWhite = DataModelIds::VAL_WHITE_6751;
constexpr DM::tagValueEnum kPink = DataModelIds::VAL_PINK;
constexpr DM::tagValueEnum kYellow = DataModelIds::VAL_YELLOW_6753;
// Stand for values a stock file brought that the dictionaries did not know;
// the rig defines them at run time.
constexpr DM::tagValueEnum kUserColour = MV::V(-1);
constexpr DM::tagValueEnum kUserType = MV::V(-2);
constexpr DM::tagValueEnum kRecycledNone = DataModelIds::VAL_NONE_6911;
constexpr DM::tagValueEnum kHoleCount3 = MV::kHoleCount3;
constexpr DM::tagValueEnum kNone = HFN::kCoatingNone;
constexpr DM::tagValueEnum kMatte = HFN::kCoatingMatte;
constexpr DM::tagValueEnum kGlossy = MV::kCoatingGlossy;

// The imported paper's attributes, as a stock file leaves them.
struct Imported {
  DM::tagValueEnum eType = kU, eColour = kU, ePrePrinted = kU, eRecycled = kU, eHoles = kU;
  DM::tagValueEnum eFront = kU, eBack = kU;
  int iWidth = -1, iLength = -1;  // thousandths of a millimetre; -1: not given
};

// A model whose printer and user papers may carry every media attribute,
// with the job's media-col offering a few colours and media types.
struct ImportRig : MediaSizeRig {
  explicit ImportRig(bool fPaperCatalog = false, bool fHoleCount = true) {
    const SettingIdentifier koPrinterList(MV::kMediaColDatabase);
    const SettingIdentifier koUserCol(DataModelIds::FEAT_KVND_USER_PAPER_COL);
    const SettingIdentifier koUserList(koUserCol, MV::kMediaColDatabase);
    if (fPaperCatalog)
      Support(SettingIdentifier(), {MV::kMediaColDatabase, 569, MV::kMediaCol, MV::kEffectiveCol, 2465});
    else
      Support(SettingIdentifier(), {MV::kMediaColDatabase, 569, MV::kMediaCol, MV::kEffectiveCol});
    Support(koUserCol, {MV::kMediaColDatabase});
    for (const SettingIdentifier& kroList : {koPrinterList, koUserList, SettingIdentifier()}) {
      if (!kroList.IsFeatJob()) Support(kroList, {MV::kMediaCol, MV::kEffectiveCol});
      const SettingIdentifier koMediaCol(kroList, MV::kMediaCol);
      if (fHoleCount)
        Support(koMediaCol, {MV::kMediaType, MV::kMediaColor, MV::kMediaPrePrinted, MV::kMediaRecycled,
                             MV::kMediaFrontCoating, MV::kMediaBackCoating, MV::kMediaSidesCoated, MV::kMediaCoating,
                             HFN::kMediaWeightOption, MV::kMediaSize, MV::kMediaHoleCount});
      else
        Support(koMediaCol, {MV::kMediaType, MV::kMediaColor, MV::kMediaPrePrinted, MV::kMediaRecycled,
                             MV::kMediaFrontCoating, MV::kMediaBackCoating, MV::kMediaSidesCoated, MV::kMediaCoating,
                             HFN::kMediaWeightOption, MV::kMediaSize});
      Support(SettingIdentifier(kroList, MV::kMediaCol, MV::kMediaSize), {MV::kXDimension, MV::kYDimension});
      Support(SettingIdentifier(kroList, MV::kEffectiveCol), {MV::kMediaCol});
      Support(SettingIdentifier(kroList, MV::kEffectiveCol, MV::kMediaCol), {MV::kMediaSizeOption, MV::kMediaType});
    }
    ICapabilitiesIntegrator& ro = m_oModel.m_oCapabilities;
    ro.AddOptionsCapability(SettingIdentifier(MV::kMediaCol, MV::kMediaColor), {ValueId(kWhite), ValueId(kYellow)},
                            false);
    ro.AddOptionsCapability(SettingIdentifier(MV::kMediaCol, MV::kMediaType),
                            {ValueId(MV::kStationery), ValueId(MV::kCardstock)}, false);
    const auto kfnOffer = [&ro](DM::tagFeatureEnum eMember, const std::vector<ValueId>& krvValues) {
      ro.AddOptionsCapability(SettingIdentifier(MV::kMediaCol, eMember), krvValues, false);
    };
    kfnOffer(MV::kMediaPrePrinted, {ValueId(MV::kPrePrinted)});
    kfnOffer(MV::kMediaRecycled, {ValueId(MV::kRecycledStandard), ValueId(kRecycledNone)});
    kfnOffer(MV::kMediaHoleCount, {ValueId(kHoleCount3)});
    for (DM::tagFeatureEnum e : {MV::kMediaFrontCoating, MV::kMediaBackCoating, MV::kMediaCoating})
      kfnOffer(e, {ValueId(kNone), ValueId(kMatte), ValueId(kGlossy)});
    kfnOffer(MV::kMediaSidesCoated, {ValueId(HFN::kUncoated), ValueId(HFN::kOneSided), ValueId(HFN::kTwoSided)});
    kfnOffer(HFN::kMediaWeightOption, {ValueId(HFN::kWeightLight)});
    ro.AddOptionsCapability(SettingIdentifier(SettingIdentifier(MV::kEffectiveCol, MV::kMediaCol), MV::kMediaSizeOption),
                            {ValueId(MV::kIsoA4)}, false);
    m_oModel.m_oStandard.SetValue(SettingIdentifier(MV::kMediaCol, MV::kMediaColor),
                                  OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(kWhite))));
    m_oModel.m_oStandard.SetValue(SettingIdentifier(MV::kMediaCol, MV::kMediaType),
                                  OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(MV::kStationery))));
    m_eUserColour = ro.GetOrDefineValue(FeatureId(MV::kMediaColor), CXString(u"sunset"), nullptr).GetValueEnum();
    m_eUserType = ro.GetOrDefineValue(FeatureId(MV::kMediaType), CXString(u"heavy gloss"), nullptr).GetValueEnum();
  }
  // The value a table names.
  DM::tagValueEnum Real(DM::tagValueEnum e) const {
    return e == kUserColour ? m_eUserColour : e == kUserType ? m_eUserType : e;
  }
  void StartUp() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }

  static SettingIdentifier Entry(bool fUserPaper, unsigned int uiIndex) {
    return namedpapertests::NamedPaperRig::Entry(fUserPaper, uiIndex);
  }
  static SettingIdentifier Member(const SettingIdentifier& kroEntry, DM::tagFeatureEnum e) {
    return SettingIdentifier(kroEntry, MV::kMediaCol, e);
  }
  static SettingIdentifier Effective(const SettingIdentifier& kroEntry, DM::tagFeatureEnum e) {
    return SettingIdentifier(SettingIdentifier(kroEntry, MV::kEffectiveCol, MV::kMediaCol), e);
  }
  static SettingIdentifier Side(const SettingIdentifier& kroEntry, DM::tagFeatureEnum e) {
    return SettingIdentifier(SettingIdentifier(kroEntry, MV::kMediaCol, MV::kMediaSize), e);
  }
  // The paper as the import writes it, straight into the store.
  void Store(const SettingIdentifier& kroEntry, const Imported& kro) {
    const std::pair<DM::tagFeatureEnum, DM::tagValueEnum> kaOptions[] = {
        {MV::kMediaType, kro.eType},         {MV::kMediaColor, kro.eColour},         {MV::kMediaPrePrinted, kro.ePrePrinted},
        {MV::kMediaRecycled, kro.eRecycled}, {MV::kMediaHoleCount, kro.eHoles},       {MV::kMediaFrontCoating, kro.eFront},
        {MV::kMediaBackCoating, kro.eBack},  {HFN::kMediaWeightOption, HFN::kWeightLight}};
    for (const auto& kr : kaOptions)
      if (kr.second != kU)
        m_oModel.m_oCurrent.SetValue(Member(kroEntry, kr.first),
                                     OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(Real(kr.second)))));
    if (kro.iWidth >= 0)
      m_oModel.m_oCurrent.SetValue(Side(kroEntry, MV::kXDimension),
                                   OdqUniquePtr<AttributeValue>(new DimensionValue(Thousandths(kro.iWidth))));
    if (kro.iLength >= 0)
      m_oModel.m_oCurrent.SetValue(Side(kroEntry, MV::kYDimension),
                                   OdqUniquePtr<AttributeValue>(new DimensionValue(Thousandths(kro.iLength))));
  }
  unsigned int Papers(bool fUserPaper) {
    return m_oModel.m_oCurrent.GetNumberOfChildren(NamedPaperItem::GetListFeatureIdWithContext(fUserPaper));
  }

  NamedPaperImportEventHandler m_oHandler{&m_oServices};
  DM::tagValueEnum m_eUserColour = kU, m_eUserType = kU;
};

// What a completion leaves of one paper.
struct Completed {
  DM::tagValueEnum eColour, eHoles, eRecycled, eEffectiveType;
};

Completed Read(ImportRig& r, const SettingIdentifier& kroEntry) {
  return {r.Option(ImportRig::Member(kroEntry, MV::kMediaColor)), r.Option(ImportRig::Member(kroEntry, MV::kMediaHoleCount)),
          r.Option(ImportRig::Member(kroEntry, MV::kMediaRecycled)),
          r.Option(ImportRig::Effective(kroEntry, MV::kMediaType))};
}

void ExpectCompleted(const ImportRig& r, const Completed& kroGot, const Completed& kroExpected) {
  EXPECT_EQ(kroGot.eColour, r.Real(kroExpected.eColour));
  EXPECT_EQ(kroGot.eHoles, kroExpected.eHoles);
  EXPECT_EQ(kroGot.eRecycled, kroExpected.eRecycled);
  EXPECT_EQ(kroGot.eEffectiveType, r.Real(kroExpected.eEffectiveType));
}

class NamedPaperImportEventHandlerTest : public recordedreports::RecordingTest {};

TEST_F(NamedPaperImportEventHandlerTest, TheSidesCoatedAndTheCoatingFollowTheFrontAndBackCoatings) {
  const struct Case {
    DM::tagValueEnum eFront, eBack, eSides, eCoating;
  } kaCases[] = {
      {kU, kU, kU, kU},
      {kU, kNone, HFN::kOneSided, kU},
      {kU, kMatte, HFN::kOneSided, kU},
      {kNone, kNone, HFN::kUncoated, kU},
      {kNone, kU, HFN::kOneSided, kNone},
      {kNone, kMatte, HFN::kOneSided, kNone},
      {kGlossy, kU, HFN::kOneSided, kGlossy},
      {kGlossy, kNone, HFN::kOneSided, kGlossy},
      {kGlossy, kMatte, HFN::kTwoSided, kGlossy},
  };
  ImportRig r;
  ASSERT_TRUE(r.RootEntered());
  for (unsigned int ui = 0; ui < std::size(kaCases); ++ui)
    r.Store(ImportRig::Entry(false, ui), Imported{.eFront = kaCases[ui].eFront, .eBack = kaCases[ui].eBack});
  r.StartUp();
  r.m_oModel.ProcessEvent(DM::EVENT_PRINTER_PAPER_IMPORT);
  for (unsigned int ui = 0; ui < std::size(kaCases); ++ui) {
    const Case& c = kaCases[ui];
    SCOPED_TRACE(std::to_string(c.eFront) + " / " + std::to_string(c.eBack));
    const SettingIdentifier koEntry = ImportRig::Entry(false, ui);
    EXPECT_EQ(r.Option(ImportRig::Member(koEntry, MV::kMediaSidesCoated)), c.eSides);
    EXPECT_EQ(r.Option(ImportRig::Member(koEntry, MV::kMediaCoating)), c.eCoating);
    // The weight option is always cleared; the side coatings stay.
    EXPECT_EQ(r.Option(ImportRig::Member(koEntry, HFN::kMediaWeightOption)), kU);
    EXPECT_EQ(r.Option(ImportRig::Member(koEntry, MV::kMediaFrontCoating)), c.eFront);
    EXPECT_EQ(r.Option(ImportRig::Member(koEntry, MV::kMediaBackCoating)), c.eBack);
  }
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

// One paper imported into a device with or without the paper catalogue and
// hole counts, and what each form of completion leaves of it.
struct PaperCase {
  const char* pszWhat;
  bool fPaperCatalog, fHoleCount;
  Imported oPaper;
  Completed oReconciled;  // the import handler
  Completed oAsStored;    // the media handler's streamlined form
};

const PaperCase kaPaperCases[] = {
    {"an offered colour stays", false, true, {.eType = MV::kCardstock, .eColour = kYellow},
     {kYellow, kU, kU, MV::kCardstock}, {kYellow, kU, kU, MV::kCardstock}},
    {"a colour not offered becomes the default", false, true, {.eType = MV::kCardstock, .eColour = kPink},
     {kWhite, kU, kU, MV::kCardstock}, {kPink, kU, kU, MV::kCardstock}},
    {"a user's colour and type stay without a paper catalogue", false, true,
     {.eType = kUserType, .eColour = kUserColour}, {kUserColour, kU, kU, kUserType}, {kUserColour, kU, kU, kUserType}},
    {"with a paper catalogue they become the defaults", true, true, {.eType = kUserType, .eColour = kUserColour},
     {kWhite, kU, kU, MV::kStationery}, {kUserColour, kU, kU, kUserType}},
    {"with a paper catalogue an offered colour stays", true, true, {.eColour = kYellow},
     {kYellow, kU, kU, MV::kStationery}, {kYellow, kU, kU, kU}},
    {"hole count kept where supported", false, true, {.eType = MV::kCardstock, .eHoles = kHoleCount3},
     {kWhite, kHoleCount3, kU, MV::kCardstock}, {kU, kHoleCount3, kU, MV::kCardstock}},
    {"hole count cleared where unsupported", false, false, {.eType = MV::kCardstock, .eHoles = kHoleCount3},
     {kWhite, kU, kU, MV::kCardstock}, {kU, kHoleCount3, kU, MV::kCardstock}},
    {"pre-printed wins over recycled and the type", false, true,
     {.eType = MV::kCardstock, .ePrePrinted = MV::kPrePrinted, .eRecycled = MV::kRecycledStandard},
     {kWhite, kU, MV::kRecycledStandard, MV::kStationeryPrePrinted}, {kU, kU, MV::kRecycledStandard, MV::kCardstock}},
    {"stationery pre-printed", false, true, {.eType = MV::kStationery, .ePrePrinted = MV::kPrePrinted},
     {kWhite, kU, kU, MV::kStationeryPrePrinted}, {kU, kU, kU, MV::kStationery}},
    {"recycled standard", false, true, {.eType = MV::kCardstock, .eRecycled = MV::kRecycledStandard},
     {kWhite, kU, MV::kRecycledStandard, MV::kStationeryRecycled}, {kU, kU, MV::kRecycledStandard, MV::kCardstock}},
    {"pre-printed without a type", false, true, {.ePrePrinted = MV::kPrePrinted},
     {kWhite, kU, kU, MV::kStationeryPrePrinted}, {kU, kU, kU, MV::kStationeryPrePrinted}},
    {"recycled without a type", false, true, {.eRecycled = MV::kRecycledStandard},
     {kWhite, kU, MV::kRecycledStandard, MV::kStationeryRecycled}, {kU, kU, MV::kRecycledStandard, MV::kStationeryRecycled}},
    {"recycled none is cleared, the type stays", false, true, {.eType = MV::kCardstock, .eRecycled = kRecycledNone},
     {kWhite, kU, kU, MV::kCardstock}, {kU, kU, kRecycledNone, MV::kCardstock}},
    {"no type: the default", false, true, {}, {kWhite, kU, kU, MV::kStationery}, {kU, kU, kU, kU}},
    {"a type not offered: the default", false, true, {.eType = MV::kLabels}, {kWhite, kU, kU, MV::kStationery},
     {kU, kU, kU, MV::kLabels}},
};

// Run-time values enter the dictionaries of the thread that makes them: each
// rig lives on a thread of its own.
TEST_F(NamedPaperImportEventHandlerTest, EachPaperIsReconciledWithTheDevice) {
  for (const PaperCase& c : kaPaperCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::OnNewThread([&c] {
      ImportRig r(c.fPaperCatalog, c.fHoleCount);
      ASSERT_TRUE(r.RootEntered());
      r.Store(ImportRig::Entry(true, 0), c.oPaper);
      r.StartUp();
      r.m_oModel.ProcessEvent(DM::EVENT_USER_PAPER_IMPORT);
      ExpectCompleted(r, Read(r, ImportRig::Entry(true, 0)), c.oReconciled);
    });
  }
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

TEST_F(NamedPaperImportEventHandlerTest, TheStreamlinedFormLeavesTheAttributesAsImported) {
  for (const PaperCase& c : kaPaperCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::OnNewThread([&c] {
      ImportRig r(c.fPaperCatalog, c.fHoleCount);
      ASSERT_TRUE(r.RootEntered());
      r.Store(ImportRig::Entry(false, 0), c.oPaper);
      NamedPaperImportEventHandler::CompleteImportedPapers(
          r.m_oModel, true, NamedPaperImportEventHandler::IMPORT_AS_STORED,
          [](const Dimension&, const Dimension&, const ValueId&) { return PageSize(); });
      ExpectCompleted(r, Read(r, ImportRig::Entry(false, 0)), c.oAsStored);
    });
  }
}

TEST_F(NamedPaperImportEventHandlerTest, APaperWithAWidthGetsTheBestMatchingSizeAndOneWithoutGetsNone) {
  const struct Case {
    const char* pszWhat;
    int iWidth, iLength;
    DM::tagValueEnum eSize;
    std::vector<std::string> vAsked;
  } kaCases[] = {
      {"A4's sides", 210000, 297000, MV::kIsoA4, {"GetBestMatchPageSize(210000, 297000, 6822, false, null)"}},
      {"a length alone", -1, 297000, kU, {}},
      {"no sides", -1, -1, kU, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    ImportRig r;
    ASSERT_TRUE(r.RootEntered());
    const SettingIdentifier koEntry = ImportRig::Entry(false, 0);
    r.Store(koEntry, Imported{.eType = MV::kCardstock, .iWidth = c.iWidth, .iLength = c.iLength});
    r.m_oModel.m_oCapabilities.AddOptionsCapability(ImportRig::Effective(koEntry, MV::kMediaSizeOption),
                                                    {ValueId(MV::kIsoA4)}, false);
    r.StartUp();
    r.m_oServices.ClearCalls();
    r.m_oModel.ProcessEvent(DM::EVENT_PRINTER_PAPER_IMPORT);
    std::vector<std::string> vAsked;
    for (const std::string& krs : r.m_oServices.Calls())
      if (krs.rfind("GetBestMatchPageSize", 0) == 0) vAsked.push_back(krs);
    EXPECT_EQ(vAsked, c.vAsked);
    EXPECT_EQ(r.Option(ImportRig::Effective(koEntry, MV::kMediaSizeOption)), c.eSize);
  }
}

TEST_F(NamedPaperImportEventHandlerTest, EachImportEventCompletesItsOwnListAndOtherEventsNothing) {
  const struct Case {
    const char* pszWhat;
    DM::EventEnum eEvent;
    bool fPrinterCompleted, fUserCompleted;
  } kaCases[] = {
      {"printer papers", DM::EVENT_PRINTER_PAPER_IMPORT, true, false},
      {"user papers", DM::EVENT_USER_PAPER_IMPORT, false, true},
      {"another event", DM::EVENT_USER_CHANGED_DATA_MODEL, false, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    ImportRig r;
    ASSERT_TRUE(r.RootEntered());
    for (bool fUser : {false, true})
      for (unsigned int ui = 0; ui < 2; ++ui)
        r.Store(ImportRig::Entry(fUser, ui), Imported{.eFront = kNone, .eBack = kNone});
    r.StartUp();
    r.m_oModel.ProcessEvent(c.eEvent);
    for (bool fUser : {false, true}) {
      const bool kfCompleted = fUser ? c.fUserCompleted : c.fPrinterCompleted;
      EXPECT_EQ(r.Papers(fUser), 2u);
      for (unsigned int ui = 0; ui < 2; ++ui) {
        const SettingIdentifier koEntry = ImportRig::Entry(fUser, ui);
        EXPECT_EQ(r.Option(ImportRig::Member(koEntry, MV::kMediaSidesCoated)), kfCompleted ? HFN::kUncoated : kU);
        EXPECT_EQ(r.Option(ImportRig::Member(koEntry, HFN::kMediaWeightOption)), kfCompleted ? kU : HFN::kWeightLight);
      }
    }
  }
}

TEST_F(NamedPaperImportEventHandlerTest, AnEmptyListGainsNoPaper) {
  ImportRig r;
  ASSERT_TRUE(r.RootEntered());
  r.StartUp();
  r.m_oModel.ProcessEvent(DM::EVENT_PRINTER_PAPER_IMPORT);
  r.m_oModel.ProcessEvent(DM::EVENT_USER_PAPER_IMPORT);
  EXPECT_EQ(r.Papers(false), 0u);
  EXPECT_EQ(r.Papers(true), 0u);
  EXPECT_FALSE(r.m_oModel.m_oCurrent.GetNumberOfChildren(SettingIdentifier(DataModelIds::FEAT_KVND_USER_PAPER_COL)) > 0);
}

TEST_F(NamedPaperImportEventHandlerTest, WithoutApplicationServicesAPaperWithAWidthIsReported) {
  ImportRig r;
  ASSERT_TRUE(r.RootEntered());
  NamedPaperImportEventHandler oWithout(nullptr);
  r.Store(ImportRig::Entry(false, 0), Imported{.iWidth = 210000, .iLength = 297000});
  oWithout.RegisterForCurrentSettingsChanges(r.m_oModel);
  oWithout.UpdateCurrentSettings(r.m_oModel);
  r.m_oModel.ProcessEvent(DM::EVENT_PRINTER_PAPER_IMPORT);
  EXPECT_EQ(recordedreports::CountReports(u"m_pApplicationFeatureServicesBase"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"NamedPaperImportEventHandler::GetBestMatchPageSize"), 1u);
  EXPECT_EQ(r.Option(ImportRig::Effective(ImportRig::Entry(false, 0), MV::kMediaSizeOption)), kU);
}

}  // namespace namedpaperimporttests
