#pragma once
// Moves one settings instance into an attribute-bytes list, in the shape of
// the settings: a nested list is one list entry holding the raw list of its
// children (kind-of-list 1 for a list of attributes, 0 for a list of
// values). Its filter decides what takes part. Run-time features and values
// travel by name, never by number. The export is strict: a value or id
// without a form in the list throws and the settings stay as they were.
#include <memory>
#include <optional>

#include "AttributeBytesId.h"
#include "AttributeTranslator.h"
#include "HubmodelExport.h"

class Attribute;
class AttributeBytes;
class AttributeBytesId;
class AttributeBytesList;
class AttributeBytesRawList;
class AttributeBytesRawListReader;
class AttributeBytesRawListWriter;
class AttributeBytesValue;
class AttributeValue;
class SingleSettingsImportState;
class ListValue;
class Settings;

class HUBMODEL_API AttributeBytesListTranslator : public AttributeTranslator {
 public:
  // Takes the filter over; the settings must outlive the translator.
  AttributeBytesListTranslator(OdqUniquePtr<AttributeFilter> apoAttributeFilter, Settings& roSettings);
  ~AttributeBytesListTranslator() override;

  // The settings as a new raw list; they are not changed.
  AttributeBytesRawList ExportSettings() const;

  // Reads a list as this export writes it, or as another build wrote it,
  // into the settings and reports the changes. Tolerant: an id, value or
  // kind the model does not know is reported and skipped, never thrown.
  // Outside data makes a run-time value only for a feature that takes
  // them (a private or run-time feature), and a value whose kind does not
  // fit the setting's syntax is skipped.
  void ImportSettings(const AttributeBytesList& kroList, SourceOfTranslatorDataEnum eSource,
                      ImportListOfValuesActionEnum eAction);

  OdqUniquePtr<ImportState> CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) override;
  SettingIdentifier GetUpdatedContextForAttribute(const SettingIdentifier& kroParentSettingIdWithContext,
                                                  const AttributeId& kroAttributeId,
                                                  bool fFlag) const override;

 protected:
  Settings& m_roSettings;

 private:
  // What an import keeps from list to list, and a record being imported.
  struct ImportWalk;
  struct Entry;
  // The records of a raw list are read where they lie (poRawIncoming), of
  // any other list through its iterator (kpoIncoming).
  void ImportAttributeBytesList(SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction,
                                SingleSettingsImportState& roState, const SettingIdentifier& kroListId,
                                const AttributeBytesList* kpoIncoming,
                                AttributeBytesRawListReader* poRawIncoming, bool fIncomingSpecified,
                                bool fParentU, bool fParentV, bool fTracking, ListValue& roDestination,
                                ImportWalk& roWalk);
  struct ChildIdentifier;

  struct ListBeingImported;
  void ImportAttributeBytesInstance(const ListBeingImported& kroList, const Entry& kroEntry);
  OdqUniquePtr<AttributeId> ConvertToAttributeId(const ListValue& kroDestination, const AttributeBytesId& kroId,
                                                 const SettingIdentifier* kpoParentId) const;
  // The same for an entry's identifier (of that kind and, for a feature,
  // number; the object, when the entry has one), to be shared: a feature
  // the import already took is not looked up again and its identifier is
  // the one made then, held by the import; any other is
  // made into roshpoMade. Good until the next call.
  const OdqSharedPtr<AttributeId>& ConvertToAttributeIdOnce(
      SingleSettingsImportState& roState, const ListValue& kroDestination,
      AttributeBytesId::AttributeBytesIdEnum eIdType, LONG lNumber, const AttributeBytesId* kpoId,
      const SettingIdentifier& kroParentId, std::optional<OdqSharedPtr<AttributeId>>& roshpoMade) const;
  OdqUniquePtr<AttributeId> ConvertToOptionAttributeId(const ListValue& kroDestination,
                                                       const SettingIdentifier& kroSetting,
                                                       const AttributeBytesId& kroId, SourceOfTranslatorDataEnum eSource) const;
  // The choice of kroChosen as ConvertToAttributeValue makes it from an
  // option value holding it: null when the identifier or the syntax does not fit.
  OdqUniquePtr<AttributeValue> ConvertToOptionValue(const ListValue& kroDestination, const SettingIdentifier& kroSetting,
                                                    const AttributeBytesId& kroChosen,
                                                    SourceOfTranslatorDataEnum eSource) const;
  OdqUniquePtr<AttributeValue> ConvertToAttributeValue(const ListValue& kroDestination,
                                                       const SettingIdentifier& kroSetting,
                                                       const AttributeBytesValue& kroValue,
                                                       SourceOfTranslatorDataEnum eSource) const;
  static LONG ConvertDeprecatedValueEnumToReplacementEnum(LONG lValue) { return lValue; }

  // Nested lists are written in place into the one output list. The
  // identifiers (the parent's, the child's maker) are null when the filter
  // does not read them.
  void ExportAttributeList(const ListValue& kroAttributes, const AttributeFilter& kroFilter,
                           const SettingIdentifier* kpoParentSettingIdWithContext,
                           AttributeBytesRawListWriter& roOutput, bool& rfListContainsSpecifiedChildren) const;
  void ExportAttributeInstance(const Attribute& kroAttribute, const AttributeFilter& kroFilter,
                               const SettingIdentifier* kpoParentSettingIdWithContext, ChildIdentifier* poChild,
                               AttributeBytesRawListWriter& roOutput, bool& rfListContainsSpecifiedChildren) const;
  // A list and its members, taken back whole when none is written.
  void ExportListAttribute(const Attribute& kroAttribute, const AttributeFilter& kroFilter,
                           const SettingIdentifier* kpoSettingIdWithContext, AttributeBytesRawListWriter& roOutput,
                           bool& rfListContainsSpecifiedChildren) const;
  // The record of a leaf appended; a one-number identifier with an integer,
  // Boolean or option value is written from the numbers, the others through
  // their record objects.
  void AppendAttributeBytes(const Attribute& kroAttribute, AttributeBytesRawListWriter& roOutput) const;
  AttributeBytes ConvertToAttributeBytes(const Attribute& kroAttribute) const;
  std::unique_ptr<AttributeBytesId> ConvertToAttributeBytesId(const AttributeId& kroAttributeId) const;
};
