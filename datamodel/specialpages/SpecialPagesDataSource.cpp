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

constexpr DM::tagFeatureEnum kCoverFront = DM::FEAT_COVER_FRONT;
constexpr DM::tagFeatureEnum kCoverBack = DM::FEAT_COVER_BACK;
constexpr DM::tagFeatureEnum kPageOverrides = DM::FEAT_PAGE_OVERRIDES;
constexpr DM::tagFeatureEnum kInsertSheet = DM::FEAT_INSERT_SHEET;
constexpr DM::tagFeatureEnum kOneOrMoreExceptions = DM::FEAT_KVND_ONE_OR_MORE_EXCEPTIONS;
constexpr DM::tagFeatureEnum kOneOrMoreInserts = DM::FEAT_KVND_ONE_OR_MORE_INSERTS;
constexpr DM::tagFeatureEnum kInsertBeforeOne = DM::FEAT_KVND_INSERT_BEFORE_ONE;
constexpr DM::tagFeatureEnum kPageInsertsPagesCol = DM::FEAT_KVND_PAGE_INSERTS_PAGES_COL;
constexpr DM::tagFeatureEnum kInsertCount = DM::FEAT_INSERT_COUNT;
constexpr DM::tagFeatureEnum kInsertAfterPageNumber = DM::FEAT_INSERT_AFTER_PAGE_NUMBER;
constexpr DM::tagFeatureEnum kPageInsertsAfterIndex = DM::FEAT_KVND_PAGE_INSERTS_AFTER_INDEX;
constexpr DM::tagFeatureEnum kCoverOptions = DM::FEAT_KVND_COVER_OPTIONS;
constexpr DM::tagFeatureEnum kCustomLength = DM::FEAT_KVND_MEDIA_SIZE_CUSTOM_LENGTH;
constexpr DM::tagFeatureEnum kCustomWidth = DM::FEAT_KVND_MEDIA_SIZE_CUSTOM_WIDTH;
constexpr DM::tagFeatureEnum kCustomUnits = DM::FEAT_KVND_MEDIA_SIZE_CUSTOM_UNITS;
constexpr DM::tagValueEnum kCoverNone = DM::VAL_COVER_NONE;
constexpr DM::tagValueEnum kCoverFrontOnly = DM::VAL_COVER_FRONT_ONLY;
constexpr DM::tagValueEnum kCoverBackOnly = DM::VAL_COVER_BACK_ONLY;
constexpr DM::tagValueEnum kCoverBothSame = DM::VAL_COVER_BOTH_SAME;
constexpr DM::tagValueEnum kCoverBothDifferent = DM::VAL_COVER_BOTH_DIFFERENT;
constexpr DM::tagFeatureEnum kInstallableOptionsActualCol = DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL;
constexpr DM::tagFeatureEnum kInstallableProductivityPackActual = DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL;
constexpr DM::tagValueEnum kPackNotInstalled = DM::VAL_NOT_INSTALLED_8680;
constexpr DM::tagValueEnum kPackInstalled = DM::VAL_INSTALLED_8681;
constexpr int kNoRangeLower = 0;
constexpr int kNoRangeUpper = 9999999;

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
  const std::initializer_list<DM::tagFeatureEnum> kaFeatures{kPageOverrides, kInsertSheet, kCoverFront,
                                                             kCoverBack};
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
  for (DM::tagFeatureEnum eFeature : {kPageOverrides, kInsertSheet})
    RegisterSupportedChange(roObserverInterfaces, *this, eFeature, false);
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  for (DM::tagFeatureEnum eFeature : {kPageOverrides, kInsertSheet}) {
    roObserverInterfaces.RegisterObserver(*this, koCurrent, SettingIdentifier(eFeature),
                                          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
  for (DM::tagFeatureEnum eFeature : {kPageOverrides, kInsertSheet}) {
    roObserverInterfaces.RegisterUpgradeObserver(*this, koCurrent, SettingIdentifier(eFeature),
                                                 DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
}

void SpecialPagesDataSource::SaveFeatureServicesReferenceForUpgradeHandling(
    FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void SpecialPagesDataSource::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  if (m_fExceptionsSupported) UpdateOneOrMoreExceptions();
  if (m_fInsertsSupported) UpdateOneOrMoreInserts();
}

void SpecialPagesDataSource::ProcessNotification(const INotification& kroNotification, unsigned int) {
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
          if (kroSetting.GetLeafFeatureEnum() == kPageOverrides) UpdateOneOrMoreExceptions();
          if (kroSetting.GetLeafFeatureEnum() == kInsertSheet) UpdateOneOrMoreInserts();
        }
        if (eChange == DM::FEAT_CHANGE_FEATURE_IMPORTED) ProcessImportedSpecialPages(eInstance, kroSetting);
        return true;
      });
}

