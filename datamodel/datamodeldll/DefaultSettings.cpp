/*
 * Directs reads and writes of default values by one member, the kind now active. Filling the
 * overridden defaults runs in a fixed order: switch the active kind, note which features take
 * part, write the values, then post-process, which reads that note to decide what the standard
 * defaults still have to supply. A refused switch ends the sequence before a value is written.
 * Lookups work in two layers: one asks the kinds about a single identifier, the other repeats that
 * along a chain of reference contexts and weighs the answers.
 */
#include "DefaultSettings.h"

#include <memory>
#include <vector>

#include "AttributeBytesListTranslator.h"
#include "AttributeFilter.h"
#include "AttributeValue.h"
#include "BasicExecutionContext.h"
#include "CapabilityAndDefaultReferenceContextGenerator.h"
#include "DataModelFeatureServices.h"
#include "ExecutionContextLifetime.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "OrdanAssert.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsImporter.h"
#include "SettingsInstanceId.h"
#include "SupportedFeatureNotificationManager.h"

namespace {

namespace DM = DataModelIds;

// The standard and overridden defaults take a missing setting's default
// from the model; the supplemental and printer defaults do not.
SettingsContext DefaultsContext(DM::SettingsEnum eInstance, IDefaultSettings::DefaultSettingsEnum eKind,
                                bool fWithDefaultValues, DataModelFeatureServices& roFeatureServices,
                                UpgradeServices& roUpgradeServices, const FeaturePolicies& kroFeaturePolicies,
                                FeatureChangeObserverManager& roFeatureChanges, EventObserverManager& roEvents) {
  // The feature services go in at two places. The first is the same for the four instances; the
  // second is null when fWithDefaultValues is false, and that null is the only difference the flag
  // makes.
  return SettingsContext(SettingsInstanceId(eInstance), roFeatureChanges, roEvents, &roUpgradeServices, false, false,
                         &roFeatureServices, nullptr, fWithDefaultValues ? &roFeatureServices : nullptr,
                         &kroFeaturePolicies, true, DM::IOECONTEXT_INCLUSIVE, eKind);
}

}  // namespace

// The standard and overridden defaults are built with the same instance id, SETTINGS_DEFAULT, and
// differ in the kind passed last, so the id alone does not tell them apart. The participation
// starts at FPE_ALL_FEATURES, which means that post-processing has nothing to complete until a
// caller names a narrower set.
DefaultSettings::DefaultSettings(DataModelFeatureServices& roFeatureServices, const FeaturePolicies& kroFeaturePolicies,
                                 FeatureChangeObserverManager& roFeatureChangeObserverManager,
                                 EventObserverManager& roEventObserverManager)
    : m_roFeatureServices(roFeatureServices),
      m_eCurrentDefaultSettings(DEFAULT_SETTINGS_STANDARD),
      m_fModelPopulated(false),
      m_fOverriddenDefaultsCompleted(false),
      m_oStandardDefaults(DefaultsContext(DM::SETTINGS_DEFAULT, DEFAULT_SETTINGS_STANDARD, true, roFeatureServices,
                                          roFeatureServices.GetUpgradeServicesRef(), kroFeaturePolicies,
                                          roFeatureChangeObserverManager, roEventObserverManager)),
      m_oOverriddenDefaults(DefaultsContext(DM::SETTINGS_DEFAULT, DEFAULT_SETTINGS_OVERRIDDEN, true, roFeatureServices,
                                            roFeatureServices.GetUpgradeServicesRef(), kroFeaturePolicies,
                                            roFeatureChangeObserverManager, roEventObserverManager)),
      m_oSupplementalDefaults(DefaultsContext(DM::SETTINGS_SUPPLEMENTAL_DEFAULT, DEFAULT_SETTINGS_SUPPLEMENTAL, false,
                                              roFeatureServices, roFeatureServices.GetUpgradeServicesRef(),
                                              kroFeaturePolicies, roFeatureChangeObserverManager,
                                              roEventObserverManager)),
      m_oPrinterDefaults(DefaultsContext(DM::SETTINGS_PRINTER_DEFAULT, DEFAULT_SETTINGS_PRINTER, false,
                                         roFeatureServices, roFeatureServices.GetUpgradeServicesRef(),
                                         kroFeaturePolicies, roFeatureChangeObserverManager, roEventObserverManager)),
      m_eOverriddenDefaultsParticipation(DM::FPE_ALL_FEATURES) {
  // Unusable until their first activation.
  m_oOverriddenDefaults.GetSettingsContext().SetInactive(true);
}

