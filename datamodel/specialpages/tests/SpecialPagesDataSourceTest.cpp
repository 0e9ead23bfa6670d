// The special-page features the special pages data source publishes when
// the capabilities support exceptions, inserts and covers, and the
// one-or-more flags it keeps in the current settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../Handlers/tests/PortionTestIntegrator.h"
#include "BooleanFeatureRef.h"
#include "DataModelVocabulary.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "SpecialPagesDataSource.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using portiontests::SupportedFeatures;

// Asks for exactly one occurrence, so a feature published twice fails just like a missing one.
bool Has(const std::vector<int32_t>& krv, int32_t i) { return std::count(krv.begin(), krv.end(), i) == 1; }

class SpecialPagesDataSourceTest : public ::testing::Test {
 protected:
  // Comes before any call of Support(): what the source publishes for a feature supported later
  // depends on this registration.
  void Integrate() {
    m_oSource.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oSource.IntegrateSourceData(m_oIntegrator);
  }
  // The notification has to follow the capability, as it lets the source act on the new feature
  // before the test looks at the result.
  void Support(DM::tagFeatureEnum eFeature) {
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(eFeature), true);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  bool DefaultBoolean(int32_t iFeature) {
    // Starts with the opposite of the expected default, so that a call which leaves f untouched
    // cannot pass for a default of false.
    bool f = true;
    m_oIntegrator.GetDefaultSettings()
        .GetBooleanFeature(FeatureId(static_cast<DM::tagFeatureEnum>(iFeature)))
        .GetValue(f, DM::E_UNSUPPORTED_OK);
    return f;
  }
  bool CurrentBoolean(int32_t iFeature) {
    // A flag for which GetValue() fills in nothing reads as false here.
    bool f = false;
    m_oModel.GetBooleanFeature(SettingIdentifier(static_cast<DM::tagFeatureEnum>(iFeature)))
        .GetValue(f, DM::E_UNSUPPORTED_OK);
    return f;
  }

  // Has to be declared before the integrator, whose initialiser takes the model. Members are built
  // in the order of their declaration and destroyed in reverse, so the model also outlives the
  // integrator and the source.
  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  SpecialPagesDataSource m_oSource;
};

