/*
 * Checks how two handlers derive the allowed booklet trim sizes from the sheet. The first test
 * calls their static calculations with plain numbers in thousandths of a millimetre. The others
 * build a model from TrimFacts, set a media size with SetMedia, and read back the ranges and
 * defaults that the handlers put into it, in millimetres through Range and Mm. The last two send
 * the event for restoring all defaults and look at the trim height afterwards.
 */
#include <gtest/gtest.h>

#include "Dimension.h"
#include "EventId.h"
#include "EventNotification.h"
#include "DimensionFeatureRef.h"
#include "HandlerTestModel.h"
#include "UIBookletTrimWidthCapabilitiesHandler.h"
#include "UIBookletTwoSidedTrimCapabilitiesHandler.h"

namespace DM = DataModelIds;

using namespace handlertest;

// The width limits start from half the length: 297000 gives 148500, less 20000, 2000 and 8000 for
// minimum, maximum and default. A result below zero becomes 0, as for length 2000. The height
// limits start from the whole edge, less 50000 for the minimum, which is at least 182000, and less
// 12000 for the maximum, which is at least 0.
TEST(UIBookletTrimHandlers, TheLimitsAreComputedSignedAndNeverWrap) {
  const struct {
    long long llLength, llMinimum, llMaximum, llDefault;
  } kaWidths[] = {{297000, 128500, 146500, 140500}, {420000, 190000, 208000, 202000},
                  {30000, 0, 13000, 7000},          {2000, 0, 0, 0}};
  for (const auto& k : kaWidths) {
    SCOPED_TRACE(k.llLength);
    // Preset to -1, which no row expects, so an output that is left unwritten fails the
    // comparison.
    long long llMinimum = -1, llMaximum = -1, llDefault = -1;
    UIBookletTrimWidthCapabilitiesHandler::CalculateTrimWidthLimits(k.llLength, llMinimum, llMaximum, llDefault);
    EXPECT_EQ(llMinimum, k.llMinimum);
    EXPECT_EQ(llMaximum, k.llMaximum);
    EXPECT_EQ(llDefault, k.llDefault);
  }
  const struct {
    long long llEdge, llMinimum, llMaximum;
  } kaHeights[] = {{420000, 370000, 408000}, {297000, 247000, 285000}, {210000, 182000, 198000},
                   {193000, 182000, 181000},  // below 194 mm the minimum lies above the maximum
                   {40000, 182000, 28000},    // shorter than 50 mm: the least minimum
                   {5000, 182000, 0}};
  for (const auto& k : kaHeights) {
    SCOPED_TRACE(k.llEdge);
    long long llMinimum = -1, llMaximum = -1;
    UIBookletTwoSidedTrimCapabilitiesHandler::CalculateTrimHeightLimits(k.llEdge, llMinimum, llMaximum);
    EXPECT_EQ(llMinimum, k.llMinimum);
    EXPECT_EQ(llMaximum, k.llMaximum);
  }
}

namespace {

void TrimFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"finishings-col", u"kvnd-effective-col", u"kvnd-ui-trim-feed-edge"});
  Supported(ro, u"finishings-col", {u"booklet-making", u"trimming-col"});
  Supported(ro, u"finishings-col/booklet-making", {u"booklet-trim-width"});
  Supported(ro, u"finishings-col/trimming-col", {u"trim-final-height"});
  Supported(ro, u"kvnd-effective-col", {u"media-col"});
  Supported(ro, u"kvnd-effective-col/media-col", {u"media-size", u"kvnd-media-size-option"});
  Supported(ro, u"kvnd-effective-col/media-col/media-size", {u"x-dimension", u"y-dimension"});
  Options(ro, u"kvnd-effective-col/media-col/kvnd-media-size-option", {u"iso-a4", u"iso-a3"});
  Options(ro, u"kvnd-ui-trim-feed-edge", {u"Short Edge Feed", u"Long Edge Feed"});
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  // The device itself allows 0 to 2000 mm everywhere. Narrower ranges read later must therefore
  // come from the handlers.
  for (const char16_t* p : {u"kvnd-effective-col/media-col/media-size/x-dimension", u"kvnd-effective-col/media-col/media-size/y-dimension",
                            u"finishings-col/booklet-making/booklet-trim-width", u"finishings-col/trimming-col/trim-final-height"})
    roCaps.AddDimensionRangeCapability(Path(p), Dimension(0.0, Dimension::UNITS_MMS), Dimension(2000.0, Dimension::UNITS_MMS));
}

