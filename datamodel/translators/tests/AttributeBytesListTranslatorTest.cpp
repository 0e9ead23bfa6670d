// The export of a settings instance as an attribute-bytes list: the shape of
// the list, the unspecified-attribute policies, run-time features and values
// by name, secrets under stored purposes, and values without a form.
#include <gtest/gtest.h>

#include <string>

#include "../../datamodeldll/tests/SettingsTestSupport.h"
#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "AllFeaturesAttributeFilter.h"
#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewFeatureId.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesRawListIterator.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "AttributeFilterCreator.h"
#include "BooleanValue.h"
#include "BytesValue.h"
#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "OptionValue.h"
#include "PageSizeValue.h"
#include "QtsySyntax.h"
#include "StringValue.h"
#include "TestIds.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace attributebyteslisttranslatortest {

using namespace settingstests;
using namespace recordedreports;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::F;

namespace {

// Condition text of the check the export reports when the root list holds attributes but none of
// them is specified. The tests count it: 0 for an empty instance or one with a specified setting,
// 1 for a root holding nothing but an unspecified copies.
constexpr const char16_t* kCheck = u"((kroAttributes.GetSize() == 0) || fListContainsSpecifiedChildren)";

// Sets the flag explicitly in both directions, so the tests don't lean on whatever state a new
// IntegerValue starts in.
OdqUniquePtr<AttributeValue> Int(int i, bool fSpecified = true) {
  OdqUniquePtr<AttributeValue> apo(new IntegerValue(i));
  apo->SetIsSpecified(fSpecified);
  return apo;
}

// The records as text, in the lists' own order: id, then "=" and the value,
// "~" for unspecified, a list as "{kind}[...]".
std::u16string Describe(const AttributeBytesRawList& kroList) {
  // One string per list: a nested call builds its own, so the separators of an inner list don't
  // depend on what was written before it outside.
  std::u16string s;
  // The loop has no increment because GetNextAttributeBytes moves the iterator on. It must be
  // called once per pass; a second call would skip a record.
  for (auto apoIt = kroList.GetIterator(); kroList.IsValid(*apoIt);) {
    const AttributeBytes oRecord = kroList.GetNextAttributeBytes(*apoIt);
    // The separator goes before a record rather than after it, so the first record of a list has
    // none and an empty list gives an empty string.
    if (!s.empty()) s += u";";
    // Used twice: for the record's own identifier and for the value of an option, which is itself
    // an identifier. Thus F151=(V7070) takes F151 from the first use and V7070 from the second.
    // Built-in identifiers print as numbers, run-time ones as names behind NF: or NV:.
    const auto Id = [](const AttributeBytesId& kro) -> std::u16string {
      switch (kro.GetAttributeBytesIdType()) {
        case AttributeBytesId::ABIDE_FEATURE:
          return u"F" + Str(CXString::FormatString(
                            u"%ld", static_cast<const AttributeBytesFeatureId&>(kro).GetFeatureId()));
        case AttributeBytesId::ABIDE_NEWFEATURE:
          return u"NF:" + Str(static_cast<const AttributeBytesNewFeatureId&>(kro).GetNewFeatureId());
        case AttributeBytesId::ABIDE_VALUE:
          return u"V" + Str(CXString::FormatString(
                            u"%ld", static_cast<const AttributeBytesValueId&>(kro).GetValueId()));
        case AttributeBytesId::ABIDE_NEWVALUE:
          return u"NV:" + Str(static_cast<const AttributeBytesNewValueId&>(kro).GetNewValueId());
        case AttributeBytesId::ABIDE_LISTOFVALUESITEM:
          return u"I" +
                 Str(CXString::FormatString(
                     u"%ld", static_cast<const AttributeBytesListOfValuesItemId&>(kro).GetIndexValue()));
        // An unforeseen kind still leaves a mark in the text, so the comparison fails with a
        // readable difference instead of dropping the record silently.
        default:
          return u"?";
      }
    };
    s += Id(oRecord.GetAttributeBytesId());
    // The value is reached through oRecord, which is kept as a named local so that it lives until
    // the end of the pass.
    const AttributeBytesValue& kroValue = oRecord.GetAttributeBytesValue();
    // The mark only precedes the value and doesn't replace it: an unspecified empty name reads
    // F736=~'' and an unspecified list still shows its members.
    s += kroValue.IsSpecified() ? u"=" : u"=~";
    switch (kroValue.GetAttributeBytesValueType()) {
      case AttributeBytesValue::ABVTE_INTEGER:
        s += Str(CXString::FormatString(u"%ld",
                                        static_cast<const AttributeBytesIntegerValue&>(kroValue).GetValue()));
        break;
      case AttributeBytesValue::ABVTE_BOOLEAN:
        s += static_cast<const AttributeBytesBooleanValue&>(kroValue).GetValue() ? u"true" : u"false";
        break;
      case AttributeBytesValue::ABVTE_STRING:
        s += u"'" + Str(static_cast<const AttributeBytesStringValue&>(kroValue).GetValue()) + u"'";
        break;
      case AttributeBytesValue::ABVTE_OPTION:
        s += u"(" + Id(static_cast<const AttributeBytesOptionValue&>(kroValue).GetValue()) + u")";
        break;
      // The children are copied into a raw list of their own and described by recursion, so
      // nesting of any depth is written with the same rules. Kind 1 appears here for collections
      // of features such as media-col, and the other branch for lists of indexed items such as
      // pages-per-subset.
      case AttributeBytesValue::ABVTE_LIST: {
        const auto& kroList2 = static_cast<const AttributeBytesListValue&>(kroValue);
        AttributeBytesRawList oChildren;
        kroList2.GetValue(oChildren);
        s += kroList2.GetKindOfList() == 1 ? u"{1}[" : u"{0}[";
        s += Describe(oChildren) + u"]";
        break;
      }
      // The content isn't written out, so a comparison of texts shows that a blob is there but not
      // which bytes it holds. Tests that need the bytes compare the raw lists or their state.
      case AttributeBytesValue::ABVTE_DATABLOB:
        s += u"blob";
        break;
      default:
        s += u"?";
    }
  }
  return s;
}

// Keeps the policies and the building blocks for the exports. The tests fill a Settings, choose a
// filter and compare either the text from Describe or the raw bytes.
class AttributeBytesListTranslatorTest : public SettingsTest {
 protected:
  // The unspecified policy is no constructor argument but a field, so it has to be set here before
  // the filter is moved into a translator. It is independent of fNoFiltering: one test sets both
  // and finds the policy still applied.
  OdqUniquePtr<AttributeFilter> AllFeatures(AttributeFilter::UnspecifiedAttributePolicyEnumType ePolicy,
                                            bool fNoFiltering = false) {
    OdqUniquePtr<AttributeFilter> apo(
        new AllFeaturesAttributeFilter(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, fNoFiltering));
    apo->m_eUnspecifiedAttributePolicy = ePolicy;
    return apo;
  }
  // The translator takes the filter over, so a filter serves one call and callers build a new one
  // for the next. The settings are passed by reference and can be exported again.
  std::u16string Export(Settings& roSettings, OdqUniquePtr<AttributeFilter> apoFilter) {
    AttributeBytesListTranslator oTranslator(std::move(apoFilter), roSettings);
    return Describe(oTranslator.ExportSettings());
  }
  // Gives the tests the list itself, for putting a value straight under a feature and for finding
  // an attribute to change its flag. The cast is unchecked and relies on the root being a
  // ListOfAttributes.
  static ListOfAttributes& Root(Settings& ro) { return static_cast<ListOfAttributes&>(ro.GetRootList()); }
  // An unspecified media-col holding a number and an unspecified name, and a
  // list of two integers: F210=~{1}[F43=6;F736=~''];F148={0}[I0=1;I1=2].
  static void AddUnspecifiedMediaColAndTwoItems(Settings& roSettings) {
    // Setting a member by its path also brings the media-col into being, which the FindAttribute
    // below depends on, as its result is dereferenced without a test.
    roSettings.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), Int(6));
    OdqUniquePtr<AttributeValue> apoNestedName(new StringValue(CXString()));
    apoNestedName->SetIsSpecified(false);
    roSettings.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_FILE_NAME), std::move(apoNestedName));
    // Only the list's own flag is cleared. Its copies stays specified and its file-name doesn't,
    // so the three policies each have something different to do with this one list.
    Root(roSettings).FindAttribute(FeatureId(DM::FEAT_MEDIA_COL))->GetAttributeValue().SetIsSpecified(false);
    // An unsigned number in the path addresses an item by position instead of a feature, so these
    // two values come out as I0 and I1 under F148.
    roSettings.SetValue(SettingIdentifier(DM::FEAT_PAGES_PER_SUBSET, 0u), Int(1));
    roSettings.SetValue(SettingIdentifier(DM::FEAT_PAGES_PER_SUBSET, 1u), Int(2));
  }

  // The answers about features that the filters are built on. It belongs to the fixture, so it is
  // still there while the translators made in a test body run.
  TestFeaturePolicies m_oPolicies;
};

