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
// A control's kind: 12 text or label, 13 hyperlink, 14 push button, 15
// bitmap button, 17 option button, and the other kinds up to 33.
typedef int32_t ControlType;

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

// Control kind 27 (the tree area of an advanced page's hosted tab): width
// (-1: the column's) and height in dialog units.
struct UITreeViewControlRecord {
  int32_t iWidth;
  int32_t iHeight;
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
  // The paper size submenus: Mixed_Sizes kept out of the menu it opens.
  int32_t iHideMixedSizes = 0;
};

// A section of a menu: its items, then its kind (0 plain, 1 with a header,
// any other neither separator nor header), title (text field, 0 none),
// whether the capability's further values are added, how many values it
// shows before a More submenu takes the rest (with the More flag) and its
// check mode (0 the current value checked, 2 the same unless
// kvnd-priv-nl-modifier is set, else never).
struct UIMenuSectionRecord {
  const UIMenuItemRecord* pItems;
  int32_t iItemCount;
  int32_t iKind = 0;
  UITextField title = 0;
  uint8_t bAddCapabilityValues = 0;
  int32_t iMaxVisible = 0;
  uint8_t bMore = 0;
  int32_t iCheckMode = 0;
};

// Control kind 11 (a menu): the feature it shows and sets, the feature whose
// launch-menu events open it, an optional context path of feature numbers
// and its sections.
struct UIMenuRecord {
  UIFeatureReference menuFeature;
  UIFeatureReference launchFeature;
  const int32_t* piContext;
  int32_t iContextCount;
  const UIMenuSectionRecord* pSections;
  int32_t iSectionCount;
  // The paper size menus: the menu 13 lower (offset flag), 9 lower still
  // (second placement flag), and Mixed_Sizes kept out.
  uint8_t bOffset = 0;
  uint8_t bSecondPlacement = 0;
  int32_t iHideMixedSizes = 0;
};

struct UIControlRecord {
  ControlType iKind;
  UIFeatureReference feature;
  const void* pKindRecord;  // by kind: UITextRecord, UIHyperlinkTextRecord, ...
  int32_t iToolTip = 0;     // the control's tip: a text-library number; 0 none
};

struct UIContainerRecord;
struct UIBranchRecord;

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
  int32_t iSpaceAbove = 0;  // placement inside composites
  int32_t iSpaceBelow = 0;
  const UIBranchRecord* pBranches = nullptr;  // kind 4: the layouts it chooses from
  int32_t iBranchCount = 0;
  uint8_t bInitialFocus = 0;  // the container's initially focused molecule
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

// Tree-view control kind 1 (header).
struct UITvNodeRecord {
  int32_t iIcon;
};

// Tree-view control kind 4 (edit box).
struct UITvEditRecord {
  int32_t iMaxLength;
  uint8_t bPushButton;
  UITextField pushButtonTitle;
  int32_t iUnused;
};

// Tree-view control kinds 3 and 7 (up-down, up-down in points): the range
// used when the capabilities give none (kind 7: always), in points for 7.
struct UITvSpinRecord {
  int32_t iMinimum;
  int32_t iMaximum;
};

// Tree-view control kind 8 (integer value list).
struct UITvPointsComboRecord {
  uint8_t bAlwaysLookUp;  // look the value up even when the selection carries it
};

// Tree-view control kind 6 (Boolean list).
struct UITvBooleanRecord {
  uint8_t bPushButton;
  UITextField pushButtonTitle;
};

// Tree-view control kinds 2 and 9 (option list, refresh-rate list).
struct UITvComboRecord {
  uint8_t bPushButton;
  uint8_t bCapabilityValues;  // also the capability's values the list does not name
  UITextField pushButtonTitle;
  uint8_t bShowAll;  // every listed option, present in the capability or not
  int32_t iExistenceRequest;  // 0 none
};

// Tree-view control kind 5 (push button): its caption, the action run when
// it is pressed (4 reset, 8 import, 14 about, 25 help, 27 dialog, 70
// configuration files, 72 compatibility update, 76 accounting dialog, 79
// data tracking), the action's parameter and the help key.
struct UITvButtonRecord {
  UITextField caption;
  int32_t iAction;
  int32_t iActionParameter;
  const char16_t* pszHelpKey;
};

// One option of a tree-view list: value, name, action when chosen (0 none,
// 27 dialog, 30 computed dialog, 37 sheet, 51 confirmation, 76 accounting
// dialog), its parameter and icon.
struct UITvOptionRecord {
  int32_t iValue;
  UITextField name;
  int32_t iAction;
  int32_t iActionParameter;
  int32_t iIcon;
};