// A failed assertion leaves just this function, not the calling test. The caller's two variables
// then keep their earlier values, which is why the tests start them at 0.
void Range(DataModelManager& ro, const char16_t* psz, double& rdLeast, double& rdGreatest) {
  Dimension oLeast, oGreatest;
  ASSERT_TRUE(ro.GetCapabilitiesIntegrator().GetDimensionRange(Path(psz), oLeast, oGreatest, false));
  rdLeast = oLeast.GetDoubleValue(Dimension::UNITS_MMS);
  rdGreatest = oGreatest.GetDoubleValue(Dimension::UNITS_MMS);
}

// Width and length are set inside one mass set because they describe one sheet; the limits should
// follow the finished pair and not a new width with an old length.
void SetMedia(DataModelManager& ro, double dWidth, double dLength) {
  ro.BeginMassSet();
  ro.GetDimensionFeature(Path(u"kvnd-effective-col/media-col/media-size/x-dimension")).SetValue(Dimension(dWidth, Dimension::UNITS_MMS));
  ro.GetDimensionFeature(Path(u"kvnd-effective-col/media-col/media-size/y-dimension")).SetValue(Dimension(dLength, Dimension::UNITS_MMS));
  ro.EndMassSet();
}

double Mm(DataModelManager& ro, const char16_t* psz) {
  Dimension o;
  ro.GetDimensionFeature(Path(psz)).GetValue(o, DM::E_UNSUPPORTED_OK);
  return o.GetDoubleValue(Dimension::UNITS_MMS);
}

}  // namespace

TEST(UIBookletTrimHandlers, TheTrimWidthFollowsTheMediaLength) {
  HandlerModel o;
  UIBookletTrimWidthCapabilitiesHandler oHandler;
  DataModelManager& ro = o.Build(TrimFacts, {&oHandler});
  // TrimFacts does not list this feature, so its presence shows that the handler declares it.
  ASSERT_TRUE(o.Supports(u"kvnd-priv-size-adjusted-default-booklet-trim-width"));
  // Length 297 mm gives a half of 148.5 mm, hence the range 128.5 to 146.5 and the default 140.5.
  SetMedia(ro, 210, 297);
  double dLeast = 0, dGreatest = 0;
  Range(ro, u"finishings-col/booklet-making/booklet-trim-width", dLeast, dGreatest);
  EXPECT_DOUBLE_EQ(dLeast, 128.5);
  EXPECT_DOUBLE_EQ(dGreatest, 146.5);
  EXPECT_DOUBLE_EQ(Mm(ro, u"kvnd-priv-size-adjusted-default-booklet-trim-width"), 140.5);
}

