/*
 * Checks how paper trays are edited through a temporary collection. Choosing a source number loads
 * that source's entry from the list into the temporary collection, or the defaults if it has none.
 * Editing the temporary collection then writes it to the entry, which is created at that moment if
 * needed. The tests change features and watch the number of entries, because loading must not be
 * mistaken for an edit.
 */
#include <gtest/gtest.h>

#include <string>

#include "BooleanFeatureRef.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "PaperMoleculeHost.h"
#include "UIPCLPaperTraysMolecule.h"

namespace {

using namespace papertest;
namespace DM = DataModelIds;

// Sources 1 and 2 (values 7120, 7121) can be chosen; the list holds source 1 with blue paper.
void SourceFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"pcl-paper-source-col", u"kvnd-priv-ui-paper-source-number", u"kvnd-ui-pcl-tray-temp-col"});
  NumOptions(ro, u"kvnd-priv-ui-paper-source-number", {DM::VAL_MEDIA_1, DM::VAL_MEDIA_2}, DM::VAL_MEDIA_1);
  // Both collections get the same members, since values are carried from one to the other in both
  // directions.
  for (const std::u16string& ks : {std::u16string(u"pcl-paper-source-col"), std::u16string(u"kvnd-ui-pcl-tray-temp-col")}) {
    Supported(ro, ks, {u"paper-source-number", u"media-col", u"kvnd-priv-ui-is-custom-effective-size"});
    Supported(ro, ks + u"/media-col", {u"media-color"});
    NumOptions(ro, ks + u"/paper-source-number", {DM::VAL_MEDIA_1, DM::VAL_MEDIA_2}, 0);
    // The temporary collection's medium has a default: white.
    NumOptions(ro, ks + u"/media-col/media-color",
               {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_MEDIA_COLOR_BLUE, DM::VAL_MEDIA_COLOR_GREEN},
               ks == u"kvnd-ui-pcl-tray-temp-col" ? DM::VAL_MEDIA_COLOR_WHITE : 0);
  }
}

// Writes through the model, so an active molecule is notified as it would be by a user's choice.
void PclSet(PaperHost& ro, const std::u16string& ks, int i) {
  ro.Model().GetOptionFeature(Path(ks)).SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
}

unsigned PclSources(PaperHost& ro) { return ro.Model().GetListOfValues(Path(u"pcl-paper-source-col")).GetNumItems(); }

struct TraysRecord {
  UIMoleculeRecord oRecord{55, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
};

class UIPCLPaperTraysMoleculeTest : public ::testing::Test {
 protected:
  // The entry for source 1 is filled before the molecule is made, so that the molecule finds it
  // when it first loads. The fatal check on the cast keeps the tests from using a null pointer.
  void SetUp() override {
    m_oHost.Model().GetListOfValues(Path(u"pcl-paper-source-col")).CreateListOfFeatures();
    PclSet(m_oHost, u"pcl-paper-source-col[0]/paper-source-number", DM::VAL_MEDIA_1);
    PclSet(m_oHost, u"pcl-paper-source-col[0]/media-col/media-color", DM::VAL_MEDIA_COLOR_BLUE);
    m_p = dynamic_cast<UIPCLPaperTraysMolecule*>(m_oHost.Make(m_oRecord.oRecord));
    ASSERT_NE(m_p, nullptr) << "kind 55";
  }
  PaperHost m_oHost{SourceFacts};
  TraysRecord m_oRecord;
  UIPCLPaperTraysMolecule* m_p = nullptr;
};

// Goes from source 1, which has an entry, to source 2, which has none. The colours appear as
// numbers: 6754 is the blue stored in SetUp, 6751 the white default and 6755 the green edit.
TEST_F(UIPCLPaperTraysMoleculeTest, ASourceWithAnEntryShowsItsMediumAndOneWithoutTheDefaultsWithItsNumber) {
  EXPECT_EQ(m_p->getSize().cx, 250);
  EXPECT_EQ(m_p->getSize().cy, 150);
  EXPECT_EQ(m_oHost.M().Option(u"kvnd-ui-pcl-tray-temp-col/media-col/media-color"), 6754);
  EXPECT_EQ(PclSources(m_oHost), 1u) << "loading stores nothing";
  PclSet(m_oHost, u"kvnd-priv-ui-paper-source-number", DM::VAL_MEDIA_2);
  EXPECT_EQ(m_oHost.M().Option(u"kvnd-ui-pcl-tray-temp-col/media-col/media-color"), 6751) << "the defaults";
  // The load also writes the chosen number into the temporary collection, so the entry made later
  // carries 7121.
  EXPECT_EQ(m_oHost.M().Option(u"kvnd-ui-pcl-tray-temp-col/paper-source-number"), 7121);
  EXPECT_EQ(PclSources(m_oHost), 1u) << "the entry is made at the first edit";
  // The first edit makes it.
  PclSet(m_oHost, u"kvnd-ui-pcl-tray-temp-col/media-col/media-color", DM::VAL_MEDIA_COLOR_GREEN);
  ASSERT_EQ(PclSources(m_oHost), 2u);
  EXPECT_EQ(m_oHost.M().Option(u"pcl-paper-source-col[1]/paper-source-number"), 7121);
  EXPECT_EQ(m_oHost.M().Option(u"pcl-paper-source-col[1]/media-col/media-color"), 6755);
  // The edit went to the entry of the chosen source; the first one keeps its blue.
  EXPECT_EQ(m_oHost.M().Option(u"pcl-paper-source-col[0]/media-col/media-color"), 6754);
}

TEST_F(UIPCLPaperTraysMoleculeTest, AChangeOfTheCustomSizeFlagAloneStoresNothingAndTheContainerCommitWritesNothing) {
  PclSet(m_oHost, u"kvnd-priv-ui-paper-source-number", DM::VAL_MEDIA_2);
  // The flag is a member of the temporary collection, yet changing it does not count as an edit,
  // and source 2 still has no entry.
  m_oHost.Model().GetBooleanFeature(Path(u"kvnd-ui-pcl-tray-temp-col/kvnd-priv-ui-is-custom-effective-size")).SetValue(true);
  EXPECT_EQ(PclSources(m_oHost), 1u);
  m_p->commit();
  EXPECT_EQ(PclSources(m_oHost), 1u);
}

TEST_F(UIPCLPaperTraysMoleculeTest, ABundleChangingNumberAndCollectionLoadsThenStoresIntoTheNewEntry) {
  // The number changes to 7121 and the collection is edited in one bundle.
  m_p->deactivate();
  PclSet(m_oHost, u"kvnd-priv-ui-paper-source-number", DM::VAL_MEDIA_2);
  NotificationBundle oBundle;
  oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), Path(u"kvnd-priv-ui-paper-source-number"),
                                                    FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                    Path(u"kvnd-ui-pcl-tray-temp-col/media-col/media-color"),
                                                    FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  // Loading has to come before storing. The temporary collection still holds blue from source 1,
  // and storing first would write that under the wrong source.
  m_p->ProcessNotification(oBundle, 0);
  ASSERT_EQ(PclSources(m_oHost), 2u) << "loaded the defaults for 7121, then stored them as its entry";
  EXPECT_EQ(m_oHost.M().Option(u"pcl-paper-source-col[1]/paper-source-number"), 7121);
  // Had the number not been applied first, this entry would have been the one written.
  EXPECT_EQ(m_oHost.M().Option(u"pcl-paper-source-col[0]/media-col/media-color"), 6754) << "source 1 untouched";
}

}  // namespace
