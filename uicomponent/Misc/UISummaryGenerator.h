#pragma once
// The summary generators' base: the text of a summary box made from the
// current values of the features it summarises, one display string a line.
// While the show-unspecified flag is set (after construction) a feature
// without value shows the unspecified text; cleared, it is left out. The
// generator kinds' own texts come with the summaries work: until then each
// kind is made as this base, which keeps the kind asked for and the kinds'
// settings (summary feature, only-job-ticket flag and quantity, variant,
// product data).
#include <vector>

#include "CXString.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "SettingIdentifier.h"

class DataModelFeatureServices;
class ProductData;
class UIControlData;
class UIDataDrivenStringGenerator;

class PANELKIT_API UISummaryGenerator {
 public:
  UISummaryGenerator(const UIControlData* pDefinition, DataModelFeatureServices* pFeatureServices,
                     UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroContext, int iKind);
  virtual ~UISummaryGenerator();
  UISummaryGenerator(const UISummaryGenerator&) = delete;
  UISummaryGenerator& operator=(const UISummaryGenerator&) = delete;

  virtual CXString generateSummary();

  // The features summarised, in order.
  void setFeatures(const std::vector<SettingIdentifier>& krvFeatures) { m_vFeatures = krvFeatures; }
  int getKind() const { return m_iKind; }
  bool getShowUnspecified() const { return m_fShowUnspecified; }
  void setShowUnspecified(bool f) { m_fShowUnspecified = f; }
  const SettingIdentifier& getSummaryFeature() const { return m_oSummaryFeature; }
  void setSummaryFeature(const SettingIdentifier& kro) { m_oSummaryFeature = kro; }
  bool getOnlyJobTicketSettings() const { return m_fOnlyJobTicketSettings; }
  void setOnlyJobTicketSettings(bool f) { m_fOnlyJobTicketSettings = f; }
  int getQuantity() const { return m_iQuantity; }
  void setQuantity(int i) { m_iQuantity = i; }
  int getVariant() const { return m_iVariant; }
  void setVariant(int i) { m_iVariant = i; }
  ProductData* getProductData() const { return m_pProductData; }
  void setProductData(ProductData* p) { m_pProductData = p; }

 protected:
  // The feature's value as shown; empty when it has none.
  CXString displayString(const SettingIdentifier& kroFeature, bool& rfSpecified);

  const UIControlData* m_pDefinition;
  DataModelFeatureServices* m_pFeatureServices;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  ListOfFeaturesRef m_context;
  int m_iKind;
  std::vector<SettingIdentifier> m_vFeatures;
  SettingIdentifier m_oSummaryFeature;
  bool m_fShowUnspecified = true;
  bool m_fOnlyJobTicketSettings = false;
  int m_iQuantity = 0;
  int m_iVariant = 0;
  ProductData* m_pProductData = nullptr;
};
