/*
 * Checks which entries the paper size menu builder produces, in what order and with which actions,
 * and finally opens a real menu and picks from it. SizeFacts seeds the model with sizes and units,
 * a builder walks a section or a whole menu, and a RecordingSink writes down each call it receives
 * in place of a menu. Groups then cuts that log at the separators, so that tests can compare whole
 * size groups. Expected sizes are measured through the same media handler the host's model uses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "Dimension.h"
#include "MediaHandler.h"
#include "PageSize.h"
#include "PaperMoleculeHost.h"
#include "RecordedReports.h"
#include "TestText.h"
#include "UIPaperMoleculeSupport.h"
#include "UIPaperSizeMenu.h"
#include "DialogRobot.h"
#include "UIMenuItemData.h"
#include "UIPopupMenuItem.h"
#include "UIServices.h"
#include "UiMenus.h"

namespace {

using namespace papertest;
using recordedreports::CountReports;
namespace DM = DataModelIds;

// What the builder appended: "-" separators, "+" the overflow entry,
// "v<value>" value entries, "a<item>" section actions, "f<text>" fixed actions.
class RecordingSink : public IPaperSizeMenuSink {
 public:
  void appendSeparator() override { v.push_back("-"); }
  // The entry and its place, direct or under the overflow, are stored at the same index of two
  // vectors, so they must be pushed together.
  void appendValue(const UIPaperSizeMenuEntry& kr) override {
    v.push_back("v" + std::to_string(kr.iValue));
    vEntries.push_back(kr);
    vfInMore.push_back(fMore);
  }
  // Nothing sets the flag back, so every value appended after this call counts as lying under the
  // overflow entry, including those of later groups.
  void openMore() override {
    v.push_back("+");
    fMore = true;
  }
  void appendSectionAction(int iItem, unsigned uState) override {
    // A trailing g marks a nonzero state, so an enabled action 5 is logged as a5 and a greyed one
    // as a5g.
    v.push_back("a" + std::to_string(iItem) + (uState != 0 ? "g" : ""));
  }
  // The text id and the state go into the log; the whole action is kept too, because its dialog
  // and action codes are checked separately.
  void appendFixedAction(const UIPaperSizeFixedAction& kr, unsigned uState) override {
    v.push_back("f" + std::to_string(kr.uTextId) + (uState != 0 ? "g" : ""));
    vFixed.push_back(kr);
  }
  std::vector<int> Values() const {
    std::vector<int> vi;
    for (const auto& kr : vEntries) vi.push_back(kr.iValue);
    return vi;
  }
  // The log of all calls in order; the other vectors hold only the details of value entries and
  // fixed actions.
  std::vector<std::string> v;
  std::vector<UIPaperSizeMenuEntry> vEntries;
  std::vector<bool> vfInMore;
  std::vector<UIPaperSizeFixedAction> vFixed;
  bool fMore = false;
};

// Every maker size of the dictionary with numbers in a range, as options.
std::vector<int> DictionarySizes() {
  std::vector<int> v;
  // Both ends are included, which makes 71 values.
  for (int i = 6430; i <= 6500; ++i) v.push_back(i);
  return v;
}

// The same size list feeds the effective, application and wrap cover columns and the
// fit-to-new-size feature, so sections on different paths differ by the builder's rules and not by
// their options.
void SizeFacts(SourceDataIntegratorInterfaces& ro, const std::vector<int>& kvi, const char16_t* pszUnits,
               bool fUserDefined = false) {
  Supported(ro, u"", {u"kvnd-effective-col", u"kvnd-application-col", u"media-col", u"kvnd-fit-to-new-size",
                      u"kvnd-envelope-warning", u"kvnd-do-not-show-again-envelope-warning", u"wrap-cover-col", u"media-type",
                      u"kvnd-priv-ui-is-custom-effective-size"});
  for (const char16_t* p : {u"kvnd-effective-col", u"kvnd-application-col"}) {
    Supported(ro, p, {u"media-col"});
    Supported(ro, std::u16string(p) + u"/media-col", {u"kvnd-media-size-option"});
    NumOptions(ro, std::u16string(p) + u"/media-col/kvnd-media-size-option", kvi, 0);
  }
  Supported(ro, u"media-col", {u"kvnd-media-size-units"});
  // The one option offered decides the units, and with them whether the US or the metric group
  // comes first.
  Options(ro, u"media-col/kvnd-media-size-units", {pszUnits});
  Supported(ro, u"wrap-cover-col", {u"media-col"});
  Supported(ro, u"wrap-cover-col/media-col", {u"kvnd-media-size-option"});
  NumOptions(ro, u"wrap-cover-col/media-col/kvnd-media-size-option", kvi, 0);
  NumOptions(ro, u"kvnd-fit-to-new-size", kvi, 0);
  // Gives media-type an option, so that a section on this path, which is no size feature, still
  // has something to list.
  NumOptions(ro, u"media-type", {DM::VAL_PAGE_DELIVERY_SAME_ORDER_FACE_UP}, 0);
  // Custom sizes are allowed on the effective column only.
  if (fUserDefined) {
    ro.GetCapabilitiesIntegrator().AddFeatureSupportingUserDefinedValuesCapability(
        Path(u"kvnd-effective-col/media-col"), FeatureId(DM::FEAT_MEDIA_SIZE_OPTION), true);
  }
}

// Binds the arguments of SizeFacts into a callable that takes just the integrator, the form in
// which PaperHost accepts its facts.
struct SizeFacts2 {
  std::vector<int> vi;
  const char16_t* pszUnits;
  bool fUserDefined = false;
  void operator()(SourceDataIntegratorInterfaces& ro) const { SizeFacts(ro, vi, pszUnits, fUserDefined); }
};

// Size, Units, Type, Width and Length ask the host's media handler anew on each call, so they
// describe a size independently of what the builder put into its entries.
PageSize Size(PaperHost& ro, int i) {
  return UIPaperMolecules::mediaHandler(&ro.Model())->GetPageSize(ValueId(static_cast<DM::tagValueEnum>(i)));
}
int Units(PaperHost& ro, int i) { return static_cast<int>(Size(ro, i).GetDisplayUnits().GetValueEnum()); }
int Type(PaperHost& ro, int i) { return static_cast<int>(Size(ro, i).GetType()); }
int Width(PaperHost& ro, int i) { return Size(ro, i).GetWidth().GetValue().GetIntValue(0.499999); }
int Length(PaperHost& ro, int i) { return Size(ro, i).GetLength().GetValue().GetIntValue(0.499999); }

// By default a section has no overflow and a limit of 0.
UIPaperSizeSection Section(const char16_t* pszPath, bool fOverflow = false, int iLimit = 0) {
  UIPaperSizeSection o;
  o.oSetting = Path(pszPath);
  o.fOverflow = fOverflow;
  o.iLimit = iLimit;
  return o;
}

// The value entries between two separators, group by group.
std::vector<std::vector<int>> Groups(const RecordingSink& kr) {
  // Starts with one open group. A separator opens another only if the current group has values, so
  // leading or doubled separators make no empty groups, and a trailing empty one is dropped at the
  // end. The log v1, v2, -, -, v3 gives {1, 2} and {3}. Actions and the overflow mark are skipped
  // and don't split a group. With no values at all the result is empty, which is why callers check
  // its size before indexing.
  std::vector<std::vector<int>> vv(1);
  for (const std::string& ks : kr.v) {
    if (ks == "-") {
      if (!vv.back().empty()) vv.emplace_back();
    } else if (ks[0] == 'v') {
      vv.back().push_back(std::stoi(ks.substr(1)));
    }
  }
  if (vv.back().empty()) vv.pop_back();
  return vv;
}

// Takes the builder's output for all dictionary sizes and checks the group order and the order
// inside each group, first with inches and then with millimetres.
TEST(UIPaperSizeMenuTest, USSizesComeLetterLegalLedgerThenNarrowerBeforeWiderAndMetricSizesA4A3ThenTextThenTheTail) {
  PaperHost oHost(SizeFacts2{DictionarySizes(), u"drv-units-inches"});
  RecordingSink oSink;
  UIPaperSizeMenuBuilder oBuilder(&oHost.Model(), nullptr, oHost.Model().GetFeatures(), oSink, 0);
  oBuilder.addPaperSizeMenuSection(Section(u"kvnd-effective-col/media-col/kvnd-media-size-option"));
  const auto kvv = Groups(oSink);
  ASSERT_GE(kvv.size(), 2u);
  const std::vector<int>& krUS = kvv[0];
  const std::vector<int>& krMetric = kvv[1];
  ASSERT_GE(krUS.size(), 4u);
  // The leading three have fixed places: 6432 stands before 6431, so neither the number nor the
  // width rule below applies to them.
  EXPECT_EQ(krUS[0], 6430);
  EXPECT_EQ(krUS[1], 6432);
  EXPECT_EQ(krUS[2], 6431);
  for (size_t i = 3; i < krUS.size(); ++i) {
    EXPECT_EQ(Units(oHost, krUS[i]), 7492);
    EXPECT_EQ(Type(oHost, krUS[i]), 25001);
    // The last size has no neighbour to compare with.
    if (i + 1 < krUS.size()) {
      const int kiW = Width(oHost, krUS[i]), kiNextW = Width(oHost, krUS[i + 1]);
      EXPECT_LE(kiW, kiNextW) << krUS[i] << " before " << krUS[i + 1];
      // The length decides only between sizes of equal width; a wider size may well be shorter
      // than the one before it.
      if (kiW == kiNextW) {
        EXPECT_LE(Length(oHost, krUS[i]), Length(oHost, krUS[i + 1]));
      }
    }
  }
  ASSERT_GE(krMetric.size(), 3u);
  EXPECT_EQ(krMetric[0], 6436);
  EXPECT_EQ(krMetric[1], 6435);
  EXPECT_EQ(krMetric.back(), 6485) << "prc-8k-270x390 last";
  // Before the tail the texts ascend.
  const int kaiTail[] = {6486, 6487, 6488, 6489, 6490, 6482, 6491, 6492, 6493, 6494, 6495, 6484, 6485};
  std::vector<std::u16string> vTexts;
  for (size_t i = 2; i < krMetric.size(); ++i)
    if (std::find(std::begin(kaiTail), std::end(kaiTail), krMetric[i]) == std::end(kaiTail))
      vTexts.push_back(ordantest::Str(Size(oHost, krMetric[i]).GetDisplayString()));
  EXPECT_TRUE(std::is_sorted(vTexts.begin(), vTexts.end()));
  // Millimetres put the metric group first.
  PaperHost oMetricHost(SizeFacts2{DictionarySizes(), u"drv-units-millimeters"});
  RecordingSink oMetricSink;
  UIPaperSizeMenuBuilder oMetricBuilder(&oMetricHost.Model(), nullptr, oMetricHost.Model().GetFeatures(), oMetricSink, 0);
  oMetricBuilder.addPaperSizeMenuSection(Section(u"kvnd-effective-col/media-col/kvnd-media-size-option"));
  const auto kvvMetric = Groups(oMetricSink);
  ASSERT_GE(kvvMetric.size(), 2u);
  // Whole groups are compared, so a change of units may swap the groups but must leave the order
  // inside them untouched.
  EXPECT_EQ(kvvMetric[0], krMetric);
  EXPECT_EQ(kvvMetric[1], krUS);
}

// Calls the static ordering directly on hand-made entries, because equal measurements can't be
// relied on among the dictionary sizes.
TEST(UIPaperSizeMenuTest, EqualUSSizesGoByTextDescendingOtherEntriesByTextAscending) {
  PaperHost oHost(SizeFacts2{{6430}, u"drv-units-inches"});
  MediaHandler* pMedia = UIPaperMolecules::mediaHandler(&oHost.Model());
  PaperSizeMenuEntryList v;
  v.push_back(std::make_unique<PaperSizeMenuUSData>(pMedia, CXString(u"Alpha"), 6500, true, false));
  v.push_back(std::make_unique<PaperSizeMenuUSData>(pMedia, CXString(u"Beta"), 6500, true, false));
  v.push_back(std::make_unique<PaperSizeMenuUSData>(pMedia, CXString(u"Gamma"), 6500, true, false));
  // Identical width and length leave the text as the only difference. The entries go in ascending,
  // so an ordering that did nothing would fail the check for Gamma first.
  for (auto& rap : v) rap->m_iWidth = 100, rap->m_iLength = 200;
  UIPaperSizeMenuBuilder::orderEntries(v);
  EXPECT_EQ(ordantest::Str(v[0]->m_csText), u"Gamma");
  EXPECT_EQ(ordantest::Str(v[2]->m_csText), u"Alpha");
  PaperSizeMenuEntryList vPlain;
  for (const char16_t* p : {u"Gamma", u"Alpha", u"Beta"})
    vPlain.push_back(std::make_unique<PaperSizeMenuData>(pMedia, CXString(p), 6600, true, false));
  // Here the texts go in as Gamma, Alpha, Beta, which is neither order, so ascending output must
  // come from the sort.
  UIPaperSizeMenuBuilder::orderEntries(vPlain);
  EXPECT_EQ(ordantest::Str(vPlain[0]->m_csText), u"Alpha");
  EXPECT_EQ(ordantest::Str(vPlain[2]->m_csText), u"Gamma");
}

TEST(UIPaperSizeMenuTest, ALimitOfTenPutsTheRestAndEveryLaterGroupUnderMore) {
  PaperHost oHost(SizeFacts2{DictionarySizes(), u"drv-units-inches"});
  RecordingSink oSink;
  UIPaperSizeMenuBuilder oBuilder(&oHost.Model(), nullptr, oHost.Model().GetFeatures(), oSink, 0);
  oBuilder.addPaperSizeMenuSection(Section(u"kvnd-effective-col/media-col/kvnd-media-size-option", true, 10));
  const auto kvv = Groups(oSink);
  ASSERT_GE(kvv.size(), 2u);
  // If the first group had ten sizes or fewer, the cut would not fall inside it and the test would
  // not show a group being split.
  ASSERT_GT(kvv[0].size(), 10u) << "the US group is longer than the limit";
  ASSERT_EQ(std::count(oSink.v.begin(), oSink.v.end(), "+"), 1);
  // The index runs over all groups: entries 0 to 9 stand in the menu itself, and from 10 on
  // everything, including the second group, lies under the one overflow entry.
  for (size_t i = 0; i < oSink.vEntries.size(); ++i) EXPECT_EQ(oSink.vfInMore[i], i >= 10) << i;
  // Without the flag no overflow.
  RecordingSink oFlat;
  UIPaperSizeMenuBuilder oFlatBuilder(&oHost.Model(), nullptr, oHost.Model().GetFeatures(), oFlat, 0);
  // The limit of 10 is still passed here, which shows that the limit alone has no effect.
  oFlatBuilder.addPaperSizeMenuSection(Section(u"kvnd-effective-col/media-col/kvnd-media-size-option", false, 10));
  EXPECT_EQ(std::count(oFlat.v.begin(), oFlat.v.end(), "+"), 0);
}

TEST(UIPaperSizeMenuTest, WrapCoverSizesKeepTheirBounds) {
  struct Case {
    int iWidth, iLength;
    bool fKept;
  };
  // The cases pin the limits: widths of 257000 and 330200 pass while 256999 and 330300 fail, and
  // lengths of 364000 and 488000 pass while 363999 and 488001 fail. Apart from the upper width,
  // each limit is therefore inclusive to the unit.
  for (const Case& k : {Case{330200, 400000, true}, Case{330300, 400000, false}, Case{300000, 364000, true},
                        Case{300000, 363999, false}, Case{257000, 488000, true}, Case{256999, 400000, false},
                        Case{300000, 488001, false}}) {
    SCOPED_TRACE(k.iWidth);
    EXPECT_EQ(UIPaperSizeMenuBuilder::fitsWrapCover(k.iWidth, k.iLength), k.fKept);
  }
  // In a wrap cover section only the sizes inside the bounds are offered.
  PaperHost oHost(SizeFacts2{DictionarySizes(), u"drv-units-inches"});
  RecordingSink oSink;
  UIPaperSizeMenuBuilder oBuilder(&oHost.Model(), nullptr, oHost.Model().GetFeatures(), oSink, 0);
  oBuilder.addPaperSizeMenuSection(Section(u"wrap-cover-col/media-col/kvnd-media-size-option"));
  int iKept = 0;
  for (int i : oSink.Values()) {
    // This entry is not among the dictionary sizes 6430 to 6500, so it is neither counted nor
    // measured.
    if (i == 5001) continue;
    ++iKept;
    EXPECT_TRUE(UIPaperSizeMenuBuilder::fitsWrapCover(Width(oHost, i), Length(oHost, i))) << i;
  }
  // Counts the expected sizes straight from the dictionary. Checking the kept ones alone would
  // miss a fitting size that the builder dropped; comparing the counts catches it. Only type 25001
  // is counted, so a kept size of another type would also break the equality.
  int iFitting = 0;
  for (int i : DictionarySizes())
    if (Type(oHost, i) == 25001 && UIPaperSizeMenuBuilder::fitsWrapCover(Width(oHost, i), Length(oHost, i))) ++iFitting;
  EXPECT_GT(iKept, 0);
  EXPECT_EQ(iKept, iFitting) << "every fitting maker size is kept";
}

TEST(UIPaperSizeMenuTest, GroupActionsFollowTheirOrderOfPrecedence) {
  struct Case {
    bool fApplication, fEnvelope, fTrim, fRange;
    int iAction, iDialog, iSecond;
  };
  // The range flag wins over the application and envelope flags and leaves no second dialog: 77
  // and 232. Next comes the application flag, 29 and 228, which also beats trim and takes the
  // envelope's 319 along as second dialog. An envelope alone has 319 as its first dialog, trim
  // alone gives 27 and 286, and no flag gives zeros.
  for (const Case& k : {Case{false, false, false, false, 0, 0, 0}, Case{true, false, false, false, 29, 228, 0},
                        Case{false, true, false, false, 29, 319, 0}, Case{true, true, false, false, 29, 228, 319},
                        Case{false, false, true, false, 27, 286, 0}, Case{true, false, true, false, 29, 228, 0},
                        Case{false, false, false, true, 77, 232, 0}, Case{true, true, false, true, 77, 232, 0}}) {
    // Starting at -1 makes an output that the call leaves unwritten fail, even where 0 is
    // expected.
    int iAction = -1, iDialog = -1, iSecond = -1;
    UIPaperSizeMenuBuilder::actionTriple(k.fApplication, k.fEnvelope, k.fTrim, k.fRange, iAction, iDialog, iSecond);
    EXPECT_EQ(iAction, k.iAction);
    EXPECT_EQ(iDialog, k.iDialog);
    EXPECT_EQ(iSecond, k.iSecond);
  }
}

TEST(UIPaperSizeMenuTest, AnEnvelopeWithTheWarningActiveCarriesItsDialogs) {
  const std::vector<int> kvi = DictionarySizes();
  PaperHost oHost(SizeFacts2{kvi, u"drv-units-inches"});
  // Zero stands for none found; with several envelopes the loop keeps the last one.
  int iEnvelope = 0;
  for (int i : kvi)
    if (Type(oHost, i) == 25002) iEnvelope = i;
  ASSERT_NE(iEnvelope, 0) << "the dictionary has an envelope among these sizes";
  // The warning counts as active only with both settings in this state: switched on, and not
  // stopped by the user.
  oHost.Model().GetBooleanFeature(Path(u"kvnd-envelope-warning")).SetValue(true);
  oHost.Model().GetBooleanFeature(Path(u"kvnd-do-not-show-again-envelope-warning")).SetValue(false);
  struct Case {
    const char16_t* pszSection;
    int iDialog, iSecond;
  };
  // On the effective column the warning is the first dialog. On the application column 228 takes
  // that place and the warning moves to second.
  for (const Case& k : {Case{u"kvnd-effective-col/media-col/kvnd-media-size-option", 319, 0},
                        Case{u"kvnd-application-col/media-col/kvnd-media-size-option", 228, 319}}) {
    SCOPED_TRACE(ordantest::Str(k.pszSection).size());
    RecordingSink oSink;
    UIPaperSizeMenuBuilder oBuilder(&oHost.Model(), nullptr, oHost.Model().GetFeatures(), oSink, 0);
    oBuilder.addPaperSizeMenuSection(Section(k.pszSection));
    bool fFound = false;
    for (const auto& kr : oSink.vEntries) {
      if (kr.iValue != iEnvelope) continue;
      fFound = true;
      EXPECT_EQ(kr.iAction, 29);
      EXPECT_EQ(kr.iDialog, k.iDialog);
      EXPECT_EQ(kr.iSecondDialog, k.iSecond);
    }
    // Without this check the test would pass even if the envelope were missing from the menu,
    // since the loop would compare nothing.
    EXPECT_TRUE(fFound);
  }
}

// The user's box stops the warning: the envelope carries it no longer, yet
// names it as reachable (so Defaults clear the box); with the printer's
// warning off nothing names it. Other sizes never do.
TEST(UIPaperSizeMenuTest, AnEnvelopeWhoseWarningTheUserStoppedStillReachesIt) {
  const std::vector<int> kvi = DictionarySizes();
  PaperHost oHost(SizeFacts2{kvi, u"drv-units-inches"});
  int iEnvelope = 0;
  for (int i : kvi)
    if (Type(oHost, i) == 25002) iEnvelope = i;
  ASSERT_NE(iEnvelope, 0);
  const char16_t* const kpszEffective = u"kvnd-effective-col/media-col/kvnd-media-size-option";
  const char16_t* const kpszApplication = u"kvnd-application-col/media-col/kvnd-media-size-option";
  struct Case {
    const char16_t* pszSection;
    bool fWarning, fStopped;
    int iAction, iDialog, iSecond, iReachable;
  };
  // The reachable dialog is 319 only when the warning is on and stopped. On the application column
  // the stopped envelope keeps its own 29 and 228 and loses just the second dialog. While the
  // warning is still carried, reachable is 0, because 319 is already the first or second dialog.
  for (const Case& k : {Case{kpszEffective, true, true, 0, 0, 0, 319}, Case{kpszApplication, true, true, 29, 228, 0, 319},
                        Case{kpszEffective, true, false, 29, 319, 0, 0}, Case{kpszApplication, true, false, 29, 228, 319, 0},
                        Case{kpszEffective, false, true, 0, 0, 0, 0}, Case{kpszApplication, false, false, 29, 228, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << ordantest::Str(k.pszSection).size() << " warning " << k.fWarning << " stopped "
                                    << k.fStopped);
    // All cases share one host, so both settings are written each time and nothing is left over
    // from the case before.
    oHost.Model().GetBooleanFeature(Path(u"kvnd-envelope-warning")).SetValue(k.fWarning);
    oHost.Model().GetBooleanFeature(Path(u"kvnd-do-not-show-again-envelope-warning")).SetValue(k.fStopped);
    RecordingSink oSink;
    UIPaperSizeMenuBuilder oBuilder(&oHost.Model(), nullptr, oHost.Model().GetFeatures(), oSink, 0);
    oBuilder.addPaperSizeMenuSection(Section(k.pszSection));
    bool fFound = false;
    for (const auto& kr : oSink.vEntries) {
      // Values below 5000 are sorted out first, so the type lookup is not made for them.
      if (kr.iValue < 5000 || Type(oHost, kr.iValue) != 25002) {
        EXPECT_EQ(kr.iReachableDialog, 0) << kr.iValue;
        continue;
      }
      // The codes below are checked for each envelope in the section; this flag only makes sure
      // that the known one was among them.
      fFound = fFound || kr.iValue == iEnvelope;
      EXPECT_EQ(kr.iAction, k.iAction);
      EXPECT_EQ(kr.iDialog, k.iDialog);
      EXPECT_EQ(kr.iSecondDialog, k.iSecond);
      EXPECT_EQ(kr.iReachableDialog, k.iReachable);
    }
    EXPECT_TRUE(fFound);
  }
}

TEST(UIPaperSizeMenuTest, AnUnexpectedLeafIsReportedAndTheSectionStillBuilds) {
  recordedreports::ClearReports();
  PaperHost oHost(SizeFacts2{DictionarySizes(), u"drv-units-inches"});
  RecordingSink oSink;
  UIPaperSizeMenuBuilder oBuilder(&oHost.Model(), nullptr, oHost.Model().GetFeatures(), oSink, 0);
  // The path ends in media-type, whose leaf id 175 appears in the report. The report is a notice
  // only: the builder goes on and appends entries.
  oBuilder.addPaperSizeMenuSection(Section(u"media-type"));
  EXPECT_EQ(CountReports(u"Attempting to initialize paper size menu with unexpected feature 175"), 1u);
  EXPECT_FALSE(oSink.v.empty()) << "the section is still filled";
}

// User-defined sizes are allowed here through the last argument of the facts, while no custom size
// has been chosen. That combination shows the fixed actions with two of them grey.
TEST(UIPaperSizeMenuTest, FitToNewSizeStartsWithItsOwnEntryAndGreysEditAndDeleteUnlessTheSizeIsCustom) {
  PaperHost oHost(SizeFacts2{DictionarySizes(), u"drv-units-inches", true});
  RecordingSink oSink;
  UIPaperSizeMenuBuilder oBuilder(&oHost.Model(), nullptr, oHost.Model().GetFeatures(), oSink, 0);
  oBuilder.buildFitToNewSize();
  ASSERT_GE(oSink.v.size(), 2u);
  EXPECT_EQ(oSink.v[0], "v5001");
  EXPECT_EQ(ordantest::Str(oSink.vEntries[0].csText), ordantest::Str(TextResourceLoader::LoadStringW(1099)));
  EXPECT_EQ(oSink.v[1], "-");
  // Each entry, the leading one included, must write to leaf feature 980 and not to the size of
  // the effective column.
  for (const auto& kr : oSink.vEntries) EXPECT_EQ(kr.oSetting.GetLeafFeatureEnum(), 980);
  // The fixed actions: new always enabled, edit and delete grey without a custom size.
  std::vector<std::string> vFixed;
  for (const std::string& ks : oSink.v)
    if (ks[0] == 'f') vFixed.push_back(ks);
  // The whole list is compared, so order, number and grey state are checked at once; the g on the
  // last two is the sink's mark for a nonzero state.
  EXPECT_EQ(vFixed, (std::vector<std::string>{"f3234", "f4346g", "f993g"}));
  ASSERT_EQ(oSink.vFixed.size(), 3u);
  EXPECT_EQ(oSink.vFixed[0].iDialog, 61);
  EXPECT_EQ(oSink.vFixed[1].iDialog, 63);
  EXPECT_EQ(oSink.vFixed[2].iAction, 17);
  // The change-document-size menu: no leading entry, every size carries 29 and 228.
  RecordingSink oDocument;
  UIPaperSizeMenuBuilder oDocumentBuilder(&oHost.Model(), nullptr, oHost.Model().GetFeatures(), oDocument, 0);
  // Run with a sink of its own, so that the log starts empty and its first element is really this
  // menu's first call.
  oDocumentBuilder.buildChangeDocumentSize();
  ASSERT_FALSE(oDocument.vEntries.empty());
  EXPECT_NE(oDocument.v[0], "v5001");
  for (const auto& kr : oDocument.vEntries) {
    EXPECT_EQ(kr.iAction, 29);
    EXPECT_EQ(kr.iDialog, 228);
    EXPECT_EQ(kr.oSetting, Path(u"kvnd-application-col/media-col/kvnd-media-size-option"));
  }
}

}  // namespace

namespace {

TEST(UIPaperSizeMenuTest, TheFitToNewSizeMenuOpensWithItsEntriesAndThePickedSizeCarriesItsAction) {
  PaperHost oHost(SizeFacts2{DictionarySizes(), u"drv-units-inches", true});
  UIFitToNewSizeMenu oMenu(oHost.Window(), {}, nullptr, nullptr, POINT{20, 20}, &oHost.Container().getControlIdGenerator(),
                           &oHost.Model(), nullptr, oHost.Model().GetFeatures(), 0, 0);
  // Has to run before the menu handle and the items are read below.
  oMenu.initialize();
  ASSERT_NE(oMenu.getMenuHandle(), nullptr);
  ASSERT_FALSE(oMenu.getItems().empty());
  EXPECT_EQ(ordantest::Str(oMenu.getItems().front()->getDisplayString()), ordantest::Str(TextResourceLoader::LoadStringW(1099)));
  // GetMenuItemCount includes separators and returns -1 on failure, which this comparison also
  // rejects because the item list isn't empty.
  EXPECT_GT(GetMenuItemCount(oMenu.getMenuHandle()), static_cast<int>(oMenu.getItems().size()) - 1) << "with separators";
  // The robot opens the menu and picks letter.
  int iLetterId = -1;
  // Menu ids are handed out at run time, so the id for letter is found through its value 6430.
  // Items without data are passed over.
  for (const auto& krap : oMenu.getItems()) {
    const UIMenuItemBaseData* kp = krap->getMenuItemData(krap->getId());
    if (kp != nullptr && kp->getValue() == 6430) iLetterId = krap->getId();
  }
  ASSERT_GT(iLetterId, 0);
  plat::DialogRobot oRobot;
  int iOpenCount = -1;
  // The pick is arranged before displayMenu, which returns only once something has been chosen.
  // The callback counts the entries while the menu is open; if it never ran, the count would stay
  // at -1 and the check below would fail.
  oRobot.PickMenuItem(static_cast<UINT>(iLetterId), [&iOpenCount](HMENU h) { iOpenCount = GetMenuItemCount(h); });
  UIServices oServices;
  const UIMenuItemBaseData* kpChosen = oMenu.displayMenu(oServices);
  ASSERT_NE(kpChosen, nullptr);
  EXPECT_GT(iOpenCount, 0);
  EXPECT_EQ(kpChosen->getValue(), 6430);
  // Letter needs no dialog in this menu, so its action code is 0, while its setting still leads to
  // leaf feature 980.
  EXPECT_EQ(kpChosen->getActionCode(), 0);
  EXPECT_EQ(kpChosen->getFeatureSetting(oHost.Model().GetFeatures()).GetLeafFeatureEnum(), 980);
}

}  // namespace
