// The finishing handler over a model built from facts: which finishing
// manager a product's "finishings" values call for, the managers' features
// and rules, the booklet and pad-printing reactions, and the rebuild when
// "finishings" support goes and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "CapabilitiesNode.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DisableSettingsNotifications.h"
#include "DvcfTranslator.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "HandlerTestModel.h"
#include "IConstraintsIntegratorMkII.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundleIterator.h"
#include "OdqSharedPtr.h"
#include "OptionCapability.h"
#include "OptionWithState.h"
#include "UIAdvancedFinishingCapabilityManager.h"
#include "UIAdvancedFinishingIds.h"
#include "UIFinishingHandler.h"
#include "UIMultiFinishingCapabilityManager.h"
#include "UIMultiFinishingHelper.h"

using namespace handlertest;

namespace {

namespace AID = UIAdvancedFinishingIds;

// A product: its offered finishings, installed units and job features.
struct FinishingProduct {
  // The first member, so that a product can be written as a braced list of finishings with the
  // other members left at their defaults. An empty list means that "finishings" is not supported
  // at all.
  std::vector<const char16_t*> vFinishings;
  // The first entry is the installed unit, because FinishingFacts makes it the default value; the
  // rest are only offered. The list must not be empty, since its front is read without a check.
  // The same holds for the punch units below.
  std::vector<const char16_t*> vFinishers = {u"professional-finisher", u"not-installed"};
  std::vector<const char16_t*> vPunchers = {u"punch-2-and-3-hole-stack", u"not-installed"};
  std::vector<const char16_t*> vJobFeatures = {};
};

// Turns a product into capabilities and defaults. Support for the features comes first, then the
// options or ranges, and then the default values that are chosen from them.
void FinishingFacts(SourceDataIntegratorInterfaces& ro, const FinishingProduct& kro) {
  std::vector<const char16_t*> vJob = {u"installable-options-actual-col", u"copies", u"kvnd-page-layout", u"kvnd-booklet",
                                       u"kvnd-device-staple", u"kvnd-priv-ui-is-multiple-finishing", u"kvnd-priv-ui-booklet"};
  // With no finishings offered, the feature is left out instead of being supported with an empty
  // choice. The table test uses this for its "none" row.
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
  std::vector<ValueId> vUnits;
  for (const char16_t* p : kro.vFinishers) vUnits.push_back(Val(u"installable-output-delivery-unit-actual", p));
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(
      Path(u"installable-options-actual-col/installable-output-delivery-unit-actual"), vUnits, true);
  // The installed unit is a default setting, not a capability. Moving another unit to the front of
  // the list therefore changes what is installed without changing what is offered.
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
  // The extra job features are already supported by now; this adds what each one can hold. A name
  // that is not in the chain stays supported without options.
  for (const char16_t* p : kro.vJobFeatures) {
    const std::u16string ks(p);
    if (ks == u"kvnd-priv-ui-select-booklet-layout")
      Options(ro, ks, {u"kvnd-priv-ui-imposed-by-driver", u"kvnd-priv-ui-pre-imposed-by-app"});
    else if (ks == u"kvnd-staple-position")
      Options(ro, ks, {u"kvnd-staple-position-front", u"kvnd-staple-position-rear"});
    else if (ks == u"kvnd-ui-booklet-fold-selected")
      Options(ro, ks, {u"fold-off", u"fold-on"});
    else if (ks == u"pad-printing") {
      Supported(ro, u"pad-printing", {u"number-of-sheets-per-pad"});
      // The range starts at 0 because one pad test writes 0 sheets.
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"pad-printing/number-of-sheets-per-pad"), 0, 9999);
    }
  }
}

