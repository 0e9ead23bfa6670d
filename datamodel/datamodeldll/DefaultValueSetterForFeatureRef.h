#pragma once
// Puts each setting of a walk over a set of setting identifiers back to its
// default through a feature reference. The wildcard feature and identifiers
// that are not features are reported and skipped; settings the filter keeps
// out are skipped silently.
#include "HubmodelExport.h"
#include "SettingIdWithContextOperator.h"

class AttributeFilter;
class DataModelFeatureServices;

class HUBMODEL_API DefaultValueSetterForFeatureRef : public SettingIdWithContextOperator {
 public:
  // Both belong to the caller and outlive the walk; without a filter every
  // setting takes part.
  DefaultValueSetterForFeatureRef(DataModelFeatureServices& roFeatureServices, const AttributeFilter* kpoFilter);
  ~DefaultValueSetterForFeatureRef() override;

  using SettingIdWithContextOperator::operator();
  void operator()(const SettingIdentifier& kroSettingIdWithContext) const override;

 private:
  DataModelFeatureServices& m_roFeatureServices;
  const AttributeFilter* m_kpoFilter;
};
