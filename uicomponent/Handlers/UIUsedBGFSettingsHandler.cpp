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

constexpr int kiBgDialog = 87;

SettingIdentifier BgAt(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }
SettingIdentifier BgAny(int i) { return SettingIdentifier(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(i)); }
SettingIdentifier BgInForm(int i) {
  return SettingIdentifier(DM::FEAT_FORMS_COL, 0u, static_cast<DM::tagFeatureEnum>(i));
}
FeatureIdList BgList(std::initializer_list<int> il) {
  FeatureIdList o;
  for (int i : il) o.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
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
  if (!roCaps.IsSupported(BgAt(DM::FEAT_FORM_SAVE), true, true)) return;
  const SettingIdentifier koJob(DM::FEAT_JOB);
  roCaps.AddListOfFeaturesSupportedCapability(koJob, BgList({DM::FEAT_PRIV_UI_USED_BG_FORM_NAME, DM::FEAT_PRIV_MRU_USE_BG_FORM, DM::FEAT_APPLY_FORM_PAGES, DM::FEAT_PRIV_UI_APPLY_FORM_PAGES_SELECTION, DM::FEAT_PRIV_UI_FORM_CYCLE_START, DM::FEAT_PRIV_UI_FORM_X_IMAGE_SHIFT, DM::FEAT_PRIV_UI_FORM_Y_IMAGE_SHIFT, DM::FEAT_PRIV_UI_FORM_IMAGE_SHIFT_UNITS, DM::FEAT_PRIV_UI_BG_FORM_TYPE}), true);
  roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
      koJob, BgList({DM::FEAT_PRIV_MRU_USE_BG_FORM}), true);
  roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
      koJob, BgList({DM::FEAT_PRIV_UI_USED_BG_FORM_NAME}), true);
  const std::vector<ValueId> kvPages{ValueId(DM::VAL_APPLY_FORM_PAGES_THROUGOUT_JOB), ValueId(DM::VAL_APPLY_FORM_PAGES_ONCE),
                                     ValueId(DM::VAL_APPLY_FORM_PAGES_ONCE_THEN_REPEAT)};
  roCaps.AddOptionsCapability(BgAt(DM::FEAT_APPLY_FORM_PAGES), kvPages, false);
  roCaps.AddOptionsCapability(BgAt(DM::FEAT_PRIV_UI_APPLY_FORM_PAGES_SELECTION), kvPages, false);
  roCaps.AddOptionsCapability(BgAt(DM::FEAT_PRIV_UI_FORM_IMAGE_SHIFT_UNITS),
                              {ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES)},
                              false);
  roCaps.AddOptionsCapability(
      BgAt(DM::FEAT_PRIV_UI_BG_FORM_TYPE),
      {ValueId(DM::VAL_PRIV_UI_BG_FORM_TYPE_NONE), ValueId(DM::VAL_PRIV_UI_BG_FORM_TYPE_CUSTOM)}, false);
  const ListOfFeaturesRef koDefaults = ro.GetDefaultSettings();
  koDefaults.GetOptionFeatureFromContext(BgAt(DM::FEAT_APPLY_FORM_PAGES))
      .SetValue(ValueId(DM::VAL_APPLY_FORM_PAGES_THROUGOUT_JOB), true, false);
  koDefaults.GetOptionFeatureFromContext(BgAt(DM::FEAT_PRIV_UI_APPLY_FORM_PAGES_SELECTION))
      .SetValue(ValueId(DM::VAL_APPLY_FORM_PAGES_THROUGOUT_JOB), true, false);
  koDefaults.GetIntegerFeatureFromContext(BgAt(DM::FEAT_PRIV_UI_FORM_CYCLE_START)).SetValue(2);
  koDefaults.GetOptionFeatureFromContext(BgAt(DM::FEAT_PRIV_UI_BG_FORM_TYPE))
      .SetValue(ValueId(DM::VAL_PRIV_UI_BG_FORM_TYPE_NONE), true, false);
  ro.GetSupplementalDefaultSettings()
      .GetStringFeatureFromContext(BgInForm(DM::FEAT_FORM_NAME))
      .SetValue(CXString());
  const bool kfInches = OperatingSystem().UseEnglishPaperSizes();
  const Dimension koZero(0.0, kfInches ? Dimension::UNITS_INCHES : Dimension::UNITS_MMS);
  koDefaults.GetDimensionFeatureFromContext(BgAt(DM::FEAT_PRIV_UI_FORM_X_IMAGE_SHIFT)).SetValue(koZero);
  koDefaults.GetDimensionFeatureFromContext(BgAt(DM::FEAT_PRIV_UI_FORM_Y_IMAGE_SHIFT)).SetValue(koZero);
  koDefaults.GetOptionFeatureFromContext(BgAt(DM::FEAT_PRIV_UI_FORM_IMAGE_SHIFT_UNITS))
      .SetValue(ValueId(kfInches ? DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES : DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), true, false);
  for (int i : {DM::FEAT_PRIV_UI_FORM_X_IMAGE_SHIFT, DM::FEAT_PRIV_UI_FORM_Y_IMAGE_SHIFT})
    roCaps.AddDimensionRangeCapability(BgAt(i), Dimension(0.0, Dimension::UNITS_INCHES), Dimension(1.0, Dimension::UNITS_INCHES));
}