void SpecialPagesDataSource::ProcessSupportedChange(const SettingIdentifier& kroSetting) {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCapabilities = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  if (kroSetting == SettingIdentifier(kPageOverrides)) {
    if (m_fExceptionsSupported || !roCapabilities.IsSupported(kroSetting, true, true)) return;
    m_fExceptionsSupported = true;
    PublishExceptionFeatures(roCapabilities);
  } else if (kroSetting == SettingIdentifier(kInsertSheet)) {
    if (m_fInsertsSupported || !roCapabilities.IsSupported(kroSetting, true, true)) return;
    m_fInsertsSupported = true;
    PublishInsertFeatures(roCapabilities);
  } else if (kroSetting == SettingIdentifier(kCoverFront) || kroSetting == SettingIdentifier(kCoverBack)) {
    UpdateCoverOptions(roCapabilities);
  }
}

void SpecialPagesDataSource::PublishExceptionFeatures(ICapabilitiesIntegrator& roCapabilities) {
  roCapabilities.AddListOfFeaturesSupportedCapability(SettingIdentifier(),
                                                      FeatureIdList{kOneOrMoreExceptions}, true);
  m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
      .GetBooleanFeature(FeatureId(kOneOrMoreExceptions))
      .SetValue(false);
}

void SpecialPagesDataSource::PublishInsertFeatures(ICapabilitiesIntegrator& roCapabilities) {
  roCapabilities.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(), FeatureIdList{kOneOrMoreInserts, kInsertBeforeOne}, true);
  const ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  oDefaults.GetBooleanFeature(FeatureId(kOneOrMoreInserts)).SetValue(false);
  oDefaults.GetBooleanFeature(FeatureId(kInsertBeforeOne)).SetValue(false);

  const SettingIdentifier koPagesCol(kInsertSheet, kPageInsertsPagesCol);
  roCapabilities.AddSupportedFeatureCapability(SettingIdentifier(kInsertSheet),
                                               FeatureId(kPageInsertsPagesCol), true);
  roCapabilities.AddListOfFeaturesSupportedCapability(
      koPagesCol, FeatureIdList{kInsertCount, kInsertAfterPageNumber, kPageInsertsAfterIndex}, false);
  int iLower = kNoRangeLower;
  int iUpper = kNoRangeUpper;
  roCapabilities.GetIntegerRange(SettingIdentifier(koPagesCol, kInsertAfterPageNumber), iLower, iUpper);
  roCapabilities.AddIntegerRangeCapability(SettingIdentifier(koPagesCol, kPageInsertsAfterIndex), iLower,
                                           iUpper);

  OdqUniquePtr<SettingIdentifier> apoContext = oDefaults.GetAppropriateFeatureForDefaults(koPagesCol);
  const SettingIdentifier koContext = apoContext ? *apoContext : koPagesCol;
  oDefaults.GetIntegerFeatureFromContext(SettingIdentifier(koContext, kInsertCount)).SetValue(1);
  oDefaults.GetIntegerFeatureFromContext(SettingIdentifier(koContext, kInsertAfterPageNumber)).SetValue(1);
  oDefaults.GetIntegerFeatureFromContext(SettingIdentifier(koContext, kPageInsertsAfterIndex)).SetValue(0);
}