// A built model together with its finishing handler and the product it was built from. The members
// are public so that tests can drive the model and question the handler directly.
class FinishingModel {
 public:
  // The handler needs the product data of m_oModel, and the build needs both the stored product
  // and the handler. Build therefore runs in the body, after the members exist, and by then the
  // initial finishing manager can be checked.
  explicit FinishingModel(FinishingProduct oProduct, const char16_t* pszMapData = u"CONTROLLERFAMILY=W;")
      : m_oModel(pszMapData), m_oProduct(std::move(oProduct)), m_oHandler(m_oModel.Product()) {
    m_oModel.Build([this](SourceDataIntegratorInterfaces& ro) { FinishingFacts(ro, m_oProduct); }, {&m_oHandler});
  }
  // Declared first because the handler is constructed from its product data; changing the order of
  // these members would change the order of construction.
  HandlerModel m_oModel;
  FinishingProduct m_oProduct;
  UIFinishingHandler m_oHandler;
  DataModelManager& Model() { return m_oModel.Model(); }
  int Option(const std::u16string& ks) { return m_oModel.Option(ks); }
  // Looks a value up by feature and name and gives its number, so expectations need no fixed
  // numbers for it.
  int V(const char16_t* pszFeature, const char16_t* pszValue) { return Num(Val(pszFeature, pszValue)); }
  bool Bool(const char16_t* psz) {
    // Starts as false so that the result is defined even where no value is written to it.
    bool f = false;
    Model().GetBooleanFeature(Path(psz)).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
    return f;
  }
  // Replaces the whole finishings list, the way an import would. Most callers are in a scope with
  // notifications disabled, so that the handler does not react item by item.
  void SetList(std::vector<const char16_t*> v) {
    ListOfValuesRef o = Model().GetListOfValues(Path(u"finishings"));
    // Deletes from the end so that the remaining indexes do not move: three items go as 2, 1, 0.
    // Counting from i down to 1 and using i - 1 also keeps the unsigned index from wrapping below
    // zero.
    for (unsigned int i = o.GetNumItems(); i > 0; --i) o.DeleteItem(i - 1);
    for (const char16_t* p : v) o.CreateOptionFeature().SetValue(Val(u"finishings", p), true, false);
    // A list without items is also marked as unspecified, so empty and unset do not differ.
    o.SetIsSpecified(!v.empty(), false);
  }
  // Gives the values in the order the model holds them. A test that does not care about the order
  // sorts the result first.
  std::vector<int> List() {
    std::vector<int> v;
    const ListOfValuesRef ko = Model().GetListOfValues(Path(u"finishings"));
    for (unsigned int i = 0; i < ko.GetNumItems(); ++i) v.push_back(Num(ko.GetOptionFeature(i).GetValue()));
    return v;
  }
};

// The choice depends on the combination of values and not on a single one: 13 alone gives the
// advanced manager, but 13 with a staple and a punch gives the multi manager. Values that are
// ignored for the choice still lead to a manager, while having no values leads to none.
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
    recordedreports::ClearReports();
    FinishingModel o({c.vFinishings});
    // The model has been built by now, so this covers reports made while the handler picked and
    // set up its manager.
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
    UIFinishingCapabilityManager* po = o.m_oHandler.getFinishingCapabilityManager();
    // The kind is read from the manager's run-time type, first multi, then advanced. Only if both
    // casts fail is the handler asked for simple finishing. A null manager fails both casts as
    // well, so it ends as 0 unless the handler says simple.
    const int kiKind = dynamic_cast<UIMultiFinishingCapabilityManager*>(po) != nullptr      ? 3
                       : dynamic_cast<UIAdvancedFinishingCapabilityManager*>(po) != nullptr ? 2
                       : o.m_oHandler.isSimpleFinishing()                                  ? 1
                                                                                           : 0;
    EXPECT_EQ(kiKind, c.iKind);
  }
}

