#pragma once
// The abstract base of the finishing helpers: the half of the finishing
// interface that speaks to the constraint engine and the live settings. It
// gives the concrete helpers their rule-building vocabulary (each operation
// adds nothing, silently, when the manager reports a feature it involves
// unsupported), adds the fold pairs and booklet-creation rules every kind
// shares, and writes interface features only where the current settings
// support them and the value changes.
#include "DataModelIds.h"
#include "PanelkitExport.h"

class FeatureServices;
class SettingIdentifier;
class SourceDataIntegratorInterfaces;
class UIFinishingCapabilityManager;
class ValueId;

class PANELKIT_API UIFinishingHelper {
 public:
  UIFinishingHelper(SourceDataIntegratorInterfaces* pInterfaces, UIFinishingCapabilityManager* pCapabilityManager);
  virtual ~UIFinishingHelper();
  UIFinishingHelper(const UIFinishingHelper&) = delete;
  UIFinishingHelper& operator=(const UIFinishingHelper&) = delete;

  virtual void setFeatureServices(FeatureServices& roFeatureServices);
  virtual void addSynchronizationConstraints();
  virtual void addExclusionConstraints();
  // The interface value standing for the finishing value, for the feature
  // asked (the wildcard: the feature of that kind); unspecified for none.
  virtual DataModelIds::tagValueEnum getUIValueForFinishingValue(ValueId oFinishing,
                                                                 DataModelIds::tagFeatureEnum eUIFeature) = 0;

  // Writes only a supported feature whose value differs, so an equal value
  // raises no notification; without feature services nothing is written.
  void setOptionValueIfSupported(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagValueEnum eValue);

 protected:
  void addFinishingSyncConstraints(DataModelIds::tagFeatureEnum eUIFeature, DataModelIds::tagValueEnum eUIValue,
                                   DataModelIds::tagValueEnum eFinishing);
  void addExclusionConstraint(DataModelIds::tagFeatureEnum eA, DataModelIds::tagFeatureEnum eB);
  void addExclusionConstraint(SettingIdentifier oA, SettingIdentifier oB);
  void addPrinterDefaultExclusionConstraint(DataModelIds::tagFeatureEnum eA);
  void addFlagExclusionConstraint(DataModelIds::tagFeatureEnum eA, DataModelIds::tagFeatureEnum eB);
  void addFlagExclusionConstraint(SettingIdentifier oA, SettingIdentifier oB);
  void addBookletExclusionConstraint(DataModelIds::tagFeatureEnum eA);
  void addBookletExclusionConstraint(SettingIdentifier oA);
  void addBookletPrinterDefaultExclusionConstraint();
  void addSingleFinishingExclusionConstraint(DataModelIds::tagFeatureEnum eA, DataModelIds::tagFeatureEnum eB);

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces;
  UIFinishingCapabilityManager* m_pCapabilityManager;
};
