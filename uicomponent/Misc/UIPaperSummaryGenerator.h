#pragma once
// The paper summary of the job or of one special page: by a catalog stock
// (or on the family that always gets it) the stock, tray, size, colour, type
// and weight lines; for loose paper the size, colour and type (or tray and
// size) after a dash, or the inserter's name, with the cover and separator
// note. Four product facts are read on the first summary and kept.
#include "UISummaryGenerator.h"

class PANELKIT_API UIPaperSummaryGenerator : public UISummaryGenerator {
 public:
  UIPaperSummaryGenerator(const UISummaryControlData* pControlData, DataModelFeatureServices* pFeatureServices,
                          UIDataDrivenStringGenerator* pStringGenerator, ListOfFeaturesRef oContext,
                          ProductData* pProductData, int iKind = 0);
  ~UIPaperSummaryGenerator() override;

  CXString generateSummary() override;
  virtual bool addsCoverAndSeparatorLine() { return true; }
  // Label, separator and value of the paper type, with a tab stock's order
  // count in brackets; always ends its line.
  void addPaperType(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix);

  const SettingIdentifier& getPaperIdentifier() const { return m_oPaperIdentifier; }

 protected:
  SettingIdentifier inMediaCol(int32_t iFeature) const;
  SettingIdentifier under(int32_t iFeature) const;

  bool m_fFactsRead = false;
  bool m_fMediaColorSupported = false;
  bool m_fMediaWeightSupported = false;
  bool m_fInsertSheetsSupported = false;
  DataModelIds::tagValueEnum m_eControllerFamily = DataModelIds::VAL_UNSPECIFIED;
  SettingIdentifier m_oPaperIdentifier;
};

// The paper of a special-page item: no cover and separator note, and the
// unspecified wording when there is nothing to say.
class PANELKIT_API UISPPaperSummaryGenerator : public UIPaperSummaryGenerator {
 public:
  using UIPaperSummaryGenerator::UIPaperSummaryGenerator;
  CXString generateSummary() override;
  bool addsCoverAndSeparatorLine() override { return false; }
};

// The named-paper summary molecule's generator: the generic summary.
class PANELKIT_API UINamedPaperSummaryGenerator : public UISummaryGenerator {
 public:
  using UISummaryGenerator::UISummaryGenerator;
};