void SpecialPagesDataSource::UpdateCoverOptions(ICapabilitiesIntegrator& roCapabilities) {
  const SettingIdentifier koRoot;
  roCapabilities.AddSupportedFeatureCapability(koRoot, FeatureId(kCoverOptions), true);
  roCapabilities.AddRequiredFeatureCapability(koRoot, FeatureId(kCoverOptions), true);
  const bool fFront = roCapabilities.IsSupported(SettingIdentifier(kCoverFront), true, true);
  const bool fBack = roCapabilities.IsSupported(SettingIdentifier(kCoverBack), true, true);
  std::vector<ValueId> vOptions{ValueId(kCoverNone)};
  if (fFront) vOptions.emplace_back(kCoverFrontOnly);
  if (fBack) vOptions.emplace_back(kCoverBackOnly);
  if (fFront && fBack) {
    vOptions.emplace_back(kCoverBothSame);
    vOptions.emplace_back(kCoverBothDifferent);
  }
  roCapabilities.AddOptionsCapability(SettingIdentifier(kCoverOptions), vOptions, true);
  m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
      .GetOptionFeature(FeatureId(kCoverOptions))
      .SetValue(ValueId(kCoverNone), true, false);
  if (!fFront && !fBack) return;
  for (DM::tagFeatureEnum eCover : {kCoverFront, kCoverBack}) {
    roCapabilities.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(eCover), FeatureIdList{kCustomLength, kCustomWidth, kCustomUnits}, true);
  }
}

namespace {

// The productivity-pack rule: on the one product that sells it, an
// exception or insert list follows whether the pack is installed.
void ApplyProductivityPackRule(DataModelFeatureServices& roFeatureServices, ProductData* poProductData,
                               DM::tagFeatureEnum eList) {
  const SettingIdentifier koPack(kInstallableOptionsActualCol, kInstallableProductivityPackActual);
  if (poProductData == nullptr || !roFeatureServices.IsFeatureSupported(koPack, true)) return;
  if (!ConfiguredProductCodes::IsListed(ConfiguredProductCodes::PRODUCTIVITY_PACK,
                                        poProductData->GetPrinterProductUniqueId()))
    return;
  const ValueId oPack = roFeatureServices.GetOptionFeature(koPack).GetValue();
  ListOfValuesRef oList = roFeatureServices.GetListOfValues(SettingIdentifier(eList));
  const bool fSpecified = oList.IsSpecified();
  if (oPack.GetValueEnum() == kPackNotInstalled && fSpecified) oList.SetIsSpecified(false, false);
  if (oPack.GetValueEnum() == kPackInstalled && !fSpecified) oList.SetIsSpecified(true, false);
}

// True exactly when the list of the current settings is specified and holds an item.
bool HasOneOrMore(DataModelFeatureServices& roFeatureServices, DM::tagFeatureEnum eList) {
  const ListOfValuesRef oList = roFeatureServices.GetListOfValues(SettingIdentifier(eList));
  return oList.IsSpecified() && oList.GetNumItems() > 0;
}

}  // namespace

void SpecialPagesDataSource::UpdateOneOrMoreExceptions() {
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return;
  ApplyProductivityPackRule(*poFeatureServices, m_pProductData, kPageOverrides);
  poFeatureServices->GetBooleanFeature(SettingIdentifier(kOneOrMoreExceptions))
      .SetValue(HasOneOrMore(*poFeatureServices, kPageOverrides));
}

void SpecialPagesDataSource::UpdateOneOrMoreInserts() {
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return;
  ApplyProductivityPackRule(*poFeatureServices, m_pProductData, kInsertSheet);
  const bool fOneOrMore = HasOneOrMore(*poFeatureServices, kInsertSheet);
  poFeatureServices->GetFeatures()
      .GetBooleanFeature(FeatureId(kInsertBeforeOne))
      .SetValue(poFeatureServices->GetSpecialPagesServices().GetInserts().ArePagesInsertedBeforePageOne());
  poFeatureServices->GetBooleanFeature(SettingIdentifier(kOneOrMoreInserts)).SetValue(fOneOrMore);
}

