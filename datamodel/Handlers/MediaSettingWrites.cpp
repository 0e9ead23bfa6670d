#include "MediaSettingWrites.h"

#include "DataModelFeatureServices.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "TransactionRef.h"
#include "ValueId.h"

MassSetScope::MassSetScope(DataModelFeatureServices& roFeatureServices) : m_poFeatureServices(&roFeatureServices) {
  roFeatureServices.BeginMassSet();
}

MassSetScope::~MassSetScope() {
  if (m_poFeatureServices == nullptr) return;
  try {
    m_poFeatureServices->EndMassSet();
  } catch (...) {
  }
}

void MassSetScope::End() {
  if (DataModelFeatureServices* poFeatureServices = m_poFeatureServices) {
    m_poFeatureServices = nullptr;
    poFeatureServices->EndMassSet();
  }
}

void StoreOptionValueDirectly(DataModelFeatureServices& roFeatureServices, const SettingIdentifier& kroOption,
                              const ValueId& kroValue) {
  const OdqUniquePtr<TransactionRef> kapoTransaction = roFeatureServices.GetOpenTransactionRef();
  // An option reference stores whatever the capabilities offer.
  roFeatureServices.GetOptionFeature(kroOption).SetValue(kroValue, true, false);
  roFeatureServices.NotifyObservers();
  kapoTransaction->Close(true);
}
