// The media, quality and finishing lists and the scalar record, built from a
// small model; the finishing lists read a product's finisher document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DeviceCapabilitiesModelRig.h"
#include "FeatureId.h"
#include "FinishingVerticalFeature.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "PageSize.h"
#include "PlatformPath.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

using namespace devcapsrig;

using Entries = std::vector<std::pair<DWORD, std::u16string>>;

// The booklet finisher lists finishings 20, 28 and 1003; the tests rely on that order. The punch
// unit has an empty list on purpose, for the case of a unit that is installed but offers nothing.
// Values 3, 110, 1000, 1001 and 1011 do not appear, so where a test expects them they must come
// from another rule than this document.
const char kListsFinisherDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<finisher-capabilities>
  <installable-output-delivery-unit-actual>
    <name>booklet-finisher</name>
    <finishings><value>20</value><value>28</value><value>1003</value></finishings>
  </installable-output-delivery-unit-actual>
  <installable-hole-punch-unit-actual>
    <name>punch-2-and-3-hole-stack</name>
    <finishings/>
  </installable-hole-punch-unit-actual>
</finisher-capabilities>
)";

// Adds a product with a finisher document to the model rig. The product tables it fills are static
// members of ProductData and would carry over into later tests, so they are emptied before a
// product is set up and again on tear-down.
class MSDeviceCapabilitiesListsTest : public DeviceCapabilitiesModelRig {
 protected:
  void SetUp() override {
    DeviceCapabilitiesModelRig::SetUp();
    // The base set-up creates both objects, so it has to run first. The finishing steps wait until
    // these services are set; one test takes them away again to show it.
    TA::SetFeatureServices(*m_apoCaps, m_apoModel.get());
  }
  void TearDown() override {
    m_apoProduct.reset();
    ResetProductData();
    DeviceCapabilitiesModelRig::TearDown();
  }
  static void ResetProductData() {
    // Both mapping tables and the transient path are reset together, so no mapping can point at
    // the path of a former product.
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  // A product whose map data names the finisher document above.
  void UseFinisherProduct(const char16_t* kpszMapExtra) {
    ResetProductData();
    ProductData::m_sTransientPath = CXString(u"C:\\FinisherProduct");
    // The map entry has to be in place before ProductData is constructed below, as the
    // constructor's product name is resolved through these tables. The extra text is appended
    // after the closing semicolon, so it must be a complete "KEY=value;" item or empty.
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
        CXString(u"Ordan Finisher Test"), CXString(u"FDB=TST\\finisher.xml;") + CXString(kpszMapExtra));
    m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Finisher Test"), ProductData::MT_MODEL_NAME_ONLY,
                                                 CXString());
    // A failed assertion leaves this helper but not the calling test, which then goes on without
    // product data.
    ASSERT_TRUE(m_apoProduct->IsValidated());
    // The document's place is made up of the transient path, a V5.0 folder and the path given as
    // FDB in the map entry. The three must agree with the texts above.
    const std::filesystem::path oPath(plat::ToHostPath(u"C:\\FinisherProduct\\V5.0\\TST\\finisher.xml"));
    std::filesystem::create_directories(oPath.parent_path());
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before the capabilities object receives the product.
    std::ofstream(oPath, std::ios::binary | std::ios::trunc) << kListsFinisherDocument;
    TA::SetProductData(*m_apoCaps, *m_apoProduct);
  }
  // Turns a keyword into the enumerator of its feature. This way the tests can write finishings as
  // the texts used in the document, such as "20", without knowing the enumerator's number.
  DM::tagValueEnum Keyword(int32_t iFeature, const char16_t* kpsz) {
    return ValueId(FeatureId(static_cast<DM::tagFeatureEnum>(iFeature)), CXString(kpsz)).GetValueEnum();
  }
  DM::tagValueEnum Finishing(const char16_t* kpsz) { return Keyword(DM::FEAT_FINISHINGS, kpsz); }
  // A current option, offered by the capabilities and set.
  void SetCurrent(const SettingIdentifier& kroSetting, DM::tagValueEnum eValue) {
    // The setting is supported first, then offered with this one value, and then set. As the value
    // is the single one offered, the option cannot fall back to a neighbour.
    mediasizetests::SupportPath(*m_apoModel, kroSetting);
    m_apoModel->m_oCapabilities.AddOptionsCapability(kroSetting, {ValueId(eValue)}, true);
    m_apoModel->GetOptionFeature(kroSetting).SetValue(ValueId(eValue), true, false);
  }
  // These are the finishings the capabilities permit. A finishing list is made up of what the
  // units offer, cut down to this set, so a value missing here must not appear in any list.
  void AllowFinishings(const std::vector<DM::tagValueEnum>& kveAllowed) {
    mediasizetests::SupportPath(*m_apoModel, SettingIdentifier(DM::FEAT_FINISHINGS));
    std::vector<ValueId> vValues(kveAllowed.begin(), kveAllowed.end());
    m_apoModel->m_oCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_FINISHINGS), vValues, false);
  }
  // Drops the names and keeps the order, because order is what most of the list tests are about.
  std::vector<DWORD> Values(const Entries& krv) {
    std::vector<DWORD> v;
    for (const auto& kro : krv) v.push_back(kro.first);
    return v;
  }
  Entries Options(DWORD dwGroup) { return ListEntries(dwGroup, kcbOptionRecord, kofsOptionRecValue, kofsOptionRecName); }

  // Stays null in tests that do not call UseFinisherProduct.
  std::unique_ptr<ProductData> m_apoProduct;
};

