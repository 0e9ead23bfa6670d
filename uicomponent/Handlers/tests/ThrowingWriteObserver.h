#pragma once
// An observer served at once on every write of one current setting; armed,
// it throws at the next write, so that a handler's own write of that
// setting throws inside the handler.
#include <stdexcept>

#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "IObserver.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"

namespace handlertest {

class ThrowingWriteObserver final : public IObserver {
 public:
  ThrowingWriteObserver(DataModelObserverInterfaces& ro, const SettingIdentifier& kroSetting) {
    ro.RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), kroSetting,
                        FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED),
                        DataModelIds::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  }
  void ProcessNotification(const INotification&, unsigned int) override {
    if (!m_fArmed) return;
    m_fArmed = false;
    ++m_cThrown;
    throw std::runtime_error("write refused");
  }
  bool m_fArmed = false;
  int m_cThrown = 0;
};

}  // namespace handlertest
