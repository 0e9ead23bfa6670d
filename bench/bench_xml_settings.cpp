// A legible job ticket of 300 attributes: the job-level integers, texts,
// Booleans and lengths that the ticket groups, then page ranges up to 300,
// in one settings instance.
//
//   JtkfTranslator/Export                the translator's ExportToBuffer (raw, legible) into a ByteBuffer
//   JtkfTranslator/Import                the translator's ImportFromBuffer of that document into a second
//                                        settings instance (replacing what the previous round landed)
//   JtkfTranslator/ExportThenImport      both, as one round trip
//   Libxml2/TextWriter                   the reference's export half: the same settings walked and written
//                                        with xmlTextWriter into memory, indented with tabs
//   Libxml2/ReadAndWalk                  the reference's import half: xmlReadMemory (no network) of the
//                                        translator's document and a walk of every node of the tree
//   Libxml2/TextWriterThenReadAndWalk    the reference of the round trip: the text writer, then
//                                        xmlReadMemory and the walk
//
// The goal is an export then import of at most 4 times the reference's round trip.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <memory>
#include <string>

#include "../datamodel/translators/tests/JtkfTestSupport.h"
#include "AllFeaturesAttributeFilter.h"
#include "Attribute.h"
#include "AttributeFilterCreator.h"
#include "BenchMain.h"
#include "BooleanValue.h"
#include "ByteBuffer.h"
#include "DimensionValue.h"
#include "JtkfTranslator.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListValueIterator.h"
#include "QtsySyntax.h"
#include "RangeOfIntegerValue.h"
#include "SpecialPagesServices.h"
#include "StringValue.h"
#include "TextResourceLoader.h"

namespace {

using namespace capabilitiestests;

// Counts the single attributes, the page ranges one by one, and the attribute that holds those
// ranges.
constexpr unsigned int kAttributes = 300;

// The model, the settings of 300 attributes and the job-ticket translator.
struct Fixture {
  // The order of the members matters: oCreator and oSpecialPages are initialised from oModel and
  // so must come after it, and the translators, which are made from all three, come last and are
  // destroyed first.
  CapabilitiesTestModel oModel;
  AttributeFilterCreator oCreator{oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE};
  SpecialPagesServices oSpecialPages{oModel.GetFeatureRefComponents(), oModel.m_oCurrent};
  std::unique_ptr<JtkfTranslator> apoTranslator;
  std::unique_ptr<JtkfTranslator> apoImporter;  // into the standard defaults

  // The two translators differ only in the settings they work on, so exporting reads m_oCurrent
  // and importing writes to m_oStandard without touching the source.
  std::unique_ptr<JtkfTranslator> Translator(Settings& ro) {
    return MakeJtkfTranslator(oModel, oCreator, &oSpecialPages, ro);
  }

