#pragma once
// Copies settings from a whole settings instance, or from one list of one,
// into a settings instance or one list of it, as an import of the
// translator framework: the destination is prepared (what the source does
// not bring ends unspecified, lists of values are replaced), every member
// that the filter lets through lands by the framework's rules, and the
// changes go out as one report per kind. Ids and values are cloned as they
// are. A missing filter (a store without a filter creator) lets every
// setting take part.
#include "AttributeTranslator.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class Attribute;
class ListValue;
class Settings;
class SettingIdentifier;
class SingleSettingsImportState;

class HUBMODEL_API SettingsImporter : public AttributeTranslator {
 public:
  // Into the destination's whole tree, from its top-level list.
  SettingsImporter(OdqUniquePtr<AttributeFilter> apoFilter, Settings& roSettings);
  // Into one nested list; fParentsUnspecified tells that a list above it is
  // unspecified.
  SettingsImporter(OdqUniquePtr<AttributeFilter> apoFilter, Settings& roSettings,
                   const SettingIdentifier& kroStartingList, bool fParentsUnspecified, ListValue& roDestinationList);
  ~SettingsImporter() override;

  // The other instance's top-level list, unspecified members included.
  void ImportSettings(const Settings& kroSource);
  // fApplyOnlySpecifiedSettings leaves the destination unprepared and skips
  // what the source leaves unspecified, so the destination keeps it.
  void ImportSettings(const ListValue& kroListToImport, bool fApplyOnlySpecifiedSettings);

  OdqUniquePtr<ImportState> CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) override;
  SettingIdentifier GetUpdatedContextForAttribute(const SettingIdentifier& kroParentSettingIdWithContext,
                                                  const AttributeId& kroAttributeId, bool fFlag) const override;

 private:
  void ImportAttributeList(SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction,
                           bool fApplyOnlySpecifiedSettings, SingleSettingsImportState& roState,
                           const SettingIdentifier& kroListId, const ListValue& kroSource, bool fParentU,
                           bool fParentV, bool fTracking, ListValue& roDestination);
  void ImportAttributeInstance(SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction,
                               bool fApplyOnlySpecifiedSettings, SingleSettingsImportState& roState,
                               const SettingIdentifier& kroParentId, const Attribute& kroAttribute, bool fU, bool fV,
                               bool fTracking, unsigned int uiSourceCount, unsigned int uiDestinationCount,
                               ListValue& roDestination);
  // Whether an unspecified source attribute stays out of this import.
  bool SkipsUnspecified(const AttributeFilter& kroFilter, bool fApplyOnlySpecifiedSettings) const;

  Settings& m_roSettings;
  OdqUniquePtr<SettingIdentifier> m_apoStartingIdentifier;
  bool m_fParentsUnspecified;
  ListValue& m_roDestinationList;
};
