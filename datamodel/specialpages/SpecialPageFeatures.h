/*
 * Gives compile-time names to feature, value and event ids. The constants keep the enum types of
 * DataModelIds, so a feature cannot be passed where a value is expected without a cast. The two
 * helper functions produce the same types from plain numbers. Nothing here holds state or has to
 * be initialized before use.
 */
#pragma once
// The features and values the special-page classes read and write, by
// number, in one place.
#include "DataModelIds.h"

namespace SpecialPageFeatures {

// The cast does not check that the number belongs to a named feature; the caller must pass a valid
// one. Being constexpr, the result can serve as a case label or template argument.
constexpr DataModelIds::tagFeatureEnum Feature(int iFeature) {
  return static_cast<DataModelIds::tagFeatureEnum>(iFeature);
}
// The same number given to Feature and to Value yields two unrelated types, so choosing the wrong
// helper shows up as a type error at the call.
constexpr DataModelIds::tagValueEnum Value(int iValue) {
  return static_cast<DataModelIds::tagValueEnum>(iValue);
}

// Inline makes each constant one object across the whole program, so the header can be included in
// many sources without duplicate definitions.
inline constexpr DataModelIds::tagFeatureEnum kFinishings = DataModelIds::FEAT_FINISHINGS;
inline constexpr DataModelIds::tagFeatureEnum kMedia = DataModelIds::FEAT_MEDIA;
inline constexpr DataModelIds::tagFeatureEnum kMediaSize = DataModelIds::FEAT_MEDIA_SIZE;
inline constexpr DataModelIds::tagFeatureEnum kMediaSizeOption = DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION;
// A dimension is addressed below its parents: SpecialPageItem::EnsurePaperSizeIsSpecified pushes
// media-col, then media-size, then the x or y dimension. The dimension id alone does not name a
// paper size setting.
inline constexpr DataModelIds::tagFeatureEnum kXDimension = DataModelIds::FEAT_X_DIMENSION;
inline constexpr DataModelIds::tagFeatureEnum kYDimension = DataModelIds::FEAT_Y_DIMENSION;
inline constexpr DataModelIds::tagFeatureEnum kCoverType = DataModelIds::FEAT_COVER_TYPE;
inline constexpr DataModelIds::tagFeatureEnum kPages = DataModelIds::FEAT_PAGES;
inline constexpr DataModelIds::tagFeatureEnum kInsertAfterPageNumber = DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER;
inline constexpr DataModelIds::tagFeatureEnum kInsertCount = DataModelIds::FEAT_INSERT_COUNT;
inline constexpr DataModelIds::tagFeatureEnum kInputTray = DataModelIds::FEAT_INPUT_TRAY;
inline constexpr DataModelIds::tagFeatureEnum kCoverFront = DataModelIds::FEAT_COVER_FRONT;
inline constexpr DataModelIds::tagFeatureEnum kCoverBack = DataModelIds::FEAT_COVER_BACK;
inline constexpr DataModelIds::tagFeatureEnum kPageOverrides = DataModelIds::FEAT_PAGE_OVERRIDES;
inline constexpr DataModelIds::tagFeatureEnum kInsertSheet = DataModelIds::FEAT_INSERT_SHEET;
// This and kFinishings are separate ids of the same type, as are kMediaCol and kMedia. The
// compiler accepts either one in place of the other, so pick by the setting meant.
inline constexpr DataModelIds::tagFeatureEnum kFinishingsCol = DataModelIds::FEAT_FINISHINGS_COL;
inline constexpr DataModelIds::tagFeatureEnum kMediaCol = DataModelIds::FEAT_MEDIA_COL;
inline constexpr DataModelIds::tagFeatureEnum kBooklet = DataModelIds::FEAT_KVND_BOOKLET;
inline constexpr DataModelIds::tagFeatureEnum kFitForceToPage = DataModelIds::FEAT_KVND_FIT_FORCE_TO_PAGE;
inline constexpr DataModelIds::tagFeatureEnum kCoverOptions = DataModelIds::FEAT_KVND_COVER_OPTIONS;
inline constexpr DataModelIds::tagFeatureEnum kPrinterControllerFamily = DataModelIds::FEAT_KVND_PRINTER_CONTROLLER_FAMILY;
inline constexpr DataModelIds::tagFeatureEnum kEffectiveCol = DataModelIds::FEAT_KVND_EFFECTIVE_COL;
inline constexpr DataModelIds::tagFeatureEnum kClientDefaultAttributesCol = DataModelIds::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL;
inline constexpr DataModelIds::tagFeatureEnum kBookletMaking = DataModelIds::FEAT_BOOKLET_MAKING;
inline constexpr DataModelIds::tagFeatureEnum kBookletFoldType = DataModelIds::FEAT_BOOKLET_FOLD_TYPE;
inline constexpr DataModelIds::tagFeatureEnum kPageOverridesTempCol = DataModelIds::FEAT_KVND_UI_PAGE_OVERRIDES_TEMP_COL;
inline constexpr DataModelIds::tagFeatureEnum kInsertSheetTempCol = DataModelIds::FEAT_KVND_UI_INSERT_SHEET_TEMP_COL;
inline constexpr DataModelIds::tagFeatureEnum kPageInsertsPagesCol = DataModelIds::FEAT_KVND_PAGE_INSERTS_PAGES_COL;
inline constexpr DataModelIds::tagFeatureEnum kPageInsertsAfterIndex = DataModelIds::FEAT_KVND_PAGE_INSERTS_AFTER_INDEX;
inline constexpr DataModelIds::tagFeatureEnum kPrivUiTray = DataModelIds::FEAT_KVND_PRIV_UI_TRAY;
inline constexpr DataModelIds::tagFeatureEnum kPrivUiImportEnabled = DataModelIds::FEAT_KVND_PRIV_UI_IMPORT_ENABLED;

inline constexpr DataModelIds::tagValueEnum kCoverNone = DataModelIds::VAL_COVER_NONE;
inline constexpr DataModelIds::tagValueEnum kCoverFrontOnly = DataModelIds::VAL_COVER_FRONT_ONLY;
inline constexpr DataModelIds::tagValueEnum kCoverBackOnly = DataModelIds::VAL_COVER_BACK_ONLY;
inline constexpr DataModelIds::tagValueEnum kCoverBothSame = DataModelIds::VAL_COVER_BOTH_SAME;
inline constexpr DataModelIds::tagValueEnum kCoverBothDifferent = DataModelIds::VAL_COVER_BOTH_DIFFERENT;
inline constexpr DataModelIds::tagValueEnum kPrintNone = DataModelIds::VAL_PRINT_NONE;

// Given by number, so the compiler does not notice if the numbering of events changes; the aliases
// above would stop compiling if their enumerator were renamed.
inline constexpr DataModelIds::EventEnum kEventUiUpdateSummaryEditContents =
    static_cast<DataModelIds::EventEnum>(21190);

}  // namespace SpecialPageFeatures