TEST_F(MSDeviceCapabilitiesListsTest, AMediaTypeThatIsNotRequiredOffersTheUnspecifiedEntryFirst) {
  const SettingIdentifier koMediaType(DataModelIds::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  // Support is declared on the path below the media collection, while the offer and the default
  // use the longer path through the effective collection.
  Support(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE));
  Offer(koMediaType, {6800, 6801, 6805});
  m_apoIntegrator->GetDefaultSettings().GetOptionFeatureFromContext(koMediaType).SetValue(ValueId(DataModelIds::VAL_MEDIA_TYPE_LABELS), true,
                                                                                          false);
  const Entries v = ListEntries(GROUP_MEDIA_TYPES, kcbNamedIdRecord, kofsNamedIdRecId, kofsNamedIdRecName);
  // The default leads, swapped with the former first.
  EXPECT_EQ(Values(v), (std::vector<DWORD>{5001, 6805, 6801, 6800}));
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v[0].second, std::u16string(TextResourceLoader::LoadStringW(1860)));
  EXPECT_FALSE(v[0].second.empty());
  EXPECT_EQ(v[1].second, u"Labels");  // the product's wording
}

TEST_F(MSDeviceCapabilitiesListsTest, ARequiredMediaTypeOffersNoUnspecifiedEntry) {
  const SettingIdentifier koMediaType(DataModelIds::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  Support(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE));
  Offer(koMediaType, {6800, 6801});
  // Marks the media type as required. With that, 5001 is missing, and without a default set the
  // offered order stays as it is.
  m_apoModel->m_oCapabilities.AddRequiredFeatureCapability(SettingIdentifier(DataModelIds::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
                                                           FeatureId(DM::FEAT_MEDIA_TYPE), true);
  const Entries v = ListEntries(GROUP_MEDIA_TYPES, kcbNamedIdRecord, kofsNamedIdRecId, kofsNamedIdRecName);
  EXPECT_EQ(Values(v), (std::vector<DWORD>{6800, 6801}));
}

TEST_F(MSDeviceCapabilitiesListsTest, WithoutLoadedTraysTheMediaReadyListNamesTheRegionalPaper) {
  // Both offsets are 0 because the entry starts with a name and has no id. The number in the pair
  // is therefore meaningless here, and just the text is compared.
  const Entries v = ListEntries(GROUP_MEDIA_READY, kcbMediaReadyRecord, 0, 0);
  ASSERT_EQ(v.size(), 1u);
  // The system's paper preference selects Letter or A4, so the expectation follows the machine the
  // test runs on.
  const bool kfEnglish = OperatingSystem().UseEnglishPaperSizes();
  EXPECT_EQ(
      v[0].second,
      std::u16string(
          m_apoMedia->GetPageSize(ValueId(RecVal(kfEnglish ? DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER : DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)))
              .GetDisplayString()));
  const ByteBuffer* kp = TA::Record(*m_apoCaps, GROUP_MEDIA_READY);
  EXPECT_EQ(NameAt(kp->getLpbyte() + kcbListHeader + kcchListName * 2, kcchListName), u"");
}

TEST_F(MSDeviceCapabilitiesListsTest, WithoutMediaTypesTheRecordIsReleased) {
  m_apoCaps->UpdateCapabilities(GROUP_MEDIA_TYPES);
  // No media type was offered, so the record is absent altogether and not an empty list. The group
  // still counts as changed, which lets the release be noticed like any other update.
  EXPECT_EQ(TA::Record(*m_apoCaps, GROUP_MEDIA_TYPES), nullptr);
  EXPECT_EQ(m_apoCaps->GetChangedGroups() & GROUP_MEDIA_TYPES, DWORD(GROUP_MEDIA_TYPES));
}

TEST_F(MSDeviceCapabilitiesListsTest, ADefaultQualityLevelMovesToTheFrontTheRestKeepingOrder) {
  const SettingIdentifier koQuality(DataModelIds::FEAT_PRINT_QUALITY_LEVEL);
  Offer(koQuality, {5470, 5471, 5472, 5473});
  m_apoIntegrator->GetDefaultSettings().GetOptionFeatureFromContext(koQuality).SetValue(ValueId(DataModelIds::VAL_PRINT_QUALITY_LEVEL_PHOTOGRAPHIC), true,
                                                                                        false);
  const Entries v = Options(GROUP_PRINT_QUALITY_LEVELS);
  // The default 5472 goes to the front and the others close up behind it. Media types swap
  // instead: a swap would give 5472, 5471, 5470, 5473 here.
  EXPECT_EQ(Values(v), (std::vector<DWORD>{5472, 5470, 5471, 5473}));
  // Both fields hold the value.
  const ByteBuffer* kp = TA::Record(*m_apoCaps, GROUP_PRINT_QUALITY_LEVELS);
  EXPECT_EQ(ReadWord(kp->getLpbyte() + kcbListHeader, kcbOptionRecord, kofsOptionRecId), 5472);
}

TEST_F(MSDeviceCapabilitiesListsTest, StaplingGainsBookletAndNoFinishingOnlyWhereFinishingsAllowThem) {
  UseFinisherProduct(u"");
  SetCurrent(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                               DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL),
             Keyword(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, u"booklet-finisher"));
  // The booklet module is set apart from the output unit. Finishing 110 is not in the finisher
  // document, so it can appear in the list through this module.
  SetCurrent(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                               DataModelIds::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL),
             DataModelIds::VAL_INSTALLABLE_BOOKLET_MODULE_ACTUAL_INSTALLED);
  const DM::tagValueEnum e20 = Finishing(u"20");
  const DM::tagValueEnum e28 = Finishing(u"28");
  const DM::tagValueEnum e110 = Finishing(u"110");
  const DM::tagValueEnum e3 = Finishing(u"3");
  const struct {
    const char* pszCase;
    std::vector<DM::tagValueEnum> veAllowed;
    std::vector<DWORD> vdwExpected;
  } kaCases[] = {
      {"all allowed", {e3, e110, e28, e20}, {DWORD(e20), DWORD(e28), DWORD(e110), DWORD(e3)}},
      {"no booklet", {e3, e20, e28}, {DWORD(e20), DWORD(e28), DWORD(e3)}},
      {"no finishing not allowed", {e20, e110}, {DWORD(e20), DWORD(e110)}},
      {"nothing allowed", {}, {}},
  };
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(kro.pszCase);
    // The earlier row's set is removed first, so that its values cannot remain allowed in this
    // one.
    m_apoModel->m_oCapabilities.RemoveFeatureCapability(SettingIdentifier(DM::FEAT_FINISHINGS));
    AllowFinishings(kro.veAllowed);
    EXPECT_EQ(Values(Options(GROUP_STAPLING_OPTIONS)), kro.vdwExpected);
  }
}

