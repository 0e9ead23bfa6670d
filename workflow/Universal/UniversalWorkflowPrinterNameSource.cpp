#include "UniversalWorkflowPrinterNameSource.h"

#include <vector>

#include "DataModelIds.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

UniversalWorkflowPrinterNameSource::UniversalWorkflowPrinterNameSource(const CXString& krcsPrinterName)
    : m_krcsPrinterName(krcsPrinterName) {}

void UniversalWorkflowPrinterNameSource::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegrator) {
  if (m_krcsPrinterName.IsEmpty()) return;
  ICapabilitiesIntegrator& roCapabilities = roIntegrator.GetCapabilitiesIntegrator();
  const FeatureId koName(DM::FEAT_KVND_PRINTER_NAME);
  const ValueId koValue = roCapabilities.GetOrDefineValue(koName, m_krcsPrinterName, &m_krcsPrinterName);
  roCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), koName, true);
  // The printer has one name: a model from the state brings the same value
  // again, and a renamed printer's new one replaces it.
  roCapabilities.AddOptionsCapability(SettingIdentifier(koName), std::vector<ValueId>{koValue}, false);
  roIntegrator.GetDefaultSettings().GetOptionFeature(koName).SetValue(koValue, true, false);
}
