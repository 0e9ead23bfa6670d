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
#include "UIFinishingFeatureIds.h"
#include "UIMultiFinishingCapabilityManager.h"
#include "UISimpleFinishingCapabilityManager.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace FID = UIFinishingFeatureIds;
namespace AID = UIAdvancedFinishingIds;

namespace {

constexpr unsigned int kFhPriority = DM::OBSERVER_PRIORITY_FEATURE_SYNC;

DM::tagValueEnum FhV(DM::tagFeatureEnum e, const char16_t* psz) { return AID::Value(e, psz); }
DM::tagValueEnum FhMenu(const char16_t* psz) { return FhV(FID::kSimple, psz); }

SettingIdentifier FhAnyParent(DM::tagFeatureEnum e) { return SettingIdentifier(DM::FEAT_ANY, e); }
SettingIdentifier FhAnyParent(DM::tagFeatureEnum e1, DM::tagFeatureEnum e2) {
  return SettingIdentifier(SettingIdentifier(DM::FEAT_ANY, e1), FeatureId(e2));
}

bool FhIsZFold(DM::tagValueEnum e) {
  return e != DM::VAL_UNSPECIFIED && (e == FhV(FID::kFold, u"kvnd-1008") || e == FhV(FID::kFold, u"kvnd-1011") ||
                                      e == FhV(FID::kFold, u"kvnd-z-fold-on"));
}

// The bit of a suspendable feature.
uint32_t FhBit(DM::tagFeatureEnum e) {
  switch (static_cast<int>(e)) {
    case FID::kSimple: return 1u;
    case AID::kStaplePosition: return 2u;
    case FID::kSimpleStaple: return 4u;
    case FID::kHolePunch: return 8u;
    case FID::kZFold: return 16u;
    case FID::kFold: return 32u;
    default: return 0u;
  }
}

}  // namespace

UIFinishingHandler::UIFinishingHandler(ProductData& roProductData) : m_pProductData(&roProductData) {}

UIFinishingHandler::~UIFinishingHandler() { delete m_pFinishingCapabilityManager; }

DataModelFeatureServices* UIFinishingHandler::services() const { return AID::Services(m_pFeatureServices); }

bool UIFinishingHandler::supported(DM::tagFeatureEnum e) const {
  DataModelFeatureServices* po = services();
  return po != nullptr && po->IsFeatureSupported(SettingIdentifier(e), true);
}

bool UIFinishingHandler::capabilitiesSupport(DM::tagFeatureEnum e) const {
  return m_pSourceDataIntegratorInterfaces != nullptr &&
         m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(SettingIdentifier(e), true, true);
}

DM::tagValueEnum UIFinishingHandler::option(DM::tagFeatureEnum e) const {
  DataModelFeatureServices* po = services();
  return po == nullptr ? DM::VAL_UNSPECIFIED : po->GetOptionFeature(SettingIdentifier(e)).GetValue().GetValueEnum();
}

void UIFinishingHandler::writeOption(DM::tagFeatureEnum e, DM::tagValueEnum eValue) {
  if (DataModelFeatureServices* po = services())
    po->GetOptionFeature(SettingIdentifier(e)).SetValue(ValueId(eValue), true, false);
}

void UIFinishingHandler::writeBoolean(DM::tagFeatureEnum e, bool f) {
  if (DataModelFeatureServices* po = services()) po->GetBooleanFeature(SettingIdentifier(e)).SetValue(f);
}

void UIFinishingHandler::setOptionIfSupported(DM::tagFeatureEnum e, DM::tagValueEnum eValue) {
  if (supported(e) && option(e) != eValue) writeOption(e, eValue);
}

void UIFinishingHandler::suspend(DM::tagFeatureEnum e) {
  DataModelFeatureServices* po = services();
  if (po == nullptr || (m_uiSuspended & FhBit(e)) != 0) return;
  m_uiSuspended |= FhBit(e);
  po->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(e), kFhPriority);
}

void UIFinishingHandler::resume(DM::tagFeatureEnum e) {
  DataModelFeatureServices* po = services();
  if (po == nullptr || (m_uiSuspended & FhBit(e)) == 0) return;
  m_uiSuspended &= ~FhBit(e);
  po->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(e), kFhPriority);
}

void UIFinishingHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  for (DM::tagFeatureEnum e : {FID::kFinishings, FID::k2HolePunch, FID::k3HolePunch, FID::k4HolePunch, FID::kZFold})
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(e),
                        FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), kFhPriority);
}

void UIFinishingHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  if (!roCaps.IsSupported(SettingIdentifier(AID::kPadPrinting), true, true)) return;
  const SettingIdentifier koJob(DM::FEAT_KVND_JOB);
  FeatureIdList oStatus;
  oStatus.AddFeature(FeatureId(AID::kPadPrintStatus));
  roCaps.AddListOfFeaturesSupportedCapability(koJob, oStatus, true);
  FeatureIdList oPads;
  oPads.AddFeature(FeatureId(AID::kNumberOfPads));
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(AID::kPadPrinting), oPads, true);
  const bool kfLargePads = m_pProductData != nullptr &&
                           ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_PAD_COUNT_9999,
                                                            m_pProductData->GetPrinterProductUniqueId());
  roCaps.AddIntegerRangeCapability(SettingIdentifier(AID::kPadPrinting, AID::kNumberOfPads), 1, kfLargePads ? 9999 : 500);
  FeatureIdList oChecks;
  oChecks.AddFeature(FeatureId(AID::kPadPrinterDefaultCheck));
  oChecks.AddFeature(FeatureId(AID::kPadSheetNumberPrinterDefaultCheck));
  roCaps.AddListOfFeaturesSupportedCapability(koJob, oChecks, true);
  const ValueId koDisabled(FhV(AID::kPadPrintStatus, u"kvnd-priv-ui-pad-print-disabled"));
  roCaps.AddOptionsCapability(SettingIdentifier(AID::kPadPrintStatus),
                              {koDisabled, ValueId(FhV(AID::kPadPrintStatus, u"kvnd-priv-ui-pad-print-enabled"))}, false);
  ro.GetDefaultSettings().GetOptionFeature(FeatureId(AID::kPadPrintStatus)).SetValue(koDisabled, true, false);
  ListOfFeaturesRef oSupplemental = ro.GetSupplementalDefaultSettings();
  oSupplemental.GetIntegerFeatureFromContext(SettingIdentifier(AID::kPadPrinting, AID::kNumberOfPads)).SetValue(1);
  oSupplemental.GetIntegerFeatureFromContext(SettingIdentifier(AID::kPadPrinting, AID::kSheetsPerPad)).SetValue(1);
  oSupplemental.GetBooleanFeature(FeatureId(AID::kPadPrinterDefaultCheck)).SetValue(true);
  oSupplemental.GetBooleanFeature(FeatureId(AID::kPadSheetNumberPrinterDefaultCheck)).SetValue(true);
}

void UIFinishingHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  ro.RegisterObserver(*this, koCurrent, FhAnyParent(FID::kFinishings), kFhPriority);
  ro.RegisterObserver(*this, koCurrent, FhAnyParent(AID::kBookletOn), kFhPriority);
  for (DM::tagFeatureEnum e : {FID::kHolePunchUnit, FID::kOutputDeliveryUnit, AID::kBookletModule})
    ro.RegisterObserver(*this, koCurrent, FhAnyParent(FID::kInstalledOptions, e), kFhPriority);
  ro.RegisterObserver(*this, koCurrent, SettingIdentifier(AID::kPadPrinting), kFhPriority);
  ro.RegisterObserver(*this, koCurrent, SettingIdentifier(AID::kFinishingProfiles), kFhPriority);
  if (m_bSimpleFinishing) {
    ro.RegisterObserver(*this, koCurrent, SettingIdentifier(FID::kSimple), kFhPriority);
    for (DM::tagFeatureEnum e : {AID::kStaplePosition, FID::kSimpleStaple, FID::kHolePunch, FID::kFold, FID::kZFold})
      ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), SettingIdentifier(e), kFhPriority);
  }
  ro.RegisterObserver(*this, koCurrent, SettingIdentifier(FID::kBooklet), kFhPriority);
  ro.RegisterObserver(*this, koCurrent, SettingIdentifier(AID::kSelectBookletLayout), kFhPriority);
}

void UIFinishingHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIFinishingHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  ro.UnregisterObserver(*this, koCurrent, FhAnyParent(FID::kFinishings), kFhPriority);
  for (DM::tagFeatureEnum e : {FID::kHolePunchUnit, FID::kOutputDeliveryUnit, AID::kBookletModule})
    ro.UnregisterObserver(*this, koCurrent, FhAnyParent(FID::kInstalledOptions, e), kFhPriority);
  ro.RegisterUpgradeObserver(*this, koCurrent, SettingIdentifier(FID::kFinishings), kFhPriority);
  ro.RegisterUpgradeObserver(*this, koCurrent, SettingIdentifier(AID::kFinishingsCol), kFhPriority);
  ro.RegisterObserver(*this, EventId(DM::EVENT_DRIVER_DEFAULT_ALL_COMPLETED), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

bool UIFinishingHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void UIFinishingHandler::createFinishingCapabilityManager() {
  X_ASSERT(m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  std::vector<ValueId> vOffered;
  m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetSupportedValues(SettingIdentifier(FID::kFinishings),
                                                                                   vOffered);
  std::vector<DM::tagValueEnum> veOffered;
  for (const ValueId& kro : vOffered) veOffered.push_back(kro.GetValueEnum());
  bool fAdvanced = false, fSimple = false, fStaple = false, fFourth = false, fPunch = false, fSixth = false;
  if (m_pProductData != nullptr)
    m_pProductData->DetermineFinishingCapabilities(veOffered, fAdvanced, fSimple, fStaple, fFourth, fPunch, fSixth);
  if (fAdvanced && fStaple && fPunch) {
    m_pFinishingCapabilityManager = new UIMultiFinishingCapabilityManager(m_pProductData);
  } else if (fAdvanced) {
    m_pFinishingCapabilityManager = new UIAdvancedFinishingCapabilityManager(m_pProductData);
  } else if (fSimple) {
    m_pFinishingCapabilityManager = UIFinishingHandlerCreateSimpleManager(m_pProductData);
    m_bSimpleFinishing = true;
  } else if (!veOffered.empty()) {
    m_pFinishingCapabilityManager = new UIAdvancedFinishingCapabilityManager(m_pProductData);
  }
  if (m_pFinishingCapabilityManager == nullptr) return;
  m_pFinishingCapabilityManager->addSupportedFinishingUIFeatures(*m_pSourceDataIntegratorInterfaces);
  m_pFinishingCapabilityManager->addFinishingConstraints(*m_pSourceDataIntegratorInterfaces);
}

void UIFinishingHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    if (kpoEvent->GetEventId().GetEventEnum() != DM::EVENT_DRIVER_DEFAULT_ALL_COMPLETED ||
        m_pFinishingCapabilityManager == nullptr)
      return;
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Defaults have been imported, updating the UI Finishing features");
    m_bMultipleFinishingSelected = false;
    writeBoolean(AID::kPrivBooklet, false);
    m_pFinishingCapabilityManager->updateFinishingUIFeatures(true);
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();)
    if (const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext())) processFeatureChange(*kpo);
}

