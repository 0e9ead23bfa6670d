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
#include "DataModelVocabulary.h"
#include "DimensionValue.h"
#include "EventNotification.h"
#include "MediaSizeTestRig.h"
#include "NamedPaperImportEventHandler.h"
#include "NamedPaperItem.h"
#include "OptionValue.h"
#include "RecordedReports.h"

namespace namedpaperimporttests {

using namespace mediasizetests;

// Stand for values a stock file brought that the dictionaries did not know;
// the rig defines them at run time.
constexpr DM::tagValueEnum kUserColour = static_cast<DM::tagValueEnum>(-1);
// These two stand in tables only. Real() exchanges them for the values the rig obtained, and it is
// applied to stored options and to the expected colour and effective type. In the expected hole
// count or recycled fields they would be compared as they are and never match.
constexpr DM::tagValueEnum kUserType = static_cast<DM::tagValueEnum>(-2);

// The imported paper's attributes, as a stock file leaves them.
struct Imported {
  // Every member starts as unspecified, so a test names just the attributes it cares about, and
  // Store() writes nothing for the others.
  DM::tagValueEnum eType = DM::VAL_UNSPECIFIED, eColour = DM::VAL_UNSPECIFIED,
                   ePrePrinted = DM::VAL_UNSPECIFIED, eRecycled = DM::VAL_UNSPECIFIED,
                   eHoles = DM::VAL_UNSPECIFIED;
  DM::tagValueEnum eFront = DM::VAL_UNSPECIFIED, eBack = DM::VAL_UNSPECIFIED;
  int iWidth = -1, iLength = -1;  // thousandths of a millimetre; -1: not given
};

// A model whose printer and user papers may carry every media attribute,
// with the job's media-col offering a few colours and media types.
struct ImportRig : MediaSizeRig {
  // Lays out three places with the same structure: the printer's paper list, the user's paper list
  // and the job. The lists hold the imported papers. The job's media-col says what the device
  // offers, and the standard settings give the defaults an attribute falls back to. The two flags
  // each add a single feature, so a pair of cases that differs in one flag shows the effect of
  // that feature alone.
  explicit ImportRig(bool fPaperCatalog = false, bool fHoleCount = true) {
    const SettingIdentifier koPrinterList(DM::FEAT_MEDIA_COL_DATABASE);
    const SettingIdentifier koUserCol(DataModelIds::FEAT_USER_PAPER_COL);
    const SettingIdentifier koUserList(koUserCol, DM::FEAT_MEDIA_COL_DATABASE);
    if (fPaperCatalog)
      Support(SettingIdentifier(),
              {DM::FEAT_MEDIA_COL_DATABASE, 569, DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, 2465});
    else
      Support(SettingIdentifier(),
              {DM::FEAT_MEDIA_COL_DATABASE, 569, DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL});
    Support(koUserCol, {DM::FEAT_MEDIA_COL_DATABASE});
    // The empty identifier at the end of the list means the job itself.
    for (const SettingIdentifier& kroList : {koPrinterList, koUserList, SettingIdentifier()}) {
      // The job's two collections were already made supported above, so this is needed only for
      // the paper lists.
      if (!kroList.IsFeatJob()) Support(kroList, {DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL});
      const SettingIdentifier koMediaCol(kroList, DM::FEAT_MEDIA_COL);
      // The two branches differ in the hole count alone. Store() can still write a hole count
      // where it is unsupported, which is how the test gets one that has to be cleared.
      if (fHoleCount)
        Support(koMediaCol,
                {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_COLOR, DM::FEAT_MEDIA_PRE_PRINTED,
                 DM::FEAT_MEDIA_RECYCLED, DM::FEAT_MEDIA_FRONT_COATING, DM::FEAT_MEDIA_BACK_COATING,
                 DM::FEAT_MEDIA_SIDES_COATED, DM::FEAT_MEDIA_COATING,
                 DM::FEAT_MEDIA_WEIGHT_OPTION, DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_HOLE_COUNT});
      else
        Support(
            koMediaCol,
            {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_COLOR, DM::FEAT_MEDIA_PRE_PRINTED, DM::FEAT_MEDIA_RECYCLED,
             DM::FEAT_MEDIA_FRONT_COATING, DM::FEAT_MEDIA_BACK_COATING, DM::FEAT_MEDIA_SIDES_COATED,
             DM::FEAT_MEDIA_COATING, DM::FEAT_MEDIA_WEIGHT_OPTION, DM::FEAT_MEDIA_SIZE});
      Support(SettingIdentifier(kroList, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE),
              {DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION});
      Support(SettingIdentifier(kroList, DM::FEAT_EFFECTIVE_COL), {DM::FEAT_MEDIA_COL});
      Support(SettingIdentifier(kroList, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
              {DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_TYPE});
    }
    // From here on the values offered are given for the job's media-col and not for the paper
    // lists. White and yellow are the only colours offered, so a pink paper has to change colour
    // on reconciliation while a yellow one keeps its own.
    ICapabilitiesIntegrator& ro = m_oModel.m_oCapabilities;
    ro.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR),
                            {ValueId(DM::VAL_MEDIA_COLOR_WHITE), ValueId(DM::VAL_MEDIA_COLOR_YELLOW)}, false);
    ro.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
                            {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), ValueId(DM::VAL_MEDIA_TYPE_CARDSTOCK)}, false);
    const auto kfnOffer = [&ro](DM::tagFeatureEnum eMember, const std::vector<ValueId>& krvValues) {
      ro.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, eMember), krvValues, false);
    };
    kfnOffer(DM::FEAT_MEDIA_PRE_PRINTED, {ValueId(DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED)});
    kfnOffer(DM::FEAT_MEDIA_RECYCLED, {ValueId(DM::VAL_MEDIA_RECYCLED_STANDARD), ValueId(DM::VAL_MEDIA_RECYCLED_NONE)});
    kfnOffer(DM::FEAT_MEDIA_HOLE_COUNT, {ValueId(DM::VAL_MEDIA_HOLE_COUNT_3)});
    // All three coating features are offered the front coating's values. The tests can therefore
    // compare the back coating and the overall coating with the same constants.
    for (DM::tagFeatureEnum e :
         {DM::FEAT_MEDIA_FRONT_COATING, DM::FEAT_MEDIA_BACK_COATING, DM::FEAT_MEDIA_COATING})
      kfnOffer(e, {ValueId(DM::VAL_MEDIA_FRONT_COATING_NONE), ValueId(DM::VAL_MEDIA_FRONT_COATING_MATTE), ValueId(DM::VAL_MEDIA_FRONT_COATING_GLOSSY)});
    kfnOffer(DM::FEAT_MEDIA_SIDES_COATED,
             {ValueId(DM::VAL_MEDIA_SIDES_COATED_UNCOATED), ValueId(DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED), ValueId(DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED)});
    kfnOffer(DM::FEAT_MEDIA_WEIGHT_OPTION, {ValueId(DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT)});
    ro.AddOptionsCapability(
        SettingIdentifier(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
                          DM::FEAT_MEDIA_SIZE_OPTION),
        {ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)}, false);
    // White and stationery are the defaults meant in the case tables: a paper whose colour or type
    // is missing or not offered ends with these.
    m_oModel.m_oStandard.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR),
                                  OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(DM::VAL_MEDIA_COLOR_WHITE))));
    m_oModel.m_oStandard.SetValue(
        SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
        OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(DM::VAL_MEDIA_TYPE_STATIONERY))));
    // The two values exist only once this rig has defined them, so their enums are read back and
    // kept for Real().
    m_eUserColour =
        ro.GetOrDefineValue(FeatureId(DM::FEAT_MEDIA_COLOR), CXString(u"sunset"), nullptr).GetValueEnum();
    m_eUserType =
        ro.GetOrDefineValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"heavy gloss"), nullptr).GetValueEnum();
  }
  // The value a table names.
  DM::tagValueEnum Real(DM::tagValueEnum e) const {
    // Any value other than the two placeholders passes through unchanged, so the call can be
    // applied to a whole table.
    return e == kUserColour ? m_eUserColour : e == kUserType ? m_eUserType : e;
  }
  // Tests store their papers first, then call this, then send the import event. The handler thus
  // finds the papers already present, and what the event changes can be told apart from the import
  // itself.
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
    return SettingIdentifier(kroEntry, DM::FEAT_MEDIA_COL, e);
  }
  // Leads to the derived side of a paper: its size option and effective media type are found here,
  // while Member() reaches the attributes as they were imported.
  static SettingIdentifier Effective(const SettingIdentifier& kroEntry, DM::tagFeatureEnum e) {
    return SettingIdentifier(SettingIdentifier(kroEntry, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL), e);
  }
  static SettingIdentifier Side(const SettingIdentifier& kroEntry, DM::tagFeatureEnum e) {
    return SettingIdentifier(SettingIdentifier(kroEntry, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE), e);
  }
  // The paper as the import writes it, straight into the store.
  void Store(const SettingIdentifier& kroEntry, const Imported& kro) {
    const std::pair<DM::tagFeatureEnum, DM::tagValueEnum> kaOptions[] = {
        {DM::FEAT_MEDIA_TYPE, kro.eType},
        {DM::FEAT_MEDIA_COLOR, kro.eColour},
        {DM::FEAT_MEDIA_PRE_PRINTED, kro.ePrePrinted},
        {DM::FEAT_MEDIA_RECYCLED, kro.eRecycled},
        {DM::FEAT_MEDIA_HOLE_COUNT, kro.eHoles},
        {DM::FEAT_MEDIA_FRONT_COATING, kro.eFront},
        {DM::FEAT_MEDIA_BACK_COATING, kro.eBack},
        {DM::FEAT_MEDIA_WEIGHT_OPTION, DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT}};
    // An unspecified attribute gets no entry at all, which is different from storing an entry that
    // says "unspecified".
    for (const auto& kr : kaOptions)
      if (kr.second != DM::VAL_UNSPECIFIED)
        m_oModel.m_oCurrent.SetValue(Member(kroEntry, kr.first),
                                     OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(Real(kr.second)))));
    // Width and length are written separately, so a paper can be given one without the other.
    if (kro.iWidth >= 0)
      m_oModel.m_oCurrent.SetValue(Side(kroEntry, DM::FEAT_X_DIMENSION),
                                   OdqUniquePtr<AttributeValue>(new DimensionValue(Thousandths(kro.iWidth))));
    if (kro.iLength >= 0)
      m_oModel.m_oCurrent.SetValue(
          Side(kroEntry, DM::FEAT_Y_DIMENSION),
          OdqUniquePtr<AttributeValue>(new DimensionValue(Thousandths(kro.iLength))));
  }
  unsigned int Papers(bool fUserPaper) {
    return m_oModel.m_oCurrent.GetNumberOfChildren(NamedPaperItem::GetListFeatureIdWithContext(fUserPaper));
  }

  // The services belong to the base class, so they are built before this handler and destroyed
  // after it.
  NamedPaperImportEventHandler m_oHandler{&m_oServices};
  DM::tagValueEnum m_eUserColour = DM::VAL_UNSPECIFIED, m_eUserType = DM::VAL_UNSPECIFIED;
};