TEST_F(MSDeviceCapabilitiesListsTest, AnEmptyHolePunchListGetsNoNoFinishingEntry) {
  UseFinisherProduct(u"");
  SetCurrent(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                               DataModelIds::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL),
             Keyword(DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL, u"punch-2-and-3-hole-stack"));
  // Finishing 3 is allowed and would close a list that has other entries. The punch unit offers
  // none, so the list stays empty instead of holding this one choice.
  AllowFinishings({Finishing(u"3")});
  const Entries v = Options(GROUP_HOLE_PUNCH_OPTIONS);
  EXPECT_TRUE(v.empty());
  // Unlike the media types, an empty hole punch list keeps its record.
  EXPECT_NE(TA::Record(*m_apoCaps, GROUP_HOLE_PUNCH_OPTIONS), nullptr);
}

TEST_F(MSDeviceCapabilitiesListsTest, FinishingListsWaitForTheCurrentSettings) {
  UseFinisherProduct(u"");
  SetCurrent(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                               DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL),
             Keyword(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, u"booklet-finisher"));
  AllowFinishings({Finishing(u"20"), Finishing(u"3")});
  constexpr DWORD kdwFinishingGroups = GROUP_STAPLING_OPTIONS | GROUP_HOLE_PUNCH_OPTIONS | GROUP_BIND_FOLD_OPTIONS;
  // Builds all three finishing records while the services are available, so there is something to
  // lose in the second half of the test.
  m_apoCaps->UpdateCapabilities(kdwFinishingGroups);
  ASSERT_EQ(Values(Options(GROUP_STAPLING_OPTIONS)),
            (std::vector<DWORD>{DWORD(Finishing(u"20")), DWORD(Finishing(u"3"))}));
  // Copied by value, since the comparison below needs the bytes as they were before the second
  // update.
  const ByteBuffer kobbStapling = *TA::Record(*m_apoCaps, GROUP_STAPLING_OPTIONS);
  const DWORD kdwStaplingCrc = TA::CurrentCrc(*m_apoCaps, GROUP_STAPLING_OPTIONS);
  // Clears the mask so that it shows the second update alone.
  TA::SetChangedGroups(*m_apoCaps, 0);

  // A rebuilt model before its current settings: a finishings change reruns
  // none of the three steps.
  TA::SetFeatureServices(*m_apoCaps, nullptr);
  m_apoCaps->UpdateCapabilities(kdwFinishingGroups);
  // The steps are skipped as a whole: no group is marked, and records and checksum stay as they
  // were. Running them without current settings would replace good lists with ones built from no
  // installed units.
  EXPECT_EQ(m_apoCaps->GetChangedGroups(), 0u);
  ASSERT_NE(TA::Record(*m_apoCaps, GROUP_STAPLING_OPTIONS), nullptr);
  EXPECT_EQ(*TA::Record(*m_apoCaps, GROUP_STAPLING_OPTIONS), kobbStapling);
  EXPECT_EQ(TA::CurrentCrc(*m_apoCaps, GROUP_STAPLING_OPTIONS), kdwStaplingCrc);
  EXPECT_NE(TA::Record(*m_apoCaps, GROUP_HOLE_PUNCH_OPTIONS), nullptr);
  EXPECT_NE(TA::Record(*m_apoCaps, GROUP_BIND_FOLD_OPTIONS), nullptr);
}

