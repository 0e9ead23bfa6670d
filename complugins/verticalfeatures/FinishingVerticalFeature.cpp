#include "FinishingVerticalFeature.h"

#include <vector>

#include "CapabilitiesManager.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "FinisherDBEntry.h"
#include "FinisherDatabase.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace DM = DataModelIds;

FinishingVerticalFeature::FinishingVerticalFeature() : m_poProductData(nullptr) {}

FinishingVerticalFeature::~FinishingVerticalFeature() = default;

void FinishingVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void FinishingVerticalFeature::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  // Once every source has given its capabilities: a product's own answer
  // stays. Without one, an application asking whether the printer staples
  // would be told it cannot, whatever its finisher does.
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(&roFeatureServices);
  const SettingIdentifier koStaple(DM::FEAT_DEVICE_STAPLE);
  if (poServices == nullptr || poServices->IsFeatureSupported(koStaple, false)) return;
  ICapabilitiesIntegrator& roCapabilities = poServices->GetCapabilitiesManagerRef();
  roCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_DEVICE_STAPLE), true);
  roCapabilities.AddOptionsCapability(
      koStaple,
      std::vector<ValueId>{ValueId(DM::VAL_DEVICE_STAPLE_STAPLING_CAPABLE),
                           ValueId(DM::VAL_DEVICE_STAPLE_NOT_STAPLING_CAPABLE)},
      true);
  ValueId oUnit(DM::VAL_UNSPECIFIED);
  poServices
      ->GetOptionFeature(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                           DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL))
      .GetValue(oUnit, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
  poServices->GetOptionFeature(koStaple).SetValue(
      ValueId(DoesFinisherSupportStapling(oUnit.GetValueEnum()) ? DM::VAL_DEVICE_STAPLE_STAPLING_CAPABLE
                                                                : DM::VAL_DEVICE_STAPLE_NOT_STAPLING_CAPABLE),
      true, false);
}

void FinishingVerticalFeature::SetProductData(ProductData* poProductData) {
  if (poProductData != m_poProductData) m_apoFinisherDatabase.reset();
  m_poProductData = poProductData;
}

bool FinishingVerticalFeature::DoesFinisherSupportStapling(DataModelIds::tagValueEnum eFinisher) {
  if (eFinisher == DataModelIds::VAL_UNSPECIFIED) return false;
  if (!m_apoFinisherDatabase) {
    m_apoFinisherDatabase = std::make_unique<FinisherDatabase>();
    if (m_poProductData != nullptr) {
      m_apoFinisherDatabase->initialize(*m_poProductData);
    } else {
      ProductData oNoModel;
      m_apoFinisherDatabase->initialize(oNoModel);
    }
  }
  const FinisherDBEntry* kpoEntry = m_apoFinisherDatabase->getFinisher(eFinisher);
  return kpoEntry != nullptr && kpoEntry->doesSupportStaple();
}
