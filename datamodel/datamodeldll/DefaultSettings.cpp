#include "DefaultSettings.h"

#include <memory>

#include "AttributeFilter.h"
#include "AttributeValue.h"
#include "BasicExecutionContext.h"
#include "CapabilityAndDefaultReferenceContextGenerator.h"
#include "ExecutionContextLifetime.h"
#include "IAttributeFilterCreator.h"
#include "OrdanAssert.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsImporter.h"

DefaultSettings::DefaultSettings(Settings& roStandardDefaults, Settings& roOverriddenDefaults,
                                 Settings& roSupplementalDefaults, Settings& roPrinterDefaults)
    : m_eCurrentDefaultSettings(DEFAULT_SETTINGS_STANDARD),
      m_fModelPopulated(false),
      m_fOverriddenDefaultsCompleted(false),
      m_poStandardDefaults(&roStandardDefaults),
      m_poOverriddenDefaults(&roOverriddenDefaults),
      m_poSupplementalDefaults(&roSupplementalDefaults),
      m_poPrinterDefaults(&roPrinterDefaults),
      m_eOverriddenDefaultsParticipation(DataModelIds::FPE_ALL_FEATURES) {}

DefaultSettings::~DefaultSettings() = default;

Settings& DefaultSettings::GetSettings(DefaultSettings::DefaultSettingsEnum eDefaultSettings) {
  switch (eDefaultSettings) {
    case DEFAULT_SETTINGS_ACTIVE:
      if (m_eCurrentDefaultSettings == DEFAULT_SETTINGS_ACTIVE) {
        X_ASSERT(false,
                 u"It never makes sense for m_eCurrentDefaultSettings to be DEFAULT_SETTINGS_ACTIVE! The whole idea is "
                 u"to be specific about WHICH Default Settings are active. Returning the Standard Defaults, instead.");
        return *m_poStandardDefaults;
      }
      return GetSettings(m_eCurrentDefaultSettings);
    case DEFAULT_SETTINGS_STANDARD:
      return *m_poStandardDefaults;
    case DEFAULT_SETTINGS_OVERRIDDEN:
      return *m_poOverriddenDefaults;
    case DEFAULT_SETTINGS_SUPPLEMENTAL:
      return *m_poSupplementalDefaults;
    case DEFAULT_SETTINGS_PRINTER:
      return *m_poPrinterDefaults;
  }
  X_UNREACHABLE(u"Unrecognized DefaultSettingsType of %ld (0x%lx). Returning the Standard Defaults, instead.",
                static_cast<LONG>(eDefaultSettings), static_cast<DWORD>(eDefaultSettings));
  return *m_poStandardDefaults;
}

const Settings& DefaultSettings::GetSettings(DefaultSettings::DefaultSettingsEnum eDefaultSettings) const {
  return const_cast<DefaultSettings*>(this)->GetSettings(eDefaultSettings);
}

CXString DefaultSettings::GetDebugDisplayString(DefaultSettings::DefaultSettingsType eDefaultSettingsType) {
  switch (eDefaultSettingsType) {
    case DEFAULT_SETTINGS_ACTIVE:
      return CXString(u"DEFAULT_SETTINGS_ACTIVE");
    case DEFAULT_SETTINGS_STANDARD:
      return CXString(u"DEFAULT_SETTINGS_STANDARD");
    case DEFAULT_SETTINGS_OVERRIDDEN:
      return CXString(u"DEFAULT_SETTINGS_OVERRIDDEN");
    case DEFAULT_SETTINGS_SUPPLEMENTAL:
      return CXString(u"DEFAULT_SETTINGS_SUPPLEMENTAL");
    case DEFAULT_SETTINGS_PRINTER:
      return CXString(u"DEFAULT_SETTINGS_PRINTER");
  }
  X_UNREACHABLE(u"Unrecognized DefaultSettingsType of %ld (0x%lx). You may need to update GetDebugDisplayString() with "
                u"a recently added derived class enum type.",
                static_cast<LONG>(eDefaultSettingsType), static_cast<DWORD>(eDefaultSettingsType));
  return CXString(u"UNKNOWN!");
}

