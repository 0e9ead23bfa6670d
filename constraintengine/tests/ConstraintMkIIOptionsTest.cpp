// Constraint options: effective defaults, joining, equality and dump texts.
#include <gtest/gtest.h>

#include "ConstraintMkIIOptions.h"
#include "IConstraintMsgRequest.h"
#include "RecordedReports.h"

using namespace recordedreports;

namespace constraintmkiioptionstest {
using namespace DataModelIds;

namespace {

class ConstraintMkIIOptionsTest : public RecordingTest {};

struct Effective {
  int32_t eType, eDisable, eRemoval, ePriorityRule, eRollback;
  bool fCbr;
  int32_t eDebug;
  unsigned int uiInfo;
  uint32_t uiPriority;
};

Effective Read(const ConstraintMkIIOptions& ko) {
  return {ko.GetConstraintType(), ko.GetDisableBehaviorEnum(), ko.GetAllowOrPreventCapabilityRemovalEnum(),
          ko.GetDisableBasedOnFeaturePriorityEnum(), ko.GetAllowOrPreventRollbackEnum(), ko.IsCbr(),
          ko.GetConstraintDebugEnum(), ko.GetInfoBtnMsgId(), ko.GetPriority()};
}

void ExpectEffective(const Effective& a, const Effective& b) {
  EXPECT_EQ(a.eType, b.eType);
  EXPECT_EQ(a.eDisable, b.eDisable);
  EXPECT_EQ(a.eRemoval, b.eRemoval);
  EXPECT_EQ(a.ePriorityRule, b.ePriorityRule);
  EXPECT_EQ(a.eRollback, b.eRollback);
  EXPECT_EQ(a.fCbr, b.fCbr);
  EXPECT_EQ(a.eDebug, b.eDebug);
  EXPECT_EQ(a.uiInfo, b.uiInfo);
  EXPECT_EQ(a.uiPriority, b.uiPriority);
}

TEST_F(ConstraintMkIIOptionsTest, DefaultsFollowTheType) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions o;
    Effective expected;
    bool fDisableSpecified;
  };
  ConstraintMkIIOptions oSetSync;
  oSetSync.SetConstraintType(CT_INTERATTRIBUTE_SYNCHRONIZATION);
  const Case cases[] = {
      {"default", ConstraintMkIIOptions(), {10, 20, 30, 40, 50, false, 70, 0, 26012}, false},
      {"synchronization", ConstraintMkIIOptions(CT_INTERATTRIBUTE_SYNCHRONIZATION), {13, 24, 30, 40, 51, false, 70, 0, 26007}, true},
      {"set synchronization", oSetSync, {13, 24, 30, 40, 50, false, 70, 0, 26007}, false},
      {"preference", ConstraintMkIIOptions(CT_INTERATTRIBUTE_PREFERENCE), {11, 24, 30, 40, 50, false, 70, 0, 26010}, false},
      {"default restriction", ConstraintMkIIOptions(CT_INTERATTRIBUTE_DEFAULT_RESTRICTION), {12, 20, 30, 40, 50, false, 70, 0, 26015}, false},
      {"explicit priority", ConstraintMkIIOptions(CT_INTERATTRIBUTE_PREFERENCE) | ConstraintMkIIOptions(OBSERVER_PRIORITY_DELAYED),
       {11, 24, 30, 40, 50, false, 70, 0, 26019}, false},
      {"cbr", ConstraintMkIIOptions(CBR_TRUE), {10, 20, 30, 40, 50, true, 70, 0, 26012}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    ExpectEffective(Read(c.o), c.expected);
    EXPECT_EQ(c.o.IsDisableBehaviorSpecified(), c.fDisableSpecified);
  }
  EXPECT_EQ(Str(ConstraintMkIIOptions().GetDumpDisplayString(true)), u"");
  EXPECT_FALSE(ConstraintMkIIOptions().GetConstraintMsgRequest());
}

TEST_F(ConstraintMkIIOptionsTest, JoiningKeepsWhatOneSideSaysAndReportsConflicts) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oLeft, oRight;
    int32_t eDisable;
    int32_t eRemoval;
    const char16_t* pszReport;
  };
  const Case cases[] = {
      {"preference may not disable", CT_INTERATTRIBUTE_PREFERENCE, DBE_DISABLE_CONTROLS, DBE_DISABLE_NOTHING, 30,
       u"Interattribute preference constraints are not allowed to disable."},
      {"restriction may", CT_INTERATTRIBUTE_RESTRICTION, DBE_DISABLE_CONTROLS, DBE_DISABLE_CONTROLS, 30, nullptr},
      {"default restriction may not", CT_INTERATTRIBUTE_DEFAULT_RESTRICTION, DBE_DISABLE_VALUES_ONLY, DBE_DISABLE_NOTHING, 30,
       u"Interattribute preference constraints are not allowed to disable."},
      {"right wins a conflict", CRE_ALLOW_CAPABILITY_REMOVAL, CRE_PREVENT_CAPABILITY_REMOVAL, DBE_DISABLE_VALUES_ONLY, 31,
       u"join two mutually exclusive AllowOrPreventCapabilityRemovalEnums"},
      {"equal sides agree", CRE_PREVENT_CAPABILITY_REMOVAL, CRE_PREVENT_CAPABILITY_REMOVAL, DBE_DISABLE_VALUES_ONLY, 31, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    const ConstraintMkIIOptions o = c.oLeft | c.oRight;
    EXPECT_EQ(o.GetDisableBehaviorEnum(), c.eDisable);
    EXPECT_EQ(o.GetAllowOrPreventCapabilityRemovalEnum(), c.eRemoval);
    EXPECT_EQ(CountReports(u"Failure!"), c.pszReport ? 1u : 0u);
    if (c.pszReport) {
      EXPECT_EQ(CountReports(c.pszReport), 1u);
    }
  }
  EXPECT_TRUE((ConstraintMkIIOptions() | ConstraintMkIIOptions()) == ConstraintMkIIOptions());
}