// The members go in reverse order: printer, supplemental, overridden, standard.
DefaultSettings::~DefaultSettings() = default;

// DEFAULT_SETTINGS_ACTIVE is resolved by one further call with the kind it stands for; the other
// kinds map straight to their member. The reference stays good as long as this object lives, since
// the instances are members.
Settings& DefaultSettings::GetSettings(DefaultSettings::DefaultSettingsEnum eDefaultSettings) {
  switch (eDefaultSettings) {
    case DEFAULT_SETTINGS_ACTIVE:
      // Without this test an active kind of DEFAULT_SETTINGS_ACTIVE would make the call below
      // repeat itself without end.
      if (m_eCurrentDefaultSettings == DEFAULT_SETTINGS_ACTIVE) {
        X_ASSERT(false,
                 u"It never makes sense for m_eCurrentDefaultSettings to be DEFAULT_SETTINGS_ACTIVE! The whole idea is "
                 u"to be specific about WHICH Default Settings are active. Returning the Standard Defaults, instead.");
        return m_oStandardDefaults;
      }
      return GetSettings(m_eCurrentDefaultSettings);
    case DEFAULT_SETTINGS_STANDARD:
      return m_oStandardDefaults;
    case DEFAULT_SETTINGS_OVERRIDDEN:
      return m_oOverriddenDefaults;
    case DEFAULT_SETTINGS_SUPPLEMENTAL:
      return m_oSupplementalDefaults;
    case DEFAULT_SETTINGS_PRINTER:
      return m_oPrinterDefaults;
  }
  // The switch has no default label, so a number outside the enumeration falls through to here and
  // still gets a usable instance.
  X_UNREACHABLE(u"Unrecognized DefaultSettingsType of %ld (0x%lx). Returning the Standard Defaults, instead.",
                static_cast<LONG>(eDefaultSettings), static_cast<DWORD>(eDefaultSettings));
  return m_oStandardDefaults;
}

// Casting const away lets both overloads share one mapping; the other overload only picks a member
// and changes none, so the object is not modified through this path.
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

// The return value tells the caller whether to go on: the methods that fill the overridden
// defaults stop on false. False covers both a refused kind and a kind that is already active, so
// it is not by itself a sign of an error.
bool DefaultSettings::SwitchTheActiveDefaults(DefaultSettingsEnum eNewDefaultSettings) {
  if (eNewDefaultSettings == DEFAULT_SETTINGS_ACTIVE) {
    X_ASSERT(false,
             u"It doesn't make sense to call this method with DEFAULT_SETTINGS_ACTIVE! The whole idea is to be specific "
             u"about WHICH Default Settings are active. Ignoring this call.");
    return false;
  }
  // Only the standard and the overridden defaults can be active: a number
  // from a damaged state block is refused like the last two kinds.
  if (eNewDefaultSettings != DEFAULT_SETTINGS_STANDARD && eNewDefaultSettings != DEFAULT_SETTINGS_OVERRIDDEN) {
    // The name lookup reports a number it does not know, so only the two known kinds are sent
    // there. Any other number is printed as digits, which keeps one bad call from raising two
    // reports.
    const bool fKnown =
        eNewDefaultSettings == DEFAULT_SETTINGS_SUPPLEMENTAL || eNewDefaultSettings == DEFAULT_SETTINGS_PRINTER;
    const CXString kcsRequested = fKnown ? GetDebugDisplayString(eNewDefaultSettings)
                                         : CXString::FormatString(u"%ld", static_cast<LONG>(eNewDefaultSettings));
    X_ASSERT(false,
             u"Caller requested %s. It doesn't make sense to call this method with DEFAULT_SETTINGS_SUPPLEMENTAL or "
             u"DEFAULT_SETTINGS_PRINTER! Ignoring this call.",
             kcsRequested.GetLpcwstr());
    return false;
  }
  // With the overridden defaults already active, a second request for them ends here, and the
  // callers then import or assign nothing.
  if (eNewDefaultSettings == m_eCurrentDefaultSettings) return false;
  // Read while the old kind is still the active one: after the assignment below, the same
  // expression would look at the new instance instead of the one that holds the manager now.
  SupportedFeatureNotificationManager* const kpoSupported =
      GetSettings(m_eCurrentDefaultSettings).GetSettingsContext().m_poSupportedFeatureNotificationManager;
  m_eCurrentDefaultSettings = eNewDefaultSettings;
  SettingsContext& roNew = GetSettings(eNewDefaultSettings).GetSettingsContext();
  // The constructor marks the overridden defaults inactive, and post-processing can have made
  // either kind read-only. Both marks must be gone before the caller starts to write values into
  // the new instance.
  roNew.SetInactive(false);
  roNew.SetReadOnly(false);
  // The supported-feature reports follow the active defaults; the old
  // instance keeps its reference.
  if (kpoSupported != nullptr) {
    // The lookup is by the id that the standard and overridden defaults share, and it can come
    // back null, in which case no instance is given the manager.
    if (Settings* poActive = kpoSupported->GetSpecifiedSettingsObject(SettingsInstanceId(DM::SETTINGS_DEFAULT)))
      poActive->GetSettingsContext().m_poSupportedFeatureNotificationManager = kpoSupported;
  }
  return true;
}

