// The watermark feature in the document property sheet: the list of the
// file's watermarks as values of kvnd-watermark, their types and the
// bitmap constraint, the sheet's buttons and the model's changes.
#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "ComplexConditionOptions.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "ContextSet.h"
#include "DataModelFeatureServices.h"
#include "DriverCallScope.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "ExceptionClasses.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "IntegerFeatureRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "PrintDriver.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "UTF8Ini.h"
#include "UiWindows.h"
#include "User.h"
#include "ValSet.h"
#include "WatermarkIniApi.h"
#include "WatermarkTypeCondition.h"
#include "WatermarkVerticalFeature.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::EventEnum kWsEventRemove = static_cast<DM::EventEnum>(21009);
constexpr DM::EventEnum kWsEventTabActivated = static_cast<DM::EventEnum>(21023);
constexpr DM::EventEnum kWsEventListNew = static_cast<DM::EventEnum>(21148);
constexpr DM::EventEnum kWsEventListUpdate = static_cast<DM::EventEnum>(21149);
constexpr DM::EventEnum kWsEventWatermarkChanged = static_cast<DM::EventEnum>(21187);

constexpr int kiWsFixedEntry = 65537;
constexpr DWORD kcchWsName = 1024;
// The driver capability bits of XPS and PDF.
constexpr ULONGLONG kullWsXpsOrPdf = 0x400 | 0x80000;

// The name of watermark iNumber and the next number (below 1 at the end).
CXString WsFindWatermark(const CXString& krcsIniPath, int iNumber, int& riNext) {
  std::u16string sPath(krcsIniPath.GetLpcwstr());
  std::vector<WCHAR> vName(kcchWsName, 0);
  riNext = -2;
  if (xWmFindWatermark(sPath.data(), iNumber, vName.data(), kcchWsName, &riNext) == 0) riNext = -2;
  vName[kcchWsName - 1] = 0;
  return CXString(vName.data());
}

int WsGetType(const CXString& krcsIniPath, int iNumber) {
  std::u16string sPath(krcsIniPath.GetLpcwstr());
  return static_cast<int>(xWmGetType(sPath.data(), iNumber));
}

DataModelFeatureServices* WsServices(FeatureServices* pServices) {
  return dynamic_cast<DataModelFeatureServices*>(pServices);
}

}  // namespace

void WatermarkVerticalFeature::Initialize(HANDLE hPrinter, bool fRestriction) {
  m_pFeatureServices = nullptr;
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE)
    X_THROW(ExceptionInvalidPrinterHandle, u"WatermarkVerticalFeature::Initialize(): Printer handle is invalid!");
  m_hPrinter = hPrinter;
  m_fRestriction = fRestriction;
}

void WatermarkVerticalFeature::HandlePrinterEvent(int iEvent) {
  if (iEvent != 1 && iEvent != 3 && iEvent != 9 && iEvent != 10500 && iEvent != 10501) return;
  try {
    const CXString kcsFolder = User(CXString(u"PrinterDriver")).GetUserApplicationDirectory() + CXString(u"\\Ordan");
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Attempting to create %s", kcsFolder.GetLpcwstr());
    OperatingSystem::CreateDirectoryW(kcsFolder);
  } catch (const ExceptionUserFailure& kroException) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"GetUserApplicationDirectory failed because of: %s",
                CXString(kroException.what()).GetLpcwstr());
  }
}

