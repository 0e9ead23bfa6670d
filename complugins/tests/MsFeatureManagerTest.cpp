// The platform feature manager in a real model: a PostScript colour
// printer's DEVMODE read through either strategy, the model's trays and page
// sizes answered by the handler tests' application feature services.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "ApplicationFeatureServices.h"
#include "ApplicationFeatureServicesDouble.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "CoreDriverHelper.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "ExceptionClasses.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "ICapabilitiesIntegrator.h"
#include "MsDevmodeUsingIPrintCoreHelper.h"
#include "MsDevmodeUsingReverseEngineering.h"
#include "MsFeatureManager.h"
#include "NotificationBundle.h"
#include "OptionFeatureRef.h"
#include "IntegerFeatureRef.h"
#include "OrdanException.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SettingsListReader.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytes.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesReader.h"
#include "AttributeBytesValueId.h"
#include "BooleanFeatureRef.h"
#include "PersistentAttributes.h"
#include "PrivatePartDevmode.h"
#include "XDevmode.h"

namespace msfeaturemanagertest {

namespace DM = DataModelIds;

// The full path from the application collection down to the size option. PfmPrinterSource offers
// the sizes under it and the write-back test picks one under it, so both must use the same path.
const SettingIdentifier kPfmAppSizeOption(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                          DM::FEAT_MEDIA_SIZE_OPTION);

// What the printer offers beyond the platform features: copies (with a
// range when asked), sides, and the automatic tray and tray 3.
class PfmPrinterSource : public DataSource {
 public:
  // When off, copies stay a supported feature but get no range, which is the state the two tests
  // of the [1, 9999] fallback need.
  bool m_fCopiesRange = true;
  bool m_fPclPaperSource = false;
  // The colour choice (colour effects; the adjustment set when asked) on a
  // colour device or a monochrome one.
  bool m_fColourChoice = false;
  bool m_fAdjustmentSet = false;
  // Matters only together with m_fColourChoice, as the value is handed over inside that branch.
  bool m_fColourDevice = true;
  int m_iLower = 1;
  int m_iUpper = 99;
  // The flags and limits above are read when the model is populated. A test therefore sets them
  // before Model(); a later change shows up only in the next model built.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (DM::tagFeatureEnum e : {DM::FEAT_COPIES, DM::FEAT_SIDES, DM::FEAT_MEDIA_COL, DM::FEAT_BOOKLET,
                                 DM::FEAT_APPLICATION_COL}) {
      oJob.AddFeature(e);
    }
    if (m_fPclPaperSource) oJob.AddFeature(DataModelIds::FEAT_PCL_PAPER_SOURCE_COL);
    // The comma operator keeps both calls under the one condition; splitting them into two
    // statements without braces would add the second feature to all models.
    if (m_fColourChoice) oJob.AddFeature(DM::FEAT_COLOR_EFFECTS_TYPE), oJob.AddFeature(DM::FEAT_COLOR_SUPPORTED);
    if (m_fAdjustmentSet) oJob.AddFeature(DM::FEAT_DISPLAY_COLOR_CORRECTION);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    if (m_fColourChoice) {
      roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_COLOR_EFFECTS_TYPE),
                                  {ValueId(DM::VAL_MS_COLOR_MODE_COLOR), ValueId(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE)}, true);
      // Whether the device has colour is passed as a default setting, not as a capability, so the
      // same colour options can be offered on a colour and on a monochrome device.
      ro.GetDefaultSettings().GetBooleanFeatureFromContext(SettingIdentifier(DM::FEAT_COLOR_SUPPORTED)).SetValue(m_fColourDevice);
    }
    if (m_fAdjustmentSet)
      roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_DISPLAY_COLOR_CORRECTION),
                                  {ValueId(DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC), ValueId(DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE)}, true);
    // Declares the path of kPfmAppSizeOption level by level, application collection, then media
    // collection, then size option, before the options are attached to its end.
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_APPLICATION_COL),
                                         FeatureId(DM::FEAT_MEDIA_COL), true);
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL),
                                         FeatureId(DM::FEAT_MEDIA_SIZE_OPTION), true);
    roCaps.AddOptionsCapability(kPfmAppSizeOption, {ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER), ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4)}, true);
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_INPUT_TRAY), true);
    if (m_fCopiesRange)
      roCaps.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_COPIES), m_iLower, m_iUpper);
    roCaps.AddOptionsCapability(
        SettingIdentifier(DM::FEAT_SIDES),
        {ValueId(DataModelIds::VAL_SIDES_ONE_SIDED), ValueId(DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE),
         ValueId(DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE)},
        true);
    // The same two trays that SetUp registers with the feature services as bins 15 and 260. The
    // lists have to agree: a bin that maps to a tray the model does not offer would change what
    // the tests of unoffered values mean.
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY),
                                {ValueId(DM::VAL_MEDIA_AUTOMATIC), ValueId(DM::VAL_MEDIA_TRAY_3)}, true);
  }
  // The model's own choice of tray at start-up.
  bool m_fChooseAutomatic = false;
  // The cast is unchecked, so this source works only in a model whose services are
  // DataModelFeatureServices. By default it sets nothing and the tray stays unspecified until
  // something else chooses one.
  void UpdateCurrentSettings(FeatureServices& ro) override {
    if (!m_fChooseAutomatic) return;
    static_cast<DataModelFeatureServices&>(ro)
        .GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY))
        .SetValue(ValueId(DM::VAL_MEDIA_AUTOMATIC), true, false);
  }
};

// Lets a unique_ptr hold the reference-counted helper: it gives up a reference through Release()
// where the default deleter would destroy the object outright.
struct PfmReleaseHelper {
  void operator()(CoreDriverHelper* p) const { p->Release(); }
};