// Locks the kind that is not active and, at most once, fills the gaps in the overridden defaults.
// It works from the active kind and the stored participation, so both must be set before the call.
void DefaultSettings::PostProcessActiveDefaultsChange(bool fImported) {
  // Before population the standard defaults may still have to be written, so nothing is locked and
  // nothing is copied from them yet.
  if (!m_fModelPopulated) return;
  if (m_eCurrentDefaultSettings == DEFAULT_SETTINGS_OVERRIDDEN) {
    // Locking the standard defaults does not hinder the import below, which only reads from them.
    m_oStandardDefaults.GetSettingsContext().SetReadOnly(true);
    // With FPE_ALL_FEATURES there is no remainder to fetch and the completed flag stays false.
    // With a narrower participation the import runs once; the flag then keeps a later switch back
    // to the overridden defaults from writing the standard values over them again.
    if (!m_fOverriddenDefaultsCompleted && m_eOverriddenDefaultsParticipation != DataModelIds::FPE_ALL_FEATURES) {
      ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
          ECIE_MERGE_FACTORY_DEFAULTS_INTO_OVERRIDDEN_DEFAULTS, CXString(__FILE__),
          CXString(u"DefaultSettings::PostProcessActiveDefaultsChange"), static_cast<DWORD>(__LINE__), false,
          CXString()));
      // The features the overridden defaults were not filled with.
      SettingsImporter(m_roFeatureServices.CreateAttributeFilter(m_eOverriddenDefaultsParticipation,
                                                                DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_EXCLUSIVE),
                       m_oOverriddenDefaults)
          .ImportSettings(m_oStandardDefaults);
      m_fOverriddenDefaultsCompleted = true;
      // Values were just imported here, so fImported no longer matters and the check at the end is
      // passed over.
      return;
    }
  } else if (m_eCurrentDefaultSettings == DEFAULT_SETTINGS_STANDARD) {
    m_oOverriddenDefaults.GetSettingsContext().SetReadOnly(true);
  } else {
    // SwitchTheActiveDefaults stores only the standard or the overridden kind, so this branch is a
    // guard; it treats the model as if the standard defaults were active.
    X_ASSERT(DEFAULT_SETTINGS_STANDARD == m_eCurrentDefaultSettings);
    m_oOverriddenDefaults.GetSettingsContext().SetReadOnly(true);
  }
  if (!fImported)
    X_UNREACHABLE(u"Active Defaults were switched without requiring an import operation. Need to send notifications "
                  u"for all supported features, but this hasn't been implemented, yet. Please contact Selvo if you see "
                  u"this message.");
}

// A refused or needless switch skips the post-processing too, so the read-only marks stay as they
// were.
void DefaultSettings::SetActiveDefaults(DefaultSettingsEnum eNewDefaultSettings, bool fImported) {
  if (SwitchTheActiveDefaults(eNewDefaultSettings)) PostProcessActiveDefaultsChange(fImported);
}

ListOfFeaturesRef DefaultSettings::GetDefaultSettingsOfType(DefaultSettingsEnum eDefaultSettings) {
  return m_roFeatureServices.GetFeaturesFromSettings(GetSettings(eDefaultSettings));
}