TEST_F(SpecialPagesDataSourceTest, SupportedExceptionsAndInsertsPublishTheirFeaturesAndDefaults) {
  Integrate();
  m_oModel.m_oCapabilities.AddIntegerRangeCapability(
      SettingIdentifier(DM::FEAT_PAGE_INSERT, DM::FEAT_PAGE_INSERTS_PAGES_COL,
                        DM::FEAT_INSERT_AFTER_PAGE_NUMBER),
      1, 500);
  // The two lists become supported one after the other to show that each flag hangs on its own
  // list: after the exceptions alone, the flag of the inserts must still be absent.
  Support(DM::FEAT_PAGE_EXCEPTION);
  std::vector<int32_t> vRoot = SupportedFeatures(m_oModel, SettingIdentifier());
  EXPECT_TRUE(Has(vRoot, DM::FEAT_ONE_OR_MORE_EXCEPTIONS));
  EXPECT_FALSE(Has(vRoot, DM::FEAT_ONE_OR_MORE_INSERTS));
  EXPECT_FALSE(DefaultBoolean(DM::FEAT_ONE_OR_MORE_EXCEPTIONS));

  Support(DM::FEAT_PAGE_INSERT);
  vRoot = SupportedFeatures(m_oModel, SettingIdentifier());
  EXPECT_TRUE(Has(vRoot, DM::FEAT_ONE_OR_MORE_INSERTS));
  EXPECT_TRUE(Has(vRoot, DM::FEAT_INSERT_BEFORE_ONE));
  EXPECT_FALSE(DefaultBoolean(DM::FEAT_ONE_OR_MORE_INSERTS));
  EXPECT_FALSE(DefaultBoolean(DM::FEAT_INSERT_BEFORE_ONE));
  // From here on whole vectors are compared, so a surplus member fails too, which Has() would let
  // pass.
  EXPECT_EQ(SupportedFeatures(m_oModel, SettingIdentifier(DM::FEAT_PAGE_INSERT)),
            std::vector<int32_t>{DM::FEAT_PAGE_INSERTS_PAGES_COL});
  EXPECT_EQ(SupportedFeatures(m_oModel,
                              SettingIdentifier(DM::FEAT_PAGE_INSERT, DM::FEAT_PAGE_INSERTS_PAGES_COL)),
            (std::vector<int32_t>{DM::FEAT_INSERT_AFTER_PAGE_NUMBER, DM::FEAT_INSERT_COUNT,
                                  DM::FEAT_PAGE_INSERTS_AFTER_INDEX}));
  // Only the page number was given a range above. The index must have taken over the same 1 to
  // 500, and the start values of -1 would show if nothing was filled in.
  int iLower = -1, iUpper = -1;
  ASSERT_TRUE(m_oModel.m_oCapabilities.GetIntegerRange(
      SettingIdentifier(DM::FEAT_PAGE_INSERT, DM::FEAT_PAGE_INSERTS_PAGES_COL,
                        DM::FEAT_PAGE_INSERTS_AFTER_INDEX),
      iLower, iUpper));
  EXPECT_EQ(iLower, 1);
  EXPECT_EQ(iUpper, 500);

  const ListOfFeaturesRef oDefaults = m_oIntegrator.GetDefaultSettings();
  // The defaults for the members of a list item are found under a context that the default
  // settings themselves supply; each member is appended to it below. The result may be null, so it
  // is checked before it is dereferenced.
  OdqUniquePtr<SettingIdentifier> apoContext = oDefaults.GetAppropriateFeatureForDefaults(
      SettingIdentifier(DM::FEAT_PAGE_INSERT, DM::FEAT_PAGE_INSERTS_PAGES_COL));
  ASSERT_TRUE(apoContext);
  struct Member {
    DM::tagFeatureEnum eFeature;
    // A default need not be the lower end of the supported range: the index has the range 1 to 500
    // but starts at 0, while the page number starts at 1.
    int iDefault;
  } kaMembers[] = {{DM::FEAT_INSERT_COUNT, 1},
                   {DM::FEAT_INSERT_AFTER_PAGE_NUMBER, 1},
                   {DM::FEAT_PAGE_INSERTS_AFTER_INDEX, 0}};
  for (const Member& m : kaMembers) {
    SCOPED_TRACE(static_cast<int>(m.eFeature));
    int iValue = -1;
    oDefaults.GetIntegerFeatureFromContext(SettingIdentifier(*apoContext, m.eFeature))
        .GetValue(iValue, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(iValue, m.iDefault);
  }
}

TEST_F(SpecialPagesDataSourceTest, TheCoverOptionsFollowTheSupportedCovers) {
  struct Case {
    const char* pszWhat;
    std::vector<DM::tagFeatureEnum> vCovers;
    // The two covers together allow more than the sum of the single rows: 7761 comes with the
    // front, 7762 with the back, but 7763 and 7764 appear only when both are supported. 7760 is
    // there in each row.
    std::vector<int32_t> vOptions;  // ascending
  } kaCases[] = {
      {"front", {DM::FEAT_COVER_FRONT}, {7760, 7761}},
      {"back", {DM::FEAT_COVER_BACK}, {7760, 7762}},
      {"both", {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK}, {7760, 7761, 7762, 7763, 7764}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // These take the place of the fixture's model and source, because a cover supported for one
    // row would still be supported in the next.
    CapabilitiesTestModel oModel;
    portiontests::PortionTestIntegrator oIntegrator(oModel);
    SpecialPagesDataSource oSource;
    oSource.RegisterForIntegrateSourceDataChanges(oModel);
    oSource.IntegrateSourceData(oIntegrator);
    for (DM::tagFeatureEnum eCover : c.vCovers)
      oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(eCover), true);
    // One notification after all covers of the row, so the source works out the options from the
    // complete set.
    oModel.m_oFeatureChanges.NotifyObservers();

    EXPECT_TRUE(Has(SupportedFeatures(oModel, SettingIdentifier()), DM::FEAT_COVER_OPTIONS));
    EXPECT_TRUE(Has(portiontests::CapabilityList(oModel, SettingIdentifier(), DM::CAPTYPE_REQUIRED_FEATURES),
                    DM::FEAT_COVER_OPTIONS));
    std::vector<ValueId> vValues;
    oModel.m_oCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_COVER_OPTIONS), vValues);
    std::vector<int32_t> vOptions;
    for (const ValueId& kroValue : vValues) vOptions.push_back(kroValue.GetValueEnum());
    // The order in which the capabilities return the values does not matter here; sorting matches
    // it to the ascending table.
    std::sort(vOptions.begin(), vOptions.end());
    EXPECT_EQ(vOptions, c.vOptions);
    EXPECT_EQ(oIntegrator.GetDefaultSettings()
                  .GetOptionFeature(FeatureId(DM::FEAT_COVER_OPTIONS))
                  .GetValue()
                  .GetValueEnum(),
              DM::VAL_COVER_OPTIONS_NONE);
    // Both covers are checked in each row, also the one the row does not support: its three
    // members are published all the same.
    for (DM::tagFeatureEnum eCover : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK})
      EXPECT_EQ(SupportedFeatures(oModel, SettingIdentifier(eCover)), (std::vector<int32_t>{434, 435, 436}));
  }
}

