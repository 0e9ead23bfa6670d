/*
 * Keeps the finishing choices shown in the user interface in step with the job's settings, in both
 * directions. Capability notifications come first: when FEAT_FINISHINGS becomes supported, a
 * capability manager is chosen and adds its UI features. Current-setting notifications follow, and
 * the first one to arrive with the manager and both interfaces present runs a one-time
 * initialisation. After that a menu choice is spread over the staple, punch, fold and booklet
 * features, and a change to one of those is folded back into the menu. The handler's own writes
 * would notify it again, so it suspends its observers around the critical ones.
 */
#include "UIFinishingHandler.h"

#include <vector>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FinisherDBEntry.h"
#include "FinisherDatabase.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIAdvancedFinishingCapabilityManager.h"
#include "UIAdvancedFinishingIds.h"
#include "UIFinishingCapabilityManager.h"
#include "UIMultiFinishingCapabilityManager.h"
#include "UISimpleFinishingCapabilityManager.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace AID = UIAdvancedFinishingIds;

namespace {

constexpr unsigned int kFhPriority = DM::OBSERVER_PRIORITY_FEATURE_SYNC;

// A keyword is looked up together with its feature, so a menu value and a staple value that share
// a keyword are translated into each other here, not compared directly.
DM::tagValueEnum FhV(DM::tagFeatureEnum e, const char16_t* psz) { return AID::Value(e, psz); }
DM::tagValueEnum FhMenu(const char16_t* psz) { return FhV(DM::FEAT_UI_FINSHING_SIMPLE, psz); }

// With FEAT_ANY as the parent, the identifier stands for the feature wherever it sits in the
// settings tree; the two-feature form adds a fixed parent below that.
SettingIdentifier FhAnyParent(DM::tagFeatureEnum e) { return SettingIdentifier(DM::FEAT_ANY, e); }
SettingIdentifier FhAnyParent(DM::tagFeatureEnum e1, DM::tagFeatureEnum e2) {
  return SettingIdentifier(SettingIdentifier(DM::FEAT_ANY, e1), FeatureId(e2));
}

bool FhIsZFold(DM::tagValueEnum e) {
  // The test for unspecified comes first, so that an empty fold cannot match even if a keyword
  // lookup were to yield VAL_UNSPECIFIED.
  return e != DM::VAL_UNSPECIFIED && (e == FhV(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1008") ||
                                      e == FhV(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1011") ||
                                      e == FhV(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-z-fold-on"));
}

// The bit of a suspendable feature.
uint32_t FhBit(DM::tagFeatureEnum e) {
  // The bits are distinct powers of two, so m_uiSuspended can hold several features at once: menu
  // and fold suspended together give 1 | 32 = 33.
  switch (static_cast<int>(e)) {
    case DM::FEAT_UI_FINSHING_SIMPLE:
      return 1u;
    case DM::FEAT_STAPLE_POSITION:
      return 2u;
    case DM::FEAT_UI_FINSHING_SIMPLE_STAPLE:
      return 4u;
    case DM::FEAT_UI_FINSHING_HOLE_PUNCH:
      return 8u;
    case DM::FEAT_UI_FINSHING_Z_FOLD:
      return 16u;
    case DM::FEAT_UI_FINSHING_FOLD:
      return 32u;
    // A feature without a bit passes the suspension test in processFeatureChange. It must not be
    // given to suspend(): the observer would be removed with no bit recorded, and resume() would
    // then return before registering it again. Add a bit here before suspending a further feature.
    default: return 0u;
  }
}

}  // namespace

UIFinishingHandler::UIFinishingHandler(ProductData& roProductData) : m_pProductData(&roProductData) {}

// The handler owns the manager, which createFinishingCapabilityManager allocates with new.
UIFinishingHandler::~UIFinishingHandler() { delete m_pFinishingCapabilityManager; }

// Callers have to test the result for null, because the feature services are stored by
// UpdateCurrentSettings, while capability notifications are handled without them.
DataModelFeatureServices* UIFinishingHandler::services() const { return AID::Services(m_pFeatureServices); }

// Asks the current settings through the feature services; without services the answer is false.
bool UIFinishingHandler::supported(DM::tagFeatureEnum e) const {
  DataModelFeatureServices* po = services();
  return po != nullptr && po->IsFeatureSupported(SettingIdentifier(e), true);
}

// Asks the capabilities integrator instead of the current settings, so it can answer before
// UpdateCurrentSettings has run.
bool UIFinishingHandler::capabilitiesSupport(DM::tagFeatureEnum e) const {
  return m_pSourceDataIntegratorInterfaces != nullptr &&
         m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(SettingIdentifier(e), true, true);
}

// Missing services and a feature without a value both give VAL_UNSPECIFIED; a caller that must
// tell them apart has to check services() itself.
DM::tagValueEnum UIFinishingHandler::option(DM::tagFeatureEnum e) const {
  DataModelFeatureServices* po = services();
  return po == nullptr ? DM::VAL_UNSPECIFIED : po->GetOptionFeature(SettingIdentifier(e)).GetValue().GetValueEnum();
}

// Writes without checking support or the present value; setOptionIfSupported does both.
void UIFinishingHandler::writeOption(DM::tagFeatureEnum e, DM::tagValueEnum eValue) {
  if (DataModelFeatureServices* po = services())
    po->GetOptionFeature(SettingIdentifier(e)).SetValue(ValueId(eValue), true, false);
}

void UIFinishingHandler::writeBoolean(DM::tagFeatureEnum e, bool f) {
  if (DataModelFeatureServices* po = services()) po->GetBooleanFeature(SettingIdentifier(e)).SetValue(f);
}

// Leaves the data model alone when the feature is unsupported or already holds the value, so the
// broad clearing in the selection methods writes just what differs.
void UIFinishingHandler::setOptionIfSupported(DM::tagFeatureEnum e, DM::tagValueEnum eValue) {
  if (supported(e) && option(e) != eValue) writeOption(e, eValue);
}

// Stops notifications for one feature while the handler writes it, and records that in the bit,
// which processFeatureChange also tests. This is a flag and not a counter: after two suspends a
// single resume switches the observer on again, so pairs for the same feature must not be nested.
void UIFinishingHandler::suspend(DM::tagFeatureEnum e) {
  DataModelFeatureServices* po = services();
  if (po == nullptr || (m_uiSuspended & FhBit(e)) != 0) return;
  m_uiSuspended |= FhBit(e);
  po->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(e), kFhPriority);
}

void UIFinishingHandler::resume(DM::tagFeatureEnum e) {
  DataModelFeatureServices* po = services();
  // A resume without a matching suspend does nothing, which avoids a second registration of the
  // observer.
  if (po == nullptr || (m_uiSuspended & FhBit(e)) == 0) return;
  m_uiSuspended &= ~FhBit(e);
  po->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(e), kFhPriority);
}

void UIFinishingHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  // FEAT_FINISHINGS decides whether a capability manager exists at all; a support change of the
  // other four merely makes an existing manager refresh its UI features.
  for (DM::tagFeatureEnum e :
       {DM::FEAT_FINISHINGS, DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, DM::FEAT_UI_FINSHING_3_HOLE_PUNCH,
        DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, DM::FEAT_UI_FINSHING_Z_FOLD})
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(e),
                        FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), kFhPriority);
}

void UIFinishingHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  // Stored before the early return below, because the capability notifications need the integrator
  // even when the device has no pad printing. The pointer is kept, so the integrator has to
  // outlive its later uses.
  m_pSourceDataIntegratorInterfaces = &ro;
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  if (!roCaps.IsSupported(SettingIdentifier(DM::FEAT_PAD_PRINTING), true, true)) return;
  const SettingIdentifier koJob(DM::FEAT_JOB);
  FeatureIdList oStatus;
  oStatus.AddFeature(FeatureId(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS));
  roCaps.AddListOfFeaturesSupportedCapability(koJob, oStatus, true);
  FeatureIdList oPads;
  oPads.AddFeature(FeatureId(DM::FEAT_PRIV_UI_NUMBER_OF_PADS));
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_PAD_PRINTING), oPads, true);
  // Listed products allow up to 9999 pads, the others 500. Without product data the test
  // short-circuits and the limit is 500.
  const bool kfLargePads = m_pProductData != nullptr &&
                           ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_PAD_COUNT_9999,
                                                            m_pProductData->GetPrinterProductUniqueId());
  roCaps.AddIntegerRangeCapability(
      SettingIdentifier(DM::FEAT_PAD_PRINTING, DM::FEAT_PRIV_UI_NUMBER_OF_PADS), 1,
      kfLargePads ? 9999 : 500);
  FeatureIdList oChecks;
  oChecks.AddFeature(FeatureId(DM::FEAT_PAD_PRINTER_DEFAULT_CHECK));
  oChecks.AddFeature(FeatureId(DM::FEAT_PAD_SHEET_NUMBER_PRINTER_DEFAULT_CHECK));
  roCaps.AddListOfFeaturesSupportedCapability(koJob, oChecks, true);
  // Disabled is both an offered value and the default; updatePadPrinting switches to enabled once
  // the pad printing collection is specified.
  const ValueId koDisabled(FhV(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS, u"kvnd-priv-ui-pad-print-disabled"));
  roCaps.AddOptionsCapability(
      SettingIdentifier(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS),
      {koDisabled, ValueId(FhV(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS, u"kvnd-priv-ui-pad-print-enabled"))},
      false);
  ro.GetDefaultSettings()
      .GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS))
      .SetValue(koDisabled, true, false);
  // One pad of one sheet matches the lower bound of the range added above. Both default checks
  // start as true, and updatePadPrinting sets them to false when the corresponding count is
  // specified.
  ListOfFeaturesRef oSupplemental = ro.GetSupplementalDefaultSettings();
  oSupplemental
      .GetIntegerFeatureFromContext(
          SettingIdentifier(DM::FEAT_PAD_PRINTING, DM::FEAT_PRIV_UI_NUMBER_OF_PADS))
      .SetValue(1);
  oSupplemental
      .GetIntegerFeatureFromContext(
          SettingIdentifier(DM::FEAT_PAD_PRINTING, DM::FEAT_NUMBER_OF_SHEETS_PER_PAD))
      .SetValue(1);
  oSupplemental.GetBooleanFeature(FeatureId(DM::FEAT_PAD_PRINTER_DEFAULT_CHECK)).SetValue(true);
  oSupplemental.GetBooleanFeature(FeatureId(DM::FEAT_PAD_SHEET_NUMBER_PRINTER_DEFAULT_CHECK))
      .SetValue(true);
}

void UIFinishingHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  // Neither finishings nor the installed units have a branch of their own in processCurrentChange.
  // Their notifications matter because they carry imports and can trigger the one-time
  // initialisation at the end of processFeatureChange.
  ro.RegisterObserver(*this, koCurrent, FhAnyParent(DM::FEAT_FINISHINGS), kFhPriority);
  ro.RegisterObserver(*this, koCurrent, FhAnyParent(DM::FEAT_BOOKLET), kFhPriority);
  for (DM::tagFeatureEnum e :
       {DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL, DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL,
        DM::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL})
    ro.RegisterObserver(*this, koCurrent, FhAnyParent(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, e),
                        kFhPriority);
  ro.RegisterObserver(*this, koCurrent, SettingIdentifier(DM::FEAT_PAD_PRINTING), kFhPriority);
  ro.RegisterObserver(*this, koCurrent, SettingIdentifier(DM::FEAT_INSTALLABLE_FINISHING_PROFILES),
                      kFhPriority);
  // The flag is set by createFinishingCapabilityManager, so the support notification for
  // FEAT_FINISHINGS has to be handled before this method runs; otherwise the menu and its parts
  // would not be observed.
  if (m_bSimpleFinishing) {
    ro.RegisterObserver(*this, koCurrent, SettingIdentifier(DM::FEAT_UI_FINSHING_SIMPLE), kFhPriority);
    // These are observed for SETTINGS_ANY because processFeatureChange needs more than their
    // current values: for staple, punch and both folds it also handles option-state changes in the
    // capabilities.
    for (DM::tagFeatureEnum e : {DM::FEAT_STAPLE_POSITION, DM::FEAT_UI_FINSHING_SIMPLE_STAPLE,
                                 DM::FEAT_UI_FINSHING_HOLE_PUNCH, DM::FEAT_UI_FINSHING_FOLD,
                                 DM::FEAT_UI_FINSHING_Z_FOLD})
      ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), SettingIdentifier(e), kFhPriority);
  }
  // The booklet features are observed without simple finishing too, since FEAT_BOOKLET and the
  // page layout follow them in either mode.
  ro.RegisterObserver(*this, koCurrent, SettingIdentifier(DM::FEAT_UI_FINSHING_BOOKLET), kFhPriority);
  ro.RegisterObserver(*this, koCurrent, SettingIdentifier(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT),
                      kFhPriority);
}

// Only stores the pointer. The manager's initialisation waits for the next notification about the
// current settings.
void UIFinishingHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