bool DefaultSettings::SwitchTheActiveDefaults(DefaultSettingsEnum eNewDefaultSettings) {
  if (eNewDefaultSettings == DEFAULT_SETTINGS_ACTIVE) {
    X_ASSERT(false,
             u"It doesn't make sense to call this method with DEFAULT_SETTINGS_ACTIVE! The whole idea is to be specific "
             u"about WHICH Default Settings are active. Ignoring this call.");
    return false;
  }
  if (eNewDefaultSettings == DEFAULT_SETTINGS_SUPPLEMENTAL || eNewDefaultSettings == DEFAULT_SETTINGS_PRINTER) {
    X_ASSERT(false,
             u"Caller requested %s. It doesn't make sense to call this method with DEFAULT_SETTINGS_SUPPLEMENTAL or "
             u"DEFAULT_SETTINGS_PRINTER! Ignoring this call.",
             GetDebugDisplayString(eNewDefaultSettings).GetLpcwstr());
    return false;
  }
  if (eNewDefaultSettings == m_eCurrentDefaultSettings) return false;
  SettingsContext& roOld = GetSettings(m_eCurrentDefaultSettings).GetSettingsContext();
  SettingsContext& roNew = GetSettings(eNewDefaultSettings).GetSettingsContext();
  m_eCurrentDefaultSettings = eNewDefaultSettings;
  roNew.SetInactive(false);
  roNew.SetReadOnly(false);
  // The supported-feature notifications follow the active defaults.
  if (roOld.m_poSupportedFeatureNotificationManager != nullptr)
    roNew.m_poSupportedFeatureNotificationManager = roOld.m_poSupportedFeatureNotificationManager;
  return true;
}

void DefaultSettings::PostProcessActiveDefaultsChange(bool fImported) {
  if (!m_fModelPopulated) return;
  if (m_eCurrentDefaultSettings == DEFAULT_SETTINGS_OVERRIDDEN) {
    m_poStandardDefaults->GetSettingsContext().SetReadOnly(true);
    if (!m_fOverriddenDefaultsCompleted && m_eOverriddenDefaultsParticipation != DataModelIds::FPE_ALL_FEATURES) {
      ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
          ECIE_MERGE_FACTORY_DEFAULTS_INTO_OVERRIDDEN_DEFAULTS, CXString(__FILE__),
          CXString(u"DefaultSettings::PostProcessActiveDefaultsChange"), static_cast<DWORD>(__LINE__), false,
          CXString()));
      // The features the overridden defaults were not filled with.
      IAttributeFilterCreator* poCreator = m_poOverriddenDefaults->GetSettingsContext().m_poAttributeFilterCreator;
      OdqUniquePtr<AttributeFilter> apoFilter;
      if (poCreator != nullptr)
        apoFilter = poCreator->CreateAttributeFilter(m_eOverriddenDefaultsParticipation, DataModelIds::IOECONTEXT_EXCLUSIVE,
                                                     DataModelIds::IOEFE_EXCLUSIVE);
      SettingsImporter(std::move(apoFilter), *m_poOverriddenDefaults).ImportSettings(*m_poStandardDefaults);
      m_fOverriddenDefaultsCompleted = true;
      return;
    }
  } else if (m_eCurrentDefaultSettings == DEFAULT_SETTINGS_STANDARD) {
    m_poOverriddenDefaults->GetSettingsContext().SetReadOnly(true);
  } else {
    X_ASSERT((DEFAULT_SETTINGS_STANDARD == m_eCurrentDefaultSettings));
    m_poOverriddenDefaults->GetSettingsContext().SetReadOnly(true);
  }
  if (!fImported)
    X_UNREACHABLE(u"Active Defaults were switched without requiring an import operation. Need to send notifications "
                  u"for all supported features, but this hasn't been implemented, yet. Please contact Selvo if you see "
                  u"this message.");
}

void DefaultSettings::SetActiveDefaults(DefaultSettingsEnum eNewDefaultSettings, bool fImported) {
  if (SwitchTheActiveDefaults(eNewDefaultSettings)) PostProcessActiveDefaultsChange(fImported);
}

