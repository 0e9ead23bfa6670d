// The UI plug-in's feature-manager factory and the export the workflow
// plug-in binds: the contexts it reports, the strategy it chooses and what
// the manager owns.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ApplicationFeatureServicesDouble.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "CoreDriverHelper.h"
#include "FreshPlatformRoot.h"
#include "MsDevmodeUsingIPrintCoreHelper.h"
#include "MsDevmodeUsingReverseEngineering.h"
#include "MsFeatureManager.h"
#include "OrdanUiExports.h"
#include "RecordedReports.h"
#include "XDevmode.h"

namespace {

using recordedreports::CountReports;

// The tests build feature managers for one PostScript test printer, through the static factory or
// the exported function, and cast the resulting strategy to a concrete class to see which was
// chosen. The fixture supplies the printer handle, a DEVMODE wrapped in an XDevmode, and a
// core-driver helper pointed at that same DEVMODE. Recorded reports accumulate in shared state, so
// they must be cleared just before a call whose reports are counted.
struct UiFactoryReleaseHelper {
  // Gives the reference back through Release, where unique_ptr would otherwise use delete.
  // unique_ptr skips its deleter for a null pointer, so no check is needed.
  void operator()(CoreDriverHelper* p) const { p->Release(); }
};

constexpr char16_t kszUiFactoryUntested[] = u"has been created with an un-recognized base driver version installed";

class MsFeatureManagerUiFactoryTest : public ::testing::Test {
 protected:
  // The root is entered first because the printer is added inside it. A failed assertion here
  // skips the test body, but GoogleTest still runs TearDown.
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("uifactory", u"Administrator", true));
    recordedreports::ClearReports();
    m_hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
    ASSERT_NE(m_hPrinter, nullptr);
    m_oXDevmode.Initialize(m_oDm.Get());
    m_apoHelper->SetCurrentDevmode(m_oDm.Get());
  }
  void TearDown() override {
    ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  // SetUp hands this object's pointer to both the XDevmode and the helper. Members are destroyed
  // in reverse order, so it must stay declared before them to outlive them.
  CoreDriverDevmode m_oDm{CoreDriverKind::PostScript, 724};
  XDevmode m_oXDevmode;
  std::unique_ptr<CoreDriverHelper, UiFactoryReleaseHelper> m_apoHelper{new CoreDriverHelper(u"uifactory")};
};

TEST_F(MsFeatureManagerUiFactoryTest, IllegalContextsAreReportedAndCreationGoesOn) {
  const struct {
    LONG lContext;
    // Null marks a context that must give no argument report. The other texts are matched as
    // written, double spaces included.
    const char16_t* pszText;
  } kaCases[] = {
      {0, u"CreateMsFeatureManagerFromDevmode():  Illegal argument: CONTEXT_UNINITIALIZED"},
      {1, u"CreateMsFeatureManagerFromDevmode():  Unsupoported context: CONTEXT_DOCPROP_GUI"},
      {2, u"CreateMsFeatureManagerFromDevmode(): Unsupoported context: CONTEXT_PRNPROP_GUI"},
      {5, nullptr},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.lContext);
    // Without this, context 5 would still see the reports of contexts 0, 1 and 2 and its zero
    // count would fail.
    recordedreports::ClearReports();
    auto apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(m_hPrinter, m_oXDevmode, kroCase.lContext,
                                                                          nullptr, nullptr, false);
    ASSERT_NE(apoManager, nullptr);
    // The pointer form of the cast yields null for another strategy class, so the assertion fails
    // cleanly instead of an exception being thrown.
    auto* pStrategy = dynamic_cast<MsDevmodeUsingReverseEngineering*>(&apoManager->GetStrategy());
    ASSERT_NE(pStrategy, nullptr);
    EXPECT_EQ(pStrategy->GetContext(), kroCase.lContext);
    if (kroCase.pszText != nullptr) {
      EXPECT_EQ(CountReports(kroCase.pszText), 1u);
      EXPECT_GE(CountReports(u"MsFeatureManager::CreateMsFeatureManagerFromDevmode"), 1u);
    } else {
      // All three texts above begin with this prefix, so a zero count rules out each of them.
      EXPECT_EQ(CountReports(u"CreateMsFeatureManagerFromDevmode():"), 0u);
    }
  }
  // The export names itself.
  recordedreports::ClearReports();
  // The message text still names the factory; only the reporting function's name differs when the
  // call comes through the export.
  std::unique_ptr<MsFeatureManager> apoExported(
      CreateMsFeatureManagerFromDevmodeForWorkflowObject(m_hPrinter, m_oXDevmode, 2, nullptr, nullptr, false));
  ASSERT_NE(apoExported, nullptr);
  EXPECT_EQ(CountReports(u"CreateMsFeatureManagerFromDevmode(): Unsupoported context: CONTEXT_PRNPROP_GUI"), 1u);
  EXPECT_GE(CountReports(u"CreateMsFeatureManagerFromDevmodeForWorkflowObject"), 1u);
}

