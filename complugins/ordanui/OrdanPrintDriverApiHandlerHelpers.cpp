// The helper names of the settings interface that have a vocabulary of their
// own: output colour, accounting system selection, banner page, N-up,
// adaptive learning and stapling. Each translates between its keywords and the values of
// the model features behind it; every option feature is read and written
// through GetKeywordValueHelper and SetKeywordValueHelper.
#include <exception>
#include <iterator>

#include "AttributeStringConverter.h"
#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "FeatureRef.h"
#include "ListOfValuesRef.h"
#include "OperatingSystem.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanPrintDriverApiHandler.h"
#include "ProductData.h"
#include "Registry.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace R = OrdanSettingsApiResult;
namespace DM = DataModelIds;

namespace {

bool HelperEquals(const CXString& krcs, const char16_t* kpsz) {
  return CXString::CXStringEqualsWideString(krcs, kpsz);
}

constexpr const char16_t* kszColorAdjustmentSet = u"color-adjustment-set";
constexpr const char16_t* kszColorEffectsType = u"color-effects-type";
constexpr const char16_t* kszAutomaticColor = u"automatic-color-output";
constexpr const char16_t* kszForceMono = u"force-mono-output";
constexpr const char16_t* kszCustomColor = u"custom-color-output";

constexpr const char16_t* kszAccountingSelection =
    u"installable-options-actual-col/kvnd-dev-job-accounting-system-selection";
constexpr const char16_t* kaszAccountingSystems[] = {
    u"none",
    u"standard",
    u"network",
    u"accounting-fennick-user-only",
    u"accounting-fennick-account-only",
    u"accounting-fennick-billing-only",
    u"accounting-fennick-user-and-account",
    u"accounting-fennick-all",
    u"local-billing-secure",
    u"network-billing",
    u"internal-quorvet",
    u"billing",
};
// A generic request: the first candidate the feature offers sets its value.
struct AccountingCandidate {
  const char16_t* pszOffered;
  const char16_t* pszSet;
};
struct AccountingRequest {
  const char16_t* pszWord;
  AccountingCandidate aCandidates[3];
};
constexpr AccountingRequest kaAccountingRequests[] = {
    {u"generic-userid.helper",
     {{u"internal-quorvet", u"internal-quorvet"},
      {u"accounting-fennick-user-only", u"accounting-fennick-user-and-account"},
      {nullptr, nullptr}}},
    {u"generic-accountid.helper",
     {{u"accounting-fennick-account-only", u"accounting-fennick-user-and-account"},
      {nullptr, nullptr},
      {nullptr, nullptr}}},
    {u"generic-userid-and-accountid.helper",
     {{u"network-billing", u"network-billing"},
      {u"network", u"network"},
      {u"accounting-fennick-user-and-account", u"accounting-fennick-user-and-account"}}},
    {u"generic-billing.helper",
     {{u"billing", u"billing"},
      {u"accounting-fennick-billing-only", u"accounting-fennick-billing-only"},
      {nullptr, nullptr}}},
    {u"generic-sendall.helper",
     {{u"local-billing-secure", u"local-billing-secure"},
      {u"standard", u"standard"},
      {u"accounting-fennick-all", u"accounting-fennick-all"}}},
};

constexpr const char16_t* kszJobSheets = u"job-sheets";

constexpr const char16_t* kszPageLayout = u"kvnd-page-layout";
constexpr const char16_t* kszPageLayoutOutlines = u"kvnd-page-layout-outlines";
constexpr const char16_t* kaszLayouts[] = {u"1-up", u"2-up", u"4-up", u"6-up", u"9-up", u"16-up"};

constexpr const char16_t* kszAdaptiveLearningFeature = u"kvnd-priv-ui-al-job-type";
constexpr const char16_t* kszDriverUserKey = u"Software\\Ordan\\PrinterDriver\\V5.0\\AdaptiveLearning\\";
constexpr const char16_t* kszTrackUserData = u"TrackUserData";
struct AdaptiveLearningText {
  const char16_t* pszStored;
  const char16_t* pszKeyword;
};
constexpr AdaptiveLearningText kaAdaptiveLearning[] = {
    {u"1", u"enable-both-jobs"},
    {u"2", u"disable-repeated-job"},
    {u"3", u"disable-complex-job"},
    {u"4", u"disable-both-jobs"},
};
constexpr const char16_t* kaszAdaptiveLearningValues[] = {u"enable-both-jobs", u"disable-both-jobs",
                                                          u"disable-repeated-job", u"disable-complex-job"};

// The stapling features in the order every routine visits them.
constexpr const char16_t* kaszStaplingFeatures[] = {
    u"kvnd-ui-finshing-simple-staple", u"kvnd-ui-finshing-1-staple",  u"kvnd-ui-finshing-center-staple",
    u"kvnd-ui-finshing-2-staples",     u"kvnd-ui-finshing-4-staples", u"kvnd-ui-finshing-multi-staple",
};
constexpr const char16_t* kszNoStaple = u"no-staple";
struct StaplingKeyword {
  const char16_t* pszKeyword;
  int iFeature;  // into kaszStaplingFeatures
  const char16_t* pszValue;
};
constexpr StaplingKeyword kaStaplingKeywords[] = {
    {u"one-staple", 0, u"kvnd-20"},
    {u"two-staple", 0, u"kvnd-28"},
    {u"four-staple", 0, u"kvnd-2000"},
    {u"multi-staple", 0, u"kvnd-2001"},
    {u"multi-staple-left", 0, u"kvnd-2001"},
    {u"one-staple-left-corner", 1, u"kvnd-20"},
    {u"one-staple-bottom-corner", 1, u"kvnd-21"},
    {u"one-staple-top-corner", 1, u"kvnd-22"},
    {u"one-staple-right-corner", 1, u"kvnd-23"},
    {u"one-staple-left-center", 2, u"kvnd-32"},
    {u"one-staple-top-center", 2, u"kvnd-33"},
    {u"one-staple-right-center", 2, u"kvnd-34"},
    {u"one-staple-bottom-center", 2, u"kvnd-35"},
    {u"two-staple-left", 3, u"kvnd-28"},
    {u"two-staple-top", 3, u"kvnd-29"},
    {u"two-staple-right", 3, u"kvnd-30"},
    {u"two-staple-bottom", 3, u"kvnd-31"},
    {u"four-staple-left", 4, u"kvnd-40"},
    {u"four-staple-top", 4, u"kvnd-41"},
    {u"four-staple-right", 4, u"kvnd-42"},
    {u"four-staple-bottom", 4, u"kvnd-43"},
};

// Runs EndMassSet however the bracketed steps end.
class MassSet {
 public:
  explicit MassSet(DataModelFeatureServices& roServices) : m_roServices(roServices) {
    m_roServices.BeginMassSet();
  }
  ~MassSet() {
    try {
      m_roServices.EndMassSet();
    } catch (const std::exception&) {
      // The bracket's own failure must not replace the operation's.
    } catch (...) {
    }
  }
  MassSet(const MassSet&) = delete;
  MassSet& operator=(const MassSet&) = delete;

