// Media-type trays drive the effective media type until the first tray
// change; tray-type conditions hold the supported trays of their type, with
// unspecified where their comparison and treatment call for it, also after
// the trays change.
#include <memory>
#include <string>
#include <vector>

#include "../../../constraintengine/tests/FeatureKindRig.h"
#include "MediaHandlerFixture.h"
#include "MediaSyncTestSupport.h"
#include "MediaSyncVocabulary.h"
#include "TrayMediaTypeHandler.h"
#include "TrayTypeCondition.h"
#include "ValSet.h"

namespace mediatests {
namespace traymediatype {

// The first two paths end in the same tray feature but belong to different parents, the job and
// the front cover. The tests use the pair to show that the handler tells settings apart by their
// whole path.
const SettingIdentifier kTray(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY);
const SettingIdentifier kCoverTray(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY);
const SettingIdentifier kEffectiveType(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
const SettingIdentifier kState(DM::FEAT_MEDIA_TYPE_STATE);

// A started model whose job offers two drawers and three media-type trays
// ("use-ready" among them) and the handler on it.
struct TrayRig {
  // Without services the handler gets a null pointer, while the double itself still exists and is
  // filled with trays.
  explicit TrayRig(bool fWithServices = true) : m_oHandler(fWithServices ? &m_oServices : nullptr) {
    // The first two trays are drawers and carry no media type. The last three carry one, and that
    // type is what the handler is expected to pass on.
    m_oServices.AddTray(1, DM::VAL_MEDIA_1, CXString(u"Tray 1"));
    m_oServices.AddTray(2, DM::VAL_MEDIA_2, CXString(u"Tray 2"));
    m_oServices.AddTray(20, DM::VAL_MEDIA_PLAIN, CXString(u"Plain"), DM::VAL_MEDIA_TYPE_STATIONERY);
    m_oServices.AddTray(21, DM::VAL_MEDIA_ENVELOPE, CXString(u"Envelope"), DM::VAL_MEDIA_TYPE_ENVELOPE);
    m_oServices.AddTray(22, DM::VAL_MEDIA_USE_READY, CXString(u"Ready"), DM::VAL_MEDIA_TYPE_STATIONERY);
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(),
                               {DM::FEAT_MEDIA_COL, DM::FEAT_COVER_FRONT});
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_MEDIA_COL),
                               {DM::FEAT_INPUT_TRAY});
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_COVER_FRONT),
                               {DM::FEAT_MEDIA_COL});
    capabilitiestests::Support(m_oModel.Capabilities(),
                               SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL),
                               {DM::FEAT_INPUT_TRAY});
    // The trays are on offer before the handler registers, so they are part of the state it starts
    // from and not a change delivered to it.
    Offer(kTray, {DM::VAL_MEDIA_1, DM::VAL_MEDIA_2, DM::VAL_MEDIA_PLAIN, DM::VAL_MEDIA_ENVELOPE,
                  DM::VAL_MEDIA_USE_READY, DM::VAL_UNSPECIFIED});
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  void Offer(const SettingIdentifier& kroTraySetting, std::initializer_list<int32_t> kaTrays) {
    m_oModel.m_oCapabilities.AddOptionsCapability(kroTraySetting, capabilitiestests::Values(kaTrays), false);
  }
  void Set(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.GetOptionFeature(kro).SetValue(ValueId(e), true, false);
    // Notifying right after the write means that whatever the handler does in response is done
    // when Set returns.
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  DM::tagValueEnum Get(const SettingIdentifier& kro) {
    return m_oModel.GetOptionFeature(kro).GetValue().GetValueEnum();
  }
  // The effective media type's offer changes, as the media handlers change it.
  void ChangeMediaTypes() {
    m_oModel.m_oCapabilities.AddOptionsCapability(
        kEffectiveType, {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), ValueId(DM::VAL_MEDIA_TYPE_LABELS)}, false);
    // Lets the handler see the new media types, and with them any tray offers a test has written
    // since the last notification.
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  size_t TrayUpdates() const {
    size_t c = 0;
    // Each matching entry adds 1. The text has to equal what the services double records for the
    // call, or the count stays at 0 unnoticed.
    for (const std::string& krs : m_oServices.Calls()) c += krs == "UpdateTraysWithMediaTypes()";
    return c;
  }

  capabilitiestests::CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  // Declared before the handler, which keeps a pointer to it: the double is built first and
  // destroyed after the handler.
  portiontests::ApplicationFeatureServicesDouble m_oServices;
  TrayMediaTypeHandler m_oHandler;
};