TEST_F(AttributeBytesListTranslatorTest, TheListHasTheShapeOfTheSettingsUnderEachPolicy) {
  typedef AttributeFilter AF;
  // How the expected texts differ: with only specified values, media-col goes as a whole, even
  // though its copies 6 is specified. With unspecified parents allowed it returns as F210=~ but
  // without its unspecified file-name. With any unspecified allowed, both file-names appear too,
  // at the top as F736=~'' and again inside media-col.
  struct Case {
    const char* pszName;
    AF::UnspecifiedAttributePolicyEnumType ePolicy;
    bool fNoFiltering;
    const char16_t* kpszExpected;
  };
  // copies 5; file-name unspecified; media-col unspecified holding copies 6
  // and an unspecified file-name; pages-per-subset [1, 2]; written in the
  // order they were set.
  const Case cases[] = {
      {"only specified", AF::E_ALLOW_ONLY_SPECIFIED, false, u"F43=5;F148={0}[I0=1;I1=2]"},
      {"unspecified parents with specified children", AF::E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN,
       false, u"F43=5;F210=~{1}[F43=6];F148={0}[I0=1;I1=2]"},
      {"any unspecified", AF::E_ALLOW_ANY_UNSPECIFIED, false,
       u"F43=5;F736=~'';F210=~{1}[F43=6;F736=~''];F148={0}[I0=1;I1=2]"},
      {"no filtering keeps the policy's conditions", AF::E_ALLOW_ONLY_SPECIFIED, true,
       u"F43=5;F148={0}[I0=1;I1=2]"},
  };
  // One instance serves all the cases, so the test also relies on an export leaving the settings
  // as they were: a flag changed by the first case would show in the text of a later one.
  Settings oSettings(Context());
  oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), Int(5));
  OdqUniquePtr<AttributeValue> apoName(new StringValue(CXString()));
  apoName->SetIsSpecified(false);
  // Put straight into the root list, between copies and media-col, which fixes its place in the
  // third expected text: after F43 and before F210.
  Root(oSettings).SetAttribute(FeatureId(DM::FEAT_FILE_NAME), std::move(apoName));
  AddUnspecifiedMediaColAndTwoItems(oSettings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Reports would otherwise add up over the cases, and a failure in one would be blamed on those
    // after it.
    ClearReports();
    EXPECT_EQ(Narrow(Export(oSettings, AllFeatures(c.ePolicy, c.fNoFiltering))), Narrow(c.kpszExpected));
    // The root has specified members under whichever policy, so leaving unspecified ones out must
    // not set the check off.
    EXPECT_EQ(CountReports(kCheck), 0u);
  }
}