// Builds the chain the tests work on: a DEVMODE, the XDevmode bound to it, the feature services,
// the manager over both, and the model populated from the printer source and the manager. The
// links are raw pointers, so replacing one part means rebuilding or rebinding those that point to
// it.
class MsFeatureManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, yet TearDown still runs, which is why it checks
    // the printer handle for null.
    ASSERT_TRUE(m_oRoot.Enter("msfeaturemanager", u"Administrator", true));
    recordedreports::ClearReports();
    m_hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
    ASSERT_NE(m_hPrinter, nullptr);
    m_apoServices = std::make_unique<portiontests::ApplicationFeatureServicesDouble>(nullptr);
    m_apoServices->SetPrinterHandle(m_hPrinter);
    // Bins 15 and 260 are the ones with a tray behind them. The tests use 7 and 258 as bins
    // without one.
    m_apoServices->AddTray(15, DM::VAL_MEDIA_AUTOMATIC, CXString(u"Automatic"));
    m_apoServices->AddTray(260, DM::VAL_MEDIA_TRAY_3, CXString(u"Tray 3"));
    // Binds the XDevmode to the buffer m_oDm holds now. A test that assigns a new
    // CoreDriverDevmode to m_oDm must call Initialize again, or the XDevmode keeps pointing at the
    // old one.
    m_oXDevmode.Initialize(m_oDm.Get());
  }
  // Goes from user to used: the model was given the manager and the services, the manager was
  // given the services, and the services carry the printer handle. Closing the printer or dropping
  // the services earlier would leave the others with stale pointers.
  void TearDown() override {
    m_apoModel.reset();
    m_apoManager.reset();
    m_apoServices.reset();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }
  // Makes a new manager on every call and destroys the previous one, so a reference from an
  // earlier call dangles. Changes made to a manager are lost too; a test that needs the same one
  // again goes through m_apoManager.
  MsFeatureManager& Manager(IPrintCoreHelper* pHelper = nullptr) {
    m_apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        m_hPrinter, m_oXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, pHelper, m_apoServices.get());
    return *m_apoManager;
  }
  // Creates a manager only when there is none. A test that has changed the DEVMODE or the printer
  // calls Manager() first or resets m_apoManager, otherwise the model is populated from the older
  // manager. The returned reference ends with the next Model() call.
  DataModelManager& Model() {
    if (!m_apoManager) Manager();
    m_apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                    m_apoServices.get(), false, false);
    std::vector<DataSource*> v{&m_oSource, m_apoManager.get()};
    m_apoModel->PopulateFromSourceData(v, false);
    return *m_apoModel;
  }
  // Needs a model, so Model() has to come first; a null m_apoModel is dereferenced without a
  // check.
  DataModelFeatureServices& Services() { return static_cast<DataModelFeatureServices&>(m_apoModel->GetFeatureServices()); }
  // The DEVMODE with the maker's empty private part behind the core driver's.
  void WithPrivatePart(CoreDriverKind eKind, WORD cbCorePart) {
    m_oDm = ticketprinter::DevmodeWithPrivatePart(cbCorePart, eKind);
    m_oXDevmode.Initialize(m_oDm.Get());
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  CoreDriverDevmode m_oDm{CoreDriverKind::PostScript, 724};
  XDevmode m_oXDevmode;
  ProductData m_oProductData;
  // Built from m_oProductData, which therefore has to stay declared above it, since members are
  // initialised in order of declaration.
  ProductStringLoader m_oLoader{m_oProductData};
  PfmPrinterSource m_oSource;
  std::unique_ptr<portiontests::ApplicationFeatureServicesDouble> m_apoServices;
  std::unique_ptr<MsFeatureManager> m_apoManager;
  std::unique_ptr<DataModelManager> m_apoModel;
};

TEST_F(MsFeatureManagerTest, ChoosesTheHelperStrategyOnlyWithAHelper) {
  // Declared outside the loop so that it outlives the managers that use it; the loop resets the
  // manager at the end of each round, before the helper is released.
  std::unique_ptr<CoreDriverHelper, PfmReleaseHelper> apoHelper(new CoreDriverHelper(u"msfeaturemanager"));
  apoHelper->SetCurrentDevmode(m_oDm.Get());
  for (bool fHelper : {false, true}) {
    SCOPED_TRACE(fHelper);
    MsFeatureManager& ro = Manager(fHelper ? apoHelper.get() : nullptr);
    // Both casts are compared with the flag, so each round proves the expected strategy present
    // and the other absent.
    EXPECT_EQ(dynamic_cast<MsDevmodeUsingIPrintCoreHelper*>(&ro.GetStrategy()) != nullptr, fHelper);
    EXPECT_EQ(dynamic_cast<MsDevmodeUsingReverseEngineering*>(&ro.GetStrategy()) != nullptr, !fHelper);
    EXPECT_EQ(ro.GetApplicationFeatureServices(), m_apoServices.get());
    m_apoManager.reset();
  }
}

TEST_F(MsFeatureManagerTest, MakesAndOwnsServicesOnlyWhenGivenNone) {
  for (bool fGiven : {true, false}) {
    SCOPED_TRACE(fGiven);
    m_apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        m_hPrinter, m_oXDevmode, MsFeatureManager::CONTEXT_PAGE_MEDIA_SIZE_HANDLER, nullptr,
        fGiven ? m_apoServices.get() : nullptr);
    EXPECT_EQ(m_apoManager->OwnsApplicationFeatureServices(), !fGiven);
    EXPECT_EQ(m_apoManager->GetApplicationFeatureServices(), m_apoManager->GetApplicationFeatureServicesInUse());
    if (fGiven) {
      EXPECT_EQ(m_apoManager->GetApplicationFeatureServices(), m_apoServices.get());
    } else {
      ASSERT_NE(m_apoManager->GetApplicationFeatureServices(), nullptr);
      // Services the manager makes for itself must answer for the same printer the manager was
      // created with.
      EXPECT_EQ(m_apoManager->GetApplicationFeatureServices()->GetPrinterHandle(), m_hPrinter);
    }
    m_apoManager.reset();
  }
}

