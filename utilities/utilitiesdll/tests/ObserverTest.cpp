#include <gtest/gtest.h>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../../../datamodel/observermanager/INotification.h"
#include "DebugMessageManager.h"
#include "IObserver.h"
#include "ObserverRef.h"
#include "TestText.h"

// At global scope, so that its run-time type name is just the class name.
class MediaHandler : public IObserver {
 public:
  void ProcessNotification(const INotification&, unsigned int) override {}
};

namespace {

using ordantest::Str;


class TestNotification : public INotification {
 public:
  DWORD GetNumberOfNotifications() const override { return 1; }
  bool HasWildcards() const override { return false; }
  bool IsEqual(const INotification&) const override { return true; }
  bool LessThan(const INotification&) const override { return false; }
  std::unique_ptr<INotification> Clone() const override { return std::make_unique<TestNotification>(); }
  CXString GetDebugDisplayStringForPriority(unsigned int) const override { return CXString(); }
};

struct NonStandardFailure {};

// An observer that records its deliveries and can act while it receives one.
class Recorder : public IObserver {
 public:
  enum class Action { None, DeleteOther, DeleteSelf, DeleteSelfAndThrow, ThrowStandard };
  explicit Recorder(std::vector<unsigned>* pvDelivered) : m_pvDelivered(pvDelivered) {}
  void ProcessNotification(const INotification&, unsigned int uiPriority) override {
    m_pvDelivered->push_back(uiPriority);
    switch (m_eAction) {
      case Action::DeleteOther:
        delete m_poOther;
        break;
      case Action::DeleteSelf:
        delete this;
        break;
      case Action::DeleteSelfAndThrow:
        delete this;
        throw NonStandardFailure();
      case Action::ThrowStandard:
        throw std::runtime_error("observer failed");
      case Action::None:
        break;
    }
  }
  Action m_eAction = Action::None;
  Recorder* m_poOther = nullptr;

 private:
  std::vector<unsigned>* m_pvDelivered;
};

class ObserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
  std::vector<unsigned> m_vDelivered;
  TestNotification m_oNotification;
};

TEST_F(ObserverTest, IdsGrowByOneAndCopiesTakeTheirOwn) {
  Recorder oFirst(&m_vDelivered);
  Recorder oSecond(&m_vDelivered);
  EXPECT_EQ(oSecond.GetObserverId(), oFirst.GetObserverId() + 1);
  Recorder oCopy(oSecond);
  EXPECT_EQ(oCopy.GetObserverId(), oSecond.GetObserverId() + 1);
  EXPECT_EQ(IObserver::s_uiLastObserverId.load(), oCopy.GetObserverId() + 1);
}

TEST_F(ObserverTest, ReferencesOrderByPriorityThenObserverId) {
  Recorder oOlder(&m_vDelivered);
  Recorder oNewer(&m_vDelivered);
  auto shpoA = oOlder.GetObserverRef(5);
  auto shpoB = oOlder.GetObserverRef(5);
  EXPECT_TRUE(*shpoA == *shpoB);
  EXPECT_FALSE(*shpoA < *shpoB);
  EXPECT_FALSE(*shpoB < *shpoA);
  auto shpoSeven = oOlder.GetObserverRef(7);
  EXPECT_TRUE(*shpoA < *shpoSeven);
  auto shpoNewer = oNewer.GetObserverRef(5);
  EXPECT_TRUE(*shpoA < *shpoNewer);
  EXPECT_EQ(shpoNewer->GetObserverId(), oNewer.GetObserverId());
}

TEST_F(ObserverTest, DestroyedObserverLeavesDeadReferencesThatDeliverNothing) {
  Recorder* poObserver = new Recorder(&m_vDelivered);
  const DWORD dwId = poObserver->GetObserverId();
  auto shpoRegistered = poObserver->GetObserverRef(3);
  auto shpoKey = poObserver->GetObserverRef(3);  // a look-up key at the same priority
  shpoRegistered->ProcessNotification(m_oNotification, 99);
  EXPECT_EQ(m_vDelivered, std::vector<unsigned>{3});
  delete poObserver;
  for (const auto& shpo : {shpoRegistered, shpoKey}) {
    EXPECT_FALSE(shpo->DoesObserverExist());
    EXPECT_EQ(shpo->GetObserverPriority(), 3u);
    EXPECT_EQ(shpo->GetObserverId(), dwId);
    shpo->ProcessNotification(m_oNotification, 3);
  }
  EXPECT_EQ(m_vDelivered.size(), 1u);
  EXPECT_EQ(
      dbgtest::CountRecordedMessages(u"Not calling <IObserver-derived>::ProcessNotification() because the observer no longer "
                     u"exists."),
      2u);
}

