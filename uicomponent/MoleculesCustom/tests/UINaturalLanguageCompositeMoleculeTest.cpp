/*
 * Checks how a composite of three summaries and three menus finds its children, places them and
 * decides whether it exists, and that a container creates it from its record. One helper builds
 * the child records from a string of letters, and another supplies the model, the control ids and
 * the services that a molecule is constructed with. Each test wraps a record in its data object,
 * constructs the molecule from it and reads the children's positions or types. The records are
 * linked by plain pointers, so they have to outlive the molecules built from them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "DataModelVocabulary.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIEntryDefinitionRecords.h"
#include "UIMenuMolecule.h"
#include "UINaturalLanguageCompositeMolecule.h"
#include "UIServices.h"
#include "UISummaryMolecule.h"

namespace {

// Summaries of the given heights and plain menus, in the given child order
// ('s' a summary, 'm' a menu).
struct NlcChildren {
  // Needs at least one height for each 's' in the order; menus take none. "mmmsss" with 8, 8, 12
  // gives three menus followed by summaries of those heights.
  NlcChildren(const char* pszOrder, std::vector<int> viHeights) {
    const size_t kc = std::char_traits<char>::length(pszOrder);
    // The records below keep pointers to elements of these two vectors. Without the reservation a
    // growing vector would move its elements and leave the earlier pointers dangling. The
    // molecules are reached only through data() after the loop, so they need none.
    vSummaries.reserve(kc);
    vControls.reserve(kc);
    size_t iHeight = 0;
    for (size_t i = 0; i < kc; ++i) {
      if (pszOrder[i] == 's') {
        vSummaries.push_back(UISummaryRecord{viHeights[iHeight++], 0, 0, nullptr, 0, &oItem, 1});
        vControls.push_back(UIControlRecord{10, 673, &vSummaries.back()});
        vMolecules.push_back(UIMoleculeRecord{15, 6, 0, 1, 0, 0, 0, &vControls.back(), 1, nullptr, 0, nullptr});
      } else {
        vMolecules.push_back(UIMoleculeRecord{23, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr});
      }
    }
  }
  UISummaryItemRecord oItem{673, 0};
  std::vector<UISummaryRecord> vSummaries;
  std::vector<UIControlRecord> vControls;
  std::vector<UIMoleculeRecord> vMolecules;
};

struct NlcHost {
  explicit NlcHost(bool fSentenceList = true) {
    using namespace handlertest;
    m_oModel.Build([fSentenceList](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"color-adjustment-set"});
      NumOptions(r, u"color-adjustment-set",
                 {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION},
                 DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
      // The sentence list is optional, because whether the composite needs to exist depends on it.
      if (fSentenceList) {
        Supported(r, u"", {u"natural-language-adjustment-col"});
        Supported(r, u"natural-language-adjustment-col", {u"natural-language-adjustment-string"});
      }
    });
  }
  // The result points to the given data and to members of this host, so both must live longer than
  // the molecule.
  _UIMoleculeInitStruct init(const UIMoleculeData& kro) {
    DataModelManager& ro = m_oModel.Model();
    return _UIMoleculeInitStruct{&kro, &m_oIds, nullptr, &m_oServices, nullptr, &ro, nullptr, &m_oModel.Product(),
                                 ro.GetFeatures(), nullptr};
  }
  handlertest::HandlerModel m_oModel;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
};

}  // namespace

TEST(UINaturalLanguageCompositeMoleculeTest, EachMenuLiesOneUnitBelowItsSummaryAndEachSummaryFourBelowThePrevious) {
  struct Case {
    const char* pszOrder;
    std::vector<int> viHeights;
  };
  // Menus first, interleaved, a fourth pair that is not laid out.
  for (const Case& k : {Case{"smsmsm", {10, 20, 30}}, Case{"mmmsss", {8, 8, 12}}, Case{"smsmsmsm", {5, 6, 7, 9}}}) {
    SCOPED_TRACE(k.pszOrder);
    NlcHost oHost;
    NlcChildren oChildren(k.pszOrder, k.viHeights);
    UIMoleculeRecord oRecord{298, 6, 0, 1, 0, 0, 0, nullptr, 0, oChildren.vMolecules.data(),
                             static_cast<int32_t>(oChildren.vMolecules.size()), nullptr};
    UIMoleculeData oData(&oRecord);
    UINaturalLanguageCompositeMolecule o(oHost.init(oData));
    EXPECT_EQ(o.getSize().cx, 0);
    // The height is 42 for all three sets of heights, whose sums differ, so it does not come from
    // the children.
    EXPECT_EQ(o.getSize().cy, 42);
    ASSERT_EQ(o.getChildren().size(), oChildren.vMolecules.size());
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(o.getSummary(i), nullptr);
      ASSERT_NE(o.getMenu(i), nullptr);
      // The i-th summary is the i-th of its kind, wherever the menus stand between them.
      EXPECT_EQ(o.getSummary(i)->getSize().cy, k.viHeights[i]);
    }
    o.setLocationAndWidth(POINT{7, 100}, 150);
    // With heights 10, 20 and 30 from y = 100, the summaries lie at 100, 114 and 138 and the menus
    // at 111, 135 and 169. The menus' own heights are not part of the sum.
    const int h1 = k.viHeights[0], h2 = k.viHeights[1], h3 = k.viHeights[2];
    const int kaiSummaries[3] = {100, 100 + h1 + 4, 100 + h1 + h2 + 8};
    const int kaiMenus[3] = {100 + h1 + 1, 100 + h1 + h2 + 5, 100 + h1 + h2 + h3 + 9};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(o.getSummary(i)->getLocation().y, kaiSummaries[i]) << i;
      EXPECT_EQ(o.getMenu(i)->getLocation().y, kaiMenus[i]) << i;
      EXPECT_EQ(o.getSummary(i)->getLocation().x, 7);
      EXPECT_EQ(o.getMenu(i)->getLocation().x, 7);
      EXPECT_EQ(o.getSummary(i)->getWidth(), 150);
      EXPECT_EQ(o.getMenu(i)->getWidth(), 150);
    }
    o.doConstruction();
    EXPECT_EQ(o.getSize().cy, 42) << "found again with the same size";
    EXPECT_EQ(o.getMenu(2), dynamic_cast<UIMenuMolecule*>(o.getMenu(2)));
  }
}

TEST(UINaturalLanguageCompositeMoleculeTest, MissingChildrenStayNullAndExistsWhereTheSentenceListDoes) {
  for (bool fList : {true, false}) {
    NlcHost oHost(fList);
    NlcChildren oChildren("sm", {10});
    UIMoleculeRecord oRecord{298, 6, 0, 1, 0, 0, 0, nullptr, 0, oChildren.vMolecules.data(), 2, nullptr};
    UIMoleculeData oData(&oRecord);
    UINaturalLanguageCompositeMolecule o(oHost.init(oData));
    EXPECT_NE(o.getSummary(0), nullptr);
    // One pair fills index 0 alone. The lookups for a missing child and for index 3, past the
    // three places, both give null.
    EXPECT_EQ(o.getSummary(1), nullptr);
    EXPECT_EQ(o.getMenu(1), nullptr);
    EXPECT_EQ(o.getSummary(3), nullptr);
    o.setLocationAndWidth(POINT{0, 20}, 80);
    // The layout has to cope with the missing pairs: 20 for the top, 10 for the summary and 1 for
    // the gap make 31.
    EXPECT_EQ(o.getMenu(0)->getLocation().y, 31);
    // The test's language is one of the seven.
    EXPECT_EQ(o.needsToExist(), fList ? 1 : 0);
  }
}

#include "UIColorCorrectionMenuMolecule.h"

TEST(UINaturalLanguageCompositeMoleculeTest, TheContainerCreatesTheComponentMenusAndTheCorrectionMenuByTheirKinds) {
  NlcHost oHost;
  NlcChildren oChildren("smsmsm", {10, 10, 10});
  UIMenuItemRecord oItem{};
  oItem.feature = static_cast<UIFeatureReference>(673);
  oItem.value = 6012;
  // The text field carries the literal's address as a number, which works because a string literal
  // lives as long as the program.
  oItem.text = static_cast<UITextField>(reinterpret_cast<uintptr_t>(u"Correction"));
  UIMenuSectionRecord oSection{&oItem, 1};
  UIMenuRecord oMenu{static_cast<UIFeatureReference>(673), static_cast<UIFeatureReference>(673), nullptr, 0, &oSection, 1};
  UIControlRecord oMenuControl{11, static_cast<UIFeatureReference>(673), &oMenu};
  // Kind 298 has to become the composite and kind 97 the correction menu. The exact types are
  // checked because a plain base molecule would also fill the two places.
  const UIMoleculeRecord kaChildren[] = {
      UIMoleculeRecord{298, 6, 0, 1, 0, 0, 0, nullptr, 0, oChildren.vMolecules.data(), 6, nullptr},
      UIMoleculeRecord{97, 6, 0, 1, 0, 0, 0, &oMenuControl, 1, nullptr, 0, nullptr}};
  UIMoleculeRecord oRecord{1, 6, 0, 1, 0, 0, 0, nullptr, 0, kaChildren, 2, nullptr};
  UIMoleculeData oData(&oRecord);
  UICompositeMolecule oPage(oHost.init(oData));
  ASSERT_EQ(oPage.getChildren().size(), 2u);
  EXPECT_NE(dynamic_cast<UINaturalLanguageCompositeMolecule*>(oPage.getChildren()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<UIColorCorrectionMenuMolecule*>(oPage.getChildren()[1].get()), nullptr);
}