TEST_F(MsFeatureManagerTest, InputBinStaysWhenAutomaticOrSupportedElseBecomesAutomatic) {
  struct Case {
    SHORT sBin;
    SHORT sAfter;
    bool fValid;
  };
  // Bin 15 is the automatic tray and 260 has tray 3, so both stay. Bins 7 and 258 have no tray and
  // are rewritten to 15.
  for (const Case& c : {Case{15, 15, true}, Case{260, 260, true}, Case{7, 15, false}, Case{258, 15, false}}) {
    SCOPED_TRACE(c.sBin);
    m_oDm.Get()->dmDefaultSource = c.sBin;
    m_oDm.Get()->dmFields |= DM_DEFAULTSOURCE;
    // The result tells whether the bin was kept, not whether the DEVMODE is usable now: for bin 7
    // it is false although the field then holds the valid 15.
    EXPECT_EQ(Manager().NormalizeAndMakeDevmodeInputBinValid(), c.fValid);
    EXPECT_EQ(m_oDm.Get()->dmDefaultSource, c.sAfter);
  }
}

// A public field's value the printer does not offer leaves the private
// part's (item 1's) where the printer offers that: a bin it has no tray for
// takes item 1's tray, a copy count beyond its range item 1's count; without
// such a value in item 1 the printer's own stands, and a value the printer
// offers wins over item 1's.
TEST_F(MsFeatureManagerTest, AnUnofferedPublicValueLeavesThePrivatePartsSetting) {
  // In the first row bin 258 has no tray and 100 is above the model's 99, so item 1's tray 3 (bin
  // 260) and count 7 are taken. In the third row tray 2 and 120 are not offered either, which
  // leaves automatic (15) and the default count 1.
  const struct {
    const char* pszName;
    SHORT sBin, sCopies;
    LONG lItemTray;  // 0: item 1 names no tray
    int iItemCopies;  // 0: item 1 holds no count
    SHORT sBinAfter;
    int iCopiesAfter;
  } kCases[] = {
      {"an unoffered bin and count over item 1's", 258, 100, DM::VAL_MEDIA_TRAY_3, 7, 260, 7},
      {"item 1 holds none", 258, 100, 0, 0, 15, 1},
      {"item 1's tray and count the printer lacks", 258, 100, DM::VAL_MEDIA_TRAY_2, 120, 15, 1},
      {"offered ones over item 1's", 15, 5, DM::VAL_MEDIA_TRAY_3, 7, 15, 5},
  };
  WithPrivatePart(CoreDriverKind::PostScript, 724);
  ASSERT_NE(m_oXDevmode.GetPOemDm(), nullptr);
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszName);
    AttributeBytesIndexedList oItem;
    // The tray is not a top-level entry of item 1: it sits in a list under the media collection,
    // while the copy count below is stored directly.
    if (k.lItemTray != 0) {
      AttributeBytesRawList oMedia;
      oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DM::FEAT_INPUT_TRAY),
                                              AttributeBytesOptionValue(AttributeBytesValueId(k.lItemTray))));
      oItem.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia));
    }
    if (k.iItemCopies != 0)
      oItem.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MS_COPIES),
                              AttributeBytesIntegerValue(k.iItemCopies, true));
    // The order matters: the item is set in the XDevmode, written into the private part by
    // GenerateBinary, and read back by Initialize. The public fields are filled in afterwards, so
    // that they differ from item 1 on purpose.
    m_oXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oItem);
    ASSERT_TRUE(m_oXDevmode.GenerateBinary(m_oXDevmode.GetPOemDm()));
    m_oXDevmode.Initialize(m_oDm.Get());
    DEVMODEW* pDm = m_oXDevmode.GetPPublicDevmode();
    pDm->dmDefaultSource = k.sBin;
    pDm->dmCopies = k.sCopies;
    pDm->dmFields |= DM_DEFAULTSOURCE | DM_COPIES;
    // Dropped before Manager() below replaces the manager this model was populated from.
    m_apoModel.reset();
    // The tray and the count are settled at different points. The bin is corrected in the DEVMODE
    // itself by this call, whereas the count is judged against the model's range during the
    // transfer below.
    Manager().NormalizeAndMakeDevmodeInputBinValid();
    EXPECT_EQ(pDm->dmDefaultSource, k.sBinAfter);
    Model();
    Manager().SetCurrentMsPublicAndPrivateDmSettingsInDataModel(Services(), MsFeatureManager::MODE_ALL);
    // Starts at 0, which no row expects, so a GetValue that leaves the variable untouched fails
    // the comparison.
    int iCopies = 0;
    Services().GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).GetValue(iCopies, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(iCopies, k.iCopiesAfter);
  }
}

// The same for a field with a table of values: an orientation the printer
// stopped offering leaves item 1's one, reported; where the field and item 1
// agree, or the field's is offered, the field's stands without a report.
TEST_F(MsFeatureManagerTest, AnUnofferedTableValueLeavesThePrivatePartsChoice) {
  // The first and third rows differ only in whether landscape is offered: with dmOrientation 2
  // over item 1's portrait, the result is portrait with one report, or landscape with none.
  const struct {
    const char* pszName;
    SHORT sOrientation;
    DM::tagValueEnum eItem;  // VAL_UNSPECIFIED: item 1 holds none
    bool fLandscapeOffered;
    DM::tagValueEnum eAfter;
    size_t cReports;
  } kCases[] = {
      {"an unoffered field over item 1's", 2, DM::VAL_MS_ORIENTATION_PORTRAIT, false, DM::VAL_MS_ORIENTATION_PORTRAIT, 1},
      {"the field and item 1 agree", 1, DM::VAL_MS_ORIENTATION_PORTRAIT, false, DM::VAL_MS_ORIENTATION_PORTRAIT, 0},
      {"an offered field over item 1's", 2, DM::VAL_MS_ORIENTATION_PORTRAIT, true, DM::VAL_MS_ORIENTATION_LANDSCAPE, 0},
      {"item 1 holds none", 1, DM::VAL_UNSPECIFIED, false, DM::VAL_MS_ORIENTATION_PORTRAIT, 0},
  };
  WithPrivatePart(CoreDriverKind::PostScript, 724);
  ASSERT_NE(m_oXDevmode.GetPOemDm(), nullptr);
  const SettingIdentifier koOrientation(DM::FEAT_MS_ORIENTATION);
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszName);
    AttributeBytesIndexedList oItem;
    if (k.eItem != DM::VAL_UNSPECIFIED)
      oItem.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MS_ORIENTATION),
                              AttributeBytesOptionValue(AttributeBytesValueId(k.eItem)));
    m_oXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oItem);
    ASSERT_TRUE(m_oXDevmode.GenerateBinary(m_oXDevmode.GetPOemDm()));
    m_oXDevmode.Initialize(m_oDm.Get());
    DEVMODEW* pDm = m_oXDevmode.GetPPublicDevmode();
    pDm->dmOrientation = k.sOrientation;
    pDm->dmFields |= DM_ORIENTATION;
    m_apoModel.reset();
    Manager();
    Model();
    // PfmPrinterSource adds no orientations, so landscape can be taken away only once the model
    // has been populated, and before the transfer that is to miss it.
    if (!k.fLandscapeOffered)
      m_apoModel->GetCapabilitiesIntegrator().RemoveOptionsCapability(koOrientation,
                                                                      {ValueId(DM::VAL_MS_ORIENTATION_LANDSCAPE)});
    // Drops what building the model may have reported; the count below then belongs to the
    // transfer alone.
    recordedreports::ClearReports();
    Manager().SetCurrentMsPublicAndPrivateDmSettingsInDataModel(Services(), MsFeatureManager::MODE_ALL);
    EXPECT_EQ(Services().GetOptionFeature(koOrientation).GetValue().GetValueEnum(), k.eAfter);
    EXPECT_EQ(recordedreports::CountReports(u"the private part's"), k.cReports);
  }
}