TEST_F(MSDeviceCapabilitiesListsTest, TriFoldOnTheCorrowanFamilyAddsItsFoldsBeforeNoFinishing) {
  UseFinisherProduct(u"CONTROLLERFAMILY=H;");
  // Checked first, because the folds expected below depend on this family. If the map text were
  // not understood, the test stops here and not at a puzzling list.
  ASSERT_EQ(m_apoProduct->GetControllerFamily(false), DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE);
  SetCurrent(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                               DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL),
             Keyword(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, u"booklet-finisher"));
  SetCurrent(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                               DataModelIds::FEAT_INSTALLABLE_TRI_FOLD_ACTUAL),
             DataModelIds::VAL_INSTALLABLE_TRI_FOLD_ACTUAL_INSTALLED);
  const std::vector<DM::tagValueEnum> kve = {Finishing(u"1003"), Finishing(u"1000"), Finishing(u"1001"),
                                             Finishing(u"1011"), Finishing(u"3")};
  AllowFinishings(kve);
  // 1003 comes from the finisher document and leads. The document does not list 1000, 1001 and
  // 1011, so they are owed to the installed tri-fold unit. Finishing 3 comes last, so the folds
  // have to be added before it.
  EXPECT_EQ(Values(Options(GROUP_BIND_FOLD_OPTIONS)),
            (std::vector<DWORD>{DWORD(kve[0]), DWORD(kve[1]), DWORD(kve[2]), DWORD(kve[3]), DWORD(kve[4])}));
}

