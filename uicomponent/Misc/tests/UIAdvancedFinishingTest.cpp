// The advanced and multiple finishing managers and helpers over a real
// model: what they declare, the rule counts of their tables, the values of
// the interface features set from "finishings", the preferred values the
// engine asks for, and the open/close handling of a multiple selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "../../../testsupport/TestPrinter.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeValue.h"
#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "ConditionOptions.h"
#include "ConstraintMkIIDefinition.h"
#include "DataModelObserverInterfaces.h"
#include "DisableSettingsNotifications.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FinishingConditionOptions.h"
#include "IConstraintsIntegratorMkII.h"
#include "Identity.h"
#include "LearnedFinisherDevice.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionValue.h"
#include "OptionWithState.h"
#include "Registry.h"
#include "SimpleFinishingTestModel.h"
#include "SpecialPagesServices.h"
#include "Spooler.h"
#include "UIAdvancedFinishingCapabilityManager.h"
#include "UIAdvancedFinishingHelper.h"
#include "UIAdvancedFinishingIds.h"
#include "UIMultiFinishingCapabilityManager.h"
#include "UIMultiFinishingHelper.h"

using namespace handlertest;

namespace {

namespace AID = UIAdvancedFinishingIds;

// Counts the rules it passes on to the model's engine.
class AdvRuleCounter : public IConstraintsIntegratorMkII {
 public:
  // The engine pointer is borrowed and may be null. With null the counter still counts, so a test
  // can run a table of rules again after the model is built without handing those rules to the
  // engine.
  explicit AdvRuleCounter(IConstraintsIntegratorMkII* pEngine) : m_pEngine(pEngine) {}
  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo) override {
    // Counted before the null check, so a rule counts whether or not it is passed on. Rules to be
    // removed and message generators go through without touching the count.
    ++m_cRules;
    if (m_pEngine != nullptr) m_pEngine->AddConstraintMkIIDefinition(kshpo);
  }
  void AddConstraintMkIIDefinitionToBeRemoved(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo) override {
    if (m_pEngine != nullptr) m_pEngine->AddConstraintMkIIDefinitionToBeRemoved(kshpo);
  }
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>& kshpo) override {
    if (m_pEngine != nullptr) m_pEngine->AddConstraintMsgGenerator(kshpo);
  }
  // Public because tests set it to null once the model is built; from then on the calls that add
  // rules change nothing but m_cRules.
  IConstraintsIntegratorMkII* m_pEngine;
  size_t m_cRules = 0;
};

// The model's integration interfaces with the rules counted on the way.
class AdvCountingInterfaces : public SourceDataIntegratorInterfaces {
 public:
  // The counter takes the address of the wrapped object's integrator, so the wrapped interfaces
  // must outlive this object and whatever still adds rules through it.
  explicit AdvCountingInterfaces(SourceDataIntegratorInterfaces& ro)
      : m_ro(ro), m_oCounter(&ro.GetConstraintsIntegrator()) {}
  // The one accessor that does not forward. Whoever asks for the constraints integrator gets the
  // counter, which passes rules on itself; the other accessors hand out the model's own objects,
  // so capabilities and defaults land in the real model.
  IConstraintsIntegratorMkII& GetConstraintsIntegrator() override { return m_oCounter; }
  ICapabilitiesIntegrator& GetCapabilitiesIntegrator() override { return m_ro.GetCapabilitiesIntegrator(); }
  ListOfFeaturesRef GetDefaultSettings() override { return m_ro.GetDefaultSettings(); }
  void ImportKmsfDocument(const ByteBuffer& kro, bool f, const std::vector<CXString>& krv, const ValueId& kroOp,
                          AttributeTranslator::SourceOfTranslatorDataEnum e1,
                          AttributeTranslator::ImportListOfValuesActionEnum e2) override {
    m_ro.ImportKmsfDocument(kro, f, krv, kroOp, e1, e2);
  }
  OdqUniquePtr<DvcfTranslator> GetDvcfTranslator(DvcfTranslator::DvcfContentsOfInterestEnum e) override {
    return m_ro.GetDvcfTranslator(e);
  }
  void ImportCBRs(const ByteBuffer& kro) override { m_ro.ImportCBRs(kro); }
  void ImportXmlConstraints(const CXString& kcs) override { m_ro.ImportXmlConstraints(kcs); }
  void ImportXmlConstraints(const ByteBuffer& kro) override { m_ro.ImportXmlConstraints(kro); }
  ListOfFeaturesRef GetSupplementalDefaultSettings() override { return m_ro.GetSupplementalDefaultSettings(); }
  IDefaultSettings& GetAdvancedDefaultSettingsInterface() override { return m_ro.GetAdvancedDefaultSettingsInterface(); }
  MediaHandler& GetMediaHandler() override { return m_ro.GetMediaHandler(); }
  MediaSizeRangeConditionHandler& GetMediaSizeRangeConditionHandler() override {
    return m_ro.GetMediaSizeRangeConditionHandler();
  }
  MediaSizeTypeConditionHandler& GetMediaSizeTypeConditionHandler() override {
    return m_ro.GetMediaSizeTypeConditionHandler();
  }
  TrayMediaTypeHandler& GetTrayMediaTypeHandler() override { return m_ro.GetTrayMediaTypeHandler(); }
  UpgradeServices& GetUpgradeServices() override { return m_ro.GetUpgradeServices(); }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForCapabilities(
      DataModelIds::FeaturesParticipatingInFormatEnum e) override {
    return m_ro.GetAttributeBytesListTranslatorForCapabilities(e);
  }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForActiveDefaults(
      DataModelIds::FeaturesParticipatingInFormatEnum e) override {
    return m_ro.GetAttributeBytesListTranslatorForActiveDefaults(e);
  }
  OdqUniquePtr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
      const SettingsInstanceId& kro) override {
    return m_ro.GetTemporarySpecialPagesServicesForDefaultSettings(kro);
  }
  // A running total since construction, never reset. To count the rules of one call, read it
  // before and after and take the difference.
  size_t Rules() const { return m_oCounter.m_cRules; }

  SourceDataIntegratorInterfaces& m_ro;
  AdvRuleCounter m_oCounter;
};

// A manager whose interface-feature support a test decides.
template <class Base>
class AdvChosenSupport : public Base {
 public:
  using Base::Base;
  // With m_fAll: everything a manager can report, less m_set.
  bool isFeatureSupported(DataModelIds::tagFeatureEnum e) override {
    // m_set changes its sense with m_fAll. Without m_fAll it lists what is supported, so an empty
    // set supports nothing; with m_fAll it lists what is left out, so a set holding the multi
    // z-fold feature gives everything but that one.
    if (!m_fAll) return m_set.count(e) != 0;
    // These three features are refused even with m_fAll, whatever m_set holds, so the rule counts
    // expected for "everything" do not include rules that depend on them.
    return e != DataModelIds::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM &&
           e != DataModelIds::FEAT_UI_FINSHING_1_STAPLE_FREE_STAPLE &&
           e != DataModelIds::FEAT_UI_FINSHING_2_STAPLE_FREE_STAPLES && m_set.count(e) == 0;
  }
  bool m_fAll = false;
  // May be changed between calls: isFeatureSupported reads it afresh each time, which lets one
  // built model serve several support cases.
  std::set<DataModelIds::tagFeatureEnum> m_set;
};

// kUngated: an advanced manager that reports no feature to its helper, so
// that no gated rule acts on what the manager writes.
enum class AdvKind { kAdvanced, kMulti, kUngated, kChosenMulti };

// The product's facts, then a manager of the kind asked for as a data
// source of its own; its rules reach the engine through the counter.
class AdvManagerSource : public DataSource {
 public:
  // The product may be null; AdvModel passes null when it is told to go without product data. The
  // kUngated manager keeps m_fAll false and m_set empty, so it answers false for each feature it
  // is asked about.
  explicit AdvManagerSource(AdvKind e, ProductData* pProduct) {
    if (e == AdvKind::kMulti)
      m_apoManager = std::make_unique<UIMultiFinishingCapabilityManager>(pProduct);
    else if (e == AdvKind::kChosenMulti)
      m_apoManager = std::make_unique<AdvChosenSupport<UIMultiFinishingCapabilityManager>>(pProduct);
    else if (e == AdvKind::kUngated)
      m_apoManager = std::make_unique<AdvChosenSupport<UIAdvancedFinishingCapabilityManager>>(pProduct);
    else
      m_apoManager = std::make_unique<UIAdvancedFinishingCapabilityManager>(pProduct);
  }
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    // Kept as a member, not a local: rules the manager adds after the model is built still arrive
    // at this counter, and tests reach it here to read the count or to cut off the engine.
    m_apoInterfaces = std::make_unique<AdvCountingInterfaces>(ro);
    m_apoManager->addSupportedFinishingUIFeatures(*m_apoInterfaces);
    // Rules follow the features they speak of. With m_fRules false the features are declared but
    // no finishing rule is added here, so a value a test or the manager writes is not corrected by
    // them.
    if (m_fRules) m_apoManager->addFinishingConstraints(*m_apoInterfaces);
  }
  void UpdateCurrentSettings(FeatureServices& ro) override { m_pServices = &ro; }
  std::unique_ptr<UIFinishingCapabilityManager> m_apoManager;
  std::unique_ptr<AdvCountingInterfaces> m_apoInterfaces;
  FeatureServices* m_pServices = nullptr;
  // Read while the model integrates its sources, so it has an effect only if it is set before the
  // model is built.
  bool m_fRules = true;
};