TEST_F(MsFeatureManagerTest, UnknownBinIdThrowsTheMappingFailure) {
  EXPECT_EQ(Manager().GetValuEnumFromMsInputBinId(260), DM::VAL_MEDIA_TRAY_3);
  // Id 260 was mapped just above, so the exception comes from the absent services and not from the
  // id. The next line has to use m_apoManager: another Manager() call would make a manager that
  // has the services again.
  Manager().SetApplicationFeatureServices(nullptr);
  EXPECT_THROW(m_apoManager->GetValuEnumFromMsInputBinId(260), ExceptionMicrosoftDevmodeValueMappingFailed);
}

TEST_F(MsFeatureManagerTest, CopiesRangeIsCutToOneTo9999AndScaleIsTenTo400) {
  struct Case {
    bool fRange;
    int iLower, iUpper;
    int iWantLower, iWantUpper;
  };
  // The printer's 0..20000 becomes 1..9999, cut at both ends. The other two rows lie within the
  // limits and pass unchanged; 2..9999 shows that a higher lower bound is not pulled down to 1.
  for (const Case& c : {Case{true, 0, 20000, 1, 9999}, Case{true, 1, 99, 1, 99}, Case{true, 2, 9999, 2, 9999}}) {
    SCOPED_TRACE(c.iUpper);
    m_oSource.m_fCopiesRange = c.fRange;
    m_oSource.m_iLower = c.iLower;
    m_oSource.m_iUpper = c.iUpper;
    // A new manager for each row, because Model() would otherwise go on with the one from the row
    // before.
    Manager();
    ICapabilitiesIntegrator& roCaps = Model().GetCapabilitiesIntegrator();
    int iLower = 0, iUpper = 0;
    ASSERT_TRUE(roCaps.GetIntegerRange(SettingIdentifier(DM::FEAT_MS_COPIES), iLower, iUpper));
    EXPECT_EQ(iLower, c.iWantLower);
    EXPECT_EQ(iUpper, c.iWantUpper);
    ASSERT_TRUE(roCaps.GetIntegerRange(SettingIdentifier(DM::FEAT_MS_SCALE), iLower, iUpper));
    EXPECT_EQ(iLower, 10);
    EXPECT_EQ(iUpper, 400);
    m_apoModel.reset();
  }
}

// Without a copies range at all the platform copies still get [1, 9999].
TEST_F(MsFeatureManagerTest, CopiesChangeWithoutRangeGivesOneTo9999) {
  m_oSource.m_fCopiesRange = false;
  Model();
  NotificationBundle oBundle;
  // The change is placed in the capabilities instance, not in the current settings: it stands for
  // the range of copies changing, not for the user choosing another count.
  oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                                    SettingIdentifier(DM::FEAT_COPIES),
                                                    FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  // Goes to the very manager the model was populated from; Manager() would make another one that
  // has taken no part in this model.
  m_apoManager->ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  int iLower = 0, iUpper = 0;
  ASSERT_TRUE(m_apoModel->GetCapabilitiesIntegrator().GetIntegerRange(SettingIdentifier(DM::FEAT_MS_COPIES), iLower,
                                                                      iUpper));
  EXPECT_EQ(iLower, 1);
  EXPECT_EQ(iUpper, 9999);
}

// A model whose copies get no range (and never change) does not leave the
// platform copies at any number: they take [1, 9999], and the scale its range.
TEST_F(MsFeatureManagerTest, AModelWithoutCopiesRangeStillGivesThePlatformCopiesOneTo9999) {
  // Differs from the test above in that no notification is sent: the range must already be there
  // once the model is populated.
  m_oSource.m_fCopiesRange = false;
  ICapabilitiesIntegrator& roCaps = Model().GetCapabilitiesIntegrator();
  int iLower = 0, iUpper = 0;
  ASSERT_TRUE(roCaps.GetIntegerRange(SettingIdentifier(DM::FEAT_MS_COPIES), iLower, iUpper));
  EXPECT_EQ(iLower, 1);
  EXPECT_EQ(iUpper, 9999);
  ASSERT_TRUE(roCaps.GetIntegerRange(SettingIdentifier(DM::FEAT_MS_SCALE), iLower, iUpper));
  EXPECT_EQ(iLower, 10);
  EXPECT_EQ(iUpper, 400);
}