TEST_F(SpecialPagesDataSourceTest, TheOneOrMoreFlagsFollowTheirListsInTheCurrentSettings) {
  Integrate();
  Support(DM::FEAT_PAGE_EXCEPTION);
  Support(DM::FEAT_PAGE_INSERT);
  m_oSource.RegisterForCurrentSettingsChanges(m_oModel);
  // Registering covers the later changes, and this call sets the flags for the present state. Both
  // lists are still empty, so both flags are false.
  m_oSource.UpdateCurrentSettings(m_oModel);
  EXPECT_FALSE(CurrentBoolean(DM::FEAT_ONE_OR_MORE_EXCEPTIONS));
  EXPECT_FALSE(CurrentBoolean(DM::FEAT_ONE_OR_MORE_INSERTS));

  for (DM::tagFeatureEnum eList : {DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PAGE_INSERT}) {
    SCOPED_TRACE(static_cast<int>(eList));
    // The same member serves for both lists, as the flag depends on whether the list has an item
    // and not on what the item holds.
    ListOfValuesRef oList = m_oModel.GetListOfValues(SettingIdentifier(eList));
    // An item exists once a value is written into it.
    oList.CreateListOfFeatures().GetIntegerFeature(FeatureId(DM::FEAT_INSERT_COUNT)).SetValue(2);
    oList.SetIsSpecified(true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_TRUE(CurrentBoolean(eList == DM::FEAT_PAGE_EXCEPTION ? DM::FEAT_ONE_OR_MORE_EXCEPTIONS
                                                                : DM::FEAT_ONE_OR_MORE_INSERTS));
    // Without its items the list must lose the flag again; the test does not take back the
    // specified mark itself.
    oList.DeleteAllItems();
    m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_FALSE(CurrentBoolean(eList == DM::FEAT_PAGE_EXCEPTION ? DM::FEAT_ONE_OR_MORE_EXCEPTIONS
                                                                 : DM::FEAT_ONE_OR_MORE_INSERTS));
  }
}

}  // namespace

// Imports, the productivity pack and inserts before page one, on the
// current settings of the model.
#include "DriverVersion.h"
#include "DriverVersionAttributes.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "NotificationBundle.h"
#include "ProductData.h"
#include "SelectedSpecialPageItems.h"
#include "SettingsInstanceId.h"
#include "SpecialPagesSummaryItemList.h"
#include "SpecialPagesTestSupport.h"

namespace {

using specialpagestests::StoredInserts;
using specialpagestests::StoreInsert;
using specialpagestests::StoreOlderInsert;

// A model whose special pages are supported and whose current settings the
// data source watches.
struct SpecialPagesSourceModel {
  // The order matters: the source registers and integrates first, then both lists become supported
  // with one notification, and only then are the current settings watched and brought up to date.
  // On return the source is ready for imports and changes.
  SpecialPagesSourceModel() {
    oSource.RegisterForIntegrateSourceDataChanges(oModel);
    oSource.IntegrateSourceData(oIntegrator);
    for (DM::tagFeatureEnum e : {DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PAGE_INSERT})
      oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(e), true);
    oModel.m_oFeatureChanges.NotifyObservers();
    oSource.RegisterForCurrentSettingsChanges(oModel);
    oSource.UpdateCurrentSettings(oModel);
  }
  // The imported data's record: its kind and, when given, its driver version.
  void ImportFrom(DriverVersionAttributes::KindOfDriverDataEnum eKind, const DriverVersion* kpoVersion) {
    Settings oVersion(oModel.m_oCurrent);
    // The version is stored as two numbers, a high and a low part, from which
    // DriverVersionAttributes builds the record. With a null pointer neither is stored, which
    // gives a record that names no driver version.
    if (kpoVersion != nullptr) {
      LONG lHigh = 0, lLow = 0;
      kpoVersion->GetLongComponents(lHigh, lLow);
      specialpagestests::SetInteger(oVersion, SettingIdentifier(DM::FEAT_DRIVER_VERSION_HIGH), lHigh);
      specialpagestests::SetInteger(oVersion, SettingIdentifier(DM::FEAT_DRIVER_VERSION_LOW), lLow);
    }
    // Replaces the record the upgrade services hold for this kind. It has to happen before
    // Imported(), because the source consults the record while it handles the import.
    oModel.m_oUpgradeServices.GetDriverVersionAttributes(eKind) = DriverVersionAttributes(oVersion, eKind);
  }
  // Hands the bundle straight to the source instead of going through the observers of the model.
  // The stored items can be checked as soon as the call returns.
  void Imported(DM::tagFeatureEnum eList) {
    NotificationBundle oBundle;
    oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                      SettingIdentifier(eList),
                                                      FeatureChangeId(DM::FEAT_CHANGE_FEATURE_IMPORTED)));
    oSource.ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
  bool Current(int32_t iFeature) {
    bool f = false;
    oModel.GetBooleanFeature(SettingIdentifier(static_cast<DM::tagFeatureEnum>(iFeature)))
        .GetValue(f, DM::E_UNSUPPORTED_OK);
    return f;
  }

  CapabilitiesTestModel oModel;
  portiontests::PortionTestIntegrator oIntegrator{oModel};
  SpecialPagesDataSource oSource;
};

