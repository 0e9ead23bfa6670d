/*
 * Keeps the installable fax passcode default in step with what the device itself reports.
 * Registration stores the observer interfaces and subscribes only for listed products, and
 * integration stores the integrator that later supplies the default settings. When a matching
 * change arrives, the notification handler writes the device's answer into those defaults and then
 * withdraws the subscription. Both stored pointers are therefore needed before a notification can
 * do its full work.
 */
#include "ZevOzePasscodeHandler.h"

#include "ConfiguredProductCodes.h"
#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "Printer.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "XSkelby.h"

namespace DM = DataModelIds;

namespace {

// The one registration; removed once it has acted, so that the device is asked once per model.
void PasscodeRegistration(bool fRegister, DataModelObserverInterfaces& roInterfaces, IObserver& roObserver) {
  // Withdrawal passes the same observer, instance, setting, change kind and priority as
  // registration, so keep the two calls alike when changing either.
  const SettingsInstanceId koDefaults(DM::SETTINGS_DEFAULT);
  const SettingIdentifier koPasscode(DM::FEAT_UI_INSTALLABLE_FAX_PASSCODE);
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  if (fRegister) {
    roInterfaces.RegisterObserver(roObserver, koDefaults, koPasscode, koValueChanged,
                                  DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  } else {
    roInterfaces.UnregisterObserver(roObserver, koDefaults, koPasscode, koValueChanged,
                                    DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

}  // namespace

ZevOzePasscodeHandler::ZevOzePasscodeHandler(ProductData* pProductData) : m_pProductData(pProductData) {}

ZevOzePasscodeHandler::~ZevOzePasscodeHandler() = default;

void ZevOzePasscodeHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  // With null product data or an unlisted product nothing is subscribed, though the interfaces
  // pointer above has already been stored.
  if (m_pProductData != nullptr &&
      ConfiguredProductCodes::IsListed(ConfiguredProductCodes::LAN_FAX_PASSCODE,
                                       m_pProductData->GetPrinterProductUniqueId()))
    PasscodeRegistration(true, roObserverInterfaces, *this);
}

void ZevOzePasscodeHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void ZevOzePasscodeHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void ZevOzePasscodeHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [this](const FeatureChangeNotification& kroChange) {
        // A bundle may carry changes to other settings or other settings instances; those are
        // passed over before the device is contacted.
        if (kroChange.GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_DEFAULT ||
            kroChange.GetSettingIdWithContext().GetLeafFeatureEnum() !=
                DM::FEAT_UI_INSTALLABLE_FAX_PASSCODE)
          return true;
        X_VERIFY(0 != m_pSourceDataIntegratorInterfaces);
        // The check above reports a missing integrator, and this test then skips the device query
        // instead of dereferencing null.
        if (m_pSourceDataIntegratorInterfaces != nullptr)
          SetZevOzePassCodeState(m_pSourceDataIntegratorInterfaces->GetDefaultSettings());
        X_VERIFY(0 != m_poDataModelObserverInterfaces);
        if (m_poDataModelObserverInterfaces != nullptr)
          PasscodeRegistration(false, *m_poDataModelObserverInterfaces, *this);
        return true;
      });
}

void ZevOzePasscodeHandler::SetZevOzePassCodeState(const ListOfFeaturesRef& kroDefaults) {
  // Stays empty when there is no product data or no printer name, and the device object below is
  // then built with an empty address.
  CXString csAddress;
  if (m_pProductData != nullptr) {
    const CXString csPrinter = m_pProductData->GetPrinterName();
    Printer oPrinter;
    // A printer that does not open, or whose address cannot be read, has none.
    if (!csPrinter.IsEmpty() && Printer::IsValidHandle(oPrinter.TryToCreateHandle(csPrinter.GetLpcwstr(), nullptr)) &&
        !oPrinter.GetCurrentPrinterIPOrHost(csAddress, nullptr))
      csAddress.Empty();
  }
  XSkelby oDevice(csAddress.GetLpcwstr(), true);
  // The passcode question is put only to a device that is ready, so one that is not ready yields
  // false and the disable value.
  const bool fPasscode = oDevice.IsReady() && oDevice.IsPasswordRequired();
  kroDefaults.GetOptionFeature(FeatureId(DM::FEAT_UI_INSTALLABLE_FAX_PASSCODE))
      .SetValue(
          ValueId(fPasscode ? DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE : DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_DISABLE),
          true, false);
}
