// The interface's own rules per controller family and product and the rules
// of the restriction events, read back from a recording integrator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../testsupport/FreshPlatformRoot.h"
#include "../../../testsupport/RecordedReports.h"
#include "ConstraintExecutionContextStack.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DisableCondition.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "FeatureInfo.h"
#include "IConditionMkII.h"
#include "IConstraintsIntegratorMkII.h"
#include "MultiValueCondition.h"
#include "ProductData.h"
#include "TextResourceLoader.h"
#include "UIDataSource.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "ValSet.h"

namespace DM = DataModelIds;

namespace uidsrules {

// One added rule: the features its target names, its info message, its
// disable behaviour, the number of values its target set holds (0 without
// one) and the context it was added under.
struct AddedRule {
  std::vector<int> viTarget;
  unsigned int uiMessage = 0;
  int iDisable = 0;
  unsigned int uiSetSize = 0;
  std::u16string sContext;
};

class RecordingIntegrator : public IConstraintsIntegratorMkII {
 public:
  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>& kro) override {
    AddedRule o;
    std::vector<FeatureId> v;
    kro->GetTargetCondition().GetParticipatingFeatureIds(v);
    for (const FeatureId& k : v) o.viTarget.push_back(static_cast<int>(k.GetFeatureEnum()));
    o.uiMessage = kro->GetConstraintOptions()->GetInfoBtnMsgId();
    o.iDisable = static_cast<int>(kro->GetConstraintOptions()->GetDisableBehaviorEnum());
    if (const auto* kp = dynamic_cast<const MultiValueCondition*>(&kro->GetTargetCondition()))
      o.uiSetSize = kp->GetValSet() ? kp->GetValSet()->GetSize() : 0;
    o.sContext = UtilitiesDllPerThreadStorage::GetConstraintExecutionContextStack()
                     .GetMostRecentContextDisplayString(true)
                     .GetLpcwstr();
    m_v.push_back(o);
  }
  void AddConstraintMkIIDefinitionToBeRemoved(const OdqSharedPtr<ConstraintMkIIDefinition>&) override {}
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>&) override {}
  std::vector<AddedRule> m_v;
};

// A product of these map data and the interface's source over it.
class RulesProduct {
 public:
  explicit RulesProduct(const std::u16string& krsMapData) {
    m_fEntered = m_oRoot.Enter("uidsrules", u"tester", false);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    Reset();
    ProductData::m_sTransientPath = CXString(u"C:\\RulesProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan UI Rules Test"),
                                                                         CXString(krsMapData.c_str()));
    m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Ordan UI Rules Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    m_apoSource = std::make_unique<UIDataSource>(*m_apoProduct, nullptr);
  }
  ~RulesProduct() {
    m_apoSource.reset();
    m_apoProduct.reset();
    Reset();
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  UIDataSource& Source() { return *m_apoSource; }
  ProductData& Product() { return *m_apoProduct; }

 private:
  static void Reset() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  ordantest::FreshPlatformRoot m_oRoot;
  bool m_fEntered = false;
  std::unique_ptr<ProductData> m_apoProduct;
  std::unique_ptr<UIDataSource> m_apoSource;
};

// The first feature each rule's target names, in order.
std::vector<int> Leaves(const std::vector<AddedRule>& kv) {
  std::vector<int> vi;
  for (const AddedRule& k : kv) vi.push_back(k.viTarget.empty() ? 0 : k.viTarget.front());
  return vi;
}

// The common rules' targets: copies and the two saved-settings lists twice.
const std::vector<int> kviCommon{43, 220, 220, 2464, 2464};

}  // namespace uidsrules

using namespace uidsrules;

TEST(UIDataSourceRules, EachFamilyAndProductGetsItsRulesInOrder) {
  // Codes of the fixture's ConfiguredProductCodes rows: H1M0 the Hallmere
  // product, B1K0 a booklet two-cover product, E1X0 the colour-effects
  // exception, M1F0 multi-finishing, Z1F0 the z-fold finisher, E2H0 the
  // colour-effects hidden product.
  const struct {
    const char16_t* pszMapData;
    int iFamily;
    std::vector<int> viFamilyTargets;  // after the common and cover rules
    std::vector<unsigned int> vuiCoverMessages;
    std::vector<unsigned int> vuiCoverSetSizes;
  } kaCases[] = {
      // kvnd-quillon: only its product rules; none for an ordinary product.
      {u"FAMPATH=Q0Q0;", 8432, {}, {1584}, {3}},
      {u"FAMPATH=Z1F0;", 8432, {802, 328}, {1584}, {3}},
      {u"FAMPATH=E2H0;", 8432, {115}, {1584}, {3}},
      // kvnd-tarvos: K4 with 2762; colour effects hidden except on Hallmere,
      // which gets the tray rule instead.
      {u"FAMPATH=T0T0;", 8430, {115}, {2762}, {3}},
      {u"FAMPATH=H1M0;", 8430, {2087}, {2762}, {3}},
      // kvnd-pellor: the Hallmere product hides the resolution; the separator
      // colour rules for everyone.
      {u"FAMPATH=P0P0;", 8431, {174, 174, 174}, {1584}, {3}},
      {u"FAMPATH=H1M0;", 8431, {8, 2087, 174, 174, 174}, {1584}, {3}},
      {u"FAMPATH=B0B0;", 8434, {174, 174, 174}, {1584}, {3}},
      {u"FAMPATH=D0D0;", 11322, {174, 174, 174}, {1584}, {3}},
      // kvnd-fennick: K1 when the type is not 7, then K2 or K3; colour effects
      // hidden but for the exception; pad copies or the multi-finishing rule.
      {u"FAMPATH=F0F0;VTKQPARTIALSUPPORT=full-support;", 8433, {115, 5, 174, 174, 174}, {1584, 1584}, {3, 3}},
      {u"FAMPATH=B1K0;", 8433, {115, 5, 174, 174, 174}, {1584}, {2}},
      {u"FAMPATH=B1K0;VTKQPARTIALSUPPORT=inserts-exceptions;", 8433, {115, 5, 174, 174, 174}, {1584, 1584}, {3, 2}},
      {u"FAMPATH=E1X0;", 8433, {5, 174, 174, 174}, {1584}, {3}},
      {u"FAMPATH=M1F0;", 8433, {115, 802, 174, 174, 174}, {1584}, {3}},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszMapData));
    SCOPED_TRACE(k.iFamily);
    RulesProduct oProduct(k.pszMapData);
    RecordingIntegrator oRecorder;
    oProduct.Source().addConstraints(oRecorder, static_cast<DM::tagValueEnum>(k.iFamily));
    const std::vector<int> kviLeaves = Leaves(oRecorder.m_v);
    const size_t knCover = k.vuiCoverMessages.size();
    ASSERT_EQ(kviLeaves.size(), kviCommon.size() + knCover + k.viFamilyTargets.size());
    EXPECT_EQ(std::vector<int>(kviLeaves.begin(), kviLeaves.begin() + 5), kviCommon);
    for (size_t i = 0; i < knCover; ++i) {
      const AddedRule& kr = oRecorder.m_v[5 + i];
      EXPECT_EQ(kviLeaves[5 + i], 272);
      EXPECT_EQ(kr.uiMessage, k.vuiCoverMessages[i]);
      EXPECT_EQ(kr.uiSetSize, k.vuiCoverSetSizes[i]);
    }
    EXPECT_EQ(std::vector<int>(kviLeaves.begin() + 5 + static_cast<long>(knCover), kviLeaves.end()), k.viFamilyTargets);
  }
}

