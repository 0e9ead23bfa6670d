#include "NamedPaperServices.h"

#include "DataModelFeatureServices.h"
#include "DvcfTranslator.h"
#include "EventId.h"
#include "FeatureChangeId.h"
#include "NamedPaperItem.h"
#include "NamedPaperItemList.h"
#include "NamedPaperVocabulary.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsInstanceId.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;
namespace NPV = NamedPaperVocabulary;

// The observations the services keep for their whole life, in registration
// order: settings first, then the property sheet's events.
struct NamedPaperSettingObservation {
  DM::SettingsEnum eInstance;
  DM::tagFeatureEnum eFeature;  // FEAT_ANY: the root
  DM::FeatureChangeEnum eChange;
};
constexpr NamedPaperSettingObservation kaNamedPaperSettingObservations[] = {
    {DM::SETTINGS_CAPABILITIES, DM::FEAT_ANY, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED},
    {DM::SETTINGS_CURRENT, NPV::kMedia, DM::FEAT_CHANGE_VALUE_CHANGED},
    {DM::SETTINGS_CURRENT, NPV::kActiveNamedPaperList, DM::FEAT_CHANGE_VALUE_CHANGED},
};

struct NamedPaperEventObservation {
  DM::EventEnum eEvent;
  DM::ObserverPriorityEnum ePriority;
};
constexpr NamedPaperEventObservation kaNamedPaperEventObservations[] = {
    {DM::EVENT_DRIVER_UI_MAIN_OK, DM::OBSERVER_PRIORITY_EVENT_DEFAULT},
    {DM::EVENT_DRIVER_UI_MAIN_CANCEL, DM::OBSERVER_PRIORITY_EVENT_DEFAULT},
    {DM::EVENT_DRIVER_UI_MAIN_APPLY, DM::OBSERVER_PRIORITY_EVENT_DEFAULT},
    {DM::EVENT_DRIVER_UI_NAMED_PAPER_REFRESH, DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED},
};

SettingIdentifier NamedPaperObservedSetting(DM::tagFeatureEnum eFeature) {
  return eFeature == DM::FEAT_ANY ? SettingIdentifier() : SettingIdentifier(eFeature);
}

// Every paper's name, wherever it stands.
SettingIdentifier AnyPaperNameSetting() { return SettingIdentifier(DM::FEAT_ANY, NPV::kMediaOrMediaKeyName); }

}  // namespace

NamedPaperServices::NamedPaperServices(const FeatureRefComponents& kroFeatureRefComponents,
                                       std::unique_ptr<DvcfTranslator> apoPrinterStocksTranslator,
                                       std::unique_ptr<DvcfTranslator> apoUserStocksTranslator)
    : m_oFeatureRefComponents(kroFeatureRefComponents),
      m_apoPrinterStocksTranslator(std::move(apoPrinterStocksTranslator)),
      m_apoUserStocksTranslator(std::move(apoUserStocksTranslator)) {
  ValueId oActiveList;
  m_fUserPaperListActive =
      GetSettings().GetOptionValue(SettingIdentifier(NPV::kActiveNamedPaperList), oActiveList) ==
          Settings::SSET_SPECIFIED &&
      oActiveList == ValueId(NPV::kNamedPaperUser);

  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
  for (const NamedPaperSettingObservation& kro : kaNamedPaperSettingObservations)
    roFeatureServices.RegisterObserver(*this, SettingsInstanceId(kro.eInstance), NamedPaperObservedSetting(kro.eFeature),
                                       FeatureChangeId(kro.eChange), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (const NamedPaperEventObservation& kro : kaNamedPaperEventObservations)
    roFeatureServices.RegisterObserver(*this, EventId(kro.eEvent), kro.ePriority);

  UpdateNamedPaperCapabilities();
}

// No notification may reach a destroyed service: the observations go first.
// Then the lists (user, printer) and the translators (user, printer).
NamedPaperServices::~NamedPaperServices() {
  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
  for (const NamedPaperSettingObservation& kro : kaNamedPaperSettingObservations)
    roFeatureServices.UnregisterObserver(*this, SettingsInstanceId(kro.eInstance),
                                         NamedPaperObservedSetting(kro.eFeature), FeatureChangeId(kro.eChange),
                                         DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (const NamedPaperEventObservation& kro : kaNamedPaperEventObservations)
    roFeatureServices.UnregisterObserver(*this, EventId(kro.eEvent), kro.ePriority);
  UnregisterForChangeNotifications();

  m_poActivePaperList = nullptr;
  m_apoUserPaperList.reset();
  m_apoPrinterPaperList.reset();
  m_apoUserStocksTranslator.reset();
  m_apoPrinterStocksTranslator.reset();
}

Settings& NamedPaperServices::GetSettings() const { return m_oFeatureRefComponents.GetSettingsRef(); }

void NamedPaperServices::NotifyNamedPaperChanges() {
  m_oFeatureRefComponents.GetDataModelFeatureServicesRef().NotifyObservers();
}

void NamedPaperServices::RegisterForChangeNotifications() {
  m_oFeatureRefComponents.GetDataModelFeatureServicesRef().RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT), AnyPaperNameSetting(),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void NamedPaperServices::UnregisterForChangeNotifications() {
  m_oFeatureRefComponents.GetDataModelFeatureServicesRef().UnregisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT), AnyPaperNameSetting(),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

// Still to come in this file: the stock-file paths, the list access and the
// editing operations.

void NamedPaperServices::ProcessNotification(const INotification&, unsigned int) {}
