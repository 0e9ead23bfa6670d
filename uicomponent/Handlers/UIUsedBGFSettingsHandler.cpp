#include "UIUsedBGFSettingsHandler.h"

#include <memory>
#include <vector>

#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "TransactionRef.h"
#include "DataModelObserverInterfaces.h"
#include "DebugMessageManager.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIEventIds.h"
#include "UIEventProcessor.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

const UsedSettingsTableRow UIUsedBGFSettingsHandler::UsedSettingsTable[UIUsedBGFSettingsHandler::kiRowCount] = {
    {71, 2143, 206, 10, u"UseBackgroundForm", -1},
};

namespace {

constexpr int kiBgForms = DataModelIds::FEAT_FORMS_COL;
constexpr int kiBgName = DM::FEAT_FORM_NAME;
constexpr int kiBgPages = DM::FEAT_KVND_APPLY_FORM_PAGES;
constexpr int kiBgCycle = DM::FEAT_FORM_CYCLE_START;
constexpr int kiBgShiftX = DM::FEAT_FORMS_X_IMAGE_SHIFT;
constexpr int kiBgShiftY = DM::FEAT_FORMS_Y_IMAGE_SHIFT;
constexpr int kiBgUnits = DataModelIds::FEAT_KVND_FORM_IMAGE_SHIFT_UNITS;
constexpr int kiBgFormSave = DM::FEAT_FORM_SAVE;
constexpr int kiBgPrinterName = DM::FEAT_KVND_PRINTER_NAME;
constexpr int kiBgList = DataModelIds::FEAT_KVND_PRIV_MRU_EXISTING_BG_FORM;
constexpr int kiBgUse = DM::FEAT_KVND_PRIV_MRU_USE_BG_FORM;
constexpr int kiBgUiCycle = DM::FEAT_KVND_PRIV_UI_FORM_CYCLE_START;
constexpr int kiBgUiPages = DM::FEAT_KVND_PRIV_UI_APPLY_FORM_PAGES_SELECTION;
constexpr int kiBgUiShiftX = DM::FEAT_KVND_PRIV_UI_FORM_X_IMAGE_SHIFT;
constexpr int kiBgUiShiftY = DataModelIds::FEAT_KVND_PRIV_UI_FORM_Y_IMAGE_SHIFT;
constexpr int kiBgUiUnits = DM::FEAT_KVND_PRIV_UI_FORM_IMAGE_SHIFT_UNITS;
constexpr int kiBgUiName = DM::FEAT_KVND_PRIV_UI_USED_BG_FORM_NAME;
constexpr int kiBgType = DM::FEAT_KVND_PRIV_UI_BG_FORM_TYPE;
constexpr int kiBgThroughout = DataModelIds::VAL_APPLY_THROUGOUT_JOB;
constexpr int kiBgOnce = DM::VAL_APPLY_ONCE;
constexpr int kiBgOnceThenRepeat = DM::VAL_APPLY_ONCE_THEN_REPEAT;
constexpr int kiBgTypeNone = DataModelIds::VAL_KVND_PRIV_UI_BG_FORM_NONE;
constexpr int kiBgTypeCustom = DM::VAL_KVND_PRIV_UI_BG_FORM_CUSTOM;
constexpr int kiBgDialog = 87;

DM::tagFeatureEnum BgF(int i) { return static_cast<DM::tagFeatureEnum>(i); }
DM::tagValueEnum BgV(int i) { return static_cast<DM::tagValueEnum>(i); }
SettingIdentifier BgAt(int i) { return SettingIdentifier(BgF(i)); }
SettingIdentifier BgAny(int i) { return SettingIdentifier(DM::FEAT_ANY, BgF(i)); }
SettingIdentifier BgInForm(int i) { return SettingIdentifier(BgF(kiBgForms), 0u, BgF(i)); }
FeatureIdList BgList(std::initializer_list<int> il) {
  FeatureIdList o;
  for (int i : il) o.AddFeature(FeatureId(BgF(i)));
  return o;
}
User BgUser() { return User(CXString(u"PrinterDriver")); }
CXString BgSlotName(int i) {
  CXString cs;
  cs.Format(u"MRU%d", i);
  return cs;
}

}  // namespace

