/*
 * Checks which WM_APP messages a Listener posts to its window for the notifications it is given.
 * Change builds a feature change, ProcessNotification hands it over alone or in a bundle, and
 * PostedTo then drains the window's queue into a list of message numbers. As draining removes what
 * it reads, each expectation covers only what was posted since the drain before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DataModelIds.h"
#include "DebugMessageManager.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "NotificationBundle.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "TestWindowClass.h"
#include "listener.h"

namespace {

namespace DM = DataModelIds;

// Gives the messages in the order they were posted, so one vector comparison checks kind, count
// and order. PeekMessageW does not wait: with nothing posted the result is empty.
std::vector<UINT> PostedTo(HWND hwnd) {
  std::vector<UINT> v;
  MSG msg{};
  while (PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE)) v.push_back(msg.message);
  return v;
}

// fMember picks the identifier that places the feature in a collection; otherwise the bare feature
// is used. The cast lets the cases pass plain numbers.
FeatureChangeNotification Change(int iFeature, bool fMember) {
  const auto e = static_cast<DM::tagFeatureEnum>(iFeature);
  return FeatureChangeNotification(
      SettingsInstanceId(DM::SETTINGS_CURRENT),
      fMember ? SettingIdentifier(e, 0u, DM::FEAT_MS_ORIENTATION) : SettingIdentifier(e),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
}

TEST(ListenerTest, EachBundlePostsJobsStatusAndConnectionAtMostOnceInThatOrder) {
  static const bool s_f = ordantest::RegisterDefaultWindowClass(u"TrackwellListenerTarget", nullptr);
  (void)s_f;
  HWND hwnd = CreateWindowExW(0, u"TrackwellListenerTarget", u"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  Listener oListener(hwnd, nullptr);
  struct Case {
    const char* pszName;
    std::vector<std::pair<int, bool>> vChanges;  // feature, as a collection member
    std::vector<UINT> vPosted;
  };
  // 866 and 421 together give jobs, status, connection. 421 alone gives the last two, so the
  // status message there comes from 421, while two changes of 866 fold into one jobs message.
  const Case kCases[] = {
      {"jobs and connection", {{866, true}, {421, false}}, {WM_APP_JOBS_CHANGED, WM_APP_STATUS_CHANGED, WM_APP_CONNECTION_CHANGED}},
      {"connection only", {{421, false}}, {WM_APP_STATUS_CHANGED, WM_APP_CONNECTION_CHANGED}},
      {"trays and toner members", {{192, true}, {887, true}, {879, true}}, {WM_APP_STATUS_CHANGED}},
      {"several job changes", {{866, true}, {866, false}}, {WM_APP_JOBS_CHANGED}},
      {"other features", {{5, false}, {300, true}}, {}},
      {"empty", {}, {}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    // The bundle is new for each case but the listener is shared, so a case would also fail if
    // something of an earlier bundle were posted again.
    NotificationBundle oBundle;
    for (const auto& kr : k.vChanges) oBundle.AddNotification(Change(kr.first, kr.second));
    oListener.ProcessNotification(oBundle, 0);
    EXPECT_EQ(PostedTo(hwnd), k.vPosted);
  }
  // Only the update-complete event counts.
  oListener.ProcessNotification(EventNotification(EventId(DM::EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE)), 0);
  // Both events are handled before the one drain, so the single expected message shows that this
  // one added nothing.
  oListener.ProcessNotification(EventNotification(EventId(static_cast<DM::EventEnum>(21042))), 0);
  EXPECT_EQ(PostedTo(hwnd), std::vector<UINT>{WM_APP_DEVICE_UPDATED});
  DestroyWindow(hwnd);
}

TEST(ListenerTest, ANotificationThatIsNoFeatureChangeIsReportedAndTheRestStillCount) {
  static const bool s_f = ordantest::RegisterDefaultWindowClass(u"TrackwellListenerTarget2", nullptr);
  (void)s_f;
  HWND hwnd = CreateWindowExW(0, u"TrackwellListenerTarget2", u"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  Listener oListener(hwnd, nullptr);
  GetDebugMessageManager().StartRecordingForTesting();
  GetDebugMessageManager().ClearRecordedLines();
  NotificationBundle oBundle;
  // The event goes in first, so the jobs message expected below proves that processing went on
  // past it.
  oBundle.AddNotification(EventNotification(EventId(DM::EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE)));
  oBundle.AddNotification(Change(DM::FEAT_JOB_OBJECT_ATTRIBUTES, true));
  oListener.ProcessNotification(oBundle, 0);
  EXPECT_EQ(PostedTo(hwnd), std::vector<UINT>{WM_APP_JOBS_CHANGED});
  size_t cFailures = 0;
  for (const auto& krLine : GetDebugMessageManager().GetRecordedLines())
    if (std::u16string(krLine.oMessage.GetMessageText().GetLpcwstr()).find(u"X_VERIFY...() Failure!") != std::u16string::npos) ++cFailures;
  EXPECT_EQ(cFailures, 1u);
  DestroyWindow(hwnd);
}

}  // namespace
