/*
 * Exercises a list box molecule that fills its own list and writes the number of selected entries
 * to an integer feature. ListDefinition wires the records into the molecule's data, the fixture
 * initializes and shows the molecule on a page, and a robot picks entries whose count is read back
 * from the model. A second path sends events through the model and counts the refills they cause.
 * The definition must outlive the molecule, which is deactivated before both go out of scope.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DialogRobot.h"
#include "EventWithFeatureNotification.h"
#include "IntegerFeatureRef.h"
#include "PickOneTestPage.h"
#include "UIDescriptors.h"
#include "UIListBoxControl.h"
#include "UINonDataModelListMolecule.h"
#include "UIPickOneControlData.h"
#include "UiListNotifications.h"

namespace DM = DataModelIds;

namespace {

using namespace pickonetest;

// Three entries of its own; counts its refills.
class ThreeEntryList : public UINonDataModelListMolecule {
 public:
  using UINonDataModelListMolecule::UINonDataModelListMolecule;
  // The entries go straight into the list box control, so that control must exist by the time this
  // is called.
  void populateList(bool) override {
    for (const char16_t* psz : {u"First", u"Second", u"Third"}) m_pListBoxControl->addOption(CXString(psz));
  }
  // Counts the call and leaves the entries alone, so a test can see how often an event reached the
  // molecule.
  void refreshList() override { ++m_iRefills; }
  int m_iRefills = 0;
};

// The records point at one another inside this object, so it must stay where it was built: a moved
// one would still point into the old object.
struct ListDefinition {
  explicit ListDefinition(bool fEmptyAllowed) {
    oList = UIListRecord{nullptr, 0, 0, 40};
    // The job name is the source feature whose event refills the list; copies is the feature that
    // receives the count.
    oOwn = UINonDataModelListRecord{static_cast<UIFeatureReference>(DM::FEAT_JOB_NAME),
                                    static_cast<UIFeatureReference>(DM::FEAT_COPIES),
                                    static_cast<uint8_t>(fEmptyAllowed)};
    aControls[0] = UIControlRecord{2, 1, &oList};
    aControls[1] = UIControlRecord{24, 1, &oOwn};
    oMolecule = UIMoleculeRecord{210, 6, 0, 1, 0, 0, 0, aControls, 2, nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  UIListRecord oList{};
  UINonDataModelListRecord oOwn{};
  UIControlRecord aControls[2]{};
  UIMoleculeRecord oMolecule{};
  std::unique_ptr<UIMoleculeData> apoData;
};

int Count(PickOneFixture& ro) {
  // Starting at -1 keeps a read that writes nothing apart from a real count of 0.
  int i = -1;
  ro.model().GetIntegerFeature(SettingIdentifier(DM::FEAT_COPIES)).GetValue(i, DM::E_UNSUPPORTED_OK);
  return i;
}

TEST(UINonDataModelListMoleculeTest, EverySelectionChangeWritesTheCountAndAnEmptySelectionIsRefusedUnlessAllowed) {
  for (bool fAllowed : {false, true}) {
    SCOPED_TRACE(fAllowed);
    PickOneFixture oFixture;
    ListDefinition oDef(fAllowed);
    ThreeEntryList oList(oFixture.init(*oDef.apoData));
    EXPECT_EQ(oList.getSize().cx, -1);
    EXPECT_EQ(oList.getSize().cy, 40);
    oFixture.show(oList);
    EXPECT_EQ(oList.getListBox()->getCount(), 3);
    // Nothing is selected yet, so the data is valid only if the definition allows an empty
    // selection.
    EXPECT_EQ(oList.validateData(), fAllowed);
    HWND hwndPage = oFixture.page().hwnd();
    const int kiId = oList.getListBox()->getId();
    plat::DialogRobot oRobot;
    struct Step {
      int iItem;
      int iCount;
    };
    // Picking a selected entry again deselects it. Entries 0 and 2 give counts 1 and 2, and
    // picking each once more brings the count to 1 and then 0.
    for (const Step& k : {Step{0, 1}, Step{2, 2}, Step{0, 1}, Step{2, 0}}) {
      ASSERT_TRUE(oRobot.Pick(hwndPage, kiId, k.iItem));
      EXPECT_EQ(Count(oFixture), k.iCount);
      EXPECT_EQ(oList.validateData(), fAllowed || k.iCount > 0);
    }
    oList.deactivate();
  }
}

TEST(UINonDataModelListMoleculeTest, TheListSourceEventRefillsOnlyForTheListsOwnSourceFeature) {
  PickOneFixture oFixture;
  ListDefinition oDef(false);
  ThreeEntryList oList(oFixture.init(*oDef.apoData));
  oFixture.show(oList);
  // The sides event must be ignored and the job name event must refill, which makes one refill in
  // total.
  for (int32_t iFeature : {static_cast<int32_t>(DM::FEAT_SIDES), static_cast<int32_t>(DM::FEAT_JOB_NAME)}) {
    oFixture.model().ProcessEvent(EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(21014)),
                                                               SettingIdentifier(F(iFeature)), nullptr));
  }
  EXPECT_EQ(oList.m_iRefills, 1);
  oList.deactivate();
  // The same event that refilled the list before must have no effect after deactivate, so the
  // count stays at 1.
  oFixture.model().ProcessEvent(EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(21014)),
                                                             SettingIdentifier(DM::FEAT_JOB_NAME), nullptr));
  EXPECT_EQ(oList.m_iRefills, 1) << "no longer observed";
}

}  // namespace
