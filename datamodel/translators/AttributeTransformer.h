#pragma once
// The root of every settings translator and transformer: after an import it
// reports every setting the import changed.
#include <map>

#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class ImportState;
class ListValue;
class SetOfSettingIds;
class Settings;
class SettingIdentifier;
class SingleSettingsImportState;

class HUBMODEL_API AttributeTransformer {
 public:
  // The settings affected by an import, by kind of change (the list-of-
  // features notifier's map).
  typedef std::map<DataModelIds::FeatureChangeEnum, OdqSharedPtr<SetOfSettingIds>> ChangeMap;

  virtual ~AttributeTransformer();
  // Reports the changes one finished import collected in its state.
  virtual void ReportImportChanges(ImportState& roImportState);

  // Imported dates take the time-zone offset imported with them.
  static void AssignTimeZoneOffsetToImportedDateTimeAttributes(SingleSettingsImportState& roState);
  // The map's six kinds, sharing the state's sets.
  static ChangeMap BuildChangeMap(SingleSettingsImportState& roState);
  // Value changes and newly specified parents, then (capabilities settings)
  // supported, required and user-definable changes, then the imported
  // settings to the upgrade observers. The reported sets are handed to the
  // notifications and left empty.
  static void ReportAllSettingsAffectedByImportOperation(Settings& roSettings, ChangeMap& romapAllChangedSettings);
  // Value changes, then newly specified parents; empty sets send nothing.
  static void ReportSettingsAffectedByOperation(Settings& roSettings, const SetOfSettingIds& kroChanged,
                                                const SetOfSettingIds& kroNewlySpecifiedParents);
  // Withdraws every pending notification of the settings of the set.
  static void RevokeNotificationsForDeletedSettings(Settings& roSettings, const SetOfSettingIds& kroDeleted);
  // Whether the capability list of features is tracked through this import
  // (only the capabilities settings have a list-of-features notifier).
  static bool PrepareToImportListOfFeatures(SingleSettingsImportState& roState, const SettingIdentifier& kroListId,
                                            const ListValue& kroList);
  static void DoPostProcessingForImportOfListOfFeatures(SingleSettingsImportState& roState,
                                                        const SettingIdentifier& kroListId);

  // The settings' top-level list of attributes.
  static ListValue& GetListOfAttributesFromSettings(Settings& roSettings);
  static const ListValue& GetListOfAttributesFromSettings(const Settings& kroSettings);

 protected:
  static void ReportSpecificChangeType(Settings& roSettings, DataModelIds::FeatureChangeEnum eChange,
                                       ChangeMap& romapAllChangedSettings);
  // The state as the single-settings kind, or null after a report.
  static SingleSettingsImportState* ToSingleSettingsImportState(ImportState& roImportState);

  AttributeTransformer() = default;
  AttributeTransformer(const AttributeTransformer&) = default;
  AttributeTransformer& operator=(const AttributeTransformer&) = default;
};
