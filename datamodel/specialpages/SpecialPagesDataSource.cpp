/*
 * Turns what the capabilities say about covers, inserts and exceptions into published features and
 * defaults, and keeps flags and imported data in step with the lists. Most work arrives through
 * ProcessNotification, which routes a capability change to publishing, a value change of the
 * current settings to the flags, and an import to the upgrade. Two saved pointers carry the state
 * between calls: the integrator interfaces serve capabilities and default settings, the feature
 * services serve the current settings. Each must be stored before the notifications that need it
 * arrive, since the handlers change nothing without it.
 */
#include "SpecialPagesDataSource.h"

#include <vector>

#include "BooleanFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "CurrentBuildDriverVersion.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "DriverVersion.h"
#include "DriverVersionAttributes.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "InsertList.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "SpecialPagesServices.h"
#include "TranslatorUpgradeServices.h"
#include "UpgradeServices.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Starting values handed to GetIntegerRange; they remain the range if that call leaves its
// arguments untouched.
constexpr int kNoRangeLower = 0;
constexpr int kNoRangeUpper = 9999999;

// Both branches must pass the same instance, setting, change and priority. Altering one of them in
// a single branch would make the removal describe a registration that was never made.
void RegisterSupportedChange(DataModelObserverInterfaces& roInterfaces, IObserver& roObserver,
                             DM::tagFeatureEnum eFeature, bool fRegister) {
  const SettingsInstanceId koCapabilities(DM::SETTINGS_CAPABILITIES);
  const FeatureChangeId koChange(DM::FEAT_CHANGE_SUPPORTED_CHANGED);
  if (fRegister) {
    roInterfaces.RegisterObserver(roObserver, koCapabilities, SettingIdentifier(eFeature), koChange,
                                  DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  } else {
    roInterfaces.UnregisterObserver(roObserver, koCapabilities, SettingIdentifier(eFeature), koChange,
                                    DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

}  // namespace

SpecialPagesDataSource::SpecialPagesDataSource() = default;

SpecialPagesDataSource::~SpecialPagesDataSource() = default;

void SpecialPagesDataSource::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  // The first loop watches for support in the capabilities, which ends in ProcessSupportedChange;
  // the second watches for imports into the default settings, which end in
  // ProcessImportedSpecialPages.
  const std::initializer_list<DM::tagFeatureEnum> kaFeatures{DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PAGE_INSERT,
                                                             DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK};
  for (DM::tagFeatureEnum eFeature : kaFeatures)
    RegisterSupportedChange(roObserverInterfaces, *this, eFeature, true);
  for (DM::tagFeatureEnum eFeature : kaFeatures) {
    roObserverInterfaces.RegisterUpgradeObserver(*this, SettingsInstanceId(DM::SETTINGS_DEFAULT),
                                                 SettingIdentifier(eFeature),
                                                 DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
}

void SpecialPagesDataSource::SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  // Not owned. IntegrateSourceData sets the same pointer, so whichever of the two ran last decides
  // which interfaces the handlers use.
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void SpecialPagesDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

// No registration is removed: the cover observations stay for the life of the model.
void SpecialPagesDataSource::UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

// Exceptions and inserts are watched by their current values from now on;
// the covers' capability observations stay.
void SpecialPagesDataSource::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  // From here on a capability change no longer reaches the publishing of exceptions and inserts,
  // so the two supported flags keep the values they have now.
  for (DM::tagFeatureEnum eFeature : {DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PAGE_INSERT})
    RegisterSupportedChange(roObserverInterfaces, *this, eFeature, false);
  // A value change refreshes the one-or-more flags; the upgrade registrations further down cover
  // lists imported into the current settings.
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  for (DM::tagFeatureEnum eFeature : {DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PAGE_INSERT}) {
    roObserverInterfaces.RegisterObserver(*this, koCurrent, SettingIdentifier(eFeature),
                                          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
  for (DM::tagFeatureEnum eFeature : {DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PAGE_INSERT}) {
    roObserverInterfaces.RegisterUpgradeObserver(*this, koCurrent, SettingIdentifier(eFeature),
                                                 DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
}

void SpecialPagesDataSource::SaveFeatureServicesReferenceForUpgradeHandling(
    FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void SpecialPagesDataSource::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  // Stored before the updates below, because both read the services from the member and not from a
  // parameter.
  m_pFeatureServices = &roFeatureServices;
  // The one-or-more features were published only for a list found supported, so the first
  // calculation is skipped for the others.
  if (m_fExceptionsSupported) UpdateOneOrMoreExceptions();
  if (m_fInsertsSupported) UpdateOneOrMoreInserts();
}

void SpecialPagesDataSource::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // One notification can carry several changes, and each is dispatched by its own kind and
  // settings instance. A support change outside the capabilities, or a value change outside the
  // current settings, has no effect here.
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [this](const FeatureChangeNotification& kroChange) {
        const DM::SettingsEnum eInstance = kroChange.GetSettingsInstanceId().GetSettingsEnum();
        const DM::FeatureChangeEnum eChange = kroChange.GetFeatureChangeId().GetFeatureChangeEnum();
        const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
        if (eChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED && eInstance == DM::SETTINGS_CAPABILITIES) {
          ProcessSupportedChange(kroSetting);
        } else if (eChange == DM::FEAT_CHANGE_VALUE_CHANGED && eInstance == DM::SETTINGS_CURRENT) {
          X_ASSERT(0 != m_pFeatureServices);
          if (m_pFeatureServices == nullptr) return true;
          if (kroSetting.GetLeafFeatureEnum() == DM::FEAT_PAGE_EXCEPTION) UpdateOneOrMoreExceptions();
          if (kroSetting.GetLeafFeatureEnum() == DM::FEAT_PAGE_INSERT) UpdateOneOrMoreInserts();
        }
        // Tested without regard to the instance, since default and current settings both take
        // imports; ProcessImportedSpecialPages picks the services for the instance and turns down
        // others.
        if (eChange == DM::FEAT_CHANGE_FEATURE_IMPORTED) ProcessImportedSpecialPages(eInstance, kroSetting);
        return true;
      });
}

void SpecialPagesDataSource::ProcessSupportedChange(const SettingIdentifier& kroSetting) {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCapabilities = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  if (kroSetting == SettingIdentifier(DM::FEAT_PAGE_EXCEPTION)) {
    // The flag is tested first, so a repeated notification publishes nothing twice and a later
    // loss of support withdraws nothing. While the list is unsupported the flag stays false, and a
    // later change can still publish it.
    if (m_fExceptionsSupported || !roCapabilities.IsSupported(kroSetting, true, true)) return;
    m_fExceptionsSupported = true;
    PublishExceptionFeatures(roCapabilities);
  } else if (kroSetting == SettingIdentifier(DM::FEAT_PAGE_INSERT)) {
    if (m_fInsertsSupported || !roCapabilities.IsSupported(kroSetting, true, true)) return;
    m_fInsertsSupported = true;
    PublishInsertFeatures(roCapabilities);
  } else if (kroSetting == SettingIdentifier(DM::FEAT_COVER_FRONT) ||
             kroSetting == SettingIdentifier(DM::FEAT_COVER_BACK)) {
    // No flag guards the covers: a change of either one recomputes the options for the pair,
    // because the values for both covers depend on the two together.
    UpdateCoverOptions(roCapabilities);
  }
}

void SpecialPagesDataSource::PublishExceptionFeatures(ICapabilitiesIntegrator& roCapabilities) {
  roCapabilities.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(), FeatureIdList{DM::FEAT_ONE_OR_MORE_EXCEPTIONS}, true);
  // False is only the starting value; UpdateOneOrMoreExceptions later writes the real state into
  // the current settings.
  m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
      .GetBooleanFeature(FeatureId(DM::FEAT_ONE_OR_MORE_EXCEPTIONS))
      .SetValue(false);
}

void SpecialPagesDataSource::PublishInsertFeatures(ICapabilitiesIntegrator& roCapabilities) {
  roCapabilities.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(), FeatureIdList{DM::FEAT_ONE_OR_MORE_INSERTS, DM::FEAT_INSERT_BEFORE_ONE},
      true);
  const ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_ONE_OR_MORE_INSERTS)).SetValue(false);
  oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_INSERT_BEFORE_ONE)).SetValue(false);

  // The column sits below the insert list and carries the features of a single insert. It is
  // declared supported first, then its members are added in its context.
  const SettingIdentifier koPagesCol(DM::FEAT_PAGE_INSERT, DM::FEAT_PAGE_INSERTS_PAGES_COL);
  roCapabilities.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_PAGE_INSERT),
                                               FeatureId(DM::FEAT_PAGE_INSERTS_PAGES_COL), true);
  roCapabilities.AddListOfFeaturesSupportedCapability(
      koPagesCol,
      FeatureIdList{DM::FEAT_INSERT_COUNT, DM::FEAT_INSERT_AFTER_PAGE_NUMBER,
                    DM::FEAT_PAGE_INSERTS_AFTER_INDEX},
      false);
  // The after-index takes over the range of the after-page number: if that range ends at 999, so
  // does the index range. If no range is written, 0 to 9999999 applies to the index.
  int iLower = kNoRangeLower;
  int iUpper = kNoRangeUpper;
  roCapabilities.GetIntegerRange(SettingIdentifier(koPagesCol, DM::FEAT_INSERT_AFTER_PAGE_NUMBER), iLower,
                                 iUpper);
  roCapabilities.AddIntegerRangeCapability(
      SettingIdentifier(koPagesCol, DM::FEAT_PAGE_INSERTS_AFTER_INDEX), iLower, iUpper);

  // Defaults can be kept under another context than the capabilities. When the lookup yields
  // nothing, the capability path itself serves, so the three defaults below always have a context.
  OdqUniquePtr<SettingIdentifier> apoContext = oDefaults.GetAppropriateFeatureForDefaults(koPagesCol);
  const SettingIdentifier koContext = apoContext ? *apoContext : koPagesCol;
  oDefaults.GetIntegerFeatureFromContext(SettingIdentifier(koContext, DM::FEAT_INSERT_COUNT)).SetValue(1);
  oDefaults.GetIntegerFeatureFromContext(SettingIdentifier(koContext, DM::FEAT_INSERT_AFTER_PAGE_NUMBER))
      .SetValue(1);
  oDefaults.GetIntegerFeatureFromContext(SettingIdentifier(koContext, DM::FEAT_PAGE_INSERTS_AFTER_INDEX))
      .SetValue(0);
}

