#pragma once
// The job-ticket settings summary: the job's settings that the maker's job
// ticket loads (loaded mode) or saves, under the five top sections of the
// constant table (job, image quality, colour, job information, covers and
// special pages), items indented by 8 spaces a level, sections apart by one
// empty line; a section without text leaves no heading. Settings outside the
// job ticket are left out unless their item always shows; each exception page
// and insert gets a numbered block.
#include <vector>

#include "UISummaryGenerator.h"

class IntegerFeatureRef;
class OptionFeatureRef;
class SpecialPageSummaryItem;
class SpecialPagesSummaryItemList;
class StringFeatureRef;
struct SummaryItem;
struct SummarySection;

class PANELKIT_API UIJobTicketSettingsSummaryGenerator : public UISummaryGenerator {
 public:
  UIJobTicketSettingsSummaryGenerator(const UISummaryControlData* pControlData,
                                      DataModelFeatureServices* pFeatureServices,
                                      UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroContext,
                                      int iKind);
  ~UIJobTicketSettingsSummaryGenerator() override;

  CXString generateSummary() override;

  // Loaded mode: the settings the job ticket loads (summary kind 4); else
  // those it saves (kind 5).
  bool getLoadedMode() const { return m_fOnlyJobTicketSettings; }
  void setLoadedMode(bool f) { m_fOnlyJobTicketSettings = f; }
  // 1 after construction; the quantity of the insert being written.
  int getInsertQuantity() const { return m_iQuantity; }
  void setInsertQuantity(int i) { m_iQuantity = i; }

  CXString generateFeatureString(const ListOfFeaturesRef& kroList, const SummaryItem& krItem);
  CXString generateFeatureAndValueString(const OptionFeatureRef& kroOption, DataModelIds::tagFeatureEnum eFeature,
                                         const std::vector<int32_t>& krvExcluded = {});
  CXString generateIntegerFeatureString(const IntegerFeatureRef& kroInteger, DataModelIds::tagFeatureEnum eFeature);
  CXString generateStringFeatureString(const StringFeatureRef& kroString, DataModelIds::tagFeatureEnum eFeature);

 private:
  CXString generateJobTicketSectionListString(const ListOfFeaturesRef& kroList, const SummarySection* pSections,
                                              int iCount, const char16_t* pszSeparator, int iLevel);
  CXString generateJobTicketSectionString(const ListOfFeaturesRef& kroList, const SummarySection& krSection, int iLevel,
                                          bool fWithHeading, const SpecialPageSummaryItem* pPage);
  CXString generateSpecialPagesString(SpecialPagesSummaryItemList& roList, const SummarySection& krSection);
  CXString generateFinishingListString(int iLevel);
  CXString generateBookletListString(int iLevel);
  CXString generateFinishingValueString(UINT uLabel, int32_t iValue);
  CXString saveDispositionString();
  CXString labelled(UINT uLabel, const CXString& krcsValue) const;
  SettingIdentifier top(std::initializer_list<int32_t> il) const;
};
