// The staple, punch and Z-fold panel of finishers that do both.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "DataModelVocabulary.h"
#include "UIComboBoxMolecule.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIMultiFinishingMolecule.h"
#include "UIRadioBaseMolecule.h"
#include "UIServices.h"

namespace {

using namespace handlertest;

// The panel's descriptor: three combos and the 23 radios (main and four
// subsets for 1-staple and each punch kind), each radio offering its values.
struct MfDescriptor {
  // Builds from the bottom up: options, then the combos and radios pointing into them, then
  // controls, then child records. The links are raw addresses into the vectors, so a vector must
  // not grow once a later one points into it.
  MfDescriptor() {
    vOptions = {{8052, 0, 0, 0, 0, 0, 0}, {8053, 0, 0, 0, 0, 0, 0}, {8054, 0, 0, 0, 0, 0, 0}, {8067, 0, 0, 0, 0, 0, 0},  // staple
                {8055, 0, 0, 0, 0, 0, 0}, {8056, 0, 0, 0, 0, 0, 0}, {8057, 0, 0, 0, 0, 0, 0},                            // punch
                {11056, 0, 0, 0, 0, 0, 0}, {11057, 0, 0, 0, 0, 0, 0}, {9785, 0, 0, 0, 0, 0, 0},                          // z-fold
                {8023, 0, 0, 0, 0, 0, 0}, {8024, 0, 0, 0, 0, 0, 0}, {8025, 0, 0, 0, 0, 0, 0}, {8026, 0, 0, 0, 0, 0, 0},  // 1-staple
                {8031, 0, 0, 0, 0, 0, 0}, {10242, 0, 0, 0, 0, 0, 0}, {8027, 0, 0, 0, 0, 0, 0},                           // 2, 4, centre
                {8035, 0, 0, 0, 0, 0, 0}, {8036, 0, 0, 0, 0, 0, 0}, {8037, 0, 0, 0, 0, 0, 0}, {8038, 0, 0, 0, 0, 0, 0}}; // holes
    // The combos are slices of vOptions: four staple kinds from index 0, three punch kinds from 4,
    // three Z-fold values from 7. Inserting an option shifts the slices after it, here and in the
    // radios below.
    vCombos = {{&vOptions[0], 4, 0, 0, 0, 0}, {&vOptions[4], 3, 0, 0, 0, 0}, {&vOptions[7], 3, 0, 0, 0, 0}};
    vRadios = {{&vOptions[10], 4, 10, 0, 0, 0, -1, 0}, {&vOptions[14], 1, 10, 0, 0, 0, -1, 0},
               {&vOptions[15], 1, 10, 0, 0, 0, -1, 0}, {&vOptions[16], 1, 10, 0, 0, 0, -1, 0},
               {&vOptions[17], 4, 10, 0, 0, 0, -1, 0}};
    vControls.reserve(32);
    auto add = [this](int iKind, int iControlKind, int iFeature, const void* p) {
      vControls.push_back(UIControlRecord{iControlKind, static_cast<UIFeatureReference>(iFeature), p});
      vKinds.push_back(iKind);
    };
    add(5, 1, DataModelIds::FEAT_UI_FINSHING_MULTI_STAPLE, &vCombos[0]);
    add(5, 1, DataModelIds::FEAT_UI_FINSHING_MULTI_PUNCH, &vCombos[1]);
    // Five radios share one feature, so only their order tells them apart: the first is the main
    // radio and the next four are subsets 1 to 4. All five offer the full list here, unlike those
    // of the real definition.
    for (int i = 0; i < 5; ++i) add(202, 3, DataModelIds::FEAT_UI_FINSHING_1_STAPLE, &vRadios[0]);
    add(202, 3, DataModelIds::FEAT_UI_FINSHING_2_STAPLES, &vRadios[1]);
    add(202, 3, DataModelIds::FEAT_UI_FINSHING_4_STAPLES, &vRadios[2]);
    add(202, 3, DataModelIds::FEAT_UI_FINSHING_CENTER_STAPLE, &vRadios[3]);
    for (int iFeature : {320, 321, 322})
      for (int i = 0; i < 5; ++i) add(202, 3, iFeature, &vRadios[4]);
    add(5, 1, DataModelIds::FEAT_UI_FINSHING_MULTI_Z_FOLD, &vCombos[2]);
    // Waits until all the controls are added, since it stores their addresses. The result is 2
    // combos, 23 radios and the Z-fold combo, 26 children in all, in the order the definition
    // uses.
    for (size_t i = 0; i < vControls.size(); ++i) {
      UIMoleculeRecord o{vKinds[i], 8, 0, 2, 0, 0, 0, &vControls[i], 1, nullptr, 0, nullptr};
      vChildren.push_back(o);
    }
    oRecord = UIMoleculeRecord{54, 6, 0, 2, 0, 0, 0, nullptr, 0, vChildren.data(), static_cast<int32_t>(vChildren.size()), nullptr};
  }
  std::vector<UIOptionDataRecord> vOptions;
  std::vector<UIComboRecord> vCombos;
  std::vector<UIRadioRecord> vRadios;
  std::vector<UIControlRecord> vControls;
  std::vector<int> vKinds;
  std::vector<UIMoleculeRecord> vChildren;
  UIMoleculeRecord oRecord{};
};

class MfPanel {
 public:
  // The descriptor is the test's own unless a definition record is given.
  // Without fKinds the printer offers neither staple nor punch kinds.
  explicit MfPanel(bool fZFold = true, const UIMoleculeRecord* kpRecord = nullptr, bool fKinds = true) {
    m_oModel.Build([fZFold, fKinds](SourceDataIntegratorInterfaces& r) {
      // Only the support of the two kinds is withheld; their options are still set below. The
      // panel's existence is thus tested on support and not on a missing option list.
      if (fKinds) Supported(r, u"", {u"kvnd-ui-finshing-multi-staple", u"kvnd-ui-finshing-multi-punch"});
      Supported(r, u"", {u"kvnd-ui-finshing-1-staple",
                         u"kvnd-ui-finshing-2-staples", u"kvnd-ui-finshing-4-staples", u"kvnd-ui-finshing-center-staple",
                         u"kvnd-ui-finshing-2-hole-punch", u"kvnd-ui-finshing-3-hole-punch", u"kvnd-ui-finshing-4-hole-punch",
                         u"kvnd-ui-finshing-fold", u"kvnd-effective-col"});
      Supported(r, u"kvnd-effective-col", {u"media-col"});
      Supported(r, u"kvnd-effective-col/media-col", {u"kvnd-media-size-option"});
      NumOptions(r, u"kvnd-effective-col/media-col/kvnd-media-size-option",
                 {DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DataModelIds::VAL_MEDIA_SIZE_OPTION_LEDGER},
                 DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
      NumOptions(r, u"kvnd-ui-finshing-multi-staple",
                 {DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_1, DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_2,
                  DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_CENTER, DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_4},
                 0);
      NumOptions(r, u"kvnd-ui-finshing-multi-punch",
                 {DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_2, DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_3,
                  DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_4},
                 0);
      NumOptions(r, u"kvnd-ui-finshing-1-staple",
                 {DataModelIds::VAL_UI_FINSHING_1_STAPLE_20, DataModelIds::VAL_UI_FINSHING_1_STAPLE_21, DataModelIds::VAL_UI_FINSHING_1_STAPLE_22,
                  DataModelIds::VAL_UI_FINSHING_1_STAPLE_23},
                 0);
      NumOptions(r, u"kvnd-ui-finshing-2-staples", {DataModelIds::VAL_UI_FINSHING_2_STAPLES_28}, 0);
      NumOptions(r, u"kvnd-ui-finshing-4-staples", {DataModelIds::VAL_UI_FINSHING_4_STAPLES_40}, 0);
      NumOptions(r, u"kvnd-ui-finshing-center-staple", {DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_32}, 0);
      // The three punch kinds take the same four position values, which is why the descriptor
      // needs just one punch radio record for them.
      for (const char16_t* psz : {u"kvnd-ui-finshing-2-hole-punch", u"kvnd-ui-finshing-3-hole-punch", u"kvnd-ui-finshing-4-hole-punch"})
        NumOptions(r, psz,
                   {DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93, DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94, DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96,
                    DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_95},
                   0);
      NumOptions(r, u"kvnd-ui-finshing-fold",
                 {DataModelIds::VAL_UI_FINSHING_FOLD_1008, DataModelIds::VAL_UI_FINSHING_FOLD_1011}, 0);
      // Without the Z-fold feature the plain fold feature above stays supported, so the two can be
      // told apart.
      if (fZFold) {
        Supported(r, u"", {u"kvnd-ui-finshing-multi-z-fold"});
        NumOptions(r, u"kvnd-ui-finshing-multi-z-fold",
                   {DataModelIds::VAL_UI_FINSHING_MULTI_Z_FOLD_1008, DataModelIds::VAL_UI_FINSHING_MULTI_Z_FOLD_1011,
                    DataModelIds::VAL_UI_FINSHING_MULTI_Z_FOLD_OFF},
                   0);
      }
    });
    DataModelManager& ro = m_oModel.Model();
    m_apoUpdater = std::make_unique<pickonetest::CountingUpdater>(&ro);
    m_apoData = std::make_unique<UIMoleculeData>(kpRecord != nullptr ? kpRecord : &m_oDescriptor.oRecord);
    m_apo = std::make_unique<UIMultiFinishingMolecule>(_UIMoleculeInitStruct{
        m_apoData.get(), &m_oIds, nullptr, &m_oServices, m_apoUpdater.get(), &ro, nullptr, &m_oModel.Product(),
        ro.GetFeatures(), nullptr});
    // A panel that need not exist is left without a location, windows or activation. Tests with
    // fKinds false may therefore ask it little more than needsToExist().
    if (m_apo->needsToExist() == 0) return;
    // The y of 20 is the base of the row positions checked in the first test.
    m_apo->setLocationAndWidth(POINT{10, 20}, 200);
    m_apo->initialize(m_oPage.hwnd(), m_oPage.font(), m_oPage.font(), nullptr);
    m_apo->activate();
  }
  ~MfPanel() {
    // Mirrors the constructor: only a panel that was activated is deactivated, and that happens
    // while the model, page and services it was given are still alive.
    if (m_apo->needsToExist() != 0) m_apo->deactivate();
    m_apo.reset();
  }
  UIMultiFinishingMolecule& M() { return *m_apo; }
  HandlerModel& Model() { return m_oModel; }
  // A user's choice: the setting and the notification it sends.
  void Choose(const char16_t* psz, int iValue) {
    // The value goes in first, because updateFinishingOptions() gets no argument and has to find
    // the new choice in the model. Calling SetOptionNum on the model alone changes a value without
    // telling the panel, which the tests use to prepare a state.
    m_oModel.SetOptionNum(psz, iValue);
    m_apo->updateFinishingOptions();
  }
  // A null molecule counts as not shown, so a missing subset can be checked like a hidden one.
  static bool Shown(UIMolecule* p) { return p != nullptr && p->isShown(); }

 private:
  MfDescriptor m_oDescriptor;
  HandlerModel m_oModel;
  pickonetest::TestPage m_oPage;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  std::unique_ptr<pickonetest::CountingUpdater> m_apoUpdater;
  std::unique_ptr<UIMoleculeData> m_apoData;
  std::unique_ptr<UIMultiFinishingMolecule> m_apo;
};

using R = UIMultiFinishingMolecule::Radio;

}  // namespace

TEST(UIMultiFinishingMoleculeTest, TheChildrenAreFoundAndPlacedInRows) {
  MfPanel o;
  for (int i = 0; i < R::R_COUNT; ++i) EXPECT_NE(o.M().radio(static_cast<R>(i)), nullptr) << i;
  // Group 0 holds the 1-staple subsets and groups 1 to 3 those of the punch kinds; within a group
  // the index starts at 1.
  for (int g = 0; g < 4; ++g)
    for (int i = 1; i <= 4; ++i) EXPECT_NE(o.M().subset(g, i), nullptr) << g << " " << i;
  // The height is that of the whole panel, with its rows starting 30, 140 and 225 below the top
  // for the staple radios, the punch radios and the Z-fold combo.
  EXPECT_EQ(o.M().getSize().cy, 245);
  EXPECT_EQ(o.M().radio(R::R_1_STAPLE)->getLocation().y, 20 + 30);
  EXPECT_EQ(o.M().radio(R::R_3_HOLE)->getLocation().y, 20 + 140);
  EXPECT_EQ(o.M().zFoldCombo()->getLocation().y, 20 + 225);
  o.M().setLocation(POINT{15, 25});
  // Moving the panel must carry the children along: the top goes from 20 to 25, so the 3-hole
  // radio goes from 160 to 165.
  EXPECT_EQ(o.M().radio(R::R_3_HOLE)->getLocation().y, 25 + 140);
  EXPECT_EQ(o.M().subset(2, 4)->getLocation().x, 15);
}

TEST(UIMultiFinishingMoleculeTest, StapleFirstThenPunchShowsTheFittingSubset) {
  MfPanel o;
  // The order is 0 while nothing is chosen, 1 when the staple came first and 2 when the punch came
  // first. It decides which side keeps its main radio and which one is narrowed to a subset.
  EXPECT_EQ(o.M().selectionOrder(), 0);
  o.Choose(u"kvnd-ui-finshing-multi-staple", DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_1);
  EXPECT_EQ(o.M().selectionOrder(), 1);
  // No position was set by the test; choosing the 1-staple kind alone made the panel fill in the
  // first one.
  EXPECT_EQ(o.Model().Option(u"kvnd-ui-finshing-1-staple"), 8023);
  EXPECT_TRUE(MfPanel::Shown(o.M().radio(R::R_1_STAPLE)));
  // Each staple position gives the 2-hole position its pair.
  const struct {
    // iIndex is the subset that has to appear and iHole the position filled in from its pair. The
    // first three staple positions get the first value of the pair, but 8026 gets 8038, the second
    // value of subset 4.
    int iStaple, iIndex, iHole;
  } kaCases[] = {{8023, 1, 8035}, {8024, 2, 8035}, {8025, 3, 8036}, {8026, 4, 8038}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iStaple);
    // Cleared without a notification, so the hole position read at the end of the round was filled
    // in by the panel and is not left from the round before. From the second round on the punch
    // kind is still chosen, so the staple position changes under an existing punch.
    o.Model().SetOptionNum(u"kvnd-ui-finshing-2-hole-punch", DataModelIds::VAL_UNSPECIFIED);
    o.Choose(u"kvnd-ui-finshing-1-staple", k.iStaple);
    o.Choose(u"kvnd-ui-finshing-multi-punch", DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_2);
    EXPECT_EQ(o.M().selectionOrder(), 1);
    // The main 2-hole radio gives way to exactly one of its subsets, since the punch came second.
    EXPECT_FALSE(MfPanel::Shown(o.M().radio(R::R_2_HOLE)));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(MfPanel::Shown(o.M().subset(1, i)), i == k.iIndex) << i;
    EXPECT_EQ(o.Model().Option(u"kvnd-ui-finshing-2-hole-punch"), k.iHole);
  }
  // Clearing the punch keeps staple first; clearing both leaves no order.
  o.Choose(u"kvnd-ui-finshing-multi-punch", DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(o.M().selectionOrder(), 1);
  o.Choose(u"kvnd-ui-finshing-multi-staple", DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(o.M().selectionOrder(), 0);
}

TEST(UIMultiFinishingMoleculeTest, PunchFirstMakesTheStapleFollowThePunchPosition) {
  const struct {
    // Seen from the punch side, the staple gets the first value of its pair in all four cases:
    // hole 8038 shows subset 4, whose pair is 8025 and 8026, and 8025 is taken.
    int iHole, iIndex, iStaple;
  } kaCases[] = {{8035, 1, 8023}, {8036, 2, 8023}, {8037, 3, 8024}, {8038, 4, 8025}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iHole);
    // Each round needs a new panel, because an order once set stays while either kind is still
    // chosen and the punch must come first again.
    MfPanel o;
    o.Choose(u"kvnd-ui-finshing-multi-punch", DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_3);
    EXPECT_EQ(o.M().selectionOrder(), 2);
    EXPECT_EQ(o.Model().Option(u"kvnd-ui-finshing-3-hole-punch"), 8035);
    o.Choose(u"kvnd-ui-finshing-3-hole-punch", k.iHole);
    o.Choose(u"kvnd-ui-finshing-multi-staple", DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_1);
    // Adding the staple must not turn the order round: the punch keeps its main radio and the
    // staple is the side that shows a subset.
    EXPECT_EQ(o.M().selectionOrder(), 2);
    EXPECT_TRUE(MfPanel::Shown(o.M().radio(R::R_3_HOLE)));
    EXPECT_FALSE(MfPanel::Shown(o.M().radio(R::R_1_STAPLE)));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(MfPanel::Shown(o.M().subset(0, i)), i == k.iIndex) << i;
    EXPECT_EQ(o.Model().Option(u"kvnd-ui-finshing-1-staple"), k.iStaple);
  }
}

TEST(UIMultiFinishingMoleculeTest, ACentreStapleDoesNotFitAThreeHolePunch) {
  {
    MfPanel o;
    o.Choose(u"kvnd-ui-finshing-multi-punch", DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_3);
    o.Choose(u"kvnd-ui-finshing-multi-staple", DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_CENTER);
    // The punch came first, so the centre staple is the one that loses its radio, and no 1-staple
    // subset steps in for it.
    EXPECT_FALSE(MfPanel::Shown(o.M().radio(R::R_CENTER)));
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(MfPanel::Shown(o.M().subset(0, i)));
  }
  MfPanel o;
  // The same two choices in the other order: now the centre staple keeps its radio and the 3-hole
  // radio is the one hidden. Whichever came second gives way.
  o.Choose(u"kvnd-ui-finshing-multi-staple", DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_CENTER);
  EXPECT_EQ(o.Model().Option(u"kvnd-ui-finshing-center-staple"), 8027);
  o.Choose(u"kvnd-ui-finshing-multi-punch", DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_3);
  EXPECT_TRUE(MfPanel::Shown(o.M().radio(R::R_CENTER)));
  EXPECT_FALSE(MfPanel::Shown(o.M().radio(R::R_3_HOLE)));
}

TEST(UIMultiFinishingMoleculeTest, TheZFoldSetsTheFoldUnlessLargePaperHasNoPosition) {
  const struct {
    // On size 6430 the Z-fold values 11056 and 11057 give folds 8046 and 8047. On 6431 the fold is
    // set only if a staple was chosen as well. 5001 is what the fold reads when the panel has not
    // set it, as the last case with Z-fold off shows.
    int iZFold, iSize;
    bool fStaple;
    int iFold;
  } kaCases[] = {{11056, 6430, false, 8046}, {11057, 6430, false, 8047}, {11056, 6431, false, 5001},
                 {11056, 6431, true, 8046},  {9785, 6430, false, 5001}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.iZFold << " " << k.iSize << " " << k.fStaple);
    MfPanel o;
    o.Model().SetOptionNum(u"kvnd-effective-col/media-col/kvnd-media-size-option", k.iSize);
    // Has to come before the Z-fold choice: picking the 1-staple kind fills in a staple position,
    // and that position is what lets the fold through on size 6431.
    if (k.fStaple) o.Choose(u"kvnd-ui-finshing-multi-staple", DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_1);
    o.Choose(u"kvnd-ui-finshing-multi-z-fold", k.iZFold);
    EXPECT_EQ(o.Model().Option(u"kvnd-ui-finshing-fold"), k.iFold);
    // The combo stays visible even where its choice sets no fold.
    EXPECT_TRUE(MfPanel::Shown(o.M().zFoldCombo()));
  }
}

