/*
 * Passes each change of the current toner-saver value on to three settings of the platform driver.
 * Registration makes the object an observer, and two further calls hand over the interfaces that
 * ProcessNotification needs; until both have run, a change is skipped. The new values are computed
 * from the current features, not from the content of the notification.
 */
#include "TonerSaverHandler.h"

#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

TonerSaverHandler::TonerSaverHandler(ProductData* pProductData) : m_pProductData(pProductData) {}

TonerSaverHandler::~TonerSaverHandler() = default;

// Null product data counts as no support, so such a handler neither registers nor writes a
// setting.
bool TonerSaverHandler::SupportsCustomHalftoning() const {
  return m_pProductData != nullptr && m_pProductData->DoesDriverSupportPCL5CustomHalftoning();
}

void TonerSaverHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  if (!SupportsCustomHalftoning()) return;
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DM::FEAT_TONER_SAVER),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void TonerSaverHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_poSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void TonerSaverHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void TonerSaverHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const FeatureChangeNotification* pNotification = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    X_VERIFY(( pNotification ));
    // The feature itself is not compared: toner saver is read afresh below, so any current value
    // change that gets this far leads to the same result.
    if (pNotification == nullptr || pNotification->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT ||
        pNotification->GetFeatureChangeId().GetFeatureChangeEnum() != DM::FEAT_CHANGE_VALUE_CHANGED)
      continue;
    X_VERIFY(m_poSourceDataIntegratorInterfaces);
    if (m_poSourceDataIntegratorInterfaces == nullptr || m_pFeatureServices == nullptr) continue;
    // The reference form of dynamic_cast throws std::bad_cast on a mismatch, so the services given
    // to UpdateCurrentSettings must be DataModelFeatureServices.
    const ListOfFeaturesRef oCurrent = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices).GetFeatures();
    // A value that is still unspecified is not kept as an answer; the next change reads it again.
    if (m_eDriverPdl == DM::VAL_UNSPECIFIED)
      m_eDriverPdl = oCurrent.GetOptionFeature(FeatureId(DM::FEAT_DRIVER_PDL)).GetValue().GetValueEnum();
    if (m_eDriverPdl != DM::VAL_DRIVER_PDL_PCL5 || !SupportsCustomHalftoning()) continue;
    const bool fStandard =
        oCurrent.GetOptionFeature(FeatureId(DM::FEAT_TONER_SAVER)).GetValue().GetValueEnum() ==
        DM::VAL_TONER_SAVER_STANDARD;
    // All three settings are written on every change that gets here. Leaving standard therefore
    // writes VECTOR, TRUE_TYPE and ON; it does not bring back values that were set before standard
    // was chosen.
    oCurrent.GetOptionFeature(FeatureId(DM::FEAT_MS_UNI_GRAPHICS_MODE))
        .SetValue(ValueId(fStandard ? DM::VAL_MS_UNI_GRAPHICS_MODE_RASTER : DM::VAL_MS_UNI_GRAPHICS_MODE_VECTOR), true, false);
    oCurrent.GetOptionFeature(FeatureId(DM::FEAT_MS_UNI_TRUE_TYPE_DOWNLOAD_OPTION))
        .SetValue(ValueId(fStandard ? DM::VAL_MS_UNI_TRUE_TYPE_DL_OPTION_NONE : DM::VAL_MS_UNI_TRUE_TYPE_DL_OPTION_TRUE_TYPE), true, false);
    oCurrent.GetOptionFeature(FeatureId(DM::FEAT_MS_UNI_PRINT_OPTIMIZATION))
        .SetValue(ValueId(fStandard ? DM::VAL_MS_UNI_PRINT_OPT_OFF : DM::VAL_MS_UNI_PRINT_OPT_ON), true, false);
  }
}
