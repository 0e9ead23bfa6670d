#pragma once
// Brings one list of a settings store down to what it shares with another
// list: a specified member that the other list does not hold with an equal
// value becomes unspecified through the store's own write (its previous
// state kept for undo, the change reported by the store); nested lists are
// intersected member by member. A difference in an item of a list of
// values, or in a required feature below the top level, unspecifies the
// nearest enclosing managed context parent instead, and is dropped at the
// top. Members the filter keeps out of imports are left alone; with no
// filter every member takes part.
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"
#include "SettingIdentifier.h"

class Attribute;
class AttributeFilter;
class FeaturePolicies;
class ListValue;
class Settings;

class HUBMODEL_API SettingsIntersecter {
 public:
  // The parents flag (false from the store) belongs to the full translator
  // form; this intersection does not read it.
  SettingsIntersecter(OdqUniquePtr<AttributeFilter> apoFilter, const FeaturePolicies& kroFeaturePolicies,
                      Settings& roSettings, const SettingIdentifier& kroStartingList, bool fParentsUnspecified,
                      ListValue& roDestinationList);
  ~SettingsIntersecter();
  SettingsIntersecter(const SettingsIntersecter&) = delete;
  SettingsIntersecter& operator=(const SettingsIntersecter&) = delete;

  // A missing other list holds nothing: every specified member goes.
  void IntersectSettings(const ListValue* kpoOtherList);

 private:
  // True when the list differs in a way no member could settle by being
  // unspecified, so that the difference climbs to the enclosing list.
  bool IntersectAttributeList(const SettingIdentifier& kroList, const ListValue& kroDestination,
                              const ListValue* kpoOther);
  bool IntersectAttributeInstance(const SettingIdentifier& kroParent, const SettingIdentifier& kroMember,
                                  const Attribute& kroAttribute, const ListValue* kpoOther);

  OdqUniquePtr<AttributeFilter> m_apoFilter;
  const FeaturePolicies& m_kroFeaturePolicies;
  Settings& m_roSettings;
  SettingIdentifier m_oStartingList;
  ListValue& m_roDestinationList;
};
