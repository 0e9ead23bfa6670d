/*
 * Turns a purpose code into a newly built attribute filter, through one switch whose branches pick
 * a filter class and the fixed arguments it gets. The policies reference and the model's mode are
 * set in the constructor and only read afterwards, so one call does not influence the next. The
 * specialised filters receive the caller's context and feature choices unchanged, while the
 * all-features branches fold them into other arguments or replace them. Each branch sets the same
 * raw pointer, which is wrapped for the caller after the switch.
 */
#include "AttributeFilterCreator.h"

#include "AllFeaturesAttributeFilter.h"
#include "CbrAttributeFilter.h"
#include "CustomAttributeFilter.h"
#include "GetJobsAttributeFilter.h"
#include "DefaultSettingsAttributeFilter.h"
#include "DevModeAttributeFilter.h"
#include "DeviceCapabilitiesAttributeFilter.h"
#include "DeviceDefaultsAttributeFilter.h"
#include "DeviceSettingsAttributeFilter.h"
#include "DriverDefaultsAttributeFilter.h"
#include "DriverVersionAttributeFilter.h"
#include "FaxPrintAttributeFilter.h"
#include "JtkfAttributeFilter.h"
#include "OrdanAssert.h"
#include "PlatformTypes.h"
#include "SavedSettingsAttributeFilter.h"
#include "SettingsValidationAttributeFilter.h"
#include "StockListAttributeFilter.h"
#include "UsedBackgroundFormAttributeFilter.h"

namespace DM = DataModelIds;

AttributeFilterCreator::AttributeFilterCreator(const FeaturePolicies& kroFeaturePolicies,
                                               DM::DataModelModeEnum eDataModelMode)
    : m_kroFeaturePolicies(kroFeaturePolicies), m_eDataModelMode(eDataModelMode) {}

AttributeFilterCreator::~AttributeFilterCreator() = default;