namespace {

// Imported data needs the upgrade unless it comes from a driver version
// whose data is already in the present form.
bool NeedsSpecialPagesUpgrade(const DriverVersionAttributes& kroAttributes) {
  if (kroAttributes.GetKindOfDriverData() == DriverVersionAttributes::KODD_RUNNING_DRIVER ||
      kroAttributes.GetKindOfDriverData() == DriverVersionAttributes::KODD_JTKF)
    return true;
  bool fPresent = false;
  const DriverVersion koVersion = kroAttributes.GetDriverVersion(fPresent);
  if (!fPresent) return true;
  if (koVersion == gkoCurrentBuildDriverVersion) return false;
  if (DriverVersion(5125, 300, 0, 0) < koVersion && koVersion < DriverVersion(5126, 0, 0, 0)) return false;
  return koVersion < DriverVersion(5130, 0, 0, 0);
}

}  // namespace

void SpecialPagesDataSource::ProcessImportedSpecialPages(DM::SettingsEnum eInstance,
                                                         const SettingIdentifier& kroSetting) {
  const SettingsInstanceId koInstance(eInstance);
  OdqUniquePtr<SpecialPagesServices> apoTemporarySpecialPagesServices;
  UpgradeServices* poUpgradeServices = nullptr;
  if (eInstance == DM::SETTINGS_DEFAULT) {
    X_VERIFY((0 != m_pSourceDataIntegratorInterfaces));
    if (m_pSourceDataIntegratorInterfaces == nullptr) return;
    apoTemporarySpecialPagesServices =
        m_pSourceDataIntegratorInterfaces->GetTemporarySpecialPagesServicesForDefaultSettings(koInstance);
    poUpgradeServices = &m_pSourceDataIntegratorInterfaces->GetUpgradeServices();
  } else if (eInstance == DM::SETTINGS_CURRENT) {
    DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
    X_VERIFY((0 != m_pFeatureServices));
    if (poFeatureServices == nullptr) return;
    apoTemporarySpecialPagesServices =
        poFeatureServices->GetTemporarySpecialPagesServicesForSpecificSettings(koInstance);
    poUpgradeServices = &poFeatureServices->GetTranslatorUpgradeServicesRef();
  } else {
    X_UNREACHABLE(u"Unexpected/unimplemented Settings instance %s received. Ignoring it.",
                  koInstance.GetEnumDebugDisplayString().GetLpcwstr());
    return;
  }
  X_VERIFY((0 != apoTemporarySpecialPagesServices.get()));
  X_VERIFY((0 != poUpgradeServices));
  if (!apoTemporarySpecialPagesServices || poUpgradeServices == nullptr) return;
  OdqSharedPtr<DriverVersionAttributes> shpoImportedDriverVersionAttributes =
      poUpgradeServices->GetImportedDriverVersionAttributes();
  X_VERIFY((0 != shpoImportedDriverVersionAttributes.get()),
           u"The driver-version attributes of the imported data were not available during the upgrade of its "
           u"special "
           u"pages. This should not happen.");
  if (shpoImportedDriverVersionAttributes && !NeedsSpecialPagesUpgrade(*shpoImportedDriverVersionAttributes))
    return;
  if (kroSetting == SettingIdentifier(kPageOverrides)) {
    apoTemporarySpecialPagesServices->UpgradeExceptionsInSettingsAndDoNotNotify();
  } else if (kroSetting == SettingIdentifier(kInsertSheet)) {
    apoTemporarySpecialPagesServices->UpgradeInsertsInSettingsAndDoNotNotify();
  } else {
    X_UNREACHABLE(u"Unexpected/unimplemented SettingIdWithContext received: %s\r\nIgnoring it.",
                  kroSetting.GetDumpDisplayString().GetLpcwstr());
  }
}