int WatermarkVerticalFeature::WatermarkNumberOf(const ValueId& kroValue) {
  if (kroValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return -1;
  const std::u16string ksKeyword(kroValue.GetValueName().GetLpcwstr());
  if (ksKeyword.empty() || ksKeyword.size() > 9) return -1;
  int iNumber = 0;
  for (char16_t ch : ksKeyword) {
    if (ch < u'0' || ch > u'9') return -1;
    iNumber = iNumber * 10 + (ch - u'0');
  }
  return iNumber;
}

ValueId WatermarkVerticalFeature::WatermarkValue(int iNumber, const CXString& krcsName) {
  ICapabilitiesIntegrator& roCapabilities = m_pSourceDataIntegrator->GetCapabilitiesIntegrator();
  const CXString kcsKeyword = CXString::FormatString(u"%d", iNumber);
  return roCapabilities.GetOrDefineValue(FeatureId(DM::FEAT_WATERMARK), kcsKeyword, &krcsName);
}

// ---------------------------------------------------------------------------
// The list of watermarks

void WatermarkVerticalFeature::RefreshWatermarkValues(bool fSingle, bool fEnumerate, bool fAddConstraint) {
  if (m_pSourceDataIntegrator == nullptr) return;
  ICapabilitiesIntegrator& roCapabilities = m_pSourceDataIntegrator->GetCapabilitiesIntegrator();
  const CXString& krcsPath = GetWatermarkINIPath();
  // The walk reads the file some twenty times: one read serves them all.
  const UTF8Ini::ReadBatch kBatch;
  std::vector<ValueId> vValues;
  if (fEnumerate) vValues.reserve(32);
  int iNext = 0;
  const bool kfFixedEntryInFile = !WsFindWatermark(krcsPath, kiWsFixedEntry, iNext).IsEmpty();
  int iNumber = 0;
  if (!fSingle) {
    if (m_oNoneValue.GetValueEnum() == DM::VAL_UNSPECIFIED)
      m_oNoneValue = WatermarkValue(0, TextResourceLoader::LoadStringW(1044));
    if (m_oFixedEntryValue.GetValueEnum() == DM::VAL_UNSPECIFIED)
      m_oFixedEntryValue = WatermarkValue(kiWsFixedEntry, TextResourceLoader::LoadStringW(1910));
    vValues.push_back(m_oNoneValue);
    vValues.push_back(m_oFixedEntryValue);
  } else {
    iNumber = m_iWatermarkNumber;
  }
  m_oSelectedWatermarkValue = m_oNoneValue;
  if (fEnumerate) {
    const CXString kcsDraftName = TextResourceLoader::LoadStringW(58);
    // A damaged file cannot walk in a circle: each number is taken once.
    std::vector<int> vSeen;
    for (;;) {
      vSeen.push_back(iNumber);
      const CXString kcsName = WsFindWatermark(krcsPath, iNumber, iNext);
      if (!kcsName.IsEmpty()) {
        ValueId oValue(DM::VAL_UNSPECIFIED);
        if (iNumber == 0 && m_oNoneValue.GetValueEnum() != DM::VAL_UNSPECIFIED)
          oValue = m_oNoneValue;
        else if (iNumber == kiWsFixedEntry && m_oFixedEntryValue.GetValueEnum() != DM::VAL_UNSPECIFIED)
          oValue = m_oFixedEntryValue;
        else
          oValue = WatermarkValue(iNumber, kcsName);
        if (kcsName.Compare(kcsDraftName.GetLpcwstr()) == 0) m_oDraftValue = oValue;
        vValues.push_back(oValue);
        if (iNumber == m_iWatermarkNumber) m_oSelectedWatermarkValue = oValue;
      }
      if (fSingle || iNext < 1) break;
      bool fSeen = false;
      for (int i : vSeen) fSeen = fSeen || i == iNext;
      if (fSeen) break;
      iNumber = iNext;
    }
  }
  if (m_oSelectedWatermarkValue == m_oNoneValue) {
    if (m_iWatermarkNumber == kiWsFixedEntry)
      m_oSelectedWatermarkValue = m_oFixedEntryValue;
    else
      m_iWatermarkNumber = 0;
  }
  roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_WATERMARK), vValues, fSingle);
  for (const ValueId& kroValue : vValues) {
    if (kroValue.GetValueEnum() == DM::VAL_UNSPECIFIED) continue;
    const int kiNumber = WatermarkNumberOf(kroValue);
    const int kiType = kroValue == m_oFixedEntryValue && !kfFixedEntryInFile ? static_cast<int>(XWMTYPE_TEXT)
                                                                               : WsGetType(krcsPath, kiNumber);
    m_mapWatermarkTypes[kroValue] = kiType;
  }
  if (fAddConstraint) AddBitmapWatermarkConstraint();
  UpdateWatermarkTypeConstraints();
}

void WatermarkVerticalFeature::RefreshWatermarkValuesOf(SourceDataIntegratorInterfaces& roModel) {
  // The model's integrator for this refresh only, whatever it throws.
  struct Restore {
    SourceDataIntegratorInterfaces*& rp;
    SourceDataIntegratorInterfaces* const kpOwn;
    ~Restore() { rp = kpOwn; }
  } const koRestore{m_pSourceDataIntegrator, m_pSourceDataIntegrator};
  m_pSourceDataIntegrator = &roModel;
  RefreshWatermarkValues(false, true, false);
}