// The definition's two panels: staple and punch combos, each under its
// label, the 23 radios with their positions, the Z-fold combo last in the
// one variant; built from them, the panel finds every child and keeps
// staple and punch together.
TEST(UIMultiFinishingMoleculeTest, TheDefinitionsPanelsWorkAsTheirRecordsSay) {
  for (const char* pszName : {"mol_multi_finishing_z_fold", "mol_multi_finishing"}) {
    SCOPED_TRACE(pszName);
    const bool kfZFold = std::string(pszName) == "mol_multi_finishing_z_fold";
    const UIMoleculeRecord* kp = FindUIMoleculeRecord(pszName);
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(kp->iKind, 54);
    // Stops the test on a wrong count, because the loop below uses the count to index kaFeatures,
    // which has 26 entries. The shorter variant simply never reaches the last one, the Z-fold
    // feature.
    ASSERT_EQ(kp->iChildCount, kfZFold ? 26 : 25);
    const int kaFeatures[] = {327, 328, 317, 317, 317, 317, 317, 319, 955, 318, 320, 320, 320,
                              320, 320, 321, 321, 321, 321, 321, 322, 322, 322, 322, 322, 802};
    for (int i = 0; i < kp->iChildCount; ++i) {
      SCOPED_TRACE(i);
      const UIMoleculeRecord& kr = kp->pChildren[i];
      // The combos are children 0, 1 and 25; everything between them is a radio.
      const bool kfCombo = i < 2 || i == 25;
      EXPECT_EQ(kr.iKind, kfCombo ? 5 : 202);
      EXPECT_EQ(kr.iAlignment, 8);
      // A combo has its label as first control and a radio has no label, so the feature is read
      // from the last control in both. A count of zero would put that index at -1, hence the
      // assertion.
      ASSERT_EQ(kr.iControlCount, kfCombo ? 2 : 1);
      EXPECT_EQ(static_cast<int>(kr.pControls[kr.iControlCount - 1].feature), kaFeatures[i]);
    }
    MfPanel o(kfZFold, kp);
    for (int i = 0; i < R::R_COUNT; ++i) EXPECT_NE(o.M().radio(static_cast<R>(i)), nullptr) << i;
    for (int g = 0; g < 4; ++g)
      for (int i = 1; i <= 4; ++i) EXPECT_NE(o.M().subset(g, i), nullptr) << g << " " << i;
    EXPECT_EQ(o.M().zFoldCombo() != nullptr, kfZFold);
    o.Choose(u"kvnd-ui-finshing-multi-staple", DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_1);
    EXPECT_EQ(o.M().selectionOrder(), 1);
    EXPECT_EQ(o.Model().Option(u"kvnd-ui-finshing-1-staple"), 8023);
    // Moves from the filled-in first position to the second, so that subset 2 is expected below
    // and the panel cannot pass by showing subset 1 for any position.
    o.Choose(u"kvnd-ui-finshing-1-staple", DataModelIds::VAL_UI_FINSHING_1_STAPLE_21);
    o.Choose(u"kvnd-ui-finshing-multi-punch", DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_2);
    EXPECT_EQ(o.Model().Option(u"kvnd-ui-finshing-2-hole-punch"), 8035);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(MfPanel::Shown(o.M().subset(1, i)), i == 2) << i;
  }
}

