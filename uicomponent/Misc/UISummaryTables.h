#pragma once
// The constant section tables that drive the special-page and job-ticket
// summaries: a table is a list of sections, a section a heading (a text id;
// 0 for none) and its items, an item a feature path inside the summarised
// feature list and the form in which it is written. Items of the nested
// kinds (21 to 25) open the sections of another table instead of a path.
// The rows live in UISummaryTables.tsv; the tables are built once.
#include <cstdint>

#include "DataModelIds.h"
#include "PanelkitExport.h"

enum SummaryItemType : int32_t {
  SUMMARY_ITEM_VALUE = 0,
  SUMMARY_ITEM_OPTION = 1,
  SUMMARY_ITEM_STRING = 2,
  SUMMARY_ITEM_INTEGER = 3,
  SUMMARY_ITEM_MEDIA_COLOR = 5,  // the job-ticket summary refuses it
  SUMMARY_ITEM_MEDIA_TYPE = 6,
  SUMMARY_ITEM_MEDIA_SIZE = 7,
  SUMMARY_ITEM_COATING = 8,
  SUMMARY_ITEM_WEIGHT = 9,
  SUMMARY_ITEM_HOLE_COUNT = 10,
  SUMMARY_ITEM_IMAGE_SHIFT = 11,
  SUMMARY_ITEM_QUANTITY = 12,
  SUMMARY_ITEM_NON_ZERO_INTEGER = 13,
  SUMMARY_ITEM_COVER_PRINT = 14,
  SUMMARY_ITEM_EXCEPTION_PAGES_LABEL = 15,
  SUMMARY_ITEM_INSERT_LABEL = 16,
  SUMMARY_ITEM_FINISHING_LIST = 17,
  SUMMARY_ITEM_BOOKLET_LIST = 18,
  SUMMARY_ITEM_OPTION_UNLESS_NONE = 19,
  SUMMARY_ITEM_MEDIA = 20,
  SUMMARY_ITEM_NESTED_SECTIONS = 21,
  SUMMARY_ITEM_FRONT_COVER = 22,
  SUMMARY_ITEM_BACK_COVER = 23,
  SUMMARY_ITEM_EXCEPTION_PAGES = 24,
  SUMMARY_ITEM_INSERTS = 25,
  SUMMARY_ITEM_PAGE_RANGES = 26,
  SUMMARY_ITEM_RESOLUTION = 27,
  SUMMARY_ITEM_SAVE_DISPOSITION = 28,
  SUMMARY_ITEM_GLOSS = 29,
  SUMMARY_ITEM_COLORANT = 30,
  SUMMARY_ITEM_INPUT_TRAY = 31,
  SUMMARY_ITEM_WHITE = 32,
  SUMMARY_ITEM_PAGE_RANGE = 33,
};

struct SummarySection;

struct SummaryItem {
  const DataModelIds::tagFeatureEnum* peFeatures;  // the path; null for the kinds without one
  int32_t iPathLength;                             // or the number of sections
  SummaryItemType eType;
  bool fAlwaysShow;
  const SummarySection* pSections;  // for the nested kinds: the sections they open
};

struct SummarySection {
  int32_t iHeading;
  const SummaryItem* pItems;
  int32_t iItemCount;
};

struct SummaryTable {
  const SummarySection* pSections;
  int32_t iSectionCount;
};

// The table of that name ("SpCovers", "SpInserts", "SpExceptions", "JtTop",
// "JtPaper", ...); an unknown name gives an empty table.
PANELKIT_API SummaryTable getSummaryTable(const char* pszName);