void SpecialPagesDataSource::UpdateCoverOptions(ICapabilitiesIntegrator& roCapabilities) {
  const SettingIdentifier koRoot;
  // Published and required even when neither cover is supported; the option list then holds the
  // single value NONE.
  roCapabilities.AddSupportedFeatureCapability(koRoot, FeatureId(DM::FEAT_COVER_OPTIONS), true);
  roCapabilities.AddRequiredFeatureCapability(koRoot, FeatureId(DM::FEAT_COVER_OPTIONS), true);
  const bool fFront = roCapabilities.IsSupported(SettingIdentifier(DM::FEAT_COVER_FRONT), true, true);
  const bool fBack = roCapabilities.IsSupported(SettingIdentifier(DM::FEAT_COVER_BACK), true, true);
  std::vector<ValueId> vOptions{ValueId(DM::VAL_COVER_OPTIONS_NONE)};
  // Each supported cover adds its own value, and the pair adds two more: a front cover alone gives
  // NONE and FRONT_ONLY, while front and back together give all five values.
  if (fFront) vOptions.emplace_back(DM::VAL_COVER_OPTIONS_FRONT_ONLY);
  if (fBack) vOptions.emplace_back(DM::VAL_COVER_OPTIONS_BACK_ONLY);
  if (fFront && fBack) {
    vOptions.emplace_back(DM::VAL_COVER_OPTIONS_BOTH_SAME);
    vOptions.emplace_back(DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT);
  }
  roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_COVER_OPTIONS), vOptions, true);
  // Every run puts the default back to NONE, the one value that is in the list whatever the covers
  // support.
  m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
      .GetOptionFeature(FeatureId(DM::FEAT_COVER_OPTIONS))
      .SetValue(ValueId(DM::VAL_COVER_OPTIONS_NONE), true, false);
  // Custom sizes matter only where there is a cover; one supported cover is enough for both to get
  // the size features.
  if (!fFront && !fBack) return;
  for (DM::tagFeatureEnum eCover : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK}) {
    roCapabilities.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(eCover),
        FeatureIdList{DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH, DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH,
                      DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS},
        true);
  }
}

