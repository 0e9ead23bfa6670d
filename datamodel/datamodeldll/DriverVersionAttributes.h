#pragma once
// The block of attributes that says who wrote a document or attribute list
// and for what (driver, printer, originator, operation), kept apart from the
// settings it came from. This portion holds the kind of driver data and
// answers which features belong to the blocks of each kind.
#include <cstdint>

#include "HubmodelExport.h"

class SettingId;
class SettingIdentifier;

class HUBMODEL_API DriverVersionAttributes {
 public:
  // Where a block comes from; it decides which features belong to it.
  enum KindOfDriverDataEnum : int32_t {
    KODD_RUNNING_DRIVER = 1,
    KODD_ATTRIBUTE_BYTES = 2,
    KODD_JTKF = 3,
    KODD_CBRS = 4,
    KODD_DVCF_KMSF = 5,
    KODD_ATTRIBUTE_BYTES_READ_BACK = 6,
  };

  explicit DriverVersionAttributes(KindOfDriverDataEnum eKindOfDriverData);
  DriverVersionAttributes(const DriverVersionAttributes& kroOther);
  DriverVersionAttributes& operator=(const DriverVersionAttributes& kroOther);
  ~DriverVersionAttributes();

  KindOfDriverDataEnum GetKindOfDriverData() const { return m_eKindOfDriverData; }

  // A feature kept in blocks of that kind; false for a capability.
  static bool IsDriverVersionAttributeFeature(const SettingId& kroSettingId, KindOfDriverDataEnum eKind);
  // The same for the identifier's top-level feature, so members of such a
  // feature count too; false when the path starts with no feature.
  static bool IsDriverVersionAttributeFeatureOrChildOfOne(const SettingIdentifier& kroSettingId,
                                                          KindOfDriverDataEnum eKind);
  // The rows of the feature/kind table, for checks of the table itself.
  static uint32_t GetNumberOfDriverVersionAttributeFeatures();
  static int32_t GetDriverVersionAttributeFeature(uint32_t uiRow, const char16_t** ppszKeyword);

 private:
  KindOfDriverDataEnum m_eKindOfDriverData;
};