TEST_F(AttributeBytesListTranslatorTest, TheSettingsFilteredWithOrWithoutIdentifiersGiveTheSameRecords) {
  // A filter that admits every export is not asked and the walk makes no
  // identifiers; the others are asked about each setting. Integers,
  // Booleans and options of built-in values are written from their numbers,
  // the rest by their records.
  struct Case {
    const char* pszName;
    DM::IncludeOrExcludeContextsEnum eContexts;
    bool fNoFiltering, fKeepsSecretsOut;
    const char16_t* kpszExpected;
  };
  // The first text is the full one. The third lacks F724, the context feature, and the fourth
  // lacks F638, the password. The second has the same exclusive contexts as the third but with the
  // no-filtering flag, and there F724 is written. No unspecified policy is set here, and F210=~
  // with its unspecified name shows that the one a new filter starts with lets such values
  // through.
  const Case cases[] = {
      {"inclusive contexts", DM::IOECONTEXT_INCLUSIVE, false, false,
       u"F43=5;F862=true;F638=blob;F724=1;F210=~{1}[F43=6;F736=~''];F148={0}[I0=1;I1=2];F151=(V7070)"},
      {"no filtering", DM::IOECONTEXT_EXCLUSIVE, true, false,
       u"F43=5;F862=true;F638=blob;F724=1;F210=~{1}[F43=6;F736=~''];F148={0}[I0=1;I1=2];F151=(V7070)"},
      {"exclusive contexts", DM::IOECONTEXT_EXCLUSIVE, false, false,
       u"F43=5;F862=true;F638=blob;F210=~{1}[F43=6;F736=~''];F148={0}[I0=1;I1=2];F151=(V7070)"},
      {"secrets kept out", DM::IOECONTEXT_INCLUSIVE, false, true,
       u"F43=5;F862=true;F724=1;F210=~{1}[F43=6;F736=~''];F148={0}[I0=1;I1=2];F151=(V7070)"},
  };
  Settings oSettings(Context());
  oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), Int(5));
  Root(oSettings).SetAttribute(FeatureId(DataModelIds::FEAT_MY_JOBS), OdqUniquePtr<AttributeValue>(new BooleanValue(true)));
  // The length is given as 2, so the value is the two letters without the terminating zero of the
  // literal.
  Root(oSettings).SetAttribute(
      FeatureId(DM::FEAT_JOB_PASSWORD),
      OdqUniquePtr<AttributeValue>(new BytesValue(ByteBuffer(reinterpret_cast<const BYTE*>("pw"), 2u))));
  // The context feature: the one setting whose presence depends on the contexts mode and the
  // no-filtering flag.
  Root(oSettings).SetAttribute(FeatureId(DM::FEAT_ADJUST_CUSTOM_COLOR_COL_CONTEXT), Int(1));
  AddUnspecifiedMediaColAndTwoItems(oSettings);
  // An option of a built-in value, set last and therefore last in the expected texts. It covers
  // the form whose value is an identifier, (V7070).
  oSettings.SetOptionValue(SettingIdentifier(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE),
                           ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL), true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    AttributeBytesListTranslator oTranslator(
        OdqUniquePtr<AttributeFilter>(
            new AllFeaturesAttributeFilter(m_oPolicies, c.eContexts, c.fNoFiltering, c.fKeepsSecretsOut)),
        oSettings);
    // Kept in a local because it is needed three times: described, read record by record, and
    // compared with the copy.
    const AttributeBytesRawList oList = oTranslator.ExportSettings();
    EXPECT_EQ(Narrow(Describe(oList)), Narrow(c.kpszExpected));
    // Read back record by record and written again, the bytes are the same.
    AttributeBytesRawList oRewritten;
    for (auto apoIt = oList.GetIterator(); oList.IsValid(*apoIt);)
      oRewritten.AddAttributeBytes(oList.GetNextAttributeBytes(*apoIt));
    // This comparison also covers what Describe leaves out, above all the content of the password
    // blob.
    EXPECT_TRUE(oRewritten == oList);
  }
}