void UIUsedBGFSettingsHandler::forEachCapabilityRegistration(DataModelObserverInterfaces& ro, bool fRegister) {
  const SettingsInstanceId koCaps(DM::SETTINGS_CAPABILITIES);
  auto fn = [&](const SettingIdentifier& kro, DM::FeatureChangeEnum e, DM::ObserverPriorityEnum ePriority) {
    if (fRegister) ro.RegisterObserver(*this, koCaps, kro, FeatureChangeId(e), ePriority);
    else ro.UnregisterObserver(*this, koCaps, kro, FeatureChangeId(e), ePriority);
  };
  for (int i : {DM::FEAT_FORM_CYCLE_START, DM::FEAT_FORMS_X_IMAGE_SHIFT, DM::FEAT_FORMS_Y_IMAGE_SHIFT})
    fn(BgInForm(i), DM::FEAT_CHANGE_VALUE_CHANGED, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (const UsedSettingsTableRow& kro : UsedSettingsTable) {
    const int kiParent = kro.iParentFeature == 1 ? kro.iRecordedFeature : kro.iParentFeature;
    fn(BgAny(kiParent), DM::FEAT_CHANGE_VALUE_CHANGED, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    if (kro.iParentFeature == 1 || FeatureId(static_cast<DM::tagFeatureEnum>(kiParent)).IsParentFeature())
      fn(BgAny(kiParent), DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
}

void UIUsedBGFSettingsHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  forEachCapabilityRegistration(ro, true);
}

void UIUsedBGFSettingsHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  forEachCapabilityRegistration(ro, false);
  if (m_pSourceDataIntegratorInterfaces == nullptr ||
      !m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(
          BgInForm(DM::FEAT_FORM_NAME), true, true))
    return;
  for (DM::EventEnum e : {DM::EVENT_DRIVER_UI_UPDATE_MRU, DM::EVENT_DRIVER_UI_USED_BACKGROUND_FORM_SETUP,
                          DM::EVENT_DRIVER_UI_REMOVE_ALL, DM::EVENT_DRIVER_DEFAULT_ALL})
    ro.RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  // The model names a change inside the list by the member, not by the
  // list: the form name is observed as a member of any context too.
  for (int i : {DM::FEAT_FORMS_COL, DM::FEAT_PRIV_MRU_EXISTING_BG_FORM,
                DM::FEAT_PRIV_MRU_USE_BG_FORM, DM::FEAT_FORM_NAME})
    ro.RegisterObserver(*this, koCurrent, BgAny(i), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  ro.RegisterObserver(*this, koCurrent, BgAt(DM::FEAT_PRIV_UI_BG_FORM_TYPE),
                      DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIUsedBGFSettingsHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

bool UIUsedBGFSettingsHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

CXString UIUsedBGFSettingsHandler::usedSettingsKey(const UsedSettingsTableRow& kroRow) const {
  DataModelFeatureServices* p = services();
  CXString csPrinter;
  if (p != nullptr)
    csPrinter = p->GetOptionFeature(BgAt(DM::FEAT_KVND_PRINTER_NAME)).GetValue().GetDisplayString();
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
    if (!cs.IsEmpty())
      v.push_back(roCaps.GetValueIdForStringValue(
          FeatureId(static_cast<DM::tagFeatureEnum>(kroRow.iListFeature)), cs));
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
  m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetSupportedValues(
      BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM), v);
  for (const ValueId& kro : v)
    if (kro.GetDisplayString().Compare(krcsName) == 0) return kro;
  return ValueId(DM::VAL_UNSPECIFIED);
}

void UIUsedBGFSettingsHandler::ApplyMruSelectionToDialogFeatures() {
  DataModelFeatureServices* p = services();
  if (p == nullptr) return;
  const ValueId koValue = p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM)).GetValue();
  p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_USE_BG_FORM)).SetValue(koValue, true, false);
  if (koValue.GetValueEnum() == DM::VAL_UNSPECIFIED) {
    if (OdqUniquePtr<FeatureRef> kapo = p->GetFeature(BgAt(DM::FEAT_PRIV_UI_USED_BG_FORM_NAME)))
      kapo->SetIsSpecified(false, false);
    for (int i : {DM::FEAT_PRIV_UI_APPLY_FORM_PAGES_SELECTION, DM::FEAT_PRIV_UI_FORM_CYCLE_START,
                  DM::FEAT_PRIV_UI_FORM_X_IMAGE_SHIFT, DM::FEAT_PRIV_UI_FORM_Y_IMAGE_SHIFT,
                  DM::FEAT_PRIV_UI_FORM_IMAGE_SHIFT_UNITS})
      if (OdqUniquePtr<FeatureRef> kapo = p->GetFeature(BgAt(i))) kapo->SetToDefaultValue();
    return;
  }
  p->GetStringFeature(BgAt(DM::FEAT_PRIV_UI_USED_BG_FORM_NAME)).SetValue(koValue.GetDisplayString());
  const ValueId koPages = p->GetOptionFeature(BgAt(DM::FEAT_APPLY_FORM_PAGES)).GetValue();
  p->GetOptionFeature(BgAt(DM::FEAT_PRIV_UI_APPLY_FORM_PAGES_SELECTION)).SetValue(koPages, true, false);
  Dimension o;
  if (p->GetDimensionFeature(BgInForm(DM::FEAT_FORMS_X_IMAGE_SHIFT)).GetValue(o, DM::E_UNSUPPORTED_OK))
    p->GetDimensionFeature(BgAt(DM::FEAT_PRIV_UI_FORM_X_IMAGE_SHIFT)).SetValue(o);
  if (p->GetDimensionFeature(BgInForm(DM::FEAT_FORMS_Y_IMAGE_SHIFT)).GetValue(o, DM::E_UNSUPPORTED_OK))
    p->GetDimensionFeature(BgAt(DM::FEAT_PRIV_UI_FORM_Y_IMAGE_SHIFT)).SetValue(o);
  p->GetOptionFeature(BgAt(DM::FEAT_PRIV_UI_FORM_IMAGE_SHIFT_UNITS))
      .SetValue(p->GetOptionFeature(BgAt(DM::FEAT_FORM_IMAGE_SHIFT_UNITS)).GetValue(), true, false);
  int iCycle = 2;
  if (static_cast<int>(koPages.GetValueEnum()) == DM::VAL_APPLY_FORM_PAGES_ONCE_THEN_REPEAT)
    p->GetIntegerFeature(BgInForm(DM::FEAT_FORM_CYCLE_START)).GetValue(iCycle, DM::E_UNSUPPORTED_OK);
  p->GetIntegerFeature(BgAt(DM::FEAT_PRIV_UI_FORM_CYCLE_START)).SetValue(iCycle);
}

