/*
 * Ties one model to one platform DEVMODE: the factory picks the strategy that reads and writes the
 * DEVMODE, builds the manager over it and gives it application services. The model then drives it
 * in stages. Integration normalises the DEVMODE and declares the platform features, and the
 * current settings are filled from the DEVMODE. Two observations follow in turn, first of the
 * copies capability and then of the current input tray, and both arrive in ProcessNotification.
 * That method relies on the pointers kept by IntegrateSourceData and UpdateCurrentSettings, and
 * skips a change whose pointer is still null.
 */
#include "MsFeatureManager.h"

#include "ApplicationFeatureServices.h"
#include "BasicExecutionContext.h"
#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "ExecutionContextLifetime.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureServices.h"
#include "ICapabilitiesIntegrator.h"
#include "MsDevmodeUsingIPrintCoreHelper.h"
#include "MsDevmodeUsingReverseEngineering.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanDebugMsg.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "XDevmode.h"

namespace DM = DataModelIds;

namespace {

constexpr int kManagerMaxCopies = 9999;
constexpr int kManagerMinScale = 10;
constexpr int kManagerMaxScale = 400;

SettingIdentifier ManagerInputTray() { return SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY); }

}  // namespace

std::unique_ptr<MsFeatureManager> MsFeatureManager::CreateMsFeatureManagerFromDevmode(
    HANDLE hPrinter, XDevmode& roDevmode, LONG lContext, IPrintCoreHelper* pCoreHelper,
    ApplicationFeatureServicesBase* pApplicationFeatureServices) {
  DEVMODEW* pDm = roDevmode.GetPPublicDevmode();
  std::unique_ptr<MsDevmodeBase> apoStrategy;
  if (pCoreHelper != nullptr) {
    apoStrategy = std::make_unique<MsDevmodeUsingIPrintCoreHelper>(hPrinter, pCoreHelper, pDm, pDm, lContext);
  } else {
    apoStrategy = std::make_unique<MsDevmodeUsingReverseEngineering>(hPrinter, pDm, lContext);
  }
  // The manager is made before its own services because it is the one that stores them. Until
  // SetApplicationFeatureServices runs, the mapper holds the null passed in here; afterwards it
  // holds a plain pointer to an object that the manager's unique_ptr keeps alive.
  auto apoManager = std::make_unique<MsFeatureManager>(std::move(apoStrategy), roDevmode, pApplicationFeatureServices);
  if (pApplicationFeatureServices == nullptr) {
    apoManager->m_apoOwnedApplicationFeatureServices =
        std::make_unique<ApplicationFeatureServices>(&roDevmode, hPrinter);
    apoManager->SetApplicationFeatureServices(apoManager->m_apoOwnedApplicationFeatureServices.get());
  }
  return apoManager;
}

std::unique_ptr<MsFeatureManager> MsFeatureManager::CreateJobSettingsView(HANDLE hPrinter, XDevmode& roJob,
                                                                         IPrintCoreHelper* pCoreHelper) {
  try {
    std::unique_ptr<MsFeatureManager> apoView =
        CreateMsFeatureManagerFromDevmode(hPrinter, roJob, CONTEXT_PROVIDER_AND_WORKFLOW, pCoreHelper, nullptr);
    // This call stays inside the try, so a failure while switching to the job's settings also
    // gives null, and the half-prepared view is freed on the way out.
    if (apoView) apoView->AnswerFromJobSettings(&roJob);
    return apoView;
  } catch (const std::exception& e) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"The job's settings could not be read (%hs).", e.what());
    (void)e;
    return nullptr;
  }
}

// The strategy must not be null, as the base is built from the dereferenced pointer. Bases are
// initialised before members, so that happens before the move; the move passes on ownership only,
// and the mapper's reference still names the same object.
MsFeatureManager::MsFeatureManager(std::unique_ptr<MsDevmodeBase> apoStrategy, XDevmode& roDevmode,
                                   ApplicationFeatureServicesBase* pApplicationFeatureServices)
    : MsDevmodeValueMapper(*apoStrategy, roDevmode, pApplicationFeatureServices),
      m_apoStrategy(std::move(apoStrategy)) {}

MsFeatureManager::~MsFeatureManager() = default;

void MsFeatureManager::SetCurrentMsPublicAndPrivateDmSettingsInDataModel(DataModelFeatureServices& roFeatureServices,
                                                                         int iMode) {
  // The context is a named local so that it lives until the method returns and covers the call
  // below; a temporary would be gone before the settings are read.
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_SET_MS_FEATURE_CURRENT_SETTINGS, CXString(__FILE__),
      CXString(u"MsFeatureManager::SetCurrentMsPublicAndPrivateDmSettingsInDataModel"), DWORD(__LINE__), false,
      CXString(u"MsFeatureManager::SetCurrentMsPublicAndPrivateDmSettingsInDataModel")));
  SetMsFeatureCurrentSettings(roFeatureServices, iMode);
}

