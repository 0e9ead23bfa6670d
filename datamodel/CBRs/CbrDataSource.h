#pragma once
// The data source of the context-based restrictions (CBRs): it declares the
// features the restriction constraints are built on ("operations" and the
// two Boolean anchors "kvnd-cbr-user-restricted" and
// "kvnd-cbr-time-restricted") with their defaults and current values, names
// the application that is printing, and keeps the current settings'
// "web-link-user-restrictions" equal to what the last restrictions document
// said. A member data source of the data-model manager, also handed to the
// CBR services.
#include "CXString.h"
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "ValueId.h"

class HUBMODEL_API CbrDataSource : public DataSource, public IObserver {
 public:
  CbrDataSource();
  ~CbrDataSource() override;
  CbrDataSource(const CbrDataSource&) = delete;
  CbrDataSource& operator=(const CbrDataSource&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  // The restrictions travel with the device, never with the settings:
  // nothing is exported and both arguments stay untouched.
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpacesId, AttributeBytesRawList& roRawList) override;
  void Dump() const override {}
  using IObserver::Dump;

  // IObserver: a change of "kvnd-cbr-user-restricted" in the current
  // settings writes the stored web-link user restrictions back.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The "creator-name-pdl" value of the printing application;
  // "unknown-application" after a failed check before integration.
  ValueId GetCurrentApplication();
  // Stores the value; once the current settings are known, also writes it
  // and its specified state into them.
  void SetWebLinkUserRestrictions(const CXString& krcsValue, bool fIsSpecified);

 private:
  void WriteWebLinkUserRestrictions();

  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  CXString m_csWebLinkUserRestrictions;
  bool m_fWebLinkUserRestrictionsSpecified = false;
};
