// Identifiers as values: kinds, ordering across kinds, wildcards, checksums,
// debug names and their "UNKNOWN!" reports.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "AttributeIdPointerEqualToComparator.h"
#include "AttributeIdPointerLessThanComparator.h"
#include "AttributeValue.h"
#include "CapabilityId.h"
#include "CoreDllPerThreadStorage.h"
#include "DataModelIds.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "ListOfValuesItemId.h"
#include "RecordedReports.h"
#include "ValueId.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

// Builds feature, capability, list-item and value identifiers from numbers or names and checks how
// they compare, print, hash and allocate. The tests mostly work on plain numbers; the last one
// goes through the name look-ups and compares them with the existence checks and name
// constructors. Wrong numbers do not stop a decoder or the FeatureId constructor: they leave a
// recorded report, which the tests count with CountReports. Reports pile up within a test, so the
// order of calls matters, and the loops over tables that expect exact counts clear them first.
// Comparison is checked at two levels, the typed operators within one class and the virtual
// IsEqual and LessThan across classes.
class IdentifierTest : public RecordingTest {};

TEST_F(IdentifierTest, SyntaxAndKindNamesAndTheirUnknownReports) {
  // One number is decoded twice, once as a value syntax and once as an identifier kind. The two
  // enums are unrelated, so a number may be known to one and not to the other, as 5 is.
  struct Case {
    int32_t number;
    const char16_t* syntax;
    const char16_t* kind;
  };
  const Case cases[] = {{0, u"UNKNOWN!", u"UNKNOWN!"},         {1, u"AVTE_UNSPECIFIED", u"Feature"},
                        {2, u"AVTE_OPTION", u"Capability"},     {3, u"AVTE_INTEGER", u"ItemId"},
                        {4, u"AVTE_DIMENSION", u"ValueId"},     {5, u"AVTE_STRING", u"UNKNOWN!"},
                        {12, u"AVTE_LISTOFATTRIBUTES", u"UNKNOWN!"}, {14, u"AVTE_DATETIME", u"UNKNOWN!"},
                        {15, u"UNKNOWN!", u"UNKNOWN!"}};
  // Each "UNKNOWN!" in the table costs one report. Numbers 0 and 15 are unknown to both decoders
  // and give two each; 5, 12 and 14 are unknown only as kinds and give one each, so the sum is 7.
  // A row added to the table adjusts the sum by itself.
  size_t expectedReports = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Str(AttributeValue::GetDebugDisplayString(static_cast<AttributeValue::AttributeValueEnum>(c.number))), c.syntax);
    EXPECT_EQ(Str(AttributeId::GetDebugDisplayString(static_cast<AttributeId::AttributeIdEnum>(c.number))), c.kind);
    expectedReports += (std::u16string(c.syntax) == u"UNKNOWN!") + (std::u16string(c.kind) == u"UNKNOWN!");
  }
  EXPECT_EQ(CountReports(u"X_UNREACHABLE...() Failure!"), expectedReports);
  // The total alone would not show which decoder reported what. These two lines tie one report to
  // the syntax decoder at 15 and one to the kind decoder at 0, with the number in decimal and hex.
  EXPECT_EQ(CountReports(u"Unrecognized AttributeValueEnumType of 15 (0xf)."), 1u);
  EXPECT_EQ(CountReports(u"Unrecognized AttributeIdEnumType of 0 (0x0)."), 1u);
}