void UIUsedBGFSettingsHandler::processDialog(HWND hwnd) {
  DataModelFeatureServices* p = services();
  if (p == nullptr || m_pSourceDataIntegratorInterfaces == nullptr || m_pEventProcessor == nullptr) return;
  m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().CopyOptionCapabilities(
      BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM), BgAt(DM::FEAT_PRIV_MRU_USE_BG_FORM));
  const ValueId koBefore = p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM)).GetValue();
  CXString csBeforeName;
  p->GetStringFeature(BgInForm(DM::FEAT_FORM_NAME)).GetValue(csBeforeName, DM::E_UNSUPPORTED_OK);
  ApplyMruSelectionToDialogFeatures();
  m_fDialogRunning = true;
  if (m_pEventProcessor->displayDialog(kiBgDialog, p->GetFeatures(), hwnd)) {
    const ValueId koPages =
        p->GetOptionFeature(BgAt(DM::FEAT_PRIV_UI_APPLY_FORM_PAGES_SELECTION)).GetValue();
    p->GetOptionFeature(BgAt(DM::FEAT_APPLY_FORM_PAGES)).SetValue(koPages, true, false);
    Dimension o;
    if (p->GetDimensionFeature(BgAt(DM::FEAT_PRIV_UI_FORM_X_IMAGE_SHIFT))
            .GetValue(o, DM::E_UNSUPPORTED_OK))
      p->GetDimensionFeature(BgInForm(DM::FEAT_FORMS_X_IMAGE_SHIFT)).SetValue(o);
    if (p->GetDimensionFeature(BgAt(DM::FEAT_PRIV_UI_FORM_Y_IMAGE_SHIFT))
            .GetValue(o, DM::E_UNSUPPORTED_OK))
      p->GetDimensionFeature(BgInForm(DM::FEAT_FORMS_Y_IMAGE_SHIFT)).SetValue(o);
    p->GetOptionFeature(BgAt(DM::FEAT_FORM_IMAGE_SHIFT_UNITS))
        .SetValue(p->GetOptionFeature(BgAt(DM::FEAT_PRIV_UI_FORM_IMAGE_SHIFT_UNITS)).GetValue(), true,
                  false);
    int iCycle = 0;
    switch (static_cast<int>(koPages.GetValueEnum())) {
      case DM::VAL_APPLY_FORM_PAGES_THROUGOUT_JOB:
        iCycle = 1;
        break;
      case DM::VAL_APPLY_FORM_PAGES_ONCE:
        iCycle = 0;
        break;
      case DM::VAL_APPLY_FORM_PAGES_ONCE_THEN_REPEAT:
        p->GetIntegerFeature(BgAt(DM::FEAT_PRIV_UI_FORM_CYCLE_START))
            .GetValue(iCycle, DM::E_UNSUPPORTED_OK);
        break;
      default: break;
    }
    p->GetIntegerFeature(BgInForm(DM::FEAT_FORM_CYCLE_START)).SetValue(iCycle);
    CXString csName;
    p->GetStringFeature(BgAt(DM::FEAT_PRIV_UI_USED_BG_FORM_NAME)).GetValue(csName, DM::E_UNSUPPORTED_OK);
    if (IsNameInMru(csName)) {
      storeSettingsUnder(csName);
    } else {
      p->GetStringFeature(BgInForm(DM::FEAT_FORM_NAME)).SetValue(csName);
      RecordSettingInMru(BgInForm(DM::FEAT_FORM_NAME));
      p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM))
          .SetValue(GetMruValueForName(csName), true, false);
    }
    m_fDialogRunning = false;
  } else {
    m_fDialogRunning = false;
    const CXString csRestore = koBefore.GetValueEnum() == DM::VAL_UNSPECIFIED ? CXString() : koBefore.GetDisplayString();
    (void)csBeforeName;
    p->GetStringFeature(BgInForm(DM::FEAT_FORM_NAME)).SetValue(csRestore);
    p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM)).SetValue(koBefore, true, false);
  }
}