void WatermarkVerticalFeature::AddBitmapWatermarkConstraint() {
  const Condition koIf =
      Condition(ConstrainableFeature(DM::FEAT_DRIVER_PDL), DM::NOT_EQUAL_TO, ValueId(DM::VAL_DRIVER_PDL_XPS)) |
      Condition(ConstrainableFeature(DM::FEAT_BOOKLET), DM::EQUAL_TO, true);
  const WatermarkTypeCondition koType(
      ConstrainableFeature(FeatureId(DM::FEAT_WATERMARK), ContextSet::Job(), DM::IN_SET),
      DM::NOT_EQUAL_TO, static_cast<int>(XWMTYPE_BITMAP), *this, ConditionOptions());
  m_pSourceDataIntegrator->GetConstraintsIntegrator().AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(
      new ConstraintMkIIDefinition(koIf, Condition(koType), ConstraintMkIIOptions())));
}

void WatermarkVerticalFeature::AddSharedWatermarkConstraints() {
  if (m_pSourceDataIntegrator == nullptr || !m_fRestriction || m_hPrinter == nullptr) return;
  if (m_oNoneValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return;
  ULONGLONG ullCapability = 0;
  try {
    ullCapability = CallDriverCapability(m_hPrinter, kullWsXpsOrPdf);
  } catch (const OrdanException&) {
    return;
  }
  if ((ullCapability & kullWsXpsOrPdf) != 0) return;
  // Outside XPS and PDF a watermark needs a 1-up PostScript job.
  const Condition koIf =
      Condition(ConstrainableFeature(DM::FEAT_PAGE_LAYOUT), DM::NOT_EQUAL_TO, ValueId(DM::VAL_PAGE_LAYOUT_1_UP)) |
      Condition(ConstrainableFeature(DM::FEAT_DRIVER_PDL), DM::NOT_EQUAL_TO, ValueId(DM::VAL_DRIVER_PDL_PS));
  const Condition koThen(ConstrainableFeature(DM::FEAT_WATERMARK), DM::EQUAL_TO, m_oNoneValue);
  m_pSourceDataIntegrator->GetConstraintsIntegrator().AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(koIf, koThen, ConstraintMkIIOptions())));
}

void WatermarkVerticalFeature::RegisterWatermarkTypeCondition(WatermarkTypeCondition& roCondition) {
  OdqSharedPtr<ValSet>& rshpoSet = m_mapTypeConditions[roCondition.GetWatermarkType()];
  if (rshpoSet.get() == nullptr) rshpoSet = OdqSharedPtr<ValSet>(new ValSet());
  roCondition.SetValSet(rshpoSet);
  UpdateWatermarkTypeConstraints();
}

void WatermarkVerticalFeature::UpdateWatermarkTypeConstraints() {
  if (m_mapTypeConditions.empty()) return;
  const bool kfTypesKnown = !m_mapWatermarkTypes.empty();
  X_ASSERT_AS(kfTypesKnown, "!bIsWatermarkTypesInfoEmpty");
  for (auto& [kiType, rshpoSet] : m_mapTypeConditions) {
    rshpoSet->Clear();
    for (const auto& [kroValue, kiValueType] : m_mapWatermarkTypes)
      if (kiValueType == kiType) rshpoSet->Add(kroValue);
  }
}

void WatermarkVerticalFeature::UpdateWatermarkTypeFeature(FeatureServices& roFeatureServices) {
  DataModelFeatureServices* poServices = WsServices(&roFeatureServices);
  if (poServices == nullptr) return;
  DM::tagValueEnum eType = DM::VAL_WATERMARK_TYPE_WM_TYPE_NONE;
  if (m_iWatermarkNumber > 0) {
    const int kiType = WsGetType(GetWatermarkINIPath(), m_iWatermarkNumber);
    if (kiType == XWMTYPE_BITMAP) eType = DM::VAL_WATERMARK_TYPE_WM_TYPE_BITMAP;
    if (kiType == XWMTYPE_TEXT) eType = DM::VAL_WATERMARK_TYPE_WM_TYPE_TEXT;
  }
  poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK_TYPE))
      .SetValue(ValueId(eType), true, false);
}

void WatermarkVerticalFeature::ApplySelectedWatermark() {
  if (m_pFeatureServices != nullptr) SetWatermarkFeatureToSelectedValue(*m_pFeatureServices);
}

// ---------------------------------------------------------------------------
// The sheet