TEST_F(IdentifierTest, ListItemsCompareByIndexUnsignedAndSortBetweenCapabilitiesAndValues) {
  // 2147483648 is 2 to the 31st, which turns negative in a signed 32-bit integer. A signed
  // comparison would put it before 1 and fail the LessThan check below.
  const ListOfValuesItemId zero(0), one(1), big(2147483648u);
  EXPECT_FALSE(zero.IsEqual(one));
  EXPECT_TRUE(zero.LessThan(one));
  EXPECT_TRUE(one.LessThan(big));
  // The results fit an index shifted left by 12 bits in 32-bit arithmetic: 1 gives 4096, while
  // 1048576, which is 2 to the 20th, is shifted out completely and gives 0. Different indexes can
  // therefore share a checksum, so it cannot stand in for equality.
  EXPECT_EQ(one.GetValueForChecksum(), 4096u);
  EXPECT_EQ(ListOfValuesItemId(1048576).GetValueForChecksum(), 0u);
  EXPECT_EQ(Str(one.GetDumpDisplayString(true)), u"ListOfValuesItemId 1");
  EXPECT_EQ(Str(one.GetAsQtsyString()), u"value");

  // The feature and the capability are built on the same feature number, and the list item's index
  // is 0, so sorting by number alone would not give the order expected below.
  const FeatureId feature(DM::FEAT_MS_ORIENTATION);
  const CapabilityId capability(DM::FEAT_MS_ORIENTATION, DM::CAPTYPE_INT_RANGE);
  const ValueId value(static_cast<DM::tagValueEnum>(3));
  // Whatever the numbers, kinds order feature < capability < item < value.
  const AttributeId* ordered[] = {&feature, &capability, &zero, &value};
  // All 16 ordered pairs are tried, each identifier against itself included. That shows LessThan
  // is false on the diagonal and true in only one direction elsewhere, which a sorted container
  // relies on.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      SCOPED_TRACE(testing::Message() << i << " vs " << j);
      EXPECT_EQ(ordered[i]->LessThan(*ordered[j]), i < j);
      EXPECT_EQ(ordered[i]->IsEqual(*ordered[j]), i == j);
    }
  }
}

