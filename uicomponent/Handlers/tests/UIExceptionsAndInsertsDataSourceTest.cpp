/*
 * Tests a data source that adds two temporary collections to the model, one for page exceptions
 * and one for insert sheets. PagesFacts supplies the capabilities a product starts with, and the
 * source reacts to the changes the model reports and adds the features the dialogs need. Has and
 * Supports then ask the capabilities what arrived. Trapping is followed separately, because its
 * support can go and come back while the model is running.
 */
#include <gtest/gtest.h>

#include "../../../testsupport/RecordedReports.h"
#include "FeatureIdList.h"
#include "HandlerTestModel.h"
#include "ListOfValuesRef.h"
#include "UIExceptionsAndInsertsDataSource.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// Exception pages (with sides and a tray in each), trapping, and what a
// case adds: inserts, the pre-cut tabs' image shift.
void PagesFacts(SourceDataIntegratorInterfaces& ro, bool fExceptions, bool fInserts, bool fImageShift) {
  // Trapping is part of the facts in every case, since the full-colour features depend on it. The
  // remaining facts are switched by the flags.
  Supported(ro, u"", {u"trapping"});
  Options(ro, u"trapping", {u"off"});
  if (fImageShift) Supported(ro, u"", {u"pre-cut-tabs-image-shift"});
  if (fExceptions) {
    Supported(ro, u"", {u"page-overrides"});
    Supported(ro, u"page-overrides", {u"sides", u"media-col"});
    Supported(ro, u"page-overrides/media-col", {u"input-tray"});
    Options(ro, u"page-overrides/sides", {u"one-sided", u"two-sided-long-edge"});
    // The tray choice sits one level deeper, inside media-col, so each level has to be declared as
    // supported before its options are added.
    NumOptions(ro, u"page-overrides/media-col/input-tray", {DM::VAL_MEDIA_AUTOMATIC, DM::VAL_MEDIA_TRAY_1},
               DM::VAL_MEDIA_AUTOMATIC);
  }
  if (fInserts) {
    Supported(ro, u"", {u"insert-sheet"});
    Supported(ro, u"insert-sheet", {u"sides"});
  }
}

// Asks for one feature inside the temporary exceptions collection. The identifier is an int
// because one test loops over plain numbers.
bool Has(HandlerModel& ro, int iFeature) {
  return ro.Model().GetCapabilitiesIntegrator().IsSupported(
      SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, static_cast<DM::tagFeatureEnum>(iFeature)),
      true, true);
}

// Creating an item changes the list's value, which is the kind of change that the source waits
// for.
void AddPage(DataModelManager& ro, const char16_t* pszList) { ro.GetListOfValues(Path(pszList)).CreateListOfFeatures(); }

}  // namespace

// The two rows differ only in the product's map data, and the one expected difference is the
// named-paper feature. The paper catalog is absent for both.
TEST(UIExceptionsAndInsertsDataSource, TheFirstPageChangeEstablishesTheExceptionsCollection) {
  const struct {
    const char16_t* pszMapData;
    bool fNamedPaper;
  } kaCases[] = {{u"CONTROLLERFAMILY=W;", false}, {u"CONTROLLERFAMILY=Q;", true}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.fNamedPaper);
    HandlerModel o(k.pszMapData);
    UIExceptionsAndInsertsDataSource oSource(o.Product());
    // The list's value, set while the model starts, is its first change.
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { PagesFacts(r, true, false, true); }, {&oSource});
    // Later checks look inside the collection, so the case stops here if the collection was not
    // established.
    ASSERT_TRUE(oSource.areExceptionsEstablished());
    EXPECT_FALSE(oSource.areInsertsEstablished());
    EXPECT_TRUE(o.Supports(u"kvnd-ui-page-overrides-temp-col"));
    // Item 0's capabilities, the dialogs' features and the tab margins.
    EXPECT_TRUE(o.Supports(u"kvnd-ui-page-overrides-temp-col/sides"));
    EXPECT_TRUE(Has(o, DM::FEAT_PRIV_UI_TRAY));
    EXPECT_TRUE(Has(o, DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW));
    EXPECT_EQ(Has(o, DM::FEAT_PRIV_UI_NAMED_PAPER), k.fNamedPaper);
    EXPECT_FALSE(Has(o, DM::FEAT_PRIV_UI_PAPER_CATALOG));
    EXPECT_TRUE(Has(o, DM::FEAT_PRIV_UI_FULLCOLOR_ENABLED));  // trapping: full colour
    std::vector<ValueId> v;
    ro.GetCapabilitiesIntegrator().GetSupportedValues(Path(u"kvnd-ui-page-overrides-temp-col/kvnd-priv-ui-tab-margin"), v);
    // The tab margins depend on the image shift, which is switched on here. The next test leaves
    // it off and expects no margin feature.
    EXPECT_EQ(v.size(), 4u);
    // The collection's tray follows the interface's tray choice.
    EXPECT_TRUE(o.Supports(u"kvnd-ui-page-overrides-temp-col/media-col/input-tray") ||
                !o.Supports(u"kvnd-ui-page-overrides-temp-col/media-col"));
    // A second change does nothing: the list is no longer watched.
    recordedreports::ClearReports();
    // Had the list still been watched, this added page would establish the collection again and
    // report newly supported features.
    AddPage(ro, u"page-overrides");
    EXPECT_EQ(recordedreports::CountReports(u"just became supported"), 0u);
  }
}

