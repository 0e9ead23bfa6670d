/*
 * Gives the finishing interface's features short names, each a compile-time alias of an enumerator
 * in DataModelIds. Nothing is stored or computed at run time, and renaming or removing an
 * enumerator there stops the build here. All constants share the type tagFeatureEnum, so the
 * compiler accepts any of them where a feature is expected and cannot notice that a similar name
 * was picked by mistake. The namespace is opened twice but is one scope, so a name may appear in
 * only one of the two blocks.
 */
#pragma once
// The features the finishing interface reads and writes, by their dictionary
// numbers: the user-interface finishing features have no enumerator of their
// own in DataModelIds.h, and naming them here keeps that header untouched.
#include "DataModelIds.h"

namespace UIFinishingFeatureIds {

// Converts a raw dictionary number to the feature type without checking that an enumerator has
// that number. Being constexpr, it can also initialise constants such as those below.
constexpr DataModelIds::tagFeatureEnum F(int i) { return static_cast<DataModelIds::tagFeatureEnum>(i); }

// Being inline, each constant is one entity across the whole program however many sources include
// this header; being constexpr, it can serve as a case label. This one is the list of finishings
// itself, which the helper's rules test with "contains" because it can hold several values at
// once.
inline constexpr DataModelIds::tagFeatureEnum kFinishings = DataModelIds::FEAT_FINISHINGS;
// The collection that holds the installed options. To reach a member, the identifier takes the
// collection first and the member second, as the capability manager does with this feature and the
// output delivery unit. Where a hyphenated name trails a constant, it is the feature's dictionary
// name.
inline constexpr DataModelIds::tagFeatureEnum kInstalledOptions = DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL;      // installable-options-actual-col
inline constexpr DataModelIds::tagFeatureEnum kOutputDeliveryUnit = DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL;    // installable-output-delivery-unit-actual
inline constexpr DataModelIds::tagFeatureEnum kHolePunchUnit = DataModelIds::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL;         // installable-hole-punch-unit-actual

// From here to the end of the block come the interface's own finishing features. The constants
// drop the long prefix of the enumerators, so a text search for the uses of a feature has to look
// for both names.
inline constexpr DataModelIds::tagFeatureEnum kSimple = DataModelIds::FEAT_KVND_UI_FINSHING_SIMPLE;
inline constexpr DataModelIds::tagFeatureEnum kSimpleStaple = DataModelIds::FEAT_KVND_UI_FINSHING_SIMPLE_STAPLE;
// A feature apart from kFold and kZFold further down; setting or testing one says nothing about
// the others.
inline constexpr DataModelIds::tagFeatureEnum kSimpleFold = DataModelIds::FEAT_KVND_UI_FINSHING_SIMPLE_FOLD;
inline constexpr DataModelIds::tagFeatureEnum kHolePunch = DataModelIds::FEAT_KVND_UI_FINSHING_HOLE_PUNCH;
// The k prefix also makes names such as this one possible, since an identifier cannot begin with a
// digit.
inline constexpr DataModelIds::tagFeatureEnum k1Staple = DataModelIds::FEAT_KVND_UI_FINSHING_1_STAPLE;
inline constexpr DataModelIds::tagFeatureEnum kCenterStaple = DataModelIds::FEAT_KVND_UI_FINSHING_CENTER_STAPLE;
inline constexpr DataModelIds::tagFeatureEnum k2Staples = DataModelIds::FEAT_KVND_UI_FINSHING_2_STAPLES;
inline constexpr DataModelIds::tagFeatureEnum k4Staples = DataModelIds::FEAT_KVND_UI_FINSHING_4_STAPLES;
// Staples without a staple wire are features of their own, not values of k1Staple and k2Staples,
// so code that handles stapling as a whole has to name both pairs.
inline constexpr DataModelIds::tagFeatureEnum k1StapleFreeStaple = DataModelIds::FEAT_KVND_UI_FINSHING_1_STAPLE_FREE_STAPLE;
inline constexpr DataModelIds::tagFeatureEnum k2StapleFreeStaples = DataModelIds::FEAT_KVND_UI_FINSHING_2_STAPLE_FREE_STAPLES;
inline constexpr DataModelIds::tagFeatureEnum k2HolePunch = DataModelIds::FEAT_KVND_UI_FINSHING_2_HOLE_PUNCH;
inline constexpr DataModelIds::tagFeatureEnum k3HolePunch = DataModelIds::FEAT_KVND_UI_FINSHING_3_HOLE_PUNCH;
inline constexpr DataModelIds::tagFeatureEnum k4HolePunch = DataModelIds::FEAT_KVND_UI_FINSHING_4_HOLE_PUNCH;
inline constexpr DataModelIds::tagFeatureEnum kFold = DataModelIds::FEAT_KVND_UI_FINSHING_FOLD;
inline constexpr DataModelIds::tagFeatureEnum kZFold = DataModelIds::FEAT_KVND_UI_FINSHING_Z_FOLD;
inline constexpr DataModelIds::tagFeatureEnum kCustom = DataModelIds::FEAT_KVND_UI_FINSHING_CUSTOM;
inline constexpr DataModelIds::tagFeatureEnum kBind = DataModelIds::FEAT_KVND_UI_FINSHING_BIND;
// The multi features exist beside the single ones: kMultiStaple does not replace k2Staples or
// k4Staples, and kMultiZFold is not kZFold.
inline constexpr DataModelIds::tagFeatureEnum kMultiStaple = DataModelIds::FEAT_KVND_UI_FINSHING_MULTI_STAPLE;
inline constexpr DataModelIds::tagFeatureEnum kMultiPunch = DataModelIds::FEAT_KVND_UI_FINSHING_MULTI_PUNCH;
// Not a kind of finishing like its neighbours but a flag, to be compared with true or false.
inline constexpr DataModelIds::tagFeatureEnum kMultiFlag = DataModelIds::FEAT_KVND_UI_FINSHING_MULTI_FLAG;
inline constexpr DataModelIds::tagFeatureEnum kMultiZFold = DataModelIds::FEAT_KVND_UI_FINSHING_MULTI_Z_FOLD;
inline constexpr DataModelIds::tagFeatureEnum kSingleBind = DataModelIds::FEAT_KVND_UI_FINSHING_SINGLE_BIND;
// Five names lie close together and mean five features: kBookletMaker, kBooklet and
// kBookletCreation here, kBookletMaking and kKvndBooklet in the second block.
inline constexpr DataModelIds::tagFeatureEnum kBookletMaker = DataModelIds::FEAT_KVND_UI_FINSHING_BOOKLET_MAKER;
inline constexpr DataModelIds::tagFeatureEnum kNone = DataModelIds::FEAT_KVND_UI_FINSHING_NONE;
// Handled as a boolean in the helper's exclusion rules, which switch the printer default off with
// false, where other features are set to unspecified.
inline constexpr DataModelIds::tagFeatureEnum kPrinterDefault = DataModelIds::FEAT_KVND_UI_FINSHING_PRINTER_DEF;
inline constexpr DataModelIds::tagFeatureEnum kBooklet = DataModelIds::FEAT_KVND_UI_FINSHING_BOOKLET;
inline constexpr DataModelIds::tagFeatureEnum kBookletCreation = DataModelIds::FEAT_KVND_UI_FINSHING_BOOKLET_CREATION;
inline constexpr DataModelIds::tagFeatureEnum kSlipSheet = DataModelIds::FEAT_KVND_UI_FINSHING_SLIPSHEET;
inline constexpr DataModelIds::tagFeatureEnum kBranch = DataModelIds::FEAT_KVND_UI_FINSHING_BRANCH;

}  // namespace UIFinishingFeatureIds