// The operators compare numbers within a class; the pointer functors go
// through IsEqual and LessThan, so kinds never compare equal.
TEST_F(IdentifierTest, OperatorsCompareNumbersAndPointerFunctorsKeepKindsApart) {
  // Two separate objects with the same number: equality has to come from the number, not from the
  // address. The set further down uses the pair again as a duplicate.
  const FeatureId koCopies(DM::FEAT_COPIES), koCopies2(DM::FEAT_COPIES);
  const FeatureId koOther(DM::FEAT_COPIES_SELECTION);
  EXPECT_TRUE(koCopies == koCopies2);
  EXPECT_FALSE(koCopies == koOther);
  EXPECT_TRUE(koCopies < koOther);
  EXPECT_FALSE(koOther < koCopies);
  const CapabilityId koA(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE);
  const CapabilityId koB(DM::FEAT_COPIES, DM::CAPTYPE_SUPPORTED_VALUES);
  const CapabilityId koC(DM::FEAT_COPIES_SELECTION, DM::CAPTYPE_ANY);
  EXPECT_TRUE(koA == CapabilityId(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE));
  EXPECT_FALSE(koA == koB);
  // Within one feature the capability type decides. The expected result is taken from the enum
  // constants themselves, so the check does not depend on which of the two is numbered lower.
  EXPECT_EQ(koA < koB, DM::CAPTYPE_INT_RANGE < DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_TRUE(koB < koC);
  // A default-made item has index 0. 4294967295 is the largest 32-bit index and would read as -1
  // if signed, so both the operator and LessThan must compare unsigned to place it after 1.
  const ListOfValuesItemId koFirst, koOne(1), koLast(4294967295u);
  EXPECT_EQ(koFirst.GetItemIndex(), 0u);
  EXPECT_EQ(koFirst.GetAttributeIdType(), AttributeId::AIDTE_LISTOFVALUESITEM);
  EXPECT_TRUE(koOne < koLast);
  EXPECT_TRUE(koOne.LessThan(koLast));
  EXPECT_TRUE(koOne == ListOfValuesItemId(1));

  const ValueId koValue(static_cast<DM::tagValueEnum>(43));
  const AttributeIdPointerEqualToComparator equal;
  const AttributeIdPointerLessThanComparator less;
  EXPECT_TRUE(equal(&koCopies, &koCopies2));
  // Asked in both directions, because the answer must not depend on which operand comes first.
  EXPECT_FALSE(equal(&koCopies, &koValue));
  EXPECT_FALSE(equal(&koValue, &koCopies));
  // Across kinds: features, capabilities, list items, values.
  std::set<const AttributeId*, AttributeIdPointerLessThanComparator> set{&koValue, &koLast, &koA, &koOther,
                                                                           &koCopies, &koCopies2};
  // Six pointers go in and five come out: koCopies2 is equivalent to koCopies, and std::set keeps
  // the one inserted first. The vectors compare addresses, so koCopies must stay ahead of
  // koCopies2 in the set's initializer.
  const std::vector<const AttributeId*> kvExpected{&koCopies, &koOther, &koA, &koLast, &koValue};
  EXPECT_EQ(std::vector<const AttributeId*>(set.begin(), set.end()), kvExpected);
  EXPECT_TRUE(less(&koCopies, &koValue));
  EXPECT_FALSE(less(&koValue, &koCopies));
}

TEST_F(IdentifierTest, ResolvingASpecificItemTakesTheHeldIndexOnlyForAListItem) {
  // The held item is passed as its owning pointer, so the call can take it over. A feature returns
  // an equal identifier and leaves the pointer filled; a list item empties it.
  OdqUniquePtr<ListOfValuesItemId> held(new ListOfValuesItemId(7));
  const FeatureId feature(DM::FEAT_ADJUST_BW_DARKNESS_MODE);
  OdqUniquePtr<AttributeId> copy = feature.ResolveToSpecificAttributeId(held);
  EXPECT_TRUE(copy->IsEqual(feature));
  // The next step needs the held item, so the test stops here if the feature call has taken it.
  ASSERT_TRUE(held);
  // The item asked has index 0 but the result has index 7: the held index replaces its own, and
  // the emptied pointer below shows that ownership moved.
  OdqUniquePtr<AttributeId> item = ListOfValuesItemId(0).ResolveToSpecificAttributeId(held);
  EXPECT_TRUE(item->IsEqual(ListOfValuesItemId(7)));
  EXPECT_FALSE(held);
}

TEST_F(IdentifierTest, FeatureNumbersOutsideTheRangeAreReportedAndKept) {
  // 4999 is the last number accepted without a report. The zero count is checked before 5000 is
  // tried, since that adds a report with the same words.
  EXPECT_EQ(FeatureId(DM::FEAT_LAST_DYNAMIC_ENUM_VALUE).GetFeatureEnum(), 4999);
  EXPECT_EQ(CountReports(u"appears to be out of range"), 0u);
  EXPECT_EQ(FeatureId(static_cast<DM::tagFeatureEnum>(5000)).GetFeatureEnum(), 5000);
  EXPECT_EQ(CountReports(u"The enum value used to construct this FeatureId (5000) appears to be out of range (1 - 4999; "
                         u"FEATURE_ENUMS_BASE+1 - FEAT_LAST_DYNAMIC_ENUM_VALUE)."),
            1u);
  // The base constant is 0, one below the lowest accepted number. As with 5000, the constructor
  // reports it but still keeps the number, so callers get back what they passed in.
  const FeatureId zero(DM::FEATURE_ENUMS_BASE);
  EXPECT_EQ(zero.GetFeatureEnum(), 0);
  EXPECT_EQ(CountReports(u"The enum value used to construct this FeatureId (0)"), 1u);
}

TEST_F(IdentifierTest, FeatureWildcardsAndDynamicNumbers) {
  // A default-made FeatureId is the wildcard, with number 1. It has a word for dumps, 'any', but
  // no unique name, so GetUniqueName throws.
  const FeatureId any;
  const FeatureId media(DM::FEAT_MEDIA);
  EXPECT_TRUE(any.IsWildcard());
  EXPECT_EQ(Str(any.GetDumpDisplayString(false)), u"Feat=1 (0x1)");
  EXPECT_EQ(Str(any.GetDumpDisplayString(true)), u"Feat='any' 1 (0x1)");
  EXPECT_EQ(Str(FeatureId(DM::FEAT_JOB).GetDumpDisplayString(true)), u"Feat='job-level' 2 (0x2)");
  EXPECT_THROW(any.GetUniqueName(), ExceptionUnknownKeyRequest);
  EXPECT_TRUE(any.IsEqualWithWildcards(media));
  EXPECT_TRUE(media.IsEqualWithWildcards(any));
  // Here a wildcard counts only as the argument. A specific feature matches the wildcard passed to
  // it, but the wildcard does not match a specific feature; the two-sided check above accepts both
  // directions.
  EXPECT_TRUE(media.IsEqualWithWildcardsOnlyOnRight(any));
  EXPECT_FALSE(any.IsEqualWithWildcardsOnlyOnRight(media));
  // Both sides of the boundary between built-in and run-time numbers are tested, then 2000 as a
  // number further on.
  EXPECT_FALSE(FeatureId(DM::FEAT_LAST_BUILT_IN_PUBLIC_ENUM_VALUE).IsDynamicallyGeneratedAttributeId());
  EXPECT_TRUE(FeatureId(DM::FEAT_FIRST_DYNAMIC_ENUM_VALUE).IsDynamicallyGeneratedAttributeId());
  EXPECT_TRUE(FeatureId(static_cast<DM::tagFeatureEnum>(2000)).IsDynamicallyGeneratedAttributeId());
  EXPECT_EQ(Str(FeatureId::GetFeatureEnumDumpString(media.GetFeatureEnum(), true)), u"");
  EXPECT_EQ(FeatureId::GetFeatureEnumFromSymbolString(CXString(u"FEAT_MEDIA"), true), 0);
}

// Each decoder: two listed values give their names, one unlisted value is
// reported with the decoder's own words and gives "UNKNOWN!".
TEST_F(IdentifierTest, ThePolicyDecodersNameListedValuesAndReportOthers) {
  struct Case {
    // The decoders take different enum types. This common signature with a plain integer lets one
    // table and one loop drive them all.
    CXString (*decode)(int32_t);
    int32_t first;
    const char16_t* firstName;
    int32_t last;
    const char16_t* lastName;
    // In each row this number lies directly beside the listed ones, one above the last or one
    // below the first, so a decoder whose range is off by one is caught.
    int32_t unlisted;
    const char16_t* report;
  };
// Wraps a decoder in a lambda that casts the integer to the decoder's own enum. The lambda must
// stay without captures, or it would not convert to the function pointer in Case.
#define D(F, E) [](int32_t n) { return FeatureId::F(static_cast<DM::E>(n)); }
  const Case cases[] = {
      {D(GetDebugDisplayStringForMode, DataModelModeEnum), 1, u"DM_MODE_DOCUMENT", 3, u"DM_MODE_DOC_AND_DEVICE", 4,
       u"Unrecognized DataModelModeEnum value of 4 (0x4). You may need to update GetDebugDisplayStringForMode() with a recently added enum value."},
      {D(GetDebugDisplayStringForCapabilitySource, CapabilitySourceEnum), 110, u"E_CAPSOURCE_DEVICE", 111, u"E_CAPSOURCE_OTHER", 112,
       u"Unrecognized CapabilitySourceEnumType value of 112 (0x70). You may need to update GetDebugDisplayStringForCapabilitySource()"},
      {D(GetDebugDisplayStringForQtsyDefinedFlag, QtsyDefinedFlagEnum), 161, u"E_IS_QTSY_DEFINED", 162, u"E_NOT_QTSY_DEFINED", 160,
       u"Unrecognized QtsyDefinedFlagEnumType value of 160"},
      {D(GetDebugDisplayStringForRequired, RequiredPolicyEnum), 21, u"E_REQUIRED_ALWAYS", 23, u"E_REQUIRED_MAYBE", 24,
       u"Unrecognized RequiredPolicyEnumType value of 24"},
      {D(GetDebugDisplayStringForMutability, ImmutablePolicyEnum), 11, u"E_IMMUTABLE_NEVER", 13, u"E_IMMUTABLE_MAYBE", 10,
       u"update GetDebugDisplayStringForMutability()"},
      {D(GetDebugDisplayStringForStatus, StatusFlagEnum), 31, u"E_IS_STATUS", 32, u"E_NOT_STATUS", 33,
       u"Unrecognized StatusFlagEnumType value of 33"},
      {D(GetDebugDisplayStringForJtkfCapable, JtkfParticipationEnum), 41, u"E_Jtkf_NO_PARTICIPATION", 48,
       u"E_Jtkf_PRINT_EXPORT_AND_IMPORT", 49, u"Unrecognized JtkfParticipationEnumType value of 49"},
      {D(GetDebugDisplayStringForCodeDriven, CodeDrivenFlagEnum), 51, u"E_IS_CODE_DRIVEN", 52, u"E_NOT_CODE_DRIVEN", 50,
       u"Unrecognized CodeDrivenFlagEnumType value of 50"},
      {D(GetDebugDisplayStringForDevModeParticipation, DevmodeParticipationEnum), 61, u"E_DEVMODE_SAVE_AND_LOAD", 64,
       u"E_DEVMODE_LOAD_ONLY", 65, u"(0x41). You may need to update GetDebugDisplayStringForSaveInDevMode()"},
      {D(GetDebugDisplayStringForSavedSettingsParticipation, SavedSettingsParticipationEnum), 81,
       u"E_SAVED_SETTINGS_SAVE_AND_LOAD", 84, u"E_SAVED_SETTINGS_LOAD_ONLY", 85,
       u"Unrecognized SavedSettingsParticipationEnumType value of 85"},
      {D(GetDebugDisplayStringForDefaultSettingsParticipation, DefaultSettingsParticipationEnum), 91,
       u"E_DEFAULT_SETTINGS_SAVE_AND_LOAD", 94, u"E_DEFAULT_SETTINGS_LOAD_ONLY", 95,
       u"update GetDebugDisplayStringForDefaujltSettingsParticipation()"},
      {D(GetDebugDisplayStringForDriverDefaults, DriverDefaultsParticipationEnum), 171,
       u"E_DRIVER_DEFAULTS_FULL_PARTICIPATION", 172, u"E_DRIVER_DEFAULTS_NO_PARTICIPATION", 173,
       u"Unrecognized DriverDefaultsParticipationEnumType value of 173"},
      {D(GetDebugDisplayStringForStockListParticipate, StockListParticipateEnum), 181, u"E_STOCK_LIST_NO_PARTICIPATION",
       186, u"E_STOCK_LIST_ANY_IF_PARENT_OR_PRINTER", 187, u"Unrecognized StockListParticipateEnumType value of 187"},
      {D(GetDebugDisplayStringForValidateCapabilities, CapabilitiesValidationPolicyEnum), 191,
       u"E_CAPABILITIES_NOT_VALIDATED", 195, u"E_CAPABILITIES_ALL_BUT_VALUE_VALIDATED", 196,
       u"Unrecognized CapabilitiesValidationPolicyEnumType value of 196"},
      {D(GetDebugDisplayStringForKindOfFeature, StateOnlyFlagEnum), 101, u"E_NOT_STATE_ONLY", 102, u"E_IS_STATE_ONLY", 103,
       u"Unrecognized StateOnlyFlagEnumType value of 103"},
      {D(GetDebugDisplayStringForParentType, ParentTypeEnum), 131, u"E_NOT_A_PARENT", 134, u"E_QTSY_XXX_CONTEXT_PARENT", 130,
       u"Unrecognized ParentTypeEnumType value of 130 (0x82)"},
      {D(GetDebugDisplayStringForDefaultName, XxxDefaultFlagEnum), 221, u"E_DOES_NOT_HAVE_XXX_DEFAULT", 222,
       u"E_HAS_XXX_DEFAULT", 223, u"Unrecognized XxxDefaultFlagEnumType value of 223"},
  };
#undef D
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.firstName));
    // Drops the reports of the row before. Otherwise its one expected failure would break the zero
    // count checked after the two listed values.
    ClearReports();
    EXPECT_EQ(Str(c.decode(c.first)), c.firstName);
    EXPECT_EQ(Str(c.decode(c.last)), c.lastName);
    // Must come before the unlisted value is decoded, which is what adds a report.
    EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
    EXPECT_EQ(Str(c.decode(c.unlisted)), u"UNKNOWN!");
    EXPECT_EQ(CountReports(c.report), 1u);
  }
}

