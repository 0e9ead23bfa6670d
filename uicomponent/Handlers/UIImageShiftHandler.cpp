#include "UIImageShiftHandler.h"

#include "DataModelIds.h"
#include "FeatureChangeId.h"
#include "FeatureId.h"
#include "FeatureServices.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"

namespace {
const char16_t* const kaImageShiftFeatures[] = {u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift",
                                                 u"y-side2-image-shift"};
}  // namespace

UIImageShiftHandler::UIImageShiftHandler(FeatureServices& roFeatureServices) : m_pFeatureServices(&roFeatureServices) {
  for (const char16_t* p : kaImageShiftFeatures)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                         SettingIdentifier(FeatureId(CXString(p))),
                                         FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED),
                                         DataModelIds::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

UIImageShiftHandler::~UIImageShiftHandler() = default;

void UIImageShiftHandler::unregisterObservations() {
  for (const char16_t* p : kaImageShiftFeatures)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                           SettingIdentifier(FeatureId(CXString(p))),
                                           FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED),
                                           DataModelIds::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIImageShiftHandler::ProcessNotification(const INotification&, unsigned int) { ++m_iNotifications; }