// The same booklet choice has two outcomes, depending on who arranges the pages. If the
// application has already done so, the booklet setting must stay off, or the pages would be
// arranged twice; if the driver does it, the setting goes on.
TEST(UIFinishingHandler, ABookletChoiceSetsTheFoldSelectionAndTheBookletAsItsLayoutSays) {
  const struct {
    const char* pszName;
    const char16_t* pszLayout;
    int iFoldSelected;
    bool fBooklet;
  } kaCases[] = {
      {"pre-imposed by the application", u"kvnd-priv-ui-pre-imposed-by-app", 11089, false},
      {"imposed by the driver", u"kvnd-priv-ui-imposed-by-driver", 11090, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    FinishingProduct oProduct{{u"13", u"110", u"111"}};
    // Replaces the default units, which include no booklet maker. The first one becomes the
    // installed unit.
    oProduct.vFinishers = {u"d-booklet-maker-fold", u"pr-finisher-booklet-maker"};
    oProduct.vJobFeatures = {u"kvnd-priv-ui-select-booklet-layout", u"kvnd-ui-booklet-fold-selected"};
    FinishingModel o(oProduct);
    // The layout is written before the booklet, because the reaction to the booklet choice has to
    // find the layout in place.
    o.m_oModel.SetOption(u"kvnd-priv-ui-select-booklet-layout", c.pszLayout);
    o.m_oModel.SetOption(u"kvnd-ui-finshing-booklet", u"kvnd-111");
    EXPECT_EQ(o.Option(u"kvnd-ui-booklet-fold-selected"), c.iFoldSelected);
    EXPECT_EQ(o.Bool(u"kvnd-booklet"), c.fBooklet);
  }
}

// The number of pads is copies divided by sheets per pad, rounded down but at least 1: 5 / 2 gives
// 2, and 1 / 2 gives 0, which becomes 1. Zero sheets count as one, so 3 copies give 3 pads and
// there is no division by zero.
TEST(UIFinishingHandler, ThePadCountFollowsTheCopies) {
  const struct {
    const char* pszName;
    const char16_t* pszMap;
    int iCopies, iSheets, iPads, iMaximum;
  } kaCases[] = {
      {"5 copies at 2 sheets", u"CONTROLLERFAMILY=W;", 5, 2, 2, 500},
      {"1 copy at 2 sheets", u"CONTROLLERFAMILY=W;", 1, 2, 1, 500},
      {"no sheets counts as 1", u"CONTROLLERFAMILY=W;", 3, 0, 3, 500},
      {"a listed product", u"CONTROLLERFAMILY=W;FAMPATH=P2D0;", 5, 1, 5, 9999},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    FinishingProduct oProduct{{u"20", u"28"}};
    oProduct.vJobFeatures = {u"pad-printing"};
    FinishingModel o(oProduct, c.pszMap);
    int iLow = 0, iHigh = 0;
    // The facts declare only the sheets per pad. The pad count and its range come from the
    // handler, with an upper limit of 500 or, for the product with the FAMPATH entry, 9999.
    ASSERT_TRUE(o.Model().GetCapabilitiesIntegrator().GetIntegerRange(Path(u"pad-printing/kvnd-priv-ui-number-of-pads"), iLow,
                                                                      iHigh));
    EXPECT_EQ(iHigh, c.iMaximum);
    o.Model().GetIntegerFeature(Path(u"copies")).SetValue(c.iCopies);
    // The sheets are written after the copies, so the pad count read below reflects both values.
    o.Model().GetIntegerFeature(Path(u"pad-printing/number-of-sheets-per-pad")).SetValue(c.iSheets);
    int iPads = 0;
    o.Model().GetIntegerFeature(Path(u"pad-printing/kvnd-priv-ui-number-of-pads")).GetValue(iPads, DataModelIds::E_UNSUPPORTED_OK);
    EXPECT_EQ(iPads, c.iPads);
    EXPECT_EQ(o.Option(u"kvnd-priv-ui-pad-print-status"), 10573);
  }
}

// Takes "finishings" support away and gives it back while the model is running. The manager is
// asked for anew after each step, because a pointer kept from before the removal would point to a
// deleted object.
TEST(UIFinishingHandler, RemovingFinishingsDeletesTheManagerAndAddingItBackBuildsANewOne) {
  FinishingModel o({{u"13", u"20", u"28"}});
  ASSERT_NE(o.m_oHandler.getFinishingCapabilityManager(), nullptr);
  EXPECT_TRUE(o.m_oHandler.isCapabilityManagerInitialized());
  ICapabilitiesIntegrator& roCaps = o.Model().GetCapabilitiesIntegrator();
  roCaps.RemoveFeatureCapability(Path(u"finishings"));
  // The capability change alone is not what the test relies on: the manager is checked after this
  // event has been processed, and the same event follows when support comes back.
  o.Model().ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL)));
  EXPECT_EQ(o.m_oHandler.getFinishingCapabilityManager(), nullptr);
  // The features that the manager had added must go with it, or the interface would keep offering
  // a staple without any finishings behind it.
  EXPECT_FALSE(o.m_oModel.Supports(u"kvnd-ui-finshing-1-staple"));
  // Support comes first and the options second, in the same order as in FinishingFacts.
  roCaps.AddSupportedFeatureCapability(Path(u""), Feat(u"finishings"), true);
  roCaps.AddOptionsCapability(Path(u"finishings"), {Val(u"finishings", u"13"), Val(u"finishings", u"20")}, true);
  o.Model().ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL)));
  ASSERT_NE(o.m_oHandler.getFinishingCapabilityManager(), nullptr);
  EXPECT_TRUE(o.m_oModel.Supports(u"kvnd-ui-finshing-1-staple"));
  // The new manager gets the feature services with the next change the
  // handler hears of.
  EXPECT_FALSE(o.m_oHandler.isCapabilityManagerInitialized());
  // The booklet setting is not what matters here; it is simply a change the handler hears of, and
  // with it the new manager gets its services.
  o.Model().GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(true);
  EXPECT_TRUE(o.m_oHandler.isCapabilityManagerInitialized());
}