TEST_F(IdentifierTest, ValueWildcardChecksumAndDumpWithoutDictionary) {
  const ValueId any;
  const ValueId normal(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL);
  EXPECT_TRUE(any.IsWildcard());
  EXPECT_TRUE(any.ContainsWildcard());
  EXPECT_EQ(Str(any.GetAsQtsyString()), u"");
  EXPECT_TRUE(any.IsEqualWithWildcards(normal));
  EXPECT_TRUE(normal.IsEqualWithWildcards(any));
  // As with features, the one-sided check accepts the wildcard only as the argument, while the two
  // lines above accept it on either side.
  EXPECT_TRUE(normal.IsEqualWithWildcardsOnlyOnRight(any));
  EXPECT_FALSE(any.IsEqualWithWildcardsOnlyOnRight(normal));
  EXPECT_FALSE(ValueId(DM::VAL_LAST_BUILT_IN_ENUM_VALUE).IsDynamicallyGeneratedAttributeId());
  EXPECT_TRUE(ValueId(DM::VAL_FIRST_DYNAMIC_ENUM_VALUE).IsDynamicallyGeneratedAttributeId());
  // Below the run-time numbers the short dump needs no dictionary; above, the keyword is looked up.
  EXPECT_EQ(Str(ValueId(static_cast<DM::tagValueEnum>(99)).GetDumpDisplayString(false)), u"99 (0x63)");
  // 99999 lies in the run-time range, where even the short dump looks up a keyword. None is
  // registered for it, so the dump throws instead of falling back to the number.
  EXPECT_THROW(ValueId(static_cast<DM::tagValueEnum>(99999)).GetDumpDisplayString(false), ExceptionUnknownKeyRequest);
}

