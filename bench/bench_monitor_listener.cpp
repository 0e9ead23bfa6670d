// The monitor's listener over a bundle of 10,000 changes, against a
// hand-written loop that walks the same bundle and asks the same paths.
#include <benchmark/benchmark.h>

#include "DataModelIds.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "UiWindows.h"
#include "listener.h"

namespace {

namespace DM = DataModelIds;

// Members of the job list and of unrelated collections; the watched
// features come late, so the walk asks every path of most entries.
NotificationBundle& Bundle() {
  // Built on the first call and kept for the whole run. The bundle is held by a pointer that is
  // not deleted, so both benchmarks can keep references to it and no destructor runs at exit.
  static NotificationBundle* s_p = [] {
    auto* p = new NotificationBundle();
    for (unsigned i = 0; i < 10000; ++i) {
      // Entries 0 to 9989 cycle through features 300 to 349. The last ten alternate: entry 9990
      // gets 421 and entry 9991 gets 866, five of each.
      const auto eFeature = static_cast<DM::tagFeatureEnum>(i < 9990 ? 300 + i % 50 : (i % 2 != 0 ? 866 : 421));
      p->AddNotification(
          FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT),
                                    SettingIdentifier(eFeature, i, DM::FEAT_MS_ORIENTATION),
                                    FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
    }
    return p;
  }();
  return *s_p;
}

// Throws away the messages waiting on this thread without dispatching them. PM_REMOVE is what ends
// the loop: a message left in the queue would be found again on the next call.
void Drain() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

void BM_ListenerProcessNotification(benchmark::State& state) {
  const NotificationBundle& kro = Bundle();
  Listener oListener(nullptr, nullptr);
  for (auto _ : state) {
    oListener.ProcessNotification(kro, 0);
    // Emptying the queue is kept out of the measured time, and doing it after each pass keeps
    // messages from piling up over the iterations.
    state.PauseTiming();
    Drain();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kro.GetNumberOfNotifications());
}

void BM_HandWrittenWalk(benchmark::State& state) {
  const NotificationBundle& kro = Bundle();
  const FeatureId kaFeatures[] = {
      FeatureId(DM::FEAT_ALERT_STATUS_COL), FeatureId(DM::FEAT_COLORANT_HOUSING_COL),
      FeatureId(DM::FEAT_INPUT_TRAYS_COL), FeatureId(DM::FEAT_DEVICE_CONNECTION),
      FeatureId(DM::FEAT_JOB_OBJECT_ATTRIBUTES)};
  for (auto _ : state) {
    unsigned uHits = 0;
    // An iterator is used up by one walk, so each pass takes a new one.
    for (NotificationBundleIterator it = kro.GetIterator(); it.MoreNotifications();) {
      // The pointer form of dynamic_cast gives null for another kind of notification, which is
      // then skipped instead of throwing.
      const auto* p = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (p == nullptr) continue;
      const SettingIdentifier& kroSetting = p->GetSettingIdWithContext();
      // There is no early exit after a hit: five paths for 10,000 entries make 50,000 Contains
      // calls in a pass.
      for (const FeatureId& kroFeature : kaFeatures) uHits += kroSetting.Contains(kroFeature) ? 1u : 0u;
    }
    benchmark::DoNotOptimize(uHits);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kro.GetNumberOfNotifications());
}

BENCHMARK(BM_ListenerProcessNotification);
BENCHMARK(BM_HandWrittenWalk);

}  // namespace

BENCHMARK_MAIN();