// What a completion leaves of one paper.
struct Completed {
  DM::tagValueEnum eColour, eHoles, eRecycled, eEffectiveType;
};

// The type is taken from the effective collection and the other three from the paper itself. The
// imported type is not read back, so these tests say nothing about it.
Completed Read(ImportRig& r, const SettingIdentifier& kroEntry) {
  return {r.Option(ImportRig::Member(kroEntry, DM::FEAT_MEDIA_COLOR)),
          r.Option(ImportRig::Member(kroEntry, DM::FEAT_MEDIA_HOLE_COUNT)),
          r.Option(ImportRig::Member(kroEntry, DM::FEAT_MEDIA_RECYCLED)),
          r.Option(ImportRig::Effective(kroEntry, DM::FEAT_MEDIA_TYPE))};
}

// Only the colour and the effective type may hold a placeholder, so only these two are translated
// before the comparison.
void ExpectCompleted(const ImportRig& r, const Completed& kroGot, const Completed& kroExpected) {
  EXPECT_EQ(kroGot.eColour, r.Real(kroExpected.eColour));
  EXPECT_EQ(kroGot.eHoles, kroExpected.eHoles);
  EXPECT_EQ(kroGot.eRecycled, kroExpected.eRecycled);
  EXPECT_EQ(kroGot.eEffectiveType, r.Real(kroExpected.eEffectiveType));
}