class TrayMediaTypeHandlerTest : public MediaHandlerFixture {};

TEST_F(TrayMediaTypeHandlerTest, AMediaTypeTraySetsTheEffectiveTypeThenTheStateAndOtherTraysChangeNothing) {
  struct Case {
    const char* pszWhat;
    DM::tagValueEnum eTray;
    DM::tagValueEnum eType;
    DM::tagValueEnum eState;
    // The features in the order in which they change, type before state; empty where the tray must
    // leave both alone.
    std::vector<int32_t> vOrder;
  } const kaCases[] = {
      {"plain paper tray",
       DM::VAL_MEDIA_PLAIN,
       DM::VAL_MEDIA_TYPE_STATIONERY,
       DM::VAL_MEDIA_TYPE_STATE_SET_BY_APPLICATION,
       {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_TYPE_STATE}},
      {"envelope tray",
       DM::VAL_MEDIA_ENVELOPE,
       DM::VAL_MEDIA_TYPE_ENVELOPE,
       DM::VAL_MEDIA_TYPE_STATE_SET_BY_APPLICATION,
       {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_TYPE_STATE}},
      {"use-ready", DM::VAL_MEDIA_USE_READY, DM::VAL_MEDIA_TYPE_LABELS, DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER, {}},
      {"a drawer", DM::VAL_MEDIA_2, DM::VAL_MEDIA_TYPE_LABELS, DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    TrayRig r;
    // No tray in the rig has the labels type, so any value carried over from a tray shows as a
    // change. "Use-ready" carries stationery and still has to leave labels in place, so having a
    // media type is not enough.
    r.Set(kEffectiveType, DM::VAL_MEDIA_TYPE_LABELS);
    r.Set(kState, DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER);
    // Registered only after the starting values are set, so these do not appear in the recorded
    // order.
    mediasynctests::LeafRecorder oOrder;
    for (const SettingIdentifier* kpo : {&kEffectiveType, &kState})
      r.m_oModel.RegisterObserver(oOrder, SettingsInstanceId(DM::SETTINGS_CURRENT), *kpo,
                                  FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                  DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
    r.Set(kTray, c.eTray);
    EXPECT_EQ(r.Get(kEffectiveType), c.eType);
    EXPECT_EQ(r.Get(kState), c.eState);
    EXPECT_EQ(oOrder.vLeaves, c.vOrder);
  }
  // Counted once after the loop, so it covers all the cases together.
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

TEST_F(TrayMediaTypeHandlerTest, AfterTheFirstTrayChangeNeitherTraysNorMediaTypesAreSeen) {
  TrayRig r;
  // No tray has changed yet, so the handler still listens and asks the services to update their
  // trays once.
  r.ChangeMediaTypes();
  EXPECT_EQ(r.TrayUpdates(), 1u) << "before any tray change";
  r.Set(kEffectiveType, DM::VAL_MEDIA_TYPE_LABELS);
  // The first tray change is to a drawer. It sets no media type itself, but it already ends the
  // listening, so the plain tray chosen next no longer turns labels into stationery.
  r.Set(kTray, DM::VAL_MEDIA_1);
  r.Set(kTray, DM::VAL_MEDIA_PLAIN);
  EXPECT_EQ(r.Get(kEffectiveType), DM::VAL_MEDIA_TYPE_LABELS);
  r.ChangeMediaTypes();
  EXPECT_EQ(r.TrayUpdates(), 1u);
}

TEST_F(TrayMediaTypeHandlerTest, WithoutApplicationServicesATrayChangeIsReportedOnceAndChangesNothing) {
  TrayRig r(false);
  r.Set(kEffectiveType, DM::VAL_MEDIA_TYPE_LABELS);
  recordedreports::ClearReports();
  r.Set(kTray, DM::VAL_MEDIA_PLAIN);
  EXPECT_EQ(r.Get(kEffectiveType), DM::VAL_MEDIA_TYPE_LABELS);
  // Exactly one report: the handler stops at the missing services and does not go on to report the
  // type and the state separately.
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 1u);
  EXPECT_TRUE(Reported(u"m_pApplicationFeatureServicesBase",
                       u"TrayMediaTypeHandler::UpdateEffectiveMediaTypeToReflectTrayChange"));
  // Asked directly, the handler answers unspecified instead of failing, and adds a report of its
  // own, which brings the total to 2.
  EXPECT_EQ(r.m_oHandler.GetTrayMediaType(ValueId(DM::VAL_MEDIA_PLAIN)), DM::VAL_UNSPECIFIED);
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 2u);
}

// Conditions made by the constraint engine as it specializes its constraints.
struct ConditionRig {
  explicit ConditionRig(TrayRig& roTrays, const SettingIdentifier& kroTraySetting = kTray)
      : m_roTrays(roTrays), m_oEngine(kroTraySetting), m_oTraySetting(kroTraySetting) {}
  const ValSet& Add(int32_t iType, DM::tagComparisonEnum eComparison, const ConditionOptions& kroOptions) {
    // The condition passed in is a temporary. The one to look at is the engine's, so it is fetched
    // back from the constraint that Add returns.
    ConstraintMkII* po = m_oEngine.Add(
        enginetest::kMediaCol, Condition(TrayTypeCondition(ConstrainableFeature(m_oTraySetting), eComparison,
                                                           iType, m_roTrays.m_oHandler, kroOptions)));
    // The cast holds because the target condition of this constraint was made from the
    // TrayTypeCondition passed just above.
    auto& ro = static_cast<TrayTypeCondition&>(*po->GetTargetCondition());
    // Returned by reference and not as a copy, so a test can compare addresses to see whether sets
    // are shared, and can watch a set change after a recomputation.
    return *ro.GetValSet();
  }
  // Only a reference: the TrayRig has to outlive this rig, so the tests declare it first.
  TrayRig& m_roTrays;
  // Built from the constructor's parameter and not from m_oTraySetting, which is declared later
  // and not yet initialized at this point.
  kindtest::Rig m_oEngine;
  SettingIdentifier m_oTraySetting;
};

ValSet Trays(std::initializer_list<int32_t> ka) {
  ValSet o;
  // ValSet holds ValueIds, so the plain numbers are cast back to the enum. An empty list gives an
  // empty set, the expectation for a tray type no tray has.
  for (int32_t i : ka) o.Add(ValueId(static_cast<DM::tagValueEnum>(i)));
  return o;
}

const ConditionOptions kOrUnspecified(ConditionOptions::OR_VALUE_IS_UNSPECIFIED);
const ConditionOptions kAndNotUnspecified(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED);

// Unspecified belongs in the set in two of the four combinations: equal with "or unspecified", and
// not equal with "and not unspecified". A not-equal comparison rejects what is in the set, so
// there unspecified has to be in it to be refused. The type picks the trays: 0 the media-type
// ones, 1 the drawers, and 2 matches none here.
TEST_F(TrayMediaTypeHandlerTest, ConditionsHoldTheSupportedTraysOfTheirTypeAndUnspecifiedByTheirRule) {
  struct Case {
    const char* pszWhat;
    int32_t iType;
    DM::tagComparisonEnum eComparison;
    // Null stands for a condition made with default options.
    const ConditionOptions* kpoOptions;
    ValSet oExpected;
  } const kaCases[] = {
      {"media-type trays, equal, or unspecified", 0, DM::EQUAL_TO, &kOrUnspecified,
       Trays({DM::VAL_MEDIA_PLAIN, DM::VAL_MEDIA_ENVELOPE, DM::VAL_MEDIA_USE_READY, DM::VAL_UNSPECIFIED})},
      {"media-type trays, equal, and not unspecified", 0, DM::EQUAL_TO, &kAndNotUnspecified,
       Trays({DM::VAL_MEDIA_PLAIN, DM::VAL_MEDIA_ENVELOPE, DM::VAL_MEDIA_USE_READY})},
      {"drawers, equal, no option", 1, DM::EQUAL_TO, nullptr, Trays({DM::VAL_MEDIA_1, DM::VAL_MEDIA_2})},
      {"drawers, not equal, or unspecified", 1, DM::NOT_EQUAL_TO, &kOrUnspecified,
       Trays({DM::VAL_MEDIA_1, DM::VAL_MEDIA_2})},
      {"drawers, not equal, and not unspecified", 1, DM::NOT_EQUAL_TO, &kAndNotUnspecified,
       Trays({DM::VAL_MEDIA_1, DM::VAL_MEDIA_2, DM::VAL_UNSPECIFIED})},
      {"another tray type", 2, DM::EQUAL_TO, &kAndNotUnspecified, Trays({})},
  };
  TrayRig r;
  ConditionRig o(r);
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    EXPECT_TRUE(o.Add(c.iType, c.eComparison, c.kpoOptions ? *c.kpoOptions : ConditionOptions()) ==
                c.oExpected);
  }
  // The six cases differ in type, comparison or treatment, so each registers under its own key.
  EXPECT_EQ(r.m_oHandler.GetNumberOfRegisteredConditions(), 6u);
  // Without the option the treatment is "and not unspecified": the same key.
  o.Add(1, DM::EQUAL_TO, kAndNotUnspecified);
  // The third case, drawers and equal without an option, already registered this key, so the count
  // does not grow.
  EXPECT_EQ(r.m_oHandler.GetNumberOfRegisteredConditions(), 6u);
}

