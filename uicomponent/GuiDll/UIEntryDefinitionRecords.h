#pragma once
// The definition records of the controls through which values are typed,
// spun, slid and summarised: edits, up-down pairs, lengths, trackbars,
// range pairs, lists of earlier entries, summaries and their recently used
// entries. Field conventions as in UIDefinitionRecords.h; a kind's record
// is the UIControlRecord's pKindRecord.
#include "UIDefinitionRecords.h"

// Control kind 9 (edit).
struct UIEditRecord {
  int32_t iWidth;        // -1: the molecule's width
  int32_t iHeight;
  int32_t iTextLimit;    // -2: from the feature
  uint32_t uStyle;       // ES_ bits
  uint32_t uOptions;     // the edit control's and the molecules' option bits
  UITextField characters;
  const WCHAR* pszFontFace;  // null or empty: the page font
  UITextField unspecifiedText;
  int32_t iCommitEvent;  // 0: none; else the event each commit raises after writing
};

// Control kind 7 (spin).
struct UISpinRecord {
  int32_t iMinimum;
  int32_t iMaximum;
  uint32_t uStyle;  // UDS_ bits
  uint32_t uFlags;  // bit 0: the units label beside the edit
};

// Control kind 21 (dimension spin): the spin and its units.
struct UIDimensionSpinRecord {
  UISpinRecord spin;
  UIFeatureReference unitsFeature;
  int32_t iInchUnits;    // Dimension::UnitsEnum
  int32_t iMetricUnits;  // Dimension::UnitsEnum
};

// Control kind 8 (slider).
struct UISliderRecord {
  int32_t iMinimum;
  int32_t iMaximum;
  int32_t iTickFrequency;
  int32_t iPageSize;
  uint8_t bEditOnLeft;
  uint32_t uStyle;  // TBS_ bits
  uint32_t uFlags;  // bit 0 compact, bit 1 the check box is the label
};

// Control kind 22 (the editable list's list): its selector and texts.
struct UIEditableListRecord {
  int32_t iSelector;  // an option feature of the root list; 1: none
  uint8_t bSkipUnspecifiedCheck;
  UITextField unspecifiedText;
  uint8_t bResetStaticValue;
  uint8_t bRootButtonFeature;
  uint8_t bGenerateUnspecifiedText;
};

// A value's own text in a summary item: the value number, its text field and
// the string request that computes it (0: none).
struct UISummaryValueTextRecord {
  int32_t iValue;
  UITextField text;
  int32_t iStringRequest;
};

// A value's picture in a summary item (a resource of the picture's type).
struct UISummaryValueImageRecord {
  int32_t iValue;
  int64_t image;
};

// One item of a summary: its feature, request number (0: always), label (a
// text field; 0: none) and the own texts of its values.
struct UISummaryItemRecord {
  UIFeatureReference feature;
  int32_t iRequest;
  UITextField label = 0;
  const UISummaryValueTextRecord* pValueTexts = nullptr;
  int32_t iValueTextCount = 0;
  // The pictures of its values, for pictures that follow this feature.
  const UISummaryValueImageRecord* pValueImages = nullptr;
  int32_t iValueImageCount = 0;
};

// Control kind 10 (summary).
struct UISummaryRecord {
  int32_t iHeight;
  int32_t iGenerator;
  uint32_t uStyle;  // extra window style bits of the text box
  const int32_t* piContext;  // a context path of feature numbers, or null
  int32_t iContextCount;
  const UISummaryItemRecord* pItems;
  int32_t iItemCount;
};

// Control kind 26 (recently used entries): no window of its own.
struct UIMRURecord {
  int32_t iMRUFeature;
  UIFeatureReference target;
  UIFeatureReference companion;  // 1: none
};