// Filled by position in the tests: the first inner braces are the finishings offered, the second
// the finishers, and so on. A new field therefore belongs at the end, or the brace lists change
// their meaning.
struct AdvProduct {
  std::vector<const char16_t*> vFinishings;
  // The first finisher is the installed one by default, as is the first punch unit below; the
  // others are merely offered. Neither list may be empty, because AdvFacts takes its front
  // element.
  std::vector<const char16_t*> vFinishers = {u"d-booklet-maker-fold", u"pr-finisher-ftm"};
  std::vector<const char16_t*> vPunchers = {u"punch-2-and-4-hole-stack", u"punch-2-and-3-hole-stack"};
  std::vector<const char16_t*> vJob = {};
  // Runs last in AdvFacts, when the job features and installable units already exist, so it can
  // add children below them. Left empty, it is skipped.
  std::function<void(SourceDataIntegratorInterfaces&)> fnMore = {};
};

// The private flags the interface's data source declares on a sheet, and
// the product's further job features.
void AdvSheetFlags(SourceDataIntegratorInterfaces& ro, const AdvProduct& kro) {
  FeatureIdList oJob;
  for (const char16_t* p : {u"finishings", u"installable-options-actual-col", u"kvnd-booklet", u"kvnd-media-size-option",
                            u"kvnd-priv-ui-is-multiple-finishing", u"kvnd-priv-ui-booklet"})
    oJob.AddFeature(Feat(p));
  // A nested setting needs its top feature declared on the job. A test that wants
  // "finishings-col/trimming-col" puts "finishings-col" in vJob and declares the children in
  // fnMore.
  for (const char16_t* p : kro.vJob) oJob.AddFeature(Feat(p));
  // The empty path is the job itself, so these become top-level features.
  ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(Path(u""), oJob, true);
}

void AdvFacts(SourceDataIntegratorInterfaces& ro, const AdvProduct& kro) {
  AdvSheetFlags(ro, kro);
  Supported(ro, u"installable-options-actual-col",
            {u"installable-output-delivery-unit-actual", u"installable-hole-punch-unit-actual"});
  std::vector<ValueId> v;
  for (const char16_t* p : kro.vFinishings) v.push_back(Val(u"finishings", p));
  // The offered finishings are what the managers derive their interface features from, in the
  // order the test gives them; the tests of a fixed order rely on that order being passed on
  // unsorted.
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(Path(u"finishings"), v, true);
  // Offers the units of one kind and makes the first of them the default. With the default product
  // that installs "d-booklet-maker-fold" and "punch-2-and-4-hole-stack".
  const auto kfnUnits = [&](const char16_t* pszLeaf, const std::vector<const char16_t*>& kv) {
    std::vector<ValueId> vUnits;
    for (const char16_t* p : kv) vUnits.push_back(Val(pszLeaf, p));
    const SettingIdentifier ko = Path(std::u16string(u"installable-options-actual-col/") + pszLeaf);
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(ko, vUnits, true);
    ro.GetDefaultSettings().GetOptionFeatureFromContext(ko).SetValue(vUnits.front(), true, false);
  };
  kfnUnits(u"installable-output-delivery-unit-actual", kro.vFinishers);
  kfnUnits(u"installable-hole-punch-unit-actual", kro.vPunchers);
  // Calling an empty std::function throws, hence the test for one.
  if (kro.fnMore) kro.fnMore(ro);
}

class AdvModel {
 public:
  // Without product data the finisher database cannot be read: no rule
  // per finisher takes values away.
  // Without rules the manager's own writes stay as it makes them.
  AdvModel(AdvKind e, AdvProduct oProduct, const char16_t* pszMap = u"CONTROLLERFAMILY=W;", bool fProduct = true,
           bool fRules = true)
      : m_oModel(pszMap), m_oProduct(std::move(oProduct)), m_oSource(e, fProduct ? &m_oModel.Product() : nullptr) {
    // Must come before Build, since Build runs IntegrateSourceData, which decides there whether to
    // add the rules.
    m_oSource.m_fRules = fRules;
    m_oModel.Build([this](SourceDataIntegratorInterfaces& ro) { AdvFacts(ro, m_oProduct); }, {&m_oSource});
  }
  // On the printer learned from the fixture's device: the device's
  // finishings, units and defaults are the product's facts, beside the
  // sheet's flags.
  AdvModel(AdvKind e, const sampleproduct::SimulatedDeviceFixture& kroDevice)
      : m_oModel(learnedfinishertest::LearnFrom(kroDevice)), m_oSource(e, &m_oModel.Product()) {
    // m_oProduct keeps its defaults here and just its empty vJob is read. AdvFacts is not used, so
    // the default finishers and punchers of AdvProduct play no part in a learned model.
    m_oModel.Build([this](SourceDataIntegratorInterfaces& ro) { AdvSheetFlags(ro, m_oProduct); }, {&m_oSource});
  }
  UIFinishingCapabilityManager& Manager() { return *m_oSource.m_apoManager; }
  // Separate from construction, because several tests compare what the model answers before and
  // after the current settings exist.
  void Initialize() { Manager().initializeCurrentSettings(m_oModel.Model()); }
  // The job's list as an import leaves it, before any rule has acted.
  void SetListQuietly(std::initializer_list<const char16_t*> il) {
    DataModelManager& ro = m_oModel.Model();
    // Notifications for the current settings stay off for as long as this object lives, which is
    // to the end of the function. Dropping it earlier would let observers react to a half-written
    // list.
    const OdqUniquePtr<DisableSettingsNotifications> kapo = ro.GetDisableSettingsNotificationsAutoPtr(DataModelIds::SETTINGS_CURRENT);
    ListOfValuesRef oList = ro.GetListOfValues(Path(u"finishings"));
    // Deletes from the back, so the indexes still to be visited stay valid. The counter runs one
    // above the index because an unsigned value cannot go below zero; an empty list skips the
    // loop.
    for (unsigned int i = oList.GetNumItems(); i > 0; --i) oList.DeleteItem(i - 1);
    // Appended in the given order, which matters: where a list holds several punch kinds or edges,
    // the last of each wins.
    for (const char16_t* p : il) oList.CreateOptionFeature().SetValue(Val(u"finishings", p), true, false);
  }
  bool Supports(const char16_t* psz) { return m_oModel.Supports(psz); }
  // Keeps the order the model reports. Tests compare the result with Values() as vectors, so a
  // different order fails just as a missing value does.
  std::vector<int> Offered(const char16_t* psz) {
    std::vector<ValueId> v;
    m_oModel.Model().GetCapabilitiesIntegrator().GetSupportedValues(Path(psz), v);
    std::vector<int> vi;
    for (const ValueId& kro : v) vi.push_back(Num(kro));
    return vi;
  }
  // Resolves the keywords under the named feature, since the same keyword may stand for another
  // value, or none, under another feature.
  std::vector<int> Values(const char16_t* pszFeature, std::initializer_list<const char16_t*> il) {
    std::vector<int> v;
    for (const char16_t* p : il) v.push_back(Num(Val(pszFeature, p)));
    return v;
  }
  int Option(const char16_t* psz) { return m_oModel.Option(psz); }
  int V(const char16_t* pszFeature, const char16_t* pszValue) { return Num(Val(pszFeature, pszValue)); }
  bool Bool(const char16_t* psz) {
    // Starts as false, so an unsupported or unspecified feature that leaves it untouched reads as
    // false. Where a test must tell unspecified from false it asks Specified() instead.
    bool f = false;
    m_oModel.Model().GetBooleanFeature(Path(psz)).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
    return f;
  }
  // For models of a multi kind: the cast yields null when the manager's helper is no
  // UIMultiFinishingHelper, and the result is dereferenced at once.
  UIMultiFinishingHelper& MultiHelper() { return *dynamic_cast<UIMultiFinishingHelper*>(Manager().getFinishingHelper()); }
  // The member order matters. The source's manager is built from this model's product, so the
  // model is constructed first and, members being destroyed in reverse, outlives the manager. The
  // facts callback reads m_oProduct through this, so that too must be filled before Build.
  HandlerModel m_oModel;
  AdvProduct m_oProduct;
  AdvManagerSource m_oSource;
};

// Returns -1 when there is no option value at all, which keeps "no answer" apart from the
// unspecified value, 5001 in these tests.
int AdvPreferred(const OdqSharedPtr<const AttributeValue>& kshpo) {
  const auto* kpo = dynamic_cast<const OptionValue*>(kshpo.get());
  return kpo == nullptr ? -1 : Num(kpo->GetValueIdValueIncludeUnspecified());
}

// A broad offer of staples, punches and z-folds, without the values tried separately, such as 50,
// 110 and 111. Of the punch values, 90, 91 and 92 name a kind (2, 3 or 4 holes) and 93 to 96 an
// edge; a punch needs one of each.
const std::vector<const char16_t*> kvAdvEverything = {u"13", u"20", u"21", u"22", u"23", u"28", u"29", u"30", u"31",
                                                       u"32", u"33", u"34", u"35", u"40", u"41", u"42", u"43", u"90",
                                                       u"91", u"92", u"93", u"94", u"95", u"96", u"1011", u"1008"};

