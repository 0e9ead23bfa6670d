#pragma once
// The base of every object that contributes data or constraints to a model.
// The data-model manager drives all sources through the same phases, each
// over all sources before the next begins; a source overrides only the
// phases it takes part in. Derived classes in other deliverables are laid out
// against the order of the virtual members below: never reorder them.
#include <vector>

#include "ToolbaseExport.h"

class SourceDataIntegratorInterfaces;
class DataModelObserverInterfaces;
class FeatureServices;
class AttributeBytesNameSpacesId;
class AttributeBytesRawList;

class TOOLBASE_API DataSource {
 public:
  DataSource();
  virtual ~DataSource();

  // Sources added here are asked the same in turn and then take part in
  // every later phase.
  virtual void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& rvpoAdditionalSources);
  virtual void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces);
  virtual void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
      SourceDataIntegratorInterfaces& roIntegratorInterfaces);
  virtual void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) = 0;
  virtual void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces);
  virtual void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces);
  virtual void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& roFeatureServices);
  virtual void UpdateCurrentSettings(FeatureServices& roFeatureServices) = 0;
  virtual void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces);
  // False: the source adds nothing; both arguments stay untouched.
  virtual bool ExportSettings(AttributeBytesNameSpacesId& roNameSpacesId, AttributeBytesRawList& roRawList);
  virtual void Dump() const;
};