void UIUsedBGFSettingsHandler::AddSupportedMruFeatures(int32_t iFeature) {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  for (int i = 0; i < m_iRowCount; ++i) {
    if (m_abyDeclared[i] != 0) continue;
    const UsedSettingsTableRow& kro = UsedSettingsTable[i];
    const FeatureId koRecorded(static_cast<DM::tagFeatureEnum>(kro.iRecordedFeature));
    if (iFeature == kro.iParentFeature) {
      const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpo = roCaps.GetSupportedFeatures(BgAt(kro.iParentFeature), true);
      if (!kshpo || !kshpo->IsFeatureIdInAnySet(koRecorded)) continue;
    } else if (iFeature != kro.iRecordedFeature) {
      if (m_oJobMembers.AreAllEmpty()) {
        const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpo = roCaps.GetSupportedFeatures(SettingIdentifier(DM::FEAT_JOB), true);
        if (kshpo) m_oJobMembers = *kshpo;
      }
      if (!m_oJobMembers.IsFeatureIdInAnySet(koRecorded)) continue;
    }
    if (kro.iListFeature == 1) continue;
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB), BgList({kro.iListFeature}), true);
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(SettingIdentifier(DM::FEAT_JOB), BgList({kro.iListFeature}), true);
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
      p->GetStringFeature(BgInForm(DM::FEAT_FORM_NAME)).SetValue(CXString());
    } else if (kiEvent == DM::EVENT_DRIVER_UI_USED_BACKGROUND_FORM_SETUP) {
      processDialog(static_cast<HWND>(kpoEvent->GetParam()));
    } else if (kpoWithFeature != nullptr && kiEvent == DM::EVENT_DRIVER_UI_UPDATE_MRU &&
               static_cast<int>(kpoWithFeature->GetFeatureEnum()) == DM::FEAT_FORM_NAME) {
      CXString csName;
      p->GetStringFeature(BgInForm(DM::FEAT_FORM_NAME)).GetValue(csName, DM::E_UNSUPPORTED_OK);
      if (IsNameInMru(csName)) {
        storeSettingsUnder(csName);
      } else {
        p->GetStringFeature(BgInForm(DM::FEAT_FORM_NAME)).SetValue(csName);
        RecordSettingInMru(BgInForm(DM::FEAT_FORM_NAME));
        p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM))
            .SetValue(GetMruValueForName(csName), true, false);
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
      if (kiLeaf == DM::FEAT_FORM_CYCLE_START) {
        int iLower = 0, iUpper = 0;
        ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
        if (roCaps.GetIntegerRange(BgInForm(DM::FEAT_FORM_CYCLE_START), iLower, iUpper))
          roCaps.AddIntegerRangeCapability(BgAt(DM::FEAT_PRIV_UI_FORM_CYCLE_START), 2, iUpper);
      }
    } else if (keInstance == DM::SETTINGS_CURRENT && p != nullptr && m_pSourceDataIntegratorInterfaces != nullptr) {
      processCurrentChange(kiLeaf);
    }
  }
}

