#pragma once
// The summary generators' base: the whole text of a summary box, made again
// from the current settings at every refresh, one setting a line ("\r\n"
// ends each). The generic summary writes one line per item of the summary
// control data; the add operations append one setting to a text in one
// fixed form, and the generator kinds compose their texts from them. A
// label is followed by ": " (by " " alone when it ends in ':'). While the
// show-unspecified flag is set (after construction) an unspecified setting
// still gives its line; cleared, the forms that test it leave it out. A
// setting whose item is missing from the control data is a reported check
// and adds nothing; the rest of the summary is still built.
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "SettingIdentifier.h"

class DataModelFeatureServices;
class MediaHandler;
class ProductData;
class UIDataDrivenStringGenerator;
class UINeedsToExistOrObserveRequestProcessor;
class UISummaryControlData;
class ValueId;
struct UISummaryItemRecord;

class PANELKIT_API UISummaryGenerator {
 public:
  UISummaryGenerator(const UISummaryControlData* pControlData, DataModelFeatureServices* pFeatureServices,
                     UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroContext, int iKind);
  virtual ~UISummaryGenerator();
  UISummaryGenerator(const UISummaryGenerator&) = delete;
  UISummaryGenerator& operator=(const UISummaryGenerator&) = delete;

  // The generic summary: per item of the control data, the option's label
  // and value, the integer's, the string, or the label of a Boolean that is
  // on; unsupported items add nothing.
  virtual CXString generateSummary();
  virtual void addFeatureValue(CXString& rcsText, SettingIdentifier oSetting, bool fUnspecifiedWithLabel,
                               CXString csPrefix);
  virtual void addSpecifiedFeatureValue(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix);
  virtual void addFeatureAndValue(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix);
  virtual void addIntegerFeatureAndValue(CXString& rcsText, SettingIdentifier oSetting);
  // The integer alone, no line end.
  virtual void addIntegerValue(CXString& rcsText, SettingIdentifier oSetting);
  virtual void addBooleanFeature(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix);
  virtual void addStringValue(CXString& rcsText, SettingIdentifier oSetting);
  virtual void addPageSizeValue(CXString& rcsText, SettingIdentifier oSetting, bool fUnspecifiedWithLabel,
                                CXString csPrefix);
  virtual void addPageSizeFeatureAndValue(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix);
  // Label and value, no line end.
  virtual void addFeatureAndValueText(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix);
  virtual void addFinishingFeature(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix);

  // The features the molecule observes, in order (the molecule's choice).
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

  // ": ", or " " after a label that ends in ':'.
  static CXString labelSeparator(const CXString& krcsLabel);
  // An item's label; with fFallback an empty one is the feature's keyword.
  static CXString itemLabel(const UISummaryItemRecord* pItem, DataModelIds::tagFeatureEnum eFeature, bool fFallback);
  // The string generator's text of the value for the item (none: empty);
  // with fFallback an empty one is the value's display string.
  static CXString itemValueText(UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroContext,
                                const UISummaryItemRecord* pItem, const ValueId& kroValue, bool fFallback);
  // The name of a size value: the page size's, else the value's display string.
  static CXString pageSizeName(DataModelFeatureServices* pFeatureServices, const ValueId& kroValue);
  // A media type of tabs or ordered stock, whose summary adds the order count.
  static bool isTabStock(int32_t iValue);

 protected:
  // An item of the control data whose setting the model supports.
  struct SummaryEntry {
    const UISummaryItemRecord* pItem;
    SettingIdentifier oSetting;
    int iRefType;  // FeatureRef::FeatureRefEnum
  };
  // The supported items, in list order.
  std::vector<SummaryEntry> entries();
  // The context's identifier followed by the feature.
  SettingIdentifier underContext(int32_t iFeature) const;
  // The option's value; unspecified when it is not supported.
  int32_t optionValue(const SettingIdentifier& kroSetting) const;
  bool isSupported(const SettingIdentifier& kroSetting) const;
  bool isDimensionSpecified(const SettingIdentifier& kroSetting) const;
  // Label (no fallback), separator, value text (no fallback) and line end of
  // the value for the leaf feature's item; "" without an item.
  CXString optionLine(const SettingIdentifier& kroSetting, int32_t iValue) const;
  // The wording of an unspecified value (string request 1).
  CXString unspecifiedRequestText() const;
  // A length in the image-shift units with the unit's text.
  CXString amountText(const SettingIdentifier& kroSetting) const;

  // The item of the control data for the feature; null when there is none.
  const UISummaryItemRecord* findItem(DataModelIds::tagFeatureEnum eFeature) const;
  // The item's label; with fFallback an empty one is the feature's keyword.
  CXString labelOf(const UISummaryItemRecord* pItem, DataModelIds::tagFeatureEnum eFeature, bool fFallback) const;
  // The string generator's text of the value for the item; with fFallback
  // an empty one is the value's display string.
  CXString valueText(const UISummaryItemRecord* pItem, const ValueId& kroValue, bool fFallback) const;
  // False when the item's request says the line is not to be written.
  bool passesRequest(const UISummaryItemRecord* pItem);
  // The item of the feature when its line is to be written; a missing item is
  // reported.
  const UISummaryItemRecord* requestedItem(DataModelIds::tagFeatureEnum eFeature);
  CXString pageSizeName(const ValueId& kroValue) { return pageSizeName(m_pFeatureServices, kroValue); }
  CXString unspecifiedText() const;
  MediaHandler* mediaHandler() const;
  bool readOption(const SettingIdentifier& kroSetting, ValueId& roValue) const;

  const UISummaryControlData* m_pControlData;
  DataModelFeatureServices* m_pFeatureServices;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  ListOfFeaturesRef m_context;
  bool m_fShowUnspecified = true;
  // Not read by the base.
  SettingIdentifier m_oAuxiliary;
  UINeedsToExistOrObserveRequestProcessor* m_pRequestProcessor;

  int m_iKind;
  std::vector<SettingIdentifier> m_vFeatures;
  SettingIdentifier m_oSummaryFeature;
  bool m_fOnlyJobTicketSettings = false;
  int m_iQuantity = 0;
  int m_iVariant = 0;
  ProductData* m_pProductData = nullptr;
};