// Further features of the simple finishing page, its installed options and
// the booklet and trimming members it mirrors.
namespace UIFinishingFeatureIds {

inline constexpr DataModelIds::tagFeatureEnum kJob = DataModelIds::FEAT_KVND_JOB;                       // kvnd-job
// The collection, not the list: kFinishings above is a different feature, and exchanging the two
// compiles without complaint.
inline constexpr DataModelIds::tagFeatureEnum kFinishingsCol = DataModelIds::FEAT_FINISHINGS_COL;
// This feature and the four below it describe the booklet as the job carries it; the booklet
// features of the first block belong to the interface.
inline constexpr DataModelIds::tagFeatureEnum kBookletMaking = DataModelIds::FEAT_BOOKLET_MAKING;
inline constexpr DataModelIds::tagFeatureEnum kBookletFoldType = DataModelIds::FEAT_BOOKLET_FOLD_TYPE;
inline constexpr DataModelIds::tagFeatureEnum kBookletStapleType = DataModelIds::FEAT_BOOKLET_STAPLE_TYPE;
inline constexpr DataModelIds::tagFeatureEnum kBookletSquareFoldType = DataModelIds::FEAT_BOOKLET_SQUARE_FOLD_TYPE;
inline constexpr DataModelIds::tagFeatureEnum kBookletTrimWidth = DataModelIds::FEAT_BOOKLET_TRIM_WIDTH;
inline constexpr DataModelIds::tagFeatureEnum kTrimmingCol = DataModelIds::FEAT_TRIMMING_COL;
inline constexpr DataModelIds::tagFeatureEnum kTrimFinalHeight = DataModelIds::FEAT_TRIM_FINAL_HEIGHT;
inline constexpr DataModelIds::tagFeatureEnum kTrimPositionOffset = DataModelIds::FEAT_TRIM_POSITION_OFFSET;
inline constexpr DataModelIds::tagFeatureEnum kPerfectBinding = DataModelIds::FEAT_PERFECT_BINDING;
inline constexpr DataModelIds::tagFeatureEnum kPadPrinting = DataModelIds::FEAT_PAD_PRINTING;
// Keeps the vendor prefix in its name because kBooklet is already taken in the first block.
inline constexpr DataModelIds::tagFeatureEnum kKvndBooklet = DataModelIds::FEAT_KVND_BOOKLET;             // kvnd-booklet
inline constexpr DataModelIds::tagFeatureEnum kStaplePosition = DataModelIds::FEAT_KVND_STAPLE_POSITION;
inline constexpr DataModelIds::tagFeatureEnum kDriverPdl = DataModelIds::FEAT_KVND_DRIVER_PDL;
inline constexpr DataModelIds::tagFeatureEnum kControllerFamily = DataModelIds::FEAT_KVND_PRINTER_CONTROLLER_FAMILY;
// This unit and the two below it are installed equipment, like the output delivery unit and the
// hole punch unit in the first block, not choices made for a job.
inline constexpr DataModelIds::tagFeatureEnum kTriFoldUnit = DataModelIds::FEAT_INSTALLABLE_TRI_FOLD_ACTUAL;             // installable-tri-fold-actual
inline constexpr DataModelIds::tagFeatureEnum kBookletModule = DataModelIds::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL;           // installable-booklet-module-actual
inline constexpr DataModelIds::tagFeatureEnum kSquareFoldTrimmer = DataModelIds::FEAT_INSTALLABLE_SQUARE_FOLD_TRIMMER_ACTUAL;       // installable-square-fold-trimmer-actual
inline constexpr DataModelIds::tagFeatureEnum kEnableBookletTrimTopBottom = DataModelIds::FEAT_KVND_ENABLE_BOOKLET_TRIM_TOP_BOTTOM;
// Differs from kBookletSquareFoldType, the booklet member, and from kSquareFoldTrimmer, the
// installed unit.
inline constexpr DataModelIds::tagFeatureEnum kSquareFold = DataModelIds::FEAT_KVND_UI_SQUARE_FOLD;              // kvnd-ui-square-fold
// Three separate unit settings follow, for booklet trimming, the trimming dialog and the pad
// trimming dialog, so changing one does not change the others.
inline constexpr DataModelIds::tagFeatureEnum kBookletTrimUnits = DataModelIds::FEAT_KVND_UI_BOOKLET_TRIM_UNITS;
inline constexpr DataModelIds::tagFeatureEnum kTrimmingDialogUnits = DataModelIds::FEAT_KVND_UI_TRIMMING_DIALOG_UNITS;
inline constexpr DataModelIds::tagFeatureEnum kTrimmingPadDialogUnits = DataModelIds::FEAT_KVND_UI_TRIMMING_PAD_DIALOG_UNITS;
inline constexpr DataModelIds::tagFeatureEnum kPbRefEdge = DataModelIds::FEAT_KVND_PRIV_UI_PB_REF_EDGE;              // kvnd-priv-ui-pb-ref-edge
inline constexpr DataModelIds::tagFeatureEnum kSelectBookletLayout = DataModelIds::FEAT_KVND_PRIV_UI_SELECT_BOOKLET_LAYOUT;
inline constexpr DataModelIds::tagFeatureEnum kBookletFoldSelected = DataModelIds::FEAT_KVND_UI_BOOKLET_FOLD_SELECTED;
// The names ending in Enabled are separate features from the choices they resemble:
// k2StapleEnabled is not k2Staples, and k2HolePunchEnabled is not k2HolePunch. Code that sets a
// choice does not thereby set its Enabled partner.
inline constexpr DataModelIds::tagFeatureEnum k1StapleFreeStapleEnabled = DataModelIds::FEAT_KVND_PRIV_UI_1_STAPLE_FREE_STAPLE_ENABLED;
inline constexpr DataModelIds::tagFeatureEnum k2StapleFreeStapleEnabled = DataModelIds::FEAT_KVND_PRIV_UI_2_STAPLE_FREE_STAPLE_ENABLED;
inline constexpr DataModelIds::tagFeatureEnum k1StapleEnabled = DataModelIds::FEAT_KVND_PRIV_UI_1_STAPLE_ENABLED;
inline constexpr DataModelIds::tagFeatureEnum k2StapleEnabled = DataModelIds::FEAT_KVND_PRIV_UI_2_STAPLE_ENABLED;
inline constexpr DataModelIds::tagFeatureEnum k4StapleEnabled = DataModelIds::FEAT_KVND_PRIV_UI_4_STAPLE_ENABLED;
// Pairs by name with no single constant: kMultiStaple of the first block is another feature with
// its own enumerator.
inline constexpr DataModelIds::tagFeatureEnum kMultipleStapleEnabled = DataModelIds::FEAT_KVND_PRIV_UI_MULTIPLE_STAPLE_ENABLED;
inline constexpr DataModelIds::tagFeatureEnum k2HolePunchEnabled = DataModelIds::FEAT_KVND_PRIV_UI_2_HOLEPUNCH_ENABLED;
inline constexpr DataModelIds::tagFeatureEnum k3HolePunchEnabled = DataModelIds::FEAT_KVND_PRIV_UI_3_HOLEPUNCH_ENABLED;
inline constexpr DataModelIds::tagFeatureEnum k4HolePunchEnabled = DataModelIds::FEAT_KVND_PRIV_UI_4_HOLEPUNCH_ENABLED;
inline constexpr DataModelIds::tagFeatureEnum kHolePunchOnEnabled = DataModelIds::FEAT_KVND_PRIV_UI_HOLEPUNCH_ON_ENABLED;
inline constexpr DataModelIds::tagFeatureEnum kZFoldHalfSheetOnEnabled = DataModelIds::FEAT_KVND_PRIV_UI_ZFOLD_HALFSHEET_ON_ENABLED;

}  // namespace UIFinishingFeatureIds
