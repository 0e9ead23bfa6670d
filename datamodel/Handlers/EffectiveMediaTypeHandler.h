#pragma once
// Keeps the media types of every media collection and of its effective
// collection in step, on capabilities and defaults only: media types derived
// from the attributes a collection supports (ordered stock, pre-printed and
// letterhead stationery, recycled stationery) join its media types; the
// supported media types and the default media type of a collection are
// copied to the effective media type of the same place, and "stationery2"
// never stays among the effective media types. Derived values are never
// taken away again.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;
class SettingIdentifier;

class HUBMODEL_API EffectiveMediaTypeHandler : public IObserver, public DataSource {
 public:
  EffectiveMediaTypeHandler();
  ~EffectiveMediaTypeHandler() override;
  EffectiveMediaTypeHandler(const EffectiveMediaTypeHandler&) = delete;
  EffectiveMediaTypeHandler& operator=(const EffectiveMediaTypeHandler&) = delete;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // False, after a report, for a missing setting.
  bool IsChangedFeatureUsable(const SettingIdentifier* kpoChangedFeature);

 private:
  void DeriveMediaTypesForPlace(const SettingIdentifier& kroChanged);
  void AddOrderedStock(const SettingIdentifier& kroMediaType);
  void AddPrePrintedStationery(const SettingIdentifier& kroMediaCol, const SettingIdentifier& kroMediaType);
  // Writes the supported values back merged, as each derivation does first.
  void MergeSupportedValuesBack(const SettingIdentifier& kroMediaType);
  void CopySupportedValuesToEffectiveMediaType(const SettingIdentifier& kroMediaType);
  void CopyDefaultToEffectiveMediaType(const SettingIdentifier& kroMediaType);

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
};
