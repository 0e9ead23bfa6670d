#pragma once
// Brings one list of a settings store down to what it shares with another
// list: a specified member that the other list does not hold with an equal
// value becomes unspecified through the store's own write (its previous
// state kept for undo, the change reported by the store); nested lists are
// intersected member by member. Members the filter keeps out of imports are
// left alone; with no filter every member takes part.
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"
#include "SettingIdentifier.h"

class AttributeFilter;
class FeaturePolicies;
class ListValue;
class Settings;

class HUBMODEL_API SettingsIntersecter {
 public:
  // The policies and the parents flag (false from the store) belong to the
  // full translator form; this intersection does not read them.
  SettingsIntersecter(OdqUniquePtr<AttributeFilter> apoFilter, const FeaturePolicies& kroFeaturePolicies,
                      Settings& roSettings, const SettingIdentifier& kroStartingList, bool fParentsUnspecified,
                      ListValue& roDestinationList);
  ~SettingsIntersecter();
  SettingsIntersecter(const SettingsIntersecter&) = delete;
  SettingsIntersecter& operator=(const SettingsIntersecter&) = delete;

  // A missing other list holds nothing: every specified member goes.
  void IntersectSettings(const ListValue* kpoOtherList);

 private:
  void IntersectAttributeList(const SettingIdentifier& kroList, const ListValue& kroDestination,
                              const ListValue* kpoOther);

  OdqUniquePtr<AttributeFilter> m_apoFilter;
  Settings& m_roSettings;
  SettingIdentifier m_oStartingList;
  ListValue& m_roDestinationList;
};