// The switch comes first because it makes the overridden defaults writable. The participation is
// stored before the post-processing, which uses it to work out the features that the list did not
// cover and takes those from the standard defaults.
void DefaultSettings::ImportOverriddenDefaults(DM::FeaturesParticipatingInFormatEnum eParticipation,
                                               const AttributeBytesList& kroList) {
  if (!SwitchTheActiveDefaults(DEFAULT_SETTINGS_OVERRIDDEN)) return;
  m_eOverriddenDefaultsParticipation = eParticipation;
  const OdqUniquePtr<AttributeBytesListTranslator> kapoTranslator =
      m_roFeatureServices.GetAttributeBytesListTranslatorForDefaultSettings(eParticipation, DEFAULT_SETTINGS_OVERRIDDEN);
  // The list is read as internal data of the current version, with the replace action.
  kapoTranslator->ImportSettings(kroList, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                 AttributeTranslator::E_ACTION_REPLACE);
  PostProcessActiveDefaultsChange(true);
}

// Does for the current settings what ImportOverriddenDefaults does for a list: switch, store the
// participation, fill, post-process. The execution context is opened only after a successful
// switch and lasts to the end of the method, so a completing import from the standard defaults
// runs inside it.
void DefaultSettings::MakeCurrentSettingsTheActiveDefaults(DM::FeaturesParticipatingInFormatEnum eParticipation) {
  if (!SwitchTheActiveDefaults(DEFAULT_SETTINGS_OVERRIDDEN)) return;
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_ASSIGN_CURRENT_SETTINGS_TO_OVERRIDDEN_DEFAULTS, CXString(__FILE__),
      CXString(u"DefaultSettings::MakeCurrentSettingsTheActiveDefaults"), static_cast<DWORD>(__LINE__), false,
      CXString()));
  m_eOverriddenDefaultsParticipation = eParticipation;
  m_roFeatureServices.AssignCurrentSettingsToThisSettings(m_oOverriddenDefaults, eParticipation,
                                                          DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  PostProcessActiveDefaultsChange(true);
}

// Copies within each instance, not between them: a value specified in the standard defaults lands
// on the target in the standard defaults. With the standard kind active the list is standard,
// supplemental; with the overridden kind active it is overridden, standard, supplemental.
void DefaultSettings::CopyDefaultValue(const SettingIdentifier& kroSource, const SettingIdentifier& kroTarget) {
  std::vector<Settings*> vpoInstances{&GetSettings(m_eCurrentDefaultSettings)};
  // Tested so that the standard defaults are not listed twice when they are the active ones.
  if (m_eCurrentDefaultSettings != DEFAULT_SETTINGS_STANDARD) vpoInstances.push_back(&m_oStandardDefaults);
  vpoInstances.push_back(&m_oSupplementalDefaults);
  const OdqUniquePtr<FeatureId> kapoSourceContext = kroSource.GetFeatureIdByRef().TryToGetCorrespondingContextFeature();
  const OdqUniquePtr<FeatureId> kapoTargetContext = kroTarget.GetFeatureIdByRef().TryToGetCorrespondingContextFeature();
  for (Settings* poInstance : vpoInstances) {
    CopySpecifiedValue(*poInstance, kroSource, kroTarget);
    // The matching context features are copied only when both sides have one; a single one would
    // leave the copy without a source or without a target.
    if (kapoSourceContext && kapoTargetContext) {
      // Copies of the identifiers are changed, so the caller's source and target keep their own
      // feature ids for the next instance.
      SettingIdentifier oSourceContext(kroSource);
      oSourceContext.SetFeatureId(*kapoSourceContext);
      SettingIdentifier oTargetContext(kroTarget);
      oTargetContext.SetFeatureId(*kapoTargetContext);
      CopySpecifiedValue(*poInstance, oSourceContext, oTargetContext);
    }
  }
  // One call after all the copies, so observers are not told while some instances still lack the
  // new value.
  m_roFeatureServices.NotifyObservers();
}

void DefaultSettings::CopySpecifiedValue(Settings& roSettings, const SettingIdentifier& kroSource,
                                         const SettingIdentifier& kroTarget) {
  // An unspecified source leaves the target as it is, even if the instance could supply a value
  // for it. This also means the state returned by GetValue needs no look.
  if (!roSettings.IsSpecified(kroSource)) return;
  Settings::SettingsStateEnum eState;
  roSettings.CopyValue(roSettings.GetValue(kroSource, eState), kroTarget);
}