namespace {

// The platform copies within the model's copies (1 to 9999 where it names
// none), and the platform scale.
void AddCopiesAndScaleRanges(ICapabilitiesIntegrator& roCapabilities) {
  // Both bounds are settled separately. A model range of 1 to 99 is kept as it is, 0 to 20000
  // becomes 1 to 9999, and no range gives 1 to 9999.
  int iLower = 0;
  int iUpper = 0;
  const bool fRange = roCapabilities.GetIntegerRange(SettingIdentifier(DM::FEAT_COPIES), iLower, iUpper);
  if (!fRange || iLower < 1) iLower = 1;
  if (!fRange || iUpper < 1 || iUpper > kManagerMaxCopies) iUpper = kManagerMaxCopies;
  roCapabilities.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_MS_COPIES), iLower, iUpper);
  roCapabilities.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_MS_SCALE), kManagerMinScale,
                                           kManagerMaxScale);
}

}  // namespace

void MsFeatureManager::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  // Lasts through integration only: RegisterForCurrentSettingsChanges removes it with the same
  // instance, feature, change and priority, and the two argument lists must stay equal.
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(DM::FEAT_COPIES),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void MsFeatureManager::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  // Kept for the copies observation, which adds the ranges again through it. The integrator
  // interfaces must therefore stay alive as long as that observation can fire.
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  // Bin and paper are normalised before anything is declared, so the values, defaults and
  // constraints below are made from a DEVMODE already in its normal form.
  NormalizeAndMakeDevmodeInputBinValid();
  NormalizeDevmodePaperSizeSettings();
  ICapabilitiesIntegrator& roCapabilities = roIntegratorInterfaces.GetCapabilitiesIntegrator();
  AddMsFeaturesAsSupportedAndRequired(roCapabilities);
  AddMsFeatureValueCapabilities(roCapabilities);
  // A model whose copies never change (one of no copies range) still gets
  // the platform's; the observation narrows it to the model's.
  AddCopiesAndScaleRanges(roCapabilities);
  SetMsFeatureDefaults(roIntegratorInterfaces);
  AddMsFeatureConstraints(roIntegratorInterfaces);
}

void MsFeatureManager::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.UnregisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(DM::FEAT_COPIES),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  // The delayed priority and the feature must be the same in UnregisterForCurrentSettingsChanges.
  // The flag set afterwards records that there is something to remove.
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), ManagerInputTray(),
                                        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_DELAYED);
  m_fInputTrayObserved = true;
}

void MsFeatureManager::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  // Needed before the tray observation can do its work. While this pointer is null a tray change
  // is passed over and the observation stays registered for a later one.
  m_pObserverServices = &roFeatureServices;
}

void MsFeatureManager::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  // The observation may have fired already and gone with it.
  if (!m_fInputTrayObserved) return;
  // Cleared before the removal, so a second call, from the model or from ProcessNotification,
  // returns at the check above.
  m_fInputTrayObserved = false;
  roObserverInterfaces.UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), ManagerInputTray(),
                                          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                          DM::OBSERVER_PRIORITY_DELAYED);
}

// Nothing is exported: false is returned and both arguments are left untouched.
bool MsFeatureManager::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void MsFeatureManager::Dump() const {}

void MsFeatureManager::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    // GetNext also moves the iterator on, so it is called exactly once per round, before any
    // continue; otherwise the loop would not advance or would skip entries.
    const auto* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpoChange == nullptr) continue;
    const int32_t iInstance = kpoChange->GetSettingsInstanceId().GetSettingsEnum();
    if (iInstance == DM::SETTINGS_CAPABILITIES &&
        kpoChange->GetSettingIdWithContext().GetLeafFeatureEnum() == DM::FEAT_COPIES) {
      if (m_pSourceDataIntegratorInterfaces == nullptr) continue;
      // The ranges are worked out afresh from the model's copies as they now stand. If they have
      // become 1 to 99, the platform copies follow to 1 to 99.
      AddCopiesAndScaleRanges(m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator());
    } else if (iInstance == DM::SETTINGS_CURRENT) {
      // The observation fires once: the DEVMODE's bin is put back after the
      // model's first own choice of tray.
      if (m_pObserverServices == nullptr || !m_fInputTrayObserved) continue;
      // Removed before the tray is set, so that the manager's own change does not come back as a
      // notification. It also clears the flag, which makes further current-settings entries in
      // this bundle fall through.
      UnregisterForCurrentSettingsChanges(*m_pObserverServices);
      // Writing the tray needs the wider interface. Where the services do not offer it, the
      // observation is still used up and the tray stays as the model chose it.
      if (auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pObserverServices)) {
        SetInputTrayFromDevmode(*poServices);
      }
    }
  }
}
