/*
 * Groups the writes of media settings and carries changed custom-size units into the settings.
 * MassSetScope brackets a series of writes, StoreOptionValueDirectly makes one write in a
 * transaction of its own, and ApplyDefaultCustomSizeUnits updates the dictionary before copying
 * its generic size out through WriteGenericCustomSize.
 */
#include "MediaSettingWrites.h"

#include "DataModelFeatureServices.h"
#include "DimensionFeatureRef.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "PageSizeDictionary.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TransactionRef.h"
#include "ValueId.h"

MassSetScope::MassSetScope(DataModelFeatureServices& roFeatureServices) : m_poFeatureServices(&roFeatureServices) {
  roFeatureServices.BeginMassSet();
}

MassSetScope::~MassSetScope() {
  if (m_poFeatureServices == nullptr) return;
  // An exception leaving a destructor would terminate the program, so it stops here.
  try {
    m_poFeatureServices->EndMassSet();
  } catch (...) {
  }
}

void MassSetScope::End() {
  if (DataModelFeatureServices* poFeatureServices = m_poFeatureServices) {
    // Cleared before the call: if EndMassSet throws, the destructor must not end the mass set a
    // second time. A repeated End does nothing.
    m_poFeatureServices = nullptr;
    poFeatureServices->EndMassSet();
  }
}

void StoreOptionValueDirectly(DataModelFeatureServices& roFeatureServices, const SettingIdentifier& kroOption,
                              const ValueId& kroValue) {
  OptionFeatureRef oOption = roFeatureServices.GetOptionFeature(kroOption);
  StoreOptionValueDirectly(roFeatureServices, oOption, kroValue);
}

void StoreOptionValueDirectly(DataModelFeatureServices& roFeatureServices, OptionFeatureRef& roOption,
                              const ValueId& kroValue) {
  // Opened before the store so that the value and the notification both fall inside it; the commit
  // comes last and is not reached if either throws.
  const OdqUniquePtr<TransactionRef> kapoTransaction = roFeatureServices.GetOpenTransactionRef();
  // An option reference stores whatever the capabilities offer.
  roOption.SetValue(kroValue, true, false);
  roFeatureServices.NotifyObservers();
  kapoTransaction->Close(true);
}

// Opens neither a transaction nor a mass set; a caller that wants the three writes seen together
// must provide one.
void WriteGenericCustomSize(const ListOfFeaturesRef& kroTopLevel, const PageSizeDictionaryEntry& kroEntry) {
  // media-size-custom-width, -length and -units.
  kroTopLevel.GetDimensionFeature(FeatureId(DataModelIds::FEAT_MEDIA_SIZE_CUSTOM_WIDTH)).SetValue(kroEntry.GetWidth());
  kroTopLevel.GetDimensionFeature(FeatureId(DataModelIds::FEAT_MEDIA_SIZE_CUSTOM_LENGTH)).SetValue(kroEntry.GetLength());
  kroTopLevel.GetOptionFeature(FeatureId(DataModelIds::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
      .SetValue(kroEntry.GetDisplayUnits(), true, false);
}

void ApplyDefaultCustomSizeUnits(PageSizeDictionary& roDictionary, const ValueId& kroUnits,
                                 SourceDataIntegratorInterfaces* pIntegrator, DataModelFeatureServices* poCurrent) {
  roDictionary.DefaultCustomSizeUnitsChanged(kroUnits);
  // Fetched after the units change, otherwise the settings would receive the entry in the old
  // units. With both pointers null only the dictionary changes.
  const PageSizeDictionaryEntry koGeneric(roDictionary.GetPageSizeEntryRef(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM)));
  if (pIntegrator != nullptr) WriteGenericCustomSize(pIntegrator->GetDefaultSettings(), koGeneric);
  if (poCurrent != nullptr) WriteGenericCustomSize(poCurrent->GetFeatures(), koGeneric);
}
