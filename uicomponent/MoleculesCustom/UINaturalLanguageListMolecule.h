#pragma once
// The colour-by-words sentence list: its static string operations turn the
// stored sentences of natural-language-adjustment-col/-string (four
// keywords joined by colons, "light:red colors:a lot more:vivid") into
// menu texts, phrases and display sentences, and the menus' values into
// keywords. A stored string comes from any DEVMODE: one without four
// components, or with a keyword outside the tables, is reported and shown
// from what it holds, and nothing is read beyond its components or the
// colour phrase table.
#include <cstdint>

#include "CXString.h"
#include "DataModelIds.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class ListOfValuesRef;

// One row of a sentence component table: the model value, its menu text,
// its phrase in a sentence, and its stored keyword.
struct UICBWComponentEntry {
  DataModelIds::tagValueEnum eValue;
  UINT uiMenuTextId;
  UINT uiPhraseTextId;
  const char16_t* pszKeyword;
};

// The button text and the sentence text of one colour with one modifier.
struct UICBWColorPhrase {
  UINT uiButtonTextId;
  UINT uiSentenceTextId;
};

class PANELKIT_API UINaturalLanguageListMolecule {
 public:
  static constexpr int kiModifierRows = 5;
  static constexpr int kiColorRows = 17;
  static constexpr int kiStrengthRows = 7;
  static constexpr int kiAdjustmentRows = 25;
  static const UICBWComponentEntry s_aoModifierTable[kiModifierRows];
  static const UICBWComponentEntry s_aoColorTable[kiColorRows];
  static const UICBWComponentEntry s_aoStrengthTable[kiStrengthRows];
  static const UICBWComponentEntry s_aoAdjustmentTable[kiAdjustmentRows];
  // Rows from kvnd-colors (10503) to kvnd-black (10519); columns none, then
  // modifiers 10487 to 10491.
  static const UICBWColorPhrase s_aaoColorPhraseTable[kiColorRows][6];

  // The value of the first row with the keyword; unspecified for "" (and,
  // reported, for a keyword of no row).
  static DataModelIds::tagValueEnum getValueEnum(const UICBWComponentEntry* kpoTable, int iRows, const CXString& kcsKeyword);
  // The keyword of the row with the value; "" for unspecified (and, reported, for no row).
  static CXString getStringForJobTicket(const UICBWComponentEntry* kpoTable, int iRows, DataModelIds::tagValueEnum eValue);
  // The phrase of the row with the keyword; "" for "" (and, reported, for no row).
  static CXString getSummaryString(const UICBWComponentEntry* kpoTable, int iRows, const CXString& kcsKeyword);
  // The phrase of the strength with the value.
  static CXString getSummaryString(DataModelIds::tagValueEnum eStrength);
  // The menu text of the row with the value; "" for unspecified (and, reported, for no row).
  static CXString getMenuString(const UICBWComponentEntry* kpoTable, int iRows, DataModelIds::tagValueEnum eValue);
  // The button text of the colour with the modifier; text 3136 without a colour.
  static CXString getColorPhrase(DataModelIds::tagValueEnum eColor, DataModelIds::tagValueEnum eModifier);
  // The sentence text of the colour with the modifier; text 3136 without a colour.
  static CXString getColorSentencePhrase(DataModelIds::tagValueEnum eColor, DataModelIds::tagValueEnum eModifier);
  // The display sentence of item uiIndex of the list (format 1490 for the
  // last row, else 1340).
  static CXString BuildCBWSentence(const ListOfValuesRef& kroList, unsigned int uiIndex, bool fLast);
  // The same from a stored string.
  static CXString BuildCBWSentence(const CXString& kcsStored, bool fLast);
};