TEST_F(MsFeatureManagerUiFactoryTest, TheHelperAnswersForItsOwnDevmodeAtPrintTimeValidation) {
  for (LONG lContext : {3, 5}) {
    SCOPED_TRACE(lContext);
    auto apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(m_hPrinter, m_oXDevmode, lContext,
                                                                          m_apoHelper.get(), nullptr, true);
    auto* pStrategy = dynamic_cast<MsDevmodeUsingIPrintCoreHelper*>(&apoManager->GetStrategy());
    ASSERT_NE(pStrategy, nullptr);
    // The value is ignored: the read is there to make the strategy call the helper, which
    // remembers the DEVMODE pointer it was passed. Context 3 must pass null, context 5 the
    // fixture's DEVMODE.
    pStrategy->GetMsFeatureValue(DataModelIds::FEAT_MS_PS_LANGUAGE_LEVEL, true);
    EXPECT_EQ(m_apoHelper->LastDevmode(), lContext == 3 ? nullptr : m_oDm.Get());
  }
  // Without a helper, context 3 still has its strategy.
  auto apoManager =
      MsFeatureManager::CreateMsFeatureManagerFromDevmode(m_hPrinter, m_oXDevmode, 3, nullptr, nullptr, true);
  auto* pStrategy = dynamic_cast<MsDevmodeUsingReverseEngineering*>(&apoManager->GetStrategy());
  ASSERT_NE(pStrategy, nullptr);
  EXPECT_EQ(pStrategy->GetContext(), 3);
}

TEST_F(MsFeatureManagerUiFactoryTest, OnlyCallersThatAskReportAnUntestedPrivatePart) {
  CoreDriverDevmode oUnknown{CoreDriverKind::PostScript, 100};
  XDevmode oXUnknown;
  oXUnknown.Initialize(oUnknown.Get());
  // The strategy and its unsafe verdict are the same in both rounds; the last argument decides
  // only whether the report appears, 0 times for false and once for true.
  for (bool fAssert : {false, true}) {
    SCOPED_TRACE(fAssert);
    recordedreports::ClearReports();
    std::unique_ptr<MsFeatureManager> apoManager(
        CreateMsFeatureManagerFromDevmodeForWorkflowObject(m_hPrinter, oXUnknown, 5, nullptr, nullptr, fAssert));
    auto* pStrategy = dynamic_cast<MsDevmodeUsingReverseEngineering*>(&apoManager->GetStrategy());
    ASSERT_NE(pStrategy, nullptr);
    EXPECT_FALSE(pStrategy->IsBaseDriverSafeForReverseEngineering());
    EXPECT_EQ(CountReports(kszUiFactoryUntested), fAssert ? 1u : 0u);
  }
}

TEST_F(MsFeatureManagerUiFactoryTest, GivenServicesSurviveTheManagerAndCreatedOnesGoWithIt) {
  portiontests::ApplicationFeatureServicesDouble oServices(nullptr);
  oServices.SetPrinterHandle(m_hPrinter);
  for (bool fGiven : {true, false}) {
    SCOPED_TRACE(fGiven);
    auto apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        m_hPrinter, m_oXDevmode, 5, nullptr, fGiven ? &oServices : nullptr, true);
    // Ownership is the inverse of being given: with fGiven true the manager must return the very
    // same object and not own it, with false a different one that it owns and that already carries
    // the printer handle.
    EXPECT_EQ(apoManager->OwnsApplicationFeatureServices(), !fGiven);
    ASSERT_NE(apoManager->GetApplicationFeatureServices(), nullptr);
    EXPECT_EQ(apoManager->GetApplicationFeatureServices()->GetPrinterHandle(), m_hPrinter);
    EXPECT_EQ(apoManager->GetApplicationFeatureServices() == &oServices, fGiven);
  }
  // Read after the loop, once the manager that borrowed the object is out of scope, to show that
  // it left the caller's services intact.
  EXPECT_EQ(oServices.GetPrinterHandle(), m_hPrinter);
}

}  // namespace