// The finishings list is written silently, so the staple feature cannot follow at that moment. The
// event for completed defaults has to make the handler read the list again.
TEST(UIFinishingHandler, ImportedDefaultsRefreshTheFeatures) {
  FinishingProduct oProduct{{u"13", u"20", u"28"}};
  oProduct.vFinishers = {u"d-booklet-maker-fold", u"pr-finisher-booklet-maker"};
  FinishingModel o(oProduct);
  {
    // Notifications stay off only as long as this object lives. The inner braces end its life
    // before the event is sent.
    const OdqUniquePtr<DisableSettingsNotifications> kapo =
        o.Model().GetDisableSettingsNotificationsAutoPtr(DataModelIds::SETTINGS_CURRENT);
    o.SetList({u"28"});
  }
  o.Model().ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_DEFAULT_ALL_COMPLETED)));
  // A list with only 28 must show up as the kvnd-28 choice of the two-staples feature.
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-2-staples"), o.V(u"kvnd-ui-finshing-2-staples", u"kvnd-28"));
}

TEST(UIFinishingHandler, AChangeBeforeTheInterfacesAreStoredIsReportedAndNotActedOn) {
  HandlerModel oModel(u"CONTROLLERFAMILY=W;");
  // Constructed but not passed to Build, so the handler has no interfaces when the support change
  // arrives. It must report the missing integrator once and must not create a manager.
  UIFinishingHandler oHandler(oModel.Product());
  recordedreports::ClearReports();
  oHandler.ProcessNotification(CurrentChanges({u"finishings"}, DataModelIds::SETTINGS_CAPABILITIES,
                                              DataModelIds::FEAT_CHANGE_SUPPORTED_CHANGED),
                               0);
  EXPECT_EQ(recordedreports::CountReports(u"0 != m_pSourceDataIntegratorInterfaces"), 1u);
  EXPECT_EQ(oHandler.getFinishingCapabilityManager(), nullptr);
}

