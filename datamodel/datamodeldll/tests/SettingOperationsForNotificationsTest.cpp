// The identifier operations and set walks the notifications rely on:
// two-sided wildcard matching, renumbered and stripped copies, the feature
// form of a capability, and the operator walks over sets.
#include <gtest/gtest.h>

#include "RecordedReports.h"
#include "SetOfSettingIds.h"
#include "SettingIdWithContextOperator.h"
#include "SettingIdentifier.h"
#include "TestIds.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

class SettingOperationsTest : public RecordingTest {};

using ordantest::F;

TEST_F(SettingOperationsTest, WildcardsOnEitherSideMatch) {
  const SettingIdentifier oJob, oAny(DM::FEAT_ANY), oThree(DataModelIds::FEAT_MS_ORIENTATION), oThreeSeven(DataModelIds::FEAT_MS_ORIENTATION, DataModelIds::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE);
  const SettingIdentifier oCapability(SettingIdentifier(DataModelIds::FEAT_MS_ORIENTATION, DataModelIds::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE), DM::CAPTYPE_SUPPORTED_VALUES);
  // On a capability's leaf only FEAT_ANY with CAPTYPE_ANY is a wildcard.
  const SettingIdentifier oThreeAnyCaptypeAny(SettingIdentifier(DataModelIds::FEAT_MS_ORIENTATION, DM::FEAT_ANY), DM::CAPTYPE_ANY);
  const SettingIdentifier oThreeAnyValues(SettingIdentifier(DataModelIds::FEAT_MS_ORIENTATION, DM::FEAT_ANY), DM::CAPTYPE_SUPPORTED_VALUES);
  struct Case {
    const char* pszName;
    const SettingIdentifier& kroLeft;
    const SettingIdentifier& kroRight;
    bool fMatch;
  };
  const Case cases[] = {
      {"job vs any", oJob, oAny, true},
      {"job vs 3", oJob, oThree, false},
      {"any vs 3,7", oAny, oThreeSeven, true},
      {"3,7 vs any", oThreeSeven, oAny, true},
      {"3 vs 3,7", oThree, oThreeSeven, false},
      {"capability vs any capability", oCapability, oThreeAnyCaptypeAny, true},
      {"capability vs any of its type", oCapability, oThreeAnyValues, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(c.kroLeft.IsEqualWithWildcards(c.kroRight), c.fMatch);
  }
  EXPECT_EQ(oCapability.GetCapabilityTypeEnum(), DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_FALSE(oCapability.IsEqualWithWildcards(oThreeSeven));
}

TEST_F(SettingOperationsTest, CopiesRenumberOrDropItemIndexes) {
  const SettingIdentifier oList(DataModelIds::FEAT_PAGE_INSERT);
  const SettingIdentifier oInItem(DataModelIds::FEAT_PAGE_INSERT, 2u, DataModelIds::FEAT_MEDIA_COL);
  bool fChanged = false;
  const SettingIdentifier oMoved = oInItem.CreateCopyWithNewIndexIfOneExistsAfterThis(oList, 5, fChanged);
  EXPECT_TRUE(fChanged);
  EXPECT_EQ(oMoved, SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 5u, DataModelIds::FEAT_MEDIA_COL));
  const SettingIdentifier oNone = SettingIdentifier(DataModelIds::FEAT_MS_COLOR_MODE).CreateCopyWithNewIndexIfOneExistsAfterThis(oList, 5, fChanged);
  EXPECT_FALSE(fChanged);
  EXPECT_TRUE(oNone.IsFeatJob());
  EXPECT_TRUE(oInItem.ContainsListOfValuesItemId());
  EXPECT_FALSE(oInItem.GetCopyWithoutListOfValueItemIds().ContainsListOfValuesItemId());
  EXPECT_EQ(oInItem.GetCopyWithoutListOfValueItemIds(), SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MEDIA_COL));
}

TEST_F(SettingOperationsTest, ACapabilitysFeatureFormPutsMediaMembersUnderTheMediaCollection) {
  struct Case {
    SettingIdentifier oCapability;
    SettingIdentifier oFeatureForm;
  };
  const Case cases[] = {
      {SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DM::CAPTYPE_SUPPORTED_FEATURES), SettingIdentifier(DataModelIds::FEAT_COVER_FRONT)},
      {SettingIdentifier(DataModelIds::FEAT_MEDIA_SIZE, DM::CAPTYPE_SUPPORTED_VALUES), SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_SIZE)},
      {SettingIdentifier(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_SIZE), DM::CAPTYPE_SUPPORTED_VALUES), SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_SIZE)},
      {SettingIdentifier(DataModelIds::FEAT_MEDIA_SIZE_NAME, DM::CAPTYPE_SUPPORTED_VALUES), SettingIdentifier(DataModelIds::FEAT_MEDIA_SIZE_NAME)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.oCapability.GetFeatureIdWithContextFromCapability(), c.oFeatureForm);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_EQ(SettingIdentifier(DataModelIds::FEAT_MS_COPIES).GetFeatureIdWithContextFromCapability(), SettingIdentifier(DataModelIds::FEAT_MS_COPIES));
  EXPECT_EQ(CountReports(u"however this SettingIdentifier contains only features!"), 1u);
}

// Renumbers members of item 1 to item 4; drops members of item 2.
class ItemOperator : public SettingIdWithContextOperator {
 public:
  using SettingIdWithContextOperator::operator();
  bool operator()(const SettingIdentifier& kro, OdqUniquePtr<SettingIdentifier>& rapo) const override {
    if (kro.GetFeatIndexPairs().front().second != 1) return false;
    bool fChanged = false;
    rapo.reset(new SettingIdentifier(kro.CreateCopyWithNewIndexIfOneExistsAfterThis(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT), 4, fChanged)));
    return fChanged;
  }
  void operator()(const SettingIdentifier& kro, bool& rf) const override { rf = kro.GetFeatIndexPairs().front().second == 2; }
};

TEST_F(SettingOperationsTest, SetsAreRewrittenAndThinnedByOperators) {
  SetOfSettingIds o;
  for (unsigned int ui : {0u, 1u, 2u}) o.InsertSetting(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, ui, DataModelIds::FEAT_MEDIA_COL));
  SetOfSettingIds oModified;
  o.ForEach(ItemOperator(), oModified);
  EXPECT_EQ(o.GetSize(), 2u);
  EXPECT_TRUE(oModified.Contains(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 4u, DataModelIds::FEAT_MEDIA_COL)));
  o.ForEach(ItemOperator(), o);
  EXPECT_EQ(CountReports(u"The caller should NOT pass in the SetOfSettingIds on which this method is being called!"), 1u);
  o.InsertSettings(oModified);
  o.ForEachConditionallyRemove(ItemOperator());
  EXPECT_EQ(o.GetSize(), 2u);
  EXPECT_FALSE(o.Contains(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 2u, DataModelIds::FEAT_MEDIA_COL)));

  SetOfSettingIds oParents;
  oParents.InsertSetting(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MEDIA_COL));
  oParents.InsertSetting(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 0u, DataModelIds::FEAT_MEDIA_COL));
  EXPECT_FALSE(oParents.EnsureParentListOfValuesHaveItemIds());
  EXPECT_EQ(oParents.GetSize(), 1u);
  EXPECT_TRUE(oParents.EnsureParentListOfValuesHaveItemIds());
  oParents.RemoveSettingsIfInThisSet(oParents);
  EXPECT_TRUE(oParents.IsEmpty());
}

}  // namespace
