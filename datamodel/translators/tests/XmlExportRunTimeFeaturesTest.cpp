// Features made at run time in the XML export: a job-level name the job
// ticket's table does not hold, and a list written under its context twin.
// Run-time features live in the making thread's dictionary: each case runs
// on a thread of its own.
#include <gtest/gtest.h>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "AllFeaturesAttributeFilter.h"
#include "AttributeFilterCreator.h"
#include "FeatureIdList.h"
#include "JtkfParseException.h"
#include "JtkfTranslator.h"
#include "QtsySyntax.h"
#include "SpecialPagesServices.h"
#include "StringValue.h"
#include "TextResourceLoader.h"
#include "XmlExportTestSupport.h"

namespace DM = DataModelIds;

namespace xmlexportruntimefeaturestest {

using namespace capabilitiestests;
using namespace recordedreports;
using xmlexporttests::Attr;
using xmlexporttests::BareDocumentTranslator;
using xmlexporttests::Items;

namespace {

// Everything but the name, the two syntaxes and the parent type is fixed, mostly to taking no
// part, so the features made here differ only in what the test is about.
FeatureId MakeFeature(const char16_t* kpszName, AttributeValue::AttributeValueEnum eSyntax,
                      QtsySyntax::QtsySyntaxEnum eQtsy, DM::ParentTypeEnum eParentType) {
  return FeatureId::CreateNewFeature(
      CXString(kpszName), eSyntax, DM::DM_MODE_DOCUMENT, DM::E_CAPSOURCE_OTHER, DM::E_NOT_QTSY_DEFINED,
      DM::E_REQUIRED_MAYBE, DM::E_IMMUTABLE_NEVER, DM::E_NOT_STATUS, DM::E_Jtkf_NO_PARTICIPATION,
      DM::E_NOT_CODE_DRIVEN, DM::E_DEVMODE_NO_PARTICIPATION, DM::E_SAVED_SETTINGS_NO_PARTICIPATION,
      DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION, DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION,
      DM::E_STOCK_LIST_NO_PARTICIPATION, DM::E_CAPABILITIES_FULLY_VALIDATED, DM::E_NOT_STATE_ONLY,
      eParentType, DM::E_DOES_NOT_HAVE_XXX_DEFAULT, FeatureIdList(), QtsySyntax(eQtsy));
}

// SetUp loads no text resources here; each body loads them itself on its new thread, before it
// exports anything.
class XmlExportRunTimeFeaturesTest : public RecordingTest {
 protected:
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }
};

TEST_F(XmlExportRunTimeFeaturesTest, AJobLevelNameOutsideTheTableThrowsCode7) {
  OnNewThread([] {
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    // The name differs from the job-name of the encoding tests only in its capitals, and the
    // export must still refuse it instead of treating it as that feature.
    const FeatureId oJobName =
        MakeFeature(u"Job-Name", AttributeValue::AVTE_STRING, QtsySyntax::EQTSY_NAME, DM::E_NOT_A_PARENT);
    CapabilitiesTestModel oModel;
    AttributeFilterCreator oCreator(oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE);
    SpecialPagesServices oSpecialPages(oModel.GetFeatureRefComponents(), oModel.m_oCurrent);
    // Placed directly in the root list, which makes it a job-level attribute, the kind that needs
    // a category.
    oModel.m_oCurrent.GetRootList().AddAttribute(Attr(oJobName, new StringValue(CXString(u"x"))));
    // Uses the real job ticket translator, because the bare one writes straight under its root and
    // assigns no categories. The filter lets all features through, so the attribute reaches the
    // category step instead of being dropped before it.
    JtkfTranslator oTranslator(oModel.m_oCapabilities, oCreator, oModel.m_oCapabilities,
                               oModel.m_oUpgradeServices, &oSpecialPages, CXString(u"C:\\Data"),
                               OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(
                                   oModel.m_oCapabilities, DM::IOECONTEXT_INCLUSIVE, true)),
                               oModel.m_oCurrent);
    ByteBuffer oBuffer;
    try {
      oTranslator.ExportToBuffer(oBuffer, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
      // Records the failure without leaving the body, so the buffer is still checked.
      ADD_FAILURE() << "no exception";
    } catch (const JtkfParseException& kro) {
      EXPECT_EQ(kro.GetCode(), JtkfParseException::NO_CATEGORY_FOR_JTKF_ATTRIBUTE);
      // rfind with position 0 can match only at the very start and gives npos otherwise, so this
      // is a test for a prefix: more text may follow the quoted message.
      EXPECT_EQ(
          Str(kro.GetExceptionMesage())
              .rfind(
                  u"There's no JTKF category for the 'Job-Name' attribute! This is a case where this "
                  u"job-level attribute is participating in the JTKF format, but has NOT been assigned to a "
                  u"top-level JTKF attribute group (either job-template-attributes or "
                  u"jtkf-operation-attributes). The translator doesn't know where to put 'Job-Name'.",
                  0),
          0u);
    }
    // The export was asked to fill an empty buffer, and the exception must not leave part of a
    // document in it.
    EXPECT_TRUE(oBuffer.empty());
  });
}

// Runs three exports of the same feature: one item with conversion, two items with conversion, and
// one item without it.
TEST_F(XmlExportRunTimeFeaturesTest, ContextConversionWritesAOneItemListAsItsTwin) {
  OnNewThread([] {
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    // Made as a managed context parent, in contrast to the feature of the test above, so that it
    // has a context twin to be written as.
    const FeatureId oBins = MakeFeature(u"x-bins", AttributeValue::AVTE_LISTOFVALUES,
                                        QtsySyntax::EQTSY_1SETOF_NAME, DM::E_MANAGED_CONTEXT_PARENT);
    // These two are preconditions. Without the list syntax or the twin there would be nothing to
    // convert, and the checks below would fail for a misleading reason.
    ASSERT_EQ(oBins.GetUniqueSyntax(), AttributeValue::AVTE_LISTOFVALUES);
    ASSERT_TRUE(oBins.TryToGetCorrespondingContextFeature());
    CapabilitiesTestModel oModel;
    AttributeFilterCreator oCreator(oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE);
    ListValue& roRoot = oModel.m_oCurrent.GetRootList();
    // One translator serves all three exports. It refers to the settings and reads m_eConversion
    // on each export, so changes to either take effect at the next Compact().
    BareDocumentTranslator oTranslator(oModel.m_oCurrent, oModel.m_oCapabilities, oCreator,
                                       oModel.m_oUpgradeServices);
    oTranslator.m_eConversion = AttributeTranslatorForXml::E_CONVERT_XXX_TO_XXX_CONTEXT_ON_EXPORT;
    roRoot.AddAttribute(Attr(oBins, Items({new StringValue(CXString(u"tray-1"))})));
    const std::string one = oTranslator.Compact();
    EXPECT_NE(one.find("<x-bins-context syntax="), std::string::npos) << one;
    // The text stands directly inside the twin's element, with no value element around it: the
    // list of one has become a single value.
    EXPECT_NE(one.find(">tray-1</x-bins-context>"), std::string::npos) << one;
    // The blank after the name matters, because "<x-bins" alone would also match
    // "<x-bins-context".
    EXPECT_EQ(one.find("<x-bins "), std::string::npos) << one;
    // Two items cannot become one value: the list stays under its own name.
    roRoot.DeleteAllAttributes();
    roRoot.AddAttribute(
        Attr(oBins, Items({new StringValue(CXString(u"tray-1")), new StringValue(CXString(u"tray-2"))})));
    const std::string two = oTranslator.Compact();
    EXPECT_NE(two.find("<x-bins syntax=\"1setOf\">"), std::string::npos) << two;
    // The report names the limit and the actual number. A count of one over both exports also
    // shows that the one-item list did not raise it.
    EXPECT_EQ(CountReports(u"to have at most 1 child, but it has 2 children!"), 1u);
    // Without conversion the one-item list keeps its name.
    oTranslator.m_eConversion = AttributeTranslatorForXml::E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS;
    roRoot.DeleteAllAttributes();
    roRoot.AddAttribute(Attr(oBins, Items({new StringValue(CXString(u"tray-1"))})));
    EXPECT_NE(oTranslator.Compact().find("<x-bins syntax=\"1setOf\">"), std::string::npos);
  });
}

}  // namespace

}  // namespace xmlexportruntimefeaturestest
