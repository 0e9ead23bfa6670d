#pragma once
// The root of every settings translator and transformer: after an import it
// reports every setting the import changed.
#include "HubmodelExport.h"

class ImportState;
class ListValue;
class Settings;

class HUBMODEL_API AttributeTransformer {
 public:
  virtual ~AttributeTransformer();
  // Reports the changes one finished import collected in its state.
  virtual void ReportImportChanges(ImportState& roImportState);

  // The settings' top-level list of attributes.
  static ListValue& GetListOfAttributesFromSettings(Settings& roSettings);
  static const ListValue& GetListOfAttributesFromSettings(const Settings& kroSettings);

 protected:
  AttributeTransformer() = default;
  AttributeTransformer(const AttributeTransformer&) = default;
  AttributeTransformer& operator=(const AttributeTransformer&) = default;
};
