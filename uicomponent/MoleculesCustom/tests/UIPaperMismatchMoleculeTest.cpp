/*
 * Builds paper mismatch molecules of kinds 244 and 43 on a small fake paper model and checks which
 * warning texts and radios they show. TrayFacts declares what the model supports, then the helpers
 * write the loaded trays and the requested paper into it, and MismatchDefinition supplies the
 * record that the host turns into a live molecule. The tests read the result back from the real
 * text windows, so model, molecule and controls are exercised together. Where trays are used, they
 * and the request are set before Make; one test also changes the request afterwards to see the
 * texts follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListOfValuesRef.h"
#include "PaperMoleculeHost.h"
#include "RecordedReports.h"
#include "TestText.h"
#include "UIEntryDefinitionRecords.h"
#include "UIPaperMismatchMolecule.h"
#include "UIPaperMoleculeSupport.h"
#include "UIRadioBaseMolecule.h"
#include "UITextControl.h"

namespace DM = DataModelIds;

namespace {

using namespace papertest;
using recordedreports::CountReports;

// Raw model values in brace order: {7120, 6430, 6800, 6751} is tray name 7120, size 6430, type
// 6800, colour 6751.
struct MismatchTray {
  int iName, iSize, iType, iColor;
};

void TrayFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"input-trays-col", u"kvnd-effective-col", u"media-col", u"kvnd-priv-ui-type-mismatch-resolution"});
  NumOptions(ro, u"kvnd-priv-ui-type-mismatch-resolution",
             {DM::VAL_PRIV_UI_TYPE_MISMATCH_RESOLUTION_PAPER_MISMATCH_PROMPT, DM::VAL_PRIV_UI_TYPE_MISMATCH_RESOLUTION_PAPER_MISMATCH_IGNORE},
             DM::VAL_PRIV_UI_TYPE_MISMATCH_RESOLUTION_PAPER_MISMATCH_PROMPT);
  Supported(ro, u"input-trays-col", {u"kvnd-effective-col", u"media-col", u"tray-name"});
  NumOptions(ro, u"input-trays-col/tray-name", {DM::VAL_MEDIA_AUTOMATIC, DM::VAL_MEDIA_1, DM::VAL_MEDIA_2}, 0);
  Supported(ro, u"media-col", {u"media-color", u"input-tray"});
  NumOptions(ro, u"media-col/input-tray", {DM::VAL_MEDIA_AUTOMATIC, DM::VAL_MEDIA_1, DM::VAL_MEDIA_2},
             DM::VAL_MEDIA_AUTOMATIC);
  // The same features are declared twice, once at the root for the request and once under each
  // tray, so both sides of the comparison have matching paths. Root media-col is skipped inside
  // the loop because it was declared above with input-tray as an additional child.
  for (const std::u16string& ks : {std::u16string(), std::u16string(u"input-trays-col/")}) {
    Supported(ro, ks + u"kvnd-effective-col", {u"media-col"});
    Supported(ro, ks + u"kvnd-effective-col/media-col", {u"kvnd-media-size-option", u"media-type"});
    if (!ks.empty()) Supported(ro, ks + u"media-col", {u"media-color"});
    NumOptions(ro, ks + u"kvnd-effective-col/media-col/kvnd-media-size-option",
               {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES}, 0);
    NumOptions(ro, ks + u"kvnd-effective-col/media-col/media-type",
               {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_TYPE_SYSTEM_DEFAULT}, 0);
    NumOptions(ro, ks + u"media-col/media-color",
               {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_MEDIA_COLOR_BLUE, DM::VAL_MEDIA_COLOR_SYSTEM_DEFAULT}, 0);
  }
}

// Takes a plain int so the case tables can hold bare numbers; the cast to the model's enum happens
// only here.
void MismatchSet(PaperHost& ro, const std::u16string& ks, int iValue) {
  ro.Model().GetOptionFeature(Path(ks)).SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(iValue)), true, false);
}

// Appends one list entry per tray, then fills it by index. The entry has to be created first, as
// the paths address it: tray 0 is written under input-trays-col[0]/. The index is a single
// character counted up from '0', so at most ten trays can be addressed.
void MismatchTrays(PaperHost& ro, const std::vector<MismatchTray>& kv) {
  const ListOfValuesRef koTrays = ro.Model().GetListOfValues(Path(u"input-trays-col"));
  for (size_t i = 0; i < kv.size(); ++i) {
    koTrays.CreateListOfFeatures();
    const std::u16string ks = u"input-trays-col[" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"]/";
    MismatchSet(ro, ks + u"tray-name", kv[i].iName);
    MismatchSet(ro, ks + u"kvnd-effective-col/media-col/kvnd-media-size-option", kv[i].iSize);
    MismatchSet(ro, ks + u"kvnd-effective-col/media-col/media-type", kv[i].iType);
    MismatchSet(ro, ks + u"media-col/media-color", kv[i].iColor);
  }
}

// Writes the request at the root with the same nesting as a tray: size and type under
// kvnd-effective-col, colour under plain media-col.
void MismatchRequest(PaperHost& ro, int iSize, int iType, int iColor) {
  MismatchSet(ro, u"kvnd-effective-col/media-col/kvnd-media-size-option", iSize);
  MismatchSet(ro, u"kvnd-effective-col/media-col/media-type", iType);
  MismatchSet(ro, u"media-col/media-color", iColor);
}

// The shipped descriptors' shape: summary data, the texts, and for kind 43 the radio child.
struct MismatchDefinition {
  // The records point at one another and into this object's own members, so a copied or moved
  // definition would still refer to the source. Keep it in place while its record is in use.
  // fRadio alone decides whether the child is attached; false gives a null child list with count
  // 0.
  explicit MismatchDefinition(int iKind, bool fRadio = true) {
    oSummary = UISummaryRecord{};
    const int kiTexts = iKind == 43 ? 4 : 2;
    const unsigned kauTexts43[] = {2254, 1128, 2548, 541};
    const unsigned kauTexts44[] = {2254, 541};
    const int kaiHeights43[] = {8, 24, 56, 40};
    const int kaiHeights44[] = {8, 40};
    aControls[0] = UIControlRecord{10, 1, &oSummary};
    for (int i = 0; i < kiTexts; ++i) {
      aTexts[i] = UITextRecord{static_cast<uint8_t>(i == 0), 0, iKind == 43 ? kaiHeights43[i] : kaiHeights44[i], 0,
                               static_cast<UITextField>(iKind == 43 ? kauTexts43[i] : kauTexts44[i]), 0, 0};
      // Slot 0 belongs to the summary, so texts start at slot 1. Kind 43 with its four texts fills
      // all five slots, any other kind uses three.
      aControls[1 + i] = UIControlRecord{12, 1, &aTexts[i]};
    }
    for (int i : {10578, 10579}) vOptions.push_back(UIOptionDataRecord{i, reinterpret_cast<UITextField>(u"Choice"), 0, 0, 0, 0, 0});
    // The address of the option data is taken only after both options are pushed, since a growing
    // vector could move them.
    oRadio = UIRadioRecord{vOptions.data(), 2, 10, 2, 0, 0, 0, 0};
    oRadioControl = UIControlRecord{3, static_cast<UIFeatureReference>(2323), &oRadio};
    oRadioMolecule = UIMoleculeRecord{202, 6, 0, 1, 0, 0, 0, &oRadioControl, 1, nullptr, 0, nullptr};
    oRecord = UIMoleculeRecord{iKind, 6, 0, 1, 0, 0, 0, aControls, 1 + kiTexts, fRadio ? &oRadioMolecule : nullptr,
                               fRadio ? 1 : 0, nullptr};
  }
  UISummaryRecord oSummary{};
  UITextRecord aTexts[4]{};
  UIControlRecord aControls[5]{};
  std::vector<UIOptionDataRecord> vOptions;
  UIRadioRecord oRadio{};
  UIControlRecord oRadioControl{};
  UIMoleculeRecord oRadioMolecule{};
  UIMoleculeRecord oRecord{};
};

// Condenses visibility into a string: a visible text gives its one-based number, a hidden one a
// dot, and a missing one nothing. Kind 43 with only its first and last text visible gives "1..4",
// while kind 244 gives just two characters.
std::string MismatchShown(UIPaperMismatchMolecule& ro) {
  std::string str;
  for (int i = 0; i < 4; ++i) {
    UITextControl* p = ro.getText(i);
    if (p != nullptr) str += IsWindowVisible(p->getHwnd()) ? '1' + static_cast<char>(i) : '.';
  }
  return str;
}

// Index i must name an existing text, as the control is dereferenced unchecked. The buffer starts
// zeroed, so a failed read yields an empty string, and a caption is cut at 511 characters.
std::u16string MismatchTextOf(UIPaperMismatchMolecule& ro, int i) {
  char16_t sz[512] = {};
  GetWindowTextW(ro.getText(i)->getHwnd(), sz, 512);
  return sz;
}

// Expected messages come from the same resources the molecule uses, so the tests don't depend on
// literal wording.
std::u16string MismatchLoad(unsigned u) { return ordantest::Str(TextResourceLoader::LoadStringW(u)); }

TEST(UIPaperMismatchMoleculeTest, EveryTrayVariantWarnsOnAnEmptyListAndComparesOnlyWhatIsAsked) {
  struct Case {
    std::vector<MismatchTray> vTrays;
    int iSize, iType, iColor;
    const char* pszShown;
  };
  const std::vector<MismatchTray> kvOne{{7120, 6430, 6800, 6751}};
  // An empty list warns, and an exact match doesn't. Size 6436 against 6430 warns, as does type
  // 6801 against 6800 with colour 5001. Values 6732, 6810 and 6775 all differ from the tray yet
  // raise nothing, so they count as not asked for.
  for (const Case& k : {Case{{}, 6430, 5001, 5001, "12"}, Case{kvOne, 6430, 6800, 6751, ".."}, Case{kvOne, 6436, 6800, 6751, "12"},
                        Case{kvOne, 6732, 6810, 6775, ".."}, Case{kvOne, 6430, 6801, 5001, "12"}}) {
    SCOPED_TRACE(k.pszShown);
    PaperHost oHost(TrayFacts);
    MismatchTrays(oHost, k.vTrays);
    MismatchRequest(oHost, k.iSize, k.iType, k.iColor);
    MismatchDefinition oDefinition(244);
    auto* p = dynamic_cast<UIPellorPaperMismatchMolecule*>(oHost.Make(oDefinition.oRecord));
    ASSERT_NE(p, nullptr);
    // The height is 95 whether or not the texts are visible.
    EXPECT_EQ(p->getSize().cy, 95);
    EXPECT_EQ(MismatchShown(*p), k.pszShown);
  }
}

TEST(UIPaperMismatchMoleculeTest, TheDescriptionNamesSizeTypeAndColourWithoutALeadingSeparator) {
  PaperHost oHost(TrayFacts);
  // Size and type 5001 add nothing to the description, so it has to begin directly with the
  // colour. No trays are loaded, which is enough for the warning.
  MismatchRequest(oHost, 5001, 5001, 6754);
  MismatchDefinition oDefinition(244);
  auto* p = dynamic_cast<UIPellorPaperMismatchMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  const std::u16string kstrBlue = ordantest::Str(ValueId(DM::VAL_MEDIA_COLOR_BLUE).GetDisplayString());
  EXPECT_EQ(MismatchTextOf(*p, 1), kstrBlue + u" " + MismatchLoad(541));
  // Changes the request under the living molecule, without a new Make, so this also proves that
  // the text follows the model. The parts are now joined by ", " and the message follows after a
  // space.
  MismatchRequest(oHost, 6430, 6800, 6754);
  const std::u16string kstrLetter =
      ordantest::Str(UIPaperMolecules::pageSizeText(&oHost.Model(), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
  const std::u16string kstrType = ordantest::Str(ValueId(DM::VAL_MEDIA_TYPE_STATIONERY).GetDisplayString());
  EXPECT_EQ(MismatchTextOf(*p, 1), kstrLetter + u", " + kstrType + u", " + kstrBlue + u" " + MismatchLoad(541));
}

TEST(UIPaperMismatchMoleculeTest, TheSelectedTrayDecidesWhichMessageAndWhetherTheRadiosShow) {
  struct Case {
    int iTray;
    std::vector<MismatchTray> vTrays;
    int iSize, iType;
    const char* pszShown;
    unsigned uFirstText;  // 0: hidden
    bool fRadio;
    unsigned uTail;       // the message the description ends with (0: none checked)
  };
  const std::vector<MismatchTray> kvTrays{{7120, 6430, 6800, 5001}, {7121, 5001, 6800, 5001}};
  // With 7165, which names neither listed tray, an empty list warns but one fitting tray is
  // enough. With 7120 selected, a type difference alone (6801 against 6800) brings the radios;
  // once the size differs too, text 4 replaces them. Tray 7121 has size 5001 and gets its own
  // first message, 2442. The last case stays hidden although request colour 6754 differs from the
  // tray's 5001.
  for (const Case& k : {Case{7165, {}, 6430, 5001, "1..4", 2254, false, 541},
                        Case{7120, {}, 6430, 5001, "....", 0, false, 0},
                        Case{7165, kvTrays, 6430, 6800, "....", 0, false, 0},
                        Case{7120, kvTrays, 6430, 6801, "12..", 2254, true, 1128},
                        Case{7120, kvTrays, 6436, 6801, "1..4", 2254, false, 541},
                        Case{7121, kvTrays, 6430, 6800, "1.3.", 2442, false, 0},
                        Case{7120, kvTrays, 6430, 6800, "....", 0, false, 0}}) {
    SCOPED_TRACE(std::string(k.pszShown) + " tray " + std::to_string(k.iTray));
    PaperHost oHost(TrayFacts);
    MismatchTrays(oHost, k.vTrays);
    MismatchSet(oHost, u"media-col/input-tray", k.iTray);
    MismatchRequest(oHost, k.iSize, k.iType, 6754);
    MismatchDefinition oDefinition(43);
    auto* p = dynamic_cast<UIGlinterNoPushPaperMismatchMolecule*>(oHost.Make(oDefinition.oRecord));
    ASSERT_NE(p, nullptr) << "kind 43";
    ASSERT_NE(p->getResolutionMolecule(), nullptr);
    EXPECT_EQ(MismatchShown(*p), k.pszShown);
    if (k.uFirstText != 0) {
      EXPECT_EQ(MismatchTextOf(*p, 0), MismatchLoad(k.uFirstText));
    }
    EXPECT_EQ(p->getResolutionMolecule()->isShown(), k.fRadio);
    if (k.uTail != 0) {
      // The description sits in text 1 when the radios show and in text 3 otherwise.
      const std::u16string kstr = MismatchTextOf(*p, k.fRadio ? 1 : 3);
      const std::u16string kstrTail = u" " + MismatchLoad(k.uTail);
      // Must stop the test here: with a shorter string the unsigned subtraction below would wrap
      // and substr would throw.
      ASSERT_GE(kstr.size(), kstrTail.size());
      EXPECT_EQ(kstr.substr(kstr.size() - kstrTail.size()), kstrTail);
      EXPECT_EQ(kstr.find(ordantest::Str(ValueId(DM::VAL_MEDIA_COLOR_BLUE).GetDisplayString())),
                std::u16string::npos)
          << "the colour never takes part here";
    }
  }
}

TEST(UIPaperMismatchMoleculeTest, WithoutItsRadioChildTheReportComesAndNothingIsReachedThroughIt) {
  // Clears before Make, because the report counted below is raised while the molecule is being
  // built.
  recordedreports::ClearReports();
  PaperHost oHost(TrayFacts);
  MismatchTrays(oHost, {{7120, 6430, 6800, 5001}});
  MismatchSet(oHost, u"media-col/input-tray", DM::VAL_MEDIA_1);
  // Same size but another type, the combination that would show the radios, so the path that needs
  // the absent child is really taken.
  MismatchRequest(oHost, 6430, 6801, 5001);
  MismatchDefinition oDefinition(43, false);
  auto* p = dynamic_cast<UIGlinterNoPushPaperMismatchMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(CountReports(u"(m_pTypeMismatchResolutionMolecule)"), 1u);
  EXPECT_EQ(p->getResolutionMolecule(), nullptr);
  EXPECT_EQ(MismatchShown(*p), "12..") << "the texts still follow the model";
  // These two calls have no expectation of their own; getting through them with a null child is
  // the check.
  p->setLocation(POINT{30, 40});
  p->deactivate();
}

TEST(UIPaperMismatchMoleculeTest, MovingTheMoleculeMovesItsTextsAndTheRadios) {
  PaperHost oHost(TrayFacts);
  MismatchDefinition oDefinition(43);
  auto* p = dynamic_cast<UIGlinterNoPushPaperMismatchMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  // Read before the move, as the later expectations are relative to it.
  const POINT kptRadio = p->getResolutionMolecule()->getLocation();
  EXPECT_EQ(kptRadio.y, 10 + 35);
  RECT rcBefore{}, rcAfter{};
  // GetWindowRect gives screen coordinates and works for hidden windows too, so the text needn't
  // be showing. Only the direction of its move is checked, while the radios must shift by exactly
  // 5 and 7.
  GetWindowRect(p->getText(3)->getHwnd(), &rcBefore);
  p->setLocation(POINT{p->getLocation().x + 5, p->getLocation().y + 7});
  GetWindowRect(p->getText(3)->getHwnd(), &rcAfter);
  EXPECT_GT(rcAfter.top, rcBefore.top);
  EXPECT_GT(rcAfter.left, rcBefore.left);
  EXPECT_EQ(p->getResolutionMolecule()->getLocation().x, kptRadio.x + 5);
  EXPECT_EQ(p->getResolutionMolecule()->getLocation().y, kptRadio.y + 7);
}

}  // namespace
