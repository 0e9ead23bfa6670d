#include "UIMultiUnspecifiedHandler.h"

#include "DataModelIds.h"
#include "FeatureId.h"
#include "FeatureServices.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"

namespace {
const char16_t* const kaSaveNameFeatures[] = {u"kvnd-ui-save-name", u"kvnd-ui-form-save-name", u"kvnd-ui-save-location",
                                               u"kvnd-priv-ui-job-name"};
}  // namespace

UIMultiUnspecifiedHandler::UIMultiUnspecifiedHandler(FeatureServices& roFeatureServices)
    : m_pFeatureServices(&roFeatureServices) {}

UIMultiUnspecifiedHandler::~UIMultiUnspecifiedHandler() = default;

void UIMultiUnspecifiedHandler::unregisterObservations() {
  if (!m_fRegistered) return;
  for (const char16_t* p : kaSaveNameFeatures)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                           SettingIdentifier(FeatureId(CXString(p))),
                                           DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
  m_fRegistered = false;
}

void UIMultiUnspecifiedHandler::registerForUiFeatures() {
  if (m_fRegistered) return;
  for (const char16_t* p : kaSaveNameFeatures)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                         SettingIdentifier(FeatureId(CXString(p))),
                                         DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
  m_fRegistered = true;
}

void UIMultiUnspecifiedHandler::ProcessNotification(const INotification&, unsigned int) { ++m_iNotifications; }