TEST_F(ObserverTest, ObserverDeletedDuringADeliveryToManyReceivesNothingFurther) {
  Recorder* poFirst = new Recorder(&m_vDelivered);
  Recorder* poSecond = new Recorder(&m_vDelivered);
  poFirst->m_eAction = Recorder::Action::DeleteOther;
  poFirst->m_poOther = poSecond;
  // A manager's registrations, in delivery order.
  std::vector<IObserver::ObserverRefPtr> vRegistrations = {
      poFirst->GetObserverRef(1), poSecond->GetObserverRef(2), poSecond->GetObserverRef(3)};
  for (const auto& shpo : vRegistrations) shpo->ProcessNotification(m_oNotification, 0);
  EXPECT_EQ(m_vDelivered, std::vector<unsigned>{1});
  EXPECT_FALSE(vRegistrations[1]->DoesObserverExist());
  EXPECT_FALSE(vRegistrations[2]->DoesObserverExist());
  EXPECT_EQ(dbgtest::CountRecordedMessages(u"Not calling"), 2u);
  delete poFirst;
}

TEST_F(ObserverTest, SelfDeletionInsideTheCallIsNotTouchedAfterwards) {
  Recorder* poObserver = new Recorder(&m_vDelivered);
  poObserver->m_eAction = Recorder::Action::DeleteSelf;
  auto shpoRef = poObserver->GetObserverRef(4);
  shpoRef->ProcessNotification(m_oNotification, 0);
  EXPECT_FALSE(shpoRef->DoesObserverExist());
  EXPECT_EQ(m_vDelivered, std::vector<unsigned>{4});

  Recorder* poThrowing = new Recorder(&m_vDelivered);
  poThrowing->m_eAction = Recorder::Action::DeleteSelfAndThrow;
  auto shpoThrowing = poThrowing->GetObserverRef(6);
  EXPECT_THROW(shpoThrowing->ProcessNotification(m_oNotification, 0), NonStandardFailure);
  EXPECT_EQ(dbgtest::CountRecordedMessages(
                u"No info available. Observer was deleted somewhere within its ProcessNotification call."),
            1u);
}

TEST_F(ObserverTest, StandardExceptionsPassUnreported) {
  Recorder oObserver(&m_vDelivered);
  oObserver.m_eAction = Recorder::Action::ThrowStandard;
  auto shpoRef = oObserver.GetObserverRef(1);
  EXPECT_THROW(shpoRef->ProcessNotification(m_oNotification, 0), std::runtime_error);
  EXPECT_EQ(dbgtest::CountRecordedMessages(u"Exception originated from somewhere within"), 0u);
}

TEST_F(ObserverTest, ClassNameHierarchy) {
  MediaHandler oHandler;
  EXPECT_EQ(Str(oHandler.GetObserverClassNameHeirarchy()), u"IObserver MediaHandler");
  EXPECT_EQ(Str(oHandler.GetDumpDisplayString(true)), u"IObserver MediaHandler");
}

TEST_F(ObserverTest, IdsStayUniqueAcrossThreads) {
  std::vector<std::vector<DWORD>> vvIds(8);
  std::vector<std::thread> vThreads;
  for (size_t t = 0; t < vvIds.size(); ++t) {
    vThreads.emplace_back([&vvIds, t] {
      std::vector<unsigned> vUnused;
      for (int i = 0; i < 500; ++i) {
        Recorder o(&vUnused);
        vvIds[t].push_back(o.GetObserverId());
      }
    });
  }
  for (auto& th : vThreads) th.join();
  std::set<DWORD> setIds;
  for (const auto& v : vvIds) setIds.insert(v.begin(), v.end());
  EXPECT_EQ(setIds.size(), 8u * 500u);
}

}  // namespace
