#pragma once
// Keeps the paper weight of every "media-col" in step in both directions:
// "media-weight-metric" (grams per square metre) and the named weight
// "kvnd-media-weight-option", whose values it builds from the printer's
// weight capabilities. For the configured products without the productivity
// pack free weights give way to three weight groups (light, medium, heavy,
// set as 75, 100 and 199); with a professional output delivery unit the
// first free weight range becomes 52 to 220 and a weight outside it in the
// job's own media-col is unspecified. A member data source of the
// data-model manager, made with its loader; everything starts with the first
// change of the product code.
#include <set>
#include <vector>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "SettingIdentifier.h"

class ICapabilitiesIntegrator;
class ProductStringLoader;
class ValueId;

class HUBMODEL_API MediaWeightHandler : public DataSource, public IObserver {
 public:
  // The loader is the model's; it outlives the handler.
  explicit MediaWeightHandler(ProductStringLoader& roProductStringLoader);
  ~MediaWeightHandler() override;
  MediaWeightHandler(const MediaWeightHandler&) = delete;
  MediaWeightHandler& operator=(const MediaWeightHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  // Nested weights take the capabilities of the job's own.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  // Watches the product code.
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}
  using IObserver::Dump;

  // IObserver. An event is reported and ignored.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The weight an option value stands for: its name as a number, or in the
  // weight-groups mode the weight set for its group (a value that names no
  // group is reported and gives the weight's default, else 75).
  int CreateProductionMediaWeightNumeric(const ValueId& kroOption);
  // The option value named by the weight, made when missing; its display
  // string is the weight in the text library's wording.
  ValueId CreateMediaWeightOptionValue(int iWeight);
  // The same, from the weight's option name already made.
  ValueId CreateMediaWeightOptionValue(const CXString& krcsName);
  // For each context inside an item of a list of collections, the media-col
  // of the list's other items (from the second on) whose weight is supported.
  void AddListItemMediaColContexts(const std::vector<SettingIdentifier>& krvContexts,
                                   std::vector<SettingIdentifier>& rvResult);

  ProductStringLoader& GetProductStringLoader() const { return m_roProductStringLoader; }
  bool IsUsingWeightGroups() const { return m_bUseWeightGroups; }

 private:
  typedef std::set<SettingIdentifier> ChangedSettings;

  // The media-col whose weight support changed: the option follows it.
  void AddWeightOptionSupport(const SettingIdentifier& kroWeight, ChangedSettings& oChangedSettings);
  // Brings the weight and the option under the parent of one changed
  // setting into step; both leave the set.
  void SynchronizeWeightAndOption(const SettingIdentifier& kroChanged, ChangedSettings& oChangedSettings);
  void ProductCodeChanged();
  // The product code was read and is one of the weight-group products.
  bool IsWeightGroupsProduct();
  bool IsProfessionalOutputDeliveryUnit();

  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  // The weight-groups mode, decided anew at every change of the product code.
  bool m_bUseWeightGroups = false;
  ProductStringLoader& m_roProductStringLoader;
};
