#include "UIALHandler.h"

#include <set>

#include "AttributeValue.h"
#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "Number.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "ValueId.h"
#include "PrintDriver.h"
#include "ProductData.h"

namespace DM = DataModelIds;

namespace {
constexpr int kaiAlTracked[] = {36,  52,  139, 115, 673, 120, 121, 122, 140, 142, 141, 728, 95,  97,  96,  98,  215, 216,
                                198, 197, 272, 200, 199, 1091, 155, 931, 974, 975, 1172, 5,  44,  415, 6,   46,  144};
constexpr unsigned short kusAlInstallationComplete = 32;
constexpr int kiAlPageLayout = 215, kiAlJobIdentification = 931, kiAlJobSheets = 706, kiAlSavedWatermark = 1091;
constexpr int kiAlWatermark = 155, kiAlFinishings = 144, kiAlMediaSizeOption = 168;
DM::tagFeatureEnum AlF(int i) { return static_cast<DM::tagFeatureEnum>(i); }
// The nested watched settings, outermost list first.
const std::vector<std::vector<int>>& AlNestedPaths() {
  static const std::vector<std::vector<int>> s_v = {{477, 210, 168}, {477, 210, 175}, {210, 193},
                                                    {209, 769, 758}, {209, 146},      {739, 740}};
  return s_v;
}
SettingIdentifier AlPath(const std::vector<int>& kvi) {
  SettingIdentifier o;
  for (int i : kvi) o.PushFeature(FeatureId(AlF(i)));
  return o;
}
// The setting a notified leaf is read at: its nested path, or the leaf alone.
SettingIdentifier AlReadAt(int iLeaf) {
  for (const std::vector<int>& kv : AlNestedPaths())
    if (kv.back() == iLeaf) return AlPath(kv);
  return SettingIdentifier(AlF(iLeaf));
}
CXString AlNumber(int i) {
  CXString cs;
  cs.Format(u"%d", i);
  return cs;
}
CXString AlOptionText(const ValueId& kro, int iLeaf) {
  if (!kro.IsDynamicallyGeneratedAttributeId()) return AlNumber(static_cast<int>(kro.GetValueEnum()));
  CXString cs = kro.GetDisplayString();
  if (iLeaf == kiAlMediaSizeOption) {
    const int kn = cs.Find(u"\\|");
    if (kn >= 0) cs = cs.Left(kn);
  }
  return cs;
}
int AlTenthsOfMm(const Dimension& kro) { return kro.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999); }
}  // namespace

UIALHandler::UIALHandler(ProductData& roProductData, HANDLE hPrinter)
    : m_oAdaptiveLearningKey(Hkey_None), m_hPrinter(hPrinter), m_pProductData(&roProductData) {
  for (int i : kaiAlTracked) m_veTrackedFeatures.push_back(static_cast<DM::tagFeatureEnum>(i));
  CXString csModel;
  roProductData.GetInfo(ProductData::PD_PRODUCT_UNIQUE_ID, csModel);
  m_fWriteAllowed = OperatingSystem::IsOkToWriteToHkcu();
  if (PrintDriver().GetInstallationStateFromHandle(hPrinter) == kusAlInstallationComplete) {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    const DWORD kdwAccess = m_fWriteAllowed ? kdwReadWrite : kdwReadOnly;
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> apoKey =
        RegistryKey::CreateRegistryKey(oRoot, CXString(u"AdaptiveLearning\\") + csModel, kdwAccess, lStatus, false);
    if (apoKey) {
      m_oAdaptiveLearningKey = std::move(*apoKey);
      m_dwKeyAccess = kdwAccess;
    }
  }
  m_oAdaptiveLearningFile.m_csProductId = csModel;
  m_oAdaptiveLearningFile.StartLoading();
}

UIALHandler::~UIALHandler() = default;

AdaptiveLearningFileUtil& UIALHandler::getAdaptiveLearningFile() {
  m_oAdaptiveLearningFile.JoinLoader();
  return m_oAdaptiveLearningFile;
}

void UIALHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UIALHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIALHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT), koDefault(DM::SETTINGS_DEFAULT);
  const FeatureChangeId koChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  for (DM::tagFeatureEnum e : m_veTrackedFeatures)
    for (const SettingsInstanceId& kro : {koCurrent, koDefault})
      ro.RegisterObserver(*this, kro, SettingIdentifier(e), koChanged, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (const std::vector<int>& kv : AlNestedPaths())
    for (const SettingsInstanceId& kro : {koCurrent, koDefault})
      ro.RegisterObserver(*this, kro, AlPath(kv), koChanged, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIALHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const DM::SettingsEnum ke = kpo->GetSettingsInstanceId().GetSettingsEnum();
    if (ke == DM::SETTINGS_CURRENT) ProcessCurrentSettingNotifications(kpo->GetSettingIdWithContext());
    else if (ke == DM::SETTINGS_DEFAULT) ProcessDefaultSettingNotifications(kpo->GetSettingIdWithContext());
  }
}

void UIALHandler::ProcessCurrentSettingNotifications(const SettingIdentifier& kroSetting) { processChange(kroSetting, false); }

void UIALHandler::ProcessDefaultSettingNotifications(const SettingIdentifier& kroSetting) { processChange(kroSetting, true); }