class NamedPaperImportEventHandlerTest : public recordedreports::RecordingTest {};

// The overall coating copies the front, except when front and back are both "none"; then it stays
// unspecified. The number of sides is unspecified if neither is given, "uncoated" if both are
// "none" and "two-sided" if both carry a real coating. Every other mixture is "one-sided", even a
// front of "none" with no back given.
TEST_F(NamedPaperImportEventHandlerTest, TheSidesCoatedAndTheCoatingFollowTheFrontAndBackCoatings) {
  const struct Case {
    DM::tagValueEnum eFront, eBack, eSides, eCoating;
  } kaCases[] = {
      {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED},
      {DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_FRONT_COATING_NONE, DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED, DM::VAL_UNSPECIFIED},
      {DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_FRONT_COATING_MATTE, DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED, DM::VAL_UNSPECIFIED},
      {DM::VAL_MEDIA_FRONT_COATING_NONE, DM::VAL_MEDIA_FRONT_COATING_NONE, DM::VAL_MEDIA_SIDES_COATED_UNCOATED, DM::VAL_UNSPECIFIED},
      {DM::VAL_MEDIA_FRONT_COATING_NONE, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED, DM::VAL_MEDIA_FRONT_COATING_NONE},
      {DM::VAL_MEDIA_FRONT_COATING_NONE, DM::VAL_MEDIA_FRONT_COATING_MATTE, DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED, DM::VAL_MEDIA_FRONT_COATING_NONE},
      {DM::VAL_MEDIA_FRONT_COATING_GLOSSY, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED, DM::VAL_MEDIA_FRONT_COATING_GLOSSY},
      {DM::VAL_MEDIA_FRONT_COATING_GLOSSY, DM::VAL_MEDIA_FRONT_COATING_NONE, DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED, DM::VAL_MEDIA_FRONT_COATING_GLOSSY},
      {DM::VAL_MEDIA_FRONT_COATING_GLOSSY, DM::VAL_MEDIA_FRONT_COATING_MATTE, DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED, DM::VAL_MEDIA_FRONT_COATING_GLOSSY},
  };
  ImportRig r;
  ASSERT_TRUE(r.RootEntered());
  // Each case becomes one paper of the same printer list, with the case's number as its index, so
  // a single import event completes them all. The loop after the event finds each paper again by
  // that index.
  for (unsigned int ui = 0; ui < std::size(kaCases); ++ui)
    r.Store(ImportRig::Entry(false, ui), Imported{.eFront = kaCases[ui].eFront, .eBack = kaCases[ui].eBack});
  r.StartUp();
  r.m_oModel.ProcessEvent(DM::EVENT_PRINTER_PAPER_IMPORT);
  for (unsigned int ui = 0; ui < std::size(kaCases); ++ui) {
    const Case& c = kaCases[ui];
    SCOPED_TRACE(std::to_string(c.eFront) + " / " + std::to_string(c.eBack));
    const SettingIdentifier koEntry = ImportRig::Entry(false, ui);
    // For glossy in front and matte behind this gives "two-sided" with a glossy coating; the matte
    // back is counted but does not appear in the summary.
    EXPECT_EQ(r.Option(ImportRig::Member(koEntry, DM::FEAT_MEDIA_SIDES_COATED)), c.eSides);
    EXPECT_EQ(r.Option(ImportRig::Member(koEntry, DM::FEAT_MEDIA_COATING)), c.eCoating);
    // The weight option is always cleared; the side coatings stay.
    EXPECT_EQ(r.Option(ImportRig::Member(koEntry, DM::FEAT_MEDIA_WEIGHT_OPTION)), DM::VAL_UNSPECIFIED);
    EXPECT_EQ(r.Option(ImportRig::Member(koEntry, DM::FEAT_MEDIA_FRONT_COATING)), c.eFront);
    EXPECT_EQ(r.Option(ImportRig::Member(koEntry, DM::FEAT_MEDIA_BACK_COATING)), c.eBack);
  }
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

// One paper imported into a device with or without the paper catalogue and
// hole counts, and what each form of completion leaves of it.
struct PaperCase {
  // The same imported paper is judged twice, once by each test below, so a new case needs both
  // expectations filled in. The two results often differ: a pink paper turns white when reconciled
  // and stays pink when stored as it came.
  const char* pszWhat;
  bool fPaperCatalog, fHoleCount;
  Imported oPaper;
  Completed oReconciled;  // the import handler
  Completed oAsStored;    // the media handler's streamlined form
};

// The results are listed as colour, hole count, recycled and effective type. When reconciled,
// pre-printed outweighs recycled, and both outweigh the type: pre-printed cardstock counts as
// pre-printed stationery, recycled cardstock as recycled stationery. In the streamlined form a
// given type wins, so both remain cardstock, and the two marks decide only when there is no type.
// A missing colour becomes white in the first form and stays missing in the second. A recycled
// value of "none" is cleared in the first and kept in the second.
const PaperCase kaPaperCases[] = {
    {"an offered colour stays",
     false,
     true,
     {.eType = DM::VAL_MEDIA_TYPE_CARDSTOCK, .eColour = DM::VAL_MEDIA_COLOR_YELLOW},
     {DM::VAL_MEDIA_COLOR_YELLOW, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK},
     {DM::VAL_MEDIA_COLOR_YELLOW, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK}},
    {"a colour not offered becomes the default",
     false,
     true,
     {.eType = DM::VAL_MEDIA_TYPE_CARDSTOCK, .eColour = DM::VAL_MEDIA_COLOR_PINK},
     {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK},
     {DM::VAL_MEDIA_COLOR_PINK, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK}},
    {"a user's colour and type stay without a paper catalogue",
     false,
     true,
     {.eType = kUserType, .eColour = kUserColour},
     {kUserColour, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, kUserType},
     {kUserColour, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, kUserType}},
    {"with a paper catalogue they become the defaults",
     true,
     true,
     {.eType = kUserType, .eColour = kUserColour},
     {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY},
     {kUserColour, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, kUserType}},
    {"with a paper catalogue an offered colour stays",
     true,
     true,
     {.eColour = DM::VAL_MEDIA_COLOR_YELLOW},
     {DM::VAL_MEDIA_COLOR_YELLOW, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY},
     {DM::VAL_MEDIA_COLOR_YELLOW, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED}},
    {"hole count kept where supported",
     false,
     true,
     {.eType = DM::VAL_MEDIA_TYPE_CARDSTOCK, .eHoles = DM::VAL_MEDIA_HOLE_COUNT_3},
     {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_MEDIA_HOLE_COUNT_3, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK},
     {DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_HOLE_COUNT_3, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK}},
    {"hole count cleared where unsupported",
     false,
     false,
     {.eType = DM::VAL_MEDIA_TYPE_CARDSTOCK, .eHoles = DM::VAL_MEDIA_HOLE_COUNT_3},
     {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK},
     {DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_HOLE_COUNT_3, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK}},
    {"pre-printed wins over recycled and the type",
     false,
     true,
     {.eType = DM::VAL_MEDIA_TYPE_CARDSTOCK,
      .ePrePrinted = DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED,
      .eRecycled = DM::VAL_MEDIA_RECYCLED_STANDARD},
     {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_RECYCLED_STANDARD, DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED},
     {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_RECYCLED_STANDARD, DM::VAL_MEDIA_TYPE_CARDSTOCK}},
    {"stationery pre-printed",
     false,
     true,
     {.eType = DM::VAL_MEDIA_TYPE_STATIONERY, .ePrePrinted = DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED},
     {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED},
     {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY}},
    {"recycled standard",
     false,
     true,
     {.eType = DM::VAL_MEDIA_TYPE_CARDSTOCK, .eRecycled = DM::VAL_MEDIA_RECYCLED_STANDARD},
     {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_RECYCLED_STANDARD, DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED},
     {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_RECYCLED_STANDARD, DM::VAL_MEDIA_TYPE_CARDSTOCK}},
    {"pre-printed without a type",
     false,
     true,
     {.ePrePrinted = DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED},
     {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED},
     {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED}},
    {"recycled without a type",
     false,
     true,
     {.eRecycled = DM::VAL_MEDIA_RECYCLED_STANDARD},
     {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_RECYCLED_STANDARD, DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED},
     {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_RECYCLED_STANDARD, DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED}},
    {"recycled none is cleared, the type stays",
     false,
     true,
     {.eType = DM::VAL_MEDIA_TYPE_CARDSTOCK, .eRecycled = DM::VAL_MEDIA_RECYCLED_NONE},
     {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK},
     {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_RECYCLED_NONE, DM::VAL_MEDIA_TYPE_CARDSTOCK}},
    {"no type: the default",
     false,
     true,
     {},
     {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY},
     {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED}},
    {"a type not offered: the default",
     false,
     true,
     {.eType = DM::VAL_MEDIA_TYPE_LABELS},
     {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY},
     {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_LABELS}},
};

// Run-time values enter the dictionaries of the thread that makes them: each
// rig lives on a thread of its own.
TEST_F(NamedPaperImportEventHandlerTest, EachPaperIsReconciledWithTheDevice) {
  for (const PaperCase& c : kaPaperCases) {
    SCOPED_TRACE(c.pszWhat);
    // The ASSERT inside leaves just this function, so a rig that fails to start spoils its own
    // case and the loop continues with the next.
    recordedreports::OnNewThread([&c] {
      ImportRig r(c.fPaperCatalog, c.fHoleCount);
      ASSERT_TRUE(r.RootEntered());
      // The paper goes into the user's list here, and the event below is the matching one; the
      // printer's event would leave it untouched.
      r.Store(ImportRig::Entry(true, 0), c.oPaper);
      r.StartUp();
      r.m_oModel.ProcessEvent(DM::EVENT_USER_PAPER_IMPORT);
      ExpectCompleted(r, Read(r, ImportRig::Entry(true, 0)), c.oReconciled);
    });
  }
  // Falling back to a default is ordinary work for the handler, so none of the cases may leave a
  // failure report behind.
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

// Calls the completion directly. The rig's handler is never started and no event is sent, so the
// results come from this one call.
TEST_F(NamedPaperImportEventHandlerTest, TheStreamlinedFormLeavesTheAttributesAsImported) {
  for (const PaperCase& c : kaPaperCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::OnNewThread([&c] {
      ImportRig r(c.fPaperCatalog, c.fHoleCount);
      ASSERT_TRUE(r.RootEntered());
      r.Store(ImportRig::Entry(false, 0), c.oPaper);
      // The flag is true for the printer's list, whereas Entry() takes false for the same list.
      // The function passed in answers every size request with an empty page size; the cases give
      // no width or length, so the tests make no statement about sizes here.
      NamedPaperImportEventHandler::CompleteImportedPapers(
          r.m_oModel, true, NamedPaperImportEventHandler::IMPORT_AS_STORED,
          [](const Dimension&, const Dimension&, const ValueId&) { return PageSize(); });
      ExpectCompleted(r, Read(r, ImportRig::Entry(false, 0)), c.oAsStored);
    });
  }
}

// The width decides whether a size is looked up. With 210000 by 297000 the service is asked once
// and the answer is A4. With a length of 297000 alone, or no sides at all, it is not asked and the
// size option stays unspecified.
TEST_F(NamedPaperImportEventHandlerTest, APaperWithAWidthGetsTheBestMatchingSizeAndOneWithoutGetsNone) {
  const struct Case {
    const char* pszWhat;
    int iWidth, iLength;
    DM::tagValueEnum eSize;
    std::vector<std::string> vAsked;
  } kaCases[] = {
      {"A4's sides",
       210000,
       297000,
       DM::VAL_MEDIA_SIZE_OPTION_ISO_A4,
       {"GetBestMatchPageSize(210000, 297000, 6822, false, null)"}},
      {"a length alone", -1, 297000, DM::VAL_UNSPECIFIED, {}},
      {"no sides", -1, -1, DM::VAL_UNSPECIFIED, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    ImportRig r;
    ASSERT_TRUE(r.RootEntered());
    const SettingIdentifier koEntry = ImportRig::Entry(false, 0);
    r.Store(koEntry, Imported{.eType = DM::VAL_MEDIA_TYPE_CARDSTOCK, .iWidth = c.iWidth, .iLength = c.iLength});
    // The rig offers A4 in the job's effective collection only, so the paper's own entry is given
    // the same offer here.
    r.m_oModel.m_oCapabilities.AddOptionsCapability(
        ImportRig::Effective(koEntry, DM::FEAT_MEDIA_SIZE_OPTION), {ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)},
        false);
    r.StartUp();
    // Start-up may have asked the services too, so earlier calls are dropped and only those caused
    // by the event are compared.
    r.m_oServices.ClearCalls();
    r.m_oModel.ProcessEvent(DM::EVENT_PRINTER_PAPER_IMPORT);
    std::vector<std::string> vAsked;
    // The services log all kinds of calls. A search from position 0 that returns 0 means the text
    // begins with the name, so calls of other methods are passed over.
    for (const std::string& krs : r.m_oServices.Calls())
      if (krs.rfind("GetBestMatchPageSize", 0) == 0) vAsked.push_back(krs);
    EXPECT_EQ(vAsked, c.vAsked);
    EXPECT_EQ(r.Option(ImportRig::Effective(koEntry, DM::FEAT_MEDIA_SIZE_OPTION)), c.eSize);
  }
}

// Both lists hold two papers with "none" on front and back, so a completed paper is easy to tell:
// its sides become "uncoated" and its weight option is cleared. An untouched paper has no sides
// value and is still "light". Two papers in each list show that a completion goes beyond the first
// entry.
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
        r.Store(ImportRig::Entry(fUser, ui),
                Imported{.eFront = DM::VAL_MEDIA_FRONT_COATING_NONE, .eBack = DM::VAL_MEDIA_FRONT_COATING_NONE});
    r.StartUp();
    r.m_oModel.ProcessEvent(c.eEvent);
    for (bool fUser : {false, true}) {
      const bool kfCompleted = fUser ? c.fUserCompleted : c.fPrinterCompleted;
      // Completing a list must neither add nor remove papers, and that includes the list the event
      // was not meant for.
      EXPECT_EQ(r.Papers(fUser), 2u);
      for (unsigned int ui = 0; ui < 2; ++ui) {
        const SettingIdentifier koEntry = ImportRig::Entry(fUser, ui);
        EXPECT_EQ(r.Option(ImportRig::Member(koEntry, DM::FEAT_MEDIA_SIDES_COATED)),
                  kfCompleted ? DM::VAL_MEDIA_SIDES_COATED_UNCOATED : DM::VAL_UNSPECIFIED);
        EXPECT_EQ(r.Option(ImportRig::Member(koEntry, DM::FEAT_MEDIA_WEIGHT_OPTION)),
                  kfCompleted ? DM::VAL_UNSPECIFIED : DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT);
      }
    }
  }
}

