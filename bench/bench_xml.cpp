// Parsing and writing a job-ticket-like document of 100 KiB and of 1 MiB
// through the XML wrapper (MicrosoftXmlParser: parse of a buffer, plain and
// indented conversion into a ByteBuffer), against libxml2 alone on the same
// bytes (xmlReadMemory without network; xmlDocDumpMemory).
//
// The saves write the same tree: the wrapper drops text made only of white
// space when it parses, so the libxml2 tree drops it too before its saves
// (out_bytes gives what each save writes). The heap runs with fixed
// settings, so that what an earlier case freed cannot change how a later one
// gets its memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchMain.h"
#include "ByteBuffer.h"
#include "MicrosoftXmlParser.h"
#include "XmlOutputByteBufferCallback.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

// Features with options and scored properties, until the size is reached.
std::string MakeDocument(size_t targetBytes) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
      "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" version=\"1\">\r\n";
  char feature[1024];
  for (int i = 0; xml.size() < targetBytes; ++i) {
    snprintf(feature, sizeof(feature),
             "  <psf:Feature name=\"ns0000:Feature%d\">\r\n"
             "    <psf:Option name=\"ns0000:Option%d\" constrained=\"psk:None\">\r\n"
             "      <psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\" "
             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">%d</psf:Value></psf:ScoredProperty>\r\n"
             "      <psf:Property name=\"psk:DisplayName\"><psf:Value>Caf\xc3\xa9 &amp; tray %d</psf:Value>"
             "</psf:Property>\r\n"
             "    </psf:Option>\r\n"
             "  </psf:Feature>\r\n",
             i, i, 210000 + i, i);
    xml += feature;
  }
  xml += "</psf:PrintTicket>\r\n";
  return xml;
}

const std::string& Document(int64_t kib) {
  static const std::string small = MakeDocument(100 * 1024);
  static const std::string large = MakeDocument(1024 * 1024);
  return kib == 100 ? small : large;
}

// A parser per document, as its users hold one: parse and free, like the
// libxml2 run.
void WrapperParse(benchmark::State& state) {
  const std::string& xml = Document(state.range(0));
  for (auto _ : state) {
    MicrosoftXmlParser parser(u"ticket.xml", false);
    parser.parse(reinterpret_cast<const BYTE*>(xml.data()), static_cast<DWORD>(xml.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(WrapperParse)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);

void WrapperSave(benchmark::State& state) {
  const std::string& xml = Document(state.range(0));
  MicrosoftXmlParser parser(u"ticket.xml", false);
  parser.parse(reinterpret_cast<const BYTE*>(xml.data()), static_cast<DWORD>(xml.size()));
  size_t size = 0;
  for (auto _ : state) {
    ByteBuffer out;
    XmlOutputByteBufferCallback sink(out);
    parser.convertToXmlStream(sink);
    benchmark::DoNotOptimize(out.data());
    size = out.size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
  state.counters["out_bytes"] = static_cast<double>(size);
}
BENCHMARK(WrapperSave)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);

void WrapperSaveIndented(benchmark::State& state) {
  const std::string& xml = Document(state.range(0));
  MicrosoftXmlParser parser(u"ticket.xml", false);
  parser.parse(reinterpret_cast<const BYTE*>(xml.data()), static_cast<DWORD>(xml.size()));
  size_t size = 0;
  for (auto _ : state) {
    ByteBuffer out;
    XmlOutputByteBufferCallback sink(out);
    sink.SetXmlStreamLegibility(true);
    parser.convertToXmlStream(sink);
    benchmark::DoNotOptimize(out.data());
    size = out.size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
  state.counters["out_bytes"] = static_cast<double>(size);
}
BENCHMARK(WrapperSaveIndented)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);

// libxml2's tree as the wrapper keeps it: no text of white space alone (the
// document has no xml:space).
void DropBlankText(xmlNodePtr node) {
  for (xmlNodePtr child = node->children; child != nullptr;) {
    xmlNodePtr next = child->next;
    if (child->type == XML_TEXT_NODE && xmlIsBlankNode(child)) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    } else if (child->type == XML_ELEMENT_NODE) {
      DropBlankText(child);
    }
    child = next;
  }
}

xmlDocPtr Libxml2TreeAsTheWrapperKeepsIt(const std::string& xml) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  DropBlankText(reinterpret_cast<xmlNodePtr>(doc));
  return doc;
}

void Libxml2Parse(benchmark::State& state) {
  const std::string& xml = Document(state.range(0));
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(Libxml2Parse)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);

void Libxml2Save(benchmark::State& state) {
  const std::string& xml = Document(state.range(0));
  xmlDocPtr doc = Libxml2TreeAsTheWrapperKeepsIt(xml);
  int size = 0;
  for (auto _ : state) {
    xmlChar* out = nullptr;
    xmlDocDumpMemory(doc, &out, &size);
    benchmark::DoNotOptimize(out);
    xmlFree(out);
  }
  xmlFreeDoc(doc);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
  state.counters["out_bytes"] = size;
}
BENCHMARK(Libxml2Save)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);

void Libxml2SaveIndented(benchmark::State& state) {
  const std::string& xml = Document(state.range(0));
  xmlDocPtr doc = Libxml2TreeAsTheWrapperKeepsIt(xml);
  int size = 0;
  for (auto _ : state) {
    xmlChar* out = nullptr;
    xmlDocDumpFormatMemoryEnc(doc, &out, &size, "UTF-8", 1);
    benchmark::DoNotOptimize(out);
    xmlFree(out);
  }
  xmlFreeDoc(doc);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
  state.counters["out_bytes"] = size;
}
BENCHMARK(Libxml2SaveIndented)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {.fFixedHeap = true}); }