// The feed edge picks the side that the height is computed from. A 297 x 420 sheet uses 420 for
// long edge feed (370 to 408) and 297 for short edge feed (247 to 285). For 210 mm the minimum
// would be 160, so the floor of 182 applies.
TEST(UIBookletTrimHandlers, TheTrimHeightFollowsTheFeedEdge) {
  const struct {
    const char16_t* pszEdge;
    double dWidth, dLength, dLeast, dGreatest;
  } kaCases[] = {{u"Long Edge Feed", 297, 420, 370, 408}, {u"Short Edge Feed", 297, 420, 247, 285}, {u"Short Edge Feed", 210, 297, 182, 198}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.dGreatest);
    HandlerModel o;
    UIBookletTwoSidedTrimCapabilitiesHandler oHandler;
    DataModelManager& ro = o.Build(TrimFacts, {&oHandler});
    ASSERT_TRUE(o.Supports(u"kvnd-priv-size-adjusted-default-booklet-trim-height"));
    o.SetOption(u"kvnd-ui-trim-feed-edge", k.pszEdge);
    SetMedia(ro, k.dWidth, k.dLength);
    double dLeast = 0, dGreatest = 0;
    Range(ro, u"finishings-col/trimming-col/trim-final-height", dLeast, dGreatest);
    EXPECT_DOUBLE_EQ(dLeast, k.dLeast);
    EXPECT_DOUBLE_EQ(dGreatest, k.dGreatest);
    // The trim height itself also moves to the greatest allowed value once the size is known.
    EXPECT_DOUBLE_EQ(Mm(ro, u"finishings-col/trimming-col/trim-final-height"), k.dGreatest);
    // The trim positions: -2 to 2 mm.
    Range(ro, u"finishings-col/booklet-making/kvnd-ui-booklet-trim-position", dLeast, dGreatest);
    EXPECT_DOUBLE_EQ(dLeast, -2.0);
    EXPECT_DOUBLE_EQ(dGreatest, 2.0);
  }
}

TEST(UIBookletTrimHandlers, DefaultsForAllChangeNoUnspecifiedTrimHeightWithoutAStoredDefault) {
  HandlerModel o;
  UIBookletTwoSidedTrimCapabilitiesHandler oHandler;
  DataModelManager& ro = o.Build(TrimFacts, {&oHandler});
  SetMedia(ro, 210, 297);
  o.SetOption(u"kvnd-effective-col/media-col/kvnd-media-size-option", u"iso-a3");
  ro.GetDimensionFeature(Path(u"finishings-col/trimming-col/trim-final-height")).SetValue(Dimension(190.0, Dimension::UNITS_MMS));
  // A value is set and then marked unspecified, so the event meets a height that the user does not
  // hold. It must change neither the value read nor the unspecified state.
  ro.GetDimensionFeature(Path(u"finishings-col/trimming-col/trim-final-height")).SetIsSpecified(false, false);
  const double kdBefore = Mm(ro, u"finishings-col/trimming-col/trim-final-height");
  ro.ProcessEvent(DM::EVENT_DRIVER_DEFAULT_ALL);
  EXPECT_DOUBLE_EQ(Mm(ro, u"finishings-col/trimming-col/trim-final-height"), kdBefore);
  EXPECT_FALSE(o.Specified(u"finishings-col/trimming-col/trim-final-height"));
}

TEST(UIBookletTrimHandlers, DefaultsForAllApplyTheSizesDefaultOnceTheHeightIsSet) {
  HandlerModel o;
  UIBookletTwoSidedTrimCapabilitiesHandler oHandler;
  DataModelManager& ro = o.Build(TrimFacts, {&oHandler});
  SetMedia(ro, 210, 297);
  o.SetOption(u"kvnd-effective-col/media-col/kvnd-media-size-option", u"iso-a3");
  // 190 lies inside the range 182 to 198 for this sheet, so it is left standing until the event.
  // The 198 expected afterwards is the short edge of 210 less 12, taken from the dimensions and
  // not from the size option set above.
  ro.GetDimensionFeature(Path(u"finishings-col/trimming-col/trim-final-height")).SetValue(Dimension(190.0, Dimension::UNITS_MMS));
  // The event as it reaches the handler while the height is still set (the
  // model's own reset to defaults comes apart from it).
  oHandler.ProcessNotification(EventNotification(EventId(DM::EVENT_DRIVER_DEFAULT_ALL)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  EXPECT_DOUBLE_EQ(Mm(ro, u"finishings-col/trimming-col/trim-final-height"), 198.0);
}