void UIFinishingHandler::processFeatureChange(const FeatureChangeNotification& kro) {
  const DM::tagFeatureEnum keFeature = kro.GetSettingIdWithContext().GetLeafFeatureEnum();
  const DM::SettingsEnum keInstance = kro.GetSettingsInstanceId().GetSettingsEnum();
  const DM::FeatureChangeEnum keChange = kro.GetFeatureChangeId().GetFeatureChangeEnum();
  if (keInstance == DM::SETTINGS_CAPABILITIES) {
    if (keChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED && keFeature == FID::kFinishings) {
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      if (m_pSourceDataIntegratorInterfaces == nullptr) return;
      const bool kfSupported = capabilitiesSupport(FID::kFinishings);
      if (kfSupported && m_pFinishingCapabilityManager == nullptr) {
        createFinishingCapabilityManager();
      } else if (!kfSupported && m_pFinishingCapabilityManager != nullptr) {
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Support for FEAT_FINISHINGS has been removed.");
        m_pFinishingCapabilityManager->removeSupportedFinishingUIFeatures(*m_pSourceDataIntegratorInterfaces);
        delete m_pFinishingCapabilityManager;
        m_pFinishingCapabilityManager = nullptr;
        m_bCapabilityManagerInitialized = false;
      }
    } else if (keChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      if (m_pFinishingCapabilityManager != nullptr && m_pSourceDataIntegratorInterfaces != nullptr)
        m_pFinishingCapabilityManager->updateSupportedFinishingUIFeatures(
            m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator());
    } else if (keChange == DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED && m_bSimpleFinishing &&
               (keFeature == FID::kSimpleStaple || keFeature == FID::kHolePunch || keFeature == FID::kFold ||
                keFeature == FID::kZFold)) {
      updateFinishingOptionEnabledFlags(keFeature);
    }
    return;
  }
  if (keInstance != DM::SETTINGS_CURRENT) return;
  // A suspended feature's own write is not acted on.
  if ((m_uiSuspended & FhBit(keFeature)) == 0) processCurrentChange(keFeature, keChange);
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
  if (keChange == DM::FEAT_CHANGE_FEATURE_IMPORTED) {
    if (m_pFinishingCapabilityManager == nullptr) return;
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Settings have been imported, updating the UI Finishing features");
    m_bMultipleFinishingSelected = false;
    m_pFinishingCapabilityManager->updateFinishingUIFeatures(true);
    if (m_bFinisherSupportsStaple) updateSimpleFinishingSelection();
    return;
  }
  if (keFeature == AID::kBookletOn) {
    if (m_bSimpleFinishing && !supported(FID::kBooklet)) {
      bool f = false;
      if (po->GetBooleanFeature(SettingIdentifier(AID::kBookletOn)).GetValue(f, DM::E_UNSUPPORTED_OK) && f)
        writeOption(FID::kSimple, DM::VAL_UNSPECIFIED);
    }
    syncPageLayoutWithBooklet();
  } else if (keFeature == FID::kBooklet || keFeature == AID::kSelectBookletLayout) {
    if (!supported(FID::kBooklet) || !supported(AID::kBookletOn)) return;
    const DM::tagValueEnum keB = option(FID::kBooklet);
    const DM::tagValueEnum keL = option(AID::kSelectBookletLayout);
    if (keB == FhV(FID::kBooklet, u"kvnd-111") && keL == FhV(AID::kSelectBookletLayout, u"kvnd-priv-ui-pre-imposed-by-app")) {
      writeOption(AID::kBookletFoldSelected, FhV(AID::kBookletFoldSelected, u"fold-on"));
      writeBoolean(AID::kBookletOn, false);
      resetSimpleFinishingFeatures(keB);
    } else {
      writeOption(AID::kBookletFoldSelected, FhV(AID::kBookletFoldSelected, u"fold-off"));
      if (keB == DM::VAL_UNSPECIFIED) {
        writeBoolean(AID::kBookletOn, false);
        writeBoolean(FID::kNone, true);
      } else if (keL == FhV(AID::kSelectBookletLayout, u"kvnd-priv-ui-imposed-by-driver")) {
        writeBoolean(AID::kBookletOn, true);
        resetSimpleFinishingFeatures(keB);
      } else {
        writeBoolean(AID::kBookletOn, false);
        resetSimpleFinishingFeatures(keB);
      }
    }
    syncPageLayoutWithBooklet();
    pruneBookletFoldFinishing();
  } else if (keFeature == AID::kPadPrinting) {
    updatePadPrinting();
  } else if (keFeature == AID::kFinishingProfiles) {
    const DM::tagValueEnum keConnection = option(AID::kDeviceConnection);
    if (keConnection != FhV(AID::kDeviceConnection, u"device-connection-connected") &&
        keConnection != FhV(AID::kDeviceConnection, u"device-connection-connected-with-data"))
      updateFinishingTemplateOptions();
  } else if (m_bSimpleFinishing) {
    if (keFeature == FID::kSimple) {
      applySimpleFinishingSelection();
    } else if (keFeature == AID::kStaplePosition || keFeature == FID::kSimpleStaple || keFeature == FID::kHolePunch ||
               keFeature == FID::kZFold) {
      updateSimpleFinishingSelection();
    } else if (keFeature == FID::kFold) {
      pruneBookletFoldFinishing();
      m_bMultipleFinishingSelected = false;
      updateSimpleFinishingSelection();
    }
  }
}