OdqUniquePtr<AttributeValue> DefaultSettings::GetDefaultValueAndSource(const SettingIdentifier& kroSetting,
                                                                       DefaultSettingsEnum& reSource) const {
  Settings::SettingsStateEnum eState;
  OdqUniquePtr<AttributeValue> apoValue = GetSettings(m_eCurrentDefaultSettings).GetValue(kroSetting, eState);
  if (apoValue) {
    reSource = m_eCurrentDefaultSettings;
    if (apoValue->IsSpecified()) return apoValue;
  }
  if (m_eCurrentDefaultSettings == DEFAULT_SETTINGS_OVERRIDDEN) {
    OdqUniquePtr<AttributeValue> apoStandard = m_poStandardDefaults->GetValue(kroSetting, eState);
    if (apoStandard) {
      if (!apoValue) {
        apoValue = std::move(apoStandard);
        reSource = DEFAULT_SETTINGS_STANDARD;
      } else if (apoStandard->IsSpecified()) {
        // A fall-back under unspecified overridden defaults.
        apoStandard->SetIsSpecified(false);
        apoValue = std::move(apoStandard);
        reSource = DEFAULT_SETTINGS_STANDARD;
      }
    }
  }
  if (apoValue) return apoValue;
  const DefaultSettingsEnum kaeLast[] = {DEFAULT_SETTINGS_SUPPLEMENTAL, DEFAULT_SETTINGS_PRINTER};
  for (DefaultSettingsEnum e : kaeLast) {
    apoValue = GetSettings(e).GetValue(kroSetting, eState);
    if (apoValue) {
      apoValue->SetIsSpecified(false);
      reSource = e;
      return apoValue;
    }
  }
  return apoValue;
}

OdqUniquePtr<AttributeValue> DefaultSettings::GetFeatureDefaultAttributeValue(
    const SettingIdentifier& kroSetting, DefaultSettingsEnum& reSource,
    OdqUniquePtr<SettingIdentifier>& rupoFoundAt) const {
  OdqUniquePtr<AttributeValue> apoResult;
  DefaultSettingsEnum eResultSource = DEFAULT_SETTINGS_STANDARD;
  SettingIdentifier oResultAt;
  // At most one fall-back waits for a better value of its group.
  OdqUniquePtr<AttributeValue> apoDeferred;
  DefaultSettingsEnum eDeferredSource = DEFAULT_SETTINGS_STANDARD;
  SettingIdentifier oDeferredAt;
  bool fRelaxed = false;
  const auto TakeDeferred = [&]() {
    apoResult = std::move(apoDeferred);
    eResultSource = eDeferredSource;
    oResultAt = oDeferredAt;
  };

  CapabilityAndDefaultReferenceContextGenerator oGenerator(kroSetting, false);
  SettingIdentifier oCurrent(kroSetting);
  bool fOpensGroup = true;
  for (;;) {
    DefaultSettingsEnum eSource = DEFAULT_SETTINGS_STANDARD;
    OdqUniquePtr<AttributeValue> apoValue = GetDefaultValueAndSource(oCurrent, eSource);
    if (apoValue) {
      const bool fFallBack = eSource == DEFAULT_SETTINGS_SUPPLEMENTAL || eSource == DEFAULT_SETTINGS_PRINTER ||
                             (eSource == DEFAULT_SETTINGS_STANDARD &&
                              m_eCurrentDefaultSettings == DEFAULT_SETTINGS_OVERRIDDEN);
      if (fOpensGroup && fFallBack && !apoValue->IsSpecified() && !fRelaxed) {
        apoDeferred = std::move(apoValue);
        eDeferredSource = eSource;
        oDeferredAt = oCurrent;
      } else if (!apoDeferred ||
                 (apoValue->IsSpecified() && !apoDeferred->IsSpecified()) ||
                 (apoValue->IsSpecified() == apoDeferred->IsSpecified() && eSource < eDeferredSource)) {
        apoResult = std::move(apoValue);
        eResultSource = eSource;
        oResultAt = oCurrent;
        break;
      }
    } else if (!fOpensGroup) {
      if (apoDeferred) {
        TakeDeferred();
        break;
      }
      fRelaxed = true;
    }

    if (!oGenerator.MoreContextsAvailable()) {
      if (apoDeferred) TakeDeferred();
      break;
    }
    const OdqUniquePtr<SettingIdentifier> upoNextContext = oGenerator.GenerateNextReferenceContext();
    X_ASSERT((upoNextContext->IsFeatureIdentifier()));
    if (!upoNextContext->IsFeatureIdentifier()) break;
    fOpensGroup = oGenerator.WasLastContextUnconverted();
    if (fOpensGroup) {
      if (apoDeferred) {
        TakeDeferred();
        break;
      }
      fRelaxed = true;
    } else if (kroSetting.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES &&
               kroSetting.GetSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES &&
               !kroSetting.IsLeafAListOfValuesItemId()) {
      // A list of collections is not taken from a variation of its context.
      break;
    }
    oCurrent = *upoNextContext;
  }
  if (!apoResult) return apoResult;
  if (fRelaxed) apoResult->SetIsSpecified(false);
  reSource = eResultSource;
  rupoFoundAt.reset(new SettingIdentifier(oResultAt));
  return apoResult;
}
