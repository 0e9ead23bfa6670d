#pragma once
// The notification that one setting of one settings instance changed in one
// way. It carries its subject by value and holds no wildcards; objects live
// in the calling thread's pool of the model library.
#include <cstddef>
#include <functional>

#include "FeatureChangeObserverSubject.h"
#include "HubmodelExport.h"
#include "Notification.h"

class HUBMODEL_API FeatureChangeNotification : public Notification {
 public:
  FeatureChangeNotification(const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
                            const FeatureChangeId& kroChange)
      : m_oSubject(kroInstance, kroSetting, kroChange) {}
  FeatureChangeNotification(const SettingsInstanceId& kroInstance, SettingIdentifier&& rroSetting,
                            const FeatureChangeId& kroChange)
      : m_oSubject(kroInstance, std::move(rroSetting), kroChange) {}
  FeatureChangeNotification(const FeatureChangeNotification&) = default;
  FeatureChangeNotification(FeatureChangeNotification&&) = default;
  FeatureChangeNotification& operator=(const FeatureChangeNotification&) = default;
  FeatureChangeNotification& operator=(FeatureChangeNotification&&) = default;
  ~FeatureChangeNotification() override;

  bool HasWildcards() const override { return m_oSubject.HasWildcards(); }
  bool IsEqual(const INotification& kroOther) const override;
  bool LessThan(const INotification& kroOther) const override;
  std::unique_ptr<INotification> Clone() const override;
  const IObserverSubject& GetObserverSubject() const override { return m_oSubject; }
  bool IsEqualWithWildcards(const INotification& kroOther) const override;
  bool IsEqualWithWildcardsOnlyOnRight(const INotification& kroOther) const override;
  bool IsEqualWithLimitedWildcardsOnlyOnTheRight(const Notification& kroOther) const override {
    return IsEqualWithWildcardsOnlyOnRight(kroOther);
  }

  const SettingsInstanceId& GetSettingsInstanceId() const { return m_oSubject.GetSettingsInstanceId(); }
  const SettingIdentifier& GetSettingIdWithContext() const { return m_oSubject.GetSettingIdWithContext(); }
  const FeatureChangeId& GetFeatureChangeId() const { return m_oSubject.GetFeatureChangeId(); }

  // Visits the feature changes of a bundle in bundle order until a visit
  // answers false; any other notification, and any other element of a
  // bundle, is not visited.
  static void ForEachInBundle(const INotification& kroNotification,
                              const std::function<bool(const FeatureChangeNotification&)>& krfnVisit);

  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  FeatureChangeObserverSubject m_oSubject;
};
