#pragma once
// The root of every settings translator and transformer: after an import it
// reports every setting the import changed.
#include "HubmodelExport.h"

class ImportState;
class SingleSettingsImportState;
class ListValue;
class SetOfSettingIds;
class Settings;
class SettingIdentifier;
class SingleSettingsImportState;

class HUBMODEL_API AttributeTransformer {
 public:
  virtual ~AttributeTransformer();
  // Reports the changes one finished import collected in its state.
  virtual void ReportImportChanges(ImportState& roImportState);

  // Imported dates take the time-zone offset imported with them.
  static void AssignTimeZoneOffsetToImportedDateTimeAttributes(SingleSettingsImportState& roState);
  // Value changes, then newly specified parents; empty sets send nothing.
  static void ReportSettingsAffectedByOperation(Settings& roSettings, const SetOfSettingIds& kroChanged,
                                                const SetOfSettingIds& kroNewlySpecifiedParents);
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
  // The state as the single-settings kind, or null after a report.
  static SingleSettingsImportState* ToSingleSettingsImportState(ImportState& roImportState);

  AttributeTransformer() = default;
  AttributeTransformer(const AttributeTransformer&) = default;
  AttributeTransformer& operator=(const AttributeTransformer&) = default;
};
