#pragma once
// Two ways the media handlers write the current settings: a mass set held
// for a scope, so that observers see a handler's writes for one change
// together, and the direct store of an option value, which takes any value
// (one just created, or one the option does not offer) inside a transaction
// of its own and notifies.
#include "HubmodelExport.h"

class DataModelFeatureServices;
class ListOfFeaturesRef;
class OptionFeatureRef;
class PageSizeDictionary;
class PageSizeDictionaryEntry;
class SettingIdentifier;
class SourceDataIntegratorInterfaces;
class ValueId;

class HUBMODEL_API MassSetScope {
 public:
  explicit MassSetScope(DataModelFeatureServices& roFeatureServices);
  // Left without End (a throw left the scope): the mass set ends all the
  // same, and a failure of its delivery is not raised over the one in flight.
  ~MassSetScope();
  MassSetScope(const MassSetScope&) = delete;
  MassSetScope& operator=(const MassSetScope&) = delete;

  // Ends the mass set, delivering what it held (the outermost end); raises
  // what the observers raise.
  void End();

 private:
  DataModelFeatureServices* m_poFeatureServices;
};

// Opens a transaction, stores the value specified in the option setting,
// notifies the observers and commits.
HUBMODEL_API void StoreOptionValueDirectly(DataModelFeatureServices& roFeatureServices,
                                           const SettingIdentifier& kroOption, const ValueId& kroValue);
// The same through a reference the caller holds to the option of these services.
HUBMODEL_API void StoreOptionValueDirectly(DataModelFeatureServices& roFeatureServices, OptionFeatureRef& roOption,
                                           const ValueId& kroValue);

// Writes the generic custom size's width, length and display units into the
// three custom-size settings at the top level of the given settings.
HUBMODEL_API void WriteGenericCustomSize(const ListOfFeaturesRef& kroTopLevel, const PageSizeDictionaryEntry& kroEntry);

// Gives the dictionary the new default units of custom sizes and writes the
// generic custom size, now in those units, into the default settings (when
// there is an integrator) and the current settings (when there are any).
HUBMODEL_API void ApplyDefaultCustomSizeUnits(PageSizeDictionary& roDictionary, const ValueId& kroUnits,
                                              SourceDataIntegratorInterfaces* pIntegrator,
                                              DataModelFeatureServices* poCurrent);