TEST_F(AttributeBytesListTranslatorTest, EveryPolicyGivesTheSameBytesWithOrWithoutIdentifiers) {
  // No context feature and no secret: the filters that make identifiers
  // (exclusive contexts, secrets kept out) admit what the one that makes
  // none admits, under each policy, with and without the no-filtering flag.
  // Specified and unspecified leaves of each kind written from numbers, and
  // unspecified lists with and without specified members.
  Settings oSettings(Context());
  // The leaves come in pairs of specified and unspecified: the Booleans at the top, and the
  // integers 7 and 6 inside media-col. A fault confined to one flag or one kind would then change
  // the bytes of at least one policy.
  oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), Int(5));
  Root(oSettings).SetAttribute(FeatureId(DataModelIds::FEAT_MY_JOBS), OdqUniquePtr<AttributeValue>(new BooleanValue(false)));
  OdqUniquePtr<AttributeValue> apoBoolean(new BooleanValue(true));
  apoBoolean->SetIsSpecified(false);
  // Unspecified but true, so that its value differs from the specified Boolean above as well as
  // its flag.
  Root(oSettings).SetAttribute(FeatureId(DataModelIds::FEAT_REQUESTED_ATTRIBUTES), std::move(apoBoolean));
  oSettings.SetOptionValue(SettingIdentifier(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE),
                           ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL), true);
  // Media-col becomes an unspecified list with one specified member, lightness 7, beside the
  // unspecified copies 6. Pages-per-subset below becomes an unspecified list without any specified
  // member. The policy for parents with specified children has to tell these two apart, whether or
  // not identifiers are made.
  oSettings.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), Int(6, false));
  oSettings.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DataModelIds::FEAT_ADJUST_LIGHTNESS), Int(7));
  Root(oSettings).FindAttribute(FeatureId(DM::FEAT_MEDIA_COL))->GetAttributeValue().SetIsSpecified(false);
  oSettings.SetValue(SettingIdentifier(DM::FEAT_PAGES_PER_SUBSET, 0u), Int(1, false));
  oSettings.SetValue(SettingIdentifier(DM::FEAT_PAGES_PER_SUBSET, 1u), Int(2, false));
  Root(oSettings)
      .FindAttribute(FeatureId(DM::FEAT_PAGES_PER_SUBSET))
      ->GetAttributeValue()
      .SetIsSpecified(false);
  // Exports with a new filter and returns the raw state as a plain vector. Comparing bytes is
  // stricter than comparing text, since Describe shortens blobs, and gtest can print a vector when
  // two of them differ.
  const auto Bytes = [&](DM::IncludeOrExcludeContextsEnum eContexts, bool fNoFiltering, bool fKeepsSecretsOut,
                         AttributeFilter::UnspecifiedAttributePolicyEnumType ePolicy) {
    OdqUniquePtr<AttributeFilter> apo(
        new AllFeaturesAttributeFilter(m_oPolicies, eContexts, fNoFiltering, fKeepsSecretsOut));
    apo->m_eUnspecifiedAttributePolicy = ePolicy;
    AttributeBytesListTranslator oTranslator(std::move(apo), oSettings);
    const ByteBuffer buf = oTranslator.ExportSettings().GetAttributeBytesRawListState();
    return std::vector<BYTE>(buf.begin(), buf.end());
  };
  // Three policies times two flag values give six rounds of three exports. The trace names the
  // round by numbers, the policy first and then the flag.
  for (auto ePolicy : {AttributeFilter::E_ALLOW_ONLY_SPECIFIED,
                       AttributeFilter::E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN,
                       AttributeFilter::E_ALLOW_ANY_UNSPECIFIED}) {
    for (bool fNoFiltering : {false, true}) {
      SCOPED_TRACE(testing::Message() << ePolicy << "/" << fNoFiltering);
      // The reference of the round. Inclusive contexts without keeping secrets out is the
      // configuration that admits all exports, with the flag or without it, so here the walk makes
      // no identifiers.
      const std::vector<BYTE> vWithout = Bytes(DM::IOECONTEXT_INCLUSIVE, fNoFiltering, false, ePolicy);
      // Both filters are asked about the settings. They may refuse only context features or
      // secrets, and there are none here, so a difference must come from the walk and not from the
      // filter's choice.
      EXPECT_EQ(Bytes(DM::IOECONTEXT_EXCLUSIVE, fNoFiltering, false, ePolicy), vWithout);
      EXPECT_EQ(Bytes(DM::IOECONTEXT_INCLUSIVE, fNoFiltering, true, ePolicy), vWithout);
    }
  }
}