// A simple product: the simple menu and the individual features it stands
// for, kept in step by the handler.
class SimpleFinishingModel : public FinishingModel {
 public:
  // The base class is constructed from SimpleProduct before this object is complete; that works
  // because the function is static and uses no members.
  SimpleFinishingModel() : FinishingModel(SimpleProduct()) {}
  // Also used without the class by the test with the counting handler, so that both work on the
  // same product.
  static FinishingProduct SimpleProduct() {
    FinishingProduct o{{u"20", u"28", u"2000", u"90", u"91", u"93", u"111", u"110"}};
    // Puts the other booklet unit first, so pr-finisher-booklet-maker is the installed one here.
    o.vFinishers = {u"pr-finisher-booklet-maker", u"d-booklet-maker-fold"};
    o.vJobFeatures = {u"kvnd-staple-position"};
    return o;
  }
  // The null test comes first, so the staple question is asked only when there is a manager. Tests
  // assert this before they touch the menu.
  bool Ready() { return m_oHandler.getFinishingCapabilityManager() != nullptr && m_oHandler.finisherSupportsStaple(); }
  int Menu(const char16_t* psz) { return V(u"kvnd-ui-finshing-simple", psz); }
};

// Direction from menu to features: one menu choice sets the staple feature and takes the other
// choices back. It runs for three menu values, each in a new model so that no choice carries over.
TEST(UIFinishingHandlerSimpleMenu, AMenuChoiceSetsTheIndividualFeatures) {
  for (const char16_t* pszMenu : {u"kvnd-20", u"kvnd-28", u"kvnd-2001"}) {
    SCOPED_TRACE(recordedreports::Narrow(pszMenu));
    SimpleFinishingModel o;
    ASSERT_TRUE(o.m_oHandler.isSimpleFinishing());
    ASSERT_TRUE(o.Ready()) << "the simple product has a simple finishing manager with staples";
    // A punch and a rear staple are chosen beforehand, so the menu choice has something to undo.
    // Without them the check for 5001 on the punch would pass even if nothing was reset.
    o.m_oModel.SetOption(u"kvnd-ui-finshing-hole-punch", u"kvnd-91");
    o.m_oModel.SetOption(u"kvnd-staple-position", u"kvnd-staple-position-rear");
    o.m_oModel.SetOption(u"kvnd-ui-finshing-simple", pszMenu);
    // The menu and the staple feature use the same value names, so the menu's name is looked up
    // again in the staple feature.
    EXPECT_EQ(o.Option(u"kvnd-ui-finshing-simple-staple"), o.V(u"kvnd-ui-finshing-simple-staple", pszMenu));
    for (const char16_t* p : {u"kvnd-ui-finshing-hole-punch", u"kvnd-ui-finshing-fold", u"kvnd-ui-finshing-z-fold",
                              u"kvnd-ui-finshing-booklet"})
      EXPECT_EQ(o.Option(p), 5001) << recordedreports::Narrow(p);
    // The position then follows the staple-position handler.
  }
}

// Direction from features to menu. Each step continues from the state the previous one left, so
// the order of the writes is part of the test.
TEST(UIFinishingHandlerSimpleMenu, IndividualChangesSetTheMenuUnlessItShows254) {
  SimpleFinishingModel o;
  ASSERT_TRUE(o.Ready()) << "the simple product has a simple finishing manager with staples";
  // A staple and a punch together cannot be shown as one single menu entry, so the menu goes to
  // the entry for multiple finishing.
  o.m_oModel.SetOption(u"kvnd-ui-finshing-simple-staple", u"kvnd-28");
  o.m_oModel.SetOption(u"kvnd-ui-finshing-hole-punch", u"kvnd-91");
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-simple"), o.Menu(u"kvnd-multiple-finishing"));
  o.m_oModel.SetOptionNum(u"kvnd-ui-finshing-simple-staple", DataModelIds::VAL_UNSPECIFIED);
  o.m_oModel.SetOptionNum(u"kvnd-ui-finshing-hole-punch", DataModelIds::VAL_UNSPECIFIED);
  // With both choices gone the menu reads 5001, and the separate flag for no finishing must agree
  // with it.
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-simple"), 5001);
  EXPECT_TRUE(o.Bool(u"kvnd-ui-finshing-none"));
  // The menu value 254 is kept: a staple chosen afterwards must not replace it, although the same
  // kind of change moved the menu earlier in this test.
  o.m_oModel.SetOption(u"kvnd-ui-finshing-simple", u"254");
  o.m_oModel.SetOption(u"kvnd-ui-finshing-simple-staple", u"kvnd-20");
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-simple"), o.Menu(u"254"));
}

