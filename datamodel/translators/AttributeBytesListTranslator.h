#pragma once
// Moves one settings instance into an attribute-bytes list, in the shape of
// the settings: a nested list is one list entry holding the raw list of its
// children (kind-of-list 1 for a list of attributes, 0 for a list of
// values). Its filter decides what takes part. Run-time features and values
// travel by name, never by number. The export is strict: a value or id
// without a form in the list throws and the settings stay as they were.
#include <memory>

#include "AttributeTranslator.h"
#include "HubmodelExport.h"

class Attribute;
class AttributeBytes;
class AttributeBytesId;
class AttributeBytesList;
class AttributeBytesRawList;
class ListValue;
class Settings;

class HUBMODEL_API AttributeBytesListTranslator : public AttributeTranslator {
 public:
  // Takes the filter over; the settings must outlive the translator.
  AttributeBytesListTranslator(OdqUniquePtr<AttributeFilter> apoAttributeFilter, Settings& roSettings);
  ~AttributeBytesListTranslator() override;

  // The settings as a new raw list; they are not changed.
  AttributeBytesRawList ExportSettings() const;

  OdqUniquePtr<ImportState> CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) override;
  SettingIdentifier GetUpdatedContextForAttribute(const SettingIdentifier& kroParentSettingIdWithContext,
                                                  const AttributeId& kroAttributeId,
                                                  bool fFlag) const override;

 protected:
  Settings& m_roSettings;

 private:
  void ExportAttributeList(const ListValue& kroAttributes, const AttributeFilter& kroFilter,
                           const SettingIdentifier& kroParentSettingIdWithContext,
                           AttributeBytesList& roOutput, bool& rfListContainsSpecifiedChildren) const;
  void ExportAttributeInstance(const Attribute& kroAttribute, const AttributeFilter& kroFilter,
                               const SettingIdentifier& kroParentSettingIdWithContext,
                               AttributeBytesList& roOutput, bool& rfListContainsSpecifiedChildren) const;
  AttributeBytes ConvertToAttributeBytes(const Attribute& kroAttribute) const;
  std::unique_ptr<AttributeBytesId> ConvertToAttributeBytesId(const AttributeId& kroAttributeId) const;
};