// Besides ending the observation of finishings and installed units, this starts a new one:
// upgrades of the two finishing features, and the event for completed driver defaults that
// ProcessNotification answers. The menu, booklet and pad observers are not removed here.
void UIFinishingHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  ro.UnregisterObserver(*this, koCurrent, FhAnyParent(DM::FEAT_FINISHINGS), kFhPriority);
  for (DM::tagFeatureEnum e :
       {DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL, DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL,
        DM::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL})
    ro.UnregisterObserver(*this, koCurrent, FhAnyParent(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, e),
                          kFhPriority);
  ro.RegisterUpgradeObserver(*this, koCurrent, SettingIdentifier(DM::FEAT_FINISHINGS), kFhPriority);
  ro.RegisterUpgradeObserver(*this, koCurrent, SettingIdentifier(DM::FEAT_FINISHINGS_COL), kFhPriority);
  ro.RegisterObserver(*this, EventId(DM::EVENT_DRIVER_DEFAULT_ALL_COMPLETED), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

bool UIFinishingHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

// Collects the supported finishing values, lets the product data classify them and picks the
// manager from the result. The member must be null on entry, because it is overwritten without a
// delete; processFeatureChange checks that.
void UIFinishingHandler::createFinishingCapabilityManager() {
  X_ASSERT(m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  std::vector<ValueId> vOffered;
  m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetSupportedValues(
      SettingIdentifier(DM::FEAT_FINISHINGS), vOffered);
  std::vector<DM::tagValueEnum> veOffered;
  for (const ValueId& kro : vOffered) veOffered.push_back(kro.GetValueEnum());
  bool fAdvanced = false, fSimple = false, fStaple = false, fFourth = false, fPunch = false, fSixth = false;
  if (m_pProductData != nullptr)
    m_pProductData->DetermineFinishingCapabilities(veOffered, fAdvanced, fSimple, fStaple, fFourth, fPunch, fSixth);
  // The order of the tests decides. Advanced with staple and punch gives the multi manager,
  // advanced without one of them the advanced manager, and simple counts only if advanced is
  // false: with both flags set and no punch, the advanced manager is chosen.
  if (fAdvanced && fStaple && fPunch) {
    m_pFinishingCapabilityManager = new UIMultiFinishingCapabilityManager(m_pProductData);
  } else if (fAdvanced) {
    m_pFinishingCapabilityManager = new UIAdvancedFinishingCapabilityManager(m_pProductData);
  } else if (fSimple) {
    m_pFinishingCapabilityManager = UIFinishingHandlerCreateSimpleManager(m_pProductData);
    // This flag switches on the whole menu logic of the handler; with another manager the menu
    // methods return at once.
    m_bSimpleFinishing = true;
  } else if (!veOffered.empty()) {
    // Values were offered but neither advanced nor simple was reported. With no values at all
    // there is no manager, and the next support change of FEAT_FINISHINGS tries again.
    m_pFinishingCapabilityManager = new UIAdvancedFinishingCapabilityManager(m_pProductData);
  }
  if (m_pFinishingCapabilityManager == nullptr) return;
  m_pFinishingCapabilityManager->addSupportedFinishingUIFeatures(*m_pSourceDataIntegratorInterfaces);
  m_pFinishingCapabilityManager->addFinishingConstraints(*m_pSourceDataIntegratorInterfaces);
}

// Handles two kinds of notification: the event for completed defaults, and bundles, from which the
// feature changes are taken one by one. Other kinds are ignored, and the priority is not used.
void UIFinishingHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    if (kpoEvent->GetEventId().GetEventEnum() != DM::EVENT_DRIVER_DEFAULT_ALL_COMPLETED ||
        m_pFinishingCapabilityManager == nullptr)
      return;
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Defaults have been imported, updating the UI Finishing features");
    // Dropped before the manager rebuilds the UI features: while it is set,
    // updateSimpleFinishingSelection neither shows a plain fold as kvnd-folding nor derives the
    // z-fold from the fold.
    m_bMultipleFinishingSelected = false;
    // With this false, a menu that becomes unspecified also clears the booklet choice; see
    // applySimpleFinishingSelection.
    writeBoolean(DM::FEAT_PRIV_UI_BOOKLET, false);
    m_pFinishingCapabilityManager->updateFinishingUIFeatures(true);
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();)
    if (const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext())) processFeatureChange(*kpo);
}

// Routes a change by settings instance. Capability changes create, refresh or remove the manager
// and return; current settings go on to processCurrentChange and then to the one-time
// initialisation. Other instances are dropped.
void UIFinishingHandler::processFeatureChange(const FeatureChangeNotification& kro) {
  const DM::tagFeatureEnum keFeature = kro.GetSettingIdWithContext().GetLeafFeatureEnum();
  const DM::SettingsEnum keInstance = kro.GetSettingsInstanceId().GetSettingsEnum();
  const DM::FeatureChangeEnum keChange = kro.GetFeatureChangeId().GetFeatureChangeEnum();
  if (keInstance == DM::SETTINGS_CAPABILITIES) {
    if (keChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED && keFeature == DM::FEAT_FINISHINGS) {
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      if (m_pSourceDataIntegratorInterfaces == nullptr) return;
      // The notification says that support changed but not in which direction, so the present
      // state is asked for. Comparing it with the manager pointer also makes a repeated
      // notification harmless: supported with a manager in place does nothing.
      const bool kfSupported = capabilitiesSupport(DM::FEAT_FINISHINGS);
      if (kfSupported && m_pFinishingCapabilityManager == nullptr) {
        createFinishingCapabilityManager();
      } else if (!kfSupported && m_pFinishingCapabilityManager != nullptr) {
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Support for FEAT_FINISHINGS has been removed.");
        // The manager takes its own features out of the capabilities, so this has to come before
        // the delete.
        m_pFinishingCapabilityManager->removeSupportedFinishingUIFeatures(*m_pSourceDataIntegratorInterfaces);
        delete m_pFinishingCapabilityManager;
        m_pFinishingCapabilityManager = nullptr;
        // Cleared so that a manager created later is initialised from the current settings again.
        m_bCapabilityManagerInitialized = false;
      }
    } else if (keChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      if (m_pFinishingCapabilityManager != nullptr && m_pSourceDataIntegratorInterfaces != nullptr)
        m_pFinishingCapabilityManager->updateSupportedFinishingUIFeatures(
            m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator());
    } else if (keChange == DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED && m_bSimpleFinishing &&
               (keFeature == DM::FEAT_UI_FINSHING_SIMPLE_STAPLE ||
                keFeature == DM::FEAT_UI_FINSHING_HOLE_PUNCH ||
                keFeature == DM::FEAT_UI_FINSHING_FOLD ||
                keFeature == DM::FEAT_UI_FINSHING_Z_FOLD)) {
      // Mirrors the enabled state of the feature's options into the boolean flags of the
      // interface.
      updateFinishingOptionEnabledFlags(keFeature);
    }
    return;
  }
  if (keInstance != DM::SETTINGS_CURRENT) return;
  // A suspended feature's own write is not acted on.
  if ((m_uiSuspended & FhBit(keFeature)) == 0) processCurrentChange(keFeature, keChange);
  // Runs once per manager, as soon as manager, feature services and integrator are all present.
  // Capabilities are fitted to the current settings before the manager sets up its features, and
  // the finisher is read last. It sits outside the suspension test, so a suspended feature's
  // notification can trigger it as well.
  if (m_pFinishingCapabilityManager != nullptr && services() != nullptr && !m_bCapabilityManagerInitialized &&
      m_pSourceDataIntegratorInterfaces != nullptr) {
    m_pFinishingCapabilityManager->adjustCapabilitiesForCurrentSettings(
        m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator(), *m_pFeatureServices);
    m_pFinishingCapabilityManager->initializeCurrentSettings(*m_pFeatureServices);
    initializeFromFinisher();
    m_bCapabilityManagerInitialized = true;
  }
}