TEST(UIFinishingHandlerSimpleMenu, ALoneBookletFoldBecomesNoFinishingWhenPruned) {
  SimpleFinishingModel o;
  ASSERT_TRUE(o.Ready()) << "the simple product has a simple finishing manager with staples";
  {
    const OdqUniquePtr<DisableSettingsNotifications> kapo =
        o.Model().GetDisableSettingsNotificationsAutoPtr(DataModelIds::SETTINGS_CURRENT);
    // The list gets 111 without the handler hearing of it, so the fold feature and the list
    // disagree when the scope ends.
    o.SetList({u"111"});
  }
  // This write is what makes the handler look at the list again. With the fold unspecified, 111
  // has nothing left to stand on.
  o.m_oModel.SetOptionNum(u"kvnd-ui-finshing-fold", DataModelIds::VAL_UNSPECIFIED);
  // The result is a list with the single value 3, not an empty one: no finishing is stated
  // explicitly.
  EXPECT_EQ(o.List(), std::vector<int>{o.V(u"finishings", u"3")});
}

// A printer's capabilities document offering finishings, as the device
// reports them.
class FinishingDocumentFacts : public DataSource {
 public:
  // Feeds the document through the printer translator in place of direct capability calls, so the
  // handler sees finishings that came by way of the import.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    // Finishings has to appear twice: by name among the supported job attributes, and with its
    // values 13, 20 and 90. These are the values that give the multi manager in the table test.
    const char kszDocument[] =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><dvcf qtsy-version=\"2.07\" version=\"3.0\" xml:lang=\"en-US\">"
        "<capabilities-attributes><job-creation-attributes-supported syntax=\"1setOf\"><value syntax=\"keyword\">finishings"
        "</value></job-creation-attributes-supported><finishings-supported syntax=\"1setOf\"><value syntax=\"enum\">13</value>"
        "<value syntax=\"enum\">20</value><value syntax=\"enum\">90</value></finishings-supported></capabilities-attributes>"
        "</dvcf>";
    // The size is reduced by one to leave out the string's terminating null, which is not part of
    // the XML.
    ByteBuffer oDocument(reinterpret_cast<const BYTE*>(kszDocument), DWORD(sizeof kszDocument - 1));
    ro.GetDvcfTranslator(DvcfTranslator::EDVCF_PRINTER)
        ->ImportFromBuffer(oDocument, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                           AttributeTranslator::E_ACTION_REPLACE);
  }
  // The document describes capabilities only, so there are no current settings to update.
  void UpdateCurrentSettings(FeatureServices&) override {}
};

TEST(UIFinishingHandler, FinishingsFromTheDevicesDocumentPickTheManager) {
  HandlerModel oModel(u"CONTROLLERFAMILY=W;");
  FinishingDocumentFacts oFacts;
  UIFinishingHandler oHandler(oModel.Product());
  // The facts source is listed before the handler, so that the document's capabilities are there
  // for the handler to choose from. No separate facts function is needed, hence the nullptr.
  oModel.Build(nullptr, {&oFacts, &oHandler});
  EXPECT_NE(dynamic_cast<UIMultiFinishingCapabilityManager*>(oHandler.getFinishingCapabilityManager()), nullptr);
}

