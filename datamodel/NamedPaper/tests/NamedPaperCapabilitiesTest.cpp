// What the named paper services declare to the capabilities, depending on
// what the device's own media collection holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "NamedPaperModelRig.h"

using namespace namedpapermodeltests;

namespace {

// The three places a paper lives: printer entries, user entries, the edit area.
SettingIdentifier CapsPrinterPapers() { return SettingIdentifier(DM::FEAT_MEDIA_COL_DATABASE); }
// The argument true picks the user list's path, so a setting built under it belongs to user papers
// and not to printer papers.
SettingIdentifier CapsUserPapers() { return NamedPaperItem::GetListFeatureIdWithContext(true); }
SettingIdentifier CapsEditArea() { return SettingIdentifier(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL); }

// Asks the capabilities directly, by path, so each test can compare the three places without
// writing a paper to any of them.
class NamedPaperCapabilitiesTest : public NamedPaperServicesTest {
 protected:
  bool Supported(const SettingIdentifier& kroParent, DM::tagFeatureEnum eFeature) {
    return Caps().IsSupported(kroParent, FeatureId(eFeature), true, true);
  }
  // Unlike Supported, which passes parent and feature apart, this query needs the feature already
  // joined to its parent's path.
  bool UserDefinable(const SettingIdentifier& kroParent, DM::tagFeatureEnum eFeature) {
    return Caps().AreUserDefinedValuesSupported(SettingIdentifier(kroParent, eFeature), true);
  }
  // Enum numbers are returned instead of ValueIds so that whole lists can be compared with plain
  // integers. A setting for which the query adds no values gives an empty vector.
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

// The device has no media collection at all here. The places papers live in must then be
// undeclared themselves, not merely be empty of members, and the choice of the active list must
// offer no value.
TEST_F(NamedPaperCapabilitiesTest, WithoutMediaNothingIsDeclared) {
  PaperPrinter oPrinter;
  oPrinter.fMedia = false;
  Model(oPrinter);
  EXPECT_FALSE(Access::IsMediaSupported(Paper()));
  EXPECT_FALSE(Supported(SettingIdentifier(), DM::FEAT_MEDIA_COL_DATABASE));
  EXPECT_FALSE(Supported(SettingIdentifier(), DM::FEAT_USER_PAPER_COL));
  EXPECT_FALSE(Supported(SettingIdentifier(), DM::FEAT_NEW_EDIT_NAMED_PAPER_COL));
  EXPECT_TRUE(Offered(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST)).empty());
}

TEST_F(NamedPaperCapabilitiesTest, APaperHoldsTheMembersTheDevicesMediaCollectionHolds) {
  // These five members are in both cases. The size option and the size units are not among them,
  // yet they are expected below, so a device that holds only the size must still get them.
  const std::vector<DM::tagFeatureEnum> kvBase{DM::FEAT_MEDIA_KEY, DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_COLOR,
                                               DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_ORDER_COUNT};
  std::vector<DM::tagFeatureEnum> vFull = kvBase;
  for (DM::tagFeatureEnum e : {DM::FEAT_MEDIA_WEIGHT_METRIC, DM::FEAT_MEDIA_INFO, DM::FEAT_MEDIA_COATING,
                               DM::FEAT_MEDIA_PRE_PRINTED, DM::FEAT_MEDIA_RECYCLED,
                               DM::FEAT_MEDIA_DESCRIPTION, DM::FEAT_MEDIA_TOOTH})
    vFull.push_back(e);
  // The two cases differ only in the optional members. fOptional is the expected answer for
  // whatever depends on them, so one loop body checks both the presence and the absence.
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
    // The returned object is not needed here. The call comes after Model, so that the paper
    // services exist for this printer before the capabilities are questioned.
    Paper();
    // The same expectations run for all three places. A member declared for the lists but
    // forgotten for the edit area, or the other way round, fails with the place's path in the
    // trace.
    for (const SettingIdentifier& koPlace : {CapsPrinterPapers(), CapsUserPapers(), CapsEditArea()}) {
      SCOPED_TRACE(recordedreports::Narrow(recordedreports::Str(koPlace.GetDumpDisplayString())));
      const SettingIdentifier koMediaCol(koPlace, DM::FEAT_MEDIA_COL);
      // These hold in both cases. A member that starts to depend on an optional device member has
      // to move to the second loop, where kr.fOptional decides.
      for (DM::tagFeatureEnum e : {DM::FEAT_MEDIA_KEY, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_SIZE,
                                   DM::FEAT_MEDIA_SIZE_UNITS, DM::FEAT_MEDIA_COLOR, DM::FEAT_MEDIA_TYPE,
                                   DM::FEAT_MEDIA_ORDER_COUNT})
        EXPECT_TRUE(Supported(koMediaCol, e)) << e;
      // Both weight features follow the weight, both coatings the coating.
      for (DM::tagFeatureEnum e :
           {DM::FEAT_MEDIA_WEIGHT_METRIC, DM::FEAT_MEDIA_WEIGHT_OPTION, DM::FEAT_MEDIA_INFO,
            DM::FEAT_MEDIA_COATING, DM::FEAT_MEDIA_FRONT_COATING, DM::FEAT_MEDIA_BACK_COATING,
            DM::FEAT_MEDIA_PRE_PRINTED, DM::FEAT_MEDIA_RECYCLED, DM::FEAT_MEDIA_DESCRIPTION,
            DM::FEAT_MEDIA_TOOTH})
        EXPECT_EQ(Supported(koMediaCol, e), kr.fOptional) << e;
      // Grain is in neither member list above, so it must stay undeclared even in the case called
      // "every member". This catches code that declares members without asking the device.
      EXPECT_FALSE(Supported(koMediaCol, DM::FEAT_MEDIA_GRAIN));
      EXPECT_TRUE(Supported(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_SIZE), DM::FEAT_X_DIMENSION));
      // The effective collection nests a second media collection below the place. It is a path of
      // its own, so its members and the dimensions below its size have to be declared separately
      // from those of koMediaCol.
      const SettingIdentifier koEffective(koPlace, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
      for (DM::tagFeatureEnum e : {DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_SIZE_OPTION,
                                   DM::FEAT_MEDIA_SIZE_UNITS})
        EXPECT_TRUE(Supported(koEffective, e)) << e;
      EXPECT_EQ(Supported(koEffective, DM::FEAT_MEDIA_RECYCLED), kr.fOptional);
      EXPECT_TRUE(Supported(SettingIdentifier(koEffective, DM::FEAT_MEDIA_SIZE), DM::FEAT_Y_DIMENSION));
    }
    // The private media info is asked of the edit area only, and it follows the optional members
    // there.
    EXPECT_EQ(Supported(CapsEditArea(), DM::FEAT_MEDIA_INFO_PRIV), kr.fOptional);
    for (DM::tagFeatureEnum e :
         {DM::FEAT_MEDIA, DM::FEAT_USE_MEDIA_BY_NAME, DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH})
      EXPECT_TRUE(Supported(CapsEditArea(), e)) << e;
    // Use by name belongs to the edit area. A user paper must not declare it, although the loop
    // just above expects it there.
    EXPECT_FALSE(Supported(CapsUserPapers(), DM::FEAT_USE_MEDIA_BY_NAME));

    // The offered effective types follow the members too: pre-printed and recycled stationery
    // appear only with the optional members, while ordered stock appears in both cases.
    const std::vector<int32_t> kvEffectiveTypes = Offered(SettingIdentifier(
        CapsUserPapers(), DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE));
    EXPECT_TRUE(Has(kvEffectiveTypes, DM::VAL_MEDIA_TYPE_ORDERED_STOCK));
    EXPECT_EQ(Has(kvEffectiveTypes, DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED), kr.fOptional);
    EXPECT_EQ(Has(kvEffectiveTypes, DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED), kr.fOptional);
    // Printer papers get no effective-type options of their own.
    EXPECT_FALSE(Has(Offered(SettingIdentifier(CapsPrinterPapers(), DM::FEAT_EFFECTIVE_COL,
                                               DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE)),
                     DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED));
  }
}