void UIFinishingHandler::processCurrentChange(DM::tagFeatureEnum keFeature, DM::FeatureChangeEnum keChange) {
  DataModelFeatureServices* po = services();
  if (po == nullptr) return;
  // Imported values have to be turned into UI features anew, so the manager does that and the
  // branches for single features below are skipped.
  if (keChange == DM::FEAT_CHANGE_FEATURE_IMPORTED) {
    if (m_pFinishingCapabilityManager == nullptr) return;
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Settings have been imported, updating the UI Finishing features");
    m_bMultipleFinishingSelected = false;
    m_pFinishingCapabilityManager->updateFinishingUIFeatures(true);
    if (m_bFinisherSupportsStaple) updateSimpleFinishingSelection();
    return;
  }
  if (keFeature == DM::FEAT_BOOKLET) {
    if (m_bSimpleFinishing && !supported(DM::FEAT_UI_FINSHING_BOOKLET)) {
      bool f = false;
      // Without the UI booklet feature, switching FEAT_BOOKLET on empties the simple menu, so that
      // booklet and menu are not both chosen.
      if (po->GetBooleanFeature(SettingIdentifier(DM::FEAT_BOOKLET)).GetValue(f, DM::E_UNSUPPORTED_OK) &&
          f)
        writeOption(DM::FEAT_UI_FINSHING_SIMPLE, DM::VAL_UNSPECIFIED);
    }
    syncPageLayoutWithBooklet();
  } else if (keFeature == DM::FEAT_UI_FINSHING_BOOKLET ||
             keFeature == DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT) {
    // The branch reads the UI booklet feature and writes FEAT_BOOKLET, so it needs both.
    if (!supported(DM::FEAT_UI_FINSHING_BOOKLET) || !supported(DM::FEAT_BOOKLET)) return;
    const DM::tagValueEnum keB = option(DM::FEAT_UI_FINSHING_BOOKLET);
    const DM::tagValueEnum keL = option(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT);
    if (keB == FhV(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111") &&
        keL == FhV(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT, u"kvnd-priv-ui-pre-imposed-by-app")) {
      // The layout keyword says that the application has already imposed the pages, so only the
      // fold is marked as selected and FEAT_BOOKLET is switched off.
      writeOption(DM::FEAT_UI_BOOKLET_FOLD_SELECTED,
                  FhV(DM::FEAT_UI_BOOKLET_FOLD_SELECTED, u"fold-on"));
      writeBoolean(DM::FEAT_BOOKLET, false);
      resetSimpleFinishingFeatures(keB);
    } else {
      writeOption(DM::FEAT_UI_BOOKLET_FOLD_SELECTED,
                  FhV(DM::FEAT_UI_BOOKLET_FOLD_SELECTED, u"fold-off"));
      // No booklet chosen: the menu and its parts keep their values here, unlike in the other
      // cases, which call resetSimpleFinishingFeatures.
      if (keB == DM::VAL_UNSPECIFIED) {
        writeBoolean(DM::FEAT_BOOKLET, false);
        writeBoolean(DM::FEAT_UI_FINSHING_NONE, true);
      } else if (keL == FhV(DM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT, u"kvnd-priv-ui-imposed-by-driver")) {
        // Here the driver does the imposing. For example kvnd-111 with
        // kvnd-priv-ui-imposed-by-driver gives fold-off, FEAT_BOOKLET true and the menu at
        // kvnd-fin-other.
        writeBoolean(DM::FEAT_BOOKLET, true);
        resetSimpleFinishingFeatures(keB);
      } else {
        // A booklet value with some other layout still resets the menu, but leaves the driver's
        // booklet imposition off.
        writeBoolean(DM::FEAT_BOOKLET, false);
        resetSimpleFinishingFeatures(keB);
      }
    }
    // Both calls read what was just settled: the first fills an empty page layout if no booklet is
    // left, the second removes the finishing value 111 if neither booklet nor fold asks for it.
    syncPageLayoutWithBooklet();
    pruneBookletFoldFinishing();
  } else if (keFeature == DM::FEAT_PAD_PRINTING) {
    updatePadPrinting();
  } else if (keFeature == DM::FEAT_INSTALLABLE_FINISHING_PROFILES) {
    // The templates are rebuilt from the profiles only while the device is in neither connected
    // state. A connection without a value reads as unspecified and therefore counts as not
    // connected.
    const DM::tagValueEnum keConnection = option(DM::FEAT_DEVICE_CONNECTION);
    if (keConnection != FhV(DM::FEAT_DEVICE_CONNECTION, u"device-connection-connected") &&
        keConnection != FhV(DM::FEAT_DEVICE_CONNECTION, u"device-connection-connected-with-data"))
      updateFinishingTemplateOptions();
  } else if (m_bSimpleFinishing) {
    if (keFeature == DM::FEAT_UI_FINSHING_SIMPLE) {
      applySimpleFinishingSelection();
    } else if (keFeature == DM::FEAT_STAPLE_POSITION ||
               keFeature == DM::FEAT_UI_FINSHING_SIMPLE_STAPLE ||
               keFeature == DM::FEAT_UI_FINSHING_HOLE_PUNCH ||
               keFeature == DM::FEAT_UI_FINSHING_Z_FOLD) {
      updateSimpleFinishingSelection();
    } else if (keFeature == DM::FEAT_UI_FINSHING_FOLD) {
      // A fold change from outside ends multiple finishing, so that the menu can move to
      // kvnd-folding. This is why the handler suspends FEAT_UI_FINSHING_FOLD around its own writes
      // in the menu methods: they would otherwise clear the flag they rely on.
      pruneBookletFoldFinishing();
      m_bMultipleFinishingSelected = false;
      updateSimpleFinishingSelection();
    }
  }
}

// Spreads the menu choice over the parts: sets the feature that belongs to it and clears the ones
// that do not fit. updateSimpleFinishingSelection is the way back. Nothing happens when the
// finisher cannot staple.
void UIFinishingHandler::applySimpleFinishingSelection() {
  if (!m_bSimpleFinishing || !m_bFinisherSupportsStaple) return;
  DataModelFeatureServices* po = services();
  if (po == nullptr) return;
  // Set again below only for kvnd-multiple-finishing, so a different menu choice ends that mode.
  m_bMultipleFinishingSelected = false;
  const DM::tagValueEnum keMenu = option(DM::FEAT_UI_FINSHING_SIMPLE);
  // The four flags choose what is cleared: staple position, staple, punch, and both folds
  // together.
  const auto kfnClearRest = [this](bool fPosition, bool fStaple, bool fPunch, bool fFolds) {
    if (fPosition) setOptionIfSupported(DM::FEAT_STAPLE_POSITION, DM::VAL_UNSPECIFIED);
    if (fStaple) setOptionIfSupported(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, DM::VAL_UNSPECIFIED);
    if (fPunch) setOptionIfSupported(DM::FEAT_UI_FINSHING_HOLE_PUNCH, DM::VAL_UNSPECIFIED);
    if (fFolds) {
      setOptionIfSupported(DM::FEAT_UI_FINSHING_Z_FOLD, DM::VAL_UNSPECIFIED);
      setOptionIfSupported(DM::FEAT_UI_FINSHING_FOLD, DM::VAL_UNSPECIFIED);
    }
  };
  const auto kfnIs = [keMenu](std::initializer_list<const char16_t*> il) {
    for (const char16_t* p : il)
      if (keMenu == FhMenu(p)) return true;
    return false;
  };
  if (keMenu == DM::VAL_UNSPECIFIED) {
    // Starts as false, so a private booklet feature without a value is treated as off and the UI
    // booklet choice is cleared.
    bool fPrivBooklet = false;
    po->GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_BOOKLET))
        .GetValue(fPrivBooklet, DM::E_UNSUPPORTED_OK);
    if (!fPrivBooklet) setOptionIfSupported(DM::FEAT_UI_FINSHING_BOOKLET, DM::VAL_UNSPECIFIED);
    kfnClearRest(true, true, true, true);
    writeBoolean(DM::FEAT_UI_FINSHING_NONE, true);
    ListOfValuesRef oList = po->GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS));
    // A list of several finishings is reduced to the single value 3. Deleting from the back keeps
    // the remaining indices valid: three items go in the order 2, 1, 0, and then item 0 is
    // written. A list with one item stays as it is.
    if (oList.IsSpecified() && oList.GetNumItems() > 1) {
      for (unsigned int ui = oList.GetNumItems(); ui > 0; --ui) oList.DeleteItem(ui - 1);
      oList.GetOptionFeature(0).SetValue(ValueId(FhV(DM::FEAT_FINISHINGS, u"3")), true, false);
    }
  } else if (kfnIs({u"kvnd-20", u"kvnd-28", u"kvnd-2000", u"kvnd-259", u"kvnd-263"})) {
    clearBookletSelection();
    setOptionIfSupported(DM::FEAT_STAPLE_POSITION, DM::VAL_UNSPECIFIED);
    // Menu and staple feature use the same keyword, so its name is taken from the menu value and
    // looked up for the staple feature. The local string keeps the pointer valid during the
    // lookup.
    const CXString kcsKeyword = ValueId(keMenu).GetValueName();
    setOptionIfSupported(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE,
                         FhV(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, kcsKeyword.GetLpcwstr()));
    kfnClearRest(false, false, true, true);
  } else if (kfnIs({u"kvnd-2001", u"kvnd-advanced-stapling"})) {
    clearBookletSelection();
    // kvnd-2001 keeps its keyword, while kvnd-advanced-stapling becomes kvnd-2002. The staple
    // position is left alone here, because getSimpleFinishingValue needs it to find the way from
    // kvnd-2002 back to the menu entry.
    setOptionIfSupported(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE,
                         FhV(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE,
                             keMenu == FhMenu(u"kvnd-2001") ? u"kvnd-2001" : u"kvnd-2002"));
    kfnClearRest(false, false, true, true);
  } else if (kfnIs({u"kvnd-90", u"kvnd-91", u"kvnd-92", u"kvnd-holepunch-on"})) {
    clearBookletSelection();
    kfnClearRest(true, true, false, false);
    const CXString kcsKeyword = ValueId(keMenu).GetValueName();
    setOptionIfSupported(DM::FEAT_UI_FINSHING_HOLE_PUNCH,
                         FhV(DM::FEAT_UI_FINSHING_HOLE_PUNCH, kcsKeyword.GetLpcwstr()));
    kfnClearRest(false, false, false, true);
  } else if (keMenu == FhMenu(u"kvnd-fin-other")) {
    // resetSimpleFinishingFeatures sets this menu value when a booklet takes over, so the booklet
    // selection must not be cleared here as it is for the other entries.
    kfnClearRest(true, true, true, true);
  } else if (keMenu == FhMenu(u"254")) {
    clearBookletSelection();
    kfnClearRest(true, true, true, true);
    // This menu value is also left untouched by updateSimpleFinishingSelection, so clearing the
    // parts does not move the menu away from it.
    writeBoolean(DM::FEAT_UI_FINSHING_NONE, false);
  } else if (keMenu == FhMenu(u"kvnd-folding")) {
    clearBookletSelection();
    // Both folds stay, because the fold feature holds the actual choice for this entry.
    kfnClearRest(true, true, true, false);
  } else if (keMenu == FhMenu(u"kvnd-multiple-finishing")) {
    clearBookletSelection();
    m_bMultipleFinishingSelected = true;
    if (capabilitiesSupport(DM::FEAT_UI_FINSHING_FOLD)) {
      // Suspended because a notified fold change would reset m_bMultipleFinishingSelected, which
      // has just been set.
      suspend(DM::FEAT_UI_FINSHING_FOLD);
      if (capabilitiesSupport(DM::FEAT_UI_FINSHING_Z_FOLD)) {
        suspend(DM::FEAT_UI_FINSHING_Z_FOLD);
        // Staple and punch are kept, but a fold survives only as a z-fold: kvnd-1008 is copied to
        // the z-fold feature, whereas another fold such as kvnd-bifold-multi-staple is cleared in
        // both.
        const DM::tagValueEnum keFold = option(DM::FEAT_UI_FINSHING_FOLD);
        if (FhIsZFold(keFold)) {
          setOptionIfSupported(DM::FEAT_UI_FINSHING_Z_FOLD, keFold);
        } else {
          setOptionIfSupported(DM::FEAT_UI_FINSHING_FOLD, DM::VAL_UNSPECIFIED);
          setOptionIfSupported(DM::FEAT_UI_FINSHING_Z_FOLD, DM::VAL_UNSPECIFIED);
        }
        resume(DM::FEAT_UI_FINSHING_Z_FOLD);
      } else {
        setOptionIfSupported(DM::FEAT_UI_FINSHING_FOLD, DM::VAL_UNSPECIFIED);
      }
      resume(DM::FEAT_UI_FINSHING_FOLD);
    }
    // The menu is then derived from the parts that are set: with kvnd-20 and a punch it stays at
    // multiple finishing, with kvnd-20 alone it moves to that entry.
    updateSimpleFinishingSelection();
  }
}

