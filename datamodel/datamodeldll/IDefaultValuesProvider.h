#pragma once
// The model's source of default values of features, consulted by a settings
// instance for a setting it does not hold yet.
#include <cstdint>

#include "OdqUniquePtr.h"

class AttributeValue;
class SettingIdentifier;

class IDefaultValuesProvider {
 public:
  enum UnsupportedFeatureAssertEnum : int32_t { E_UNSUPPORTED_OK = 1 };

  virtual ~IDefaultValuesProvider() = default;
  // An owned default value of a feature identifier, or null.
  virtual OdqUniquePtr<AttributeValue> GetFeatureDefaultAttributeValue(const SettingIdentifier& kroSettingIdWithContext,
                                                                       UnsupportedFeatureAssertEnum eAssert) = 0;
};