 private:
  DataModelFeatureServices& m_roServices;
};

}  // namespace

OrdanPrintDriverApiHandler::HelperKind OrdanPrintDriverApiHandler::DedicatedHelper(const CXString& krcsName) {
  const struct {
    const char16_t* pszName;
    HelperKind eKind;
  } kaHelpers[] = {
      {u"output-color.helper", HelperKind::OutputColor},
      {u"accounting-system-selection.helper", HelperKind::AccountingSelection},
      {u"banner-page.helper", HelperKind::BannerPage},
      {u"n-up.helper", HelperKind::NUp},
      {u"adaptive-learning.helper", HelperKind::AdaptiveLearning},
      {u"stapling.helper", HelperKind::Stapling},
  };
  for (const auto& kroHelper : kaHelpers)
    if (HelperEquals(krcsName, kroHelper.pszName)) return kroHelper.eKind;
  return HelperKind::None;
}

bool OrdanPrintDriverApiHandler::SupportedHelperSetting(DataModelFeatureServices& roServices,
                                                        const char16_t* kpszPath,
                                                        SettingIdentifier& roSetting) {
  return ConvertPath(CXString(kpszPath), roSetting) && roServices.IsFeatureSupported(roSetting, true);
}

HRESULT OrdanPrintDriverApiHandler::GetKeywordValueHelper(DataModelFeatureServices& roServices,
                                                          const SettingIdentifier& kroSetting,
                                                          ValueId& roValue, bool& rfSpecified) {
  if (!roServices.IsFeatureSupported(kroSetting, true)) return R::kUnsupportedFeature;
  rfSpecified = roServices.GetOptionFeature(kroSetting).GetValue(roValue, DM::E_ASSERT_IF_UNSUPPORTED);
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::SetKeywordValueHelper(DataModelFeatureServices& roServices,
                                                          const SettingIdentifier& kroSetting,
                                                          const ValueId& kroValue) {
  if (!roServices.IsFeatureSupported(kroSetting, true)) return R::kUnsupportedFeature;
  OptionFeatureRef oFeature = roServices.GetOptionFeature(kroSetting);
  OdqUniquePtr<const OptionCapability> apoCaps = oFeature.GetOptionCapabilities();
  if (!apoCaps || !apoCaps->ValueIsSupported(kroValue)) return R::kUnsupportedValue;
  oFeature.SetValue(kroValue, true, false);
  return S_OK;
}

// The value of the setting's feature with the keyword; false when the
// feature has no such value.
static bool FindHelperValue(const SettingIdentifier& kroSetting, const char16_t* kpszKeyword,
                            ValueId& roValue) {
  return ValueId::FindValueId(kroSetting.GetFeatureIdByRef(), CXString(kpszKeyword), roValue);
}

HRESULT OrdanPrintDriverApiHandler::SetKeywordByName(DataModelFeatureServices& roServices,
                                                     const SettingIdentifier& kroSetting,
                                                     const char16_t* kpszKeyword) {
  ValueId oValue;
  if (!FindHelperValue(kroSetting, kpszKeyword, oValue)) return R::kUnsupportedValue;
  return SetKeywordValueHelper(roServices, kroSetting, oValue);
}

// --- Output colour ----------------------------------------------------------

HRESULT OrdanPrintDriverApiHandler::ChooseOutputColorFeature(DataModelFeatureServices*& rpoServices,
                                                             SettingIdentifier& roSetting,
                                                             bool& rfAdjustmentSet) {
  const HRESULT khr = CreateFeatureServicesOnFirstUse(&rpoServices);
  if (FAILED(khr)) return khr;
  rfAdjustmentSet = SupportedHelperSetting(*rpoServices, kszColorAdjustmentSet, roSetting);
  if (rfAdjustmentSet || SupportedHelperSetting(*rpoServices, kszColorEffectsType, roSetting)) return S_OK;
  return R::kUnsupportedFeature;
}

static const char16_t* OutputColorKeyword(const CXString& krcsValue) {
  if (HelperEquals(krcsValue, u"unspecified") || HelperEquals(krcsValue, u"color") ||
      HelperEquals(krcsValue, u"automatic"))
    return kszAutomaticColor;
  if (HelperEquals(krcsValue, u"monochrome-grayscale")) return kszForceMono;
  return kszCustomColor;
}

HRESULT OrdanPrintDriverApiHandler::GetOutputColorHelperValue(CXString& rcsAnswer, bool& rfSpecified) {
  DataModelFeatureServices* poServices = nullptr;
  SettingIdentifier oSetting;
  bool fAdjustmentSet = false;
  HRESULT hr = ChooseOutputColorFeature(poServices, oSetting, fAdjustmentSet);
  if (FAILED(hr)) return hr;
  ValueId oValue;
  hr = GetKeywordValueHelper(*poServices, oSetting, oValue, rfSpecified);
  if (FAILED(hr)) return hr;
  rcsAnswer = OutputColorKeyword(oValue.GetAsQtsyString());
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::SetOutputColorHelperValue(const CXString& krcsKeyword) {
  DataModelFeatureServices* poServices = nullptr;
  SettingIdentifier oSetting;
  bool fAdjustmentSet = false;
  const HRESULT khr = ChooseOutputColorFeature(poServices, oSetting, fAdjustmentSet);
  if (FAILED(khr)) return khr;
  const char16_t* kpszValue = nullptr;
  if (HelperEquals(krcsKeyword, kszForceMono))
    kpszValue = u"monochrome-grayscale";
  else if (HelperEquals(krcsKeyword, kszAutomaticColor))
    kpszValue = fAdjustmentSet ? u"automatic" : u"color";
  else if (HelperEquals(krcsKeyword, kszCustomColor))
    return R::kCustomColorOutput;
  else
    return R::kUnsupportedValue;
  return SetKeywordByName(*poServices, oSetting, kpszValue);
}

HRESULT OrdanPrintDriverApiHandler::IsOutputColorHelperSupported(bool& rfSupported) {
  DataModelFeatureServices* poServices = nullptr;
  SettingIdentifier oSetting;
  bool fAdjustmentSet = false;
  const HRESULT khr = ChooseOutputColorFeature(poServices, oSetting, fAdjustmentSet);
  rfSupported = SUCCEEDED(khr);
  return khr;
}

HRESULT OrdanPrintDriverApiHandler::GetSuportedOutputColorHelperValues(std::vector<CXString>& rvValues) {
  rvValues.clear();
  DataModelFeatureServices* poServices = nullptr;
  SettingIdentifier oSetting;
  bool fAdjustmentSet = false;
  const HRESULT khr = ChooseOutputColorFeature(poServices, oSetting, fAdjustmentSet);
  if (FAILED(khr)) return khr;
  if (oSetting.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_OPTION) return R::kWrongValueType;
  OdqUniquePtr<const OptionCapability> apoCaps =
      poServices->GetOptionFeature(oSetting).GetOptionCapabilities();
  bool fCustomListed = false;
  for (int i = 0; apoCaps && i < apoCaps->GetNumberOfValues(); ++i) {
    const char16_t* kpszKeyword =
        OutputColorKeyword(apoCaps->GetOptionWithState(unsigned(i)).GetOptionDisplayString());
    if (kpszKeyword == kszCustomColor) {
      if (fCustomListed) continue;
      fCustomListed = true;
    }
    rvValues.emplace_back(kpszKeyword);
  }
  return S_OK;
}

// --- Accounting system selection ----------------------------------------------

static bool IsAccountingSystem(const CXString& krcsKeyword) {
  for (const char16_t* kpsz : kaszAccountingSystems)
    if (HelperEquals(krcsKeyword, kpsz)) return true;
  return false;
}

HRESULT OrdanPrintDriverApiHandler::GetAccountingSystemSelectionValue(CXString& rcsAnswer,
                                                                      bool& rfSpecified) {
  DataModelFeatureServices* poServices = nullptr;
  SettingIdentifier oSetting;
  if (FAILED(CreateFeatureServicesOnFirstUse(&poServices)) ||
      !SupportedHelperSetting(*poServices, kszAccountingSelection, oSetting))
    return R::kUnsupportedFeature;
  ValueId oValue;
  const HRESULT khr = GetKeywordValueHelper(*poServices, oSetting, oValue, rfSpecified);
  if (FAILED(khr)) return khr;
  const CXString kcsKeyword = oValue.GetAsQtsyString();
  rcsAnswer = IsAccountingSystem(kcsKeyword) ? kcsKeyword : CXString(u"none");
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::SetAccountingSystemSelectionValue(const CXString& krcsKeyword) {
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  SettingIdentifier oSetting;
  // Without the feature there is nothing to switch off.
  if (!SupportedHelperSetting(*poServices, kszAccountingSelection, oSetting))
    return HelperEquals(krcsKeyword, u"none") ? S_OK : R::kUnsupportedFeature;
  MassSet oBracket(*poServices);
  HRESULT hr = R::kUnsupportedValue;
  if (IsAccountingSystem(krcsKeyword)) {
    hr = SetKeywordByName(*poServices, oSetting, krcsKeyword.GetLpcwstr());
  } else {
    for (const AccountingRequest& kroRequest : kaAccountingRequests) {
      if (!HelperEquals(krcsKeyword, kroRequest.pszWord)) continue;
      OptionFeatureRef oFeature = poServices->GetOptionFeature(oSetting);
      OdqUniquePtr<const OptionCapability> apoCaps = oFeature.GetOptionCapabilities();
      for (const AccountingCandidate& kroCandidate : kroRequest.aCandidates) {
        ValueId oOffered, oSet;
        if (kroCandidate.pszOffered == nullptr || !apoCaps ||
            !FindHelperValue(oSetting, kroCandidate.pszOffered, oOffered) ||
            !apoCaps->ValueIsSupported(oOffered) || !FindHelperValue(oSetting, kroCandidate.pszSet, oSet))
          continue;
        oFeature.SetValue(oSet, true, false);
        hr = S_OK;
        break;
      }
      break;
    }
  }
  if (SUCCEEDED(hr)) {
    // A new accounting system starts without the old one's choices and
    // identifiers; the results of these steps are not the operation's.
    SetStringOrKeywordValue(u"accounting-prompt-option.helper", u"never");
    SetStringOrKeywordValue(u"accounting-account-id-type.helper", u"default-group-account");
    SetStringOrKeywordValue(u"accounting-fdi-option-selection.helper", u"not-installed");
    for (const char16_t* kpszName : {u"accounting-user-id.helper", u"accounting-user-id-passcode.helper",
                                     u"accounting-account-id.helper", u"accounting-billing-id.helper",
                                     u"accounting-billing-id-passcode.helper"})
      UnspecifyAttribute(kpszName);
  }
  return hr;
}

HRESULT OrdanPrintDriverApiHandler::UnspecifyAccountingSystemSelectionValue() {
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  SettingIdentifier oSetting;
  if (!SupportedHelperSetting(*poServices, kszAccountingSelection, oSetting)) return R::kUnsupportedFeature;
  if (OdqUniquePtr<FeatureRef> apoFeature = poServices->GetFeature(oSetting))
    apoFeature->SetIsSpecified(false, false);
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::IsAccountingSystemSelectionHelperSupported(BOOLEAN* pfSupported) {
  return IsInstallableOptionSupported(CXString(u"kvnd-dev-job-accounting-system-selection"), pfSupported);
}

HRESULT OrdanPrintDriverApiHandler::GetSupportedAccountingSystemSelectionValues(
    std::vector<CXString>& rvValues) {
  rvValues.clear();
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  SettingIdentifier oSetting;
  if (!SupportedHelperSetting(*poServices, kszAccountingSelection, oSetting)) return R::kUnsupportedFeature;
  if (oSetting.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_OPTION) return R::kWrongValueType;
  OdqUniquePtr<const OptionCapability> apoCaps =
      poServices->GetOptionFeature(oSetting).GetOptionCapabilities();
  for (int i = 0; apoCaps && i < apoCaps->GetNumberOfValues(); ++i) {
    const CXString kcsKeyword = apoCaps->GetOptionWithState(unsigned(i)).GetOptionDisplayString();
    rvValues.push_back(IsAccountingSystem(kcsKeyword) ? kcsKeyword : CXString(u"none"));
  }
  return S_OK;
}

// --- Banner page --------------------------------------------------------------

HRESULT OrdanPrintDriverApiHandler::GetBannerPageSupportedValuesHelper(std::vector<CXString>& rvValues) {
  rvValues.clear();
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  SettingIdentifier oSetting;
  if (!SupportedHelperSetting(*poServices, kszJobSheets, oSetting)) return R::kUnsupportedFeature;
  if (oSetting.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_OPTION) return R::kWrongValueType;
  OdqUniquePtr<const OptionCapability> apoCaps =
      poServices->GetOptionFeature(oSetting).GetOptionCapabilities();
  bool fOn = false, fOff = false;
  for (int i = 0; apoCaps && i < apoCaps->GetNumberOfValues(); ++i) {
    const CXString kcsValue = apoCaps->GetOptionWithState(unsigned(i)).GetOptionDisplayString();
    if (!fOn && HelperEquals(kcsValue, u"job-start-sheet")) {
      fOn = true;
      rvValues.emplace_back(u"on");
    } else if (!fOff && HelperEquals(kcsValue, u"none")) {
      fOff = true;
      rvValues.emplace_back(u"off");
    }
  }
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::IsBannerPageSupportedHelper(bool& rfSupported) {
  std::vector<CXString> vValues;
  // A model that cannot be built answers "not supported".
  const HRESULT khr = GetBannerPageSupportedValuesHelper(vValues);
  rfSupported = SUCCEEDED(khr) && !vValues.empty();
  return rfSupported ? S_OK : R::kUnsupportedFeature;
}

HRESULT OrdanPrintDriverApiHandler::GetBannerPageHelper(CXString& rcsAnswer, bool& rfSpecified) {
  rcsAnswer = u"off";
  rfSpecified = false;
  bool fSupported = false;
  HRESULT hr = IsBannerPageSupportedHelper(fSupported);
  if (FAILED(hr)) return hr;
  DataModelFeatureServices* poServices = nullptr;
  hr = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(hr)) return hr;
  SettingIdentifier oSetting;
  ConvertPath(CXString(kszJobSheets), oSetting);
  ValueId oValue;
  bool fSpecified = false;
  hr = GetKeywordValueHelper(*poServices, oSetting, oValue, fSpecified);
  if (FAILED(hr)) return hr;
  if (!fSpecified) return S_OK;
  const CXString kcsValue = oValue.GetAsQtsyString();
  if (HelperEquals(kcsValue, u"job-start-sheet"))
    rcsAnswer = u"on";
  else if (!HelperEquals(kcsValue, u"none"))
    return R::kUnsupportedValue;
  rfSpecified = true;
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::SetBannerPageHelper(const CXString& krcsKeyword) {
  bool fSupported = false;
  const HRESULT khr = IsBannerPageSupportedHelper(fSupported);
  if (FAILED(khr)) return khr;
  const char16_t* kpszValue = nullptr;
  if (HelperEquals(krcsKeyword, u"on"))
    kpszValue = u"job-start-sheet";
  else if (HelperEquals(krcsKeyword, u"off"))
    kpszValue = u"none";
  else
    return R::kUnknownValue;
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  SettingIdentifier oSetting;
  ConvertPath(CXString(kszJobSheets), oSetting);
  return SetKeywordByName(*poServices, oSetting, kpszValue);
}

HRESULT OrdanPrintDriverApiHandler::UnspecifyBannerPageHelper() {
  bool fSupported = false;
  const HRESULT khr = IsBannerPageSupportedHelper(fSupported);
  if (FAILED(khr)) return khr;
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  SettingIdentifier oSetting;
  ConvertPath(CXString(kszJobSheets), oSetting);
  if (OdqUniquePtr<FeatureRef> apoFeature = poServices->GetFeature(oSetting))
    apoFeature->SetIsSpecified(false, false);
  return S_OK;
}

// --- N-up -----------------------------------------------------------------------

HRESULT OrdanPrintDriverApiHandler::SetNUpHelperValue(const CXString& krcsKeyword) {
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  const char16_t* kpszLayout = nullptr;
  bool fOutlines = false;
  for (const char16_t* kpsz : kaszLayouts) {
    if (HelperEquals(krcsKeyword, kpsz)) kpszLayout = kpsz;
    // There is no border form of "1-up".
    if (kpsz != kaszLayouts[0] && HelperEquals(krcsKeyword, (CXString(kpsz) + u"-border").GetLpcwstr())) {
      kpszLayout = kpsz;
      fOutlines = true;
    }
  }
  if (kpszLayout == nullptr) return R::kUnknownValue;
  SettingIdentifier oLayout, oOutlines;
  if (!ConvertPath(CXString(kszPageLayout), oLayout) ||
      !ConvertPath(CXString(kszPageLayoutOutlines), oOutlines))
    return R::kUnsupportedFeature;
  const HRESULT khr = SetKeywordByName(*poServices, oLayout, kpszLayout);
  if (FAILED(khr)) return khr;
  return SetKeywordByName(*poServices, oOutlines, fOutlines ? u"on" : u"off");
}

HRESULT OrdanPrintDriverApiHandler::GetNUpHelperValue(CXString& rcsAnswer, bool& rfSpecified) {
  DataModelFeatureServices* poServices = nullptr;
  HRESULT hr = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(hr)) return hr;
  SettingIdentifier oLayout, oOutlines;
  if (!ConvertPath(CXString(kszPageLayout), oLayout) ||
      !ConvertPath(CXString(kszPageLayoutOutlines), oOutlines))
    return R::kUnsupportedFeature;
  ValueId oLayoutValue;
  bool fLayoutSpecified = false;
  hr = GetKeywordValueHelper(*poServices, oLayout, oLayoutValue, fLayoutSpecified);
  if (FAILED(hr)) return hr;
  const CXString kcsLayout = oLayoutValue.GetAsQtsyString();
  bool fKnownLayout = false;
  for (const char16_t* kpsz : kaszLayouts) fKnownLayout = fKnownLayout || HelperEquals(kcsLayout, kpsz);
  rcsAnswer = CXString();
  // Without an outline feature the layout answers alone, with its own flag.
  if (!poServices->IsFeatureSupported(oOutlines, true)) {
    rfSpecified = fLayoutSpecified;
    if (fKnownLayout) rcsAnswer = kcsLayout;
    return S_OK;
  }
  ValueId oOutlinesValue;
  hr = GetKeywordValueHelper(*poServices, oOutlines, oOutlinesValue, rfSpecified);
  if (FAILED(hr)) return hr;
  if (!rfSpecified || !fKnownLayout) return S_OK;
  const CXString kcsOutlines = oOutlinesValue.GetAsQtsyString();
  if (HelperEquals(kcsOutlines, u"off"))
    rcsAnswer = kcsLayout;
  else if (HelperEquals(kcsOutlines, u"on") && !HelperEquals(kcsLayout, kaszLayouts[0]))
    rcsAnswer = kcsLayout + u"-border";
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::IsNUpHelperSupported(bool& rfSupported) {
  DataModelFeatureServices* poServices = nullptr;
  rfSupported = false;
  const HRESULT khr = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khr)) return khr;
  SettingIdentifier oSetting;
  rfSupported = SupportedHelperSetting(*poServices, kszPageLayout, oSetting) ||
                SupportedHelperSetting(*poServices, kszPageLayoutOutlines, oSetting);
  return rfSupported ? S_OK : R::kUnsupportedFeature;
}

HRESULT OrdanPrintDriverApiHandler::GetSupportedNUpHelperValues(std::vector<CXString>& rvValues) {
  rvValues.clear();
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khr = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khr)) return khr;
  SettingIdentifier oLayout, oOutlines;
  if (!SupportedHelperSetting(*poServices, kszPageLayout, oLayout) ||
      !SupportedHelperSetting(*poServices, kszPageLayoutOutlines, oOutlines) ||
      oLayout.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_OPTION ||
      oOutlines.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_OPTION)
    return S_OK;
  OdqUniquePtr<const OptionCapability> apoOutlines =
      poServices->GetOptionFeature(oOutlines).GetOptionCapabilities();
  OdqUniquePtr<const OptionCapability> apoLayouts =
      poServices->GetOptionFeature(oLayout).GetOptionCapabilities();
  if (!apoOutlines || !apoLayouts) return S_OK;
  for (int i = 0; i < apoOutlines->GetNumberOfValues(); ++i) {
    const CXString kcsOutlines = apoOutlines->GetOptionWithState(unsigned(i)).GetOptionDisplayString();
    const bool kfOn = HelperEquals(kcsOutlines, u"on");
    if (!kfOn && !HelperEquals(kcsOutlines, u"off")) continue;
    for (int j = 0; j < apoLayouts->GetNumberOfValues(); ++j) {
      const CXString kcsLayout = apoLayouts->GetOptionWithState(unsigned(j)).GetOptionDisplayString();
      bool fKnown = false;
      for (const char16_t* kpsz : kaszLayouts) fKnown = fKnown || HelperEquals(kcsLayout, kpsz);
      if (!fKnown || (kfOn && HelperEquals(kcsLayout, kaszLayouts[0]))) continue;
      rvValues.push_back(kfOn ? kcsLayout + u"-border" : kcsLayout);
    }
  }
  return S_OK;
}

// --- Adaptive learning --------------------------------------------------------------

bool OrdanPrintDriverApiHandler::IsAdaptiveLearningHelperSupported() {
  DataModelFeatureServices* poServices = nullptr;
  if (FAILED(CreateFeatureServicesOnFirstUse(&poServices))) return false;
  SettingIdentifier oSetting;
  return SupportedHelperSetting(*poServices, kszAdaptiveLearningFeature, oSetting);
}

// The per-user key of the printer's product, opened for reading or for
// reading and writing; null when it cannot be.
HKEY OrdanPrintDriverApiHandler::OpenAdaptiveLearningKey(bool fWrite) {
  CXString csProduct;
  if (ProductData* poProduct = m_oWorkflow.GetProductDataObj())
    poProduct->GetInfo(ProductData::PD_PRODUCT_UNIQUE_ID, csProduct);
  const CXString kcsKey = CXString(kszDriverUserKey) + csProduct;
  HKEY hKey = nullptr;
  const REGSAM ksamAccess = fWrite ? (KEY_READ | KEY_WRITE) : KEY_READ;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kcsKey.GetLpcwstr(), 0, nullptr, 0, ksamAccess, nullptr, &hKey,
                      nullptr) != ERROR_SUCCESS)
    return nullptr;
  return hKey;
}

