/*
 * Checks three handlers that adjust one print setting when another changes: the offset list
 * against a single interface choice, the staple position computed from layout and paper, and the
 * media of a pad's back cover. Except where a handler is tried without a model, a test builds its
 * own model, changes settings and reads what the handler wrote elsewhere. The offset and pad
 * handlers join while the model is built; the staple handler is registered on the finished model.
 * Reported problems are counted by their recorded text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "BooleanFeatureRef.h"
#include "DisableSettingsNotifications.h"
#include "HandlerTestModel.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "UIOffsetHandler.h"
#include "UIPadPrintingHandler.h"
#include "UIStaplePositionHandler.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// fSubset decides only whether pages-per-subset exists with its range. The offset options are the
// same either way, offset-subset included, so any difference in the offered choices comes from
// pages-per-subset.
void OffsetFacts(SourceDataIntegratorInterfaces& ro, bool fSubset) {
  if (fSubset) {
    Supported(ro, u"", {u"job-offset", u"pages-per-subset"});
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"pages-per-subset"), 1, 999);
  } else {
    Supported(ro, u"", {u"job-offset"});
  }
  std::vector<ValueId> v;
  for (const char16_t* p : {u"none", u"offset-job", u"offset-set", u"offset-subset"}) v.push_back(Val(u"job-offset", p));
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(Path(u"job-offset"), v, true);
}

std::vector<int> ListNumbers(DataModelManager& ro, const char16_t* psz) {
  std::vector<int> v;
  const ListOfValuesRef ko = ro.GetListOfValues(Path(psz));
  for (unsigned int i = 0; i < ko.GetNumItems(); ++i) v.push_back(Num(ko.GetOptionFeature(i).GetValue()));
  return v;
}

void SetList(DataModelManager& ro, const char16_t* psz, const std::vector<const char16_t*>& kv) {
  ListOfValuesRef o = ro.GetListOfValues(Path(psz));
  // One item at least changes, also when the list ends empty.
  o.CreateOptionFeature().SetValue(Val(psz, u"offset-job"), true, false);
  // Counts down so that a deletion never shifts an item still to be deleted. The item created
  // above goes too, which is how an empty kv leaves an empty list.
  for (unsigned int i = o.GetNumItems(); i > 0; --i) o.DeleteItem(i - 1);
  for (const char16_t* p : kv) o.CreateOptionFeature().SetValue(Val(psz, p), true, false);
}

}  // namespace

// The item none decides even beside offset-set (8380). Without it, subset with set gives 8383,
// subset with job 8382, and set alone 8381. offset-job adds nothing by itself: alone it gives
// 5001, like the empty list.
TEST(UIOffsetHandler, TheOffsetListShowsAsOneChoice) {
  const struct {
    std::vector<const char16_t*> vList;
    int iChoice;
  } kaCases[] = {
      {{u"offset-set", u"none"}, 8380},      {{}, 5001},
      {{u"offset-set", u"offset-subset"}, 8383}, {{u"offset-job", u"offset-subset"}, 8382},
      {{u"offset-set"}, 8381},               {{u"offset-job"}, 5001},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.vList.size());
    HandlerModel o;
    UIOffsetHandler oHandler;
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { OffsetFacts(r, true); }, {&oHandler});
    ASSERT_TRUE(oHandler.isJobOffsetSupported());
    SetList(ro, u"job-offset", k.vList);
    EXPECT_EQ(o.Option(u"kvnd-ui-offset"), k.iChoice);
  }
}

TEST(UIOffsetHandler, AChoiceRebuildsTheOffsetListAndTheSubsetFollowsBothWays) {
  const struct {
    const char16_t* pszChoice;
    std::vector<int> viList;
  } kaCases[] = {{u"kvnd-ui-offset-set-and-subset", {6362, 6363}},
                 {u"kvnd-ui-offset-none", {6360}},
                 {u"kvnd-ui-offset-subset", {6363}}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszChoice));
    HandlerModel o;
    UIOffsetHandler oHandler;
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { OffsetFacts(r, true); }, {&oHandler});
    // Starts from two items, job and set. The choice must replace them and not add to them, so
    // choosing none leaves a single item.
    SetList(ro, u"job-offset", {u"offset-job", u"offset-set"});
    o.SetOption(u"kvnd-ui-offset", k.pszChoice);
    EXPECT_EQ(ListNumbers(ro, u"job-offset"), k.viList);
  }
  HandlerModel o;
  UIOffsetHandler oHandler;
  DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { OffsetFacts(r, true); }, {&oHandler});
  int iUpper = 0, iLower = 0;
  // The interface feature takes its range from pages-per-subset, here 1 to 999.
  ASSERT_TRUE(ro.GetCapabilitiesIntegrator().GetIntegerRange(Path(u"kvnd-ui-subset"), iLower, iUpper));
  EXPECT_EQ(iLower, 1);
  EXPECT_EQ(iUpper, 999);
  ro.GetIntegerFeature(Path(u"pages-per-subset")).SetValue(5);
  int iSubset = 0;
  ro.GetIntegerFeature(Path(u"kvnd-ui-subset")).GetValue(iSubset, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(iSubset, 5);
  ro.GetIntegerFeature(Path(u"kvnd-ui-subset")).SetValue(7);
  int iPages = 0;
  ro.GetIntegerFeature(Path(u"pages-per-subset")).GetValue(iPages, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(iPages, 7);
  // An unspecified subset size is not copied.
  ro.GetIntegerFeature(Path(u"pages-per-subset")).SetIsSpecified(false, false);
  // iSubset still holds 5 from the earlier read, so the 7 can only come from the feature itself.
  ro.GetIntegerFeature(Path(u"kvnd-ui-subset")).GetValue(iSubset, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(iSubset, 7);
}

// The subset size's default is one its range admits: one page where it can
// be, else the range's nearest bound, reported (without a range of
// pages-per-subset only 0 is admitted).
TEST(UIOffsetHandler, TheSubsetDefaultIsOneItsRangeAdmits) {
  // The range 1 to 999 admits 1 and nothing is reported; 5 to 10 does not, so the default becomes
  // 5 with one report; without a range both bounds and the default are 0, again with one report.
  const struct {
    const char* pszWhat;
    bool fRange;
    int iLower, iUpper;
    int iDefault;
    size_t cReports;
  } kaCases[] = {
      {"a range with one page", true, 1, 999, 1, 0},
      {"no range", false, 0, 0, 0, 1},
      {"a range above one page", true, 5, 10, 5, 1},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    // Cleared before the build, because the count must cover what the handler reports while the
    // model is built.
    recordedreports::ClearReports();
    HandlerModel o;
    UIOffsetHandler oHandler;
    DataModelManager& ro = o.Build(
        [&k](SourceDataIntegratorInterfaces& r) {
          Supported(r, u"", {u"job-offset", u"pages-per-subset"});
          if (k.fRange) r.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"pages-per-subset"), k.iLower, k.iUpper);
          r.GetCapabilitiesIntegrator().AddOptionsCapability(Path(u"job-offset"), {Val(u"job-offset", u"none")}, true);
        },
        {&oHandler});
    int iLower = -1, iUpper = -1;
    ASSERT_TRUE(ro.GetCapabilitiesIntegrator().GetIntegerRange(Path(u"kvnd-ui-subset"), iLower, iUpper));
    EXPECT_EQ(iLower, k.iLower);
    EXPECT_EQ(iUpper, k.iUpper);
    int iDefault = -1;
    // Looks in the supplemental defaults, where the subset's default is kept, not in the current
    // settings.
    EXPECT_TRUE(o.Interfaces().GetSupplementalDefaultSettings().GetIntegerFeatureFromContext(Path(u"kvnd-ui-subset"))
                    .GetValue(iDefault, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(iDefault, k.iDefault);
    EXPECT_EQ(recordedreports::CountReports(u"The default subset size of 1 is outside the range"), k.cReports);
  }
}

TEST(UIOffsetHandler, WithoutSubsetsOnlyNoneAndSetAreOffered) {
  for (bool fSubset : {false, true}) {
    SCOPED_TRACE(fSubset);
    HandlerModel o;
    UIOffsetHandler oHandler;
    DataModelManager& ro = o.Build([fSubset](SourceDataIntegratorInterfaces& r) { OffsetFacts(r, fSubset); }, {&oHandler});
    std::vector<ValueId> v;
    ro.GetCapabilitiesIntegrator().GetSupportedValues(Path(u"kvnd-ui-offset"), v);
    std::vector<int> vi;
    for (const ValueId& k : v) vi.push_back(Num(k));
    // Without pages-per-subset, 8382 and 8383 drop out, the two choices that involve subsets.
    EXPECT_EQ(vi, fSubset ? (std::vector<int>{8380, 8381, 8382, 8383}) : (std::vector<int>{8380, 8381}));
  }
}

// The handler was never given to a model, so its interfaces pointer is still null. The
// notification is reported once and support stays false.
TEST(UIOffsetHandler, ACapabilityChangeBeforeTheIntegrationIsReportedAndSkipped) {
  recordedreports::ClearReports();
  UIOffsetHandler oHandler;
  oHandler.ProcessNotification(CurrentChanges({u"job-offset"}, DM::SETTINGS_CAPABILITIES, DM::FEAT_CHANGE_SUPPORTED_CHANGED), 0);
  EXPECT_EQ(recordedreports::CountReports(u"0 != m_pSourceDataIntegratorInterfaces"), 1u);
  EXPECT_FALSE(oHandler.isJobOffsetSupported());
}

namespace {

// Supplies what the position is computed from: orientation, layout, booklet and media size,
// together with the simple choice and the position itself. Booklet gets a default of false so that
// it starts from a known value.
void StapleFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"kvnd-ms-orientation", u"kvnd-page-layout", u"kvnd-booklet", u"kvnd-effective-col",
                      u"kvnd-ui-finshing-simple-staple", u"kvnd-staple-position"});
  Options(ro, u"kvnd-ms-orientation", {u"ms-portrait", u"ms-landscape"});
  Options(ro, u"kvnd-page-layout", {u"1-up", u"2-up", u"4-up", u"6-up"});
  Supported(ro, u"kvnd-effective-col", {u"media-col"});
  Supported(ro, u"kvnd-effective-col/media-col", {u"kvnd-media-size-option"});
  Options(ro, u"kvnd-effective-col/media-col/kvnd-media-size-option", {u"iso-a4", u"na-letter", u"na-legal", u"iso-b5"});
  Options(ro, u"kvnd-ui-finshing-simple-staple", {u"kvnd-2002", u"kvnd-20"});
  NumOptions(ro, u"kvnd-staple-position",
             {DM::VAL_STAPLE_POSITION_FRONT, DM::VAL_STAPLE_POSITION_REAR}, 0);
  ro.GetDefaultSettings().GetBooleanFeature(Feat(u"kvnd-booklet")).SetValue(false);
}

}  // namespace

// On iso-a4 in portrait, 2-up gives 9501 and 4-up gives 9500, so the layout alone can change the
// position. At 1-up without booklet, na-letter in landscape gives 9501 and iso-b5 in portrait
// 9500.
TEST(UIStaplePositionHandler, TheStaplePositionFollowsLayoutBookletAndPaper) {
  const struct {
    const char16_t* pszOrientation;
    const char16_t* pszLayout;
    bool fBooklet;
    const char16_t* pszSize;
    int iPosition;
  } kaCases[] = {
      {u"ms-portrait", u"2-up", false, u"iso-a4", 9501},   {u"ms-portrait", u"4-up", false, u"iso-a4", 9500},
      {u"ms-landscape", u"1-up", true, u"na-legal", 9501}, {u"ms-portrait", u"6-up", false, u"na-legal", 9500},
      {u"ms-landscape", u"1-up", false, u"na-letter", 9501}, {u"ms-portrait", u"1-up", false, u"iso-b5", 9500},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszLayout) + " " + recordedreports::Narrow(k.pszSize));
    HandlerModel o;
    DataModelManager& ro = o.Build(StapleFacts);
    UIStaplePositionHandler oHandler;
    // Registered before the settings change, so the handler is already observing them. The simple
    // choice is not kvnd-20 yet, hence nothing is written to the position.
    oHandler.registerObservers(&ro);
    o.SetOption(u"kvnd-ms-orientation", k.pszOrientation);
    o.SetOption(u"kvnd-page-layout", k.pszLayout);
    ro.GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(k.fBooklet);
    o.SetOption(u"kvnd-effective-col/media-col/kvnd-media-size-option", k.pszSize);
    // Left as set until the simple choice follows the computed position.
    EXPECT_EQ(o.Option(u"kvnd-staple-position"), 5001);
    EXPECT_EQ(static_cast<int>(oHandler.getSimpleStapleInitialValue()), 8061);
    o.SetOption(u"kvnd-ui-finshing-simple-staple", u"kvnd-20");
    EXPECT_EQ(o.Option(u"kvnd-staple-position"), k.iPosition);
    EXPECT_EQ(static_cast<int>(oHandler.getSimpleStapleInitialValue()), 8061);
    // A position of the user's own keeps the simple choice at "as set".
    o.SetOption(u"kvnd-ui-finshing-simple-staple", u"kvnd-2002");
    // Picks whichever of the two positions was not computed. kvnd-2002 was chosen first, since
    // under kvnd-20 the position follows the computed one; the difference now turns the initial
    // value into 8066.
    o.SetOptionNum(u"kvnd-staple-position", k.iPosition == DM::VAL_STAPLE_POSITION_FRONT
                                                ? DM::VAL_STAPLE_POSITION_REAR
                                                : DM::VAL_STAPLE_POSITION_FRONT);
    EXPECT_EQ(static_cast<int>(oHandler.getSimpleStapleInitialValue()), 8066);
  }
}

// 8061 is also an ordinary result, so only the report tells that the handler had no feature
// services to ask.
TEST(UIStaplePositionHandler, WithoutFeatureServicesTheInitialValueIsReported) {
  recordedreports::ClearReports();
  UIStaplePositionHandler oHandler;
  EXPECT_EQ(static_cast<int>(oHandler.getSimpleStapleInitialValue()), 8061);
  EXPECT_EQ(recordedreports::CountReports(u"(m_pFeatureServices)"), 1u);
}

// Choosing pads-single-back-cover unspecifies the media unless the pack is reported as
// not-installed. A device that does not report the pack at all is treated like one that has it.
TEST(UIPadPrintingHandler, ASingleBackCoverPadKeepsItsMediaOnlyWithoutAnInstalledPack) {
  const struct {
    const char16_t* pszPack;  // null: not reported
    bool fMediaSpecified;
  } kaCases[] = {{nullptr, false}, {u"installed", false}, {u"not-installed", true}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszPack != nullptr ? recordedreports::Narrow(k.pszPack) : std::string("none"));
    HandlerModel o;
    UIPadPrintingHandler oHandler;
    // A lambda cannot capture the member k.pszPack by its name, so the pointer is copied to a
    // local first.
    const char16_t* kpszPack = k.pszPack;
    o.Build(
        [kpszPack](SourceDataIntegratorInterfaces& ro) {
          Supported(ro, u"", {u"pad-printing"});
          Supported(ro, u"pad-printing", {u"pad-printing-type", u"cover-back-pad"});
          Supported(ro, u"pad-printing/cover-back-pad", {u"media-col", u"media"});
          Options(ro, u"pad-printing/pad-printing-type", {u"pads-single-no-cover", u"pads-single-back-cover"});
          Options(ro, u"pad-printing/cover-back-pad/media", {u"na-letter", u"na-legal"});
          // Left out in the null case, so the handler finds no pack feature to read.
          if (kpszPack != nullptr) {
            Supported(ro, u"", {u"installable-options-actual-col"});
            Supported(ro, u"installable-options-actual-col", {u"installable-productivity-pack-actual"});
            Options(ro, u"installable-options-actual-col/installable-productivity-pack-actual", {kpszPack});
          }
        },
        {&oHandler});
    o.SetOption(u"pad-printing/cover-back-pad/media", u"na-legal");
    // Secures the starting state: if media were already unspecified, its loss after the type
    // change would prove nothing.
    ASSERT_TRUE(o.Specified(u"pad-printing/cover-back-pad/media"));
    o.SetOption(u"pad-printing/pad-printing-type", u"pads-single-back-cover");
    // media-col is specified in all three cases; only media depends on the pack.
    EXPECT_TRUE(o.Specified(u"pad-printing/cover-back-pad/media-col"));
    EXPECT_EQ(o.Specified(u"pad-printing/cover-back-pad/media"), k.fMediaSpecified);
  }
}
