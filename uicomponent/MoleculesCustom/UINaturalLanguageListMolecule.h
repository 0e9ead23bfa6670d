#pragma once
// The colour-by-words sentence list: a list box of the stored sentences and
// the editing cycle (colour, strength, adjustment picked in the component
// menus store a sentence; a selected sentence is rewritten by their changes,
// deleted or moved). Its static string operations turn the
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
#include "UIMolecule.h"

class ListOfValuesRef;
class UIListBoxControl;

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

class PANELKIT_API UINaturalLanguageListMolecule : public UIMolecule {
 public:
  explicit UINaturalLanguageListMolecule(const _UIMoleculeInitStruct& krInit);
  ~UINaturalLanguageListMolecule() override;
  UINaturalLanguageListMolecule(const UINaturalLanguageListMolecule&) = delete;
  UINaturalLanguageListMolecule& operator=(const UINaturalLanguageListMolecule&) = delete;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override {}
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  // The sentence list and its strings are the settings this molecule manages.
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // 0 without the sentence list or outside the seven languages, else 1.
  static int needsToExistForColorByWords(DataModelFeatureServices* pFeatureServices);

  UIListBoxControl* getListControl() const { return m_pListControl; }
  int getStep() const { return m_iStep; }
  bool isListening() const { return m_bListening; }
  long getSelectedItemIndex() const { return m_lSelectedItemIndex; }
  long getPendingRow() const { return m_lPendingRow; }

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

 private:
  int startNewSentence();
  void fillList();
  void addPendingRow();
  void storeSentenceCount();
  void updateButtonStates();
  void commitSentence(long lPosition);
  void enterEditState();
  void processEdit();
  void moveItemUp();
  void moveItemDown();
  void deleteItem();
  void refill();
  void selectAndRedraw(long lRow);
  void showControls(bool fShow);
  void emptyList();
  int rowCount() const;
  bool listSpecified() const;
  ListOfValuesRef sentenceList() const;
  int componentValue(int iFeature) const;
  void setComponent(int iFeature, int iValue);
  void processFeatureChange(int iLeaf);

  UIListBoxControl* m_pListControl = nullptr;
  long m_lSelectedItemIndex = -1;
  long m_lPendingRow = -1;
  int m_iStep = 1;
  bool m_bListening = false;
  bool m_bVisible = true;
  // Set while the molecule handles a notification or a click.
  bool m_bBusy = false;
};