// A single offered finishing is enough to bring up its own feature, "none" and the branch. The
// printer default depends on the controller family instead: declared and required under W, absent
// under F.
TEST(UIAdvancedFinishingCapabilityManager, OneStapleValueDeclaresItsFeatureTheBranchAndThePrinterDefault) {
  const struct {
    const char16_t* pszMap;
    bool fPrinterDefault;
  } kaCases[] = {{u"CONTROLLERFAMILY=W;", true}, {u"CONTROLLERFAMILY=F;", false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.fPrinterDefault);
    AdvModel o(AdvKind::kAdvanced, {{u"20"}}, c.pszMap);
    EXPECT_EQ(o.Offered(u"kvnd-ui-finshing-1-staple"), o.Values(u"kvnd-ui-finshing-1-staple", {u"kvnd-20"}));
    EXPECT_TRUE(o.Supports(u"kvnd-ui-finshing-none"));
    EXPECT_EQ(o.Offered(u"kvnd-ui-finshing-branch"), o.Values(u"kvnd-ui-finshing-branch", {u"kvnd-branch-zid-menu"}));
    EXPECT_EQ(o.Supports(u"kvnd-ui-finshing-printer-def"), c.fPrinterDefault);
    EXPECT_EQ(o.m_oModel.Model().GetCapabilitiesIntegrator().IsRequired(Path(u"kvnd-ui-finshing-printer-def"), true),
              c.fPrinterDefault);
    if (c.fPrinterDefault) {
      o.Initialize();
      // Starts as false, so the check passes only if initialising has really switched the printer
      // default on for a job with no finishing chosen.
      bool f = false;
      o.m_oModel.Model().GetBooleanFeature(Path(u"kvnd-ui-finshing-printer-def")).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
      EXPECT_TRUE(f);
    }
  }
}

// Compares two answers that can differ: what the model supports after integration and what the
// manager itself reports. A value can make the manager report a feature even though no complete
// choice exists to declare it.
TEST(UIAdvancedFinishingCapabilityManager, OfferedValuesDecideTheFeaturesAndTheirFixedOrder) {
  // Reports accumulate across tests, so they are cleared to make the exact count below belong to
  // this test.
  recordedreports::ClearReports();
  {
    // 90 gives a punch kind but no edge, so there is no position to offer and the feature is not
    // declared, while the manager still reports it.
    AdvModel o(AdvKind::kAdvanced, {{u"90"}});
    EXPECT_FALSE(o.Supports(u"kvnd-ui-finshing-2-hole-punch"));
    EXPECT_TRUE(o.Manager().isFeatureSupported(DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH));
  }
  {
    // 50 alone is refused with one report, because binding is offered only at the left or right.
    AdvModel o(AdvKind::kAdvanced, {{u"50"}});
    EXPECT_EQ(recordedreports::CountReports(u"only supports bind left or bind right"), 1u);
    EXPECT_FALSE(o.Supports(u"kvnd-ui-finshing-bind"));
    EXPECT_TRUE(o.Manager().isFeatureSupported(DataModelIds::FEAT_UI_FINSHING_BIND));
    // The bind rules per finisher are still added: neither finisher binds.
    AdvCountingInterfaces& roCounter = *o.m_oSource.m_apoInterfaces;
    // The rules were already added while the model was built. With the engine cut off, adding them
    // again counts them without doubling them in the engine.
    roCounter.m_oCounter.m_pEngine = nullptr;
    const size_t kcBefore = roCounter.Rules();
    o.Manager().addCapabilityConstraints(roCounter.GetCapabilitiesIntegrator());
    // One rule for each of the two default finishers.
    EXPECT_EQ(roCounter.Rules() - kcBefore, 2u);
  }
  {
    // 111 alone becomes a booklet choice next to the plain layout, and does not bring up the fold
    // feature.
    AdvModel o(AdvKind::kAdvanced, {{u"111"}});
    EXPECT_TRUE(o.Supports(u"kvnd-ui-finshing-booklet-creation"));
    EXPECT_EQ(o.Offered(u"kvnd-ui-finshing-booklet"),
              o.Values(u"kvnd-ui-finshing-booklet", {u"kvnd-booklet-layout", u"kvnd-111"}));
    EXPECT_FALSE(o.Supports(u"kvnd-ui-finshing-fold"));
  }
  {
    // Offered as 35, 34, 33, 32 but declared as 32, 33, 35, 34: the order is the manager's own and
    // neither the product's nor a numeric one. Without product data no finisher rule removes a
    // value from the comparison.
    AdvModel o(AdvKind::kAdvanced, {{u"35", u"34", u"33", u"32"}}, u"CONTROLLERFAMILY=W;", false);
    EXPECT_EQ(o.Offered(u"kvnd-ui-finshing-center-staple"),
              o.Values(u"kvnd-ui-finshing-center-staple", {u"kvnd-32", u"kvnd-33", u"kvnd-35", u"kvnd-34"}));
  }
  {
    // The fold numbers are crossed between the two sides: finishing 1011 shows as "kvnd-1008". The
    // mapping test further down checks both directions.
    AdvModel o(AdvKind::kAdvanced, {{u"1011"}});
    EXPECT_EQ(o.Offered(u"kvnd-ui-finshing-fold"), o.Values(u"kvnd-ui-finshing-fold", {u"kvnd-1008", u"kvnd-z-fold-on"}));
  }
}

// Traces one list through: 20 sets the single staple, while 92 (four holes) and 96 (an edge)
// together set the 4-hole punch at "kvnd-96". The ungated manager keeps rules that depend on
// supported features from altering these writes.
TEST(UIAdvancedFinishingCapabilityManager, TheJobsFinishingsSetTheInterfaceFeatures) {
  AdvModel o(AdvKind::kUngated, {{u"20", u"21", u"90", u"92", u"93", u"96"}});
  o.Initialize();
  DataModelManager& ro = o.m_oModel.Model();
  o.SetListQuietly({u"20", u"92", u"96"});
  // Called by hand because the list was written with notifications off, so nothing has yet told
  // the manager about it.
  o.Manager().updateFinishingUIFeatures(true);
  EXPECT_EQ(o.m_oModel.Option(u"kvnd-ui-finshing-1-staple"), Num(Val(u"kvnd-ui-finshing-1-staple", u"kvnd-20")));
  EXPECT_EQ(o.m_oModel.Option(u"kvnd-ui-finshing-4-hole-punch"), Num(Val(u"kvnd-ui-finshing-4-hole-punch", u"kvnd-96")));
  // Starts as true, so the check shows that the update wrote false: chosen finishings end the
  // printer default.
  bool f = true;
  ro.GetBooleanFeature(Path(u"kvnd-ui-finshing-printer-def")).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_FALSE(f);
}

}  // namespace
// Rule counts of the tables, each beyond the table it builds on.
TEST(UIFinishingRuleTables, RuleCountsFollowWhatTheManagerReports) {
  // Without product data no finisher rules are added, so the counts do not hang on the finisher
  // database.
  AdvModel o(AdvKind::kChosenMulti, {{u"20"}}, u"CONTROLLERFAMILY=W;", false);
  // kChosenMulti builds exactly this type, so the static casts hold; they would not for another
  // AdvKind.
  auto& roManager = static_cast<AdvChosenSupport<UIMultiFinishingCapabilityManager>&>(o.Manager());
  auto& roHelper = *static_cast<UIMultiFinishingHelper*>(roManager.getFinishingHelper());
  AdvCountingInterfaces& roCounter = *o.m_oSource.m_apoInterfaces;
  roCounter.m_oCounter.m_pEngine = nullptr;  // the engine is initialised: count only
  // Returns how many rules one call adds. The total itself is of no use here, as it already holds
  // the rules from building the model and from earlier cases.
  const auto kfnCount = [&](const std::function<void()>& kfn) {
    const size_t kc = roCounter.Rules();
    kfn();
    return roCounter.Rules() - kc;
  };
  const struct {
    const char* pszName;
    bool fAll;
    std::set<DataModelIds::tagFeatureEnum> set;
    // Each number is the surplus over the level below: advanced over the base synchronization
    // rules, multi over the advanced ones, and multi over the advanced exclusion rules. A rule
    // added to a lower table thus leaves the higher numbers alone.
    size_t cAdvancedSync, cMultiSync, cMultiExclusion;
  } kaCases[] = {
      {"nothing supported", false, {}, 43, 3, 12 + 5},
      {"everything, with booklet trimming", true, {}, 109, 89, 89},
      {"everything but the multi z-fold",
       true,
       {DataModelIds::FEAT_UI_FINSHING_MULTI_Z_FOLD},
       109,
       89,
       65},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // Set before counting, since the tables ask the manager for support while they add their
    // rules. In the last case leaving out the multi z-fold lowers the multi exclusion rules from
    // 89 to 65, so 24 of them depend on it; the synchronization counts do not move.
    roManager.m_fAll = c.fAll;
    roManager.m_set = c.set;
    // The qualified names bypass virtual dispatch, so each level's own version runs on the same
    // helper. Unqualified, the three calls would run the multi version and the differences would
    // be zero.
    const size_t kcBase = kfnCount([&] { roHelper.UIFinishingHelper::addSynchronizationConstraints(); });
    const size_t kcAdvanced = kfnCount([&] { roHelper.UIAdvancedFinishingHelper::addSynchronizationConstraints(); });
    EXPECT_EQ(kcAdvanced - kcBase, c.cAdvancedSync);
    EXPECT_EQ(kfnCount([&] { roHelper.addSynchronizationConstraints(); }) - kcAdvanced, c.cMultiSync);
    const size_t kcAdvancedExclusion = kfnCount([&] { roHelper.UIAdvancedFinishingHelper::addExclusionConstraints(); });
    EXPECT_EQ(kfnCount([&] { roHelper.addExclusionConstraints(); }) - kcAdvancedExclusion, c.cMultiExclusion);
  }
}