TEST_F(AttributeBytesListTranslatorTest, EmptyAndAllUnspecifiedSettingsGiveAnEmptyListTheLatterWithACheck) {
  Settings oEmpty(Context());
  // No attributes at all: the first half of the check, a size of 0, holds, so the empty result is
  // accepted without a report.
  EXPECT_EQ(Narrow(Export(oEmpty, AllFeatures(AttributeFilter::E_ALLOW_ONLY_SPECIFIED))), "");
  EXPECT_EQ(CountReports(kCheck), 0u);
  Settings oUnspecified(Context());
  // Now the size is 1 and no child is specified, so both halves of the check fail. The export
  // reports once and still returns an empty list instead of throwing. The earlier count was 0, so
  // the reports need no clearing in between.
  Root(oUnspecified).SetAttribute(FeatureId(DM::FEAT_COPIES), Int(5, false));
  EXPECT_EQ(Narrow(Export(oUnspecified, AllFeatures(AttributeFilter::E_ALLOW_ONLY_SPECIFIED))), "");
  EXPECT_EQ(CountReports(kCheck), 1u);
}

TEST_F(AttributeBytesListTranslatorTest, AListWhoseChildrenAllFailTheFilterIsNotWritten) {
  // Saved settings take copies and media-col (81), not administrator-name (82).
  Settings oSettings(Context());
  oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), Int(5));
  // The media-col passes the filter but its only member doesn't. Whether anything is left to write
  // is known only after the children have been asked, and the text must then have no F210 at all,
  // not an empty F210={1}[].
  oSettings.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DataModelIds::FEAT_ADMINISTRATOR_NAME),
                     OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"x"))));
  AttributeFilterCreator oCreator(m_oPolicies, DM::DM_MODE_DOC_AND_DEVICE);
  const std::u16string s =
      Export(oSettings, oCreator.CreateAttributeFilter(DM::FPE_ALL_SAVED_SETTINGS_FEATURES,
                                                       DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE));
  // Compared as a whole, so a leftover empty list would fail the test just as a leaked name would.
  EXPECT_EQ(Narrow(s), "F43=5");
  // The counterpart: the same settings through the all-features filter do show the name inside
  // media-col. That proves the absence above is the filter's doing and not a member that was never
  // set. The search stops at the equals sign, so the value itself isn't compared.
  EXPECT_NE(Export(oSettings, AllFeatures(AttributeFilter::E_ALLOW_ONLY_SPECIFIED)).find(u"F210={1}[F875="),
            std::u16string::npos);
}

