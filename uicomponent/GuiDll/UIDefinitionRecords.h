#pragma once
// The static records of the user-interface definition: every tab, off-tab,
// tree-view tab, dialog and property sheet down to its molecules and
// controls. The build generates them from UIDefinition/*.tsv; they are
// read-only for the life of the process and never freed.
//
// Two field conventions: a text field holds a resource number of the text
// library when bits 16 to 63 are zero, else the address of a wide text; a
// feature reference holds a feature number when its low 32 bits (unsigned)
// are below 5000, else the address of a UIFeaturePathRecord. A list is a
// first-record pointer and a signed count (0 or less: empty).
#include <cstdint>

#include "PanelkitExport.h"
#include "PlatformTypes.h"

typedef uint64_t UITextField;
typedef uint64_t UIFeatureReference;

struct UIFeaturePathRecord {
  const int32_t* piFeatures;
  int32_t iCount;
};

struct UIOptionRecord {
  int32_t iValue;  // a value number
  UITextField text;
};

// Control kind 12 (text).
struct UITextRecord {
  uint8_t bBold;
  int32_t iPlacement;
  int32_t iHeight;
  int32_t iStyle;  // 0 left aligned, 1 centred
  UITextField text;
  int32_t iStringRequest;
  uint8_t bFlags;  // bit 0: stays enabled when the feature is read-only
};

// Control kind 13 (hyperlink).
struct UIHyperlinkTextRecord {
  uint8_t bBold;
  int32_t iLinkSource;  // non-zero: the bound string feature's value; 0: string 4316
  int32_t iHeight;
  int32_t iStyle;
  int32_t iLinkKind;
  UITextField text;
  int32_t iStringRequest;
};

struct UIMenuSectionRecord;

// A pop-up menu item: kind, feature reference, value field (a value number
// for value items, a feature reference for action items), text and image
// fields, action code and parameter, checkable flag, sub-menu sections,
// string and image requests, two further numbers.
struct UIMenuItemRecord {
  int32_t iKind;
  UIFeatureReference feature;
  uint64_t value;
  UITextField text;
  uint64_t image;
  int32_t iActionCode;
  int32_t iActionParameter;
  uint8_t bCheckable;
  const UIMenuSectionRecord* pSections;
  int32_t iSectionCount;
  int32_t iStringRequest;
  int32_t iImageRequest;
  int32_t iExtraNumber1;
  int32_t iExtraNumber2;
};

struct UIMenuSectionRecord {
  const UIMenuItemRecord* pItems;
  int32_t iItemCount;
};

struct UIControlRecord {
  int32_t iKind;
  UIFeatureReference feature;
  const void* pKindRecord;  // by kind: UITextRecord, UIHyperlinkTextRecord, ...
};

struct UIContainerRecord;

struct UIMoleculeRecord {
  int32_t iKind;
  int32_t iAlignment;
  int32_t iSpacing;
  uint8_t bExistence;     // 1: makes its container needed
  uint8_t bInfoButton;    // may show an info button
  uint8_t bContext;       // resolves under the container's path
  uint8_t bCoverContext;  // ... under pad-printing / cover-back-pad
  const UIControlRecord* pControls;
  int32_t iControlCount;
  const UIMoleculeRecord* pChildren;
  int32_t iChildCount;
  const UIContainerRecord* pContainer;  // container molecules (kinds 2, 3, 76, 79)
};

struct UIColumnRecord {
  const UIMoleculeRecord* pMolecules;
  int32_t iMoleculeCount;
};

struct UIActionRecord {
  int32_t iCode;
  UIFeatureReference feature;
  int32_t iValue;
};

struct UIContainerRecord {
  int32_t iNumber;
  UITextField title;
  const WCHAR* pszHelpKey;  // empty: no help topic
  int32_t iWidth;
  int32_t iHeight;
  int32_t iLayoutOffset1;
  int32_t iLayoutOffset2;
  int32_t iValidation;
  const UIColumnRecord* pColumns;
  int32_t iColumnCount;
  const UIActionRecord* pPreLaunchActions;
  int32_t iPreLaunchActionCount;
  const UIActionRecord* pDialogActions;
  int32_t iDialogActionCount;
  const UIFeatureReference* pExtraFeatures;
  int32_t iExtraFeatureCount;
};

struct UITvControlRecord {
  int32_t iKind;
  const void* pKindRecord;
};

struct UITvTabRecord {
  const UITvControlRecord* pControls;
  int32_t iControlCount;
  const UIContainerRecord* pContainer;
};

struct UIPropertySheetRecord {
  int32_t iNumber;
  UITextField title;
  const UIContainerRecord* pTabs;
  int32_t iTabCount;
  const UIContainerRecord* pOffTabs;
  int32_t iOffTabCount;
};

struct UIModeRecord {
  UITextField title;
  const UIContainerRecord* pTabs;
  int32_t iTabCount;
  const UIContainerRecord* pOffTabs;
  int32_t iOffTabCount;
  const UITvTabRecord* pTvTabs;
  int32_t iTvTabCount;
  const UIPropertySheetRecord* pSheets;
  int32_t iSheetCount;
  const UIContainerRecord* pDialogs;
  int32_t iDialogCount;
};

// The mode records by their names in Modes.tsv ("T1", "M1P", "PTD", ...);
// null for a name the table lacks.
PANELKIT_API const UIModeRecord* FindUIModeRecord(const char* pszName);