// Multiple finishing is declared from the kinds the finishings form: 20 gives one staple kind, 90
// with the edge 93 gives the 2-hole punch kind, and without a z-fold finishing there is no multi
// z-fold.
TEST(UIMultiFinishingCapabilityManager, StapleAndPunchKindsDeclareTheMultiFeatures) {
  {
    AdvModel o(AdvKind::kMulti, {{u"20", u"90", u"93"}}, u"CONTROLLERFAMILY=W;", false);
    EXPECT_TRUE(o.Supports(u"kvnd-ui-finshing-multi-flag"));
    EXPECT_EQ(o.Offered(u"kvnd-ui-finshing-multi-staple"), o.Values(u"kvnd-ui-finshing-multi-staple", {u"kvnd-multi-staple-1"}));
    EXPECT_EQ(o.Offered(u"kvnd-ui-finshing-multi-punch"), o.Values(u"kvnd-ui-finshing-multi-punch", {u"kvnd-multi-punch-2"}));
    EXPECT_FALSE(o.Supports(u"kvnd-ui-finshing-multi-z-fold"));
  }
  {
    // 40 forms no multi staple kind and 90 has no edge. The model still supports the flag while
    // the manager does not report it, so code that gates on one answer must not take the other for
    // granted.
    AdvModel o(AdvKind::kMulti, {{u"40", u"90"}}, u"CONTROLLERFAMILY=W;", false);
    EXPECT_TRUE(o.Supports(u"kvnd-ui-finshing-multi-flag"));
    EXPECT_FALSE(o.Supports(u"kvnd-ui-finshing-multi-staple"));
    EXPECT_FALSE(o.Manager().isFeatureSupported(DataModelIds::FEAT_UI_FINSHING_MULTI_FLAG));
  }
}

// Watches, while the model integrates, the support of the features the
// managers declare: the features whose last notification found them
// supported.
class AdvSupportWatcher : public DataSource, public IObserver {
 public:
  // Has to be filled before the model is built, because the observers are registered for exactly
  // these features during the build.
  std::vector<const char16_t*> m_vWatched;
  std::set<std::u16string> m_setSeenSupported;
  SourceDataIntegratorInterfaces* m_pInterfaces = nullptr;
  // Kept for ProcessNotification, which has to ask the integrator itself. Until this has run,
  // notifications are dropped.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override { m_pInterfaces = &ro; }
  void UpdateCurrentSettings(FeatureServices&) override {}
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) override {
    for (const char16_t* p : m_vWatched)
      ro.RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES), Path(p),
                          FeatureChangeId(DataModelIds::FEAT_CHANGE_SUPPORTED_CHANGED), 26000);
  }
  void ProcessNotification(const INotification& kro, unsigned int) override {
    const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kro);
    // Changes arrive in bundles; a notification of any other type is ignored.
    if (kpoBundle == nullptr) return;
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
      const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kpo == nullptr || m_pInterfaces == nullptr) continue;
      // Compares leaf features, so a notification matches whatever path led to it.
      for (const char16_t* p : m_vWatched)
        if (Path(p).GetLeafFeatureEnum() == kpo->GetSettingIdWithContext().GetLeafFeatureEnum()) {
          // Asks for the support as it stands now and does not infer it from the notification,
          // which says only that it changed. A feature declared and later taken away is inserted
          // and then erased, so the set ends with the last state seen.
          if (m_pInterfaces->GetCapabilitiesIntegrator().IsSupported(Path(p), true, true))
            m_setSeenSupported.insert(p);
          else
            m_setSeenSupported.erase(p);
        }
    }
  }
};

// The managers declare their features in batches: an observer of each
// feature's support ends with the model's own end state, which is the one
// the features declared one by one gave.
TEST(UIMultiFinishingCapabilityManager, ObserversOfDeclaredFeaturesSeeEveryOneThatEndsSupported) {
  const std::vector<const char16_t*> kvFeatures = {
      u"kvnd-ui-finshing-multi-flag",  u"kvnd-ui-finshing-multi-staple", u"kvnd-ui-finshing-multi-punch",
      u"kvnd-ui-finshing-multi-z-fold", u"kvnd-ui-finshing-1-staple",     u"kvnd-ui-finshing-2-staples",
      u"kvnd-ui-finshing-4-staples",    u"kvnd-ui-finshing-none",         u"kvnd-ui-finshing-branch",
      u"kvnd-ui-finshing-printer-def"};
  // The second case offers 20, 90 and 93, which form neither a z-fold nor two or four staples, so
  // those three features are missing from its set. The first case loses only the four staples,
  // through the rules for the installed units.
  const struct {
    std::vector<const char16_t*> vFinishings;
    std::set<std::u16string> setSupported;
  } kaCases[] = {
      // The installed finishers cannot staple four times: that feature goes.
      {kvAdvEverything,
       {u"kvnd-ui-finshing-multi-flag", u"kvnd-ui-finshing-multi-staple", u"kvnd-ui-finshing-multi-punch",
        u"kvnd-ui-finshing-multi-z-fold", u"kvnd-ui-finshing-1-staple", u"kvnd-ui-finshing-2-staples",
        u"kvnd-ui-finshing-none", u"kvnd-ui-finshing-branch", u"kvnd-ui-finshing-printer-def"}},
      {{u"20", u"90", u"93"},
       {u"kvnd-ui-finshing-multi-flag", u"kvnd-ui-finshing-multi-staple", u"kvnd-ui-finshing-multi-punch",
        u"kvnd-ui-finshing-1-staple", u"kvnd-ui-finshing-none", u"kvnd-ui-finshing-branch",
        u"kvnd-ui-finshing-printer-def"}},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.vFinishings.size());
    AdvSupportWatcher oWatcher;
    oWatcher.m_vWatched = kvFeatures;
    HandlerModel oModel(u"CONTROLLERFAMILY=W;");
    AdvManagerSource oSource(AdvKind::kMulti, &oModel.Product());
    // Captured by reference below, so it has to live until Build returns.
    const AdvProduct koProduct{c.vFinishings};
    // The watcher stands before the manager's source. It drops notifications until its own
    // IntegrateSourceData has given it the interfaces.
    oModel.Build([&koProduct](SourceDataIntegratorInterfaces& ro) { AdvFacts(ro, koProduct); }, {&oWatcher, &oSource});
    std::set<std::u16string> setEnd;
    for (const char16_t* p : kvFeatures)
      if (oModel.Supports(p)) setEnd.insert(p);
    // Two separate checks: the model must end in the expected state, and the observer must have
    // been told enough to arrive at the same one. A batch that skipped a notification would fail
    // just the second.
    EXPECT_EQ(setEnd, c.setSupported);
    EXPECT_EQ(oWatcher.m_setSeenSupported, c.setSupported);
  }
}