UIUsedBGFSettingsHandler::UIUsedBGFSettingsHandler() = default;

UIUsedBGFSettingsHandler::~UIUsedBGFSettingsHandler() = default;

DataModelFeatureServices* UIUsedBGFSettingsHandler::services() const {
  return dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
}

void UIUsedBGFSettingsHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  if (!roCaps.IsSupported(BgAt(kiBgFormSave), true, true)) return;
  const SettingIdentifier koJob(DM::FEAT_KVND_JOB);
  roCaps.AddListOfFeaturesSupportedCapability(koJob, BgList({DM::FEAT_KVND_PRIV_UI_USED_BG_FORM_NAME, DM::FEAT_KVND_PRIV_MRU_USE_BG_FORM, DM::FEAT_KVND_APPLY_FORM_PAGES, DM::FEAT_KVND_PRIV_UI_APPLY_FORM_PAGES_SELECTION, DM::FEAT_KVND_PRIV_UI_FORM_CYCLE_START, DM::FEAT_KVND_PRIV_UI_FORM_X_IMAGE_SHIFT, DM::FEAT_KVND_PRIV_UI_FORM_Y_IMAGE_SHIFT, DM::FEAT_KVND_PRIV_UI_FORM_IMAGE_SHIFT_UNITS, DM::FEAT_KVND_PRIV_UI_BG_FORM_TYPE}), true);
  roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(koJob, BgList({kiBgUse}), true);
  roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(koJob, BgList({kiBgUiName}), true);
  const std::vector<ValueId> kvPages{ValueId(BgV(kiBgThroughout)), ValueId(BgV(kiBgOnce)), ValueId(BgV(kiBgOnceThenRepeat))};
  roCaps.AddOptionsCapability(BgAt(kiBgPages), kvPages, false);
  roCaps.AddOptionsCapability(BgAt(kiBgUiPages), kvPages, false);
  roCaps.AddOptionsCapability(BgAt(kiBgUiUnits), {ValueId(BgV(DM::VAL_DRV_UNITS_MILLIMETERS)), ValueId(BgV(DM::VAL_DRV_UNITS_INCHES))}, false);
  roCaps.AddOptionsCapability(BgAt(kiBgType), {ValueId(BgV(kiBgTypeNone)), ValueId(BgV(kiBgTypeCustom))}, false);
  const ListOfFeaturesRef koDefaults = ro.GetDefaultSettings();
  koDefaults.GetOptionFeatureFromContext(BgAt(kiBgPages)).SetValue(ValueId(BgV(kiBgThroughout)), true, false);
  koDefaults.GetOptionFeatureFromContext(BgAt(kiBgUiPages)).SetValue(ValueId(BgV(kiBgThroughout)), true, false);
  koDefaults.GetIntegerFeatureFromContext(BgAt(kiBgUiCycle)).SetValue(2);
  koDefaults.GetOptionFeatureFromContext(BgAt(kiBgType)).SetValue(ValueId(BgV(kiBgTypeNone)), true, false);
  ro.GetSupplementalDefaultSettings().GetStringFeatureFromContext(BgInForm(kiBgName)).SetValue(CXString());
  const bool kfInches = OperatingSystem().UseEnglishPaperSizes();
  const Dimension koZero(0.0, kfInches ? Dimension::UNITS_INCHES : Dimension::UNITS_MMS);
  koDefaults.GetDimensionFeatureFromContext(BgAt(kiBgUiShiftX)).SetValue(koZero);
  koDefaults.GetDimensionFeatureFromContext(BgAt(kiBgUiShiftY)).SetValue(koZero);
  koDefaults.GetOptionFeatureFromContext(BgAt(kiBgUiUnits)).SetValue(ValueId(BgV(kfInches ? 7492 : 7491)), true, false);
  for (int i : {kiBgUiShiftX, kiBgUiShiftY})
    roCaps.AddDimensionRangeCapability(BgAt(i), Dimension(0.0, Dimension::UNITS_INCHES), Dimension(1.0, Dimension::UNITS_INCHES));
}

