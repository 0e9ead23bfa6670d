// The simple finishing page's manager on a real model: the choices declared
// from the offered finishings, the narrowing by the installed units, the
// page's features set from the finishings list, and the menu's value.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RecordedReports.h"
#include "SimpleFinishingTestModel.h"

namespace {

using namespace simplefinishingtest;
using Keywords = std::vector<std::u16string>;

class UISimpleFinishingCapabilityManagerTest : public recordedreports::RecordingTest {
 protected:
  // A model of the facts with the manager as its second data source.
  // fRules false: the rules are kept but not handed to the engine, so that
  // the declared capabilities are read as declared.
  SimpleFinishingSource& Build(const Facts& kroFacts, bool fRules = true, const std::string& ksFinishers = std::string()) {
    m_apoModel = std::make_unique<handlertest::HandlerModel>(u"CONTROLLERFAMILY=T");
    m_apoSource = std::make_unique<SimpleFinishingSource>(&m_apoModel->Product());
    m_apoSource->m_sFinisherDocument = ksFinishers;
    m_apoSource->m_oInterfaces.m_fForward = fRules;
    m_apoModel->Build([&kroFacts](SourceDataIntegratorInterfaces& ro) { AddFacts(ro, kroFacts); }, {m_apoSource.get()});
    return *m_apoSource;
  }
  // The capabilities keep values in dictionary order: compared as sets.
  Keywords Offered(DM::tagFeatureEnum e) {
    Keywords v = OfferedKeywords(m_apoModel->Interfaces(), e);
    std::sort(v.begin(), v.end());
    return v;
  }
  static Keywords Sorted(Keywords v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  int Current(DM::tagFeatureEnum e) { return Num(m_apoModel->Model().GetOptionFeature(SettingIdentifier(e)).GetValue()); }

  std::unique_ptr<handlertest::HandlerModel> m_apoModel;
  std::unique_ptr<SimpleFinishingSource> m_apoSource;
};

TEST_F(UISimpleFinishingCapabilityManagerTest, TheChoicesFollowTheOfferedFinishings) {
  const struct {
    const char* pszName;
    std::vector<const char16_t*> vFinishings;
    bool fStaplePosition;
    Keywords vSimple, vStaple, vPunch, vFold, vZFold, vBooklet;
  } kaCases[] = {
      {"20 alone", {u"20"}, false,
       {u"kvnd-20", u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"}, {u"kvnd-20"}, {}, {}, {}, {}},
      {"20 with a staple position", {u"20"}, true,
       {u"kvnd-20", u"kvnd-advanced-stapling", u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"},
       {u"kvnd-20", u"kvnd-2002"}, {}, {}, {}, {}},
      {"5 alone", {u"5"}, false,
       {u"kvnd-holepunch-on", u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"}, {},
       {u"kvnd-holepunch-on"}, {}, {}, {}},
      {"90 and 91", {u"90", u"91"}, false,
       {u"kvnd-90", u"kvnd-91", u"kvnd-holepunch-on", u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"}, {},
       {u"kvnd-90", u"kvnd-91", u"kvnd-holepunch-on"}, {}, {}, {}},
      {"both z-folds", {u"1011", u"1008"}, false,
       {u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"}, {}, {}, {u"kvnd-1008", u"kvnd-1011"},
       {u"kvnd-1008", u"kvnd-1011"}, {}},
      {"one z-fold and a fold", {u"1000", u"1011"}, false,
       {u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"}, {}, {}, {u"1000", u"kvnd-z-fold-on"},
       {u"kvnd-z-fold-on"}, {}},
      {"110 alone", {u"110"}, false, {}, {}, {}, {}, {}, {u"kvnd-booklet-layout", u"", u"kvnd-110"}},
      {"every staple in the page's order", {u"44", u"2000", u"28", u"263", u"259", u"20"}, false,
       {u"kvnd-259", u"kvnd-263", u"kvnd-20", u"kvnd-28", u"kvnd-2000", u"kvnd-2001", u"kvnd-folding",
        u"kvnd-multiple-finishing", u"kvnd-fin-other"},
       {u"kvnd-259", u"kvnd-263", u"kvnd-20", u"kvnd-28", u"kvnd-2000", u"kvnd-2001"}, {}, {}, {}, {}},
      {"254 alone", {u"254"}, false, {u"254", u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"}, {}, {},
       {}, {}, {}},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Facts oFacts;
    oFacts.vFinishings = c.vFinishings;
    oFacts.fStaplePosition = c.fStaplePosition;
    SimpleFinishingSource& ro = Build(oFacts, false);
    EXPECT_EQ(Offered(FID::kSimple), Sorted(c.vSimple));
    EXPECT_EQ(Offered(FID::kSimpleStaple), Sorted(c.vStaple));
    EXPECT_EQ(Offered(FID::kHolePunch), Sorted(c.vPunch));
    EXPECT_EQ(Offered(FID::kFold), Sorted(c.vFold));
    EXPECT_EQ(Offered(FID::kZFold), Sorted(c.vZFold));
    EXPECT_EQ(Offered(FID::kBooklet), Sorted(c.vBooklet));
    EXPECT_EQ(ro.m_oManager.getStaplePositionHandler() != nullptr, c.fStaplePosition);
  }
}

}  // namespace