// A subset radio offers only the positions that fit the first choice: the
// punch subsets the two hole positions the staple position keeps, the
// 1-staple subsets the two staple positions the punch position keeps. Built
// from the definition, choosing staple then punch shows the subset of the
// staple position with its pair, the default position checked.
TEST(UIMultiFinishingMoleculeTest, TheDefinitionsSubsetRadiosOfferTheFittingPositionsOnly) {
  const UIMoleculeRecord* kp = FindUIMoleculeRecord("mol_multi_finishing_z_fold");
  ASSERT_NE(kp, nullptr);
  // Entry i - 1 is the pair of subset i. Staple subsets are indexed by the punch position and
  // punch subsets by the staple position, so each table belongs to the side chosen second.
  const std::vector<std::vector<int>> kvStaple = {{8023, 8024}, {8023, 8025}, {8024, 8026}, {8025, 8026}};
  const std::vector<std::vector<int>> kvPunch = {{8035, 8036}, {8035, 8037}, {8036, 8038}, {8037, 8038}};
  // Returns the values in the order the radio holds them, so the comparisons below check order as
  // well as content.
  auto values = [](UIRadioButtonMolecule* p) {
    std::vector<int> v;
    for (const auto& krap : p->getOptionDataList()) v.push_back(krap->getValueEnum());
    return v;
  };
  MfPanel o(true, kp);
  for (int g = 0; g < 4; ++g)
    for (int i = 1; i <= 4; ++i) {
      SCOPED_TRACE(testing::Message() << "group " << g << " subset " << i);
      ASSERT_NE(o.M().subset(g, i), nullptr);
      // The three punch groups must offer the same pairs; only group 0 differs.
      EXPECT_EQ(values(o.M().subset(g, i)), g == 0 ? kvStaple[i - 1] : kvPunch[i - 1]);
    }
  // The main radios keep their full lists.
  EXPECT_EQ(values(o.M().radio(R::R_1_STAPLE)), (std::vector<int>{8023, 8024, 8025, 8026}));
  EXPECT_EQ(values(o.M().radio(R::R_2_HOLE)), (std::vector<int>{8035, 8036, 8037, 8038}));
  const struct {
    int iStaple, iIndex, iHole;
  } kaCases[] = {{8024, 2, 8035}, {8026, 4, 8038}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iStaple);
    // Returns to a staple-only state between rounds. The punch kind is cleared with a notification
    // so the panel notices it, while the position is cleared quietly and must then be filled in
    // again.
    o.Choose(u"kvnd-ui-finshing-multi-punch", DataModelIds::VAL_UNSPECIFIED);
    o.Model().SetOptionNum(u"kvnd-ui-finshing-2-hole-punch", DataModelIds::VAL_UNSPECIFIED);
    o.Choose(u"kvnd-ui-finshing-multi-staple", DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_1);
    o.Choose(u"kvnd-ui-finshing-1-staple", k.iStaple);
    o.Choose(u"kvnd-ui-finshing-multi-punch", DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_2);
    EXPECT_EQ(o.Model().Option(u"kvnd-ui-finshing-2-hole-punch"), k.iHole);
    UIRadioButtonMolecule* pShown = o.M().subset(1, k.iIndex);
    EXPECT_TRUE(MfPanel::Shown(pShown));
    const std::vector<int> kv = values(pShown);
    // The chosen hole has to be one the visible subset offers, or no button in it could be
    // checked. Staple 8026, for example, shows subset 4 with 8037 and 8038, and 8038 is chosen.
    EXPECT_NE(std::find(kv.begin(), kv.end(), k.iHole), kv.end());
  }
}