void WatermarkVerticalFeature::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent != nullptr && kpoEvent->GetEventId().GetEventEnum() == DM::EVENT_DRIVER_DEFAULT_ALL) {
    if (DataModelFeatureServices* poServices = WsServices(m_pFeatureServices))
      poServices->GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_DEFAULT_BUTTON_CLICK_STATUS))
          .SetValue(true);
  }
  if (const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();)
      ProcessFeatureChange(it.GetNext());
    return;
  }
  if (const auto* kpoWithFeature = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification)) {
    if (kpoWithFeature->GetEventId().GetEventEnum() == kWsEventRemove &&
        kpoWithFeature->GetFeatureEnum() == DM::FEAT_WATERMARK)
      OnUiButton(5);
    return;
  }
  if (kpoEvent == nullptr) return;
  const DM::EventEnum keEvent = kpoEvent->GetEventId().GetEventEnum();
  const int kiParameter = static_cast<int>(reinterpret_cast<intptr_t>(kpoEvent->GetParam()));
  if (keEvent == DM::EVENT_DRIVER_UI_MAIN_OK) {
    OnUiButton(0);
  } else if (keEvent == DM::EVENT_DRIVER_UI_MAIN_CANCEL) {
    OnUiButton(2);
  } else if (keEvent == DM::EVENT_DRIVER_UI_MAIN_APPLY) {
    OnUiButton(1);
  } else if (keEvent == kWsEventTabActivated) {
    m_hwndOwner = static_cast<HWND>(kpoEvent->GetParam());
  } else if (keEvent == kWsEventListNew) {
    if (kiParameter > 0) {
      m_iWatermarkNumber = kiParameter;
      RefreshWatermarkValues(true, true, false);
      ApplySelectedWatermark();
    }
  } else if (keEvent == kWsEventListUpdate) {
    m_iWatermarkNumber = kiParameter;
    if (kiParameter > 0) {
      RefreshWatermarkValues(false, true, false);
      ApplySelectedWatermark();
    }
  }
}

void WatermarkVerticalFeature::ProcessFeatureChange(const INotification& kroNotification) {
  const auto* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&kroNotification);
  if (kpoChange == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "( pNotification )", true);
    return;
  }
  if (kpoChange->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT ||
      kpoChange->GetFeatureChangeId().GetFeatureChangeEnum() != DM::FEAT_CHANGE_VALUE_CHANGED)
    return;
  const DM::tagFeatureEnum keFeature = kpoChange->GetSettingIdWithContext().GetLeafFeatureEnum();
  if (keFeature == DM::FEAT_MS_COPIES || keFeature == DM::FEAT_MS_COLLATION) {
    ApplyCollationRule();
  } else if (keFeature == DM::FEAT_MEDIA_SIZE_OPTION) {
    UpdateSelectEnabledFromMediaSizes();
  } else {
    ProcessWatermarkChange();
  }
}

void WatermarkVerticalFeature::UpdateSelectEnabledFromMediaSizes() {
  DataModelFeatureServices* poServices = WsServices(m_pFeatureServices);
  if (poServices == nullptr) return;
  const ValueId koEffective =
      poServices
          ->GetOptionFeature(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                               DM::FEAT_MEDIA_SIZE_OPTION))
          .GetValue();
  const ValueId koApplication =
      poServices
          ->GetOptionFeature(SettingIdentifier(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                               DM::FEAT_MEDIA_SIZE_OPTION))
          .GetValue();
  poServices->GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_SELECT_WATERMARK_ENABLED))
      .SetValue(koEffective == koApplication);
}

void WatermarkVerticalFeature::ApplyCollationRule() {
  if (!m_fModelRequiresDriverCollation && !m_fDriverCollationSupported) return;
  DataModelFeatureServices* poServices = WsServices(m_pFeatureServices);
  if (poServices == nullptr) return;
  int iCopies = 1;
  bool fCopiesRead = false;
  if (poServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_MS_COPIES), true))
    fCopiesRead = poServices->GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES))
                      .GetValue(iCopies, DM::E_UNSUPPORTED_OK);
  ValueId oCollation(DM::VAL_UNSPECIFIED);
  if (poServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_MS_COLLATION), true))
    oCollation = poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_MS_COLLATION)).GetValue();
  const bool kfEnabled = fCopiesRead && iCopies >= 2 && oCollation.GetValueEnum() == DM::VAL_MS_COLLATION_COLLATED;
  poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_DRIVER_COLLATE_REQ))
      .SetValue(ValueId(kfEnabled ? DM::VAL_DRIVER_COLLATE_REQ_ENABLED : DM::VAL_DRIVER_COLLATE_REQ_DISABLED), true, false);
}

