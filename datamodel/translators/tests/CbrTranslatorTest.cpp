// The restrictions document: its skeleton, what the export writes of empty
// and specified settings, and which children of the root the import reads;
// xmllint judges every document written.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "AttributeFilterCreator.h"
#include "ByteBuffer.h"
#include "CbrTranslator.h"
#include "TestIds.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "RecordedReports.h"
#include "StringValue.h"
#include "TextResourceLoader.h"
#include "XmlExportTestSupport.h"

namespace DM = DataModelIds;

namespace cbrtranslatortest {

using namespace capabilitiestests;
using namespace recordedreports;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::F;
using xmlexporttests::Attr;
using xmlexporttests::Text;

namespace {

const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char kRootStart[] =
    "<GetPrintContextBasedRestrictionsResponse qtsy-version=\"2.06\" version=\"2.0\" xml:lang=\"en-US\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
const char kRootEnd[] = "</GetPrintContextBasedRestrictionsResponse>";

class CbrTranslatorTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }

  std::unique_ptr<CbrTranslator> Translator() {
    return std::make_unique<CbrTranslator>(
        m_oCreator.CreateAttributeFilter(DM::FPE_CBR_FEATURES, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE),
        m_oCreator, m_oModel.m_oCapabilities, m_oModel.m_oUpgradeServices, m_oSettings);
  }
  std::string Export(bool fLegible = false) {
    ByteBuffer oBuffer;
    Translator()->ExportToBuffer(oBuffer, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, fLegible);
    const std::string s = Text(oBuffer);
    xmlexporttests::ExpectXmllintAccepts(s);
    return s;
  }
  std::u16string Value(const SettingIdentifier& krsid) const {
    Settings::SettingsStateEnum eState;
    OdqUniquePtr<AttributeValue> apo = m_oSettings.GetValue(krsid, eState);
    if (!apo || !m_oSettings.IsSpecified(krsid)) return u"<none>";
    return Str(apo->GetAsQtsyString());
  }

  CapabilitiesTestModel m_oModel;
  AttributeFilterCreator m_oCreator{m_oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE};
  Settings m_oSettings{MakeStore(DM::SETTINGS_TEMP, m_oModel.m_oFeatureChanges, m_oModel.m_oEvents,
                                 m_oModel.m_oCapabilities)};
};

TEST_F(CbrTranslatorTest, TheSkeletonAndWhatTheExportWrites) {
  ByteBuffer oTemplate;
  Translator()->GetXmlTemplate(oTemplate);
  EXPECT_EQ(oTemplate.size(), 230u);
  const std::string sSkeleton = std::string(kHead) + kRootStart + " " + kRootEnd;
  EXPECT_EQ(Text(oTemplate), sSkeleton);
  EXPECT_EQ(Translator()->GetKindOfDriverData(), DriverVersionAttributes::KODD_CBRS);
  // With content, as the XML writer serialises it: a CR LF after the
  // declaration, the namespace declaration first.
  const std::string ksHead =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<GetPrintContextBasedRestrictionsResponse "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" qtsy-version=\"2.06\" version=\"2.0\" "
      "xml:lang=\"en-US\"";

  struct Case {
    const char* pszWhat;
    std::function<void(ListValue&)> fnFill;
    std::string sExpected;
  };
  const Case cases[] = {
      // Nothing written: the skeleton itself, in either layout.
      {"empty settings", [](ListValue&) {}, sSkeleton},
      {"an empty text is not written",
       [](ListValue& ro) {
         ro.AddAttribute(Attr(DM::FEAT_WEB_LINK_USER_RESTRICTIONS, new StringValue(CXString(u""))));
       },
       sSkeleton},
      {"a setting outside the restrictions stays out",
       [](ListValue& ro) {
         ro.AddAttribute(Attr(DM::FEAT_CONTEXT_BASED_RESTRICTIONS_CHANGE_COUNTER, new IntegerValue(3)));
       },
       sSkeleton},
      {"an empty list of a specified setting is an element without children",
       [](ListValue& ro) { ro.AddAttribute(Attr(DM::FEAT_CONTEXT_BASED_RESTRICTIONS, new ListOfValues())); },
       ksHead + "><context-based-restrictions syntax=\"1setOf\"/>" + kRootEnd},
      {"a restriction setting is written, another stays out",
       [](ListValue& ro) {
         ro.AddAttribute(Attr(DM::FEAT_CONTEXT_BASED_RESTRICTIONS_CHANGE_COUNTER, new IntegerValue(3)));
         ro.AddAttribute(Attr(DM::FEAT_WEB_LINK_USER_RESTRICTIONS, new StringValue(CXString(u"http://x/"))));
       },
       ksHead + "><web-link-user-restrictions syntax=\"uri\">http://x/</web-link-user-restrictions>" +
           kRootEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    m_oSettings.GetRootList().DeleteAllAttributes();
    c.fnFill(m_oSettings.GetRootList());
    EXPECT_EQ(Export(), c.sExpected);
    const std::string sLegible = Export(true);
    if (c.sExpected == sSkeleton) {
      EXPECT_EQ(sLegible, sSkeleton);
    }
  }
}

TEST_F(CbrTranslatorTest, OnlyChildrenWithASyntaxAreRead) {
  const std::string sUri = "<web-link-user-restrictions syntax=\"uri\">http://a/</web-link-user-restrictions>";
  struct Case {
    const char* pszWhat;
    std::string sBody;
    const char16_t* kpszExpected;
  };
  const Case cases[] = {
      {"a child with a syntax", sUri, u"http://a/"},
      {"a child without a syntax", "<web-link-user-restrictions>http://a/</web-link-user-restrictions>", u"<none>"},
      {"a category of the other documents is no category here",
       "<job-template-attributes>" + sUri + "</job-template-attributes>", u"<none>"},
      {"with a syntax it is read as the element it is",
       "<job-template-attributes syntax=\"collection\">" + sUri + "</job-template-attributes>", u"<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    m_oSettings.GetRootList().DeleteAllAttributes();
    const std::string s = std::string(kHead) + kRootStart + c.sBody + kRootEnd;
    ByteBuffer o;
    o.assign(s.begin(), s.end());
    Translator()->ImportFromBuffer(o, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                   AttributeTranslator::E_ACTION_REPLACE);
    EXPECT_EQ(Value(SettingIdentifier(DM::FEAT_WEB_LINK_USER_RESTRICTIONS)), c.kpszExpected);
  }
}

}  // namespace

}  // namespace cbrtranslatortest
