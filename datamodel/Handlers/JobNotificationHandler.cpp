/*
 * Offers the job notification options, enabled by default, where the device supports them, and
 * carries the user's choices between the current settings and per-user registry values.
 * IntegrateSourceData keeps the interfaces the support check needs; UpdateCurrentSettings then
 * loads the stored choices. From there ProcessNotification splits what arrives: bundles of feature
 * changes refresh m_fJobNotificationEnabled and may store a single choice at once, while OK and
 * Apply events store all three. One table drives offering, loading, watching and storing, so these
 * steps stay in line with each other.
 */
#include "JobNotificationHandler.h"

#include <iterator>
#include <memory>
#include <vector>

#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "OptionFeatureRef.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "Registry.h"
#include "RegistryKey.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Used both to register for the event and to recognise it in ProcessNotification; the two have to
// name the same event, or Apply would store nothing.
constexpr DM::EventEnum kMainApply = DM::EVENT_DRIVER_UI_MAIN_APPLY;
// A driver installed further than this has the product's files here and
// keeps the choices itself.
constexpr unsigned short kInstallationCompleted = 32;

// The three stored choices, in the order they are offered and stored.
struct NotificationChoice {
  // The option that holds the choice, and also the key by which a changed feature is matched to
  // its row.
  DM::tagFeatureEnum eFeature;
  // Stored as true; any other current value is stored as false.
  DM::tagValueEnum eEnable;
  DM::tagValueEnum eDisable;
  // The name of the registry value. After a rename, choices stored under the old name are no
  // longer found and read as enabled.
  const char16_t* pszValueName;
};
// StoreNotificationChoice takes an index into this table: 1, for example, is the choice about
// other jobs. A row added here is offered, loaded, watched and stored without further code.
constexpr NotificationChoice kaNotificationChoices[] = {
    {DM::FEAT_NOTIFY_FOR_COMPLETED_JOBS, DM::VAL_NOTIFY_FOR_COMPLETED_JOBS_ENABLE, DM::VAL_NOTIFY_FOR_COMPLETED_JOBS_DISABLE,
     u"NotifyOnCompletedJobs"},
    {DM::FEAT_NOTIFY_FOR_OTHER_JOBS, DM::VAL_NOTIFY_FOR_OTHER_JOBS_ENABLE, DM::VAL_NOTIFY_FOR_OTHER_JOBS_DISABLE,
     u"NotifyOnOtherJobs"},
    {DM::FEAT_NOTIFICATION_ALERT_TONE, DM::VAL_NOTIFICATION_ALERT_TONE_ENABLE, DM::VAL_NOTIFICATION_ALERT_TONE_DISABLE,
     u"PlaySound"},
};
constexpr char16_t kTrackwellKey[] = u"Trackwell";
constexpr char16_t kDriverStorage[] = u"PrinterDriver";

// The printer of the current settings, opened once per bundle and only when
// a change may have to be stored for it.
class NotifiedPrinter {
 public:
  // Opens nothing yet. Only a reference is kept, so the services must outlive this object.
  explicit NotifiedPrinter(DataModelFeatureServices& roServices) : m_roServices(roServices) {}
  // A connection to a shared printer whose driver is not fully installed here.
  bool IsUninstalledConnection() {
    // The flag is kept apart from the answer so that a "false" is remembered too; otherwise each
    // further change in the bundle would open the printer again.
    if (!m_fAsked) {
      m_fAsked = true;
      m_fUninstalledConnection = AskSpooler();
    }
    return m_fUninstalledConnection;
  }