TEST(UIDataSourceRules, TheRulesCarryTheirOptions) {
  RulesProduct oProduct(u"FAMPATH=H1M0;");
  RecordingIntegrator oRecorder;
  oProduct.Source().addConstraints(oRecorder, DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR);
  ASSERT_EQ(oRecorder.m_v.size(), 11u);
  EXPECT_EQ(oRecorder.m_v[0].iDisable, DM::DBE_DISABLE_NOTHING);                // C1
  EXPECT_EQ(oRecorder.m_v[6].iDisable, DM::DBE_DISABLE_CONTROLS_AND_HIDE);      // P1
  EXPECT_EQ(oRecorder.m_v[8].iDisable, DM::DBE_DISABLE_CONTROLS);               // S1
  // C2..C5 keep the capability: the entry is excluded, not removed.
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(oRecorder.m_v[i].uiMessage, 0u);
}

TEST(UIDataSourceRules, AnUnknownFamilyReportsAndGetsOnlyTheCommonAndCoverRules) {
  recordedreports::ClearReports();
  RulesProduct oProduct(u"FAMPATH=X0X0;");
  RecordingIntegrator oRecorder;
  oProduct.Source().addConstraints(oRecorder, static_cast<DM::tagValueEnum>(8435));
  EXPECT_EQ(Leaves(oRecorder.m_v), (std::vector<int>{43, 220, 220, 2464, 2464, 272}));
  EXPECT_EQ(recordedreports::CountReports(u"Unknown controller!"), 1u);
}

TEST(UIDataSourceRules, EachRestrictionEventAddsItsRulesOnEveryArrival) {
  RulesProduct oProduct(u"FAMPATH=F0F0;");
  const struct {
    int iEvent;
    std::vector<int> viTargets;
    const char16_t* pszContext;  // of the last rule
  } kaCases[] = {
      {21128, {2330, 1150, 2369}, nullptr},
      {21157, {2285}, u"1-sided print is allowed in Ecotide window"},
      {21158, {2289, 800}, u"disable Sample-set in Advance tab"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iEvent);
    RecordingIntegrator oRecorder;
    // The event reactions need the integration interfaces; the recorder
    // stands in for their constraints integrator.
    oProduct.Source().setConstraintsIntegratorForTesting(&oRecorder);
    const EventNotification koEvent(EventId(static_cast<DM::EventEnum>(k.iEvent)));
    oProduct.Source().ProcessNotification(koEvent, 0);
    oProduct.Source().ProcessNotification(koEvent, 0);
    std::vector<int> viTwice = k.viTargets;
    viTwice.insert(viTwice.end(), k.viTargets.begin(), k.viTargets.end());
    EXPECT_EQ(Leaves(oRecorder.m_v), viTwice);
    if (k.pszContext != nullptr)
      EXPECT_NE(oRecorder.m_v.back().sContext.find(k.pszContext), std::u16string::npos)
          << recordedreports::Narrow(oRecorder.m_v.back().sContext.c_str());
    else
      EXPECT_EQ(oRecorder.m_v.back().sContext.find(u"Sample-set"), std::u16string::npos);
    oProduct.Source().setConstraintsIntegratorForTesting(nullptr);
  }
}

TEST(UIDataSourceRules, AnEventBeforeTheIntegrationIsReportedAndSkipped) {
  recordedreports::ClearReports();
  RulesProduct oProduct(u"FAMPATH=F0F0;");
  oProduct.Source().ProcessNotification(EventNotification(EventId(static_cast<DM::EventEnum>(21158))), 0);
  EXPECT_EQ(recordedreports::CountReports(u"m_pSourceDataIntegratorInterfaces"), 1u);
}
