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