void UIUsedBGFSettingsHandler::processCurrentChange(int iLeaf) {
  DataModelFeatureServices* p = services();
  const OdqUniquePtr<FeatureRef> kapoForms = p->GetFeature(BgAt(DM::FEAT_FORMS_COL));
  const bool kfForms = kapoForms && kapoForms->IsSpecified();
  CXString csName;
  const bool kfHasName =
      p->GetStringFeature(BgInForm(DM::FEAT_FORM_NAME)).GetValue(csName, DM::E_UNSUPPORTED_OK);
  const OdqUniquePtr<FeatureRef> kapoName = p->GetFeature(BgInForm(DM::FEAT_FORM_NAME));
  const bool kfNameSpecified = kapoName && kapoName->IsSpecified();
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  switch (iLeaf) {
    case DM::FEAT_FORMS_COL: {
      const ListOfValuesRef koList = p->GetListOfValues(BgAt(DM::FEAT_FORMS_COL));
      const int kiType = koList.GetNumItems() > 0 && kfForms ? DM::VAL_PRIV_UI_BG_FORM_TYPE_CUSTOM
                                                             : DM::VAL_PRIV_UI_BG_FORM_TYPE_NONE;
      p->GetOptionFeature(BgAt(DM::FEAT_PRIV_UI_BG_FORM_TYPE))
          .SetValue(ValueId(static_cast<DM::tagValueEnum>(kiType)), true, false);
      if (!kfForms || !kfNameSpecified)
        p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM))
            .SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
      break;
    }
    case DM::FEAT_PRIV_UI_BG_FORM_TYPE: {
      const int kiType = static_cast<int>(
          p->GetOptionFeature(BgAt(DM::FEAT_PRIV_UI_BG_FORM_TYPE)).GetValue().GetValueEnum());
      if (kfForms && kiType != DM::VAL_PRIV_UI_BG_FORM_TYPE_CUSTOM) {
        kapoForms->SetIsSpecified(false, false);
      } else if (!kfForms && kiType == DM::VAL_PRIV_UI_BG_FORM_TYPE_CUSTOM) {
        if (kapoForms) kapoForms->SetIsSpecified(true, false);
        if (OdqUniquePtr<FeatureRef> kapoItem = p->GetFeature(SettingIdentifier(DM::FEAT_FORMS_COL, 0u)))
          kapoItem->SetIsSpecified(true, false);
      }
      break;
    }
    case DM::FEAT_FORM_NAME: {
      if (!m_fOptionsLoaded) {
        for (int i = 0; i < m_iRowCount; ++i)
          if (m_abyDeclared[i] != 0) PopulateMruOptions(UsedSettingsTable[i]);
        if (kfForms && kfHasName && !csName.IsEmpty()) {
          if (!IsNameInMru(csName)) RecordSettingInMru(BgInForm(DM::FEAT_FORM_NAME));
          p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM))
              .SetValue(GetMruValueForName(csName), true, false);
        } else {
          p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM))
              .SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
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
        else
          RecordSettingInMru(BgInForm(DM::FEAT_FORM_NAME));
        p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM))
            .SetValue(GetMruValueForName(csName), true, false);
      }
      m_fSkipNextFormNameChange = false;
      break;
    }
    case DM::FEAT_PRIV_MRU_EXISTING_BG_FORM: {
      if (!m_fOptionsLoaded) {
        for (int i = 0; i < m_iRowCount; ++i)
          if (m_abyDeclared[i] != 0) PopulateMruOptions(UsedSettingsTable[i]);
        m_fOptionsLoaded = true;
      }
      p->UnregisterObserver(*this, koCurrent, BgAny(DM::FEAT_FORMS_COL), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
      const ValueId koValue = p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM)).GetValue();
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
        p->RegisterObserver(*this, koCurrent, BgAny(DM::FEAT_FORMS_COL), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
        throw;
      }
      p->RegisterObserver(*this, koCurrent, BgAny(DM::FEAT_FORMS_COL), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
      break;
    }
    case DM::FEAT_PRIV_MRU_USE_BG_FORM: {
      if (!m_fDialogRunning) break;
      const ValueId koValue = p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_USE_BG_FORM)).GetValue();
      const CXString csPicked = koValue.GetDisplayString();
      if (koValue.GetValueEnum() == DM::VAL_UNSPECIFIED || !IsNameInMru(csPicked)) break;
      p->GetOptionFeature(BgAt(DM::FEAT_PRIV_MRU_EXISTING_BG_FORM)).SetValue(koValue, true, false);
      p->GetStringFeature(BgInForm(DM::FEAT_FORM_NAME)).SetValue(csPicked);
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Form name changed due to direct user selection");
      ByteBuffer buf;
      try {
        buf = BgUser().GetUserDataBytesFromRegistry(usedSettingsKey(UsedSettingsTable[0]), csPicked, ByteBuffer(), true, false);
      } catch (const OrdanException&) {
      }
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Loading the background form '%s' settings (%ld bytes of PersistentAttribute data)",
                  csPicked.GetLpcwstr(), static_cast<LONG>(buf.size()));
      p->UnregisterObserver(*this, koCurrent, BgAny(DM::FEAT_FORM_NAME), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
      LoadRequestedSetting(buf);
      p->RegisterObserver(*this, koCurrent, BgAny(DM::FEAT_FORM_NAME), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
      ApplyMruSelectionToDialogFeatures();
      break;
    }
    default: break;
  }
}