TEST_F(ConstraintMkIIOptionsTest, AnUnspecifiedOptionDiffersFromItsDefaultSpecified) {
  EXPECT_FALSE(ConstraintMkIIOptions() == ConstraintMkIIOptions(RB_ALLOW_ROLLBACK));
  EXPECT_TRUE(ConstraintMkIIOptions(RB_ALLOW_ROLLBACK) == ConstraintMkIIOptions(RB_ALLOW_ROLLBACK));
  const ConstraintMkIIOptions oSync(CT_INTERATTRIBUTE_SYNCHRONIZATION);
  const ConstraintMkIIOptions oCopy(oSync);
  EXPECT_TRUE(oCopy == ConstraintMkIIOptions(CT_INTERATTRIBUTE_SYNCHRONIZATION));
  const OdqSharedPtr<ConstraintMkIIOptions> shpo = oCopy.Clone();
  EXPECT_TRUE(*shpo == oCopy);
  EXPECT_TRUE(ConstraintMkIIOptions() < ConstraintMkIIOptions(CT_INTERATTRIBUTE_PREFERENCE));
  EXPECT_TRUE(ConstraintMkIIOptions(CT_INTERATTRIBUTE_RESTRICTION) < ConstraintMkIIOptions(CT_INTERATTRIBUTE_PREFERENCE));
  EXPECT_FALSE(ConstraintMkIIOptions(CT_INTERATTRIBUTE_PREFERENCE) < ConstraintMkIIOptions());
}

TEST_F(ConstraintMkIIOptionsTest, DumpTextsNameWhatIsSpecified) {
  ConstraintMkIIOptions o(CT_INTERATTRIBUTE_PREFERENCE);
  o.SetInfoBtnMsgId(7);
  EXPECT_EQ(Str(o.GetDumpDisplayString(false)), u"CT_INTERATTRIBUTE_PREFERENCE, InfoBtnMsgResId: 7, ");
  EXPECT_EQ(Str(o.GetDisableBehaviorDumpDisplayString(true)), u"*DBE_DISABLE_VALUES_ONLY");
  EXPECT_EQ(Str(o.GetDisableBehaviorDumpDisplayString(false)), u"");
  EXPECT_EQ(Str(o.GetPriorityDumpDisplayString(true)), u"*OBSERVER_PRIORITY_CONSTRAINTS");
  EXPECT_EQ(Str(ConstraintMkIIOptions().GetConstrInfoBtnMsgResIdDumpDisplayString(true)), u"InfoBtnMsgResId: 0");
  o.SetPriority(OBSERVER_PRIORITY_FEATURE_SYNC);
  EXPECT_EQ(Str(o.GetPriorityDumpDisplayString(false)), u"OBSERVER_PRIORITY_FEATURE_SYNC");
}

// A request that compares by a number.
class NumberedRequest : public IConstraintMsgRequest {
 public:
  explicit NumberedRequest(int n) : IConstraintMsgRequest(0), m_n(n) {}
  bool IsEqual(const IConstraintMsgRequest& kro) const override { return m_n == static_cast<const NumberedRequest&>(kro).m_n; }
  bool LessThan(const IConstraintMsgRequest& kro) const override { return m_n < static_cast<const NumberedRequest&>(kro).m_n; }

 private:
  int m_n;
};

TEST_F(ConstraintMkIIOptionsTest, MessageRequestsAreSharedAndComparedThroughTheRequest) {
  const ConstraintMkIIOptions::MsgRequestPtr oOne(new NumberedRequest(1)), oAlsoOne(new NumberedRequest(1)),
      oTwo(new NumberedRequest(2));
  const ConstraintMkIIOptions oA(oOne);
  EXPECT_EQ(oA.GetConstraintMsgRequest().get(), oOne.get());
  EXPECT_TRUE(oA == ConstraintMkIIOptions(oAlsoOne));
  EXPECT_FALSE(oA == ConstraintMkIIOptions(oTwo));
  const ConstraintMkIIOptions oJoined = oA | ConstraintMkIIOptions(oTwo);
  EXPECT_EQ(CountReports(u"join two mutually exclusive ConstraintMsgRequest"), 1u);
  EXPECT_EQ(oJoined.GetConstraintMsgRequest().get(), oTwo.get());
}

}  // namespace

}  // namespace constraintmkiioptionstest