// Multiple finishing needs at least two kinds. 20 with 90 makes a staple and a punch kind; 1011
// with 90 makes a z-fold, shown as "kvnd-1008", and a punch kind; 20 alone sets no multi feature
// and leaves both flags false.
TEST(UIMultiFinishingCapabilityManager, AListOfSeveralKindsSetsMultipleFinishing) {
  const struct {
    const char* pszName;
    std::vector<const char16_t*> vList;
    const char16_t* pszStaple;
    const char16_t* pszPunch;
    const char16_t* pszZFold;
    bool fMultiple;
  } kaCases[] = {
      {"staple and punch", {u"20", u"90"}, u"kvnd-multi-staple-1", u"kvnd-multi-punch-2", nullptr, true},
      {"z-fold and punch", {u"1011", u"90"}, nullptr, u"kvnd-multi-punch-2", u"kvnd-1008", true},
      {"one staple alone", {u"20"}, nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // Product data and rules are both left out, so the values read afterwards are the ones the
    // manager wrote.
    AdvModel o(AdvKind::kMulti, {kvAdvEverything}, u"CONTROLLERFAMILY=W;", false, false);
    o.Initialize();
    o.SetListQuietly({});
    for (const char16_t* p : c.vList) (void)p;
    {
      DataModelManager& ro = o.m_oModel.Model();
      ListOfValuesRef oList = ro.GetListOfValues(Path(u"finishings"));
      for (const char16_t* p : c.vList) oList.CreateOptionFeature().SetValue(Val(u"finishings", p), true, false);
    }
    o.Manager().updateFinishingUIFeatures(true);
    const auto kfnExpect = [&](const char16_t* pszFeature, const char16_t* pszValue) {
      // A null expectation stands for unspecified, which reads as 5001; the feature's name is
      // added so that a failure inside the lambda can be told apart.
      EXPECT_EQ(o.Option(pszFeature), pszValue == nullptr ? 5001 : o.V(pszFeature, pszValue)) << recordedreports::Narrow(pszFeature);
    };
    kfnExpect(u"kvnd-ui-finshing-multi-staple", c.pszStaple);
    kfnExpect(u"kvnd-ui-finshing-multi-punch", c.pszPunch);
    kfnExpect(u"kvnd-ui-finshing-multi-z-fold", c.pszZFold);
    EXPECT_EQ(o.Bool(u"kvnd-ui-finshing-multi-flag"), c.fMultiple);
    EXPECT_EQ(o.Bool(u"kvnd-priv-ui-is-multiple-finishing"), c.fMultiple);
  }
}

// Product data and rules are live here. The fold finisher is installed first and the catch tray,
// which cannot staple, is merely offered, so the test can start from a valid multiple selection
// and then change the unit.
TEST(UIMultiFinishingCapabilityManager, AFinisherThatCannotStapleKeepsTheMultiFeaturesUnspecified) {
  AdvModel o(AdvKind::kMulti, {kvAdvEverything, {u"d-booklet-maker-fold", u"offset-catch-tray"}});
  o.Initialize();
  DataModelManager& ro = o.m_oModel.Model();
  ro.GetBooleanFeature(Path(u"kvnd-ui-finshing-multi-flag")).SetValue(true);
  o.m_oModel.SetOption(u"kvnd-ui-finshing-multi-staple", u"kvnd-multi-staple-2");
  o.m_oModel.SetOption(u"kvnd-ui-finshing-multi-punch", u"kvnd-multi-punch-2");
  // Asserted before the unit changes; otherwise a staple kind that was never accepted would make
  // the checks below pass for the wrong reason.
  ASSERT_EQ(o.Option(u"kvnd-ui-finshing-multi-staple"), o.V(u"kvnd-ui-finshing-multi-staple", u"kvnd-multi-staple-2"));
  // The change of unit clears the punch kind along with the staple kind, although only stapling is
  // lost: a multiple selection does not survive in part.
  o.m_oModel.SetOption(u"installable-options-actual-col/installable-output-delivery-unit-actual", u"offset-catch-tray");
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-multi-staple"), 5001);
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-multi-punch"), 5001);
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-multi-z-fold"), 5001);
}

// The preferred values the engine asks for, and what a clone of the rules'
// options answers once the helper is gone.
TEST(FinishingConditionOptions, PreferredValuesFollowTheOtherKindsChosen) {
  // One model serves all the cases, with no rules to react to the options being set, so each
  // answer comes from the helper reading the current settings.
  AdvModel o(AdvKind::kMulti, {kvAdvEverything}, u"CONTROLLERFAMILY=W;", false, false);
  UIMultiFinishingHelper& roHelper = o.MultiHelper();
  // Before the current settings exist nothing is preferred.
  EXPECT_EQ(AdvPreferred(roHelper.getPreferredAlternateValue(DataModelIds::FEAT_UI_FINSHING_1_STAPLE)),
            5001);
  o.Initialize();
  const struct {
    const char* pszName;
    const char16_t* pszMultiPunch;
    const char16_t* pszPunchFeature;
    const char16_t* pszEdge;
    DataModelIds::tagFeatureEnum eAsked;
    const char16_t* pszPreferred;
  } kaCases[] = {
      {"no punch: 1 staple", nullptr, nullptr, nullptr, DataModelIds::FEAT_UI_FINSHING_1_STAPLE,
       u"kvnd-20"},
      {"no punch: centre", nullptr, nullptr, nullptr, DataModelIds::FEAT_UI_FINSHING_CENTER_STAPLE,
       u"kvnd-32"},
      {"no punch: 2 staples", nullptr, nullptr, nullptr, DataModelIds::FEAT_UI_FINSHING_2_STAPLES,
       u"kvnd-28"},
      {"no punch: 4 staples", nullptr, nullptr, nullptr, DataModelIds::FEAT_UI_FINSHING_4_STAPLES,
       u"kvnd-40"},
      {"3 holes right: 1 staple", u"kvnd-multi-punch-3", u"kvnd-ui-finshing-3-hole-punch", u"kvnd-95",
       DataModelIds::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-22"},
      {"3 holes right: 2 staples", u"kvnd-multi-punch-3", u"kvnd-ui-finshing-3-hole-punch", u"kvnd-95",
       DataModelIds::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-30"},
      {"2 holes top: centre", u"kvnd-multi-punch-2", u"kvnd-ui-finshing-2-hole-punch", u"kvnd-94",
       DataModelIds::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-33"},
  };
  const auto kfnName = [](DataModelIds::tagFeatureEnum e) { return FeatureId(e).GetFeatureLeafName(); };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // Clears the punch kind left by the case before; without this a "no punch" case placed after a
    // punch case would still follow the old edge.
    o.m_oModel.SetOptionNum(u"kvnd-ui-finshing-multi-punch", DataModelIds::VAL_UNSPECIFIED);
    if (c.pszMultiPunch != nullptr) {
      o.m_oModel.SetOption(c.pszPunchFeature, c.pszEdge);
      o.m_oModel.SetOption(u"kvnd-ui-finshing-multi-punch", c.pszMultiPunch);
    }
    // The string must stay alive while its raw pointer is used in the next line. The name comes
    // from the feature asked about, so the expected keyword is looked up under that same feature.
    const CXString kcsAsked = kfnName(c.eAsked);
    EXPECT_EQ(AdvPreferred(roHelper.getPreferredAlternateValue(c.eAsked)), o.V(kcsAsked.GetLpcwstr(), c.pszPreferred));
  }
  // Punch features with no staple chosen prefer the left edge.
  EXPECT_EQ(
      AdvPreferred(roHelper.getPreferredAlternateValue(DataModelIds::FEAT_UI_FINSHING_3_HOLE_PUNCH)),
      o.V(u"kvnd-ui-finshing-3-hole-punch", u"kvnd-93"));
  // Cleared so that exactly one report can be required: binding has no preferred value, and asking
  // for it is reported and answered with unspecified.
  recordedreports::ClearReports();
  EXPECT_EQ(AdvPreferred(roHelper.getPreferredAlternateValue(DataModelIds::FEAT_UI_FINSHING_BIND)),
            5001);
  EXPECT_EQ(recordedreports::CountReports(u"unreachable code"), 1u);
}

TEST(FinishingConditionOptions, ACloneOutlivingItsHelperAnswersUnspecified) {
  // Declared outside the block so that it outlives the model, the manager and the helper.
  std::unique_ptr<ConditionOptions> apoClone;
  {
    AdvModel o(AdvKind::kMulti, {kvAdvEverything}, u"CONTROLLERFAMILY=W;", false, false);
    o.Initialize();
    // Built from the helper's token and not from the helper itself; the clone made from it must
    // still give an answer when the helper no longer exists.
    const FinishingConditionOptions koOptions(o.MultiHelper().getToken(),
                                              DataModelIds::FEAT_UI_FINSHING_FOLD);
    // Ownership moves from the library's pointer type to the standard one, so the clone is deleted
    // once, at the end of the test.
    apoClone.reset(koOptions.Clone().release());
    o.m_oModel.SetOption(u"kvnd-ui-finshing-multi-z-fold", u"kvnd-1011");
    // Shows that the clone gives a real answer while the helper lives: the multi z-fold
    // "kvnd-1011" makes the fold prefer the same value. The unspecified answer after the block is
    // therefore due to the helper being gone.
    EXPECT_EQ(AdvPreferred(apoClone->GetPreferredAlternateValue()), o.V(u"kvnd-ui-finshing-fold", u"kvnd-1011"));
    EXPECT_EQ(AdvPreferred(koOptions.GetPreferredAlternateValue()), AdvPreferred(apoClone->GetPreferredAlternateValue()));
  }
  // The manager and its helper are gone; the engine may still ask.
  EXPECT_EQ(AdvPreferred(apoClone->GetPreferredAlternateValue()), 5001);
}

// Opening and closing a multiple selection, as the finishing controls send it.
class AdvMultiSelection {
 public:
  // Built without product data and rules, so what the tests see comes from the handling of events
  // and changes and not from rules correcting it.
  AdvMultiSelection() : m_o(AdvKind::kMulti, {kvAdvEverything}, u"CONTROLLERFAMILY=W;", false, false) { m_o.Initialize(); }
  // The event carries either a pointer to true or no parameter at all, never a pointer to false.
  // For the multiple finishing event the first opens the selection and the second closes it.
  void Send(DataModelIds::EventEnum e, bool fParameter) {
    bool f = true;
    m_o.m_oModel.Model().ProcessEvent(
        EventWithFeatureNotification(EventId(e), Path(u"finishings"), fParameter ? &f : nullptr));
  }
  AdvModel m_o;
};

// Closing counts the kinds chosen. Two staples with z-fold 1011 are two kinds, so both flags are
// set and the fold takes the z-fold's value. Two staples alone are one kind, and
// "kvnd-multi-z-fold-off" is a value but no kind, so there the flags end false and the fold stays
// unspecified.
TEST(UIMultiFinishingHelper, ClosingASelectionSetsOrClearsMultipleFinishing) {
  const struct {
    const char* pszName;
    const char16_t* pszStaple;
    const char16_t* pszZFold;
    const char16_t* pszFold;  // the fold afterwards
    bool fMultiple;
  } kaCases[] = {
      {"staple kind and z-fold 1011", u"kvnd-multi-staple-2", u"kvnd-1011", u"kvnd-1011", true},
      {"staple kind and z-fold 1008", u"kvnd-multi-staple-2", u"kvnd-1008", u"kvnd-1008", true},
      {"a staple kind alone", u"kvnd-multi-staple-2", nullptr, nullptr, false},
      {"z-fold off is no kind", u"kvnd-multi-staple-2", u"kvnd-multi-z-fold-off", nullptr, false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    AdvMultiSelection o;
    AdvModel& ro = o.m_o;
    o.Send(AID::kEventMultiFinishing, true);
    EXPECT_TRUE(ro.MultiHelper().isMultiFinishingSelectionOpen());
    // The interface flag goes up as soon as the selection opens, before any kind is chosen; the
    // private flag waits for the close.
    EXPECT_TRUE(ro.Bool(u"kvnd-ui-finshing-multi-flag"));
    ro.m_oModel.SetOption(u"kvnd-ui-finshing-multi-staple", c.pszStaple);
    if (c.pszZFold != nullptr) ro.m_oModel.SetOption(u"kvnd-ui-finshing-multi-z-fold", c.pszZFold);
    // While the selection is open the changes decide nothing.
    EXPECT_FALSE(ro.Bool(u"kvnd-priv-ui-is-multiple-finishing"));
    o.Send(AID::kEventMultiFinishing, false);
    EXPECT_FALSE(ro.MultiHelper().isMultiFinishingSelectionOpen());
    EXPECT_EQ(ro.Option(u"kvnd-ui-finshing-fold"), c.pszFold == nullptr ? 5001 : ro.V(u"kvnd-ui-finshing-fold", c.pszFold));
    EXPECT_EQ(ro.Bool(u"kvnd-ui-finshing-multi-flag"), c.fMultiple);
    EXPECT_EQ(ro.Bool(u"kvnd-priv-ui-is-multiple-finishing"), c.fMultiple);
  }
}

TEST(UIMultiFinishingHelper, AfterASelectionMultiChangesDecideAgainAndSingleEventsEndIt) {
  AdvMultiSelection o;
  AdvModel& ro = o.m_o;
  o.Send(AID::kEventMultiFinishing, true);
  ro.m_oModel.SetOption(u"kvnd-ui-finshing-multi-staple", u"kvnd-multi-staple-1");
  ro.m_oModel.SetOption(u"kvnd-ui-finshing-multi-punch", u"kvnd-multi-punch-2");
  o.Send(AID::kEventMultiFinishing, false);
  // Both flags must be up before the next step, or their fall could not be observed.
  ASSERT_TRUE(ro.Bool(u"kvnd-priv-ui-is-multiple-finishing"));
  // One kind left: multiple finishing ends.
  ro.m_oModel.SetOptionNum(u"kvnd-ui-finshing-multi-punch", DataModelIds::VAL_UNSPECIFIED);
  // No event is sent this time: with the selection closed, clearing the punch kind alone makes the
  // helper decide again. The private flag becomes unspecified and not just false, so Specified()
  // is asked.
  EXPECT_FALSE(ro.Bool(u"kvnd-ui-finshing-multi-flag"));
  EXPECT_FALSE(ro.m_oModel.Specified(u"kvnd-priv-ui-is-multiple-finishing"));
  // No finishing: the flag goes and "none" is set.
  ro.m_oModel.Model().GetBooleanFeature(Path(u"kvnd-ui-finshing-multi-flag")).SetValue(true);
  // The flag was raised by hand just before, with no selection open, so that this event has
  // something to clear.
  o.Send(AID::kEventFinishingNone, false);
  EXPECT_FALSE(ro.Bool(u"kvnd-ui-finshing-multi-flag"));
  EXPECT_TRUE(ro.Bool(u"kvnd-ui-finshing-none"));
}

TEST(UIAdvancedFinishingHelper, FinishingValuesMapToTheirInterfaceValues) {
  AdvModel o(AdvKind::kAdvanced, {{u"20", u"110", u"111"}}, u"CONTROLLERFAMILY=W;", false, false);
  UIFinishingHelper& ro = *o.Manager().getFinishingHelper();
  // The second argument names the feature whose value is wanted. FEAT_ANY leaves the choice of
  // feature to the helper, which for some finishings depends on the current settings.
  const auto kfnMap = [&](const char16_t* psz, DataModelIds::tagFeatureEnum e) {
    return static_cast<int>(ro.getUIValueForFinishingValue(Val(u"finishings", psz), e));
  };
  // Together with the next check this fixes the crossed fold numbers: finishing 1011 maps to
  // "kvnd-1008" and finishing 1008 to "kvnd-1011".
  EXPECT_EQ(kfnMap(u"1011", DataModelIds::FEAT_ANY), o.V(u"kvnd-ui-finshing-fold", u"kvnd-1008"));
  EXPECT_EQ(kfnMap(u"1008", DataModelIds::FEAT_UI_FINSHING_FOLD),
            o.V(u"kvnd-ui-finshing-fold", u"kvnd-1011"));
  // A finishing without an interface value maps to unspecified and does not throw.
  EXPECT_EQ(kfnMap(u"45", DataModelIds::FEAT_ANY), 5001);
  // 111 can mean a fold or a booklet. Asked for the fold it gives the fold's value at any time;
  // with FEAT_ANY it is a booklet before the settings exist, a fold after initialising, and a
  // booklet again once a booklet layout is chosen.
  EXPECT_EQ(kfnMap(u"111", DataModelIds::FEAT_UI_FINSHING_FOLD),
            o.V(u"kvnd-ui-finshing-fold", u"kvnd-bifold-multi-staple"));
  EXPECT_EQ(kfnMap(u"111", DataModelIds::FEAT_ANY),
            o.V(u"kvnd-ui-finshing-booklet", u"kvnd-111"));  // no services yet
  o.Initialize();
  EXPECT_EQ(kfnMap(u"111", DataModelIds::FEAT_ANY),
            o.V(u"kvnd-ui-finshing-fold", u"kvnd-bifold-multi-staple"));
  o.m_oModel.SetOption(u"kvnd-ui-finshing-booklet", u"kvnd-booklet-layout");
  EXPECT_EQ(kfnMap(u"111", DataModelIds::FEAT_ANY), o.V(u"kvnd-ui-finshing-booklet", u"kvnd-111"));
}

// The learned printer's finisher is of the kind the test drives, and its
// device's installed units are the model's.
void ExpectLearned(AdvModel& ro, const char* pszKind, const char16_t* pszFinisher, const char16_t* pszPunchUnit) {
  // A failed assertion leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well. It guards against a fixture that has come to describe another finisher,
  // which would make the later checks meaningless.
  ASSERT_TRUE(ro.m_oModel.Learned());
  EXPECT_EQ(learnedfinishertest::FinisherKind(ro.m_oModel), pszKind);
  EXPECT_EQ(ro.Option(u"installable-options-actual-col/installable-output-delivery-unit-actual"),
            ro.V(u"installable-output-delivery-unit-actual", pszFinisher));
  EXPECT_EQ(ro.Option(u"installable-options-actual-col/installable-hole-punch-unit-actual"),
            ro.V(u"installable-hole-punch-unit-actual", pszPunchUnit));
}

// With every rule of the managers in the engine, on printers learned from
// their devices.
TEST(UIFinishingRulesEndToEnd, PunchChoicesReachTheListAndTheListPrefersPositions) {
  LEARNED_FINISHER_NEEDS_SNMPD();
  AdvModel o(AdvKind::kAdvanced, sampleproduct::kAdvancedFinisherDevice);
  ASSERT_NO_FATAL_FAILURE(ExpectLearned(o, "advanced", u"d-booklet-maker-fold", u"punch-2-3-4-hole-stack"));
  o.Initialize();
  // One interface choice becomes two list entries: the edge 93 and the 2-hole kind 90. The checks
  // look for both and leave open their order and whatever else the list holds.
  o.m_oModel.SetOption(u"kvnd-ui-finshing-2-hole-punch", u"kvnd-93");
  const std::vector<int> kv = [&] {
    std::vector<int> v;
    const ListOfValuesRef ko = o.m_oModel.Model().GetListOfValues(Path(u"finishings"));
    for (unsigned int i = 0; i < ko.GetNumItems(); ++i) v.push_back(Num(ko.GetOptionFeature(i).GetValue()));
    return v;
  }();
  EXPECT_NE(std::find(kv.begin(), kv.end(), o.V(u"finishings", u"93")), kv.end());
  EXPECT_NE(std::find(kv.begin(), kv.end(), o.V(u"finishings", u"90")), kv.end());
}

TEST(UIFinishingRulesEndToEnd, OnTheMultiProductStaplesAndPunchesSettleOnOneEdge) {
  LEARNED_FINISHER_NEEDS_SNMPD();
  AdvModel o(AdvKind::kMulti, sampleproduct::kOfficeDevice);
  ASSERT_NO_FATAL_FAILURE(
      ExpectLearned(o, "multiple", u"office-finisher-booklet-maker", u"punch-2-and-4-hole"));
  o.Initialize();
  DataModelManager& ro = o.m_oModel.Model();
  // The flag goes up before the kinds are chosen, because the multi rules are live in this model.
  ro.GetBooleanFeature(Path(u"kvnd-ui-finshing-multi-flag")).SetValue(true);
  o.m_oModel.SetOption(u"kvnd-ui-finshing-multi-staple", u"kvnd-multi-staple-2");
  o.m_oModel.SetOption(u"kvnd-ui-finshing-2-staples", u"kvnd-28");
  o.m_oModel.SetOption(u"kvnd-ui-finshing-multi-punch", u"kvnd-multi-punch-2");
  // No punch edge was set by the test. Choosing the kind alone puts the holes at "kvnd-93",
  // matching the staples at "kvnd-28", and the staples must not move in return.
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-2-hole-punch"), o.V(u"kvnd-ui-finshing-2-hole-punch", u"kvnd-93"));
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-2-staples"), o.V(u"kvnd-ui-finshing-2-staples", u"kvnd-28"));
  // A booklet ends multiple finishing and its kinds.
  ro.GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(true);
  EXPECT_FALSE(o.Bool(u"kvnd-ui-finshing-multi-flag"));
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-multi-staple"), 5001);
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-multi-punch"), 5001);
}

TEST(UIFinishingRulesEndToEnd, TheSlipSheetSwitchDrivesTheSeparatorSheets) {
  LEARNED_FINISHER_NEEDS_SNMPD();
  AdvModel o(AdvKind::kAdvanced, sampleproduct::kAdvancedFinisherDevice);
  ASSERT_NO_FATAL_FAILURE(ExpectLearned(o, "advanced", u"d-booklet-maker-fold", u"punch-2-3-4-hole-stack"));
  o.Initialize();
  ASSERT_TRUE(o.Supports(u"kvnd-ui-finshing-slipsheet"));
  // Switching on fills the separator sheets with the slip sheet type; switching off must leave the
  // whole collection unspecified and not merely change its type.
  o.m_oModel.Model().GetBooleanFeature(Path(u"kvnd-ui-finshing-slipsheet")).SetValue(true);
  EXPECT_TRUE(o.m_oModel.Specified(u"separator-sheets"));
  EXPECT_EQ(o.Option(u"separator-sheets/separator-sheets-type"), o.V(u"separator-sheets-type", u"slip-sheets"));
  o.m_oModel.Model().GetBooleanFeature(Path(u"kvnd-ui-finshing-slipsheet")).SetValue(false);
  EXPECT_FALSE(o.m_oModel.Specified(u"separator-sheets"));
}

// An imported list with an edge and a punch kind: the manager puts the edge
// on that punch (the last kind and edge of the list win).
TEST(UIAdvancedFinishingCapabilityManager, AListWithAnEdgeAndAPunchKindSetsThatPunchAtThatEdge) {
  // In the second case the list names two kinds and two edges: 92 follows 90 and 95 follows 93, so
  // the result is four holes at "kvnd-95". In the third, 92 has no edge and the punch stays
  // unspecified.
  const struct {
    std::vector<const char16_t*> vList;
    const char16_t* pszFeature;
    const char16_t* pszEdge;
  } kaCases[] = {
      {{u"94", u"91"}, u"kvnd-ui-finshing-3-hole-punch", u"kvnd-94"},
      {{u"90", u"93", u"92", u"95"}, u"kvnd-ui-finshing-4-hole-punch", u"kvnd-95"},
      {{u"92"}, u"kvnd-ui-finshing-4-hole-punch", nullptr},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszFeature));
    AdvModel o(AdvKind::kUngated, {kvAdvEverything}, u"CONTROLLERFAMILY=W;", false);
    o.Initialize();
    DataModelManager& ro = o.m_oModel.Model();
    {
      // Notifications are off until the block closes, so the call to updateFinishingUIFeatures is
      // what carries the list to the interface features.
      const OdqUniquePtr<DisableSettingsNotifications> kapo = ro.GetDisableSettingsNotificationsAutoPtr(DataModelIds::SETTINGS_CURRENT);
      ListOfValuesRef oList = ro.GetListOfValues(Path(u"finishings"));
      for (const char16_t* p : c.vList) oList.CreateOptionFeature().SetValue(Val(u"finishings", p), true, false);
    }
    o.Manager().updateFinishingUIFeatures(true);
    EXPECT_EQ(o.Option(c.pszFeature), c.pszEdge == nullptr ? 5001 : o.V(c.pszFeature, c.pszEdge));
  }
}

TEST(UIAdvancedFinishingCapabilityManager, WithoutTheTwoSidedTrimmerTheTrimSettingsLoseTheirCapabilities) {
  const std::vector<const char16_t*> kvTrim = {
      u"finishings-col/trimming-col/trim-final-height", u"finishings-col/trimming-col/trim-position-offset",
      u"finishings-col/booklet-making/kvnd-ui-booklet-trim-height", u"pad-printing/kvnd-ui-booklet-trim-position"};
  for (const char16_t* pszTrimmer : {u"not-installed", u"installed"}) {
    SCOPED_TRACE(recordedreports::Narrow(pszTrimmer));
    AdvProduct oProduct{{u"20"}};
    // The parents of the trim settings must exist on the job before fnMore can declare anything
    // below them.
    oProduct.vJob = {u"finishings-col", u"pad-printing"};
    oProduct.fnMore = [pszTrimmer](SourceDataIntegratorInterfaces& ro) {
      Supported(ro, u"installable-options-actual-col", {u"installable-two-sided-trimmer-actual"});
      Options(ro, u"installable-options-actual-col/installable-two-sided-trimmer-actual", {u"installed", u"not-installed"},
              pszTrimmer);
      Supported(ro, u"finishings-col", {u"trimming-col", u"booklet-making"});
      Supported(ro, u"finishings-col/trimming-col", {u"trim-final-height", u"trim-position-offset"});
      Supported(ro, u"finishings-col/booklet-making", {u"kvnd-ui-booklet-trim-height"});
      Supported(ro, u"pad-printing", {u"kvnd-ui-booklet-trim-position"});
    };
    AdvModel o(AdvKind::kAdvanced, oProduct);
    // The settings are there in both cases before initialising. That makes their loss afterwards
    // the work of initializeCurrentSettings and not of an incomplete product.
    for (const char16_t* p : kvTrim) ASSERT_TRUE(o.Supports(p)) << recordedreports::Narrow(p);
    o.Initialize();
    for (const char16_t* p : kvTrim)
      EXPECT_EQ(o.Supports(p), std::u16string(pszTrimmer) == u"installed") << recordedreports::Narrow(p);
  }
}

TEST(UIFinishingRulesEndToEnd, LargeJobMediaWithoutMultipleFinishingDisablesTheSideStaples) {
  AdvProduct oProduct{kvAdvEverything};
  oProduct.vJob = {u"kvnd-effective-col"};
  oProduct.fnMore = [](SourceDataIntegratorInterfaces& ro) {
    Supported(ro, u"kvnd-effective-col", {u"media-col"});
    Supported(ro, u"kvnd-effective-col/media-col", {u"kvnd-media-size-option"});
    Options(ro, u"kvnd-effective-col/media-col/kvnd-media-size-option", {u"na-letter", u"ledger"});
  };
  AdvModel o(AdvKind::kMulti, oProduct);
  o.Initialize();
  DataModelManager& ro = o.m_oModel.Model();
  ro.GetBooleanFeature(Path(u"kvnd-ui-finshing-multi-flag")).SetValue(false);
  // Collects the values that are still offered but marked disabled. If the feature has no option
  // capability the set is empty, so the checks that expect a value in it also prove that the
  // capability was found.
  const auto kfnDisabled = [&]() {
    std::set<int> set;
    const OdqUniquePtr<CapabilitiesNode> kapo = ro.GetOptionFeature(Path(u"kvnd-ui-finshing-2-staples")).GetCapabilities();
    const auto* kpo = dynamic_cast<const OptionCapability*>(kapo.get());
    if (kpo != nullptr)
      for (int i = 0; i < kpo->GetNumberOfValues(); ++i)
        if (kpo->GetOptionWithState(static_cast<unsigned int>(i)).GetInterpretedState().IsDisabled())
          set.insert(Num(kpo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId()));
    return set;
  };
  // The state before the media changes, so that the disabling seen later can be put down to the
  // ledger size.
  EXPECT_EQ(kfnDisabled().count(o.V(u"kvnd-ui-finshing-2-staples", u"kvnd-28")), 0u);
  o.m_oModel.SetOption(u"kvnd-effective-col/media-col/kvnd-media-size-option", u"ledger");
  const std::set<int> kset = kfnDisabled();
  EXPECT_EQ(kset.count(o.V(u"kvnd-ui-finshing-2-staples", u"kvnd-28")), 1u);
  EXPECT_EQ(kset.count(o.V(u"kvnd-ui-finshing-2-staples", u"kvnd-30")), 1u);
  // The top position stays available on large media; only the two side positions, "kvnd-28" and
  // "kvnd-30", are disabled.
  EXPECT_EQ(kset.count(o.V(u"kvnd-ui-finshing-2-staples", u"kvnd-29")), 0u);
}

TEST(UIMultiFinishingHelper, ASelectionOnASheetRaisesNoReport) {
  recordedreports::ClearReports();
  AdvMultiSelection o;
  o.Send(AID::kEventMultiFinishing, true);
  o.m_o.m_oModel.SetOption(u"kvnd-ui-finshing-multi-staple", u"kvnd-multi-staple-2");
  o.Send(AID::kEventMultiFinishing, false);
  // Set after the selection is closed, so the path that decides on a single change is covered as
  // well as the one that decides on closing.
  o.m_o.m_oModel.SetOption(u"kvnd-ui-finshing-multi-punch", u"kvnd-multi-punch-2");
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
  EXPECT_TRUE(o.m_o.Supports(u"kvnd-priv-ui-is-multiple-finishing"));
}

// With the rules live, clearing the page before setting it again from an
// imported list must not take the imported finishings out of that list.
TEST(UIAdvancedFinishingCapabilityManager, SettingThePageAgainKeepsTheImportedFinishings) {
  const struct {
    AdvKind eKind;
    const char* pszName;
  } kaCases[] = {{AdvKind::kAdvanced, "advanced"}, {AdvKind::kMulti, "multi"}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    AdvModel o(k.eKind, {{u"20", u"21", u"90"}});
    o.Initialize();
    o.m_oModel.SetOption(u"kvnd-ui-finshing-1-staple", u"kvnd-20");
    const std::vector<std::u16string> kvBefore = simplefinishingtest::FinishingsList(o.m_oModel.Model());
    // Without this check an empty list before and after would count as equal.
    ASSERT_NE(std::find(kvBefore.begin(), kvBefore.end(), u"20"), kvBefore.end());
    o.Manager().updateFinishingUIFeatures(true);
    const std::vector<std::u16string> kvAfter = simplefinishingtest::FinishingsList(o.m_oModel.Model());
    // Compared as sets: the update may reorder or repeat entries, but it must neither lose nor add
    // a finishing.
    EXPECT_EQ(std::set<std::u16string>(kvAfter.begin(), kvAfter.end()),
              std::set<std::u16string>(kvBefore.begin(), kvBefore.end()));
    EXPECT_EQ(o.m_oModel.Option(u"kvnd-ui-finshing-1-staple"), Num(Val(u"kvnd-ui-finshing-1-staple", u"kvnd-20")));
  }
}

namespace {

// A list that names an edge and a punch kind, written as a device or an
// import writes it, makes the engine choose that punch at that edge. The
// installed punch unit must punch that kind: behind a unit that cannot, the
// unit's rules take the kind's values away and the choice stays open. The
// device's unit punches every kind; the other is chosen as Installable
// Options chooses it.
TEST(UIFinishingRulesEndToEnd, AListWithAnEdgeAndAPunchKindMakesTheEnginePreferThatPunchAtThatEdge) {
  LEARNED_FINISHER_NEEDS_SNMPD();
  const struct {
    std::vector<const char16_t*> vList;
    const char16_t* pszPunchUnit;
    const char16_t* pszFeature;
    const char16_t* pszExpected;  // null: unspecified
  } kaCases[] = {
      {{u"94", u"91"}, u"punch-2-3-4-hole-stack", u"kvnd-ui-finshing-3-hole-punch", u"kvnd-94"},
      {{u"93", u"90"}, u"punch-2-3-4-hole-stack", u"kvnd-ui-finshing-2-hole-punch", u"kvnd-93"},
      {{u"96", u"92"}, u"punch-2-3-4-hole-stack", u"kvnd-ui-finshing-4-hole-punch", u"kvnd-96"},
      {{u"94", u"91"}, u"punch-2-and-4-hole-stack", u"kvnd-ui-finshing-3-hole-punch", nullptr},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszPunchUnit) + " " + recordedreports::Narrow(c.pszFeature));
    AdvModel o(AdvKind::kAdvanced, sampleproduct::kAdvancedFinisherDevice);
    ASSERT_NO_FATAL_FAILURE(ExpectLearned(o, "advanced", u"d-booklet-maker-fold", u"punch-2-3-4-hole-stack"));
    // Chosen before initialising, so the current settings and the unit's rules start from the unit
    // of the case and not from the device's own.
    o.m_oModel.SetOption(u"installable-options-actual-col/installable-hole-punch-unit-actual", c.pszPunchUnit);
    o.Initialize();
    DataModelManager& ro = o.m_oModel.Model();
    // The old entries go and the new ones come inside one mass set. Unlike the tests above,
    // nothing calls updateFinishingUIFeatures afterwards, so the punch that appears is the work of
    // the rules in the engine.
    ro.BeginMassSet();
    ListOfValuesRef oList = ro.GetListOfValues(Path(u"finishings"));
    for (unsigned int i = oList.GetNumItems(); i > 0; --i) oList.DeleteItem(i - 1);
    for (const char16_t* p : c.vList) oList.CreateOptionFeature().SetValue(Val(u"finishings", p), true, false);
    oList.SetIsSpecified(true, false);
    ro.EndMassSet();
    EXPECT_EQ(o.Option(c.pszFeature), c.pszExpected == nullptr ? 5001 : o.V(c.pszFeature, c.pszExpected));
  }
}

}  // namespace

