// What the named paper services declare to the capabilities, depending on
// what the device's own media collection holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "NamedPaperModelRig.h"

using namespace namedpapermodeltests;

namespace {

constexpr DM::tagValueEnum kCapsOrderedStock = DataModelIds::VAL_KVND_ORDERED_STOCK_6865;
constexpr DM::tagValueEnum kCapsStationeryPrePrinted = DataModelIds::VAL_STATIONERY_PRE_PRINTED_6834;
constexpr DM::tagValueEnum kCapsStationeryRecycled = DataModelIds::VAL_STATIONERY_RECYCLED_6839;

// The three places a paper lives: printer entries, user entries, the edit area.
SettingIdentifier CapsPrinterPapers() { return SettingIdentifier(NPV::kMediaColDatabase); }
SettingIdentifier CapsUserPapers() { return NamedPaperItem::GetListFeatureIdWithContext(true); }
SettingIdentifier CapsEditArea() { return SettingIdentifier(NPV::kNewEditNamedPaperCol); }

class NamedPaperCapabilitiesTest : public NamedPaperServicesTest {
 protected:
  bool Supported(const SettingIdentifier& kroParent, DM::tagFeatureEnum eFeature) {
    return Caps().IsSupported(kroParent, FeatureId(eFeature), true, true);
  }
  bool UserDefinable(const SettingIdentifier& kroParent, DM::tagFeatureEnum eFeature) {
    return Caps().AreUserDefinedValuesSupported(SettingIdentifier(kroParent, eFeature), true);
  }
  std::vector<int32_t> Offered(const SettingIdentifier& kroSetting) {
    std::vector<ValueId> v;
    Caps().GetSupportedValues(kroSetting, v);
    std::vector<int32_t> vi;
    for (const ValueId& kro : v) vi.push_back(kro.GetValueEnum());
    return vi;
  }
  static bool Has(const std::vector<int32_t>& krv, int32_t i) { return std::find(krv.begin(), krv.end(), i) != krv.end(); }
};

}  // namespace

TEST_F(NamedPaperCapabilitiesTest, WithoutMediaNothingIsDeclared) {
  PaperPrinter oPrinter;
  oPrinter.fMedia = false;
  Model(oPrinter);
  EXPECT_FALSE(Access::IsMediaSupported(Paper()));
  EXPECT_FALSE(Supported(SettingIdentifier(), NPV::kMediaColDatabase));
  EXPECT_FALSE(Supported(SettingIdentifier(), NPV::kUserPaperCol));
  EXPECT_FALSE(Supported(SettingIdentifier(), NPV::kNewEditNamedPaperCol));
  EXPECT_TRUE(Offered(SettingIdentifier(NPV::kActiveNamedPaperList)).empty());
}

TEST_F(NamedPaperCapabilitiesTest, APaperHoldsTheMembersTheDevicesMediaCollectionHolds) {
  const std::vector<DM::tagFeatureEnum> kvBase{NPV::kMediaKey, NPV::kMediaType, NPV::kMediaColor, NPV::kMediaSize,
                                               NPV::kMediaOrderCount};
  std::vector<DM::tagFeatureEnum> vFull = kvBase;
  for (DM::tagFeatureEnum e : {NPV::kMediaWeightMetric, NPV::kMediaInfo, NPV::kMediaCoating, NPV::kMediaPrePrinted,
                               NPV::kMediaRecycled, NPV::kMediaDescription, NPV::kMediaTooth})
    vFull.push_back(e);
  const struct {
    const char* pszCase;
    std::vector<DM::tagFeatureEnum> vMembers;
    bool fOptional;  // the optional members are there
  } kaCases[] = {{"base members", kvBase, false}, {"every member", vFull, true}};
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    PaperPrinter oPrinter;
    oPrinter.vMediaColMembers = kr.vMembers;
    Model(oPrinter);
    Paper();
    for (const SettingIdentifier& koPlace : {CapsPrinterPapers(), CapsUserPapers(), CapsEditArea()}) {
      SCOPED_TRACE(recordedreports::Narrow(recordedreports::Str(koPlace.GetDumpDisplayString())));
      const SettingIdentifier koMediaCol(koPlace, NPV::kMediaCol);
      for (DM::tagFeatureEnum e : {NPV::kMediaKey, NPV::kMediaSizeOption, NPV::kMediaSize, NPV::kMediaSizeUnits,
                                   NPV::kMediaColor, NPV::kMediaType, NPV::kMediaOrderCount})
        EXPECT_TRUE(Supported(koMediaCol, e)) << e;
      // Both weight features follow the weight, both coatings the coating.
      for (DM::tagFeatureEnum e : {NPV::kMediaWeightMetric, NPV::kMediaWeightOption, NPV::kMediaInfo,
                                   NPV::kMediaCoating, NPV::kMediaFrontCoating, NPV::kMediaBackCoating,
                                   NPV::kMediaPrePrinted, NPV::kMediaRecycled, NPV::kMediaDescription,
                                   NPV::kMediaTooth})
        EXPECT_EQ(Supported(koMediaCol, e), kr.fOptional) << e;
      EXPECT_FALSE(Supported(koMediaCol, NPV::kMediaGrain));
      EXPECT_TRUE(Supported(SettingIdentifier(koMediaCol, NPV::kMediaSize), NPV::kXDimension));
      const SettingIdentifier koEffective(koPlace, NPV::kEffectiveCol, NPV::kMediaCol);
      for (DM::tagFeatureEnum e : {NPV::kMediaSize, NPV::kMediaType, NPV::kMediaSizeOption, NPV::kMediaSizeUnits})
        EXPECT_TRUE(Supported(koEffective, e)) << e;
      EXPECT_EQ(Supported(koEffective, NPV::kMediaRecycled), kr.fOptional);
      EXPECT_TRUE(Supported(SettingIdentifier(koEffective, NPV::kMediaSize), NPV::kYDimension));
    }
    EXPECT_EQ(Supported(CapsEditArea(), NPV::kMediaInfoPriv), kr.fOptional);
    for (DM::tagFeatureEnum e : {NPV::kMedia, NPV::kUseMediaByName, NPV::kMediaSizeCustomWidth})
      EXPECT_TRUE(Supported(CapsEditArea(), e)) << e;
    EXPECT_FALSE(Supported(CapsUserPapers(), NPV::kUseMediaByName));

    const std::vector<int32_t> kvEffectiveTypes =
        Offered(SettingIdentifier(CapsUserPapers(), NPV::kEffectiveCol, NPV::kMediaCol, NPV::kMediaType));
    EXPECT_TRUE(Has(kvEffectiveTypes, kCapsOrderedStock));
    EXPECT_EQ(Has(kvEffectiveTypes, kCapsStationeryPrePrinted), kr.fOptional);
    EXPECT_EQ(Has(kvEffectiveTypes, kCapsStationeryRecycled), kr.fOptional);
    // Printer papers get no effective-type options of their own.
    EXPECT_FALSE(Has(Offered(SettingIdentifier(CapsPrinterPapers(), NPV::kEffectiveCol, NPV::kMediaCol, NPV::kMediaType)),
                     kCapsStationeryPrePrinted));
  }
}

