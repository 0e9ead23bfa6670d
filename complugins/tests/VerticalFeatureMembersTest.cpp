/*
 * Checks which printer, product and workflow object the vertical features hold after construction
 * and after Initialize. One template takes both prompt features through the same sequence, a full
 * binding followed by one with nulls, while the print warning and smart card features are looked
 * at only as constructed. Besides the members, the reports recorded by the fixture show whether a
 * missing workflow object was noticed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AdvSecurePrintVerticalFeature.h"
#include "CACVerticalFeature.h"
#include "LDAPPrintVerticalFeature.h"
#include "PrintWarningVerticalFeature.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "WorkflowObject.h"

namespace {

using recordedreports::CountReports;
using recordedreports::Str;

class VerticalFeatureMembersTest : public recordedreports::RecordingTest {};

// A workflow object the features only point at.
class MembersTestWorkflow : public WorkflowObject {};

// The prompts' features keep the printer, a copy of the product and the
// workflow object; a missing workflow object is reported.
template <class Feature>
void CheckInitialize(const char* pszName) {
  SCOPED_TRACE(pszName);
  HANDLE hPrinter = reinterpret_cast<HANDLE>(0x5150);
  ProductData oProduct;
  MembersTestWorkflow oWorkflow;
  Feature oFeature;
  EXPECT_EQ(nullptr, oFeature.m_hPrinter);
  EXPECT_EQ(nullptr, oFeature.m_pWorkflow);
  ASSERT_NE(nullptr, oFeature.m_apoProductData);
  // Starts the count at zero, so the figures below cover the two Initialize calls alone.
  recordedreports::ClearReports();
  oFeature.Initialize(hPrinter, oProduct, &oWorkflow);
  EXPECT_EQ(hPrinter, oFeature.m_hPrinter);
  EXPECT_EQ(static_cast<WorkflowObject*>(&oWorkflow), oFeature.m_pWorkflow);
  // A different address shows that the feature does not point at the caller's product, which ends
  // with this function.
  EXPECT_NE(&oProduct, oFeature.m_apoProductData.get());
  EXPECT_EQ(0u, CountReports(u"(m_pWorkflow)"));
  // The same object is bound again: nulls must replace the values of the first call, and only the
  // workflow check adds a report.
  oFeature.Initialize(nullptr, oProduct, nullptr);
  EXPECT_EQ(nullptr, oFeature.m_pWorkflow);
  EXPECT_EQ(nullptr, oFeature.m_hPrinter);
  EXPECT_EQ(1u, CountReports(u"(m_pWorkflow)"));
}

TEST_F(VerticalFeatureMembersTest, ThePromptFeaturesAreBoundToPrinterProductAndWorkflow) {
  CheckInitialize<AdvSecurePrintVerticalFeature>("secure print");
  CheckInitialize<LDAPPrintVerticalFeature>("LDAP print");
}

TEST_F(VerticalFeatureMembersTest, ThePrintWarningAndSmartCardFeaturesStartUnbound) {
  PrintWarningVerticalFeature oWarning;
  EXPECT_EQ(u"AdobeReaderWarning", Str(oWarning.GetAdobeReaderWarningValueName()));
  EXPECT_EQ(u"SettingsPreference", Str(oWarning.GetSettingsPreferenceValueName()));
  EXPECT_EQ(nullptr, oWarning.m_hPrinter);
  EXPECT_NE(nullptr, oWarning.m_apoProductData);
  EXPECT_TRUE(oWarning.m_csReaderVersion.IsEmpty());
  CACVerticalFeature oSmartCard;
  EXPECT_EQ(nullptr, oSmartCard.m_hPrinter);
  EXPECT_NE(nullptr, oSmartCard.m_apoProductData);
}

}  // namespace
