// The finishing handler over a model built from facts: which finishing
// manager a product's "finishings" values call for, the managers' features
// and rules, the booklet and pad-printing reactions, and the rebuild when
// "finishings" support goes and comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "BooleanFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "HandlerTestModel.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "UIAdvancedFinishingCapabilityManager.h"
#include "UIAdvancedFinishingIds.h"
#include "UIFinishingFeatureIds.h"
#include "UIFinishingHandler.h"
#include "UIMultiFinishingCapabilityManager.h"
#include "UIMultiFinishingHelper.h"

using namespace handlertest;

namespace {

namespace FID = UIFinishingFeatureIds;
namespace AID = UIAdvancedFinishingIds;

// A product: its offered finishings, installed units and job features.
struct FinishingProduct {
  std::vector<const char16_t*> vFinishings;
  std::vector<const char16_t*> vFinishers = {u"professional-finisher", u"not-installed"};
  std::vector<const char16_t*> vPunchers = {u"punch-2-and-3-hole-stack", u"not-installed"};
  std::vector<const char16_t*> vJobFeatures = {};
};

void FinishingFacts(SourceDataIntegratorInterfaces& ro, const FinishingProduct& kro) {
  std::vector<const char16_t*> vJob = {u"installable-options-actual-col", u"copies", u"kvnd-page-layout", u"kvnd-booklet",
                                       u"kvnd-device-staple"};
  if (!kro.vFinishings.empty()) vJob.push_back(u"finishings");
  FeatureIdList oJob;
  for (const char16_t* p : vJob) oJob.AddFeature(Feat(p));
  for (const char16_t* p : kro.vJobFeatures) oJob.AddFeature(Feat(p));
  ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(Path(u""), oJob, true);
  Supported(ro, u"installable-options-actual-col",
            {u"installable-output-delivery-unit-actual", u"installable-hole-punch-unit-actual"});
  std::vector<ValueId> v;
  for (const char16_t* p : kro.vFinishings) v.push_back(Val(u"finishings", p));
  if (!v.empty()) ro.GetCapabilitiesIntegrator().AddOptionsCapability(Path(u"finishings"), v, true);
  std::initializer_list<const char16_t*> il{};
  (void)il;
  std::vector<ValueId> vUnits;
  for (const char16_t* p : kro.vFinishers) vUnits.push_back(Val(u"installable-output-delivery-unit-actual", p));
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(
      Path(u"installable-options-actual-col/installable-output-delivery-unit-actual"), vUnits, true);
  ro.GetDefaultSettings()
      .GetOptionFeatureFromContext(Path(u"installable-options-actual-col/installable-output-delivery-unit-actual"))
      .SetValue(vUnits.front(), true, false);
  std::vector<ValueId> vPunches;
  for (const char16_t* p : kro.vPunchers) vPunches.push_back(Val(u"installable-hole-punch-unit-actual", p));
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(
      Path(u"installable-options-actual-col/installable-hole-punch-unit-actual"), vPunches, true);
  ro.GetDefaultSettings()
      .GetOptionFeatureFromContext(Path(u"installable-options-actual-col/installable-hole-punch-unit-actual"))
      .SetValue(vPunches.front(), true, false);
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"copies"), 1, 9999);
  ro.GetDefaultSettings().GetIntegerFeature(Feat(u"copies")).SetValue(1);
}

class FinishingModel {
 public:
  explicit FinishingModel(FinishingProduct oProduct, const char16_t* pszMapData = u"CONTROLLERFAMILY=W;")
      : m_oModel(pszMapData), m_oProduct(std::move(oProduct)), m_oHandler(m_oModel.Product()) {
    m_oModel.Build([this](SourceDataIntegratorInterfaces& ro) { FinishingFacts(ro, m_oProduct); }, {&m_oHandler});
  }
  HandlerModel m_oModel;
  FinishingProduct m_oProduct;
  UIFinishingHandler m_oHandler;
  DataModelManager& Model() { return m_oModel.Model(); }
  int Option(const std::u16string& ks) { return m_oModel.Option(ks); }
  int V(const char16_t* pszFeature, const char16_t* pszValue) { return Num(Val(pszFeature, pszValue)); }
  bool Bool(const char16_t* psz) {
    bool f = false;
    Model().GetBooleanFeature(Path(psz)).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
    return f;
  }
  void SetList(std::vector<const char16_t*> v) {
    ListOfValuesRef o = Model().GetListOfValues(Path(u"finishings"));
    for (unsigned int i = o.GetNumItems(); i > 0; --i) o.DeleteItem(i - 1);
    for (const char16_t* p : v) o.CreateOptionFeature().SetValue(Val(u"finishings", p), true, false);
    o.SetIsSpecified(!v.empty(), false);
  }
  std::vector<int> List() {
    std::vector<int> v;
    const ListOfValuesRef ko = Model().GetListOfValues(Path(u"finishings"));
    for (unsigned int i = 0; i < ko.GetNumItems(); ++i) v.push_back(Num(ko.GetOptionFeature(i).GetValue()));
    return v;
  }
};

TEST(UIFinishingHandler, TheOfferedFinishingsPickTheManager) {
  const struct {
    const char* pszName;
    std::vector<const char16_t*> vFinishings;
    int iKind;  // 0 none, 1 simple, 2 advanced, 3 multi
  } kaCases[] = {
      {"booklet maker: advanced", {u"13"}, 2},
      {"booklet maker, staple and punch: multi", {u"13", u"20", u"90"}, 3},
      {"staple and punch position: simple", {u"20", u"93"}, 1},
      {"only ignored values: advanced", {u"14", u"110"}, 2},
      {"no values: none", {}, 0},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    FinishingModel o({c.vFinishings});
    UIFinishingCapabilityManager* po = o.m_oHandler.getFinishingCapabilityManager();
    const int kiKind = dynamic_cast<UIMultiFinishingCapabilityManager*>(po) != nullptr      ? 3
                       : dynamic_cast<UIAdvancedFinishingCapabilityManager*>(po) != nullptr ? 2
                       : o.m_oHandler.isSimpleFinishing()                                  ? 1
                                                                                           : 0;
    EXPECT_EQ(kiKind, c.iKind);
  }
}

}  // namespace
