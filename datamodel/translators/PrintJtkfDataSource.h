#pragma once
// Keeps the job-ticket feature (kvnd-print-jtkf) in step with the device
// while a model is populated. It watches the job-level supported features,
// the feature's own supported-features list (the features that only the job
// ticket honours) and the feature's default: while support is known and no
// list has come, the default is on; once a list is processed it is off but
// specified; without support it is off and unspecified. Each listed feature
// gets a constraint that prints with the job ticket when the feature is
// used, and one preference prints without it when none is. Constraints are
// never taken back: a feature that leaves the list, or support that goes
// away, is reported and the constraints stay. A change of the default by
// anyone else is put back.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "SharedFeatureIdSet.h"

class DataModelObserverInterfaces;
class FeatureServices;
class SourceDataIntegratorInterfaces;

class HUBMODEL_API PrintJtkfDataSource : public DataSource, public IObserver {
 public:
  // What the default of kvnd-print-jtkf is made to be.
  enum PrintJtkfValueEnumType : int32_t {
    E_PRINT_JTKF_NOT_SUPPORTED = 1,  // false and not specified
    E_PRINT_JTKF_ON = 2,
    E_PRINT_JTKF_OFF = 3,
  };
  typedef SharedFeatureIdSet::FeatureIdSet FeatureIdSet;

  PrintJtkfDataSource();
  ~PrintJtkfDataSource() override;
  PrintJtkfDataSource(const PrintJtkfDataSource&) = delete;
  PrintJtkfDataSource& operator=(const PrintJtkfDataSource&) = delete;

  // DataSource. Registration watches the three subjects at the default-value
  // priority; integration only keeps the integrator, which the handlers use.
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpacesId, AttributeBytesRawList& roRawList) override;

  // IObserver: bundles only; members that are not feature changes of the
  // three subjects are ignored.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  void ProcessJobLevelSupportedListNotification();
  void ProcessPrintJtkfFeatureListNotification();
  // Adds the constraints of the new features and the final preference.
  void ProcessPrintJtkfFeatureList(const FeatureIdSet& kroNewFeatures, const FeatureIdSet& kroCompleteList);
  void ProcessPrintJtkfDefaultValueNotification();
  // Observation 3 is lifted for the time of the change: this object is not
  // told about its own change.
  void SetPrintJtkfDefaultValue(PrintJtkfValueEnumType eValue);
  // The three registrations, forward or back.
  void RegistrationOperation(bool fRegister, DataModelObserverInterfaces& roObserverInterfaces, bool fAll);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces;
  FeatureServices* m_poFeatureServices;
  bool m_fGotJobLevelSupportedFeatures;
  bool m_fPrintJtkfIsSupported;
  bool m_fGotPrintJtkfFeatureList;
  bool m_fConstraintsAdded;
  bool m_fRegisteredForChanges;
  FeatureIdSet m_setPrintJtkfFeatures;
};
