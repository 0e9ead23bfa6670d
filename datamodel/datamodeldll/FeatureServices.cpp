#include "FeatureServices.h"

#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace {

struct EnumName {
  int32_t nValue;
  const char16_t* pszName;
};

// The name of the value in the table; otherwise a report and "UNKNOWN!".
template <size_t N>
CXString NameOf(int32_t nValue, const EnumName (&kaoNames)[N], const char16_t* pszTypeWord,
                const char16_t* pszFunction) {
  for (const EnumName& kro : kaoNames)
    if (kro.nValue == nValue) return CXString(kro.pszName);
  const CXString csFormat = CXString(u"Unrecognized ") + pszTypeWord +
                            u" value of %ld (0x%lx). You may need to update " + pszFunction +
                            u"() with a recently added enum value.";
  X_UNREACHABLE(csFormat.GetLpcwstr(), static_cast<LONG>(nValue), static_cast<LONG>(nValue));
  return CXString(u"UNKNOWN!");
}

#define N(x) \
  { DM::x, u"" #x }

}  // namespace

FeatureServices::~FeatureServices() = default;

CXString FeatureServices::GetDebugDisplayStringForFilterMeaning(DM::IncludeOrExcludeFeaturesEnum eValue) {
  static const EnumName kaoNames[] = {N(IOEFE_INCLUSIVE), N(IOEFE_EXCLUSIVE)};
  return NameOf(eValue, kaoNames, u"IncludeOrExcludeFeaturesEnumType",
                u"GetDebugDisplayStringForFilterMeaning");
}

CXString FeatureServices::GetDebugDisplayStringForContextFilter(DM::IncludeOrExcludeContextsEnum eValue) {
  static const EnumName kaoNames[] = {N(IOECONTEXT_INCLUSIVE), N(IOECONTEXT_EXCLUSIVE)};
  return NameOf(eValue, kaoNames, u"IncludeOrExcludeContextsEnumType",
                u"GetDebugDisplayStringForContextFilter");
}

CXString FeatureServices::GetDebugDisplayStringForQtsyDefinedFlagEnum(DM::QtsyDefinedFlagEnum eValue) {
  static const EnumName kaoNames[] = {N(E_IS_QTSY_DEFINED), N(E_NOT_QTSY_DEFINED)};
  return NameOf(eValue, kaoNames, u"QtsyDefinedFlagEnumType", u"GetDebugDisplayStringForQtsyDefinedFlagEnum");
}

CXString FeatureServices::GetDebugDisplayStringForParticipatingFeatures(
    DM::FeaturesParticipatingInFormatEnum eValue) {
  static const EnumName kaoNames[] = {
      N(FPE_ALL_FEATURES),
      N(FPE_ALL_SAVED_SETTINGS_FEATURES),
      N(FPE_SAVED_SETTINGS_DOCUMENT_FEATURES),
      N(FPE_SAVED_SETTINGS_DEVICE_FEATURES),
      N(FPE_SAVED_SETTINGS_FEATURES),
      N(FPE_ALL_DEFAULT_SETTINGS_FEATURES),
      N(FPE_DEFAULT_SETTINGS_DOCUMENT_FEATURES),
      N(FPE_DEFAULT_SETTINGS_DEVICE_FEATURES),
      N(FPE_DEFAULT_SETTINGS_FEATURES),
      N(FPE_ALL_DRIVER_DEFAULTS_FEATURES),
      N(FPE_DRIVER_DEFAULTS_DOCUMENT_FEATURES),
      N(FPE_DRIVER_DEFAULTS_DEVICE_FEATURES),
      N(FPE_DRIVER_DEFAULTS_FEATURES),
      N(FPE_DEVCAP_FEATURES),
      N(FPE_DEVDEFAULTS_FEATURES),
      N(FPE_DEVMODE_FEATURES),
      N(FPE_JTKF_FILE_FEATURES),
      N(FPE_JTKF_PRINT_FEATURES),
      N(FPE_CBR_FEATURES),
      N(FPE_GET_JOBS_FEATURES),
      N(FPE_CUSTOM_FEATURES),
      N(FPE_USER_PREFERENCE_FEATURES),
      N(FPE_DEVICE_FEATURES),
      N(FPE_USER_STOCK_LIST_FEATURES),
      N(FPE_PRINTER_STOCK_LIST_FEATURES),
      N(FPE_SETTINGS_VALIDATION_FEATURES),
      N(FPE_USED_BACKGROUND_FORM_FEATURES),
      N(FPE_FAX_PRINT_FEATURES),
      N(FPE_DRIVER_VERSION_FEATURES),
  };
  return NameOf(eValue, kaoNames, u"FeaturesParticipatingInFormatEnumType",
                u"GetDebugDisplayStringForParticipatingFeatures");
}
