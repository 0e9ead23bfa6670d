#pragma once
// What the entry molecules (edits, spins, sliders, ranges, lists of earlier
// entries, summaries) read alike: a feature's constraint facts, its integer
// range, a definition text through the string generator, a control's
// tooltip and the window-text helpers. Static operations only.
#include "CXString.h"
#include "PanelkitExport.h"
#include "UIDefinitionRecords.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class ListOfFeaturesRef;
class SettingIdentifier;
class UIDataDrivenStringGenerator;
class UIControl;
class UIServices;
class UIToolTips;

struct UIFeatureFacts {
  bool fKnown = false;  // the capabilities could be read
  bool fRequired = false;
  bool fReadOnly = false;  // read-only and not state-only
  bool fDisabled = false;
  bool fCleared = false;
  bool fHidden = false;
  bool fSpecified = false;
  int iKind = 0;  // FeatureRefEnum; 0 when unknown
};

class PANELKIT_API UIEntryMoleculeSupport {
 public:
  // Nothing known for the wildcard, without services or for a feature the
  // model cannot answer for.
  static UIFeatureFacts readFacts(DataModelFeatureServices* pServices, const SettingIdentifier& kroFeature);
  // The bounds of the integer feature's range capability; false without one.
  static bool integerRange(DataModelFeatureServices* pServices, const SettingIdentifier& kroFeature, int& riLow,
                           int& riHigh);
  static CXString definitionText(UIDataDrivenStringGenerator* pGenerator, const ListOfFeaturesRef& kroContext,
                                 UITextField text, int32_t iRequest, int32_t iFeature);
  // A tool for the control's window with the text-library string as its
  // text; nothing for id 0 or without a tooltip window.
  static void addToolTip(UIToolTips* pToolTips, HWND hwndTool, int32_t iStringId);
  // A check box whose text is wider than its box less the mark gets the whole
  // text (and the tip string, when one is named) as its tip.
  static void addCheckBoxTip(UIToolTips* pToolTips, UIServices& roServices, UIControl& roCheckBox, int32_t iStringId,
                             const CXString& krcsText, HFONT hFont);
  static CXString windowText(HWND hwnd);
  static void setWindowText(HWND hwnd, const CXString& krcs);
  // Blank: empty or only spaces.
  static bool isBlank(const CXString& krcs);
};