TEST_F(AttributeBytesListTranslatorTest, NoStoredExportCarriesTheJobPasswordAndThePrintedTicketDoes) {
  Settings oSettings(Context());
  oSettings.SetValue(
      SettingIdentifier(DM::FEAT_JOB_PASSWORD),
      OdqUniquePtr<AttributeValue>(new BytesValue(ByteBuffer(reinterpret_cast<const BYTE*>("pw"), 2u))));
  // A second password one level down. Describe writes nested lists into the same text, so the
  // single search for F638 below finds a password at either depth.
  oSettings.SetValue(
      SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_JOB_PASSWORD),
      OdqUniquePtr<AttributeValue>(new BytesValue(ByteBuffer(reinterpret_cast<const BYTE*>("pw"), 2u))));
  AttributeFilterCreator oCreator(m_oPolicies, DM::DM_MODE_DOC_AND_DEVICE);
  // Eighteen purposes by number, each in both modes, give 36 exports. The numbers are cast to the
  // enumeration, so a purpose added later isn't covered until it is added here.
  for (int32_t iPurpose :
       {202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 222, 223}) {
    // The exclusive mode matters most: it turns a purpose's selection round, so a feature the
    // purpose doesn't select would come through. The password must stay out there as well.
    for (auto eF : {DM::IOEFE_INCLUSIVE, DM::IOEFE_EXCLUSIVE}) {
      SCOPED_TRACE(testing::Message() << iPurpose << "/" << eF);
      auto apo = oCreator.CreateAttributeFilter(static_cast<DM::FeaturesParticipatingInFormatEnum>(iPurpose),
                                                DM::IOECONTEXT_INCLUSIVE, eF);
      // The most permissive policy, so that a missing password can't be put down to the handling
      // of unspecified values.
      apo->m_eUnspecifiedAttributePolicy = AttributeFilter::E_ALLOW_ANY_UNSPECIFIED;
      EXPECT_EQ(Export(oSettings, std::move(apo)).find(u"F638"), std::u16string::npos);
    }
  }
  // The whole-instance copy (201) is no stored export.
  EXPECT_EQ(
      Narrow(Export(oSettings, oCreator.CreateAttributeFilter(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                                              DM::IOEFE_INCLUSIVE))),
      "F638=blob;F210={1}[F638=blob]");
}