namespace {

// A printer whose product is the configured one (its code compared without
// regard to case) gets no per-finisher single-staple rules; every other
// rule stays.
TEST(UIAdvancedFinishingCapabilityManager, TheExcludedProductGetsNoPerFinisherSingleStapleRules) {
  // Builds a whole model for a printer with the given product code and returns the number of rules
  // its manager added. The checks inside are EXPECT, since a fatal assertion needs a function
  // returning void.
  const auto kfnRules = [](const char16_t* pszProductCode, const char16_t* pszPrinter) {
    HandlerModel oModel(u"CONTROLLERFAMILY=W;");
    // An administrator installs the printer.
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    EXPECT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so"));
    const HANDLE h = ordantest::AddTestPrinter(pszPrinter);
    EXPECT_NE(h, nullptr);
    const std::u16string ksCode(pszProductCode);
    // The size is in bytes and includes the terminator: "S2X0" gives (4 + 1) * 2 = 10.
    EXPECT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"xProdUID", REG_SZ,
                                reinterpret_cast<LPBYTE>(const_cast<char16_t*>(ksCode.c_str())),
                                static_cast<DWORD>((ksCode.size() + 1) * sizeof(char16_t))),
              0u);
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", false));
    size_t cRules = 0;
    {
      // The product data is made from the printer handle, so it lives in a block of its own that
      // ends before the handle is closed.
      ProductData oPrinterProduct(h, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
      AdvManagerSource oSource(AdvKind::kAdvanced, &oPrinterProduct);
      // Single staples at every corner, which an office finisher cannot
      // all make.
      AdvProduct oProduct{{u"20", u"21", u"22", u"23", u"28", u"29"}};
      oProduct.vFinishers = {u"pr-finisher-ftm", u"office-finisher"};
      oModel.Build([&oProduct](SourceDataIntegratorInterfaces& ro) { AdvFacts(ro, oProduct); }, {&oSource});
      // Fetched while the source, which owns the counter, still exists.
      cRules = oSource.m_apoInterfaces->Rules();
    }
    ClosePrinter(h);
    return cRules;
  };
  // The office finisher lacks three of the four corners: one value rule each.
  const size_t kcOther = kfnRules(u"S2X0", u"Other Printer");
  // Only the difference of three is fixed, so rules added for every product alike do not disturb
  // the test. The lower-case code must give the same count as the upper-case one below.
  EXPECT_EQ(kfnRules(u"s1x0", u"Excluded Printer") + 3, kcOther);
  EXPECT_EQ(kfnRules(u"S1X0", u"Excluded Printer") + 3, kcOther);
}

}  // namespace