void UIFinishingHandler::applySimpleFinishingSelection() {
  if (!m_bSimpleFinishing || !m_bFinisherSupportsStaple) return;
  DataModelFeatureServices* po = services();
  if (po == nullptr) return;
  m_bMultipleFinishingSelected = false;
  const DM::tagValueEnum keMenu = option(FID::kSimple);
  static constexpr DM::tagValueEnum keU = DM::VAL_UNSPECIFIED;
  const auto kfnClearRest = [this](bool fPosition, bool fStaple, bool fPunch, bool fFolds) {
    if (fPosition) setOptionIfSupported(AID::kStaplePosition, keU);
    if (fStaple) setOptionIfSupported(FID::kSimpleStaple, keU);
    if (fPunch) setOptionIfSupported(FID::kHolePunch, keU);
    if (fFolds) {
      setOptionIfSupported(FID::kZFold, keU);
      setOptionIfSupported(FID::kFold, keU);
    }
  };
  const auto kfnIs = [keMenu](std::initializer_list<const char16_t*> il) {
    for (const char16_t* p : il)
      if (keMenu == FhMenu(p)) return true;
    return false;
  };
  if (keMenu == keU) {
    bool fPrivBooklet = false;
    po->GetBooleanFeature(SettingIdentifier(AID::kPrivBooklet)).GetValue(fPrivBooklet, DM::E_UNSUPPORTED_OK);
    if (!fPrivBooklet) setOptionIfSupported(FID::kBooklet, keU);
    kfnClearRest(true, true, true, true);
    writeBoolean(FID::kNone, true);
    ListOfValuesRef oList = po->GetListOfValues(SettingIdentifier(FID::kFinishings));
    if (oList.IsSpecified() && oList.GetNumItems() > 1) {
      for (unsigned int ui = oList.GetNumItems(); ui > 0; --ui) oList.DeleteItem(ui - 1);
      oList.GetOptionFeature(0).SetValue(ValueId(FhV(FID::kFinishings, u"3")), true, false);
    }
  } else if (kfnIs({u"kvnd-20", u"kvnd-28", u"kvnd-2000", u"kvnd-259", u"kvnd-263"})) {
    clearBookletSelection();
    setOptionIfSupported(AID::kStaplePosition, keU);
    const CXString kcsKeyword = ValueId(keMenu).GetValueName();
    setOptionIfSupported(FID::kSimpleStaple, FhV(FID::kSimpleStaple, kcsKeyword.GetLpcwstr()));
    kfnClearRest(false, false, true, true);
  } else if (kfnIs({u"kvnd-2001", u"kvnd-advanced-stapling"})) {
    clearBookletSelection();
    setOptionIfSupported(FID::kSimpleStaple,
                         FhV(FID::kSimpleStaple, keMenu == FhMenu(u"kvnd-2001") ? u"kvnd-2001" : u"kvnd-2002"));
    kfnClearRest(false, false, true, true);
  } else if (kfnIs({u"kvnd-90", u"kvnd-91", u"kvnd-92", u"kvnd-holepunch-on"})) {
    clearBookletSelection();
    kfnClearRest(true, true, false, false);
    const CXString kcsKeyword = ValueId(keMenu).GetValueName();
    setOptionIfSupported(FID::kHolePunch, FhV(FID::kHolePunch, kcsKeyword.GetLpcwstr()));
    kfnClearRest(false, false, false, true);
  } else if (keMenu == FhMenu(u"kvnd-fin-other")) {
    kfnClearRest(true, true, true, true);
  } else if (keMenu == FhMenu(u"254")) {
    clearBookletSelection();
    kfnClearRest(true, true, true, true);
    writeBoolean(FID::kNone, false);
  } else if (keMenu == FhMenu(u"kvnd-folding")) {
    clearBookletSelection();
    kfnClearRest(true, true, true, false);
  } else if (keMenu == FhMenu(u"kvnd-multiple-finishing")) {
    clearBookletSelection();
    m_bMultipleFinishingSelected = true;
    if (capabilitiesSupport(FID::kFold)) {
      suspend(FID::kFold);
      if (capabilitiesSupport(FID::kZFold)) {
        suspend(FID::kZFold);
        const DM::tagValueEnum keFold = option(FID::kFold);
        if (FhIsZFold(keFold)) {
          setOptionIfSupported(FID::kZFold, keFold);
        } else {
          setOptionIfSupported(FID::kFold, keU);
          setOptionIfSupported(FID::kZFold, keU);
        }
        resume(FID::kZFold);
      } else {
        setOptionIfSupported(FID::kFold, keU);
      }
      resume(FID::kFold);
    }
    updateSimpleFinishingSelection();
  }
}