void UIALHandler::processChange(const SettingIdentifier& kroSetting, bool fDefaultRoutine) {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (m_pSourceDataIntegratorInterfaces == nullptr || p == nullptr) return;
  const int kiLeaf = static_cast<int>(kroSetting.GetLeafFeatureEnum());
  const SettingIdentifier koAt = AlReadAt(kiLeaf);
  const ListOfFeaturesRef koDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  const auto keAssert = DM::E_ASSERT_IF_UNSUPPORTED;
  bool fDiffers = false;
  CXString csText;
  auto fnRecord = [&](int iKey) {
    if (fDiffers) m_mapChangedSettings[iKey] = csText;
    else m_mapChangedSettings.erase(iKey);
  };
  if (kiLeaf == kiAlFinishings) {
    std::set<int> setCurrent, setDefault;
    if (p->IsFeatureSupported(koAt, true)) {
      const ListOfValuesRef koCurrent = p->GetListOfValues(koAt);
      for (unsigned int i = 0; i < koCurrent.GetNumItems(); ++i) setCurrent.insert(static_cast<int>(koCurrent.GetOptionFeature(i).GetValue().GetValueEnum()));
      const ListOfValuesRef koDefault = koDefaults.GetListOfValuesFromContext(koAt);
      for (unsigned int i = 0; i < koDefault.GetNumItems(); ++i) {
        ValueId o;
        if (koDefault.GetOptionFeature(i).GetDefaultValue(o, DM::E_UNSUPPORTED_OK)) setDefault.insert(static_cast<int>(o.GetValueEnum()));
      }
    }
    CXString csDefault;
    for (int i : setCurrent) csText += AlNumber(i);
    for (int i : setDefault) csDefault += AlNumber(i);
    const bool kfEqual = csText.Compare(csDefault) == 0, kfWild = csText.Compare(CXString(u"5001")) == 0;
    fDiffers = fDefaultRoutine ? !((kfEqual && !csText.IsEmpty()) || kfWild) : (!kfEqual && !csText.IsEmpty() && !kfWild);
    fnRecord(kiLeaf);
    return;
  }
  switch (FeatureId(AlF(kiLeaf)).GetSyntax()) {
    case AttributeValue::AVTE_OPTION: {
      ValueId oCurrent, oDefault;
      p->GetOptionFeature(koAt).GetValue(oCurrent, keAssert);
      koDefaults.GetOptionFeatureFromContext(koAt).GetDefaultValue(oDefault, keAssert);
      const int v = static_cast<int>(oCurrent.GetValueEnum());
      int w = static_cast<int>(oDefault.GetValueEnum());
      csText = AlOptionText(oCurrent, kiLeaf);
      if (kiLeaf == kiAlJobIdentification) {
        ValueId oSheets;
        koDefaults.GetOptionFeatureFromContext(SettingIdentifier(AlF(kiAlJobSheets))).GetDefaultValue(oSheets, DM::E_UNSUPPORTED_OK);
        const int j = static_cast<int>(oSheets.GetValueEnum());
        fDiffers = !((v == 10184 && j == 9587) || (v == DM::VAL_UNSPECIFIED && (j == 9585 || j == DM::VAL_UNSPECIFIED)));
      } else if (kiLeaf == kiAlSavedWatermark && !fDefaultRoutine) {
        // The saved watermark counts as the watermark "Draft".
        if (v != w) m_mapChangedSettings[kiAlWatermark] = CXString(u"Draft");
        else m_mapChangedSettings.erase(kiAlSavedWatermark);
        return;
      } else if (kiLeaf == kiAlPageLayout && fDefaultRoutine && v == DM::VAL_UNSPECIFIED) {
        fDiffers = w == DM::VAL_UNSPECIFIED;
      } else if (fDefaultRoutine) {
        fDiffers = v != w || v == DM::VAL_UNSPECIFIED;
      } else {
        fDiffers = v != w && v != DM::VAL_UNSPECIFIED;
      }
      break;
    }
    case AttributeValue::AVTE_INTEGER: {
      int iCurrent = 0, iDefault = 0;
      p->GetIntegerFeature(koAt).GetValue(iCurrent, keAssert);
      koDefaults.GetIntegerFeatureFromContext(koAt).GetDefaultValue(iDefault, keAssert);
      csText = AlNumber(iCurrent);
      fDiffers = iCurrent != iDefault;
      break;
    }
    case AttributeValue::AVTE_DIMENSION: {
      Dimension oCurrent, oDefault;
      p->GetDimensionFeature(koAt).GetValue(oCurrent, keAssert);
      koDefaults.GetDimensionFeatureFromContext(koAt).GetDefaultValue(oDefault, keAssert);
      const int kiCurrent = AlTenthsOfMm(oCurrent);
      csText = AlNumber(kiCurrent);
      fDiffers = kiCurrent != AlTenthsOfMm(oDefault);
      break;
    }
    case AttributeValue::AVTE_STRING: {
      CXString csDefault;
      p->GetStringFeature(koAt).GetValue(csText, keAssert);
      koDefaults.GetStringFeatureFromContext(koAt).GetDefaultValue(csDefault, keAssert);
      fDiffers = csText.Compare(csDefault) != 0;
      break;
    }
    case AttributeValue::AVTE_BOOLEAN: {
      bool fCurrent = false, fDefault = false;
      p->GetBooleanFeature(koAt).GetValue(fCurrent, keAssert);
      koDefaults.GetBooleanFeatureFromContext(koAt).GetDefaultValue(fDefault, keAssert);
      csText = CXString(fCurrent ? u"true" : u"false");
      fDiffers = fCurrent != fDefault;
      break;
    }
    case AttributeValue::AVTE_LISTOFATTRIBUTES: {
      const OdqUniquePtr<FeatureRef> kapoCurrent = p->GetFeature(koAt);
      const bool kfCurrent = kapoCurrent && kapoCurrent->IsSpecified();
      const bool kfDefault = koDefaults.GetListOfFeaturesFromContext(koAt).IsSpecified();
      csText = CXString(kfCurrent ? u"Specified" : u"UnSpecified");
      fDiffers = kfCurrent != kfDefault;
      break;
    }
    default:
      fDiffers = fDefaultRoutine;
      break;
  }
  fnRecord(kiLeaf);
}
