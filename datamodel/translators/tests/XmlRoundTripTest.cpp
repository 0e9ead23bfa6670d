// Job tickets written and read back: a settings instance exported raw or
// legible comes back equal, and the PJL comment form is the raw form with
// each line prefixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "AllFeaturesAttributeFilter.h"
#include "Attribute.h"
#include "AttributeFilterCreator.h"
#include "BooleanValue.h"
#include "ByteBuffer.h"
#include "ByteText.h"
#include "DataModelVocabulary.h"
#include "DimensionValue.h"
#include "IntegerValue.h"
#include "JtkfTestSupport.h"
#include "JtkfTranslator.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "OptionValue.h"
#include "RangeOfIntegerValue.h"
#include "SpecialPagesServices.h"
#include "StringValue.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace xmlroundtriptest {

using namespace capabilitiestests;

namespace {

using ordantest::Text;

// Each test gets a fresh fixture with its own model, and SetUp fills the current settings that
// both tests export as their reference.
class XmlRoundTripTest : public ::testing::Test {
 protected:
  // The text resources come first. If they fail to load, the fatal assertion leaves SetUp before
  // Fill and the test body is skipped, while TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    Fill(m_oModel.m_oCurrent);
  }
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }

  // Builds a new translator per call over the fixture's model, creator and special pages; only the
  // settings differ, so one helper serves filling, export and import.
  std::unique_ptr<JtkfTranslator> Translator(Settings& ro) {
    return MakeJtkfTranslator(m_oModel, m_oCreator, &m_oSpecialPages, ro);
  }
  std::string Export(Settings& ro, AttributeTranslatorForXml::XmlEncodingEnum eEncoding, bool fLegible) {
    ByteBuffer o;
    Translator(ro)->ExportToBuffer(o, eEncoding, fLegible);
    return Text(o);
  }

  // Job-level settings of every simple kind the ticket groups, texts with
  // outer blanks and characters XML escapes, a keyword and a list of ranges.
  void Fill(Settings& ro) {
    // Here the translator is only asked for categories; nothing is exported or imported while the
    // settings are being filled.
    const std::unique_ptr<JtkfTranslator> apo = Translator(ro);
    ListValue& roRoot = ro.GetRootList();
    for (int32_t n = 3; n < 1176; ++n) {
      const auto eFeature = static_cast<DM::tagFeatureEnum>(n);
      // Numbers without a feature are passed over. Page ranges and sides are left out because they
      // get their list and option values after the loop.
      if (!FeatureId::DoesFeatureIdExist(eFeature) || n == DM::FEAT_PAGE_RANGES || n == DM::FEAT_SIDES)
        continue;
      const FeatureId oFeature(eFeature);
      if (apo->GetJTKFCategory(oFeature.GetUniqueName()) == JtkfTranslator::E_JTKF_CATEGORY_NONE) continue;
      AttributeValue* poValue = nullptr;
      switch (oFeature.GetUniqueSyntax()) {
        case AttributeValue::AVTE_INTEGER:
          // Multiples of three become negative so that signs are covered too: 9 gives -9, 10 stays
          // 10.
          poValue = new IntegerValue(n % 3 == 0 ? -n : n);
          break;
        case AttributeValue::AVTE_STRING:
          poValue = new StringValue(CXString::FormatString(u"  text %ld & <more>  ", static_cast<LONG>(n)));
          break;
        case AttributeValue::AVTE_BOOLEAN:
          poValue = new BooleanValue(n % 2 == 0);
          break;
        case AttributeValue::AVTE_DIMENSION:
          poValue = new DimensionValue(Dimension(n, Dimension::UNITS_HUNDREDTHS_OF_MMS));
          break;
        default:
          // This continues the for loop, not the switch, so a feature of another syntax adds
          // nothing and poValue is not null when the attribute is built.
          continue;
      }
      roRoot.AddAttribute(OdqUniquePtr<Attribute>(new Attribute(oFeature, OdqUniquePtr<AttributeValue>(poValue))));
    }
    roRoot.AddAttribute(OdqUniquePtr<Attribute>(
        new Attribute(FeatureId(DM::FEAT_SIDES),
                      OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE))))));
    // Three items with ids 0, 1 and 2 hold the ranges 1-5, 11-15 and 21-25. The list is a plain
    // pointer until the attribute below takes ownership of it.
    auto* poRanges = new ListOfValues();
    for (uint32_t i = 0; i < 3; ++i)
      poRanges->AddAttribute(OdqUniquePtr<Attribute>(new Attribute(
          ListOfValuesItemId(i), OdqUniquePtr<AttributeValue>(new RangeOfIntegerValue(10 * i + 1, 10 * i + 5)))));
    roRoot.AddAttribute(OdqUniquePtr<Attribute>(
        new Attribute(FeatureId(DM::FEAT_PAGE_RANGES), OdqUniquePtr<AttributeValue>(poRanges))));
  }

  // Must stay the first member: the filter creator and the special pages are initialised from its
  // parts, and members are built in declaration order.
  CapabilitiesTestModel m_oModel;
  AttributeFilterCreator m_oCreator{m_oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE};
  SpecialPagesServices m_oSpecialPages{m_oModel.GetFeatureRefComponents(), m_oModel.m_oCurrent};
};