TEST_F(AttributeBytesListTranslatorTest, RunTimeFeaturesAndValuesTravelByName) {
  OnNewThread([this] {
    // Created as an option feature, so its value is an identifier too and the test sees both
    // halves of a record by name.
    const FeatureId oFeature = FeatureId::CreateNewFeature(
        CXString(u"x-finisher-mode"), AttributeValue::AVTE_OPTION, DM::DM_MODE_DOCUMENT,
        DM::E_CAPSOURCE_OTHER, DM::E_NOT_QTSY_DEFINED, DM::E_REQUIRED_MAYBE, DM::E_IMMUTABLE_NEVER,
        DM::E_NOT_STATUS, DM::E_Jtkf_NO_PARTICIPATION, DM::E_NOT_CODE_DRIVEN, DM::E_DEVMODE_NO_PARTICIPATION,
        DM::E_SAVED_SETTINGS_NO_PARTICIPATION, DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION,
        DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION, DM::E_STOCK_LIST_NO_PARTICIPATION,
        DM::E_CAPABILITIES_FULLY_VALIDATED, DM::E_NOT_STATE_ONLY, DM::E_NOT_A_PARENT,
        DM::E_DOES_NOT_HAVE_XXX_DEFAULT, FeatureIdList(), QtsySyntax(QtsySyntax::EQTSY_KEYWORD));
    // The value is created for this feature and also has only a name to travel by, hence NV: in
    // the expected text.
    const ValueId oValue = ValueId::CreateNewValue(oFeature, CXString(u"staple-twice"), DM::VAL_UNSPECIFIED);
    Settings oSettings(Context());
    oSettings.SetOptionValue(SettingIdentifier(oFeature), oValue, true);
    // A built-in option beside the run-time one: it must keep its numbers, F151=(V7070), so names
    // are used where needed and not for the whole list.
    oSettings.SetOptionValue(SettingIdentifier(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE),
                             ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL), true);
    EXPECT_EQ(Narrow(Export(oSettings, AllFeatures(AttributeFilter::E_ALLOW_ONLY_SPECIFIED))),
              "NF:x-finisher-mode=(NV:staple-twice);F151=(V7070)");
  });
}

TEST_F(AttributeBytesListTranslatorTest, AValueWithoutAFormThrowsAndLeavesTheSettings) {
  Settings oSettings(Context());
  oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), Int(5));
  // A page size stands in for a value the list has no form for. It is put straight under file-name
  // in the root list.
  OdqUniquePtr<AttributeValue> apoPageSize(new PageSizeValue());
  // Must be specified: under the policy used here an unspecified value would be left out before
  // its form was looked for, and nothing would be thrown.
  apoPageSize->SetIsSpecified(true);
  Root(oSettings).SetAttribute(FeatureId(DM::FEAT_FILE_NAME), std::move(apoPageSize));
  // Built outside the EXPECT_THROW, so that only the export itself can satisfy it.
  AttributeBytesListTranslator oTranslator(AllFeatures(AttributeFilter::E_ALLOW_ONLY_SPECIFIED), oSettings);
  EXPECT_THROW(oTranslator.ExportSettings(), ExceptionUnhandledSyntax);
  // The failure is both thrown and reported, once.
  EXPECT_EQ(CountReports(u"The case for this type of AttributeValue"), 1u);
  // Starts at 0 so that the 5 checked below can only come from the settings. Copies stands before
  // the failing attribute, so the export has already passed it when it throws.
  int32_t i = 0;
  EXPECT_EQ(oSettings.GetIntegerValue(SettingIdentifier(DM::FEAT_COPIES), i), Settings::SSET_SPECIFIED);
  EXPECT_EQ(i, 5);
}

}  // namespace

}  // namespace attributebyteslisttranslatortest
