#include <gtest/gtest.h>

#include "../../../testsupport/RecordedReports.h"
#include "../../../testsupport/TestPrinter.h"
#include "HandlerTestModel.h"
#include "Identity.h"
#include "PrintDriver.h"
#include "Spooler.h"
#include "UIALHandler.h"

using namespace handlertest;

TEST(UIALHandler, TheKeyWaitsForACompleteInstallationAndTheFileThreadStartsAnyway) {
  struct Case {
    unsigned short usState;
    bool fKey;
  } const kaCases[] = {{32, true}, {4, false}, {1, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.usState);
    HandlerModel oModel;
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so"));
    const HANDLE h = ordantest::AddTestPrinter(u"AL Printer");
    ASSERT_NE(h, nullptr);
    PrintDriver::SetInstallationState(h, k.usState);
    {
      UIALHandler oHandler(oModel.Product(), h);
      EXPECT_EQ(oHandler.getTrackedFeatures().size(), 35u);
      EXPECT_EQ(static_cast<int>(oHandler.getTrackedFeatures().front()), 36);
      EXPECT_EQ(static_cast<int>(oHandler.getTrackedFeatures().back()), 144);
      EXPECT_EQ(oHandler.hasAdaptiveLearningKey(), k.fKey);
      if (k.fKey) {
        EXPECT_EQ(oHandler.getAdaptiveLearningKeyAccess(),
                  oHandler.isWriteAllowed() ? UIALHandler::kdwReadWrite : UIALHandler::kdwReadOnly);
      }
      EXPECT_TRUE(oHandler.getAdaptiveLearningFile().m_mapDriver.empty()) << "the thread ran and was joined";
    }
    ClosePrinter(h);
  }
}