namespace {

// The productivity-pack rule: on the one product that sells it, an
// exception or insert list follows whether the pack is installed.
void ApplyProductivityPackRule(DataModelFeatureServices& roFeatureServices, ProductData* poProductData,
                               DM::tagFeatureEnum eList) {
  const SettingIdentifier koPack(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                 DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL);
  // Without product data, without a supported pack feature, or on a product that is not listed,
  // the list stays exactly as it is.
  if (poProductData == nullptr || !roFeatureServices.IsFeatureSupported(koPack, true)) return;
  if (!ConfiguredProductCodes::IsListed(ConfiguredProductCodes::PRODUCTIVITY_PACK,
                                        poProductData->GetPrinterProductUniqueId()))
    return;
  const ValueId oPack = roFeatureServices.GetOptionFeature(koPack).GetValue();
  ListOfValuesRef oList = roFeatureServices.GetListOfValues(SettingIdentifier(eList));
  const bool fSpecified = oList.IsSpecified();
  // Writes happen only when list and pack disagree. This matters because the function also runs in
  // answer to value changes of this same list, where an unconditional write would touch it again
  // each time. Any other pack value changes nothing.
  if (oPack.GetValueEnum() == DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_NOT_INSTALLED && fSpecified) oList.SetIsSpecified(false, false);
  if (oPack.GetValueEnum() == DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_INSTALLED && !fSpecified) oList.SetIsSpecified(true, false);
}

// True exactly when the list of the current settings is specified and holds an item.
bool HasOneOrMore(DataModelFeatureServices& roFeatureServices, DM::tagFeatureEnum eList) {
  const ListOfValuesRef oList = roFeatureServices.GetListOfValues(SettingIdentifier(eList));
  return oList.IsSpecified() && oList.GetNumItems() > 0;
}

}  // namespace