// Derives the menu entry from staple, punch and fold, the reverse of
// applySimpleFinishingSelection. Two parts set at once give kvnd-multiple-finishing, one gives its
// own entry and none gives unspecified; the fold is adjusted to the z-fold on the way.
void UIFinishingHandler::updateSimpleFinishingSelection() {
  if (!m_bSimpleFinishing || !m_bFinisherSupportsStaple || services() == nullptr) return;
  if (option(DM::FEAT_UI_FINSHING_SIMPLE) == FhMenu(u"254")) return;
  DataModelFeatureServices* po = services();
  // Writing the menu would otherwise run applySimpleFinishingSelection, which clears the very
  // parts being read here. Each return below this point has to resume the feature first.
  suspend(DM::FEAT_UI_FINSHING_SIMPLE);
  const bool kfZs = capabilitiesSupport(DM::FEAT_UI_FINSHING_Z_FOLD);
  const DM::tagValueEnum keFold = option(DM::FEAT_UI_FINSHING_FOLD);
  if (!m_bMultipleFinishingSelected) {
    // Outside multiple finishing a fold that is not a z-fold decides the menu alone; staple and
    // punch are not looked at.
    if (keFold != DM::VAL_UNSPECIFIED && !FhIsZFold(keFold)) {
      setOptionIfSupported(DM::FEAT_UI_FINSHING_SIMPLE, FhMenu(u"kvnd-folding"));
      resume(DM::FEAT_UI_FINSHING_SIMPLE);
      return;
    }
    bool fHalfSheet = false;
    po->GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_ZFOLD_HALFSHEET_ON_ENABLED))
        .GetValue(fHalfSheet, DM::E_UNSUPPORTED_OK);
    if (kfZs) {
      suspend(DM::FEAT_UI_FINSHING_Z_FOLD);
      // At this point the fold is a z-fold or unspecified. With the half-sheet flag on, kvnd-1008
      // is copied to the z-fold feature; with the flag off or without a value the z-fold is
      // cleared.
      setOptionIfSupported(DM::FEAT_UI_FINSHING_Z_FOLD, fHalfSheet ? keFold : DM::VAL_UNSPECIFIED);
      resume(DM::FEAT_UI_FINSHING_Z_FOLD);
    }
  }
  // Read after the adjustment above, which may have changed it. A part that the capabilities do
  // not support counts as not set, so a left-over value cannot influence the menu.
  const DM::tagValueEnum keZ = kfZs ? option(DM::FEAT_UI_FINSHING_Z_FOLD) : DM::VAL_UNSPECIFIED;
  const bool kfSs = capabilitiesSupport(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE);
  const bool kfPs = capabilitiesSupport(DM::FEAT_UI_FINSHING_HOLE_PUNCH);
  const DM::tagValueEnum keSt = kfSs ? option(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE) : DM::VAL_UNSPECIFIED;
  const DM::tagValueEnum kePu = kfPs ? option(DM::FEAT_UI_FINSHING_HOLE_PUNCH) : DM::VAL_UNSPECIFIED;
  const bool kfS = keSt != DM::VAL_UNSPECIFIED, kfP = kePu != DM::VAL_UNSPECIFIED,
             kfZ = keZ != DM::VAL_UNSPECIFIED;
  // Without the staple feature there is no entry to derive, so the menu is emptied and finishing
  // is marked as none, whatever the punch holds.
  if (!kfSs) {
    setOptionIfSupported(DM::FEAT_UI_FINSHING_SIMPLE, DM::VAL_UNSPECIFIED);
    writeBoolean(DM::FEAT_UI_FINSHING_NONE, true);
    resume(DM::FEAT_UI_FINSHING_SIMPLE);
    return;
  }
  const DM::tagValueEnum keMultiple = FhMenu(u"kvnd-multiple-finishing");
  const DM::tagValueEnum keFolding = FhMenu(u"kvnd-folding");
  DM::tagValueEnum eTarget = DM::VAL_UNSPECIFIED;
  // The fold follows the z-fold only where the capabilities know both.
  const auto kfnFold = [this](DM::tagValueEnum e) {
    setOptionIfSupported(DM::FEAT_UI_FINSHING_FOLD, e);
  };
  if (kfPs && kfZs) {
    // The fold writes below would come back through processCurrentChange, clear
    // m_bMultipleFinishingSelected and start this method again.
    suspend(DM::FEAT_UI_FINSHING_FOLD);
    // Two parts are enough for multiple finishing: kvnd-20 with kvnd-91 gives that entry and an
    // empty fold, because the fold takes the z-fold's value. kvnd-91 alone gives the menu entry
    // kvnd-91, and z-fold kvnd-1008 alone gives kvnd-folding with the fold at kvnd-1008.
    if ((kfS && kfP) || (kfS && kfZ) || (kfP && kfZ)) {
      kfnFold(keZ);
      eTarget = keMultiple;
    } else if (kfS) {
      kfnFold(DM::VAL_UNSPECIFIED);
      eTarget = getSimpleFinishingValue(keSt);
    } else if (kfP) {
      kfnFold(DM::VAL_UNSPECIFIED);
      eTarget = getSimpleFinishingValue(kePu);
    } else if (kfZ) {
      kfnFold(keZ);
      eTarget = keFolding;
    } else {
      kfnFold(DM::VAL_UNSPECIFIED);
    }
    resume(DM::FEAT_UI_FINSHING_FOLD);
  } else if (kfPs) {
    // Without z-fold support the fold is not written, so it needs no suspension here.
    eTarget = kfS && kfP ? keMultiple
              : kfS      ? getSimpleFinishingValue(keSt)
              : kfP      ? getSimpleFinishingValue(kePu)
                         : DM::VAL_UNSPECIFIED;
  } else if (kfZs) {
    suspend(DM::FEAT_UI_FINSHING_FOLD);
    if (kfS && kfZ) {
      eTarget = keMultiple;
    } else if (kfS) {
      kfnFold(DM::VAL_UNSPECIFIED);
      eTarget = getSimpleFinishingValue(keSt);
    } else if (kfZ) {
      kfnFold(keZ);
      eTarget = keFolding;
    } else {
      kfnFold(DM::VAL_UNSPECIFIED);
    }
    resume(DM::FEAT_UI_FINSHING_FOLD);
  } else {
    eTarget = getSimpleFinishingValue(keSt);
  }
  // Remembered so that the next run leaves the z-fold as it is and does not derive it from the
  // fold again.
  if (eTarget == keMultiple) m_bMultipleFinishingSelected = true;
  setOptionIfSupported(DM::FEAT_UI_FINSHING_SIMPLE, eTarget);
  if (eTarget == DM::VAL_UNSPECIFIED) writeBoolean(DM::FEAT_UI_FINSHING_NONE, true);
  resume(DM::FEAT_UI_FINSHING_SIMPLE);
}