HRESULT OrdanPrintDriverApiHandler::GetAdaptiveLearningHelperValue(CXString& rcsAnswer, bool& rfSpecified) {
  if (!IsAdaptiveLearningHelperSupported()) return R::kUnsupportedFeature;
  rfSpecified = true;
  HKEY hKey = OpenAdaptiveLearningKey(false);
  if (hKey == nullptr) return R::kBadAccessKey;
  char16_t szStored[16] = u"1";
  DWORD dwType = 0, cbStored = sizeof(szStored) - sizeof(char16_t);
  if (RegQueryValueExW(hKey, kszTrackUserData, nullptr, &dwType, reinterpret_cast<BYTE*>(szStored),
                       &cbStored) != ERROR_SUCCESS ||
      dwType != REG_SZ) {
    szStored[0] = u'1';
    szStored[1] = 0;
  } else {
    szStored[cbStored / sizeof(char16_t)] = 0;
  }
  RegCloseKey(hKey);
  rcsAnswer = CXString();
  for (const AdaptiveLearningText& kroText : kaAdaptiveLearning)
    if (HelperEquals(CXString(szStored), kroText.pszStored)) rcsAnswer = kroText.pszKeyword;
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::SetAdaptiveLearningHelperValue(const CXString& krcsKeyword) {
  if (!IsAdaptiveLearningHelperSupported()) return R::kUnsupportedFeature;
  if (!OperatingSystem::IsOkToWriteToHkcu()) return R::kBadAccessKey;
  HKEY hKey = OpenAdaptiveLearningKey(true);
  if (hKey == nullptr) return R::kBadAccessKey;
  HRESULT hr = R::kUnsupportedValue;
  for (const AdaptiveLearningText& kroText : kaAdaptiveLearning) {
    if (!HelperEquals(krcsKeyword, kroText.pszKeyword)) continue;
    const CXString kcsStored(kroText.pszStored);
    hr = RegSetValueExW(hKey, kszTrackUserData, 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(kcsStored.GetLpcwstr()),
                        DWORD((kcsStored.GetLength() + 1) * sizeof(char16_t))) == ERROR_SUCCESS
             ? S_OK
             : R::kBadAccessKey;
  }
  RegCloseKey(hKey);
  return hr;
}

void OrdanPrintDriverApiHandler::GetSupportedAdaptiveLearningHelperValues(std::vector<CXString>& rvValues) {
  rvValues.clear();
  if (!IsAdaptiveLearningHelperSupported()) return;
  for (const char16_t* kpsz : kaszAdaptiveLearningValues) rvValues.emplace_back(kpsz);
}

// --- Stapling -------------------------------------------------------------------------

// The helper keyword of a stapling feature's value; null when it has none.
const char16_t* OrdanPrintDriverApiHandler::StaplingKeywordOf(int iFeature, const CXString& krcsValue) {
  for (const StaplingKeyword& kroKeyword : kaStaplingKeywords) {
    if (kroKeyword.iFeature != iFeature || !HelperEquals(krcsValue, kroKeyword.pszValue)) continue;
    if (HelperEquals(CXString(kroKeyword.pszValue), u"kvnd-2001")) {
      // The multi-staple value's wording follows the controller family.
      ProductData* poProduct = m_oWorkflow.GetProductDataObj();
      const bool kfQuillon =
          poProduct != nullptr &&
          HelperEquals(ValueId(poProduct->GetControllerFamily(false)).GetAsQtsyString(), u"kvnd-quillon");
      return kfQuillon ? u"multi-staple-left" : u"multi-staple";
    }
    return kroKeyword.pszKeyword;
  }
  return nullptr;
}

HRESULT OrdanPrintDriverApiHandler::SetStaplingHelperValue(const CXString& krcsKeyword) {
  const bool kfNoStaple = HelperEquals(krcsKeyword, kszNoStaple);
  const StaplingKeyword* kpoKeyword = nullptr;
  for (const StaplingKeyword& kroKeyword : kaStaplingKeywords)
    if (HelperEquals(krcsKeyword, kroKeyword.pszKeyword)) kpoKeyword = &kroKeyword;
  if (!kfNoStaple && kpoKeyword == nullptr) return R::kUnknownValue;
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  HRESULT hr = R::kUnsupportedFeature;
  bool fCleared = false;
  for (const char16_t* kpszFeature : kaszStaplingFeatures) {
    SettingIdentifier oSetting;
    if (!ConvertPath(CXString(kpszFeature), oSetting)) continue;
    if (kfNoStaple) {
      // "unspecified" is no value the capabilities offer: each supported
      // feature is cleared.
      hr = R::kUnsupportedFeature;
      if (!poServices->IsFeatureSupported(oSetting, true)) continue;
      if (OdqUniquePtr<FeatureRef> apoFeature = poServices->GetFeature(oSetting))
        apoFeature->SetIsSpecified(false, false);
      hr = S_OK;
      fCleared = true;
      continue;
    }
    ValueId oValue;
    if (!FindHelperValue(oSetting, kpoKeyword->pszValue, oValue)) {
      hr = poServices->IsFeatureSupported(oSetting, true) ? R::kUnsupportedValue : R::kUnsupportedFeature;
      continue;
    }
    hr = SetKeywordValueHelper(*poServices, oSetting, oValue);
    if (SUCCEEDED(hr)) return S_OK;
  }
  // Stapling was cleared once any feature took "unspecified": the features
  // without stapling had nothing to clear.
  if (kfNoStaple && fCleared) return S_OK;
  return hr;
}

HRESULT OrdanPrintDriverApiHandler::GetStaplingHelperValue(CXString& rcsAnswer, bool& rfSpecified) {
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  rcsAnswer = CXString();
  HRESULT hrLast = R::kUnsupportedFeature;
  bool fLastSpecified = false;
  for (int i = 0; i < int(std::size(kaszStaplingFeatures)); ++i) {
    SettingIdentifier oSetting;
    hrLast = R::kUnsupportedFeature;
    fLastSpecified = false;
    if (!ConvertPath(CXString(kaszStaplingFeatures[i]), oSetting)) continue;
    ValueId oValue;
    hrLast = GetKeywordValueHelper(*poServices, oSetting, oValue, fLastSpecified);
    if (FAILED(hrLast) || !fLastSpecified) continue;
    if (const char16_t* kpszKeyword = StaplingKeywordOf(i, oValue.GetAsQtsyString())) {
      rcsAnswer = kpszKeyword;
      rfSpecified = true;
      return S_OK;
    }
  }
  if (FAILED(hrLast)) {
    // No stapling feature is offered (no finisher): no staple, and none
    // asked, unless the job's own finishings still hold one (a DEVMODE made
    // while there was a finisher): it is named, so that the job is told it
    // is not offered.
    rcsAnswer = kszNoStaple;
    rfSpecified = false;
    const SettingIdentifier koFinishings(DataModelIds::FEAT_FINISHINGS);
    if (poServices->IsFeatureSupported(koFinishings, false)) {
      const ListOfValuesRef koHeld = poServices->GetListOfValues(koFinishings);
      for (unsigned int i = 0; i < koHeld.GetNumItems(); ++i) {
        const CXString kcsValue =
            CXString(u"kvnd-") + koHeld.GetOptionFeature(i).GetValue().GetAsQtsyString();
        for (const StaplingKeyword& kroKeyword : kaStaplingKeywords)
          if (kroKeyword.iFeature != 0 && HelperEquals(kcsValue, kroKeyword.pszValue)) {
            rcsAnswer = kroKeyword.pszKeyword;
            rfSpecified = true;
            return S_OK;
          }
      }
    }
  } else {
    rfSpecified = fLastSpecified;
  }
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::GetSupportedStaplingHelperValues(std::vector<CXString>& rvValues) {
  rvValues.clear();
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  for (int i = 0; i < int(std::size(kaszStaplingFeatures)); ++i) {
    SettingIdentifier oSetting;
    if (!SupportedHelperSetting(*poServices, kaszStaplingFeatures[i], oSetting) ||
        oSetting.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_OPTION)
      continue;
    // Listed once, however many stapling features there are.
    if (rvValues.empty() || !HelperEquals(rvValues.front(), kszNoStaple))
      rvValues.insert(rvValues.begin(), CXString(kszNoStaple));
    OdqUniquePtr<const OptionCapability> apoCaps =
        poServices->GetOptionFeature(oSetting).GetOptionCapabilities();
    for (int j = 0; apoCaps && j < apoCaps->GetNumberOfValues(); ++j)
      if (const char16_t* kpszKeyword =
              StaplingKeywordOf(i, apoCaps->GetOptionWithState(unsigned(j)).GetOptionDisplayString()))
        rvValues.emplace_back(kpszKeyword);
  }
  return S_OK;
}

HRESULT OrdanPrintDriverApiHandler::IsStaplingHelperSupported(bool& rfSupported) {
  rfSupported = false;
  DataModelFeatureServices* poServices = nullptr;
  const HRESULT khrModel = CreateFeatureServicesOnFirstUse(&poServices);
  if (FAILED(khrModel)) return khrModel;
  SettingIdentifier oDevice;
  if (!SupportedHelperSetting(*poServices, u"kvnd-device-staple", oDevice)) return R::kUnsupportedFeature;
  ValueId oValue;
  poServices->GetOptionFeature(oDevice).GetValue(oValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
  if (!HelperEquals(oValue.GetAsQtsyString(), u"stapling-capable")) return S_OK;
  std::vector<CXString> vValues;
  const HRESULT khr = GetSupportedStaplingHelperValues(vValues);
  if (FAILED(khr)) return khr;
  rfSupported = !vValues.empty();
  return S_OK;
}

// --- Dispatch -------------------------------------------------------------------------

HRESULT OrdanPrintDriverApiHandler::GetHelperValue(HelperKind eHelper, CXString& rcsAnswer,
                                                   bool& rfSpecified) {
  switch (eHelper) {
    case HelperKind::OutputColor:
      return GetOutputColorHelperValue(rcsAnswer, rfSpecified);
    case HelperKind::AccountingSelection:
      return GetAccountingSystemSelectionValue(rcsAnswer, rfSpecified);
    case HelperKind::BannerPage:
      return GetBannerPageHelper(rcsAnswer, rfSpecified);
    case HelperKind::NUp:
      return GetNUpHelperValue(rcsAnswer, rfSpecified);
    case HelperKind::AdaptiveLearning:
      return GetAdaptiveLearningHelperValue(rcsAnswer, rfSpecified);
    case HelperKind::Stapling:
      return GetStaplingHelperValue(rcsAnswer, rfSpecified);
    default:
      return R::kUnknownAttribute;
  }
}

HRESULT OrdanPrintDriverApiHandler::SetHelperValue(HelperKind eHelper, const CXString& krcsKeyword) {
  switch (eHelper) {
    case HelperKind::OutputColor:
      return SetOutputColorHelperValue(krcsKeyword);
    case HelperKind::AccountingSelection:
      return SetAccountingSystemSelectionValue(krcsKeyword);
    case HelperKind::BannerPage:
      return SetBannerPageHelper(krcsKeyword);
    case HelperKind::NUp:
      return SetNUpHelperValue(krcsKeyword);
    case HelperKind::AdaptiveLearning:
      return SetAdaptiveLearningHelperValue(krcsKeyword);
    case HelperKind::Stapling:
      return SetStaplingHelperValue(krcsKeyword);
    default:
      return R::kUnknownAttribute;
  }
}

HRESULT OrdanPrintDriverApiHandler::UnspecifyHelper(HelperKind eHelper) {
  switch (eHelper) {
    case HelperKind::AccountingSelection:
      return UnspecifyAccountingSystemSelectionValue();
    case HelperKind::BannerPage:
      return UnspecifyBannerPageHelper();
    case HelperKind::AdaptiveLearning:
      return SetAdaptiveLearningHelperValue(CXString(u"disable-both-jobs"));
    default:
      return E_FAIL;  // no unspecified form
  }
}

HRESULT OrdanPrintDriverApiHandler::IsHelperSupported(HelperKind eHelper, BOOLEAN* pfSupported) {
  bool fSupported = false;
  HRESULT hr = R::kUnknownAttribute;
  switch (eHelper) {
    case HelperKind::OutputColor:
      hr = IsOutputColorHelperSupported(fSupported);
      break;
    case HelperKind::AccountingSelection:
      return IsAccountingSystemSelectionHelperSupported(pfSupported);
    case HelperKind::BannerPage:
      hr = IsBannerPageSupportedHelper(fSupported);
      break;
    case HelperKind::NUp:
      hr = IsNUpHelperSupported(fSupported);
      break;
    case HelperKind::Stapling:
      // A device that cannot staple answers "not supported" with 0.
      hr = IsStaplingHelperSupported(fSupported);
      break;
    case HelperKind::AdaptiveLearning:
      fSupported = IsAdaptiveLearningHelperSupported();
      hr = fSupported ? S_OK : R::kUnsupportedFeature;
      break;
    default:
      break;
  }
  *pfSupported = fSupported && hr == S_OK ? 1 : 0;
  return hr;
}

HRESULT OrdanPrintDriverApiHandler::GetHelperValues(HelperKind eHelper, std::vector<CXString>& rvValues) {
  switch (eHelper) {
    case HelperKind::OutputColor:
      return GetSuportedOutputColorHelperValues(rvValues);
    case HelperKind::AccountingSelection:
      return GetSupportedAccountingSystemSelectionValues(rvValues);
    case HelperKind::BannerPage:
      return GetBannerPageSupportedValuesHelper(rvValues);
    case HelperKind::NUp:
      return GetSupportedNUpHelperValues(rvValues);
    case HelperKind::AdaptiveLearning:
      GetSupportedAdaptiveLearningHelperValues(rvValues);
      return S_OK;
    case HelperKind::Stapling:
      return GetSupportedStaplingHelperValues(rvValues);
    default:
      return R::kUnknownAttribute;
  }
}
