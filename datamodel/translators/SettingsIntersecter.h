#pragma once
// Brings one list of a settings instance down to what it shares with another
// list, as a run of the translator framework with no preparation: a
// specified member that the other list does not hold with an equal value
// becomes unspecified (one undoable change of its value), and the changes
// go out as one report. A difference in an item of a list of values, in a
// list that is no managed context parent, or in a required feature below
// the top level unspecifies the nearest enclosing list that may be, and is
// dropped at the top. Members the filter keeps out of imports are left
// alone; a missing filter lets every member take part.
#include "AttributeTranslator.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class Attribute;
class FeaturePolicies;
class ListValue;
class Settings;
class SettingIdentifier;
class SingleSettingsImportState;

class HUBMODEL_API SettingsIntersecter : public AttributeTranslator {
 public:
  // fParentsUnspecified: a list above the destination is unspecified (false
  // from the settings store).
  SettingsIntersecter(OdqUniquePtr<AttributeFilter> apoFilter, const FeaturePolicies& kroFeaturePolicies,
                      Settings& roSettings, const SettingIdentifier& kroStartingList, bool fParentsUnspecified,
                      ListValue& roDestinationList);
  ~SettingsIntersecter() override;

  // A missing other list holds nothing: every specified member differs.
  void IntersectSettings(const ListValue* kpoOtherList);

  OdqUniquePtr<ImportState> CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) override;
  SettingIdentifier GetUpdatedContextForAttribute(const SettingIdentifier& kroParentSettingIdWithContext,
                                                  const AttributeId& kroAttributeId, bool fFlag) const override;

 private:
  // True when the list differs in a way no member could settle by being
  // unspecified, so that the difference climbs to the enclosing list.
  bool IntersectAttributeList(ImportListOfValuesActionEnum eAction, SingleSettingsImportState& roState,
                              const SettingIdentifier& kroListId, const ListValue* kpoOther,
                              ListValue& roDestination);
  bool IntersectAttributeInstance(ImportListOfValuesActionEnum eAction, SingleSettingsImportState& roState,
                                  const SettingIdentifier& kroParentId, const ListValue* kpoOther,
                                  unsigned int uiOtherCount, unsigned int uiDestinationCount, Attribute& roAttribute);

  const FeaturePolicies& m_kroFeaturePolicies;
  Settings& m_roSettings;
  OdqUniquePtr<SettingIdentifier> m_apoStartingIdentifier;
  bool m_fParentsUnspecified;
  ListValue& m_roDestinationList;
};
