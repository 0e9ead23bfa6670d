#include "FinishingVerticalFeature.h"

#include "FinisherDBEntry.h"
#include "FinisherDatabase.h"
#include "ProductData.h"

FinishingVerticalFeature::FinishingVerticalFeature() : m_poProductData(nullptr) {}

FinishingVerticalFeature::~FinishingVerticalFeature() = default;

void FinishingVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void FinishingVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}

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