TEST_F(XmlRoundTripTest, RawAndLegibleTicketsImportBackEqual) {
  const std::string sRaw = Export(m_oModel.m_oCurrent, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
  // Comparing two nearly empty tickets would prove nothing, so the reference must have a
  // substantial size first.
  ASSERT_GT(sRaw.size(), 2000u);
  for (bool fLegible : {false, true}) {
    SCOPED_TRACE(fLegible ? "legible" : "compact");
    const std::string sDocument = Export(m_oModel.m_oCurrent, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, fLegible);
    // Starts as new settings in the same context, so what the later exports show of the filled
    // values has come in through the import.
    Settings oBack(m_oModel.m_oStandard.GetSettingsContext());
    ByteBuffer oBytes;
    oBytes.assign(sDocument.begin(), sDocument.end());
    Translator(oBack)->ImportFromBuffer(oBytes, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                        AttributeTranslator::E_ACTION_REPLACE);
    // Equality is judged on exported text. The compact export compares the content whichever
    // layout was imported; the next check compares the imported layout itself.
    EXPECT_EQ(Export(oBack, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false), sRaw);
    EXPECT_EQ(Export(oBack, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, fLegible), sDocument);
  }
}

TEST_F(XmlRoundTripTest, ThePjlCommentFormIsTheRawFormWithEachLinePrefixed) {
  for (bool fLegible : {false, true}) {
    SCOPED_TRACE(fLegible ? "legible" : "compact");
    const std::string sRaw = Export(m_oModel.m_oCurrent, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, fLegible);
    const std::string sVtkq =
        Export(m_oModel.m_oCurrent, AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_VTKQ_PJL_COMMENT, fLegible);
    const std::string kPrefix = "@PJL VTKQ ";
    std::string sStripped;
    size_t cLines = 0;
    // Walks the text line by line: i stands at a line's start, skips the prefix and then jumps
    // behind the line end. The fatal assertions stop the test at the first malformed line, before
    // npos could be used as a position.
    for (size_t i = 0; i < sVtkq.size();) {
      ASSERT_EQ(sVtkq.compare(i, kPrefix.size(), kPrefix), 0) << "a line without its prefix at " << i;
      i += kPrefix.size();
      const size_t e = sVtkq.find("\r\n", i);
      ASSERT_NE(e, std::string::npos);
      // Copies the line with its line end, hence the two extra characters.
      sStripped.append(sVtkq, i, e + 2 - i);
      i = e + 2;
      ++cLines;
    }
    // The comment form ends its last line; the raw form has no final line end.
    EXPECT_EQ(sStripped, sRaw + "\r\n");
    // Line ends separate the raw lines, so there is one line more than there are newlines: 4
    // newlines mean 5 prefixed lines, and a raw text on a single line means 1.
    EXPECT_EQ(cLines, static_cast<size_t>(std::count(sRaw.begin(), sRaw.end(), '\n')) + 1);
  }
}

}  // namespace

}  // namespace xmlroundtriptest