void UIFinishingHandler::updateSimpleFinishingSelection() {
  if (!m_bSimpleFinishing || !m_bFinisherSupportsStaple || services() == nullptr) return;
  if (option(FID::kSimple) == FhMenu(u"254")) return;
  DataModelFeatureServices* po = services();
  const DM::tagValueEnum keU = DM::VAL_UNSPECIFIED;
  suspend(FID::kSimple);
  const bool kfZs = capabilitiesSupport(FID::kZFold);
  const DM::tagValueEnum keFold = option(FID::kFold);
  if (!m_bMultipleFinishingSelected) {
    if (keFold != keU && !FhIsZFold(keFold)) {
      setOptionIfSupported(FID::kSimple, FhMenu(u"kvnd-folding"));
      resume(FID::kSimple);
      return;
    }
    bool fHalfSheet = false;
    po->GetBooleanFeature(SettingIdentifier(AID::kZFoldHalfSheetEnabled)).GetValue(fHalfSheet, DM::E_UNSUPPORTED_OK);
    if (kfZs) {
      suspend(FID::kZFold);
      setOptionIfSupported(FID::kZFold, fHalfSheet ? keFold : keU);
      resume(FID::kZFold);
    }
  }
  const DM::tagValueEnum keZ = kfZs ? option(FID::kZFold) : keU;
  const bool kfSs = capabilitiesSupport(FID::kSimpleStaple);
  const bool kfPs = capabilitiesSupport(FID::kHolePunch);
  const DM::tagValueEnum keSt = kfSs ? option(FID::kSimpleStaple) : keU;
  const DM::tagValueEnum kePu = kfPs ? option(FID::kHolePunch) : keU;
  const bool kfS = keSt != keU, kfP = kePu != keU, kfZ = keZ != keU;
  if (!kfSs) {
    setOptionIfSupported(FID::kSimple, keU);
    writeBoolean(FID::kNone, true);
    resume(FID::kSimple);
    return;
  }
  const DM::tagValueEnum keMultiple = FhMenu(u"kvnd-multiple-finishing");
  const DM::tagValueEnum keFolding = FhMenu(u"kvnd-folding");
  DM::tagValueEnum eTarget = keU;
  // The fold follows the z-fold only where the capabilities know both.
  const auto kfnFold = [this](DM::tagValueEnum e) { setOptionIfSupported(FID::kFold, e); };
  if (kfPs && kfZs) {
    suspend(FID::kFold);
    if ((kfS && kfP) || (kfS && kfZ) || (kfP && kfZ)) {
      kfnFold(keZ);
      eTarget = keMultiple;
    } else if (kfS) {
      kfnFold(keU);
      eTarget = getSimpleFinishingValue(keSt);
    } else if (kfP) {
      kfnFold(keU);
      eTarget = getSimpleFinishingValue(kePu);
    } else if (kfZ) {
      kfnFold(keZ);
      eTarget = keFolding;
    } else {
      kfnFold(keU);
    }
    resume(FID::kFold);
  } else if (kfPs) {
    eTarget = kfS && kfP ? keMultiple : kfS ? getSimpleFinishingValue(keSt) : kfP ? getSimpleFinishingValue(kePu) : keU;
  } else if (kfZs) {
    suspend(FID::kFold);
    if (kfS && kfZ) {
      eTarget = keMultiple;
    } else if (kfS) {
      kfnFold(keU);
      eTarget = getSimpleFinishingValue(keSt);
    } else if (kfZ) {
      kfnFold(keZ);
      eTarget = keFolding;
    } else {
      kfnFold(keU);
    }
    resume(FID::kFold);
  } else {
    eTarget = getSimpleFinishingValue(keSt);
  }
  if (eTarget == keMultiple) m_bMultipleFinishingSelected = true;
  setOptionIfSupported(FID::kSimple, eTarget);
  if (eTarget == keU) writeBoolean(FID::kNone, true);
  resume(FID::kSimple);
}

DM::tagValueEnum UIFinishingHandler::getSimpleFinishingValue(DM::tagValueEnum eValue) {
  if (!m_bSimpleFinishing || eValue == DM::VAL_UNSPECIFIED) return DM::VAL_UNSPECIFIED;
  for (const char16_t* psz : {u"kvnd-20", u"kvnd-28", u"kvnd-2000", u"kvnd-2001", u"kvnd-259", u"kvnd-263"})
    if (eValue == FhV(FID::kSimpleStaple, psz)) return FhMenu(psz);
  for (const char16_t* psz : {u"kvnd-90", u"kvnd-91", u"kvnd-92", u"kvnd-holepunch-on"})
    if (eValue == FhV(FID::kHolePunch, psz)) return FhMenu(psz);
  if (eValue == FhV(FID::kSimpleStaple, u"kvnd-2002") && capabilitiesSupport(AID::kStaplePosition)) {
    const DM::tagValueEnum keP = option(AID::kStaplePosition);
    if (keP == FhV(AID::kStaplePosition, u"kvnd-staple-position-front") ||
        keP == FhV(AID::kStaplePosition, u"kvnd-staple-position-rear"))
      return FhMenu(u"kvnd-advanced-stapling");
  }
  return DM::VAL_UNSPECIFIED;
}

void UIFinishingHandler::resetSimpleFinishingFeatures(DM::tagValueEnum eBooklet) {
  if (!m_bSimpleFinishing || services() == nullptr) return;
  const DM::tagFeatureEnum kae[] = {FID::kSimple, AID::kStaplePosition, FID::kSimpleStaple, FID::kHolePunch, FID::kZFold,
                                    FID::kFold};
  for (DM::tagFeatureEnum e : kae) suspend(e);
  for (size_t i = 1; i < 6; ++i) setOptionIfSupported(kae[i], DM::VAL_UNSPECIFIED);
  writeOption(FID::kSimple, FhMenu(u"kvnd-fin-other"));
  if (eBooklet == FhV(FID::kBooklet, u"kvnd-booklet-layout")) writeBoolean(FID::kNone, true);
  writeBoolean(AID::kPrivBooklet, false);
  for (DM::tagFeatureEnum e : kae) resume(e);
}