// Asks the kinds about exactly this identifier, in order of rank. reSource is written only
// together with a value, so the caller's variable survives a lookup that finds nothing.
OdqUniquePtr<AttributeValue> DefaultSettings::GetDefaultValueAndSource(const SettingIdentifier& kroSetting,
                                                                       DefaultSettingsEnum& reSource) const {
  Settings::SettingsStateEnum eState;
  OdqUniquePtr<AttributeValue> apoValue = GetSettings(m_eCurrentDefaultSettings).GetValue(kroSetting, eState);
  if (apoValue) {
    reSource = m_eCurrentDefaultSettings;
    // A specified value in the active defaults ends the search. An unspecified one is held on to,
    // because the standard defaults may have a specified one to put in its place.
    if (apoValue->IsSpecified()) return apoValue;
  }
  if (m_eCurrentDefaultSettings == DEFAULT_SETTINGS_OVERRIDDEN) {
    OdqUniquePtr<AttributeValue> apoStandard = m_oStandardDefaults.GetValue(kroSetting, eState);
    if (apoStandard) {
      // With nothing at all in the overridden defaults, the standard value is passed on with its
      // own specified mark. The mark is cleared only in the branch below, where the overridden
      // defaults hold the setting unspecified.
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
  // An unspecified value from the active or standard defaults still comes before the last two
  // kinds, which are asked only when neither holds the setting.
  if (apoValue) return apoValue;
  // The order of this array is the rank: the printer defaults are reached only when the
  // supplemental ones have nothing.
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

// Example with the standard kind active: the setting itself has only a supplemental value, which
// is deferred. If the next context is a variation in the same group and has a specified standard
// value, that one wins. If the variation has no value, the deferred one is returned at once. If
// the first group ends with nothing found, later values are still accepted but lose their
// specified mark.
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
  // Moves the value, its source and its place together, so the three cannot come apart. Each use
  // is followed by leaving the loop, so the emptied deferred value is not looked at again.
  const auto TakeDeferred = [&]() {
    apoResult = std::move(apoDeferred);
    eResultSource = eDeferredSource;
    oResultAt = oDeferredAt;
  };

  CapabilityAndDefaultReferenceContextGenerator oGenerator(kroSetting, false);
  SettingIdentifier oCurrent(kroSetting);
  // The setting itself counts as the opening of the first group, as if the generator had just
  // delivered it.
  bool fOpensGroup = true;
  for (;;) {
    DefaultSettingsEnum eSource = DEFAULT_SETTINGS_STANDARD;
    OdqUniquePtr<AttributeValue> apoValue = GetDefaultValueAndSource(oCurrent, eSource);
    if (apoValue) {
      // A standard value is a fall-back only while the overridden defaults are active; with the
      // standard kind active the same value is a first choice.
      const bool fFallBack = eSource == DEFAULT_SETTINGS_SUPPLEMENTAL || eSource == DEFAULT_SETTINGS_PRINTER ||
                             (eSource == DEFAULT_SETTINGS_STANDARD &&
                              m_eCurrentDefaultSettings == DEFAULT_SETTINGS_OVERRIDDEN);
      // Once the search is relaxed nothing is deferred any more and the first value found is
      // taken, since its specified mark will be cleared in any case.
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
      // When the contexts run out, a waiting fall-back is the answer; without one the result stays
      // null.
      if (apoDeferred) TakeDeferred();
      break;
    }
    const OdqUniquePtr<SettingIdentifier> upoNextContext = oGenerator.GenerateNextReferenceContext();
    X_ASSERT(upoNextContext->IsFeatureIdentifier());
    if (!upoNextContext->IsFeatureIdentifier()) break;
    fOpensGroup = oGenerator.WasLastContextUnconverted();
    // A new group closes the one before it, so a fall-back waiting there is final and is not
    // compared with values of the new group.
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
  // The mark is cleared at the very end, after the comparisons in the loop, which need the value's
  // own mark.
  if (fRelaxed) apoResult->SetIsSpecified(false);
  reSource = eResultSource;
  rupoFoundAt.reset(new SettingIdentifier(oResultAt));
  return apoResult;
}