// The danger here is the wrong direction of the update: the features still hold the old staple and
// punch when the defaults arrive. If they were written back, they would overwrite the imported
// list.
TEST(UIFinishingHandlerSimpleMenu, ImportedFinishingsSurviveTheDefaultsRefresh) {
  SimpleFinishingModel o;
  ASSERT_TRUE(o.Ready()) << "the simple product has a simple finishing manager with staples";
  // The old choices, 28 and 91, differ from the imported 20 and 90, so leftovers would be visible
  // in every check below.
  o.m_oModel.SetOption(u"kvnd-ui-finshing-simple-staple", u"kvnd-28");
  o.m_oModel.SetOption(u"kvnd-ui-finshing-hole-punch", u"kvnd-91");
  {
    // The import writes the list without notifications, as settings are read.
    const OdqUniquePtr<DisableSettingsNotifications> kapo =
        o.Model().GetDisableSettingsNotificationsAutoPtr(DataModelIds::SETTINGS_CURRENT);
    o.SetList({u"20", u"90"});
  }
  o.Model().ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_DEFAULT_ALL_COMPLETED)));
  // Only the contents of the list matter, not the order, so both sides are sorted before they are
  // compared.
  std::vector<int> vList = o.List();
  std::sort(vList.begin(), vList.end());
  std::vector<int> vExpected = {o.V(u"finishings", u"20"), o.V(u"finishings", u"90")};
  std::sort(vExpected.begin(), vExpected.end());
  EXPECT_EQ(vList, vExpected);
  // For the staple it is enough that some choice is set; the punch must match the imported value
  // exactly. Two kinds together put the menu on multiple finishing again.
  EXPECT_NE(o.Option(u"kvnd-ui-finshing-simple-staple"), 5001);
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-hole-punch"), o.V(u"kvnd-ui-finshing-hole-punch", u"kvnd-90"));
  EXPECT_EQ(o.Option(u"kvnd-ui-finshing-simple"), o.Menu(u"kvnd-multiple-finishing"));
}

}  // namespace

namespace {

// Counts the current-settings changes of one feature that reach the handler.
class CountingFinishingHandler final : public UIFinishingHandler {
 public:
  using UIFinishingHandler::UIFinishingHandler;
  // Counts first and then passes the notification on unchanged, so the handler behaves as it does
  // without the counter. A notification delivered outside a bundle is forwarded but not counted.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override {
    // A bundle can hold several changes, and each matching one adds to the count. Changes to
    // capabilities or defaults are left out by the check of the settings instance.
    if (const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification))
      for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();)
        if (const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext()))
          if (kpo->GetSettingsInstanceId().GetSettingsEnum() == DataModelIds::SETTINGS_CURRENT &&
              kpo->GetSettingIdWithContext().GetLeafFeatureEnum() ==
                  DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH)
            ++m_cHolePunchChanges;
    UIFinishingHandler::ProcessNotification(kroNotification, uiPriority);
  }
  // Runs on over the whole life of the handler, so the test sets it to zero before each stretch it
  // wants to measure.
  size_t m_cHolePunchChanges = 0;
};

