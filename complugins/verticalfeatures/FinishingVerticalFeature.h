#pragma once
// The finishing feature: which output delivery units of the printer's model
// can staple, from the model's finisher document (the built-in one when the
// model has none), read on first use. A model whose capabilities say nothing
// of the device's stapling (kvnd-device-staple) learns it here, from the
// output delivery unit the device has.
#include <memory>

#include "DataModelIds.h"
#include "DataSource.h"

class FinisherDatabase;
class ProductData;

class FinishingVerticalFeature : public DataSource {
 public:
  FinishingVerticalFeature();
  ~FinishingVerticalFeature() override;
  FinishingVerticalFeature(const FinishingVerticalFeature&) = delete;
  FinishingVerticalFeature& operator=(const FinishingVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // The model whose finisher document is read; not owned. Forgets a
  // document read for another model.
  void SetProductData(ProductData* poProductData);

  // A value of installable-output-delivery-unit-actual: true when that unit
  // can staple; false for unspecified and for a unit the document does not
  // list.
  bool DoesFinisherSupportStapling(DataModelIds::tagValueEnum eFinisher);

 private:
  ProductData* m_poProductData;
  std::unique_ptr<FinisherDatabase> m_apoFinisherDatabase;
};
