#pragma once
// The abstract base of the finishing capability managers: one per model, it
// declares the interface's finishing features from what "finishings" offers,
// forbids per installable finisher what the finisher database says that
// finisher cannot do, owns the finishing helper (the rules that tie the
// interface to "finishings") and answers which interface features exist.
// Integration runs capability rules first, then the helper's synchronisation
// and exclusion rules; a finisher database that cannot be read is reported
// and only its own rules are left out.
#include <vector>

#include "DataModelIds.h"
#include "PanelkitExport.h"
#include "ValueId.h"

class FeatureServices;
class FinisherDatabase;
class ICapabilitiesIntegrator;
class ListOfValuesRef;
class ProductData;
class SettingIdentifier;
class SourceDataIntegratorInterfaces;
class UIFinishingHelper;

class PANELKIT_API UIFinishingCapabilityManager {
 public:
  explicit UIFinishingCapabilityManager(ProductData* pProductData);
  virtual ~UIFinishingCapabilityManager();
  UIFinishingCapabilityManager(const UIFinishingCapabilityManager&) = delete;
  UIFinishingCapabilityManager& operator=(const UIFinishingCapabilityManager&) = delete;

  virtual void addSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) = 0;
  // Capability rules, then the helper's synchronisation and exclusion rules.
  virtual void addFinishingConstraints(SourceDataIntegratorInterfaces& roInterfaces);
  virtual void removeSupportedFinishingUIFeatures(SourceDataIntegratorInterfaces& roInterfaces) = 0;
  virtual void initializeCurrentSettings(FeatureServices& roFeatureServices) = 0;
  // Before initializeCurrentSettings there are no current settings: nothing
  // is read or written.
  virtual void updateFinishingUIFeatures(bool fClearFirst) = 0;
  virtual void updateSupportedFinishingUIFeatures(ICapabilitiesIntegrator& roCapabilities);
  virtual void adjustCapabilitiesForCurrentSettings(ICapabilitiesIntegrator& roCapabilities,
                                                    FeatureServices& roFeatureServices);
  // Whether this manager declared the interface feature; a feature it does
  // not know is reported and answered false.
  virtual bool isFeatureSupported(DataModelIds::tagFeatureEnum eFeature) = 0;
  virtual void addCapabilityConstraints(ICapabilitiesIntegrator& roCapabilities) = 0;
  virtual void clearFinishingUIFeatures() = 0;

  FinisherDatabase* getFinisherDatabase() const { return m_pFinisherDatabase; }
  UIFinishingHelper* getFinishingHelper() const { return m_pFinishingHelper; }

 protected:
  // Trigger setting at trigger value disables the target value.
  void addUnsupportedValueConstraint(SettingIdentifier oTrigger, DataModelIds::tagValueEnum eTriggerValue,
                                     DataModelIds::tagFeatureEnum eTarget, DataModelIds::tagValueEnum eTargetValue);
  // Trigger setting at trigger value keeps the target unspecified.
  void addUnsupportedFeatureConstraint(SettingIdentifier oTrigger, DataModelIds::tagValueEnum eTriggerValue,
                                       DataModelIds::tagFeatureEnum eTarget);
  void addUnsupportedSettingConstraint(SettingIdentifier oTrigger, DataModelIds::tagValueEnum eTriggerValue,
                                       SettingIdentifier oTarget);
  // The finisher-database rules of one interface feature: per finisher, one
  // rule keeping the feature unspecified when the finisher cannot do its
  // kind, else one rule per finishing value the finisher does not list.
  void addCapabilityConstraints(DataModelIds::tagFeatureEnum eUIFeature, const std::vector<ValueId>& krvFinishers,
                                const std::vector<ValueId>& krvFinishings);
  // Reads the finisher database from the product data; a failure is
  // reported ("Unable to initialize finisher database.") and answered false,
  // so that only the rules that need the database are left out.
  bool initializeFinisherDatabase();
  // A list of one unspecified item becomes empty and unspecified; an empty
  // specified list becomes unspecified; an unspecified list loses its items.
  void normalizeValueList(ListOfValuesRef oList);
  // The items of a list, read before the interface features are cleared:
  // the synchronisation rules take a cleared feature's finishing out of the
  // list, so the list read afterwards would no longer hold it.
  static std::vector<ValueId> finishingValues(const ListOfValuesRef& kroList);

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  UIFinishingHelper* m_pFinishingHelper = nullptr;
  FinisherDatabase* m_pFinisherDatabase;
  ProductData* m_pProductData;
  bool m_bBookletSupported = false;
  std::vector<ValueId> m_vBookletValues;
};