 private:
  // Works from the printer name in the current settings. No name, an invalid handle or a printer
  // that is not a remote connection all answer false, and the choice then waits for OK or Apply.
  bool AskSpooler() {
    const OptionFeatureRef oName =
        m_roServices.GetOptionFeature(SettingIdentifier(DM::FEAT_KVND_PRINTER_NAME));
    if (!oName.IsSpecified()) return false;
    // A printer that cannot be opened leaves the handle invalid.
    const HANDLE hPrinter = m_oPrinter.TryToCreateHandle(oName.GetValue().GetDisplayString().GetLpcwstr(), nullptr);
    if (!Printer::IsValidHandle(hPrinter) || !m_oPrinter.IsRemotePrinterConnection(hPrinter)) return false;
    PrintDriver oDriver;
    // A state of 31 still counts as not fully installed; 32 and above count as installed.
    return oDriver.GetInstallationStateFromHandle(hPrinter) < kInstallationCompleted;
  }

  DataModelFeatureServices& m_roServices;
  Printer m_oPrinter;
  bool m_fAsked = false;
  bool m_fUninstalledConnection = false;
};

}  // namespace

JobNotificationHandler::JobNotificationHandler() = default;

JobNotificationHandler::~JobNotificationHandler() = default;

// Also false before IntegrateSourceData has run, so earlier calls behave as for a device without
// job notification.
bool JobNotificationHandler::IsJobNotificationSupported() const {
  return m_pCapabilitiesIntegrator != nullptr &&
         m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(DM::FEAT_JOB_NOTIFICATION), true,
                                                true);
}

// Needs m_pFeatureServices to be set, as it is dereferenced unchecked. The cast is to a reference,
// so services of another type raise std::bad_cast instead of giving null.
OptionFeatureRef JobNotificationHandler::CurrentOption(int iFeature) const {
  return dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices)
      .GetOptionFeature(SettingIdentifier(static_cast<DM::tagFeatureEnum>(iFeature)));
}

void JobNotificationHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  // Both pointers come first because AddJobNotificationCapabilities uses them without a null
  // check. The objects are borrowed, not owned.
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  AddJobNotificationCapabilities();
}

void JobNotificationHandler::AddJobNotificationCapabilities() {
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  if (IsJobNotificationSupported()) {
    FeatureIdList oFeatures;
    for (const NotificationChoice& kroChoice : kaNotificationChoices) oFeatures.AddFeature(FeatureId(kroChoice.eFeature));
    oFeatures.AddFeature(FeatureId(DM::FEAT_DISPLAY_LINK_TO_ONLINE_HELP));
    roCapabilities.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oFeatures, true);
    const ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
    for (const NotificationChoice& kroChoice : kaNotificationChoices) {
      roCapabilities.AddOptionsCapability(SettingIdentifier(kroChoice.eFeature),
                                          {ValueId(kroChoice.eEnable), ValueId(kroChoice.eDisable)}, true);
      // The same answer as for a missing registry value, so a user without the key and one whose
      // key lacks a value both start with the choice enabled.
      oDefaults.GetOptionFeature(FeatureId(kroChoice.eFeature)).SetValue(ValueId(kroChoice.eEnable), true, false);
    }
  }
  roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_DISPLAY_LINK_TO_ONLINE_HELP),
                                      {ValueId(DM::VAL_DISPLAY_LINK_TO_ONLINE_HELP_ENABLE),
                                       ValueId(DM::VAL_DISPLAY_LINK_TO_ONLINE_HELP_DISABLE)},
                                      true);
}

// None of the registrations is removed.
void JobNotificationHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  if (IsJobNotificationSupported()) {
    // Job notification itself is watched along with the table's features. It matches no row, so
    // its change stores nothing, but it does refresh m_fJobNotificationEnabled.
    std::vector<DM::tagFeatureEnum> vWatched{DM::FEAT_JOB_NOTIFICATION};
    for (const NotificationChoice& kroChoice : kaNotificationChoices) vWatched.push_back(kroChoice.eFeature);
    for (DM::tagFeatureEnum eFeature : vWatched)
      roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                            SettingIdentifier(eFeature), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                            DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  }
  roObserverInterfaces.RegisterObserver(*this, EventId(kMainApply), DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED);
  roObserverInterfaces.RegisterObserver(*this, EventId(DM::EVENT_DRIVER_UI_MAIN_OK),
                                        DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED);
}

void JobNotificationHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  // Has to be set before loading, since CurrentOption reaches the settings through it.
  m_pFeatureServices = &roFeatureServices;
  LoadStoredNotificationChoices();
}

// A missing key keeps the defaults; a missing value reads as enabled.
void JobNotificationHandler::LoadStoredNotificationChoices() {
  if (IsJobNotificationSupported()) {
    User oUser{CXString(kDriverStorage)};
    RegistryKey oRoot(oUser.GetHKEY(), false, false);
    std::unique_ptr<RegistryKey> apoKey;
    LONG lStatus = 0;
    // The key is opened only to find out whether it exists; the values themselves are read through
    // oUser.
    if (RegistryKey::OpenRegistryKey(apoKey, oRoot, oUser.BuildRegistryPath(CXString(kTrackwellKey), true, false),
                                     KEY_READ, lStatus, false)) {
      for (const NotificationChoice& kroChoice : kaNotificationChoices) {
        const bool fEnabled = oUser.GetUserDataBooleanFromRegistry(CXString(kTrackwellKey),
                                                                   CXString(kroChoice.pszValueName), true, true);
        CurrentOption(kroChoice.eFeature)
            .SetValue(ValueId(fEnabled ? kroChoice.eEnable : kroChoice.eDisable), true, false);
      }
    }
  }
  CurrentOption(DM::FEAT_DISPLAY_LINK_TO_ONLINE_HELP)
      .SetValue(ValueId(DM::VAL_DISPLAY_LINK_TO_ONLINE_HELP_ENABLE), true, false);
}

void JobNotificationHandler::StoreNotificationChoice(unsigned int uiChoice) {
  // The index is not checked; both callers loop up to the size of the table.
  const NotificationChoice& kroChoice = kaNotificationChoices[uiChoice];
  User oUser{CXString(kDriverStorage)};
  oUser.StoreUserDataBooleanInRegistry(CXString(kTrackwellKey), CXString(kroChoice.pszValueName), false,
                                       CurrentOption(kroChoice.eFeature).GetValue() == ValueId(kroChoice.eEnable),
                                       true);
}

void JobNotificationHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // Without the current settings there is neither a value to compare nor one to store.
  if (m_pFeatureServices == nullptr) return;
  if (dynamic_cast<const NotificationBundle*>(&kroNotification) != nullptr) {
    ProcessNotificationChanges(kroNotification);
    return;
  }
  const EventNotification* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr || !m_fJobNotificationEnabled) return;
  const DM::EventEnum eEvent = kpoEvent->GetEventId().GetEventEnum();
  if (eEvent != DM::EVENT_DRIVER_UI_MAIN_OK && eEvent != kMainApply) return;
  for (unsigned int ui = 0; ui < std::size(kaNotificationChoices); ++ui) StoreNotificationChoice(ui);
}

void JobNotificationHandler::ProcessNotificationChanges(const INotification& kroNotification) {
  // Made anew for each bundle, so the spooler's answer is shared by the changes of one bundle but
  // asked for afresh in the next.
  NotifiedPrinter oPrinter(dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices));
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this, &oPrinter](const FeatureChangeNotification& kroChange) {
    if (IsJobNotificationSupported())
      m_fJobNotificationEnabled =
          CurrentOption(DM::FEAT_JOB_NOTIFICATION).GetValue() == ValueId(DM::VAL_JOB_NOTIFICATION_ON);
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    const DM::tagFeatureEnum eLast = kroSetting.IsFeatJob() ? DM::FEAT_JOB : kroSetting.GetLeafFeatureEnum();
    for (unsigned int ui = 0; ui < std::size(kaNotificationChoices); ++ui) {
      if (kaNotificationChoices[ui].eFeature != eLast) continue;
      // The order of the two tests matters: while job notification is off, the printer is never
      // opened.
      if (m_fJobNotificationEnabled && oPrinter.IsUninstalledConnection()) StoreNotificationChoice(ui);
    }
    return true;
  });
}