OdqUniquePtr<AttributeFilter> AttributeFilterCreator::CreateAttributeFilter(
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eixcIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eixfIncludeOrExcludeFeatures) {
  const FeaturePolicies& kro = m_kroFeaturePolicies;
  const DM::IncludeOrExcludeContextsEnum eC = eixcIncludeOrExcludeContexts;
  const DM::IncludeOrExcludeFeaturesEnum eF = eixfIncludeOrExcludeFeatures;
  // Each case sets this pointer, the default included, so the null value here does not reach the
  // return statement.
  AttributeFilter* po = nullptr;
  switch (eParticipatingFeatures) {
    case DM::FPE_ALL_FEATURES:
      // The all-features filter has no parameter for the feature choice, so an exclusive request
      // cannot be passed on; it is reported here and the filter is built from the context choice
      // alone.
      X_ASSERT(
          (DataModelIds::IOEFE_EXCLUSIVE != eixfIncludeOrExcludeFeatures),
          u"It doesn't make sense to specify a filter that will exclude all features from the operation!");
      // The last argument is true for each context choice except the exclusive one. With
      // IOECONTEXT_INCLUSIVE it is true and the filter works without filtering; with
      // IOECONTEXT_EXCLUSIVE it is false, so the filter is asked about each setting.
      po = new AllFeaturesAttributeFilter(kro, eC, eC != DM::IOECONTEXT_EXCLUSIVE);
      break;
    // Four purposes share this class and differ in the mode argument. Three fix the mode, and the
    // last takes the model's: in a DM_MODE_DOCUMENT model, FPE_SAVED_SETTINGS_FEATURES gets the
    // same arguments as FPE_SAVED_SETTINGS_DOCUMENT_FEATURES. The default-settings and
    // driver-defaults groups below follow the same pattern.
    case DM::FPE_ALL_SAVED_SETTINGS_FEATURES:
      po = new SavedSettingsAttributeFilter(kro, eC, eF, DM::DM_MODE_DOC_AND_DEVICE);
      break;
    case DM::FPE_SAVED_SETTINGS_DOCUMENT_FEATURES:
      po = new SavedSettingsAttributeFilter(kro, eC, eF, DM::DM_MODE_DOCUMENT);
      break;
    case DM::FPE_SAVED_SETTINGS_DEVICE_FEATURES:
      po = new SavedSettingsAttributeFilter(kro, eC, eF, DM::DM_MODE_DEVICE);
      break;
    case DM::FPE_SAVED_SETTINGS_FEATURES:
      po = new SavedSettingsAttributeFilter(kro, eC, eF, m_eDataModelMode);
      break;
    case DM::FPE_ALL_DEFAULT_SETTINGS_FEATURES:
      po = new DefaultSettingsAttributeFilter(kro, eC, eF, DM::DM_MODE_DOC_AND_DEVICE);
      break;
    case DM::FPE_DEFAULT_SETTINGS_DOCUMENT_FEATURES:
      po = new DefaultSettingsAttributeFilter(kro, eC, eF, DM::DM_MODE_DOCUMENT);
      break;
    case DM::FPE_DEFAULT_SETTINGS_DEVICE_FEATURES:
      po = new DefaultSettingsAttributeFilter(kro, eC, eF, DM::DM_MODE_DEVICE);
      break;
    case DM::FPE_DEFAULT_SETTINGS_FEATURES:
      po = new DefaultSettingsAttributeFilter(kro, eC, eF, m_eDataModelMode);
      break;
    case DM::FPE_ALL_DRIVER_DEFAULTS_FEATURES:
      po = new DriverDefaultsAttributeFilter(kro, eC, eF, DM::DM_MODE_DOC_AND_DEVICE);
      break;
    case DM::FPE_DRIVER_DEFAULTS_DOCUMENT_FEATURES:
      po = new DriverDefaultsAttributeFilter(kro, eC, eF, DM::DM_MODE_DOCUMENT);
      break;
    case DM::FPE_DRIVER_DEFAULTS_DEVICE_FEATURES:
      po = new DriverDefaultsAttributeFilter(kro, eC, eF, DM::DM_MODE_DEVICE);
      break;
    case DM::FPE_DRIVER_DEFAULTS_FEATURES:
      po = new DriverDefaultsAttributeFilter(kro, eC, eF, m_eDataModelMode);
      break;
    case DM::FPE_DEVCAP_FEATURES:
      po = new DeviceCapabilitiesAttributeFilter(kro, eC, eF);
      break;
    case DM::FPE_DEVDEFAULTS_FEATURES:
      po = new DeviceDefaultsAttributeFilter(kro, eC, eF);
      break;
    case DM::FPE_DEVMODE_FEATURES:
      po = new DevModeAttributeFilter(kro, eC, eF);
      break;
    // Both purposes use one class, so the purpose itself is handed over as well; without it the
    // filter could not tell the file case from the print case.
    case DM::FPE_JTKF_FILE_FEATURES:
    case DM::FPE_JTKF_PRINT_FEATURES:
      po = new JtkfAttributeFilter(kro, eC, eF, eParticipatingFeatures);
      break;
    case DM::FPE_CBR_FEATURES:
      po = new CbrAttributeFilter(kro, eC, eF);
      break;
    case DM::FPE_GET_JOBS_FEATURES:
      po = new GetJobsAttributeFilter(kro, eC, eF);
      break;
    case DM::FPE_CUSTOM_FEATURES:
      po = new CustomAttributeFilter(kro, eC, eF);
      break;
    case DM::FPE_USER_PREFERENCE_FEATURES:
      // The report does not end the case: a filter is still built. The caller's context and
      // feature choices are not used for it.
      X_UNREACHABLE(
          u"The AttributeFilter for FPE_USER_PREFERENCE_FEATURES is NOT implemented, yet. Returning the "
          u"AllFeaturesAttributeFilter, instead.");
      // Preferences are stored: the filter is asked, so that it keeps secrets out.
      po = new AllFeaturesAttributeFilter(kro, DM::IOECONTEXT_INCLUSIVE, false, true);
      break;
    case DM::FPE_DEVICE_FEATURES:
      po = new DeviceSettingsAttributeFilter(kro, eC, eF);
      break;
    // The user and the printer stock list share one class; the last argument tells the filter
    // which of the two it serves.
    case DM::FPE_USER_STOCK_LIST_FEATURES:
      po = new StockListAttributeFilter(kro, eC, eF, DM::E_STOCK_LIST_USER_ONLY);
      break;
    case DM::FPE_PRINTER_STOCK_LIST_FEATURES:
      po = new StockListAttributeFilter(kro, eC, eF, DM::E_STOCK_LIST_PRINTER_ONLY);
      break;
    case DM::FPE_SETTINGS_VALIDATION_FEATURES:
      po = new SettingsValidationAttributeFilter(kro, eC, eF);
      break;
    case DM::FPE_USED_BACKGROUND_FORM_FEATURES:
      po = new UsedBackgroundFormAttributeFilter(kro, eC, eF);
      break;
    case DM::FPE_FAX_PRINT_FEATURES:
      po = new FaxPrintAttributeFilter(kro, eC, eF);
      break;
    case DM::FPE_DRIVER_VERSION_FEATURES:
      po = new DriverVersionAttributeFilter(kro, eC, eF, DriverVersionAttributes::KODD_RUNNING_DRIVER);
      break;
    default:
      X_UNREACHABLE(
          u"Unrecognized FeaturesParticipatingInFormatEnumType value of %ld (0x%lx). You may need to update "
          u"CreateAttributeFilter() with a recently added enum value.",
          static_cast<LONG>(eParticipatingFeatures), static_cast<DWORD>(eParticipatingFeatures));
      // An unknown purpose still yields a filter, so callers need no null test. The caller's
      // choices are dropped, and the true argument turns filtering off.
      po = new AllFeaturesAttributeFilter(kro, DM::IOECONTEXT_INCLUSIVE, true);
      break;
  }
  // Ownership passes to the caller here; the creator keeps no pointer to the filter.
  return OdqUniquePtr<AttributeFilter>(po);
}
