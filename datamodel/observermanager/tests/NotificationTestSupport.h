#pragma once
// Observers that record what reaches them, and short makers of
// feature-change notifications, for the notification tests.
#include <functional>
#include <string>
#include <vector>

#include "../../../testsupport/TestIds.h"
#include "DataModelIds.h"
#include "FeatureChangeNotification.h"
#include "IObserver.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"

namespace notificationtests {

namespace DM = DataModelIds;

using ordantest::F;

// A value change of the leaf feature n in the current settings.
inline FeatureChangeNotification Change(int32_t n, DM::FeatureChangeEnum eChange = DM::FEAT_CHANGE_VALUE_CHANGED,
                                        DM::SettingsEnum eInstance = DM::SETTINGS_CURRENT) {
  return FeatureChangeNotification(SettingsInstanceId(eInstance), SettingIdentifier(F(n)), FeatureChangeId(eChange));
}

struct Delivery {
  std::string sObserver;
  unsigned int uiPriority;
  // The leaf features of the feature changes delivered, in bundle order; an
  // event or single notification gives one entry.
  std::vector<int32_t> vFeatures;
  bool fBundle;
};

class RecordingObserver : public IObserver {
 public:
  RecordingObserver(std::vector<Delivery>& rvLog, std::string sName) : m_prvLog(&rvLog), m_sName(std::move(sName)) {}
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override {
    Delivery o{m_sName, uiPriority, {}, false};
    if (const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
      o.fBundle = true;
      NotificationBundleIterator it = kpBundle->GetIterator();
      while (it.MoreNotifications()) o.vFeatures.push_back(LeafOf(it.GetNext()));
    } else if (const auto* kp = dynamic_cast<const Notification*>(&kroNotification)) {
      o.vFeatures.push_back(LeafOf(*kp));
    }
    m_prvLog->push_back(o);
    if (fnOnNotify) fnOnNotify(kroNotification, uiPriority);
  }
  std::function<void(const INotification&, unsigned int)> fnOnNotify;

 private:
  static int32_t LeafOf(const Notification& kro) {
    if (const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&kro))
      return kp->GetSettingIdWithContext().GetLeafFeatureEnum();
    return static_cast<int32_t>(kro.GetObserverSubject().GetSubjectEnum());
  }
  std::vector<Delivery>* m_prvLog;
  std::string m_sName;
};

inline std::vector<std::string> Names(const std::vector<Delivery>& krv) {
  std::vector<std::string> v;
  for (const Delivery& ko : krv) v.push_back(ko.sObserver);
  return v;
}

}  // namespace notificationtests
