#pragma once
// The features the finishing interface reads and writes, by their dictionary
// numbers: the user-interface finishing features have no enumerator of their
// own in DataModelIds.h, and naming them here keeps that header untouched.
#include "DataModelIds.h"

namespace UIFinishingFeatureIds {

constexpr DataModelIds::tagFeatureEnum F(int i) { return static_cast<DataModelIds::tagFeatureEnum>(i); }

inline constexpr DataModelIds::tagFeatureEnum kFinishings = F(144);
inline constexpr DataModelIds::tagFeatureEnum kInstalledOptions = F(926);      // installable-options-actual-col
inline constexpr DataModelIds::tagFeatureEnum kOutputDeliveryUnit = F(263);    // installable-output-delivery-unit-actual
inline constexpr DataModelIds::tagFeatureEnum kHolePunchUnit = F(264);         // installable-hole-punch-unit-actual

inline constexpr DataModelIds::tagFeatureEnum kSimple = F(1013);
inline constexpr DataModelIds::tagFeatureEnum kSimpleStaple = F(314);
inline constexpr DataModelIds::tagFeatureEnum kSimpleFold = F(316);
inline constexpr DataModelIds::tagFeatureEnum kHolePunch = F(315);
inline constexpr DataModelIds::tagFeatureEnum k1Staple = F(317);
inline constexpr DataModelIds::tagFeatureEnum kCenterStaple = F(318);
inline constexpr DataModelIds::tagFeatureEnum k2Staples = F(319);
inline constexpr DataModelIds::tagFeatureEnum k4Staples = F(955);
inline constexpr DataModelIds::tagFeatureEnum k1StapleFreeStaple = F(1152);
inline constexpr DataModelIds::tagFeatureEnum k2StapleFreeStaples = F(1153);
inline constexpr DataModelIds::tagFeatureEnum k2HolePunch = F(320);
inline constexpr DataModelIds::tagFeatureEnum k3HolePunch = F(321);
inline constexpr DataModelIds::tagFeatureEnum k4HolePunch = F(322);
inline constexpr DataModelIds::tagFeatureEnum kFold = F(323);
inline constexpr DataModelIds::tagFeatureEnum kZFold = F(324);
inline constexpr DataModelIds::tagFeatureEnum kCustom = F(325);
inline constexpr DataModelIds::tagFeatureEnum kBind = F(326);
inline constexpr DataModelIds::tagFeatureEnum kMultiStaple = F(327);
inline constexpr DataModelIds::tagFeatureEnum kMultiPunch = F(328);
inline constexpr DataModelIds::tagFeatureEnum kMultiFlag = F(329);
inline constexpr DataModelIds::tagFeatureEnum kMultiZFold = F(802);
inline constexpr DataModelIds::tagFeatureEnum kSingleBind = F(406);
inline constexpr DataModelIds::tagFeatureEnum kBookletMaker = F(407);
inline constexpr DataModelIds::tagFeatureEnum kNone = F(408);
inline constexpr DataModelIds::tagFeatureEnum kPrinterDefault = F(409);
inline constexpr DataModelIds::tagFeatureEnum kBooklet = F(410);
inline constexpr DataModelIds::tagFeatureEnum kBookletCreation = F(412);
inline constexpr DataModelIds::tagFeatureEnum kSlipSheet = F(413);
inline constexpr DataModelIds::tagFeatureEnum kBranch = F(414);

}  // namespace UIFinishingFeatureIds

// Further features of the simple finishing page, its installed options and
// the booklet and trimming members it mirrors.
namespace UIFinishingFeatureIds {

inline constexpr DataModelIds::tagFeatureEnum kJob = F(2);                       // kvnd-job
inline constexpr DataModelIds::tagFeatureEnum kFinishingsCol = F(209);
inline constexpr DataModelIds::tagFeatureEnum kBookletMaking = F(769);
inline constexpr DataModelIds::tagFeatureEnum kBookletFoldType = F(770);
inline constexpr DataModelIds::tagFeatureEnum kBookletStapleType = F(771);
inline constexpr DataModelIds::tagFeatureEnum kBookletSquareFoldType = F(758);
inline constexpr DataModelIds::tagFeatureEnum kBookletTrimWidth = F(759);
inline constexpr DataModelIds::tagFeatureEnum kTrimmingCol = F(1103);
inline constexpr DataModelIds::tagFeatureEnum kTrimFinalHeight = F(1104);
inline constexpr DataModelIds::tagFeatureEnum kTrimPositionOffset = F(1105);
inline constexpr DataModelIds::tagFeatureEnum kPerfectBinding = F(984);
inline constexpr DataModelIds::tagFeatureEnum kPadPrinting = F(739);
inline constexpr DataModelIds::tagFeatureEnum kKvndBooklet = F(216);             // kvnd-booklet
inline constexpr DataModelIds::tagFeatureEnum kStaplePosition = F(661);
inline constexpr DataModelIds::tagFeatureEnum kDriverPdl = F(231);
inline constexpr DataModelIds::tagFeatureEnum kControllerFamily = F(285);
inline constexpr DataModelIds::tagFeatureEnum kTriFoldUnit = F(651);             // installable-tri-fold-actual
inline constexpr DataModelIds::tagFeatureEnum kBookletModule = F(265);           // installable-booklet-module-actual
inline constexpr DataModelIds::tagFeatureEnum kSquareFoldTrimmer = F(757);       // installable-square-fold-trimmer-actual
inline constexpr DataModelIds::tagFeatureEnum kEnableBookletTrimTopBottom = F(1100);
inline constexpr DataModelIds::tagFeatureEnum kSquareFold = F(763);              // kvnd-ui-square-fold
inline constexpr DataModelIds::tagFeatureEnum kBookletTrimUnits = F(762);
inline constexpr DataModelIds::tagFeatureEnum kTrimmingDialogUnits = F(1119);
inline constexpr DataModelIds::tagFeatureEnum kTrimmingPadDialogUnits = F(1121);
inline constexpr DataModelIds::tagFeatureEnum kPbRefEdge = F(2380);              // kvnd-priv-ui-pb-ref-edge
inline constexpr DataModelIds::tagFeatureEnum kSelectBookletLayout = F(2408);
inline constexpr DataModelIds::tagFeatureEnum kBookletFoldSelected = F(1076);
inline constexpr DataModelIds::tagFeatureEnum k1StapleFreeStapleEnabled = F(2453);
inline constexpr DataModelIds::tagFeatureEnum k2StapleFreeStapleEnabled = F(2454);
inline constexpr DataModelIds::tagFeatureEnum k1StapleEnabled = F(2385);
inline constexpr DataModelIds::tagFeatureEnum k2StapleEnabled = F(2386);
inline constexpr DataModelIds::tagFeatureEnum k4StapleEnabled = F(2387);
inline constexpr DataModelIds::tagFeatureEnum kMultipleStapleEnabled = F(2388);
inline constexpr DataModelIds::tagFeatureEnum k2HolePunchEnabled = F(2389);
inline constexpr DataModelIds::tagFeatureEnum k3HolePunchEnabled = F(2390);
inline constexpr DataModelIds::tagFeatureEnum k4HolePunchEnabled = F(2391);
inline constexpr DataModelIds::tagFeatureEnum kHolePunchOnEnabled = F(2392);
inline constexpr DataModelIds::tagFeatureEnum kZFoldHalfSheetOnEnabled = F(2395);

}  // namespace UIFinishingFeatureIds
