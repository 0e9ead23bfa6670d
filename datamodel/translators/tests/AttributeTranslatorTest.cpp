// The translator framework: the debug names of the import enumerations, the
// two forms of the single-settings import state, and the report of a step
// given a state of another kind.
#include <gtest/gtest.h>

#include "../../datamodeldll/tests/SettingsTestSupport.h"
#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "AllFeaturesAttributeFilter.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeTranslator.h"
#include "TestIds.h"
#include "SingleSettingsImportState.h"

namespace DM = DataModelIds;

namespace attributetranslatortest {

using namespace settingstests;
using namespace recordedreports;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::F;
typedef AttributeTranslator AT;

namespace {

class OtherState : public ImportState {
 public:
  CXString GetClassName() const override { return CXString(u"OtherState"); }
};

class AttributeTranslatorTest : public SettingsTest {
 protected:
  OdqUniquePtr<AttributeFilter> Filter() {
    return OdqUniquePtr<AttributeFilter>(
        new AllFeaturesAttributeFilter(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, true));
  }
  TestFeaturePolicies m_oPolicies;
};

TEST_F(AttributeTranslatorTest, DebugNamesOfTheActionsAndSources) {
  struct Case {
    CXString csText;
    const char16_t* kpszExpected;
  };
  const Case cases[] = {
      {AT::GetDebugDisplayString(AT::E_ACTION_REPLACE), u"E_ACTION_REPLACE"},
      {AT::GetDebugDisplayString(AT::E_ACTION_ADD), u"E_ACTION_ADD"},
      {AT::GetDebugDisplayString(AT::E_ACTION_MERGE), u"E_ACTION_MERGE"},
      {AT::GetDebugDisplayString(static_cast<AT::ImportListOfValuesActionEnum>(4)), u"UNKNOWN!"},
      {AT::GetDebugDisplayString(AT::E_INTERNAL_DATA_CURRENT_VERSION), u"E_INTERNAL_DATA_CURRENT_VERSION"},
      {AT::GetDebugDisplayString(AT::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION),
       u"E_EXTERNAL_DATA_MAY_BE_OLD_VERSION"},
      {AT::GetDebugDisplayString(static_cast<AT::SourceOfTranslatorDataEnum>(7)), u"UNKNOWN!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.kpszExpected));
    EXPECT_EQ(Str(c.csText), std::u16string(c.kpszExpected));
  }
  EXPECT_EQ(
      CountReports(u"Unrecognized ImportListOfValuesActionEnumType value of 4 (0x4). You may need to update "
                   u"GetDebugDisplayString() with a recently added enum value."),
      1u);
  EXPECT_EQ(CountReports(u"Unrecognized SourceOfTranslatorDataEnumType value of 7 (0x7)."), 1u);
}

TEST_F(AttributeTranslatorTest, ImportStatesStartEmptyAtTheRootOrAtACopyOfTheirList) {
  Settings oSettings(Context());
  ListValue& roRoot = oSettings.GetRootList();
  AttributeBytesListTranslator oTranslator(Filter(), oSettings);
  const OdqUniquePtr<ImportState> apoWhole =
      oTranslator.CreateImportState(oTranslator.GetAttributeFilter().Clone());
  const auto& kroWhole = dynamic_cast<const SingleSettingsImportState&>(*apoWhole);
  EXPECT_EQ(*kroWhole.m_apoStartingIdentifier, SettingIdentifier());
  EXPECT_TRUE(kroWhole.m_apoStartingIdentifier->IsFeatureIdentifier());
  EXPECT_FALSE(kroWhole.m_fParentsUnspecified);
  EXPECT_EQ(&kroWhole.m_roDestinationList, &roRoot);
  EXPECT_EQ(kroWhole.m_poTranslator, &oTranslator);
  EXPECT_TRUE(kroWhole.m_fReportFilteredFeatures);
  EXPECT_EQ(kroWhole.m_poTimeZoneOffsetAttribute, nullptr);
  for (const auto* kpo : {&kroWhole.m_shpoChangedSettings, &kroWhole.m_shpoImportedFeatures,
                          &kroWhole.m_shpoNewlySpecifiedParents, &kroWhole.m_shpoSupportedChanged,
                          &kroWhole.m_shpoRequiredChanged, &kroWhole.m_shpoUserDefinableChanged,
                          &kroWhole.m_shpoUnspecifiedByPreparation})
    EXPECT_EQ((*kpo)->GetSize(), 0u);
  EXPECT_NE(&kroWhole.GetFilter(), &oTranslator.GetAttributeFilter());

  SettingIdentifier oList(DataModelIds::FEAT_MEDIA_COL);
  const SingleSettingsImportState oNested(nullptr, Filter(), oSettings, roRoot, oList, true, roRoot);
  oList = SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT);
  EXPECT_EQ(*oNested.m_apoStartingIdentifier, SettingIdentifier(DataModelIds::FEAT_MEDIA_COL));
  EXPECT_TRUE(oNested.m_fParentsUnspecified);
  EXPECT_EQ(oNested.m_poTranslator, nullptr);
}

TEST_F(AttributeTranslatorTest, AStepGivenAnotherKindOfStateReportsItAndDoesNothing) {
  Settings oSettings(Context());
  AttributeBytesListTranslator oTranslator(Filter(), oSettings);
  OtherState oState;
  oTranslator.PrepareDestinationForImport(AT::E_INTERNAL_DATA_CURRENT_VERSION, AT::E_ACTION_REPLACE, oState);
  oTranslator.ReportImportChanges(oState);
  EXPECT_EQ(
      CountReports(u"Expecting a SingleSettingsImportState object to be passed to this method. Instead, we "
                   u"received OtherState."),
      2u);
}

}  // namespace

}  // namespace attributetranslatortest