// Translates a staple or punch value into the menu value with the same keyword; a value with no
// entry gives VAL_UNSPECIFIED.
DM::tagValueEnum UIFinishingHandler::getSimpleFinishingValue(DM::tagValueEnum eValue) {
  if (!m_bSimpleFinishing || eValue == DM::VAL_UNSPECIFIED) return DM::VAL_UNSPECIFIED;
  for (const char16_t* psz : {u"kvnd-20", u"kvnd-28", u"kvnd-2000", u"kvnd-2001", u"kvnd-259", u"kvnd-263"})
    if (eValue == FhV(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, psz)) return FhMenu(psz);
  for (const char16_t* psz : {u"kvnd-90", u"kvnd-91", u"kvnd-92", u"kvnd-holepunch-on"})
    if (eValue == FhV(DM::FEAT_UI_FINSHING_HOLE_PUNCH, psz)) return FhMenu(psz);
  // kvnd-2002 has no menu entry of its own. It stands for kvnd-advanced-stapling when the staple
  // position is front or rear, and otherwise gives unspecified.
  if (eValue == FhV(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2002") &&
      capabilitiesSupport(DM::FEAT_STAPLE_POSITION)) {
    const DM::tagValueEnum keP = option(DM::FEAT_STAPLE_POSITION);
    if (keP == FhV(DM::FEAT_STAPLE_POSITION, u"kvnd-staple-position-front") ||
        keP == FhV(DM::FEAT_STAPLE_POSITION, u"kvnd-staple-position-rear"))
      return FhMenu(u"kvnd-advanced-stapling");
  }
  return DM::VAL_UNSPECIFIED;
}

// Hands finishing over to a booklet: clears the parts and parks the menu at kvnd-fin-other.
void UIFinishingHandler::resetSimpleFinishingFeatures(DM::tagValueEnum eBooklet) {
  if (!m_bSimpleFinishing || services() == nullptr) return;
  const DM::tagFeatureEnum kae[] = {
      DM::FEAT_UI_FINSHING_SIMPLE,        DM::FEAT_STAPLE_POSITION,
      DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, DM::FEAT_UI_FINSHING_HOLE_PUNCH,
      DM::FEAT_UI_FINSHING_Z_FOLD,        DM::FEAT_UI_FINSHING_FOLD};
  // All six are silenced before the first write. A notified change to a part would make
  // updateSimpleFinishingSelection replace kvnd-fin-other with an entry derived from the cleared
  // parts.
  for (DM::tagFeatureEnum e : kae) suspend(e);
  // Starts at 1 because index 0 is the menu, which gets its own value next; the menu has to stay
  // first in the array, and the bound has to match its length.
  for (size_t i = 1; i < 6; ++i) setOptionIfSupported(kae[i], DM::VAL_UNSPECIFIED);
  writeOption(DM::FEAT_UI_FINSHING_SIMPLE, FhMenu(u"kvnd-fin-other"));
  if (eBooklet == FhV(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-booklet-layout"))
    writeBoolean(DM::FEAT_UI_FINSHING_NONE, true);
  writeBoolean(DM::FEAT_PRIV_UI_BOOKLET, false);
  for (DM::tagFeatureEnum e : kae) resume(e);
}

// Gives an empty page layout the value 1-up once no booklet is selected; a layout that already has
// a value is never replaced.
void UIFinishingHandler::syncPageLayoutWithBooklet() {
  DataModelFeatureServices* po = services();
  if (po == nullptr || !supported(DM::FEAT_PAGE_LAYOUT) ||
      option(DM::FEAT_PAGE_LAYOUT) != DM::VAL_UNSPECIFIED)
    return;
  bool fNoBooklet = false;
  if (supported(DM::FEAT_UI_FINSHING_BOOKLET)) {
    fNoBooklet = option(DM::FEAT_UI_FINSHING_BOOKLET) == DM::VAL_UNSPECIFIED;
  } else if (supported(DM::FEAT_BOOKLET)) {
    // Starts as true and needs a successful read, so a FEAT_BOOKLET without a value is not
    // mistaken for one that is switched off.
    bool f = true;
    fNoBooklet =
        po->GetBooleanFeature(SettingIdentifier(DM::FEAT_BOOKLET)).GetValue(f, DM::E_UNSUPPORTED_OK) &&
        !f;
  }
  if (fNoBooklet) writeOption(DM::FEAT_PAGE_LAYOUT, FhV(DM::FEAT_PAGE_LAYOUT, u"1-up"));
}

// Clears the UI booklet feature where there is one, and its change then switches FEAT_BOOKLET off
// in processCurrentChange. The boolean is written directly only without that feature.
void UIFinishingHandler::clearBookletSelection() {
  if (!m_bSimpleFinishing || services() == nullptr) return;
  if (supported(DM::FEAT_UI_FINSHING_BOOKLET))
    setOptionIfSupported(DM::FEAT_UI_FINSHING_BOOKLET, DM::VAL_UNSPECIFIED);
  else if (supported(DM::FEAT_BOOKLET))
    writeBoolean(DM::FEAT_BOOKLET, false);
}

// Takes one value 111 out of the finishing list when neither the booklet nor the fold choice calls
// for it. Where the manager supports FEAT_BOOKLET_SQUARE_FOLD_TYPE the list is left alone.
void UIFinishingHandler::pruneBookletFoldFinishing() {
  DataModelFeatureServices* po = services();
  if (!m_bSimpleFinishing || po == nullptr || m_pFinishingCapabilityManager == nullptr) return;
  if (m_pFinishingCapabilityManager->isFeatureSupported(DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE)) return;
  if (option(DM::FEAT_UI_FINSHING_BOOKLET) == FhV(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111") ||
      option(DM::FEAT_UI_FINSHING_FOLD) ==
          FhV(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple"))
    return;
  ListOfValuesRef oList = po->GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS));
  const unsigned int kuiItems = oList.GetNumItems();
  if (!oList.IsSpecified() || kuiItems == 0) return;
  const DM::tagValueEnum ke111 = FhV(DM::FEAT_FINISHINGS, u"111");
  // Searches from the back and stops after the first hit, so one item at most is removed.
  for (unsigned int ui = kuiItems; ui > 0; --ui) {
    if (oList.GetOptionFeature(ui - 1).GetValue().GetValueEnum() != ke111) continue;
    oList.DeleteItem(ui - 1);
    // The count was taken before the deletion, so 1 means that the list is now empty. A list of
    // just 111 becomes 3, while 111 beside another value leaves that other value.
    if (kuiItems == 1)
      oList.GetOptionFeature(0).SetValue(ValueId(FhV(DM::FEAT_FINISHINGS, u"3")), true, false);
    return;
  }
}

void UIFinishingHandler::updateFinishingOptionEnabledFlags(DM::tagFeatureEnum eFeature) {
  DataModelFeatureServices* po = services();
  if (!m_bSimpleFinishing || !m_bFinisherSupportsStaple || po == nullptr || !capabilitiesSupport(eFeature)) return;
  // The unique pointer has to live until the end of the loop, because kpoOptions points into the
  // node it holds. A node that is not an option capability ends the method.
  const OdqUniquePtr<CapabilitiesNode> kapoNode = po->GetOptionFeature(SettingIdentifier(eFeature)).GetCapabilities();
  const auto* kpoOptions = dynamic_cast<const OptionCapability*>(kapoNode.get());
  if (kpoOptions == nullptr) return;
  // Pairs an option with the boolean feature, given by number, that shows whether it is enabled.
  // The three z-fold keywords share 2395, which ends up with the state of the one that comes last
  // in the capability.
  const struct {
    DM::tagFeatureEnum eOption;
    const char16_t* psz;
    int iFlag;
  } kaFlags[] = {
      {DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-20", 2385},
      {DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-28", 2386},
      {DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2000", 2387},
      {DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2001", 2388},
      {DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-259", 2453},
      {DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-263", 2454},
      {DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-90", 2389},
      {DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-91", 2390},
      {DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-92", 2391},
      {DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-holepunch-on", 2392},
      {DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1008", 2395},
      {DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1011", 2395},
      {DM::FEAT_UI_FINSHING_FOLD, u"kvnd-z-fold-on", 2395},
  };
  for (int i = 0; i < kpoOptions->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = kpoOptions->GetOptionWithState(static_cast<unsigned int>(i));
    const DM::tagValueEnum keValue = kro.GetValueId().GetValueEnum();
    // An option without a row, such as kvnd-2002, has no flag and is passed over.
    for (const auto& kroFlag : kaFlags)
      if (keValue == FhV(kroFlag.eOption, kroFlag.psz)) {
        writeBoolean(static_cast<DM::tagFeatureEnum>(kroFlag.iFlag), !kro.GetInterpretedState().IsDisabled());
        break;
      }
  }
}

// Sets the pad status from whether the pad printing collection is specified, and derives the
// number of pads from copies and sheets per pad. Without a readable copy count the status is still
// updated, but the counts are not.
void UIFinishingHandler::updatePadPrinting() {
  DataModelFeatureServices* po = services();
  if (po == nullptr) return;
  if (!po->GetListOfFeatures(SettingIdentifier(DM::FEAT_PAD_PRINTING)).IsSpecified()) {
    writeOption(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS,
                FhV(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS, u"kvnd-priv-ui-pad-print-disabled"));
    return;
  }
  writeOption(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS,
              FhV(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS, u"kvnd-priv-ui-pad-print-enabled"));
  int iCopies = 0;
  if (!po->GetIntegerFeature(SettingIdentifier(DM::FEAT_COPIES)).GetValue(iCopies, DM::E_UNSUPPORTED_OK))
    return;
  const SettingIdentifier koSheets(DM::FEAT_PAD_PRINTING, DM::FEAT_NUMBER_OF_SHEETS_PER_PAD);
  const SettingIdentifier koPads(DM::FEAT_PAD_PRINTING, DM::FEAT_PRIV_UI_NUMBER_OF_PADS);
  IntegerFeatureRef oSheets = po->GetIntegerFeature(koSheets);
  int iSheets = 1;
  // A count below 1 or none counts as 1: no division by zero.
  if (!oSheets.GetValue(iSheets, DM::E_UNSUPPORTED_OK) || iSheets < 1) iSheets = 1;
  // Integer division drops the remainder: 25 copies with 10 sheets per pad give 2 pads. Fewer
  // copies than sheets, such as 3 with 10, would give 0 and are raised to 1, the lower bound of
  // the range.
  int iPads = iCopies / iSheets;
  if (iPads == 0) iPads = 1;
  IntegerFeatureRef oPads = po->GetIntegerFeature(koPads);
  oPads.SetValue(iPads);
  if (oSheets.IsSpecified()) writeBoolean(DM::FEAT_PAD_SHEET_NUMBER_PRINTER_DEFAULT_CHECK, false);
  if (oPads.IsSpecified()) writeBoolean(DM::FEAT_PAD_PRINTER_DEFAULT_CHECK, false);
}

// Replaces the offered finishing templates with the installed finishing profiles, in the order in
// which the profiles are listed.
void UIFinishingHandler::updateFinishingTemplateOptions() {
  DataModelFeatureServices* po = services();
  if (po == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const ListOfValuesRef koProfiles =
      po->GetListOfValues(SettingIdentifier(DM::FEAT_INSTALLABLE_FINISHING_PROFILES));
  const unsigned int kuiItems = koProfiles.GetNumItems();
  const SettingIdentifier koTemplate(DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE);
  std::vector<ValueId> vCurrent;
  roCaps.GetSupportedValues(koTemplate, vCurrent);
  // Two or more old values are removed first, so that templates missing from the profiles are no
  // longer offered. A single value is left in place and the profiles are added to it.
  if (vCurrent.size() > 1) roCaps.RemoveOptionsCapability(koTemplate, vCurrent);
  std::vector<ValueId> vProfiles;
  for (unsigned int ui = 0; ui < kuiItems; ++ui) vProfiles.push_back(koProfiles.GetOptionFeature(ui).GetValue());
  roCaps.AddOptionsCapability(koTemplate, vProfiles, true);
}

void UIFinishingHandler::initializeFromFinisher() {
  DataModelFeatureServices* po = services();
  if (po == nullptr) return;
  const DM::tagValueEnum keUnit =
      po->GetOptionFeature(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                             DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL))
          .GetValue()
          .GetValueEnum();
  // Without a database, or without an entry for the installed unit, m_bFinisherSupportsStaple
  // keeps its previous value, and that value is what gets written below.
  if (m_pFinishingCapabilityManager != nullptr && m_pFinishingCapabilityManager->getFinisherDatabase() != nullptr)
    if (const FinisherDBEntry* kpo = m_pFinishingCapabilityManager->getFinisherDatabase()->getFinisher(keUnit))
      m_bFinisherSupportsStaple = kpo->doesSupportStaple();
  writeOption(DM::FEAT_DEVICE_STAPLE,
              FhV(DM::FEAT_DEVICE_STAPLE,
                  m_bFinisherSupportsStaple ? u"stapling-capable" : u"not-stapling-capable"));
  if (!m_bSimpleFinishing) {
    if (m_pProductData == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) return;
    // A separate product object is built from the printer handle to get the product id used here,
    // which is put in upper case before the list is searched.
    ProductData oProduct(m_pProductData->GetAssociatedPrinterHandle(), CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
    CXString csId = oProduct.GetPrinterProductUniqueId();
    csId.MakeUpper();
    const DM::tagValueEnum keFamily = option(DM::FEAT_PRINTER_CONTROLLER_FAMILY);
    // The single-staple feature is withdrawn only if the product is listed, the controller family
    // is a different one and the finisher cannot staple.
    if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_MOBILE_DRIVER_FINISHING, csId) &&
        keFamily != FhV(DM::FEAT_PRINTER_CONTROLLER_FAMILY, u"kvnd-quillon") &&
        !m_bFinisherSupportsStaple)
      m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().RemoveFeatureCapability(
          SettingIdentifier(DM::FEAT_UI_FINSHING_1_STAPLE));
  } else if (m_bFinisherSupportsStaple) {
    // Gives the flags their first values, as later updates depend on a change in an option's
    // state. It has to follow the finisher lookup, because updateFinishingOptionEnabledFlags
    // returns early while m_bFinisherSupportsStaple is false.
    for (DM::tagFeatureEnum e : {DM::FEAT_UI_FINSHING_SIMPLE_STAPLE,
                                 DM::FEAT_UI_FINSHING_HOLE_PUNCH, DM::FEAT_UI_FINSHING_FOLD})
      updateFinishingOptionEnabledFlags(e);
  }
}

// The caller takes ownership; the handler stores the pointer and deletes it.
UIFinishingCapabilityManager* UIFinishingHandlerCreateSimpleManager(ProductData* pProductData) {
  return new UISimpleFinishingCapabilityManager(pProductData);
}