void SpecialPagesDataSource::UpdateOneOrMoreExceptions() {
  // The cast gives null both when no services are stored and when they are of another class; in
  // either case the flag keeps its value.
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return;
  // Must precede HasOneOrMore, which reads the specified state that the rule may change. With the
  // pack not installed, a specified list of two items becomes unspecified, and the flag turns
  // false although the list was filled.
  ApplyProductivityPackRule(*poFeatureServices, m_pProductData, DM::FEAT_PAGE_EXCEPTION);
  poFeatureServices->GetBooleanFeature(SettingIdentifier(DM::FEAT_ONE_OR_MORE_EXCEPTIONS))
      .SetValue(HasOneOrMore(*poFeatureServices, DM::FEAT_PAGE_EXCEPTION));
}

void SpecialPagesDataSource::UpdateOneOrMoreInserts() {
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return;
  // As for exceptions, the rule has to settle the list before its state is read.
  ApplyProductivityPackRule(*poFeatureServices, m_pProductData, DM::FEAT_PAGE_INSERT);
  const bool fOneOrMore = HasOneOrMore(*poFeatureServices, DM::FEAT_PAGE_INSERT);
  // Unlike the one-or-more flag, which is read from the stored list, this value comes from the
  // insert list of the special pages services. It is written first, so code reacting to the
  // one-or-more flag finds it already updated.
  poFeatureServices->GetFeatures()
      .GetBooleanFeature(FeatureId(DM::FEAT_INSERT_BEFORE_ONE))
      .SetValue(poFeatureServices->GetSpecialPagesServices().GetInserts().ArePagesInsertedBeforePageOne());
  poFeatureServices->GetBooleanFeature(SettingIdentifier(DM::FEAT_ONE_OR_MORE_INSERTS))
      .SetValue(fOneOrMore);
}

namespace {

// Imported data needs the upgrade unless it comes from a driver version
// whose data is already in the present form.
bool NeedsSpecialPagesUpgrade(const DriverVersionAttributes& kroAttributes) {
  // For these two kinds of data the version is not consulted at all.
  if (kroAttributes.GetKindOfDriverData() == DriverVersionAttributes::KODD_RUNNING_DRIVER ||
      kroAttributes.GetKindOfDriverData() == DriverVersionAttributes::KODD_JTKF)
    return true;
  bool fPresent = false;
  const DriverVersion koVersion = kroAttributes.GetDriverVersion(fPresent);
  // An unknown version counts as old.
  if (!fPresent) return true;
  if (koVersion == gkoCurrentBuildDriverVersion) return false;
  // Both ends are excluded: 5125.300.0.0 itself and 5126.0.0.0 are upgraded, 5125.301.0.0 is not.
  // The test must stand before the next one, which would otherwise send this whole span to the
  // upgrade.
  if (DriverVersion(5125, 300, 0, 0) < koVersion && koVersion < DriverVersion(5126, 0, 0, 0)) return false;
  // The remaining versions split at 5130.0.0.0, which itself needs no upgrade.
  return koVersion < DriverVersion(5130, 0, 0, 0);
}

}  // namespace