TEST_F(TrayMediaTypeHandlerTest, ConditionsOfOneKeyShareOneSetAndOthersKeepTheirOwn) {
  TrayRig r;
  ConditionRig o(r);
  const ValSet& kroFirst = o.Add(0, DM::EQUAL_TO, kOrUnspecified);
  const ValSet& kroSame = o.Add(0, DM::EQUAL_TO, kOrUnspecified);
  // Differs from the first two in the comparison alone, which is enough for a separate set.
  // Merging them would be wrong, as the unspecified rule gives them different contents.
  const ValSet& kroOtherComparison = o.Add(0, DM::NOT_EQUAL_TO, kOrUnspecified);
  // Compares addresses, not contents: two equal copies would not pass.
  EXPECT_EQ(&kroFirst, &kroSame);
  EXPECT_NE(&kroFirst, &kroOtherComparison);
  EXPECT_TRUE(kroFirst.Contains(DM::VAL_UNSPECIFIED));
  EXPECT_FALSE(kroOtherComparison.Contains(DM::VAL_UNSPECIFIED));
  // Three conditions were added, but the first two share a key and count once.
  EXPECT_EQ(r.m_oHandler.GetNumberOfRegisteredConditions(), 2u);
}

// A change of the media types has the plug-in update its trays and
// recomputes the sets on the job's tray alone, with the rule applied again.
TEST_F(TrayMediaTypeHandlerTest, AMediaTypeChangeRecomputesTheJobsTraySetsWithTheirUnspecifiedRule) {
  TrayRig r;
  // The cover gets an offer of its own, with plain as its only media-type tray, so its set differs
  // from the job's from the start.
  r.Offer(kCoverTray, {DM::VAL_MEDIA_1, DM::VAL_MEDIA_PLAIN});
  ConditionRig oJob(r);
  ConditionRig oCover(r, kCoverTray);
  const ValSet& kroJob = oJob.Add(0, DM::EQUAL_TO, kOrUnspecified);
  const ValSet& kroCover = oCover.Add(0, DM::EQUAL_TO, kOrUnspecified);
  // Unspecified is in the set although the cover does not offer it: it comes from the condition's
  // rule and not from the supported trays.
  ASSERT_TRUE(kroCover == Trays({DM::VAL_MEDIA_PLAIN, DM::VAL_UNSPECIFIED}));

  // Both offers exchange plain for envelope in the same way, so a difference between the two sets
  // afterwards comes from the handler alone.
  r.Offer(kTray, {DM::VAL_MEDIA_1, DM::VAL_MEDIA_ENVELOPE});
  r.Offer(kCoverTray, {DM::VAL_MEDIA_1, DM::VAL_MEDIA_ENVELOPE});
  r.ChangeMediaTypes();
  EXPECT_EQ(r.TrayUpdates(), 1u);
  // The set was taken before the change and is read through the same reference. Plain is gone,
  // envelope has come in, and unspecified has been put back, though the new offer does not list
  // it.
  EXPECT_TRUE(kroJob == Trays({DM::VAL_MEDIA_ENVELOPE, DM::VAL_UNSPECIFIED}));
  // The cover's set still holds plain, which its offer no longer has.
  EXPECT_TRUE(kroCover == Trays({DM::VAL_MEDIA_PLAIN, DM::VAL_UNSPECIFIED}))
      << "another tray setting is not recomputed";
}

}  // namespace traymediatype
}  // namespace mediatests
