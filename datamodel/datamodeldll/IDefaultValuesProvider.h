#pragma once
// The default value of a feature setting, as the model's defaults give it;
// a settings instance asks it for the value a missing setting takes. The
// data-model manager implements it.
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class AttributeValue;
class SettingIdentifier;

class HUBMODEL_API IDefaultValuesProvider {
 public:
  virtual ~IDefaultValuesProvider();
  // An owned default value of the feature identifier, or null when there is none.
  virtual OdqUniquePtr<AttributeValue> GetFeatureDefaultAttributeValue(
      const SettingIdentifier& kroSettingIdWithContext,
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) = 0;

 protected:
  IDefaultValuesProvider() = default;
  IDefaultValuesProvider(const IDefaultValuesProvider&) = default;
  IDefaultValuesProvider& operator=(const IDefaultValuesProvider&) = default;
};