void WatermarkVerticalFeature::ProcessWatermarkChange() {
  DataModelFeatureServices* poServices = WsServices(m_pFeatureServices);
  if (poServices == nullptr) return;
  const ValueId koCurrent = GetCurrentWatermarkValue();
  m_oSelectedWatermarkValue = koCurrent;
  m_iWatermarkNumber = WatermarkNumberOf(koCurrent);
  const CXString& krcsPath = GetWatermarkINIPath();
  const CXString kcsDraftName = TextResourceLoader::LoadStringW(58);
  bool fDraftFound = false;
  int iNumber = 0;
  std::vector<int> vSeen;
  for (;;) {
    vSeen.push_back(iNumber);
    int iNext = 0;
    if (WsFindWatermark(krcsPath, iNumber, iNext).Compare(kcsDraftName.GetLpcwstr()) == 0) {
      fDraftFound = true;
      break;
    }
    bool fSeen = false;
    for (int i : vSeen) fSeen = fSeen || i == iNext;
    if (iNext < 1 || fSeen) break;
    iNumber = iNext;
  }
  if (!fDraftFound)
    poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_UI_DRAFT_WATERMAK))
        .SetValue(ValueId(DM::VAL_PRIV_UI_DRAFT_WATERMAK_ON), true, false);
  ApplyCollationRule();
  if (poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_UI_SAVED_WATERMARK_SETTING))
              .GetValue()
              .GetValueEnum() == DM::VAL_UI_SAVED_WATERMARK_SETTING_DRAFT_ON &&
      GetCurrentWatermarkValue() != m_oDraftValue) {
    poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK))
        .SetValue(m_oDraftValue, true, false);
    poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_UI_SAVED_WATERMARK_SETTING))
        .SetValue(ValueId(DM::VAL_UI_SAVED_WATERMARK_SETTING_DRAFT_OFF), true, false);
  }
  int iNext = 0;
  const bool kfNamed = m_iWatermarkNumber > 0 && !WsFindWatermark(krcsPath, m_iWatermarkNumber, iNext).IsEmpty();
  if (m_iWatermarkNumber == 0 || m_iWatermarkNumber == kiWsFixedEntry || kfNamed) {
    UpdateWatermarkTypeFeature(*poServices);
  } else {
    // The watermark is gone: back to none, without hearing the reset again.
    m_oSelectedWatermarkValue = m_oNoneValue;
    m_iWatermarkNumber = WatermarkNumberOf(m_oNoneValue);
    RegisterOrUnregister(*poServices, false);
    ApplySelectedWatermark();
    RegisterOrUnregister(*poServices, true);
  }
  poServices->ProcessEvent(EventNotification(EventId(kWsEventWatermarkChanged)));
  poServices->GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_DEFAULT_BUTTON_CLICK_STATUS))
      .SetValue(false);
}

void WatermarkVerticalFeature::OnUiButton(int iButton) {
  try {
    if (iButton == 0 || iButton == 1 || iButton == 2) {
      ClearDataModelReferences();
      return;
    }
    if (iButton != 5) return;
    const ValueId koCurrent = GetCurrentWatermarkValue();
    m_oSelectedWatermarkValue = koCurrent;
    m_iWatermarkNumber = WatermarkNumberOf(koCurrent);
    DataModelFeatureServices* poServices = WsServices(m_pFeatureServices);
    if (m_iWatermarkNumber == 1 && poServices != nullptr)
      poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_UI_DRAFT_WATERMAK))
          .SetValue(ValueId(DM::VAL_PRIV_UI_DRAFT_WATERMAK_ON), true, false);
    if (m_iWatermarkNumber <= 0) return;
    std::u16string sPath(GetWatermarkINIPath().GetLpcwstr());
    if (xWmDelete(sPath.data(), m_iWatermarkNumber) != 0) {
      m_iWatermarkNumber = 0;
      RefreshWatermarkValues(false, true, false);
      if (m_pFeatureServices != nullptr) SetWatermarkFeatureToSelectedValue(*m_pFeatureServices);
      return;
    }
    const CXString kcsText = CXString::FormatString(u"%s\n%s", TextResourceLoader::LoadStringW(2804).GetLpcwstr(),
                                                    TextResourceLoader::LoadStringW(759).GetLpcwstr());
    UINT uStyle = MB_ICONERROR;
    if (TextResourceLoader::IsRightToLeftLanguage()) uStyle |= MB_RTLREADING;
    MessageBoxW(m_hwndOwner, kcsText.GetLpcwstr(), TextResourceLoader::LoadStringW(3757).GetLpcwstr(), uStyle);
  } catch (const std::exception& kroException) {
    OrdanException::DisplayExceptionMessage(false, false, &kroException, OrdanThrowSite::GetSiteFileName(__FILE__),
                                            __LINE__, CXString(u"WatermarkVerticalFeature::OnUiButton"), nullptr,
                                            m_hwndOwner, CXString(), CXString());
  } catch (...) {
    OrdanException::DisplayExceptionMessage(false, false, nullptr, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
                                            CXString(u"WatermarkVerticalFeature::OnUiButton"), nullptr, m_hwndOwner,
                                            CXString(), CXString());
  }
}