TEST_F(MSDeviceCapabilitiesListsTest, CopiesAreCappedAt9999) {
  mediasizetests::SupportPath(*m_apoModel, SettingIdentifier(DataModelIds::FEAT_COPIES));
  const struct {
    int iUpper;
    DWORD dwExpected;
  } kaCases[] = {{20000, 9999}, {9999, 9999}, {250, 250}};
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(kro.iUpper);
    m_apoModel->m_oCapabilities.AddIntegerRangeCapability(SettingIdentifier(DataModelIds::FEAT_COPIES), 1, kro.iUpper);
    m_apoCaps->UpdateCapabilities(GROUP_SCALAR_CAPS);
    const ByteBuffer* kp = TA::Record(*m_apoCaps, GROUP_SCALAR_CAPS);
    ASSERT_NE(kp, nullptr);
    // The size is checked before fields are read at fixed offsets with kcbDevCaps as the limit.
    ASSERT_EQ(kp->getDword(), kcbDevCaps);
    // The copies field counts only together with its validity bit, so both are checked.
    EXPECT_EQ(ReadDword(kp->getLpbyte(), kcbDevCaps, kofsDevCapsValidity) & DEVCAPS_VALID_COPIES,
              DWORD(DEVCAPS_VALID_COPIES));
    EXPECT_EQ(ReadDword(kp->getLpbyte(), kcbDevCaps, kofsDevCapsCopies), kro.dwExpected);
  }
}

TEST_F(MSDeviceCapabilitiesListsTest, TheStapleRecordFollowsTheCurrentStapleValue) {
  Support(SettingIdentifier(DataModelIds::FEAT_DEVICE_STAPLE));
  SetCurrent(SettingIdentifier(DataModelIds::FEAT_DEVICE_STAPLE), DataModelIds::VAL_DEVICE_STAPLE_STAPLING_CAPABLE);
  m_apoCaps->UpdateCapabilities(GROUP_STAPLE);
  const ByteBuffer* kp = TA::Record(*m_apoCaps, GROUP_STAPLE);
  ASSERT_NE(kp, nullptr);
  // The capability field is 1 for a current value of stapling capable, with no finisher involved.
  EXPECT_EQ(ReadDword(kp->getLpbyte(), kcbStaple, kofsStapleCapability), 1u);
}

// A product whose capabilities say nothing of the device's stapling: the
// finishing feature gives the model the stapling of the installed output
// unit, and the staple record says what that unit can do; a product's own
// answer stays.
TEST_F(MSDeviceCapabilitiesListsTest, TheStapleRecordSaysWhatTheInstalledOutputUnitCanDo) {
  const struct {
    const char16_t* pszUnit;
    bool fProductAnswers;
    // Rows one and three have the same unit and differ only in the product's own answer, which
    // turns the expected 1 into 0. The catch tray gives 0 without such an answer.
    DWORD dwStaple;
  } kaCases[] = {
      {u"office-finisher", false, 1}, {u"offset-catch-tray", false, 0}, {u"office-finisher", true, 0}};
  for (const auto& kc : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(kc.pszUnit) +
                 (kc.fProductAnswers ? " with the product's answer" : ""));
    // Each row needs a new model, as the stapling value written for one row would pass for the
    // product's answer in the next. Tearing down first keeps the calls paired with the framework's
    // own SetUp before the loop and TearDown after it.
    TearDown();
    SetUp();
    const SettingIdentifier koStaple(DM::FEAT_DEVICE_STAPLE);
    // Set before the finishing feature runs, since that feature fills in the stapling just where
    // no answer exists yet.
    if (kc.fProductAnswers) SetCurrent(koStaple, DM::VAL_DEVICE_STAPLE_NOT_STAPLING_CAPABLE);
    SetCurrent(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                 DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL),
               Keyword(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, kc.pszUnit));
    FinishingVerticalFeature oFinishing;
    // Derives the stapling from the installed output unit and puts it into the model. It has to
    // come after the unit is set and before the staple record is built from the model.
    oFinishing.UpdateCurrentSettings(*m_apoModel);
    m_apoCaps->UpdateCapabilities(GROUP_STAPLE);
    const ByteBuffer* kp = TA::Record(*m_apoCaps, GROUP_STAPLE);
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(ReadDword(kp->getLpbyte(), kcbStaple, kofsStapleCapability), kc.dwStaple);
  }
}

}  // namespace
