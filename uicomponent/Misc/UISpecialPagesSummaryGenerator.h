#pragma once
// The one-line description of a cover, insert or exception page: the
// special page's settings walked through a section table (UISummaryTables),
// each item written in its form; only the texts that say something are
// joined, items by ", ", sections by ";  ", a section's heading only before
// a section with text. No line end. Unsupported or unspecified settings
// leave their items out; an item missing from the control data is reported
// and left out.
#include "CXString.h"
#include "UISummaryGenerator.h"

class FeatureRef;
class IntegerFeatureRef;
class OptionFeatureRef;
struct SummaryItem;
struct SummarySection;

class PANELKIT_API UISpecialPagesSummaryGenerator : public UISummaryGenerator {
 public:
  UISpecialPagesSummaryGenerator(const UISummaryControlData* pControlData, DataModelFeatureServices* pFeatureServices,
                                 UIDataDrivenStringGenerator* pStringGenerator, ListOfFeaturesRef oContext);

  // Text 3103 and the count in brackets when it is specified.
  virtual CXString generateQuantityString(IntegerFeatureRef oInteger, ListOfFeaturesRef oItem,
                                          DataModelIds::tagFeatureEnum eFeature);

  CXString generateItemSummary(ListOfFeaturesRef oItem, const SummarySection* pSections, int iSectionCount);
  CXString generateSectionString(const ListOfFeaturesRef& kroItem, const SummarySection& krSection);
  CXString generateItemString(const ListOfFeaturesRef& kroItem, SummaryItem oItem);

  CXString generateValueString(OptionFeatureRef oOption, DataModelIds::tagFeatureEnum eFeature);
  CXString generateFeatureAndValueString(OptionFeatureRef oOption, DataModelIds::tagFeatureEnum eFeature);
  CXString generateMediaColorString(OptionFeatureRef oOption, DataModelIds::tagFeatureEnum eFeature);
  CXString generateMediaTypeString(OptionFeatureRef oOption, DataModelIds::tagFeatureEnum eFeature);
  CXString generatePaperTrayString(OptionFeatureRef oOption, DataModelIds::tagFeatureEnum eFeature);
  CXString generateIntegerFeatureString(IntegerFeatureRef oInteger, DataModelIds::tagFeatureEnum eFeature);
  CXString generateCoverPrintString(OptionFeatureRef oOption, ListOfFeaturesRef oItem,
                                    DataModelIds::tagFeatureEnum eFeature);
  CXString generateMediaString(ListOfFeaturesRef oItem);

 private:
  // The built-in value's text, else label, separator and display string.
  CXString colorOrTrayString(const OptionFeatureRef& kroOption, DataModelIds::tagFeatureEnum eFeature);
  CXString imageShiftString(const ListOfFeaturesRef& kroItem, const SettingIdentifier& kroSetting);
};

class PANELKIT_API UICoverSummaryGenerator : public UISpecialPagesSummaryGenerator {
 public:
  using UISpecialPagesSummaryGenerator::UISpecialPagesSummaryGenerator;
};

class PANELKIT_API UIExceptionSummaryGenerator : public UISpecialPagesSummaryGenerator {
 public:
  using UISpecialPagesSummaryGenerator::UISpecialPagesSummaryGenerator;
};

// Writes the quantity text its user sets (the insert's quantity) in place of
// the feature's count.
class PANELKIT_API UIInsertSummaryGenerator : public UISpecialPagesSummaryGenerator {
 public:
  using UISpecialPagesSummaryGenerator::UISpecialPagesSummaryGenerator;
  ~UIInsertSummaryGenerator() override;
  CXString generateQuantityString(IntegerFeatureRef oInteger, ListOfFeaturesRef oItem,
                                  DataModelIds::tagFeatureEnum eFeature) override;
  void setQuantityText(const CXString& krcs) { m_csQuantityText = krcs; }
  const CXString& getQuantityText() const { return m_csQuantityText; }

 private:
  CXString m_csQuantityText;
};
