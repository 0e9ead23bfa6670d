#pragma once
// Copies settings from a list of one settings store, or from a whole store,
// into a list of a target store. Each member goes in through the target's
// own writes, so paths are made, previous states kept for undo and changes
// reported by the target. The filter decides which members take part; with
// no filter (a store without a filter creator) every member does. A plain
// list of values replaces the target's items; other lists are merged member
// by member under the same filter.
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"
#include "SettingIdentifier.h"

class AttributeFilter;
class ListValue;
class Settings;

class HUBMODEL_API SettingsImporter {
 public:
  // Into the target's whole tree, from its top-level list.
  SettingsImporter(OdqUniquePtr<AttributeFilter> apoFilter, Settings& roSettings);
  // Into one list of the target. fParentsUnspecified (a list above it is
  // unspecified) is the walk's starting state in the full translator form;
  // this import does not need it.
  SettingsImporter(OdqUniquePtr<AttributeFilter> apoFilter, Settings& roSettings,
                   const SettingIdentifier& kroStartingList, bool fParentsUnspecified, ListValue& roDestinationList);
  ~SettingsImporter();
  SettingsImporter(const SettingsImporter&) = delete;
  SettingsImporter& operator=(const SettingsImporter&) = delete;

  // The other store's top-level list, unspecified members included.
  void ImportSettings(const Settings& kroSource);
  // fApplyOnlySpecifiedSettings leaves what the source does not specify as
  // the target has it.
  void ImportSettings(const ListValue& kroListToImport, bool fApplyOnlySpecifiedSettings);

 private:
  void ImportAttributeList(const SettingIdentifier& kroList, ListValue& roDestination, const ListValue& kroSource,
                           bool fApplyOnlySpecifiedSettings);

  OdqUniquePtr<AttributeFilter> m_apoFilter;
  Settings& m_roSettings;
  SettingIdentifier m_oStartingList;
  ListValue& m_roDestinationList;
};