TEST_F(SpecialPagesDataSourceTest, ImportedSpecialPagesAreUpgradedUnlessTheirDriverWroteThePresentForm) {
  // No single limit separates old from new. For attribute bytes 5125.300.0.0 is upgraded,
  // 5125.300.0.1 is not, 5126.0.0.0 is again and 5130.0.0.0 is not. A change to the version check
  // has to keep this gap, since a plain comparison with one version would get one of the rows
  // wrong.
  const DriverVersion koBelowGap(5125, 300, 0, 0), koInGap(5125, 300, 0, 1), koAfterGap(5126, 0, 0, 0),
      koPresent(5130, 0, 0, 0);
  struct Case {
    const char* pszWhat;
    bool fRecord;
    DriverVersionAttributes::KindOfDriverDataEnum eKind;
    const DriverVersion* kpoVersion;
    // The kind is looked at before the version: a job ticket is upgraded even with 5130.0.0.0, and
    // the running driver even with 5125.300.0.1, versions that spare attribute bytes. A missing
    // version or record counts as old and leads to an upgrade.
    bool fUpgraded;
  } kaCases[] = {
      {"a job ticket", true, DriverVersionAttributes::KODD_JTKF, &koPresent, true},
      {"the running driver", true, DriverVersionAttributes::KODD_RUNNING_DRIVER, &koInGap, true},
      {"5125.300.0.0", true, DriverVersionAttributes::KODD_ATTRIBUTE_BYTES, &koBelowGap, true},
      {"5125.300.0.1", true, DriverVersionAttributes::KODD_ATTRIBUTE_BYTES, &koInGap, false},
      {"5126.0.0.0", true, DriverVersionAttributes::KODD_ATTRIBUTE_BYTES, &koAfterGap, true},
      {"5130.0.0.0", true, DriverVersionAttributes::KODD_ATTRIBUTE_BYTES, &koPresent, false},
      {"no driver version", true, DriverVersionAttributes::KODD_ATTRIBUTE_BYTES, nullptr, true},
      {"no record", false, DriverVersionAttributes::KODD_ATTRIBUTE_BYTES, nullptr, true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Reports pile up across the rows, and the count at the end of the loop must cover this row
    // alone.
    recordedreports::ClearReports();
    SpecialPagesSourceModel o;
    StoreOlderInsert(o.oModel.m_oCurrent, 0, DM::VAL_MEDIA_1, 2, 1);
    StoreOlderInsert(o.oModel.m_oCurrent, 1, DM::VAL_MEDIA_1, 9, 3);
    if (c.fRecord) o.ImportFrom(c.eKind, c.kpoVersion);
    o.Imported(DM::FEAT_PAGE_INSERT);
    // Both inserts use the same paper, so the upgrade leaves one item with both locations, 2/1 and
    // 9/3, each completed by @0. Without an upgrade the two items stay separate in their older
    // form, shown in brackets.
    EXPECT_EQ(StoredInserts(o.oModel.m_oCurrent), c.fUpgraded ? "X:2/1@0,9/3@0" : "X:(2/1) X:(9/3)");
    // Only a record that is missing altogether is reported. One without a driver version is
    // upgraded silently.
    EXPECT_EQ(
        recordedreports::CountReports(u"driver-version attributes of the imported data were not available"),
        c.fRecord ? 0u : 1u);
  }
  // Imports of the covers are not upgraded: reported and ignored.
  SpecialPagesSourceModel o;
  // This kind of record led to an upgrade in the table above, so here it is the feature alone that
  // rules it out.
  o.ImportFrom(DriverVersionAttributes::KODD_JTKF, nullptr);
  o.Imported(DM::FEAT_COVER_FRONT);
  EXPECT_EQ(recordedreports::CountReports(u"Unexpected/unimplemented SettingIdWithContext received"), 1u);
}

TEST_F(SpecialPagesDataSourceTest, InsertsBeforePageOneSetTheirFlag) {
  SpecialPagesSourceModel o;
  // The location has the page number 0, which stands for a place before page one, so this single
  // insert must raise both flags.
  StoreInsert(o.oModel.m_oCurrent, 0, DM::VAL_MEDIA_1, {{0, 1, 0}});
  // The insert was written straight into the settings and no notification is sent by the test.
  // Rebuilding the lists through the services is enough to set the flags.
  o.oModel.GetSpecialPagesServices().ReinitializeFromSettings();
  EXPECT_TRUE(o.Current(DM::FEAT_INSERT_BEFORE_ONE));
  EXPECT_TRUE(o.Current(DM::FEAT_ONE_OR_MORE_INSERTS));
  // The insert page mapper of the model's own services decides.
  SpecialPagesSummaryItemList oSummary;
  oSummary.PopulateFromSpecialPages(o.oModel.GetSpecialPagesServices(), false, false, true);
  SelectedSpecialPageItems oSelection;
  // One insert is stored, so the first item of the summary is that insert. front() needs a list
  // that is not empty, so the summary has to be filled beforehand.
  oSelection.AddSelectedItem(*oSummary.GetItemList().front());
  // Deleting the last insert through the services must clear both flags, again without a
  // notification from the test.
  o.oModel.GetSpecialPagesServices().DeleteItems(oSelection);
  EXPECT_FALSE(o.Current(DM::FEAT_ONE_OR_MORE_INSERTS));
  EXPECT_FALSE(o.Current(DM::FEAT_INSERT_BEFORE_ONE));
}

TEST_F(SpecialPagesDataSourceTest, OnTheProductWithThePackTheListsFollowWhetherItIsInstalled) {
  struct Case {
    const char16_t* pszProduct;
    // On S5K0 this value decides: 8680 turns a specified list into an unspecified one, and 8681
    // makes the list specified whether or not it was before. On S7K0 the same values leave the
    // mark as it was set.
    int32_t iPack;
    bool fSpecifiedBefore;
    bool fSpecifiedAfter;
  } kaCases[] = {
      {u"S5K0", 8680, true, false}, {u"S5K0", 8681, false, true},  {u"S5K0", 8681, true, true},
      {u"S7K0", 8680, true, true},  {u"S7K0", 8681, false, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << recordedreports::Narrow(CXString(c.pszProduct)) << " " << c.iPack);
    // Declared before o because the source inside o is given its address: o is destroyed first, so
    // the pointer stays valid for as long as the source exists.
    ProductData oProduct(nullptr, CXString(c.pszProduct), ProductData::MT_PRODUCT_FAMILY, CXString());
    SpecialPagesSourceModel o;
    o.oSource.SetProductData(&oProduct);
    // The pack lies below the column of installable options, so both levels are made supported
    // before its value is stored.
    o.oModel.m_oCapabilities.AddSupportedFeatureCapability(
        SettingIdentifier(), FeatureId(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), true);
    o.oModel.m_oCapabilities.AddSupportedFeatureCapability(
        SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
        FeatureId(DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL), true);
    specialpagestests::SetOption(o.oModel.m_oCurrent,
                                 SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                                   DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL),
                                 c.iPack);
    for (DM::tagFeatureEnum eList : {DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PAGE_INSERT}) {
      SCOPED_TRACE(static_cast<int>(eList));
      ListOfValuesRef oList = o.oModel.GetListOfValues(SettingIdentifier(eList));
      oList.SetIsSpecified(c.fSpecifiedBefore, false);
      // The source corrects the mark during this notification. In the first row the list was set
      // to specified just before, and 8680 on S5K0 makes it unspecified again.
      o.oModel.m_oFeatureChanges.NotifyObservers();
      EXPECT_EQ(o.oModel.GetListOfValues(SettingIdentifier(eList)).IsSpecified(), c.fSpecifiedAfter);
    }
  }
}

}  // namespace