// Both events are sent with nothing stored. Besides the two counts, the user paper collection is
// checked for children, because a handler that touched an entry at index 0 could leave an empty
// branch behind.
TEST_F(NamedPaperImportEventHandlerTest, AnEmptyListGainsNoPaper) {
  ImportRig r;
  ASSERT_TRUE(r.RootEntered());
  r.StartUp();
  r.m_oModel.ProcessEvent(DM::EVENT_PRINTER_PAPER_IMPORT);
  r.m_oModel.ProcessEvent(DM::EVENT_USER_PAPER_IMPORT);
  EXPECT_EQ(r.Papers(false), 0u);
  EXPECT_EQ(r.Papers(true), 0u);
  EXPECT_FALSE(r.m_oModel.m_oCurrent.GetNumberOfChildren(SettingIdentifier(DataModelIds::FEAT_USER_PAPER_COL)) > 0);
}

// The rig's own handler is left unstarted, so the one built without services is the only one to
// react and each report is expected exactly once. The paper needs a width, since without one no
// size would be looked up and the missing services would not be noticed.
TEST_F(NamedPaperImportEventHandlerTest, WithoutApplicationServicesAPaperWithAWidthIsReported) {
  ImportRig r;
  ASSERT_TRUE(r.RootEntered());
  // Declared after the rig and so destroyed before it, while the model it registers with still
  // exists.
  NamedPaperImportEventHandler oWithout(nullptr);
  r.Store(ImportRig::Entry(false, 0), Imported{.iWidth = 210000, .iLength = 297000});
  oWithout.RegisterForCurrentSettingsChanges(r.m_oModel);
  oWithout.UpdateCurrentSettings(r.m_oModel);
  r.m_oModel.ProcessEvent(DM::EVENT_PRINTER_PAPER_IMPORT);
  // The first text names the pointer that was null and the second the method that needed it.
  // Renaming either in the handler means changing these expectations too.
  EXPECT_EQ(recordedreports::CountReports(u"m_pApplicationFeatureServicesBase"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"NamedPaperImportEventHandler::GetBestMatchPageSize"), 1u);
  // The failed lookup leaves the size option unspecified and does not stop the event from being
  // handled.
  EXPECT_EQ(r.Option(ImportRig::Effective(ImportRig::Entry(false, 0), DM::FEAT_MEDIA_SIZE_OPTION)),
            DM::VAL_UNSPECIFIED);
}

}  // namespace namedpaperimporttests