// Unspecified orientation is written as portrait; a model with the PCL paper
// sources leaves the DEVMODE's bin alone.
TEST_F(MsFeatureManagerTest, WriteBackFallsBackToPortraitAndKeepsTheBinForPclPaperSources) {
  for (bool fPclPaperSource : {false, true}) {
    SCOPED_TRACE(fPclPaperSource);
    m_oSource.m_fPclPaperSource = fPclPaperSource;
    // Starts as landscape (2), so the expected 1 can come only from the write-back.
    m_oDm.Get()->dmOrientation = 2;
    // The model has no tray chosen, as m_fChooseAutomatic is off. The ordinary model therefore
    // replaces 260 with the automatic 15, while the one with the PCL paper sources must leave 260
    // standing.
    m_oDm.Get()->dmDefaultSource = 260;
    m_apoModel.reset();
    Manager();
    Model();
    Services().GetOptionFeature(SettingIdentifier(DM::FEAT_MS_ORIENTATION)).SetValue(ValueId(DM::VAL_UNSPECIFIED), false, false);
    m_apoManager->GetCurrentSettingsAndWriteToMsDevmode(Services(), MsFeatureManager::MODE_ALL, false);
    EXPECT_EQ(m_oDm.Get()->dmOrientation, 1);
    EXPECT_EQ(m_oDm.Get()->dmDefaultSource, fPclPaperSource ? 260 : 15);
  }
}

TEST_F(MsFeatureManagerTest, DevmodeIsReadIntoTheCurrentSettings) {
  m_oDm.Get()->dmCopies = 7;
  m_oDm.Get()->dmDefaultSource = 260;
  m_oDm.Get()->dmFields |= DM_COPIES | DM_DEFAULTSOURCE;
  Model();
  // Reading the DEVMODE into the model is a step of its own, run here after the model is complete,
  // since the values are checked against the options and ranges it offers.
  Manager().SetCurrentMsPublicAndPrivateDmSettingsInDataModel(Services(), MsFeatureManager::MODE_ALL);
  int iCopies = 0;
  Services().GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).GetValue(iCopies, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(iCopies, 7);
  const SettingIdentifier oTray(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY);
  // Bin 260 turns into tray 3 through the tray list that SetUp gave the services.
  EXPECT_EQ(Services().GetOptionFeature(oTray).GetValue().GetValueEnum(), DM::VAL_MEDIA_TRAY_3);
}

// One colour per job, once the DEVMODE's dmColor is in the model: where the
// colour mode or the colour effects ask for monochrome, both do, on a
// colour device. A model with the colour adjustment set takes the mode over
// in the ticket's colour rules, and a monochrome device has no colour to
// choose.
TEST_F(MsFeatureManagerTest, MonochromeAskedByTheDevmodeOrTheColourChoiceIsTheJobs) {
  // In the first four rows monochrome from either side wins: dmColor 1 over colour and dmColor 2
  // over monochrome both end with monochrome twice. In the last two rows the sides may differ:
  // with the adjustment set the effects stay colour beside a monochrome mode, and on the
  // monochrome device the mode stays colour.
  const struct {
    const char* pszName;
    bool fAdjustmentSet, fColourDevice;
    SHORT sDmColor;
    DM::tagValueEnum eBefore, eAfter, eMode;  // the colour effects before and after, the colour mode after
  } kCases[] = {
      {"dmColor 1 over colour", false, true, 1, DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
       DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE},
      {"dmColor 2 over monochrome", false, true, 2, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
       DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE},
      {"dmColor 1 over monochrome", false, true, 1, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
       DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE},
      {"dmColor 2 over colour", false, true, 2, DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_COLOR},
      {"a model with the adjustment set", true, true, 1, DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_COLOR,
       DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE},
      {"a monochrome device", false, false, 2, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
       DM::VAL_MS_COLOR_MODE_COLOR},
  };
  const SettingIdentifier koEffects(DM::FEAT_COLOR_EFFECTS_TYPE);
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszName);
    // The source has to be set up before Model(), which reads these flags while it is populated.
    m_oSource.m_fColourChoice = true;
    m_oSource.m_fAdjustmentSet = k.fAdjustmentSet;
    m_oSource.m_fColourDevice = k.fColourDevice;
    m_oDm.Get()->dmColor = k.sDmColor;
    m_oDm.Get()->dmFields |= DM_COLOR;
    m_apoModel.reset();
    Manager();
    Model();
    // Sets the choice that the DEVMODE's dmColor then meets; done after the transfer it would
    // overwrite the result under test.
    Services().GetOptionFeature(koEffects).SetValue(ValueId(k.eBefore), true, false);
    Manager().SetCurrentMsPublicAndPrivateDmSettingsInDataModel(Services(), MsFeatureManager::MODE_ALL);
    EXPECT_EQ(Services().GetOptionFeature(koEffects).GetValue().GetValueEnum(), k.eAfter);
    EXPECT_EQ(Services().GetOptionFeature(SettingIdentifier(DM::FEAT_MS_COLOR_MODE)).GetValue().GetValueEnum(),
              k.eMode);
  }
}

// The DEVMODE's counts enter the model within its ranges (copies 1..99 of
// this model, scale 10..400): one outside is replaced as the settings
// validator replaces it (the default) and reported.
TEST_F(MsFeatureManagerTest, DevmodeCountsOutsideTheModelsRangesAreCorrectedAndReported) {
  // The rows sit on the edges: 99 copies and scales 10 and 400 pass without a report, while 100
  // copies become 1 and scales 9 and 401 become 100, with one report each. Not the nearest limit
  // but the default is taken, so 100 copies do not become 99.
  const struct {
    SHORT sCopies, sScale;
    int iCopies, iScale;
    size_t cReports;
  } kCases[] = {
      {-5, 100, 1, 100, 1},  {0, 100, 1, 100, 1}, {1, 10, 1, 10, 0}, {99, 400, 99, 400, 0},
      {100, 100, 1, 100, 1}, {3, 401, 3, 100, 1}, {3, 9, 3, 100, 1},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.sCopies << " copies, scale " << k.sScale);
    // Reports add up over the rows, so they are cleared to make cReports a count for this row
    // alone.
    recordedreports::ClearReports();
    m_oDm.Get()->dmCopies = k.sCopies;
    m_oDm.Get()->dmScale = k.sScale;
    m_oDm.Get()->dmFields |= DM_COPIES | DM_SCALE;
    m_apoModel.reset();
    Manager();
    Model();
    Manager().SetCurrentMsPublicAndPrivateDmSettingsInDataModel(Services(), MsFeatureManager::MODE_ALL);
    int iCopies = 0, iScale = 0;
    Services()
        .GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES))
        .GetValue(iCopies, DM::E_UNSUPPORTED_OK);
    Services().GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_SCALE)).GetValue(iScale, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(iCopies, k.iCopies);
    EXPECT_EQ(iScale, k.iScale);
    EXPECT_EQ(recordedreports::CountReports(u"is outside what the model admits"), k.cReports);
  }
}