// The catalog switch is the only difference between the two runs, so a change in the offered types
// can come from nothing else.
TEST_F(NamedPaperCapabilitiesTest, WithThePaperCatalogNoOrderedStockIsOffered) {
  for (bool fCatalog : {false, true}) {
    SCOPED_TRACE(fCatalog ? "catalog" : "no catalog");
    PaperPrinter oPrinter;
    oPrinter.fPaperCatalog = fCatalog;
    Model(oPrinter);
    Paper();
    const std::vector<int32_t> kv = Offered(SettingIdentifier(CapsUserPapers(), DM::FEAT_EFFECTIVE_COL,
                                                              DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE));
    // Ordered stock is the one value that goes: 13 types without the catalog, 12 with it. The size
    // check catches a catalog that drops or adds some other type as well.
    EXPECT_EQ(Has(kv, DM::VAL_MEDIA_TYPE_ORDERED_STOCK), !fCatalog);
    EXPECT_EQ(kv.size(), fCatalog ? 12u : 13u);
  }
}

TEST_F(NamedPaperCapabilitiesTest, InventedNamesAndTypesAreAcceptedWhereTheDeviceAcceptsThem) {
  for (bool fUserTypes : {true, false}) {
    SCOPED_TRACE(fUserTypes ? "user-defined media types" : "offered media types only");
    PaperPrinter oPrinter;
    oPrinter.fUserDefinedMediaTypes = fUserTypes;
    // The description is pushed so that the device holds it, since the loop over both lists
    // expects invented descriptions to be accepted.
    oPrinter.vMediaColMembers.push_back(DM::FEAT_MEDIA_DESCRIPTION);
    Model(oPrinter);
    Paper();
    // Both lists accept invented values whatever fUserTypes says, so these checks are plain
    // EXPECT_TRUE in both runs. Only the edit area below follows the device in some of its
    // features.
    for (const SettingIdentifier& koList : {CapsPrinterPapers(), CapsUserPapers()}) {
      const SettingIdentifier koMediaCol(koList, DM::FEAT_MEDIA_COL);
      for (DM::tagFeatureEnum e : {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_SIZE_OPTION,
                                   DM::FEAT_MEDIA_DESCRIPTION, DM::FEAT_MEDIA_KEY, DM::FEAT_MEDIA_COLOR})
        EXPECT_TRUE(UserDefinable(koMediaCol, e)) << e;
      EXPECT_TRUE(UserDefinable(SettingIdentifier(koList, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
                                DM::FEAT_MEDIA_TYPE));
      EXPECT_TRUE(UserDefinable(koList, DM::FEAT_MEDIA));
    }
    const SettingIdentifier koEditCol(CapsEditArea(), DM::FEAT_MEDIA_COL);
    EXPECT_TRUE(UserDefinable(koEditCol, DM::FEAT_MEDIA_TYPE));
    EXPECT_TRUE(UserDefinable(koEditCol, DM::FEAT_MEDIA_KEY));
    // In the edit area the colour follows the device's switch for user-defined types, while the
    // type and the key just above are open in both runs.
    EXPECT_EQ(UserDefinable(koEditCol, DM::FEAT_MEDIA_COLOR), fUserTypes);
    const SettingIdentifier koEditEffective(CapsEditArea(), DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
    EXPECT_TRUE(UserDefinable(koEditEffective, DM::FEAT_MEDIA_SIZE_OPTION));
    // The type differs between the two collections of the edit area: in the plain one it is open
    // in both runs, in the effective one only when the device takes user-defined types.
    EXPECT_EQ(UserDefinable(koEditEffective, DM::FEAT_MEDIA_TYPE), fUserTypes);
    EXPECT_TRUE(UserDefinable(CapsEditArea(), DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME));
  }
}

TEST_F(NamedPaperCapabilitiesTest, UserPapersTakeTheDevicesWholeOrderCountSpanPrinterPapersTheirRecycledOptions) {
  PaperPrinter oPrinter;
  // The ranges are given out of order and with a gap. The expected result is one range from the
  // lowest bound, 1, to the highest, 30, so the counts 11 to 19 fall inside it although the device
  // names them in neither range.
  oPrinter.vOrderCounts = {RangeOfInteger(20, 30), RangeOfInteger(1, 10)};
  oPrinter.vMediaColMembers.push_back(DM::FEAT_MEDIA_RECYCLED);
  Model(oPrinter);
  Paper();
  for (const SettingIdentifier& koPlace : {CapsUserPapers(), CapsEditArea()}) {
    std::vector<RangeOfInteger> v;
    ASSERT_TRUE(Caps().GetListOfRanges(
        SettingIdentifier(koPlace, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT), v, true));
    // An assertion that stops the test is needed here, because v[0] is read next and would be out
    // of bounds in an empty vector.
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].GetLowerBound(), 1);
    EXPECT_EQ(v[0].GetUpperBound(), 30);
  }
  // The recycled options are asked of the printer papers only. The comparison is exact, so an
  // added value, a lost one or another order fails.
  EXPECT_EQ(Offered(SettingIdentifier(CapsPrinterPapers(), DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_RECYCLED)),
            (std::vector<int32_t>{6910, 6911}));
}