  Fixture() {
    // Must be made before the loop below, which asks it for the category of each feature.
    apoTranslator = Translator(oModel.m_oCurrent);
    apoImporter = Translator(oModel.m_oStandard);
    ListValue& roRoot = oModel.m_oCurrent.GetRootList();
    unsigned int uiCount = 0;
    // Stops at 298 single attributes, which leaves room for the page range attribute and at least
    // one range in it.
    for (int32_t n = 3; n < 1176 && uiCount < kAttributes - 2; ++n) {
      const auto eFeature = static_cast<DM::tagFeatureEnum>(n);
      // Numbers without a feature are skipped, and so are the page ranges, which are added once at
      // the end.
      if (!FeatureId::DoesFeatureIdExist(eFeature) || n == DM::FEAT_PAGE_RANGES) continue;
      const FeatureId oFeature(eFeature);
      // A feature that has no job-ticket category is left out and not counted.
      if (apoTranslator->GetJTKFCategory(oFeature.GetUniqueName()) == JtkfTranslator::E_JTKF_CATEGORY_NONE)
        continue;
      AttributeValue* poValue = nullptr;
      // Each case that breaks has set poValue. The default case continues the outer for loop, so a
      // null value never reaches AddAttribute.
      switch (oFeature.GetUniqueSyntax()) {
        case AttributeValue::AVTE_INTEGER:
          // The feature number doubles as the value, so different features carry different values.
          poValue = new IntegerValue(n);
          break;
        case AttributeValue::AVTE_STRING:
          // The & has to be escaped on writing and decoded on reading, so the texts exercise that
          // path too.
          poValue = new StringValue(CXString::FormatString(u"Text of %ld & more", static_cast<LONG>(n)));
          break;
        case AttributeValue::AVTE_BOOLEAN:
          // Even feature numbers give true and odd ones false, so both texts can occur.
          poValue = new BooleanValue(n % 2 == 0);
          break;
        case AttributeValue::AVTE_DIMENSION:
          poValue = new DimensionValue(Dimension(n, Dimension::UNITS_MMS));
          break;
        default:
          continue;
      }
      // Ownership goes from the raw pointer to the attribute and from there to the list; poValue
      // must not be deleted here.
      roRoot.AddAttribute(
          OdqUniquePtr<Attribute>(new Attribute(oFeature, OdqUniquePtr<AttributeValue>(poValue))));
      ++uiCount;
    }
    auto* poRanges = new ListOfValues();
    // Fills up to 299, and the attribute added after the loop makes 300. With 120 single
    // attributes it adds 179 ranges: 120 + 179 + 1 = 300. The ranges do not overlap: i = 0 gives 1
    // to 2, i = 1 gives 3 to 4.
    for (uint32_t i = 0; uiCount + 1 < kAttributes; ++i, ++uiCount)
      poRanges->AddAttribute(OdqUniquePtr<Attribute>(
          new Attribute(ListOfValuesItemId(i),
                        OdqUniquePtr<AttributeValue>(new RangeOfIntegerValue(2 * i + 1, 2 * i + 2)))));
    // The filled list passes to the attribute here, and with it the duty to free it.
    roRoot.AddAttribute(OdqUniquePtr<Attribute>(new Attribute(
        FeatureId(DM::FEAT_PAGE_RANGES), OdqUniquePtr<AttributeValue>(poRanges))));
  }
};

// Gives the text for the syntax attribute. A dimension is written as an integer, and a type
// without a case of its own, such as a list, as 1setOf.
const char* SyntaxOf(const AttributeValue& kro) {
  switch (kro.GetAttributeValueType()) {
    case AttributeValue::AVTE_INTEGER:
    case AttributeValue::AVTE_DIMENSION:
      return "integer";
    case AttributeValue::AVTE_STRING:
      return "text";
    case AttributeValue::AVTE_BOOLEAN:
      return "boolean";
    case AttributeValue::AVTE_RANGEOFINTEGER:
      return "rangeOfInteger";
    default:
      return "1setOf";
  }
}

// Writes one byte for each UTF-16 unit: ASCII is kept and anything else becomes '?', so "Café"
// gives "Caf?". The texts made by the fixture are ASCII and come through unchanged.
std::string Utf8(const CXString& krcs) {
  std::string s;
  for (int i = 0; i < krcs.GetLength(); ++i) {
    const char16_t c = krcs.GetLpcwstr()[i];
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else {
      s += '?';
    }
  }
  return s;
}

// Writes one element for each attribute and calls itself for a value that is a list, so the page
// ranges end up nested inside their own element.
void WriteList(xmlTextWriterPtr pWriter, const ListValue& kroList) {
  for (auto apoIt = kroList.GetIterator(); kroList.IsValid(*apoIt); kroList.Increment(*apoIt)) {
    const Attribute& kro = kroList.GetAttribute(*apoIt);
    const AttributeValue& kroValue = kro.GetAttributeValue();
    // The string from Utf8 is a temporary that lives until the end of this statement, long enough
    // for the call to use its c_str.
    xmlTextWriterStartElement(pWriter, BAD_CAST Utf8(kro.GetAttributeId().GetAsQtsyString()).c_str());
    // The writer accepts attributes only while the start tag is open, so this has to come before
    // any text or child element.
    xmlTextWriterWriteAttribute(pWriter, BAD_CAST "syntax", BAD_CAST SyntaxOf(kroValue));
    if (kroValue.IsList()) {
      WriteList(pWriter, kroValue.GetListValue());
    } else if (kroValue.GetAttributeValueType() == AttributeValue::AVTE_RANGEOFINTEGER) {
      // The type test just above is what makes this cast valid.
      const auto& kroRange = static_cast<const RangeOfIntegerValue&>(kroValue);
      xmlTextWriterWriteElement(pWriter, BAD_CAST "lower-bound",
                                BAD_CAST std::to_string(kroRange.GetLowerBound()).c_str());
      xmlTextWriterWriteElement(pWriter, BAD_CAST "upper-bound",
                                BAD_CAST std::to_string(kroRange.GetUpperBound()).c_str());
    } else {
      // Also an attribute, so it must be written before the text on the next line closes the start
      // tag.
      if (kroValue.GetAttributeValueType() == AttributeValue::AVTE_STRING)
        xmlTextWriterWriteAttribute(pWriter, BAD_CAST "xml:space", BAD_CAST "preserve");
      // WriteString escapes markup characters, so "Text of 36 & more" is stored with &amp;.
      xmlTextWriterWriteString(pWriter, BAD_CAST Utf8(kroValue.GetAsQtsyString()).c_str());
    }
    xmlTextWriterEndElement(pWriter);
  }
}

// The reference's export: the settings walked and written into memory.
size_t WriteWithTextWriter(const Settings& kroSettings, xmlBufferPtr pBuffer) {
  // The buffer is reused from round to round; without emptying it, each document would be appended
  // to the one before.
  xmlBufferEmpty(pBuffer);
  xmlTextWriterPtr pWriter = xmlNewTextWriterMemory(pBuffer, 0);
  // Indentation is set before the first element so that it applies to the whole document.
  xmlTextWriterSetIndent(pWriter, 1);
  xmlTextWriterSetIndentString(pWriter, BAD_CAST "\t");
  xmlTextWriterStartDocument(pWriter, "1.0", "UTF-8", nullptr);
  // The null arguments mean no public identifier and no internal subset; only the system
  // identifier is written.
  xmlTextWriterWriteDTD(pWriter, BAD_CAST "jtkf", nullptr, BAD_CAST "jtkf-v02082.dtd", nullptr);
  xmlTextWriterStartElement(pWriter, BAD_CAST "jtkf");
  xmlTextWriterWriteAttribute(pWriter, BAD_CAST "version", BAD_CAST "1.0");
  xmlTextWriterWriteAttribute(pWriter, BAD_CAST "qtsy-version", BAD_CAST "2.07");
  xmlTextWriterWriteAttribute(pWriter, BAD_CAST "xml:lang", BAD_CAST "en-US");
  xmlTextWriterStartElement(pWriter, BAD_CAST "job-template-attributes");
  WriteList(pWriter, kroSettings.GetRootList());
  // Closes the elements still open, here job-template-attributes and jtkf, so they need no end
  // calls of their own.
  xmlTextWriterEndDocument(pWriter);
  // Freeing the writer flushes what it still holds and leaves the buffer to the caller, so the
  // length is read after this.
  xmlFreeTextWriter(pWriter);
  return static_cast<size_t>(xmlBufferLength(pBuffer));
}

// Siblings are handled by the loop and children by recursion, and a null node gives 0. An element
// with one attribute and the text "t" counts 4: the element, the attribute, the text node, and one
// more because the text is not empty.
size_t Walk(xmlNodePtr pNode) {
  size_t n = 0;
  for (; pNode != nullptr; pNode = pNode->next) {
    ++n;
    for (xmlAttrPtr pAttr = pNode->properties; pAttr != nullptr; pAttr = pAttr->next) ++n;
    // Looking at the first character makes the walk touch the text itself and not only the node.
    if (pNode->type == XML_TEXT_NODE && pNode->content != nullptr) n += pNode->content[0] != 0;
    n += Walk(pNode->children);
  }
  return n;
}

// The reference's reading: the document parsed (no network) and every node
// of its tree visited; false when it does not parse.
bool ReadAndWalk(const char* kpchDocument, size_t stBytes, size_t& rstNodes) {
  xmlDocPtr pDoc = xmlReadMemory(kpchDocument, static_cast<int>(stBytes), nullptr, nullptr, XML_PARSE_NONET);
  // On failure rstNodes keeps its old value, so callers must look at the result first.
  if (pDoc == nullptr) return false;
  // Starting at the root element leaves the DTD node, which is its sibling before it, out of the
  // count.
  rstNodes = Walk(xmlDocGetRootElement(pDoc));
  xmlFreeDoc(pDoc);
  return true;
}

void BM_JtkfExport(benchmark::State& state) {
  // The resources and the fixture are set up before the loop and so are not timed; the other
  // benchmarks here do the same.
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  Fixture oFixture;
  size_t stBytes = 0;
  for (auto _ : state) {
    // A new buffer in each round, so the cost of growing it belongs to the export.
    ByteBuffer oBuffer;
    oFixture.apoTranslator->ExportToBuffer(oBuffer, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    stBytes = oBuffer.size();
    benchmark::DoNotOptimize(oBuffer.data());
  }
  state.counters["out_bytes"] = static_cast<double>(stBytes);
}

void BM_JtkfImport(benchmark::State& state) {
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  Fixture oFixture;
  ByteBuffer oDocument;
  // The document is made once, outside the timing, so the loop measures the import alone.
  oFixture.apoTranslator->ExportToBuffer(oDocument, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
  for (auto _ : state) {
    oFixture.apoImporter->ImportFromBuffer(oDocument, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                           AttributeTranslator::E_ACTION_REPLACE);
  }
  // Checked after the loop, outside the timing. It compares the number of attributes and not their
  // values, and lets the target hold more than the source.
  if (oFixture.oModel.m_oStandard.GetRootList().GetSize() < oFixture.oModel.m_oCurrent.GetRootList().GetSize())
    state.SkipWithError("the import lost attributes");
  state.counters["in_bytes"] = static_cast<double>(oDocument.size());
}

void BM_JtkfExportThenImport(benchmark::State& state) {
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  Fixture oFixture;
  for (auto _ : state) {
    ByteBuffer oBuffer;
    oFixture.apoTranslator->ExportToBuffer(oBuffer, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    // Reads the bytes just written in this round, so the time covers the whole way through text
    // and back.
    oFixture.apoImporter->ImportFromBuffer(oBuffer, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                           AttributeTranslator::E_ACTION_REPLACE);
  }
}

void BM_ReadAndWalk(benchmark::State& state) {
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  Fixture oFixture;
  ByteBuffer oDocument;
  oFixture.apoTranslator->ExportToBuffer(oDocument, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
  size_t stNodes = 0;
  for (auto _ : state) {
    if (!ReadAndWalk(reinterpret_cast<const char*>(oDocument.data()), oDocument.size(), stNodes)) {
      // SkipWithError only marks the run as failed; the break is needed to leave the loop.
      state.SkipWithError("the reference could not read the document");
      break;
    }
  }
  state.counters["nodes"] = static_cast<double>(stNodes);
}

void BM_TextWriter(benchmark::State& state) {
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  Fixture oFixture;
  // One buffer serves all rounds, so after the first its memory can be used again.
  xmlBufferPtr pBuffer = xmlBufferCreate();
  size_t stBytes = 0;
  for (auto _ : state) {
    stBytes = WriteWithTextWriter(oFixture.oModel.m_oCurrent, pBuffer);
    benchmark::DoNotOptimize(xmlBufferContent(pBuffer));
  }
  xmlBufferFree(pBuffer);
  state.counters["out_bytes"] = static_cast<double>(stBytes);
}

void BM_TextWriterThenReadAndWalk(benchmark::State& state) {
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  Fixture oFixture;
  xmlBufferPtr pBuffer = xmlBufferCreate();
  size_t stNodes = 0;
  for (auto _ : state) {
    const size_t stBytes = WriteWithTextWriter(oFixture.oModel.m_oCurrent, pBuffer);
    // The content pointer is fetched after the writing, because the buffer may have moved while it
    // grew.
    if (!ReadAndWalk(reinterpret_cast<const char*>(xmlBufferContent(pBuffer)), stBytes, stNodes)) {
      state.SkipWithError("the reference could not read what it wrote");
      break;
    }
  }
  xmlBufferFree(pBuffer);
  state.counters["nodes"] = static_cast<double>(stNodes);
}

}  // namespace

BENCHMARK(BM_JtkfExport)->Name("JtkfTranslator/Export");
BENCHMARK(BM_JtkfImport)->Name("JtkfTranslator/Import");
BENCHMARK(BM_JtkfExportThenImport)->Name("JtkfTranslator/ExportThenImport");
BENCHMARK(BM_TextWriter)->Name("Libxml2/TextWriter");
BENCHMARK(BM_ReadAndWalk)->Name("Libxml2/ReadAndWalk");
BENCHMARK(BM_TextWriterThenReadAndWalk)->Name("Libxml2/TextWriterThenReadAndWalk");

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