TEST_F(MsFeatureManagerTest, WriteBackModesChooseTheFeatures) {
  struct Case {
    int iMode;
    bool fTray, fDuplex, fCopies, fPaper;
  };
  // For these four public fields MODE_PUBLIC_ONLY writes the same as MODE_ALL. MODE_ALL_BUT_PAPER
  // leaves out the paper size alone, and MODE_PRIVATE_ONLY touches none of them.
  for (const Case& c : {Case{MsFeatureManager::MODE_ALL, true, true, true, true},
                        Case{MsFeatureManager::MODE_ALL_BUT_PAPER, true, true, true, false},
                        Case{MsFeatureManager::MODE_PRIVATE_ONLY, false, false, false, false},
                        Case{MsFeatureManager::MODE_PUBLIC_ONLY, true, true, true, true}}) {
    SCOPED_TRACE(c.iMode);
    // The write-back changes the DEVMODE, so each mode starts from a new one; values left by the
    // previous mode would hide a field that was not written. The XDevmode must then be bound
    // again.
    m_oDm = CoreDriverDevmode(CoreDriverKind::PostScript, 724);
    m_oXDevmode.Initialize(m_oDm.Get());
    m_apoModel.reset();
    Manager();
    Model();
    Services()
        .GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY))
        .SetValue(ValueId(DM::VAL_MEDIA_TRAY_3), true, false);
    Services()
        .GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES))
        .SetValue(ValueId(DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE), true, false);
    Services().GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(3);
    Services().GetOptionFeature(kPfmAppSizeOption).SetValue(ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER), true, false);
    // Paper size 9 is A4, while the model has just been set to letter, which is written as 1. The
    // field therefore shows whether paper was written.
    m_oDm.Get()->dmPaperSize = 9;
    // Remembered before the write: a mode that skips a field must leave exactly this value,
    // whatever the new DEVMODE came with.
    const SHORT sCopies = m_oDm.Get()->dmCopies;
    const SHORT sSource = m_oDm.Get()->dmDefaultSource;
    const SHORT sDuplex = m_oDm.Get()->dmDuplex;
    m_apoManager->GetCurrentSettingsAndWriteToMsDevmode(Services(), c.iMode, true);
    EXPECT_EQ(m_oDm.Get()->dmDefaultSource, c.fTray ? SHORT(260) : sSource);
    // Two-sided on the long edge is written as 2, the DEVMODE's DMDUP_VERTICAL.
    EXPECT_EQ(m_oDm.Get()->dmDuplex, c.fDuplex ? SHORT(2) : sDuplex);
    EXPECT_EQ(m_oDm.Get()->dmCopies, c.fCopies ? SHORT(3) : sCopies);
    EXPECT_EQ(m_oDm.Get()->dmPaperSize, c.fPaper ? SHORT(1) : SHORT(9));
  }
}

TEST_F(MsFeatureManagerTest, ReinitializeWithoutDevmodeChangesNothing) {
  MsFeatureManager& ro = Manager();
  // A null DEVMODE is turned down before anything is rebound: the XDevmode and the strategy both
  // still point at the old buffer.
  EXPECT_FALSE(ro.Reinitialize(nullptr));
  EXPECT_EQ(m_oXDevmode.GetPPublicDevmode(), m_oDm.Get());
  EXPECT_EQ(ro.GetStrategy().GetDevmode(), m_oDm.Get());
  CoreDriverDevmode oOther(CoreDriverKind::PostScript, 724);
  ro.Reinitialize(oOther.Get());
  EXPECT_EQ(m_oXDevmode.GetPPublicDevmode(), oOther.Get());
  EXPECT_EQ(ro.GetStrategy().GetDevmode(), oOther.Get());
  // oOther ends with this test, but the manager and m_oXDevmode live on into TearDown, so they are
  // pointed back at the fixture's DEVMODE.
  ro.Reinitialize(m_oDm.Get());
}

// The services answer for the new DEVMODE, marked changed, through the
// reader they had: their own XDevmode bound again, or the manager's.
TEST_F(MsFeatureManagerTest, ReinitializeRepointsTheServicesAtTheNewDevmode) {
  CoreDriverDevmode oOther(CoreDriverKind::PostScript, 724);
  for (bool fGiven : {false, true}) {
    SCOPED_TRACE(fGiven ? "services over their own XDevmode" : "the manager's services over its XDevmode");
    std::unique_ptr<ApplicationFeatureServices> apoGiven;
    // These services are built directly over the DEVMODE and never see m_oXDevmode. In the other
    // round the null pointer passed below makes the manager create its own.
    if (fGiven) apoGiven = std::make_unique<ApplicationFeatureServices>(nullptr, nullptr, m_oDm.Get(), m_hPrinter, nullptr);
    std::unique_ptr<MsFeatureManager> apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        m_hPrinter, m_oXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, apoGiven.get());
    auto* pServices = dynamic_cast<ApplicationFeatureServices*>(apoManager->GetApplicationFeatureServices());
    ASSERT_NE(pServices, nullptr);
    AttributeBytesReader* pReader = pServices->GetDevmodeReader(false);
    ASSERT_NE(pReader, nullptr);
    // The reader's address tells the two set-ups apart: the manager's own services read through
    // the fixture's XDevmode, the given ones through another. The same address is compared after
    // Reinitialize, as the reader must be bound again and not replaced.
    EXPECT_EQ(pReader == &m_oXDevmode, !fGiven);
    ASSERT_FALSE(pServices->IsDevmodeChanged());
    ASSERT_EQ(pServices->GetDevmode(), m_oDm.Get());

    apoManager->Reinitialize(oOther.Get());

    EXPECT_EQ(pServices->GetDevmode(), oOther.Get());
    EXPECT_TRUE(pServices->IsDevmodeChanged());
    EXPECT_EQ(pServices->GetDevmodeReader(false), pReader);
    // The unchecked cast relies on the reader being an XDevmode in both rounds.
    EXPECT_EQ(static_cast<XDevmode*>(pReader)->GetPPublicDevmode(), oOther.Get());
    // Puts m_oXDevmode back on the fixture's DEVMODE; the next round starts by expecting the
    // services to answer for m_oDm.
    apoManager->Reinitialize(m_oDm.Get());
    EXPECT_EQ(pServices->GetDevmode(), m_oDm.Get());
    apoManager.reset();
  }
}