// Follows trapping through three steps: support removed, support added back, and a report that
// tells nothing new. The collection itself is established once, at the start.
TEST(UIExceptionsAndInsertsDataSource, TrappingGoingAndComingTakesTheFullColourFeaturesWithIt) {
  HandlerModel o;
  UIExceptionsAndInsertsDataSource oSource(o.Product());
  DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { PagesFacts(r, true, false, false); }, {&oSource});
  ASSERT_TRUE(Has(o, DM::FEAT_PRIV_UI_FULLCOLOR_ENABLED));
  EXPECT_FALSE(Has(o, DM::FEAT_PRIV_UI_TAB_MARGIN));
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  // The removal goes through the capabilities integrator, so the source hears of it from the model
  // as it would in use.
  roCaps.RemoveFeatureCapability(Path(u"trapping"));
  // The three features must leave together; one left behind would offer a full-colour choice
  // without trapping.
  for (int i : {2171, 2129, 2402}) EXPECT_FALSE(Has(o, i)) << i;
  recordedreports::ClearReports();
  // Support is added through the model's own interfaces after the build, so this is a real change
  // and is reported once with "(Change!)".
  Supported(o.Interfaces(), u"", {u"trapping"});
  for (int i : {2171, 2129, 2402}) EXPECT_TRUE(Has(o, i)) << i;
  EXPECT_EQ(recordedreports::CountReports(u"FEAT_TRAPPING is notified that it's supported (Change!)"), 1u);
  // A repeated report is no change.
  recordedreports::ClearReports();
  // The notification goes straight to the source while trapping is already supported. It is still
  // reported, but without "(Change!)", and the three features stay as they are.
  oSource.ProcessNotification(CurrentChanges({u"trapping"}, DM::SETTINGS_CAPABILITIES, DM::FEAT_CHANGE_SUPPORTED_CHANGED), 0);
  EXPECT_EQ(recordedreports::CountReports(u"FEAT_TRAPPING is notified that it's supported"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"(Change!)"), 0u);
  for (int i : {2171, 2129, 2402}) EXPECT_TRUE(Has(o, i)) << i;
}

TEST(UIExceptionsAndInsertsDataSource, InsertsAloneEstablishOnlyTheirCollection) {
  HandlerModel o;
  UIExceptionsAndInsertsDataSource oSource(o.Product());
  // Only the insert facts are switched on, so the exceptions collection must stay away although
  // trapping is present.
  o.Build([](SourceDataIntegratorInterfaces& r) { PagesFacts(r, false, true, false); }, {&oSource});
  EXPECT_TRUE(oSource.areInsertsEstablished());
  EXPECT_FALSE(oSource.areExceptionsEstablished());
  // The sides come from the insert-sheet facts. The tray is not among those facts, so its presence
  // shows that the source added it.
  EXPECT_TRUE(o.Supports(u"kvnd-ui-insert-sheet-temp-col/sides"));
  EXPECT_TRUE(o.Supports(u"kvnd-ui-insert-sheet-temp-col/kvnd-priv-ui-tray"));
}

TEST(UIExceptionsAndInsertsDataSource, ACapabilityChangeBeforeTheIntegrationIsReportedAndNothingElseHappens) {
  recordedreports::ClearReports();
  HandlerModel o;
  UIExceptionsAndInsertsDataSource oSource(o.Product());
  // The source is not part of a built model, so it holds no interfaces yet. It stops at its first
  // check: the missing integrator is reported once and the check of the observer interfaces
  // reports nothing.
  oSource.ProcessNotification(CurrentChanges({u"trapping"}, DM::SETTINGS_CAPABILITIES, DM::FEAT_CHANGE_SUPPORTED_CHANGED), 0);
  EXPECT_EQ(recordedreports::CountReports(u"0 != m_pSourceDataIntegratorInterfaces"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"0 != m_poDataModelObserverInterfaces"), 0u);
}