void SpecialPagesDataSource::ProcessImportedSpecialPages(DM::SettingsEnum eInstance,
                                                         const SettingIdentifier& kroSetting) {
  const SettingsInstanceId koInstance(eInstance);
  // Owned by this call and destroyed on return, whereas the upgrade services are only borrowed
  // from their provider.
  OdqUniquePtr<SpecialPagesServices> apoTemporarySpecialPagesServices;
  UpgradeServices* poUpgradeServices = nullptr;
  // Imports into the defaults are served by the integrator interfaces, those into the current
  // settings by the feature services, so each branch depends on a different saved pointer.
  if (eInstance == DM::SETTINGS_DEFAULT) {
    X_VERIFY((0 != m_pSourceDataIntegratorInterfaces));
    if (m_pSourceDataIntegratorInterfaces == nullptr) return;
    apoTemporarySpecialPagesServices =
        m_pSourceDataIntegratorInterfaces->GetTemporarySpecialPagesServicesForDefaultSettings(koInstance);
    poUpgradeServices = &m_pSourceDataIntegratorInterfaces->GetUpgradeServices();
  } else if (eInstance == DM::SETTINGS_CURRENT) {
    DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
    X_VERIFY((0 != m_pFeatureServices));
    // Also covers services of another class, which the check of the member above does not notice.
    if (poFeatureServices == nullptr) return;
    apoTemporarySpecialPagesServices =
        poFeatureServices->GetTemporarySpecialPagesServicesForSpecificSettings(koInstance);
    poUpgradeServices = &poFeatureServices->GetTranslatorUpgradeServicesRef();
  } else {
    X_UNREACHABLE(u"Unexpected/unimplemented Settings instance %s received. Ignoring it.",
                  koInstance.GetEnumDebugDisplayString().GetLpcwstr());
    return;
  }
  X_VERIFY_AS((0 != apoTemporarySpecialPagesServices.get()), "0 != apoTemporarySpecialPagesServices.get()");
  X_VERIFY_AS((0 != poUpgradeServices), "0 != poUpgradeServices");
  if (!apoTemporarySpecialPagesServices || poUpgradeServices == nullptr) return;
  OdqSharedPtr<DriverVersionAttributes> shpoImportedDriverVersionAttributes =
      poUpgradeServices->GetImportedDriverVersionAttributes();
  X_VERIFY((0 != shpoImportedDriverVersionAttributes.get()),
           u"The driver-version attributes of the imported data were not available during the upgrade of its "
           u"special "
           u"pages. This should not happen.");
  // Only attributes that are present and show the present form stop the upgrade. When they are
  // missing, the condition is false and the upgrade goes ahead, in line with the treatment of an
  // unknown version.
  if (shpoImportedDriverVersionAttributes && !NeedsSpecialPagesUpgrade(*shpoImportedDriverVersionAttributes))
    return;
  // The comparison takes the whole identifier, so only the root list itself matches and not a
  // setting nested in it. Each notification upgrades one list; an import of both needs one for
  // each.
  if (kroSetting == SettingIdentifier(DM::FEAT_PAGE_EXCEPTION)) {
    apoTemporarySpecialPagesServices->UpgradeExceptionsInSettingsAndDoNotNotify();
  } else if (kroSetting == SettingIdentifier(DM::FEAT_PAGE_INSERT)) {
    apoTemporarySpecialPagesServices->UpgradeInsertsInSettingsAndDoNotNotify();
  } else {
    X_UNREACHABLE(u"Unexpected/unimplemented SettingIdWithContext received: %s\r\nIgnoring it.",
                  kroSetting.GetDumpDisplayString().GetLpcwstr());
  }
}