// The model's first choice of tray at start-up gives way to the DEVMODE's
// bin; later choices stand.
TEST_F(MsFeatureManagerTest, FirstInputTrayChangeReappliesTheDevmodesBinOnce) {
  m_oDm.Get()->dmDefaultSource = 260;
  m_oDm.Get()->dmFields |= DM_DEFAULTSOURCE;
  // Where the source chooses automatic at start-up, the DEVMODE's bin 260 takes over and the tray
  // is tray 3. Where it chooses nothing there is no change to react to, and the tray stays
  // unspecified even though the DEVMODE names a bin.
  for (bool fChoose : {false, true}) {
    SCOPED_TRACE(fChoose);
    m_oSource.m_fChooseAutomatic = fChoose;
    m_apoModel.reset();
    Manager();
    Model();
    OptionFeatureRef oTray = Services().GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY));
    EXPECT_EQ(oTray.GetValue().GetValueEnum(), fChoose ? DM::VAL_MEDIA_TRAY_3 : DM::VAL_UNSPECIFIED);
    // Chosen after the model is complete, so it must stand in both rounds; applying the bin again
    // here would turn it back into tray 3.
    oTray.SetValue(ValueId(DM::VAL_MEDIA_AUTOMATIC), true, false);
    EXPECT_EQ(oTray.GetValue().GetValueEnum(), DM::VAL_MEDIA_AUTOMATIC);
  }
}

// Booklet forces negative image off only where the driver has negative image
// (the monochrome PostScript driver).
TEST_F(MsFeatureManagerTest, BookletConstraintOnlyWithNegativeImage) {
  for (ULONGLONG ullCaps : {msdevmodetest::kPsColor, msdevmodetest::kPsMono}) {
    SCOPED_TRACE(ullCaps);
    m_apoModel.reset();
    // Reset as well as the model, since Model() keeps an existing manager and that one was made
    // for the previous printer handle.
    m_apoManager.reset();
    // SetUp has already opened the colour PostScript printer, so only the monochrome round swaps
    // it. The services hold a copy of the handle and need the new one too.
    if (ullCaps != msdevmodetest::kPsColor) {
      ClosePrinter(m_hPrinter);
      m_hPrinter = msdevmodetest::AddPrinterWithCapabilities(ullCaps);
      ASSERT_NE(m_hPrinter, nullptr);
      m_apoServices->SetPrinterHandle(m_hPrinter);
    }
    const bool fPostScript = ullCaps == msdevmodetest::kPsMono;
    m_oDm = CoreDriverDevmode(CoreDriverKind::PostScript, 724);
    m_oXDevmode.Initialize(m_oDm.Get());
    Model();
    const SettingIdentifier oNegative(DM::FEAT_MS_PS_NEGATIVE_IMAGE);
    ASSERT_EQ(Services().IsFeatureSupported(oNegative, false), fPostScript);
    if (fPostScript) {
      // Negative image is switched on first and seen to be on, so that the off found after
      // choosing booklet is the constraint's doing and not the initial state.
      Services().GetOptionFeature(oNegative).SetValue(ValueId(DataModelIds::VAL_MS_PS_NEGATIVE_IMAGE_ON), true, false);
      ASSERT_EQ(Services().GetOptionFeature(oNegative).GetValue().GetValueEnum(), DataModelIds::VAL_MS_PS_NEGATIVE_IMAGE_ON);
    }
    Services().GetBooleanFeature(SettingIdentifier(DM::FEAT_BOOKLET)).SetValue(true);
    if (fPostScript) {
      EXPECT_EQ(Services().GetOptionFeature(oNegative).GetValue().GetValueEnum(), DataModelIds::VAL_MS_PS_NEGATIVE_IMAGE_OFF);
    }
  }
}

// The fixed-layout strategy that also records each write in value terms:
// some values (custom monochrome) read back as another.
class PfmRecordingStrategy : public MsDevmodeUsingReverseEngineering {
 public:
  using MsDevmodeUsingReverseEngineering::MsDevmodeUsingReverseEngineering;
  // Catches the writes the manager adds on its own account as well as the one the test asked for,
  // since both go through the strategy. Writes that do not carry a value enum are passed on
  // without being recorded.
  void SetMsFeatureValue(DM::tagFeatureEnum eFeature, LONG lValue, bool fIsValueEnum) override {
    if (fIsValueEnum) m_vWrites.emplace_back(eFeature, lValue);
    MsDevmodeUsingReverseEngineering::SetMsFeatureValue(eFeature, lValue, fIsValueEnum);
  }
  // The last value written to a feature, else 0.
  LONG LastWritten(DM::tagFeatureEnum eFeature) const {
    // Searches from the newest write back, because a feature can be written more than once.
    for (auto it = m_vWrites.rbegin(); it != m_vWrites.rend(); ++it)
      if (it->first == eFeature) return it->second;
    return 0;
  }
  std::vector<std::pair<DM::tagFeatureEnum, LONG>> m_vWrites;
};

