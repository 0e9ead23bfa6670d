/*
 * Checks two handlers that each keep a single choice in step with the job features behind it, in
 * both directions. One pairs the accounting prompt with the list of jobs that require accounting,
 * the other the confirmation-sheet choice with the fax sheet and e-mail features. A facts function
 * declares the features, Build connects the handler to the model, and a value set on one side must
 * then appear on the other. Because the handlers act on changes, several tests first move a value
 * away from the one they are about to set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "HandlerTestModel.h"
#include "ListOfValuesRef.h"
#include "UIJobAccountingPromptHandler.h"
#include "UIZEVOzeConfirmationSheetHandler.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// The prompt starts at EVERY_JOB, which the tests below have to move away from before they can
// tell a handler's result from the default.
void AccountingFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"job-accounting-required", u"kvnd-dev-accounting-prompt-option"});
  NumOptions(
      ro, u"job-accounting-required",
      {DM::VAL_JOB_ACCOUNTING_REQUIRED_NONE, DM::VAL_JOB_ACCOUNTING_REQUIRED_ALL_JOBS, DM::VAL_JOB_ACCOUNTING_REQUIRED_COLOR_JOBS, DM::VAL_JOB_ACCOUNTING_REQUIRED_FAX_JOBS, DM::VAL_JOB_ACCOUNTING_REQUIRED_MONOCHROME_JOBS},
      0);
  NumOptions(ro, u"kvnd-dev-accounting-prompt-option",
             {DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_COLOR, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_FAX,
              DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_COLOR_AND_FAX, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_MONOCHROME_AND_COLOR},
             DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB);
}

// Replaces the whole list with the given numbers, in their order.
void SetItems(DataModelManager& ro, const std::vector<int>& kvi) {
  // One edit, as the sheet makes it; one change at least, also when the
  // list ends empty.
  ro.BeginMassSet();
  ListOfValuesRef o = ro.GetListOfValues(Path(u"job-accounting-required"));
  o.CreateOptionFeature().SetValue(ValueId(DM::VAL_JOB_ACCOUNTING_REQUIRED_FAX_JOBS), true, false);
  // Deletes from the end, so the remaining indexes stay valid, and takes the fax item just added
  // with it. Counting i down to 1 and using i - 1 keeps the unsigned index from wrapping below
  // zero on the last step.
  for (unsigned int i = o.GetNumItems(); i > 0; --i) o.DeleteItem(i - 1);
  for (int i : kvi) o.CreateOptionFeature().SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
  ro.EndMassSet();
}

// Returns the numbers in list order, so a comparison with it also checks the order of the items.
std::vector<int> Items(DataModelManager& ro) {
  std::vector<int> v;
  const ListOfValuesRef ko = ro.GetListOfValues(Path(u"job-accounting-required"));
  for (unsigned int i = 0; i < ko.GetNumItems(); ++i) v.push_back(Num(ko.GetOptionFeature(i).GetValue()));
  return v;
}

}  // namespace

// Some items outrank others: 10327 gives 7640 even beside 10329, and 10328 beside 10329 gives
// 7641. The pair 10329 and 10330 has a prompt of its own, 7647, and 11285 with either of them
// gives 11286. An empty list gives 7641, the same as 10328.
TEST(UIJobAccountingPromptHandler, TheRequiredListChoosesThePrompt) {
  const struct {
    std::vector<int> viItems;
    int iPrompt;
  } kaCases[] = {
      {{10329, 11285}, 11286}, {{10330, 11285}, 11286}, {{10329, 10327}, 7640}, {{10329, 10330}, 7647},
      {{10330}, 7645},         {{10329}, 7644},         {{10328, 10329}, 7641}, {{}, 7641},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.viItems.size());
    HandlerModel o;
    UIJobAccountingPromptHandler oHandler;
    DataModelManager& ro = o.Build(AccountingFacts, {&oHandler});
    ASSERT_TRUE(oHandler.isAccountingRequiredSupported());
    // Moves the prompt off its default, so a handler that does nothing cannot pass the rows that
    // expect EVERY_JOB.
    o.SetOptionNum(u"kvnd-dev-accounting-prompt-option", DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER);
    SetItems(ro, k.viItems);
    EXPECT_EQ(o.Option(u"kvnd-dev-accounting-prompt-option"), k.iPrompt);
  }
}

// The way back is not an exact inverse. 11286 can come from 10329 or 10330 together with 11285,
// but it always rebuilds 11285 followed by 10329.
TEST(UIJobAccountingPromptHandler, ThePromptRebuildsTheRequiredList) {
  const struct {
    int iPrompt;
    std::vector<int> viItems;
  } kaCases[] = {{7647, {10329, 10330}}, {11286, {11285, 10329}}, {7640, {10327}}, {7641, {10328}}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iPrompt);
    HandlerModel o;
    UIJobAccountingPromptHandler oHandler;
    DataModelManager& ro = o.Build(AccountingFacts, {&oHandler});
    // Sets a different value first, so the second call is a real change for every row, including
    // the one that equals the default.
    o.SetOptionNum(u"kvnd-dev-accounting-prompt-option",
                   k.iPrompt == DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB ? DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER : DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB);
    o.SetOptionNum(u"kvnd-dev-accounting-prompt-option", k.iPrompt);
    EXPECT_EQ(Items(ro), k.viItems);
  }
}

// Build is left out on purpose of the check: the handler has no integrator interfaces when the
// support change arrives. It must report that once and leave its supported flag false.
TEST(UIJobAccountingPromptHandler, ASupportChangeBeforeTheIntegrationIsReportedAndNotActedOn) {
  recordedreports::ClearReports();
  UIJobAccountingPromptHandler oHandler;
  oHandler.ProcessNotification(
      CurrentChanges({u"job-accounting-required"}, DM::SETTINGS_CAPABILITIES, DM::FEAT_CHANGE_SUPPORTED_CHANGED), 0);
  EXPECT_EQ(recordedreports::CountReports(u"0 != m_pSourceDataIntegratorInterfaces"), 1u);
  EXPECT_FALSE(oHandler.isAccountingRequiredSupported());
}

namespace {

// fEmail decides whether the model has the e-mail confirmation feature at all, which changes where
// the handler can store an e-mail choice.
void FaxFacts(SourceDataIntegratorInterfaces& ro, bool fEmail) {
  Supported(ro, u"", {u"fax-out-col"});
  if (fEmail)
    Supported(ro, u"fax-out-col", {u"confirmation-sheet", u"notification-email-confirmation"});
  else
    Supported(ro, u"fax-out-col", {u"confirmation-sheet"});
  NumOptions(ro, u"fax-out-col/confirmation-sheet",
             {DM::VAL_CONFIRMATION_SHEET_NEVER, DM::VAL_CONFIRMATION_SHEET_AFTER_ALL_RECIPIENTS, DM::VAL_CONFIRMATION_SHEET_EMAIL_CONFIRMATION},
             DM::VAL_CONFIRMATION_SHEET_NEVER);
  if (fEmail)
    NumOptions(ro, u"fax-out-col/notification-email-confirmation", {DM::VAL_NOTIFICATION_EMAIL_CONFIRMATION_AFTER_ALL_RECIPIENTS}, 0);
}

}  // namespace

// Choice 11052 depends on the model: with the e-mail feature, the sheet becomes unspecified and
// the e-mail feature gets 11049; without it, the sheet itself takes 11028. The other two choices
// set the sheet and leave the e-mail feature unspecified. An iEmail of 0 marks the row that has no
// such feature to read.
TEST(UIZEVOzeConfirmationSheetHandler, TheChoiceSetsTheConfirmationFeatures) {
  const struct {
    bool fEmail;
    int iChoice;
    int iSheet;  // 5001: unspecified
    bool fSheetSpecified;
    int iEmail;
  } kaCases[] = {
      {true, 11052, 5001, false, 11049}, {false, 11052, 11028, true, 0},
      {true, 11051, 8221, true, 5001},   {true, 11050, 8220, true, 5001},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(::testing::Message() << k.fEmail << " " << k.iChoice);
    HandlerModel o;
    UIZEVOzeConfirmationSheetHandler oHandler;
    const bool kfEmail = k.fEmail;
    o.Build([kfEmail](SourceDataIntegratorInterfaces& ro) { FaxFacts(ro, kfEmail); }, {&oHandler});
    // FaxFacts does not declare this feature, so its support has to come from the handler.
    ASSERT_TRUE(o.Supports(u"fax-out-col/kvnd-ui-zevoze-confirmation-sheet"));
    // Moves the choice away first, so that setting 11051 counts as a change even if the choice
    // already stands there.
    if (k.iChoice == 11051)
      o.SetOptionNum(u"fax-out-col/kvnd-ui-zevoze-confirmation-sheet", DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_NEVER);
    o.SetOptionNum(u"fax-out-col/kvnd-ui-zevoze-confirmation-sheet", k.iChoice);
    EXPECT_EQ(o.Option(u"fax-out-col/confirmation-sheet"), k.iSheet);
    EXPECT_EQ(o.Specified(u"fax-out-col/confirmation-sheet"), k.fSheetSpecified);
    if (k.iEmail != 0) {
      EXPECT_EQ(o.Option(u"fax-out-col/notification-email-confirmation"), k.iEmail);
    }
  }
}

// The sheet value alone gives 11051. Setting the e-mail feature afterwards moves the choice to
// 11052, although the sheet was given a value just before.
TEST(UIZEVOzeConfirmationSheetHandler, TheJobFeaturesSetTheChoice) {
  HandlerModel o;
  UIZEVOzeConfirmationSheetHandler oHandler;
  o.Build([](SourceDataIntegratorInterfaces& ro) { FaxFacts(ro, true); }, {&oHandler});
  o.SetOptionNum(u"fax-out-col/confirmation-sheet", DM::VAL_CONFIRMATION_SHEET_AFTER_ALL_RECIPIENTS);
  EXPECT_EQ(o.Option(u"fax-out-col/kvnd-ui-zevoze-confirmation-sheet"), 11051);
  o.SetOptionNum(u"fax-out-col/notification-email-confirmation", DM::VAL_NOTIFICATION_EMAIL_CONFIRMATION_AFTER_ALL_RECIPIENTS);
  EXPECT_EQ(o.Option(u"fax-out-col/kvnd-ui-zevoze-confirmation-sheet"), 11052);
}