void UIFinishingHandler::syncPageLayoutWithBooklet() {
  DataModelFeatureServices* po = services();
  if (po == nullptr || !supported(AID::kPageLayout) || option(AID::kPageLayout) != DM::VAL_UNSPECIFIED) return;
  bool fNoBooklet = false;
  if (supported(FID::kBooklet)) {
    fNoBooklet = option(FID::kBooklet) == DM::VAL_UNSPECIFIED;
  } else if (supported(AID::kBookletOn)) {
    bool f = true;
    fNoBooklet = po->GetBooleanFeature(SettingIdentifier(AID::kBookletOn)).GetValue(f, DM::E_UNSUPPORTED_OK) && !f;
  }
  if (fNoBooklet) writeOption(AID::kPageLayout, FhV(AID::kPageLayout, u"1-up"));
}

void UIFinishingHandler::clearBookletSelection() {
  if (!m_bSimpleFinishing || services() == nullptr) return;
  if (supported(FID::kBooklet))
    setOptionIfSupported(FID::kBooklet, DM::VAL_UNSPECIFIED);
  else if (supported(AID::kBookletOn))
    writeBoolean(AID::kBookletOn, false);
}

void UIFinishingHandler::pruneBookletFoldFinishing() {
  DataModelFeatureServices* po = services();
  if (!m_bSimpleFinishing || po == nullptr || m_pFinishingCapabilityManager == nullptr) return;
  if (m_pFinishingCapabilityManager->isFeatureSupported(AID::kSquareFoldType)) return;
  if (option(FID::kBooklet) == FhV(FID::kBooklet, u"kvnd-111") ||
      option(FID::kFold) == FhV(FID::kFold, u"kvnd-bifold-multi-staple"))
    return;
  ListOfValuesRef oList = po->GetListOfValues(SettingIdentifier(FID::kFinishings));
  const unsigned int kuiItems = oList.GetNumItems();
  if (!oList.IsSpecified() || kuiItems == 0) return;
  const DM::tagValueEnum ke111 = FhV(FID::kFinishings, u"111");
  for (unsigned int ui = kuiItems; ui > 0; --ui) {
    if (oList.GetOptionFeature(ui - 1).GetValue().GetValueEnum() != ke111) continue;
    oList.DeleteItem(ui - 1);
    if (kuiItems == 1) oList.GetOptionFeature(0).SetValue(ValueId(FhV(FID::kFinishings, u"3")), true, false);
    return;
  }
}

void UIFinishingHandler::updateFinishingOptionEnabledFlags(DM::tagFeatureEnum eFeature) {
  DataModelFeatureServices* po = services();
  if (!m_bSimpleFinishing || !m_bFinisherSupportsStaple || po == nullptr || !capabilitiesSupport(eFeature)) return;
  const OdqUniquePtr<CapabilitiesNode> kapoNode = po->GetOptionFeature(SettingIdentifier(eFeature)).GetCapabilities();
  const auto* kpoOptions = dynamic_cast<const OptionCapability*>(kapoNode.get());
  if (kpoOptions == nullptr) return;
  const struct {
    DM::tagFeatureEnum eOption;
    const char16_t* psz;
    int iFlag;
  } kaFlags[] = {
      {FID::kSimpleStaple, u"kvnd-20", 2385},  {FID::kSimpleStaple, u"kvnd-28", 2386},
      {FID::kSimpleStaple, u"kvnd-2000", 2387}, {FID::kSimpleStaple, u"kvnd-2001", 2388},
      {FID::kSimpleStaple, u"kvnd-259", 2453}, {FID::kSimpleStaple, u"kvnd-263", 2454},
      {FID::kHolePunch, u"kvnd-90", 2389},     {FID::kHolePunch, u"kvnd-91", 2390},
      {FID::kHolePunch, u"kvnd-92", 2391},     {FID::kHolePunch, u"kvnd-holepunch-on", 2392},
      {FID::kFold, u"kvnd-1008", 2395},        {FID::kFold, u"kvnd-1011", 2395},
      {FID::kFold, u"kvnd-z-fold-on", 2395},
  };
  for (int i = 0; i < kpoOptions->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = kpoOptions->GetOptionWithState(static_cast<unsigned int>(i));
    const DM::tagValueEnum keValue = kro.GetValueId().GetValueEnum();
    for (const auto& kroFlag : kaFlags)
      if (keValue == FhV(kroFlag.eOption, kroFlag.psz)) {
        writeBoolean(static_cast<DM::tagFeatureEnum>(kroFlag.iFlag), !kro.GetInterpretedState().IsDisabled());
        break;
      }
  }
}

