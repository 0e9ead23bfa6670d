/*
 * Runs the two-sided list and the group of image shift spins in a hosted window over a model
 * prepared by DuplexFacts. The tests mostly write to the model and then read the controls, so they
 * check that the molecules follow its notifications while active. The definition structs supply
 * the records the molecules are made from and must outlive their use. ComboValues and Editable
 * reduce the controls' state to a list or a short string that can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "IComboListControl.h"
#include "PaperMoleculeHost.h"
#include "RecordedReports.h"
#include "TestText.h"
#include "UIDimensionSpinMolecule.h"
#include "UIDuplexMolecule.h"
#include "UIEditControl.h"
#include "UIEntryDefinitionRecords.h"
#include "UIImageShiftMolecule.h"
#include "UIOptionDataStruct.h"
#include "UIPaperMoleculeSupport.h"
#include "UIPickOneControlData.h"

namespace {

using namespace papertest;
using recordedreports::CountReports;

void DuplexFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"sides", u"kvnd-booklet", u"kvnd-effective-col", u"kvnd-image-shift-options", u"x-side1-image-shift",
                      u"y-side1-image-shift", u"x-side2-image-shift", u"y-side2-image-shift"});
  Supported(ro, u"kvnd-effective-col", {u"media-col"});
  Supported(ro, u"kvnd-effective-col/media-col", {u"kvnd-media-size-option"});
  NumOptions(
      ro, u"kvnd-effective-col/media-col/kvnd-media-size-option",
      {DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LEGAL, DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4}, 0);
  Options(ro, u"sides", {u"one-sided", u"two-sided-long-edge", u"two-sided-short-edge"});
  NumOptions(ro, u"kvnd-image-shift-options",
             {DataModelIds::VAL_IMAGE_SHIFT_OPTIONS_INDEPENDENT, DataModelIds::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X,
              DataModelIds::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_Y, DataModelIds::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_BOTH,
              DataModelIds::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X_TANDEM_Y,
              DataModelIds::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_Y_TANDEM_X, DataModelIds::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_X,
              DataModelIds::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_Y, DataModelIds::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_BOTH},
             0);
  // The four shifts share one range, 20000 thousandths of a millimetre or 20 mm either way, and
  // start at 0.
  for (const char16_t* p : {u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift", u"y-side2-image-shift"})
  {
    ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(Path(p), Dimension(-20000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS),
                                                               Dimension(20000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS));
    ro.GetDefaultSettings().GetDimensionFeatureFromContext(Path(p)).SetValue(Dimension(0.0, Dimension::UNITS_THOUSANDTHS_OF_MMS));
  }
  ro.GetDefaultSettings().GetBooleanFeatureFromContext(Path(u"kvnd-booklet")).SetValue(false);
}

// The constructor links the record to the control and the control to the combo, all within this
// object. A copy would keep pointing into the original.
struct DuplexDefinition {
  DuplexDefinition() {
    oCombo = UIComboRecord{nullptr, 0, 1, 0, 0, 0};  // every option of the capability
    aControls[0] = UIControlRecord{1, static_cast<UIFeatureReference>(46), &oCombo};
    oRecord = UIMoleculeRecord{65, 6, 0, 1, 1, 0, 0, aControls, 1, nullptr, 0, nullptr};
  }
  UIComboRecord oCombo{};
  UIControlRecord aControls[1]{};
  UIMoleculeRecord oRecord{};
};

// Returns the option values in list order. An entry without data, such as one added with a text
// alone, gives -1, and a missing list gives an empty result.
std::vector<int> ComboValues(UIDuplexMolecule& ro) {
  std::vector<int> v;
  IComboListControl* p = ro.getComboListControl();
  for (int i = 0; p != nullptr && i < p->getCount(); ++i) {
    const auto* kpData = static_cast<_UIOptionDataStruct*>(p->getOptionData(i));
    v.push_back(kpData != nullptr ? kpData->valueEnum : -1);
  }
  return v;
}

TEST(UIDuplexMoleculeTest, ABookletChangeRebuildsTheListKeepingSides) {
  PaperHost oHost(DuplexFacts);
  DuplexDefinition oDefinition;
  auto* p = dynamic_cast<UIDuplexMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr) << "kind 65";
  oHost.M().SetOption(u"sides", u"two-sided-long-edge");
  EXPECT_EQ(ComboValues(*p), (std::vector<int>{5420, 5421, 5422}));
  // A stray entry goes with the rebuild, and the current value stays chosen.
  p->getComboListControl()->addOption(CXString(u"stray"));
  // Only the model is changed. That the stray entry disappears shows that the list was emptied and
  // filled again, since the three options are the same before and after.
  oHost.Model().GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(true);
  EXPECT_EQ(ComboValues(*p), (std::vector<int>{5420, 5421, 5422}));
  const int kiSelected = p->getComboListControl()->getCurrentSelection(false);
  // A negative index means that nothing is selected, so the test stops here before asking for that
  // entry's data.
  ASSERT_GE(kiSelected, 0);
  EXPECT_EQ(static_cast<_UIOptionDataStruct*>(p->getComboListControl()->getOptionData(kiSelected))->valueEnum, 5421);
  // Deactivated, the booklet no longer reaches it.
  p->deactivate();
  p->getComboListControl()->addOption(CXString(u"stray"));
  oHost.Model().GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(false);
  // Three options and the stray entry make 4: a rebuild would have removed the stray one and left
  // 3.
  EXPECT_EQ(ComboValues(*p).size(), 4u);
}

// The paper size is put in only if the message contains the mark text and the size is known;
// otherwise the message comes back unchanged. Only the %s is replaced. The sign in "100%" and the
// %d must survive, which they would not if the message were used as a format.
TEST(UIDuplexMoleculeTest, TheMarkedMessageNamesThePaperSizeAsTextNeverAsAFormat) {
  PaperHost oHost(DuplexFacts);
  DuplexDefinition oDefinition;
  auto* p = dynamic_cast<UIDuplexMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  const CXString kcsMark = TextResourceLoader::LoadStringW(UIDuplexMolecule::kuPaperSizeMarkText);
  ASSERT_FALSE(kcsMark.IsEmpty());
  const std::u16string kstrMark(static_cast<LPCWSTR>(kcsMark));
  const std::u16string kstrLetter(
      static_cast<LPCWSTR>(UIPaperMolecules::pageSizeText(&oHost.Model(), DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER)));
  ASSERT_FALSE(kstrLetter.empty());
  struct Case {
    std::u16string strMessage;
    bool fSizeKnown;
    std::u16string strExpected;
  };
  const std::u16string kstrMarked = u"Not at 100% on " + kstrMark + u" (%d, %s)";
  std::u16string strFilled = kstrMarked;
  // Replaces the two characters of the placeholder by the size's name, so the expected text is
  // built without any formatting.
  strFilled.replace(strFilled.find(u"%s"), 2, kstrLetter);
  for (const Case& k : {Case{u"No marker: %s stays", true, u"No marker: %s stays"}, Case{kstrMarked, true, strFilled},
                        Case{kstrMarked, false, kstrMarked}}) {
    SCOPED_TRACE(ordantest::Narrow(k.strMessage));
    // The cases share one host, so the last one has to clear the size that the earlier ones set.
    if (k.fSizeKnown)
      oHost.M().SetOptionNum(u"kvnd-effective-col/media-col/kvnd-media-size-option",
                             DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
    else
      oHost.Model().GetOptionFeature(Path(u"kvnd-effective-col/media-col/kvnd-media-size-option")).SetValue(ValueId(DataModelIds::VAL_UNSPECIFIED), true, false);
    EXPECT_EQ(ordantest::Str(p->adjustInfoButtonMessage(CXString(k.strMessage.c_str()))), k.strExpected);
  }
  // Two placeholders: the paper size goes into the first, as text.
  EXPECT_EQ(ordantest::Str(UIDuplexMolecule::insertPaperSize(CXString(u"%s and %s at 5%"), CXString(u"A%d"))),
            u"A%d and %s at 5%");
}

// Four dimension spins in one column of the image shift's container.
struct ImageShiftDefinition {
  // All four spin molecules are always built, but the column counts only the first iSpins of them.
  // With 3, the fourth exists in the array and is not reached from the record.
  explicit ImageShiftDefinition(int iSpins = 4) {
    const int32_t kaiFeatures[4] = {95, 96, 97, 98};
    for (int i = 0; i < 4; ++i) {
      aSpins[i] = UIDimensionSpinRecord{UISpinRecord{-20000, 20000, 0, 0}, static_cast<UIFeatureReference>(432), 2, 5};
      aEdits[i] = UIEditRecord{40, 11, 8, 0, 0x1, UITextField{0}, nullptr, UITextField{0}, 0};
      aControls[i][0] = UIControlRecord{21, static_cast<UIFeatureReference>(kaiFeatures[i]), &aSpins[i]};
      aControls[i][1] = UIControlRecord{9, 1, &aEdits[i]};
      // Each spin molecule has two controls, the spin for its own feature and the edit box that
      // shows the value. Editable looks at that edit box.
      aMolecules[i] = UIMoleculeRecord{24, 6, 0, 1, 0, 0, 0, aControls[i], 2, nullptr, 0, nullptr};
    }
    oColumn = UIColumnRecord{aMolecules, iSpins};
    oContainer = UIContainerRecord{};
    oContainer.iNumber = 700;
    oContainer.iWidth = 200;
    oContainer.iHeight = 100;
    oContainer.pszHelpKey = u"";
    oContainer.pColumns = &oColumn;
    oContainer.iColumnCount = 1;
    oRecord = UIMoleculeRecord{76, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, &oContainer};
  }
  UIDimensionSpinRecord aSpins[4]{};
  UIEditRecord aEdits[4]{};
  UIControlRecord aControls[4][2]{};
  UIMoleculeRecord aMolecules[4]{};
  UIColumnRecord oColumn{};
  UIContainerRecord oContainer{};
  UIMoleculeRecord oRecord{};
};

// One letter for each spin: E when its edit box is enabled, r when it is disabled. A spin or edit
// box that is missing also gives r, so the two cases look alike.
std::string Editable(UIImageShiftMolecule& ro) {
  std::string str;
  for (int i = 0; i < 4; ++i) {
    UIDimensionSpinMolecule* p = ro.getSpin(i);
    str += p != nullptr && p->getEditControl() != nullptr && IsWindowEnabled(p->getEditControl()->getHwnd()) ? 'E' : 'r';
  }
  return str;
}

// The first two spins stay editable in each row of the table, while the option decides about the
// third and fourth. With 8170 the sides decide as well: two-sided leaves all four open, one-sided
// locks the last two. One-sided does not lock both with every option, since 8171 leaves the fourth
// open and 8177 the third.
TEST(UIImageShiftMoleculeTest, TheOptionsMakeTheBackSpinsFollowTheFront) {
  PaperHost oHost(DuplexFacts);
  ImageShiftDefinition oDefinition;
  auto* p = dynamic_cast<UIImageShiftMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr) << "kind 76";
  struct Case {
    int iOptions;
    const char16_t* pszSides;
    const char* pszExpected;  // spins 1 to 4
  };
  for (const Case& k : {Case{8170, u"two-sided-long-edge", "EEEE"}, Case{8170, u"one-sided", "EErr"},
                        Case{8171, u"one-sided", "EErE"}, Case{8176, u"two-sided-long-edge", "EErE"},
                        Case{8172, u"two-sided-long-edge", "EEEr"}, Case{8177, u"one-sided", "EEEr"},
                        Case{8173, u"two-sided-long-edge", "EErr"}, Case{8174, u"two-sided-long-edge", "EErr"},
                        Case{8175, u"two-sided-long-edge", "EErr"}, Case{8178, u"two-sided-long-edge", "EErr"}}) {
    SCOPED_TRACE(k.iOptions);
    // Clearing the option first makes the write below a real change even when two rows use the
    // same value, as the first two do with 8170. The sides are set in between because the spins
    // are worked out when the option arrives.
    oHost.Model().GetOptionFeature(Path(u"kvnd-image-shift-options")).SetValue(ValueId(DataModelIds::VAL_UNSPECIFIED), true, false);
    oHost.M().SetOption(u"sides", k.pszSides);
    oHost.M().SetOptionNum(u"kvnd-image-shift-options", k.iOptions);  // the notification updates the spins
    EXPECT_EQ(Editable(*p), k.pszExpected);
  }
  // A change of sides alone does not re-evaluate them; a new activation does.
  oHost.M().SetOptionNum(u"kvnd-image-shift-options", DataModelIds::VAL_IMAGE_SHIFT_OPTIONS_INDEPENDENT);
  oHost.M().SetOption(u"sides", u"one-sided");
  EXPECT_EQ(Editable(*p), "EEEE");
  // Activating again reads the option and the sides together, so the one-sided setting made above
  // now locks the last two spins.
  p->deactivate();
  p->activate();
  EXPECT_EQ(Editable(*p), "EErr");
  oHost.Model().GetOptionFeature(Path(u"kvnd-image-shift-options")).SetValue(ValueId(DataModelIds::VAL_UNSPECIFIED), true, false);
  // Without a chosen option the first two spins are locked too, which no row of the table does.
  EXPECT_EQ(Editable(*p), "rrrr");
}

TEST(UIImageShiftMoleculeTest, ThreeSpinsAreReportedAndLeftAlone) {
  // Clears what earlier tests have reported, so that the count of 1 below belongs to this molecule
  // alone.
  recordedreports::ClearReports();
  PaperHost oHost(DuplexFacts);
  ImageShiftDefinition oDefinition(3);
  auto* p = dynamic_cast<UIImageShiftMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(CountReports(u"(iSpinCount == 4)"), 1u);
  // Asking for the fourth spin gives null instead of reading past the three that exist, and
  // Editable relies on that when it asks for all four.
  EXPECT_EQ(p->getSpin(3), nullptr);
  oHost.M().SetOptionNum(u"kvnd-image-shift-options", DataModelIds::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_BOTH);
  // The r stands for the missing spin. The third stays editable although the option has just been
  // set, so the group does not apply options unless it has its four spins.
  EXPECT_EQ(Editable(*p), "EEEr") << "nothing is reached through the missing spin; the others keep their own state";
}

}  // namespace