void UIUsedBGFSettingsHandler::forEachCapabilityRegistration(DataModelObserverInterfaces& ro, bool fRegister) {
  const SettingsInstanceId koCaps(DM::SETTINGS_CAPABILITIES);
  auto fn = [&](const SettingIdentifier& kro, DM::FeatureChangeEnum e, DM::ObserverPriorityEnum ePriority) {
    if (fRegister) ro.RegisterObserver(*this, koCaps, kro, FeatureChangeId(e), ePriority);
    else ro.UnregisterObserver(*this, koCaps, kro, FeatureChangeId(e), ePriority);
  };
  for (int i : {kiBgCycle, kiBgShiftX, kiBgShiftY}) fn(BgInForm(i), DM::FEAT_CHANGE_VALUE_CHANGED, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (const UsedSettingsTableRow& kro : UsedSettingsTable) {
    const int kiParent = kro.iParentFeature == 1 ? kro.iRecordedFeature : kro.iParentFeature;
    fn(BgAny(kiParent), DM::FEAT_CHANGE_VALUE_CHANGED, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    if (kro.iParentFeature == 1 || FeatureId(BgF(kiParent)).IsParentFeature())
      fn(BgAny(kiParent), DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
}

void UIUsedBGFSettingsHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  forEachCapabilityRegistration(ro, true);
}

void UIUsedBGFSettingsHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  forEachCapabilityRegistration(ro, false);
  if (m_pSourceDataIntegratorInterfaces == nullptr ||
      !m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(BgInForm(kiBgName), true, true))
    return;
  for (DM::EventEnum e : {DM::EVENT_DRIVER_UI_UPDATE_MRU, DM::EVENT_DRIVER_UI_USED_BACKGROUND_FORM_SETUP,
                          DM::EVENT_DRIVER_UI_REMOVE_ALL, DM::EVENT_DRIVER_DEFAULT_ALL})
    ro.RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  // The model names a change inside the list by the member, not by the
  // list: the form name is observed as a member of any context too.
  for (int i : {kiBgForms, kiBgList, kiBgUse, kiBgName})
    ro.RegisterObserver(*this, koCurrent, BgAny(i), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  ro.RegisterObserver(*this, koCurrent, BgAt(kiBgType), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIUsedBGFSettingsHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

bool UIUsedBGFSettingsHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

CXString UIUsedBGFSettingsHandler::usedSettingsKey(const UsedSettingsTableRow& kroRow) const {
  DataModelFeatureServices* p = services();
  CXString csPrinter;
  if (p != nullptr) csPrinter = p->GetOptionFeature(BgAt(kiBgPrinterName)).GetValue().GetDisplayString();
  CXString csKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(csPrinter, nullptr);
  csKey += u"\\";
  csKey += kroRow.pszSubKey;
  return csKey;
}

CXString UIUsedBGFSettingsHandler::slot(int iSlot) const {
  try {
    return BgUser().GetUserDataStringFromRegistry(usedSettingsKey(UsedSettingsTable[0]), BgSlotName(iSlot), CXString(), true);
  } catch (const OrdanException&) {
    return CXString();
  }
}

void UIUsedBGFSettingsHandler::LoadRequestedDataModelSettingsIntoByteBuffer(ByteBuffer& rbufOut) {
  DataModelFeatureServices* p = services();
  if (p == nullptr) return;
  const CXString kcsSet = FeatureServices::GetDebugDisplayStringForParticipatingFeatures(DM::FPE_USED_BACKGROUND_FORM_FEATURES);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Populating ByteBuffer with %s settings", kcsSet.GetLpcwstr());
  const OdqUniquePtr<AttributeBytesListTranslator> kapo =
      p->GetAttributeBytesListTranslator(DM::FPE_USED_BACKGROUND_FORM_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  if (!kapo) return;
  rbufOut = kapo->ExportSettings().GetAttributeBytesRawListState();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Exported %ld bytes of %s PersistentAttributes data", static_cast<LONG>(rbufOut.size()),
              kcsSet.GetLpcwstr());
}

void UIUsedBGFSettingsHandler::LoadRequestedSetting(const ByteBuffer& krbufSettings) {
  DataModelFeatureServices* p = services();
  if (p == nullptr) return;
  const CXString kcsSet = FeatureServices::GetDebugDisplayStringForParticipatingFeatures(DM::FPE_USED_BACKGROUND_FORM_FEATURES);
  if (krbufSettings.empty()) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Nothing to load. Empty PersistentAttribute data for %s.", kcsSet.GetLpcwstr());
    return;
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll,
              u"Loading %ld bytes of %s PersistentAttribute data as a mass transaction and with Capabilities Validation",
              static_cast<LONG>(krbufSettings.size()), kcsSet.GetLpcwstr());
  const AttributeBytesRawList koList(krbufSettings);
  const OdqUniquePtr<AttributeBytesListTranslator> kapo =
      p->GetAttributeBytesListTranslator(DM::FPE_USED_BACKGROUND_FORM_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  if (!kapo) return;
  // One transaction: a stored state that fails to import leaves the
  // settings as they were.
  const OdqUniquePtr<TransactionRef> kapoTransaction = p->GetOpenTransactionRef();
  p->BeginMassSet();
  try {
    kapo->ImportSettings(koList, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, AttributeTranslator::E_ACTION_REPLACE);
    p->ExecuteCapabilitiesValidationOnCurrentSettings(FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES);
  } catch (...) {
    kapoTransaction->Close(false);
    p->EndMassSet();
    throw;
  }
  kapoTransaction->Close(true);
  p->EndMassSet();
  p->ExecuteCapabilitiesValidationOnCurrentSettings(FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES);
}

void UIUsedBGFSettingsHandler::storeSettingsUnder(const CXString& krcsName) {
  if (krcsName.IsEmpty()) return;
  ByteBuffer buf;
  LoadRequestedDataModelSettingsIntoByteBuffer(buf);
  try {
    BgUser().StoreUserDataBytesInRegistry(usedSettingsKey(UsedSettingsTable[0]), krcsName, true, buf, true);
  } catch (const OrdanException&) {
  }
}

void UIUsedBGFSettingsHandler::PopulateMruOptions(const UsedSettingsTableRow& kroRow) {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  std::vector<ValueId> v;
  for (int i = 0; i < kroRow.iMaxEntries; ++i) {
    const CXString cs = slot(i);
    if (!cs.IsEmpty()) v.push_back(roCaps.GetValueIdForStringValue(FeatureId(BgF(kroRow.iListFeature)), cs));
  }
  roCaps.AddOptionsCapability(BgAt(kroRow.iListFeature), v, false);
}

void UIUsedBGFSettingsHandler::UpdateMruList(const SettingIdentifier& kroSetting, const CXString& krcsName) {
  bool fFirst = true;
  for (const UsedSettingsTableRow& kro : UsedSettingsTable) {
    if (kro.iRecordedFeature != static_cast<int>(kroSetting.GetLeafFeatureEnum())) continue;
    if (krcsName.IsEmpty()) return;
    if (kro.iExcludedNameId != -1 &&
        TextResourceLoader::LoadStringW(static_cast<ULONGLONG>(kro.iExcludedNameId)).Compare(krcsName) == 0)
      return;
    if (fFirst) {
      fFirst = false;
      const CXString csKey = usedSettingsKey(kro);
      int iSlot = kro.iMaxEntries - 1;
      for (int i = 0; i < kro.iMaxEntries; ++i)
        if (slot(i).Compare(krcsName) == 0) {
          iSlot = i;
          break;
        }
      const CXString csDropped = slot(kro.iMaxEntries - 1);
      try {
        User oUser = BgUser();
        for (int w = iSlot; w >= 1; --w) {
          const CXString csAbove = slot(w - 1);
          if (!csAbove.IsEmpty()) oUser.StoreUserDataStringInRegistry(csKey, BgSlotName(w), true, csAbove, true);
        }
        oUser.StoreUserDataStringInRegistry(csKey, BgSlotName(0), true, krcsName, true);
        // The oldest name of a full list drops out with its settings.
        if (iSlot == kro.iMaxEntries - 1 && !csDropped.IsEmpty() && csDropped.Compare(krcsName) != 0 && !IsNameInMru(csDropped))
          oUser.DeleteUserDataInRegistry(csKey, csDropped, true);
      } catch (const OrdanException&) {
      }
      storeSettingsUnder(krcsName);
    }
    PopulateMruOptions(kro);
  }
}

CXString UIUsedBGFSettingsHandler::GetSettingDisplayString(const SettingIdentifier& kroSetting) const {
  DataModelFeatureServices* p = services();
  if (p == nullptr) return CXString();
  const OdqUniquePtr<FeatureRef> kapo = p->GetFeature(kroSetting);
  if (!kapo) return CXString();
  if (kapo->GetFeatureRefType() == FEATURE_REF_STRING_FEATURE) {
    CXString cs;
    p->GetStringFeature(kroSetting).GetValue(cs, DM::E_UNSUPPORTED_OK);
    return cs;
  }
  if (kapo->GetFeatureRefType() == FEATURE_REF_OPTION_FEATURE) return p->GetOptionFeature(kroSetting).GetValue().GetDisplayString();
  return CXString();
}

void UIUsedBGFSettingsHandler::RecordSettingInMru(const SettingIdentifier& kroSetting) {
  DataModelFeatureServices* p = services();
  if (p != nullptr && p->IsFeatureSupported(kroSetting, true)) UpdateMruList(kroSetting, GetSettingDisplayString(kroSetting));
}

bool UIUsedBGFSettingsHandler::IsNameInMru(const CXString& krcsName) const {
  for (int i = 0; i < UsedSettingsTable[0].iMaxEntries; ++i)
    if (slot(i).Compare(krcsName) == 0) return true;
  return false;
}

ValueId UIUsedBGFSettingsHandler::GetMruValueForName(const CXString& krcsName) const {
  if (m_pSourceDataIntegratorInterfaces == nullptr || m_pFeatureServices == nullptr) return ValueId(DM::VAL_UNSPECIFIED);
  std::vector<ValueId> v;
  m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetSupportedValues(BgAt(kiBgList), v);
  for (const ValueId& kro : v)
    if (kro.GetDisplayString().Compare(krcsName) == 0) return kro;
  return ValueId(DM::VAL_UNSPECIFIED);
}

void UIUsedBGFSettingsHandler::ApplyMruSelectionToDialogFeatures() {
  DataModelFeatureServices* p = services();
  if (p == nullptr) return;
  const ValueId koValue = p->GetOptionFeature(BgAt(kiBgList)).GetValue();
  p->GetOptionFeature(BgAt(kiBgUse)).SetValue(koValue, true, false);
  if (koValue.GetValueEnum() == DM::VAL_UNSPECIFIED) {
    if (OdqUniquePtr<FeatureRef> kapo = p->GetFeature(BgAt(kiBgUiName))) kapo->SetIsSpecified(false, false);
    for (int i : {kiBgUiPages, kiBgUiCycle, kiBgUiShiftX, kiBgUiShiftY, kiBgUiUnits})
      if (OdqUniquePtr<FeatureRef> kapo = p->GetFeature(BgAt(i))) kapo->SetToDefaultValue();
    return;
  }
  p->GetStringFeature(BgAt(kiBgUiName)).SetValue(koValue.GetDisplayString());
  const ValueId koPages = p->GetOptionFeature(BgAt(kiBgPages)).GetValue();
  p->GetOptionFeature(BgAt(kiBgUiPages)).SetValue(koPages, true, false);
  Dimension o;
  if (p->GetDimensionFeature(BgInForm(kiBgShiftX)).GetValue(o, DM::E_UNSUPPORTED_OK)) p->GetDimensionFeature(BgAt(kiBgUiShiftX)).SetValue(o);
  if (p->GetDimensionFeature(BgInForm(kiBgShiftY)).GetValue(o, DM::E_UNSUPPORTED_OK)) p->GetDimensionFeature(BgAt(kiBgUiShiftY)).SetValue(o);
  p->GetOptionFeature(BgAt(kiBgUiUnits)).SetValue(p->GetOptionFeature(BgAt(kiBgUnits)).GetValue(), true, false);
  int iCycle = 2;
  if (static_cast<int>(koPages.GetValueEnum()) == kiBgOnceThenRepeat)
    p->GetIntegerFeature(BgInForm(kiBgCycle)).GetValue(iCycle, DM::E_UNSUPPORTED_OK);
  p->GetIntegerFeature(BgAt(kiBgUiCycle)).SetValue(iCycle);
}

void UIUsedBGFSettingsHandler::processDialog(HWND hwnd) {
  DataModelFeatureServices* p = services();
  if (p == nullptr || m_pSourceDataIntegratorInterfaces == nullptr || m_pEventProcessor == nullptr) return;
  m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().CopyOptionCapabilities(BgAt(kiBgList), BgAt(kiBgUse));
  const ValueId koBefore = p->GetOptionFeature(BgAt(kiBgList)).GetValue();
  CXString csBeforeName;
  p->GetStringFeature(BgInForm(kiBgName)).GetValue(csBeforeName, DM::E_UNSUPPORTED_OK);
  ApplyMruSelectionToDialogFeatures();
  m_fDialogRunning = true;
  if (m_pEventProcessor->displayDialog(kiBgDialog, p->GetFeatures(), hwnd)) {
    const ValueId koPages = p->GetOptionFeature(BgAt(kiBgUiPages)).GetValue();
    p->GetOptionFeature(BgAt(kiBgPages)).SetValue(koPages, true, false);
    Dimension o;
    if (p->GetDimensionFeature(BgAt(kiBgUiShiftX)).GetValue(o, DM::E_UNSUPPORTED_OK)) p->GetDimensionFeature(BgInForm(kiBgShiftX)).SetValue(o);
    if (p->GetDimensionFeature(BgAt(kiBgUiShiftY)).GetValue(o, DM::E_UNSUPPORTED_OK)) p->GetDimensionFeature(BgInForm(kiBgShiftY)).SetValue(o);
    p->GetOptionFeature(BgAt(kiBgUnits)).SetValue(p->GetOptionFeature(BgAt(kiBgUiUnits)).GetValue(), true, false);
    int iCycle = 0;
    switch (static_cast<int>(koPages.GetValueEnum())) {
      case kiBgThroughout: iCycle = 1; break;
      case kiBgOnce: iCycle = 0; break;
      case kiBgOnceThenRepeat: p->GetIntegerFeature(BgAt(kiBgUiCycle)).GetValue(iCycle, DM::E_UNSUPPORTED_OK); break;
      default: break;
    }
    p->GetIntegerFeature(BgInForm(kiBgCycle)).SetValue(iCycle);
    CXString csName;
    p->GetStringFeature(BgAt(kiBgUiName)).GetValue(csName, DM::E_UNSUPPORTED_OK);
    if (IsNameInMru(csName)) {
      storeSettingsUnder(csName);
    } else {
      p->GetStringFeature(BgInForm(kiBgName)).SetValue(csName);
      RecordSettingInMru(BgInForm(kiBgName));
      p->GetOptionFeature(BgAt(kiBgList)).SetValue(GetMruValueForName(csName), true, false);
    }
    m_fDialogRunning = false;
  } else {
    m_fDialogRunning = false;
    const CXString csRestore = koBefore.GetValueEnum() == DM::VAL_UNSPECIFIED ? CXString() : koBefore.GetDisplayString();
    (void)csBeforeName;
    p->GetStringFeature(BgInForm(kiBgName)).SetValue(csRestore);
    p->GetOptionFeature(BgAt(kiBgList)).SetValue(koBefore, true, false);
  }
}

void UIUsedBGFSettingsHandler::AddSupportedMruFeatures(int32_t iFeature) {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  for (int i = 0; i < m_iRowCount; ++i) {
    if (m_abyDeclared[i] != 0) continue;
    const UsedSettingsTableRow& kro = UsedSettingsTable[i];
    const FeatureId koRecorded(BgF(kro.iRecordedFeature));
    if (iFeature == kro.iParentFeature) {
      const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpo = roCaps.GetSupportedFeatures(BgAt(kro.iParentFeature), true);
      if (!kshpo || !kshpo->IsFeatureIdInAnySet(koRecorded)) continue;
    } else if (iFeature != kro.iRecordedFeature) {
      if (m_oJobMembers.AreAllEmpty()) {
        const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpo = roCaps.GetSupportedFeatures(SettingIdentifier(DM::FEAT_KVND_JOB), true);
        if (kshpo) m_oJobMembers = *kshpo;
      }
      if (!m_oJobMembers.IsFeatureIdInAnySet(koRecorded)) continue;
    }
    if (kro.iListFeature == 1) continue;
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_KVND_JOB), BgList({kro.iListFeature}), true);
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(SettingIdentifier(DM::FEAT_KVND_JOB), BgList({kro.iListFeature}), true);
    m_abyDeclared[i] = 1;
  }
}

void UIUsedBGFSettingsHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  DataModelFeatureServices* p = services();
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    if (p == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) return;
    const int kiEvent = static_cast<int>(kpoEvent->GetEventId().GetEventEnum());
    const auto* kpoWithFeature = dynamic_cast<const EventWithFeatureNotification*>(kpoEvent);
    if (kiEvent == DM::EVENT_DRIVER_DEFAULT_ALL) {
      p->GetStringFeature(BgInForm(kiBgName)).SetValue(CXString());
    } else if (kiEvent == DM::EVENT_DRIVER_UI_USED_BACKGROUND_FORM_SETUP) {
      processDialog(static_cast<HWND>(kpoEvent->GetParam()));
    } else if (kpoWithFeature != nullptr && kiEvent == DM::EVENT_DRIVER_UI_UPDATE_MRU &&
               static_cast<int>(kpoWithFeature->GetFeatureEnum()) == kiBgName) {
      CXString csName;
      p->GetStringFeature(BgInForm(kiBgName)).GetValue(csName, DM::E_UNSUPPORTED_OK);
      if (IsNameInMru(csName)) {
        storeSettingsUnder(csName);
      } else {
        p->GetStringFeature(BgInForm(kiBgName)).SetValue(csName);
        RecordSettingInMru(BgInForm(kiBgName));
        p->GetOptionFeature(BgAt(kiBgList)).SetValue(GetMruValueForName(csName), true, false);
      }
    }
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    if (keInstance == DM::SETTINGS_CAPABILITIES) {
      if (m_pSourceDataIntegratorInterfaces == nullptr) continue;
      AddSupportedMruFeatures(kiLeaf);
      if (kiLeaf == kiBgCycle) {
        int iLower = 0, iUpper = 0;
        ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
        if (roCaps.GetIntegerRange(BgInForm(kiBgCycle), iLower, iUpper)) roCaps.AddIntegerRangeCapability(BgAt(kiBgUiCycle), 2, iUpper);
      }
    } else if (keInstance == DM::SETTINGS_CURRENT && p != nullptr && m_pSourceDataIntegratorInterfaces != nullptr) {
      processCurrentChange(kiLeaf);
    }
  }
}

void UIUsedBGFSettingsHandler::processCurrentChange(int iLeaf) {
  DataModelFeatureServices* p = services();
  const OdqUniquePtr<FeatureRef> kapoForms = p->GetFeature(BgAt(kiBgForms));
  const bool kfForms = kapoForms && kapoForms->IsSpecified();
  CXString csName;
  const bool kfHasName = p->GetStringFeature(BgInForm(kiBgName)).GetValue(csName, DM::E_UNSUPPORTED_OK);
  const OdqUniquePtr<FeatureRef> kapoName = p->GetFeature(BgInForm(kiBgName));
  const bool kfNameSpecified = kapoName && kapoName->IsSpecified();
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  switch (iLeaf) {
    case kiBgForms: {
      const ListOfValuesRef koList = p->GetListOfValues(BgAt(kiBgForms));
      const int kiType = koList.GetNumItems() > 0 && kfForms ? kiBgTypeCustom : kiBgTypeNone;
      p->GetOptionFeature(BgAt(kiBgType)).SetValue(ValueId(BgV(kiType)), true, false);
      if (!kfForms || !kfNameSpecified) p->GetOptionFeature(BgAt(kiBgList)).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
      break;
    }
    case kiBgType: {
      const int kiType = static_cast<int>(p->GetOptionFeature(BgAt(kiBgType)).GetValue().GetValueEnum());
      if (kfForms && kiType != kiBgTypeCustom) {
        kapoForms->SetIsSpecified(false, false);
      } else if (!kfForms && kiType == kiBgTypeCustom) {
        if (kapoForms) kapoForms->SetIsSpecified(true, false);
        if (OdqUniquePtr<FeatureRef> kapoItem = p->GetFeature(SettingIdentifier(BgF(kiBgForms), 0u))) kapoItem->SetIsSpecified(true, false);
      }
      break;
    }
    case kiBgName: {
      if (!m_fOptionsLoaded) {
        for (int i = 0; i < m_iRowCount; ++i)
          if (m_abyDeclared[i] != 0) PopulateMruOptions(UsedSettingsTable[i]);
        if (kfForms && kfHasName && !csName.IsEmpty()) {
          if (!IsNameInMru(csName)) RecordSettingInMru(BgInForm(kiBgName));
          p->GetOptionFeature(BgAt(kiBgList)).SetValue(GetMruValueForName(csName), true, false);
        } else {
          p->GetOptionFeature(BgAt(kiBgList)).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
        }
        m_fOptionsLoaded = true;
      }
      if (m_fDialogRunning) break;
      if (m_fSkipNextFormNameChange) {
        m_fSkipNextFormNameChange = false;
        break;
      }
      if (kfForms && kfHasName && !csName.IsEmpty()) {
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Form name changed due to mass set");
        if (IsNameInMru(csName)) storeSettingsUnder(csName);
        else RecordSettingInMru(BgInForm(kiBgName));
        p->GetOptionFeature(BgAt(kiBgList)).SetValue(GetMruValueForName(csName), true, false);
      }
      m_fSkipNextFormNameChange = false;
      break;
    }
    case kiBgList: {
      if (!m_fOptionsLoaded) {
        for (int i = 0; i < m_iRowCount; ++i)
          if (m_abyDeclared[i] != 0) PopulateMruOptions(UsedSettingsTable[i]);
        m_fOptionsLoaded = true;
      }
      p->UnregisterObserver(*this, koCurrent, BgAny(kiBgForms), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
      const ValueId koValue = p->GetOptionFeature(BgAt(kiBgList)).GetValue();
      m_fSkipNextFormNameChange = koValue.GetValueEnum() != DM::VAL_UNSPECIFIED;
      const CXString csPicked = koValue.GetDisplayString();
      ByteBuffer buf;
      try {
        buf = BgUser().GetUserDataBytesFromRegistry(usedSettingsKey(UsedSettingsTable[0]), csPicked, ByteBuffer(), true, false);
      } catch (const OrdanException&) {
      }
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Loading the background form '%s' settings (%ld bytes of PersistentAttribute data)",
                  csPicked.GetLpcwstr(), static_cast<LONG>(buf.size()));
      try {
        if (!buf.empty()) LoadRequestedSetting(buf);
        else storeSettingsUnder(csName);
      } catch (...) {
        p->RegisterObserver(*this, koCurrent, BgAny(kiBgForms), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
        throw;
      }
      p->RegisterObserver(*this, koCurrent, BgAny(kiBgForms), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
      break;
    }
    case kiBgUse: {
      if (!m_fDialogRunning) break;
      const ValueId koValue = p->GetOptionFeature(BgAt(kiBgUse)).GetValue();
      const CXString csPicked = koValue.GetDisplayString();
      if (koValue.GetValueEnum() == DM::VAL_UNSPECIFIED || !IsNameInMru(csPicked)) break;
      p->GetOptionFeature(BgAt(kiBgList)).SetValue(koValue, true, false);
      p->GetStringFeature(BgInForm(kiBgName)).SetValue(csPicked);
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Form name changed due to direct user selection");
      ByteBuffer buf;
      try {
        buf = BgUser().GetUserDataBytesFromRegistry(usedSettingsKey(UsedSettingsTable[0]), csPicked, ByteBuffer(), true, false);
      } catch (const OrdanException&) {
      }
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Loading the background form '%s' settings (%ld bytes of PersistentAttribute data)",
                  csPicked.GetLpcwstr(), static_cast<LONG>(buf.size()));
      p->UnregisterObserver(*this, koCurrent, BgAny(kiBgName), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
      LoadRequestedSetting(buf);
      p->RegisterObserver(*this, koCurrent, BgAny(kiBgName), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
      ApplyMruSelectionToDialogFeatures();
      break;
    }
    default: break;
  }
}