namespace {

TEST(UIFinishingKeywordValues, KnownKeywordsAnswerAsTheDictionaryAndUnknownOnesRaiseEveryTime) {
  const struct {
    DataModelIds::tagFeatureEnum eFeature;
    const char16_t* pszKeyword;
  } kaCases[] = {
      {DataModelIds::FEAT_FINISHINGS, u"20"},
      {DataModelIds::FEAT_FINISHINGS, u"90"},
      {DataModelIds::FEAT_FINISHINGS, u"1011"},
      {DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-20"},
      {DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-28"},
  };
  for (const auto& c : kaCases) {
    // The loop variable is a reference into the array, so the pointer difference is the index of
    // the case.
    SCOPED_TRACE(static_cast<int>(&c - kaCases));
    // Looked up through ValueId and not through KeywordValue, so the expectation does not rest on
    // the function under test.
    const DataModelIds::tagValueEnum keExpected = ValueId(FeatureId(c.eFeature), CXString(c.pszKeyword)).GetValueEnum();
    // The second answer comes from what the first kept.
    EXPECT_EQ(AID::KeywordValue(c.eFeature, c.pszKeyword), keExpected);
    EXPECT_EQ(AID::KeywordValue(c.eFeature, c.pszKeyword), keExpected);
  }
  // The same keyword under another feature is another value, or none.
  EXPECT_NE(AID::KeywordValue(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-20"),
            AID::KeywordValue(DataModelIds::FEAT_FINISHINGS, u"20"));
  // Run twice because answers are kept: a failed lookup must not leave behind something that the
  // second call would return as a value. "20" is a known finishing but no keyword of the simple
  // staple feature, so it has to fail there as well.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_ANY_THROW(AID::KeywordValue(DataModelIds::FEAT_FINISHINGS, u"kvnd-no-such-finishing"));
    EXPECT_ANY_THROW(AID::KeywordValue(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"20"));
  }
}

}  // namespace
