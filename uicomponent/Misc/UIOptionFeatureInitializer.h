#pragma once
// Brings a pick-one molecule's rows in line with the model: which rows the
// capability offers, which can be chosen, which shows the current value,
// with rows appended for offered options the molecule has none for (when
// asked). Serves the combo and list molecules (type 5), the radio molecules
// (8) and the menus (23) only. Rows are never removed or reordered.
#include "PanelkitExport.h"
#include "UIOptionEntry.h"

class CXString;
class DataModelFeatureServices;
class OptionCapability;
class SettingIdentifier;

class PANELKIT_API UIOptionFeatureInitializer {
 public:
  static void initializeOptions(UIOptionEntryList& rlEntries, SettingIdentifier oFeature,
                                DataModelFeatureServices& roServices, const OptionCapability& kroCapability,
                                int iMoleculeType, bool fAddMissingOptions);
  // True (and the display text as the capability holds it) for the first
  // option whose display text equals the text, case ignored.
  static bool findOptionByDisplayName(DataModelFeatureServices& roServices, const SettingIdentifier& kroFeature,
                                      const CXString& krcsText, CXString& rcsDisplayText);
};
