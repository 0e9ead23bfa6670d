#include "UIDoNotShowProcessor.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "User.h"
#include "ValueId.h"

namespace {
constexpr int32_t kDoNotShowAgain = 2070;
constexpr int32_t kPrinterName = 255;

SettingIdentifier DoNotShowSetting() {
  return SettingIdentifier(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(kDoNotShowAgain)));
}
}  // namespace

UIDoNotShowProcessor::UIDoNotShowProcessor(DataModelFeatureServices* pFeatureServices)
    : m_pFeatureServices(pFeatureServices) {}

UIDoNotShowProcessor::~UIDoNotShowProcessor() {
  if (m_fRegistered && m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), DoNotShowSetting(),
                                           DataModelIds::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIDoNotShowProcessor::initialize() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), DoNotShowSetting(),
                                       DataModelIds::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_fRegistered = true;
}

CXString UIDoNotShowProcessor::getKey() const { return CXString::FormatString(u"ShowDialog%d", static_cast<int>(m_iDialogId)); }

CXString UIDoNotShowProcessor::getPath() const {
  CXString csPrinter;
  if (m_pFeatureServices != nullptr) {
    const SettingIdentifier oName(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(kPrinterName)));
    ValueId oValue;
    if (m_pFeatureServices->IsFeatureSupported(oName, true) &&
        m_pFeatureServices->GetOptionFeature(oName).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK))
      csPrinter = oValue.GetDisplayString();
  }
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(csPrinter, nullptr);
}

bool UIDoNotShowProcessor::shouldShowDialog(int32_t iDialogId) {
  if (!m_fRegistered) initialize();
  m_iDialogId = iDialogId;
  bool fShow = true;
  try {
    User oUser(CXString(u"PrinterDriver"));
    fShow = oUser.GetUserDataBooleanFromRegistry(getPath(), getKey(), true, false);
  } catch (const OrdanException&) {
    fShow = true;
  }
  if (fShow && m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(DoNotShowSetting(), true))
    m_pFeatureServices->GetBooleanFeature(DoNotShowSetting()).SetValue(false);
  return fShow;
}

void UIDoNotShowProcessor::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* pNotificationBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (pNotificationBundle == nullptr) {
    X_ASSERT((pNotificationBundle != 0), u"( pNotificationBundle != 0 )");
    return;
  }
  for (NotificationBundleIterator it = pNotificationBundle->GetIterator(); it.MoreNotifications();) {
    if (dynamic_cast<const FeatureChangeNotification*>(&it.GetNext()) == nullptr) continue;
    try {
      bool fDoNotShow = false;
      m_pFeatureServices->GetBooleanFeature(DoNotShowSetting()).GetValue(fDoNotShow, DataModelIds::E_UNSUPPORTED_OK);
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"User set Do Not Show Again to %s on dialog %d",
                  fDoNotShow ? u"true" : u"false", static_cast<int>(m_iDialogId));
      User oUser(CXString(u"PrinterDriver"));
      oUser.StoreUserDataBooleanInRegistry(getPath(), getKey(), false, !fDoNotShow, false);
    } catch (const OrdanException&) {
    }
  }
}