void UIFinishingHandler::updatePadPrinting() {
  DataModelFeatureServices* po = services();
  if (po == nullptr) return;
  if (!po->GetListOfFeatures(SettingIdentifier(AID::kPadPrinting)).IsSpecified()) {
    writeOption(AID::kPadPrintStatus, FhV(AID::kPadPrintStatus, u"kvnd-priv-ui-pad-print-disabled"));
    return;
  }
  writeOption(AID::kPadPrintStatus, FhV(AID::kPadPrintStatus, u"kvnd-priv-ui-pad-print-enabled"));
  int iCopies = 0;
  if (!po->GetIntegerFeature(SettingIdentifier(AID::kCopies)).GetValue(iCopies, DM::E_UNSUPPORTED_OK)) return;
  const SettingIdentifier koSheets(AID::kPadPrinting, AID::kSheetsPerPad);
  const SettingIdentifier koPads(AID::kPadPrinting, AID::kNumberOfPads);
  IntegerFeatureRef oSheets = po->GetIntegerFeature(koSheets);
  int iSheets = 1;
  // A count below 1 or none counts as 1: no division by zero.
  if (!oSheets.GetValue(iSheets, DM::E_UNSUPPORTED_OK) || iSheets < 1) iSheets = 1;
  int iPads = iCopies / iSheets;
  if (iPads == 0) iPads = 1;
  IntegerFeatureRef oPads = po->GetIntegerFeature(koPads);
  oPads.SetValue(iPads);
  if (oSheets.IsSpecified()) writeBoolean(AID::kPadSheetNumberPrinterDefaultCheck, false);
  if (oPads.IsSpecified()) writeBoolean(AID::kPadPrinterDefaultCheck, false);
}

void UIFinishingHandler::updateFinishingTemplateOptions() {
  DataModelFeatureServices* po = services();
  if (po == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const ListOfValuesRef koProfiles = po->GetListOfValues(SettingIdentifier(AID::kFinishingProfiles));
  const unsigned int kuiItems = koProfiles.GetNumItems();
  const SettingIdentifier koTemplate(AID::kFinishingsCol, AID::kFinishingTemplate);
  std::vector<ValueId> vCurrent;
  roCaps.GetSupportedValues(koTemplate, vCurrent);
  if (vCurrent.size() > 1) roCaps.RemoveOptionsCapability(koTemplate, vCurrent);
  std::vector<ValueId> vProfiles;
  for (unsigned int ui = 0; ui < kuiItems; ++ui) vProfiles.push_back(koProfiles.GetOptionFeature(ui).GetValue());
  roCaps.AddOptionsCapability(koTemplate, vProfiles, true);
}

void UIFinishingHandler::initializeFromFinisher() {
  DataModelFeatureServices* po = services();
  if (po == nullptr) return;
  const DM::tagValueEnum keUnit =
      po->GetOptionFeature(SettingIdentifier(FID::kInstalledOptions, FID::kOutputDeliveryUnit)).GetValue().GetValueEnum();
  if (m_pFinishingCapabilityManager != nullptr && m_pFinishingCapabilityManager->getFinisherDatabase() != nullptr)
    if (const FinisherDBEntry* kpo = m_pFinishingCapabilityManager->getFinisherDatabase()->getFinisher(keUnit))
      m_bFinisherSupportsStaple = kpo->doesSupportStaple();
  writeOption(AID::kDeviceStaple,
              FhV(AID::kDeviceStaple, m_bFinisherSupportsStaple ? u"stapling-capable" : u"not-stapling-capable"));
  if (!m_bSimpleFinishing) {
    if (m_pProductData == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) return;
    ProductData oProduct(m_pProductData->GetAssociatedPrinterHandle(), CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
    CXString csId = oProduct.GetPrinterProductUniqueId();
    csId.MakeUpper();
    const DM::tagValueEnum keFamily = option(AID::kControllerFamily);
    if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_MOBILE_DRIVER_FINISHING, csId) &&
        keFamily != FhV(AID::kControllerFamily, u"kvnd-quillon") && !m_bFinisherSupportsStaple)
      m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().RemoveFeatureCapability(SettingIdentifier(FID::k1Staple));
  } else if (m_bFinisherSupportsStaple) {
    for (DM::tagFeatureEnum e : {FID::kSimpleStaple, FID::kHolePunch, FID::kFold}) updateFinishingOptionEnabledFlags(e);
  }
}

UIFinishingCapabilityManager* UIFinishingHandlerCreateSimpleManager(ProductData* pProductData) {
  return new UISimpleFinishingCapabilityManager(pProductData);
}
