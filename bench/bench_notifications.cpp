// 1,000 distinct value changes of the current settings reported through one
// settings notification manager and delivered with one NotifyObservers to 20
// observers at 4 priorities, each observer registered for every setting;
// against a hand-written stager (a map from observer to its set of changed
// settings, then one call per observer).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "BenchMain.h"
#include "EventObserverManager.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureChangeRegisterOperator.h"
#include "NotificationBundle.h"
#include "SettingsNotificationManager.h"

namespace {

namespace DM = DataModelIds;

constexpr int kSettings = 1000;
constexpr int kObservers = 20;
// Observer o takes entry o % 4, so observers 0, 4, 8, 12 and 16 share the first priority and each
// priority has five observers.
const unsigned int kauiPriorities[] = {26005, 26007, 26010, 26012};

// Maps 0 to 999 onto the feature numbers 3 to 1002, one distinct setting for each index.
SettingIdentifier Setting(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(3 + i)); }

// Adds up how many changes a notification holds, not how often it is called, so one bundle of
// 1,000 counts the same as 1,000 single notifications.
class CountingObserver : public IObserver {
 public:
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    m_cHeard += kroNotification.GetNumberOfNotifications();
  }
  size_t m_cHeard = 0;
};

void BM_SettingsNotificationManager1000Reports20Observers(benchmark::State& state) {
  FeatureChangeObserverManager oFeatureChanges(CXString(u"DataModelFeatureChangeObserverManager"), true);
  EventObserverManager oEvents(CXString(u"DataModelEventObserverManager"), true);
  SettingsNotificationManager oManager(SettingsInstanceId(DM::SETTINGS_CURRENT), oFeatureChanges, oEvents);
  // Registration takes a reference to the observer. Holding each one through a unique_ptr keeps
  // its address fixed while the vector grows.
  std::vector<std::unique_ptr<CountingObserver>> vpoObservers;
  FeatureChangeRegisterOperator oRegister(oFeatureChanges);
  for (int o = 0; o < kObservers; ++o) {
    vpoObservers.emplace_back(new CountingObserver);
    // 20 observers times 1,000 settings give 20,000 registrations, all made before the timing
    // starts.
    for (int i = 0; i < kSettings; ++i)
      oFeatureChanges.RegistrationOperation(oRegister, *vpoObservers.back(), SettingsInstanceId(DM::SETTINGS_CURRENT),
                                            Setting(i), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                            kauiPriorities[o % 4]);
  }
  // The identifiers are built beforehand so that the timed loop does not pay for constructing
  // them.
  std::vector<SettingIdentifier> vSettings;
  for (int i = 0; i < kSettings; ++i) vSettings.push_back(Setting(i));
  const FeatureChangeId oValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  for (auto _ : state) {
    for (const SettingIdentifier& ko : vSettings) oManager.ReportSettingChange(ko, oValueChanged);
    oFeatureChanges.NotifyObservers();
  }
  // Each iteration must bring the first observer 1,000 changes, so after 3 iterations it has to
  // stand at exactly 3,000. A lost or doubled change turns the result into an error.
  if (vpoObservers.front()->m_cHeard != static_cast<size_t>(kSettings) * state.iterations())
    state.SkipWithError("an observer missed changes");
}
BENCHMARK(BM_SettingsNotificationManager1000Reports20Observers)->Unit(benchmark::kMicrosecond);

// The reference: per observer, the set of settings it is to hear of.
class HandObserver {
 public:
  // The set has already merged equal settings, so its size is the number of distinct changes.
  void Process(const std::set<SettingIdentifier>& kroChanged) { m_cHeard += kroChanged.size(); }
  size_t m_cHeard = 0;
};

void BM_HandWrittenStager1000Reports20Observers(benchmark::State& state) {
  std::vector<std::unique_ptr<HandObserver>> vpoObservers;
  for (int o = 0; o < kObservers; ++o) vpoObservers.emplace_back(new HandObserver);
  // Observers by priority, as the registrations order them.
  std::vector<HandObserver*> vpoOrdered;
  // Gives the order 0, 4, 8, 12, 16, then 1, 5, 9 and so on: the grouping that o % 4 produces in
  // the registrations above.
  for (int p = 0; p < 4; ++p)
    for (int o = p; o < kObservers; o += 4) vpoOrdered.push_back(vpoObservers[o].get());
  std::vector<SettingIdentifier> vSettings;
  for (int i = 0; i < kSettings; ++i) vSettings.push_back(Setting(i));
  for (auto _ : state) {
    // A new map for each iteration, so allocating and freeing its nodes is part of the measured
    // time.
    std::map<HandObserver*, std::set<SettingIdentifier>> mapStaged;
    // Every setting is copied into each of the 20 sets, which makes 20,000 insertions per
    // iteration.
    for (const SettingIdentifier& ko : vSettings)
      for (HandObserver* po : vpoOrdered) mapStaged[po].insert(ko);
    // Walks the ordered vector and not the map, whose keys are pointers and would give the order
    // of addresses instead of priorities.
    for (HandObserver* po : vpoOrdered) po->Process(mapStaged[po]);
  }
  if (vpoObservers.front()->m_cHeard != static_cast<size_t>(kSettings) * state.iterations())
    state.SkipWithError("an observer missed changes");
}
BENCHMARK(BM_HandWrittenStager1000Reports20Observers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