TEST_F(IdentifierTest, CapabilityWildcardsChecksumAndTypeWords) {
  const CapabilityId any;
  const CapabilityId range(DM::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE);
  // Only the feature half is a wildcard here. ContainsWildcard is true when one half is,
  // IsWildcard only when the whole identifier is, as for the default-made one.
  const CapabilityId anyFeatureRange(DM::FEAT_ANY, DM::CAPTYPE_INT_RANGE);
  EXPECT_TRUE(any.IsWildcard());
  EXPECT_TRUE(any.ContainsWildcard());
  EXPECT_FALSE(anyFeatureRange.IsWildcard());
  EXPECT_TRUE(anyFeatureRange.ContainsWildcard());
  // The capability type sits in the upper 16 bits and the feature number in the lower: 24002 *
  // 65536 + 121 = 1572995193. The static function must give the same figure without an object.
  EXPECT_EQ(range.GetValueForChecksum(), 1572995193u);
  EXPECT_EQ(CapabilityId::GetValueForChecksumStatic(DM::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE),
            1572995193u);
  EXPECT_TRUE(range.IsEqualWithWildcards(any));
  EXPECT_TRUE(any.IsEqualWithWildcards(range));
  EXPECT_TRUE(range.IsEqualWithWildcardsOnlyOnRight(any));
  EXPECT_FALSE(any.IsEqualWithWildcardsOnlyOnRight(range));
  const FeatureId sameFeature(DM::FEAT_ADJUST_CONTRAST);
  EXPECT_FALSE(range.IsEqual(sameFeature));
  // Capabilities sort after features, so this one is not less than the feature it is built on,
  // though both carry number 121.
  EXPECT_FALSE(range.LessThan(sameFeature));
  EXPECT_EQ(Str(range.GetDumpDisplayString(false)), u"Cap=121 (0x79) & CAPTYPE_INT_RANGE (24002 / 0x5dc2)");

  struct Case {
    DM::CapabilityTypeEnum type;
    // The word comes from the object, the name from the static decoder. Some types have a name but
    // no word, so the two columns are kept apart.
    const char16_t* word;
    const char16_t* name;
  };
  const Case cases[] = {{DM::CAPTYPE_ANY, u"any", u"CAPTYPE_ANY"},
                        {DM::CAPTYPE_USER_DEFINABLE, u"user-definable", u"CAPTYPE_USER_DEFINABLE"},
                        {DM::CAPTYPE_IS_SUPPORTED, u"is-supported", u"CAPTYPE_IS_SUPPORTED"},
                        {DM::CAPTYPE_LIST_OF_RANGES, u"list-of-ranges", u"CAPTYPE_LIST_OF_RANGES"},
                        {DM::CAPTYPE_FEATURE_STATE, u"UNKNOWN!", u"CAPTYPE_FEATURE_STATE"},
                        {DM::CAPTYPE_NO_MORE_ENUMS, u"UNKNOWN!", u"CAPTYPE_NO_MORE_ENUMS"},
                        {static_cast<DM::CapabilityTypeEnum>(24015), u"UNKNOWN!", u"UNKNOWN!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    ClearReports();
    EXPECT_EQ(Str(CapabilityId(DM::FEAT_ANY, c.type).GetCapabilityTypeString()), c.word);
    EXPECT_EQ(Str(CapabilityId::GetCapTypeDebugDisplayString(c.type)), c.name);
    // The expected count is 0, 1 or 2: CAPTYPE_FEATURE_STATE lacks only the word and gives one
    // report, while 24015 is unknown to both functions and gives two.
    EXPECT_EQ(CountReports(u"...() Failure!"),
              size_t(std::u16string(c.word) == u"UNKNOWN!") + size_t(std::u16string(c.name) == u"UNKNOWN!"));
  }
}

// A class that takes its memory from a pool of fixed-size blocks gets a
// block or std::bad_alloc, never a block too small for what it asked.
struct WiderValueId : ValueId {
  using ValueId::ValueId;
  // Makes the derived object larger than a ValueId, while it still inherits ValueId's operator
  // new.
  char achExtra[64] = {};
};

TEST_F(IdentifierTest, PooledNewGivesAWholeBlockOrThrows) {
  using Storage = CoreDllPerThreadStorage;
  for (int nPool = 0; nPool < Storage::POOL_COUNT; ++nPool) {
    SCOPED_TRACE(nPool);
    const auto ePool = static_cast<Storage::PoolEnum>(nPool);
    void* pvBlock = Storage::AllocateFromPool(ePool, 1);
    ASSERT_NE(pvBlock, nullptr);
    // The block goes back to the same pool with the size it was asked for, so the test leaves
    // nothing taken out.
    Storage::ReturnToPool(ePool, pvBlock, 1);
    // 2 to the 20th is 1048576 bytes, more than a block holds. The pool has to throw rather than
    // return null or a smaller block.
    EXPECT_THROW(Storage::AllocateFromPool(ePool, size_t(1) << 20), std::bad_alloc);
  }
  // The inherited operator new receives the size of the wider class. The exception comes before
  // the constructor runs, so there is nothing to free; the delete matters only if the allocation
  // succeeds. A plain ValueId must still be served afterwards.
  EXPECT_THROW(delete new WiderValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL), std::bad_alloc);
  ValueId* poPlain = new ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL);
  EXPECT_EQ(poPlain->GetValueEnum(), 7070);
  delete poPlain;
}

}  // namespace