TEST_F(NamedPaperCapabilitiesTest, WithThePaperCatalogNoOrderedStockIsOffered) {
  for (bool fCatalog : {false, true}) {
    SCOPED_TRACE(fCatalog ? "catalog" : "no catalog");
    PaperPrinter oPrinter;
    oPrinter.fPaperCatalog = fCatalog;
    Model(oPrinter);
    Paper();
    const std::vector<int32_t> kv =
        Offered(SettingIdentifier(CapsUserPapers(), NPV::kEffectiveCol, NPV::kMediaCol, NPV::kMediaType));
    EXPECT_EQ(Has(kv, kCapsOrderedStock), !fCatalog);
    EXPECT_EQ(kv.size(), fCatalog ? 12u : 13u);
  }
}

TEST_F(NamedPaperCapabilitiesTest, InventedNamesAndTypesAreAcceptedWhereTheDeviceAcceptsThem) {
  for (bool fUserTypes : {true, false}) {
    SCOPED_TRACE(fUserTypes ? "user-defined media types" : "offered media types only");
    PaperPrinter oPrinter;
    oPrinter.fUserDefinedMediaTypes = fUserTypes;
    oPrinter.vMediaColMembers.push_back(NPV::kMediaDescription);
    Model(oPrinter);
    Paper();
    for (const SettingIdentifier& koList : {CapsPrinterPapers(), CapsUserPapers()}) {
      const SettingIdentifier koMediaCol(koList, NPV::kMediaCol);
      for (DM::tagFeatureEnum e :
           {NPV::kMediaType, NPV::kMediaSizeOption, NPV::kMediaDescription, NPV::kMediaKey, NPV::kMediaColor})
        EXPECT_TRUE(UserDefinable(koMediaCol, e)) << e;
      EXPECT_TRUE(UserDefinable(SettingIdentifier(koList, NPV::kEffectiveCol, NPV::kMediaCol), NPV::kMediaType));
      EXPECT_TRUE(UserDefinable(koList, NPV::kMedia));
    }
    const SettingIdentifier koEditCol(CapsEditArea(), NPV::kMediaCol);
    EXPECT_TRUE(UserDefinable(koEditCol, NPV::kMediaType));
    EXPECT_TRUE(UserDefinable(koEditCol, NPV::kMediaKey));
    EXPECT_EQ(UserDefinable(koEditCol, NPV::kMediaColor), fUserTypes);
    const SettingIdentifier koEditEffective(CapsEditArea(), NPV::kEffectiveCol, NPV::kMediaCol);
    EXPECT_TRUE(UserDefinable(koEditEffective, NPV::kMediaSizeOption));
    EXPECT_EQ(UserDefinable(koEditEffective, NPV::kMediaType), fUserTypes);
    EXPECT_TRUE(UserDefinable(CapsEditArea(), NPV::kMediaOrMediaKeyName));
  }
}

TEST_F(NamedPaperCapabilitiesTest, UserPapersTakeTheDevicesWholeOrderCountSpanPrinterPapersTheirRecycledOptions) {
  PaperPrinter oPrinter;
  oPrinter.vOrderCounts = {RangeOfInteger(20, 30), RangeOfInteger(1, 10)};
  oPrinter.vMediaColMembers.push_back(NPV::kMediaRecycled);
  Model(oPrinter);
  Paper();
  for (const SettingIdentifier& koPlace : {CapsUserPapers(), CapsEditArea()}) {
    std::vector<RangeOfInteger> v;
    ASSERT_TRUE(Caps().GetListOfRanges(SettingIdentifier(koPlace, NPV::kMediaCol, NPV::kMediaOrderCount), v, true));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].GetLowerBound(), 1);
    EXPECT_EQ(v[0].GetUpperBound(), 30);
  }
  EXPECT_EQ(Offered(SettingIdentifier(CapsPrinterPapers(), NPV::kMediaCol, NPV::kMediaRecycled)),
            (std::vector<int32_t>{6910, 6911}));
}
