// The web link block: there only with its link's feature, and without
// keeping its page alive when the link is bound to the wildcard.
#include <gtest/gtest.h>

#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "UIWebLinkMolecule.h"

namespace DM = DataModelIds;

namespace weblinktest {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Literal;
using entrytest::Molecule;

// A string feature of the page (the shipped links bind web-link-support).
constexpr int32_t kWebLink = DM::FEAT_JOB_RECIPIENT_NAME;

class LinkRecords {
 public:
  explicit LinkRecords(int32_t iFeature, bool fText = true) {
    m_aControls[0] = Control(13, iFeature, &m_oLink);
    m_aControls[1] = Control(12, iFeature, &m_oText);
    m_aChildren[0] = Molecule(17, &m_aControls[0], 1);
    m_aChildren[1] = Molecule(16, &m_aControls[1], 1);
    for (UIMoleculeRecord& r : m_aChildren) r.iAlignment = 6;
    m_oMolecule = Molecule(92, nullptr, 0);
    m_oMolecule.pChildren = m_aChildren;
    m_oMolecule.iChildCount = fText ? 2 : 1;
  }
  const UIMoleculeRecord& Get() const { return m_oMolecule; }

 private:
  UIHyperlinkTextRecord m_oLink{};
  UITextRecord m_oText{0, 0, 8, 0, Literal(u"More on the web"), 0, 0};
  UIControlRecord m_aControls[2]{};
  UIMoleculeRecord m_aChildren[2]{};
  UIMoleculeRecord m_oMolecule{};
};

}  // namespace weblinktest

using namespace weblinktest;

TEST(UIWebLinkMoleculeTest, TheLinksFeatureDecidesWhetherTheBlockExists) {
  struct {
    bool fSupported;
    int32_t iFeature;
    int iNeeds;
  } kaCases[] = {{true, kWebLink, 1}, {false, kWebLink, 0}, {false, 1, 2}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iFeature * 10 + (c.fSupported ? 1 : 0));
    EntryHost oHost([&c](SourceDataIntegratorInterfaces& ro) {
      if (c.fSupported) entrytest::Support(ro, {kWebLink});
    });
    LinkRecords oRecords(c.iFeature);
    UIMolecule* p = oHost.Make(oRecords.Get());
    ASSERT_EQ(p != nullptr, c.iNeeds != 0);
    if (p == nullptr) continue;
    EXPECT_EQ(p->needsToExist(), c.iNeeds);
    EXPECT_GT(p->getSize().cy, 0);
    p->deactivate();
  }
  // Without its text the block exists with no height.
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { entrytest::Support(ro, {kWebLink}); });
  LinkRecords oRecords(kWebLink, false);
  UIMolecule* p = oHost.Make(oRecords.Get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getSize().cy, 0);
  p->deactivate();
}