TEST_F(MsFeatureManagerTest, ColourModeWritesAreMirroredIntoTheColourPrintingMode) {
  // Another printer is opened in place of SetUp's, and the services must be given the new handle
  // before a manager is built over them.
  ClosePrinter(m_hPrinter);
  m_hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kHpgl2Color);
  m_apoServices->SetPrinterHandle(m_hPrinter);
  // The maker's private part behind the core driver's holds toner-saver.
  WithPrivatePart(CoreDriverKind::Gpd, 572);
  ASSERT_NE(m_oXDevmode.GetPOemDm(), nullptr);
  // A PCL 5 product with custom halftoning.
  ProductData::m_oProductMappings[CXString(u"Transient")].clear();
  // The mappings are a static table shared by all ProductData objects. The entry has to exist
  // before oHalftoning is built from the model name, and the table is cleared at the end of the
  // test so that later tests do not find it.
  ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
      CXString(u"Ordan Test 1"), CXString(u"CONTROLLERFAMILY=T;PRINTERLANG=PCL5;CUSTOMHALFTONING=Yes;"));
  ProductData oHalftoning(nullptr, CXString(u"Test 1"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  ASSERT_TRUE(oHalftoning.DoesDriverSupportPCL5CustomHalftoning());
  // lMirrorWritten is what the manager sends to the partner feature, lMirrored what the strategy
  // reads back. They differ in the third row alone: 5972 is written and 5971 read.
  struct Case {
    bool fHalftoning;
    LONG lTonerSaver;
    DM::tagFeatureEnum eWritten;
    LONG lValue;
    DM::tagFeatureEnum eMirror;
    LONG lMirrorWritten;
    LONG lMirrored;
  };
  // The core driver keeps custom monochrome as monochrome: it reads back so,
  // hence the value written is checked too.
  for (const Case& c : {Case{false, 7060, DM::FEAT_MS_COLOR_MODE, 5970,
                             DM::FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE, 5970, 5970},
                        Case{false, 7060, DM::FEAT_MS_COLOR_MODE, 5971,
                             DM::FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE, 5971, 5971},
                        Case{true, 7060, DM::FEAT_MS_COLOR_MODE, 5970,
                             DM::FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE, 5972, 5971},
                        Case{true, 7061, DM::FEAT_MS_COLOR_MODE, 5970,
                             DM::FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE, 5970, 5970},
                        Case{false, 0, DM::FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE, 5972,
                             DM::FEAT_MS_COLOR_MODE, 5971, 5971},
                        Case{false, 0, DM::FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE, 5970,
                             DM::FEAT_MS_COLOR_MODE, 5970, 5970}}) {
    SCOPED_TRACE(testing::Message() << c.eWritten << " " << c.lValue << " " << c.fHalftoning);
    // The toner-saver value reaches the manager by way of the private part, hence the round of
    // setting, generating and initialising before the strategy is built.
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_TONER_SAVER),
                            AttributeBytesOptionValue(AttributeBytesValueId(c.lTonerSaver)));
    m_oXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    ASSERT_TRUE(m_oXDevmode.GenerateBinary(m_oXDevmode.GetPOemDm()));
    m_oXDevmode.Initialize(m_oDm.Get());
    // Null stands for a product without custom halftoning.
    m_apoServices->SetProductData(c.fHalftoning ? &oHalftoning : nullptr);
    auto apoStrategy =
        std::make_unique<PfmRecordingStrategy>(m_hPrinter, m_oXDevmode.GetPPublicDevmode(),
                                               MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW);
    // Taken before the move. The manager then owns the strategy, so the reference is good until
    // m_apoManager is replaced in the next round.
    PfmRecordingStrategy& roStrategy = *apoStrategy;
    m_apoManager = std::make_unique<MsFeatureManager>(std::move(apoStrategy), m_oXDevmode, m_apoServices.get());
    MsFeatureManager& ro = *m_apoManager;
    // With halftoning and toner-saver 7060, colour mode 5970 is mirrored as 5972; with 7061, or
    // without halftoning, it stays 5970. In the other direction 5972 is mirrored as 5971, as the
    // colour mode is given no custom monochrome.
    ro.SetMsOptionFeatureValue(c.eWritten, c.lValue);
    EXPECT_EQ(roStrategy.LastWritten(c.eMirror), c.lMirrorWritten);
    EXPECT_EQ(ro.GetMsOptionFeatureCurrentValue(c.eMirror), c.lMirrored);
  }
  // The services outlive oHalftoning, a local of this test, so their pointer to it is removed
  // first.
  m_apoServices->SetProductData(nullptr);
  ProductData::m_oProductMappings.clear();
}

// A saved-settings list as the mapper reads it.
using PfmSavedSettings = ordantest::SettingsListReader;

TEST_F(MsFeatureManagerTest, SavedSettingsSetEdgeToEdgeOnlyForNoneOrStandardMargins) {
  ClosePrinter(m_hPrinter);
  m_hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPclXlColor);
  m_apoServices->SetPrinterHandle(m_hPrinter);
  // The DEVMODE is exchanged along with the printer: the edge-to-edge feature used below is read
  // and written in the Gpd kind's private part.
  m_oDm = CoreDriverDevmode(CoreDriverKind::Gpd, 572);
  m_oXDevmode.Initialize(m_oDm.Get());
  struct Case {
    LONG lBefore, lMargins, lAfter;
  };
  // Margins 8011 turn 5260 into 5261 and 8010 turn 5261 into 5260. Margins 8012 are tried from
  // both starting values, which shows that the setting is left alone and not reset to one of them.
  for (const Case& c : {Case{5260, 8011, 5261}, Case{5261, 8010, 5260}, Case{5260, 8012, 5260},
                        Case{5261, 8012, 5261}}) {
    SCOPED_TRACE(c.lMargins);
    MsFeatureManager& ro = Manager();
    // Written through the strategy directly, so the starting value is in place without the
    // manager's own handling of option values.
    ro.GetStrategy().SetMsFeatureValue(DM::FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE, c.lBefore, true);
    PfmSavedSettings oSaved;
    oSaved.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MARGINS),
                                     AttributeBytesOptionValue(AttributeBytesValueId(c.lMargins)));
    // The saved list carries sides too. The duplex check below then shows that the rest of the
    // list is applied even where the margins leave edge-to-edge as it was.
    oSaved.m_oList.SetAttributeBytes(
        AttributeBytesFeatureId(DM::FEAT_SIDES),
        AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE)));
    ro.GetCurrentSettingsFromSavedSettingsAttributeBytesAndWriteToMsDevmode(oSaved, MsFeatureManager::MODE_ALL);
    EXPECT_EQ(ro.GetMsOptionFeatureCurrentValue(DM::FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE), c.lAfter);
    EXPECT_EQ(m_oDm.Get()->dmDuplex, 2);
  }
}

}  // namespace msfeaturemanagertest
