#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: prepares the two temporary collections in which the interface
// edits page inserts and exception pages. Once the model reports the job's
// list supported and its value set, the collection becomes a supported
// member of the job with the capabilities and defaults of the list's first
// item, gains the dialogs' own features and has its trays tied to a tray
// handler of its own; afterwards the exception collection's full-colour and
// image-shift features follow the device. Support is only ever added; a
// capability notification before IntegrateSourceData is reported and the
// call does nothing.
#include <memory>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class ProductData;
class SettingIdentifier;
class UITrayHandler;

class PANELKIT_API UIExceptionsAndInsertsDataSource : public DataSource, public IObserver {
 public:
  explicit UIExceptionsAndInsertsDataSource(ProductData& roProductData);
  ~UIExceptionsAndInsertsDataSource() override;
  UIExceptionsAndInsertsDataSource(const UIExceptionsAndInsertsDataSource&) = delete;
  UIExceptionsAndInsertsDataSource& operator=(const UIExceptionsAndInsertsDataSource&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ProductData* getProductData() const { return m_poProductData; }
  UITrayHandler& getTrayHandler() const { return *m_poTrayHandler; }
  bool areExceptionsEstablished() const { return m_fExceptionsCollectionEstablished; }
  bool areInsertsEstablished() const { return m_fInsertsCollectionEstablished; }

 private:
  void EstablishSupportAndCapabilitiesAndDefaultsForTemporaryCollections(bool fInsertsChanged, bool fExceptionsChanged);
  void EstablishCapabilitiesAndDefaultsForASpecificTemporaryCollection(const SettingIdentifier& kroTemporary,
                                                                      const SettingIdentifier& kroList,
                                                                      const SettingIdentifier& kroFirstItem);
  void MakeCapabilitiesAndDefaultsAdjustmentsOnlyForTemporaryCollections(bool fInserts, bool fExceptions);

  std::unique_ptr<UITrayHandler> m_poTrayHandler;
  ProductData* m_poProductData;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  bool m_fExceptionsSupported = false;
  bool m_fInsertsSupported = false;
  bool m_fExceptionsCollectionEstablished = false;
  bool m_fInsertsCollectionEstablished = false;
  bool m_fImageShiftSupportKnown = false;
  bool m_fImageShiftSupported = false;
  bool m_fTrappingSupportKnown = false;
  bool m_fTrappingSupported = false;
};