// The panel sits on every product's Paper/Output page: it exists only where
// the printer offers a staple or a punch kind.
TEST(UIMultiFinishingMoleculeTest, WithoutStapleOrPunchKindsThereIsNoPanel) {
  const UIMoleculeRecord* kp = FindUIMoleculeRecord("mol_multi_finishing_z_fold");
  ASSERT_NE(kp, nullptr);
  for (bool fKinds : {true, false}) {
    SCOPED_TRACE(fKinds);
    // With fKinds false the Z-fold and the single position features are still supported, so this
    // also shows that they do not bring the panel into being on their own.
    MfPanel o(true, kp, fKinds);
    EXPECT_EQ(o.M().needsToExist(), fKinds ? 1 : 0);
  }
}

// Z-fold off leaves a fold chosen before as it is; a descriptor with only
// two 2-hole subsets never shows the ones it lacks.
TEST(UIMultiFinishingMoleculeTest, ZFoldOffKeepsTheFoldAndMissingSubsetsStayAway) {
  {
    MfPanel o;
    // Set directly in the model, so the fold is there before the panel hears of the Z-fold choice;
    // 8047 must survive it.
    o.Model().SetOptionNum(u"kvnd-ui-finshing-fold", DataModelIds::VAL_UI_FINSHING_FOLD_1011);
    o.Choose(u"kvnd-ui-finshing-multi-z-fold", DataModelIds::VAL_UI_FINSHING_MULTI_Z_FOLD_OFF);
    EXPECT_EQ(o.Model().Option(u"kvnd-ui-finshing-fold"), 8047);
  }
  // The test's descriptor less the last two 2-hole subsets.
  MfDescriptor oShort;
  std::vector<UIMoleculeRecord> vChildren;
  int cTwoHole = 0;
  for (const UIMoleculeRecord& kr : oShort.vChildren) {
    // The count rises only for feature 320, the 2-hole radios. The main radio and subsets 1 and 2
    // make three, so the fourth and fifth are skipped and 24 children remain.
    if (static_cast<int>(kr.pControls[0].feature) == 320 && ++cTwoHole > 3) continue;
    vChildren.push_back(kr);
  }
  // The copied child records still point at the controls inside oShort, and this record points
  // into vChildren. All three are declared before the panel and so outlive it.
  const UIMoleculeRecord koRecord{54, 6, 0, 2, 0, 0, 0, nullptr, 0, vChildren.data(), static_cast<int32_t>(vChildren.size()), nullptr};
  MfPanel o(true, &koRecord);
  EXPECT_NE(o.M().subset(1, 2), nullptr);
  EXPECT_EQ(o.M().subset(1, 3), nullptr);
  EXPECT_EQ(o.M().subset(1, 4), nullptr);
  o.Choose(u"kvnd-ui-finshing-multi-staple", DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_1);
  for (int iStaple : {8024, 8026}) {
    SCOPED_TRACE(iStaple);
    o.Model().SetOptionNum(u"kvnd-ui-finshing-2-hole-punch", DataModelIds::VAL_UNSPECIFIED);
    o.Choose(u"kvnd-ui-finshing-1-staple", iStaple);
    o.Choose(u"kvnd-ui-finshing-multi-punch", DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_2);
    // Staple 8024 asks for subset 2, which exists. Staple 8026 asks for subset 4, which was left
    // out, so neither of the remaining subsets may appear in its place.
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(MfPanel::Shown(o.M().subset(1, i)), iStaple == 8024 && i == 2) << i;
    // The main radio is no fallback for a missing subset: it would offer hole positions that do
    // not fit the staple.
    EXPECT_FALSE(MfPanel::Shown(o.M().radio(R::R_2_HOLE)));
    // Clears the punch kind so that the next staple position is chosen with no punch in effect.
    o.Choose(u"kvnd-ui-finshing-multi-punch", DataModelIds::VAL_UNSPECIFIED);
  }
}