namespace {

// One look-up answers what the existence check and the name constructor
// answer together; an unknown name leaves the identifier as it was.
TEST_F(IdentifierTest, FindByNameAgreesWithTheExistenceCheckAndTheNameConstructor) {
  struct Case {
    const char16_t* feature;
    const char16_t* capability;
    const char16_t* value;
    bool known;
  };
  const Case cases[] = {{u"sides", u"sides-supported", u"one-sided", true},
                        {u"no-such-feature", u"no-such-feature-supported", u"no-such-value", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.known ? "a known name" : "an unknown name");
    // Starts as the wildcard, so the unknown case can tell that a failed look-up wrote nothing
    // into it.
    FeatureId oFeature;
    ASSERT_EQ(FeatureId::FindFeatureId(CXString(c.feature), oFeature), c.known);
    EXPECT_EQ(FeatureId::DoesFeatureIdExist(CXString(c.feature)), c.known);
    CapabilityId oCapability;
    ASSERT_EQ(CapabilityId::FindCapabilityId(CXString(c.capability), oCapability), c.known);
    EXPECT_EQ(CapabilityId::DoesCapabilityIdExist(CXString(c.capability)), c.known);
    // Values are looked up under a feature. Using the known "sides" in both cases makes the
    // unknown case fail because of the value name, not the feature.
    const FeatureId koSides(CXString(u"sides"));
    ValueId oValue;
    ASSERT_EQ(ValueId::FindValueId(koSides, CXString(c.value), oValue), c.known);
    EXPECT_EQ(ValueId::DoesValueIdExist(koSides, CXString(c.value)), c.known);
    if (c.known) {
      EXPECT_EQ(oFeature.GetFeatureEnum(), FeatureId(CXString(c.feature)).GetFeatureEnum());
      EXPECT_EQ(oFeature.GetUniqueName().Compare(c.feature), 0);
      EXPECT_TRUE(oCapability == CapabilityId(CXString(c.capability)));
      EXPECT_EQ(oValue.GetValueEnum(), ValueId(koSides, CXString(c.value)).GetValueEnum());
    } else {
      // These are the states of default-made identifiers, so a look-up that returns false has left
      // its output argument alone.
      EXPECT_EQ(oFeature.GetFeatureEnum(), DM::FEAT_ANY);
      EXPECT_TRUE(oCapability.IsWildcard());
      EXPECT_EQ(oValue.GetValueEnum(), DM::VAL_UNSPECIFIED);
    }
  }
}

}  // namespace
