#include "UIColorAccessPinMolecule.h"

#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIDescriptors.h"
#include "UIEventIds.h"
#include "UiWindows.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace colorpin {
namespace DM = DataModelIds;
constexpr unsigned int kPriority = DM::OBSERVER_PRIORITY_EVENT_DEFAULT;
}  // namespace colorpin

namespace cpin = colorpin;

UIColorAccessPinMolecule::UIColorAccessPinMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {}

UIColorAccessPinMolecule::~UIColorAccessPinMolecule() = default;

void UIColorAccessPinMolecule::doConstruction() {}

void UIColorAccessPinMolecule::initialize(HWND hwndParent, HFONT, HFONT, UIToolTips*) { m_hwndParent = hwndParent; }

int UIColorAccessPinMolecule::needsToExist() {
  const ListOfFeaturesRef koContext = getContext();
  return accountingsupport::Supported(m_pFeatureServices,
                                      makeSettingIdentifier(koContext, DM::FEAT_COLOR_ACCESS)) &&
                 accountingsupport::Option(m_pFeatureServices,
                                           makeSettingIdentifier(koContext, DM::FEAT_DRIVER_PDL)) ==
                     DM::VAL_DRIVER_PDL_PS
             ? 1
             : 0;
}

void UIColorAccessPinMolecule::activate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, EventId(cpin::DM::EVENT_UPDATE_K52_COLOR_PIN_SET_IN_UI), cpin::kPriority);
}

void UIColorAccessPinMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  if (m_fInvalidObserved)
    m_pFeatureServices->UnregisterObserver(*this, EventId(cpin::DM::EVENT_DRIVER_INVALID_COLOR_PIN), cpin::kPriority);
  m_fInvalidObserved = false;
  m_pFeatureServices->UnregisterObserver(*this, EventId(cpin::DM::EVENT_UPDATE_K52_COLOR_PIN_SET_IN_UI), cpin::kPriority);
}

CXString UIColorAccessPinMolecule::normalizePin(const CXString& krcsTyped) {
  const int kiLength = krcsTyped.GetLength();
  if (kiLength == 4) return krcsTyped;
  if (kiLength == 0) return CXString(u"0000");
  for (int i = 0; i < kiLength; ++i)
    if (krcsTyped.GetAt(i) < u'0' || krcsTyped.GetAt(i) > u'9') return krcsTyped;
  if (kiLength > 4) return krcsTyped.Left(4);
  CXString cs;
  for (int i = kiLength; i < 4; ++i) cs += u"0";
  cs += krcsTyped;
  return cs;
}

void UIColorAccessPinMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* pEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (pEvent == nullptr || m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  const SettingIdentifier koTyped = makeSettingIdentifier(koContext, DM::FEAT_UI_COLOR_ACCESS_PS);
  const auto SetString = [this](const SettingIdentifier& kro, const CXString& krcs) {
    if (!accountingsupport::Supported(m_pFeatureServices, kro)) return;
    OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenTransactionRef();
    m_pFeatureServices->GetStringFeature(kro).SetValue(krcs);
    if (apoTransaction) apoTransaction->Close(true);
  };
  const auto keEvent = static_cast<cpin::DM::EventEnum>(pEvent->GetEventId().GetEventEnum());
  if (keEvent == cpin::DM::EVENT_UPDATE_K52_COLOR_PIN_SET_IN_UI) {
    // One registration per activation, however often the PIN is typed.
    if (!m_fInvalidObserved) {
      m_pFeatureServices->RegisterObserver(*this, EventId(cpin::DM::EVENT_DRIVER_INVALID_COLOR_PIN), cpin::kPriority);
      m_fInvalidObserved = true;
    }
    const CXString kcsTyped = accountingsupport::String(m_pFeatureServices, koTyped);
    const CXString kcsPin = normalizePin(kcsTyped);
    if (kcsPin.Compare(kcsTyped.GetLpcwstr()) != 0) SetString(koTyped, kcsPin);
    SetString(makeSettingIdentifier(koContext, DM::FEAT_COLOR_ACCESS), kcsPin);
  } else if (keEvent == cpin::DM::EVENT_DRIVER_INVALID_COLOR_PIN) {
    MessageBoxW(m_hwndParent, TextResourceLoader::LoadStringW(958).GetLpcwstr(),
                TextResourceLoader::LoadStringW(1841).GetLpcwstr(),
                MB_OK | MB_ICONEXCLAMATION | (TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u));
    SetString(koTyped, CXString());
  }
}

void UIColorAccessPinMolecule::dump() const {
  dumpFrame("UIColorAccessPinMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {});
}