// The punch unit's own rules take punch choices away from the capabilities
// (no option is left to be disabled, so no flag is written); a rule that
// disables one choice reaches the enabling flags, also after the menu's
// writes have suspended and resumed the handler, which stays registered once.
TEST(UIFinishingHandlerSimpleMenu, DisabledChoicesClearTheirEnablingFlagsAlsoAfterASuspension) {
  HandlerModel oModel(u"CONTROLLERFAMILY=W;");
  CountingFinishingHandler oHandler(oModel.Product());
  // Declared outside the lambda, which refers to it, so it is still alive when Build calls the
  // facts function.
  const FinishingProduct koProduct = SimpleFinishingModel::SimpleProduct();
  oModel.Build(
      [&](SourceDataIntegratorInterfaces& ro) {
        FinishingFacts(ro, koProduct);
        // A booklet takes the 2-hole punch away.
        ro.GetConstraintsIntegrator().AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
            Condition(ConstrainableFeature(Path(u"kvnd-booklet")), DataModelIds::EQUAL_TO, true),
            Condition(ConstrainableFeature(Path(u"kvnd-ui-finshing-hole-punch")), DataModelIds::NOT_EQUAL_TO,
                      Val(u"kvnd-ui-finshing-hole-punch", u"kvnd-90").GetValueEnum()),
            ConstraintMkIIOptions())));
      },
      {&oHandler});
  ASSERT_NE(oHandler.getFinishingCapabilityManager(), nullptr);
  ASSERT_TRUE(oHandler.finisherSupportsStaple());
  DataModelManager& ro = oModel.Model();
  // Reads one enabling flag afresh at each call, so the same lambda serves before and after the
  // booklet is switched.
  const auto kfnFlag = [&ro](const char16_t* psz) {
    bool f = false;
    ro.GetBooleanFeature(Path(psz)).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
    return f;
  };
  oHandler.m_cHolePunchChanges = 0;
  oModel.SetOption(u"kvnd-ui-finshing-hole-punch", u"kvnd-91");
  // The number of changes for one write is measured and not assumed. The exact number does not
  // matter, only that it is the same later on.
  const size_t kcOneWrite = oHandler.m_cHolePunchChanges;
  // With zero here, the later comparison would also succeed for a handler that hears nothing at
  // all.
  ASSERT_GT(kcOneWrite, 0u);
  // A booklet choice resets the individual features with the handler
  // suspended for them, the hole punch among them.
  oModel.SetOption(u"kvnd-ui-finshing-booklet", u"kvnd-110");
  // Makes sure that the booklet choice was accepted, since the suspension happens only as part of
  // carrying it out.
  ASSERT_EQ(oModel.Option(u"kvnd-ui-finshing-booklet"), Num(Val(u"kvnd-ui-finshing-booklet", u"kvnd-110")));
  EXPECT_EQ(oModel.Option(u"kvnd-ui-finshing-hole-punch"), 5001);
  // Takes the booklet back so that it no longer stands in the way of the punch chosen next.
  oModel.SetOptionNum(u"kvnd-ui-finshing-booklet", DataModelIds::VAL_UNSPECIFIED);
  oHandler.m_cHolePunchChanges = 0;
  oModel.SetOption(u"kvnd-ui-finshing-hole-punch", u"kvnd-90");
  // Compares with the first write: a handler registered twice after resuming would count more, and
  // one that was not resumed would count nothing.
  EXPECT_EQ(oHandler.m_cHolePunchChanges, kcOneWrite);

  // The flag must be on before the rule applies; otherwise its being off afterwards would prove
  // nothing.
  EXPECT_TRUE(kfnFlag(u"kvnd-priv-ui-2-holepunch-enabled"));
  // Makes the condition of the added rule true, which rules out kvnd-90. Only the 2-hole flag may
  // go off; the 3-hole flag has to stay on.
  ro.GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(true);
  EXPECT_FALSE(kfnFlag(u"kvnd-priv-ui-2-holepunch-enabled"));
  EXPECT_TRUE(kfnFlag(u"kvnd-priv-ui-3-holepunch-enabled"));
  // The flag also has to come back when the rule no longer applies, so the handler must follow the
  // change in both directions.
  ro.GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(false);
  EXPECT_TRUE(kfnFlag(u"kvnd-priv-ui-2-holepunch-enabled"));

  // Without a punch unit its choices leave the capabilities altogether.
  oModel.SetOption(u"installable-options-actual-col/installable-hole-punch-unit-actual", u"not-installed");
  // The capabilities are held by a unique pointer, so the cast pointer below is valid only as long
  // as this object lives.
  const OdqUniquePtr<CapabilitiesNode> kapo = ro.GetOptionFeature(Path(u"kvnd-ui-finshing-hole-punch")).GetCapabilities();
  const auto* kpo = dynamic_cast<const OptionCapability*>(kapo.get());
  // Two results count as gone: no option capability at all, or one that has no values left.
  EXPECT_TRUE(kpo == nullptr || kpo->GetNumberOfValues() == 0);
}

}  // namespace
