#include "DataSource.h"

// The defaults live here, exported, so that a derived class in any
// deliverable binds to this one body of each phase it does not take part in.

DataSource::DataSource() = default;

DataSource::~DataSource() = default;

void DataSource::ProvideAdditionalDataSourceObjects(std::vector<DataSource*>&) {}

void DataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void DataSource::SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(SourceDataIntegratorInterfaces&) {}

void DataSource::UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void DataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

void DataSource::SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices&) {}

void DataSource::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

bool DataSource::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void DataSource::Dump() const {}