struct UITvControlRecord {
  int32_t iKind;
  uint8_t bLevel;
  UITextField name;
  UIFeatureReference feature;
  int32_t iHelpIndex;
  int32_t iStringRequest;
  // By kind: 1 UITvNodeRecord, 2 and 9 UITvComboRecord, 3 and 7
  // UITvSpinRecord, 4 UITvEditRecord, 5 UITvButtonRecord, 6
  // UITvBooleanRecord, 8 UITvPointsComboRecord.
  const void* pKindRecord;
  const UITvOptionRecord* pOptions;  // the lists' options (kinds 2, 6, 8, 9)
  int32_t iOptionCount;
};

struct UITvTabRecord {
  const UITvControlRecord* pControls;
  int32_t iControlCount;
  const UIContainerRecord* pContainer;
  UITextField name;
  int32_t iIcon;
  uint8_t bShortcutHook;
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

// One option of a pick-one control: its value (1: the user-defined value),
// text (0: the value's display string), the action run when it is chosen
// with its parameter (a dialog, sheet or event number), flags (bit 0: a
// click on an image passes it over), its image and, in sorted lists, its
// place (1 first, 2 last, else by text).
struct UIOptionDataRecord {
  int32_t iValue;
  UITextField text;
  int32_t iAction;
  int32_t iActionParameter;
  int32_t iOptionFlags;
  uint64_t image;
  int32_t iPosition;
  int32_t iStringRequest = 0;  // the string generator's rule for the text; 0 none
};

// Control kind 1 (drop-down combo box).
struct UIComboRecord {
  const UIOptionDataRecord* pOptions;
  int32_t iOptionCount;
  uint8_t bIncludeUnlisted;      // capability values the list does not name are shown too
  uint8_t bHideWhenFewerThanTwo;
  int32_t iSortOrder;            // 0 definition order, 1 by text
  uint8_t bRemoveWhenHidden;
};

// Control kind 2 (list box).
struct UIListRecord {
  const UIOptionDataRecord* pOptions;
  int32_t iOptionCount;
  uint8_t bIncludeUnlisted;
  int32_t iHeight;
};

// Control kinds 3 (radio buttons), 4 (push-like radio buttons) and 5 (radio
// buttons with images).
struct UIRadioRecord {
  const UIOptionDataRecord* pOptions;
  int32_t iOptionCount;
  int32_t iButtonHeight;
  int32_t iGap;
  uint32_t dwExtraStyle;
  uint8_t bHideWhenFewerThanTwo;
  int32_t iPushWidth;           // kind 4; -1: the width shared out
  uint8_t bValidateOnChange;    // kind 5
};

// Control kind 6 (check box): the first option stands for unchecked, the
// second for checked (option features).
struct UICheckRecord {
  const UIOptionDataRecord* pOptions;
  int32_t iOptionCount;
  UITextField text;
  int32_t iStringRequest;
  int32_t iIndent;
  uint8_t bNoThirdState;
  uint8_t bBold;
  int32_t iAction;    // boolean features: 27 asks the dialog first
  int32_t iDialogId;
  // The box's place among a spin molecule's controls.
  int32_t iPlacement;
};

// Control kind 20 (group box).
struct UIGroupBoxRecord {
  UITextField text;
  int32_t iHeight;  // -1: grows with the children
};

// One sub-tab of a tab control: its page's molecule, title, help id and the
// container whose pre-launch actions it carries.
struct UISubTabRecord {
  const UIMoleculeRecord* pMolecule;
  UITextField title;
  const WCHAR* pszHelpId;
  const UIContainerRecord* pContainer;
};

// Control kind 32 (tab control).
struct UITabControlRecord {
  int32_t iHeight;
  const UISubTabRecord* pTabs;
  int32_t iTabCount;
};

// Control kind 24 (a list not fed by the model): the feature whose change
// refreshes it, the integer feature that receives the selection count.
struct UINonDataModelListRecord {
  UIFeatureReference sourceFeature;
  UIFeatureReference countFeature;
  uint8_t bEmptySelectionAllowed;
};

// One layout of a branch molecule: chosen when the switch feature has the
// value.
struct UIBranchRecord {
  const UIFeaturePathRecord* pFeature;
  int32_t iValue;
  const UIContainerRecord* pContainer;
};

// The mode records by their names in Modes.tsv ("T1", "M1P", "PTD", ...);
// null for a name the table lacks.
PANELKIT_API const UIModeRecord* FindUIModeRecord(const char* pszName);

// A molecule record by its name in Molecules.tsv, whether or not a container
// holds it yet; null for a name the table lacks.
PANELKIT_API const UIMoleculeRecord* FindUIMoleculeRecord(const char* pszName);
