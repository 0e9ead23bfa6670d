// One element with N attributes (10,000 and 30,000): the root of a
// constraint file, whose attributes the streaming constraint reader walks
// (name, prefix and value of each), against libxml2's own xmlTextReader
// walking the same attributes of the same bytes (local name and value of
// each). The goal is at most 2x the libxml2 walk at both sizes. Beside them,
// libxml2's SAX2 parse of the same bytes with a handler that only counts the
// attributes: what any reader built on this libxml2 pays at the least (its
// start-tag parse checks each attribute against those before it). The files
// are written once to a private platform root. Fixed iterations, and no
// more than 30,000 attributes: libxml2's own reader grows an element's
// attribute list by a walk to its end, so that at 100,000 its walk alone
// took over 90 s; the program ends within a minute.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "BenchMain.h"
#include "CXString.h"
#include "ConstraintMkIIDefinition.h"
#include "IConstraintsIntegratorMkII.h"
#include "Identity.h"
#include "MediaSizeRangeConditionHandler.h"
#include "MediaSizeTypeConditionHandler.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "TrayMediaTypeHandler.h"
#include "XmlConstraintServices.h"

namespace {

class NoIntegrator : public IConstraintsIntegratorMkII {
 public:
  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>&) override {}
  void AddConstraintMkIIDefinitionToBeRemoved(const OdqSharedPtr<ConstraintMkIIDefinition>&) override {}
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>&) override {}
};

// Kept outside any object, so that the removal at exit still finds it.
char g_szRoot[] = "/tmp/bench-constraint-attributes-XXXXXX";

const std::string& Root() {
  static const std::string root = [] {
    const std::string made = mkdtemp(g_szRoot);
    plat::PlatformRoot::Set(made);
    plat::Identity::SetProcess(plat::Identity::Account(u"bench", true));
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(g_szRoot, ignored);
    });
    return made;
  }();
  return root;
}

// <inter-attribute-relationships version="1.0" a0="0" a1="1" ...>, no relationships.
const std::string& FileWithAttributes(int cAttributes) {
  static std::map<int, std::string> s_mapFiles;
  auto it = s_mapFiles.find(cAttributes);
  if (it != s_mapFiles.end()) return it->second;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<inter-attribute-relationships version=\"1.0\"";
  char attribute[64];
  for (int i = 0; i < cAttributes; ++i) {
    snprintf(attribute, sizeof(attribute), " a%d=\"%d\"", i, i % 10);
    xml += attribute;
  }
  xml += ">\n</inter-attribute-relationships>\n";
  const std::string file = Root() + "/attributes-" + std::to_string(cAttributes) + ".xml";
  std::ofstream(file, std::ios::binary) << xml;
  return s_mapFiles.emplace(cAttributes, file).first->second;
}

void BM_StreamingConstraintReaderOneElementAttributes(benchmark::State& state) {
  const std::string& file = FileWithAttributes(static_cast<int>(state.range(0)));
  const CXString csPath(plat::ToWindowsPath(file).c_str());
  MediaSizeRangeConditionHandler oRange;
  MediaSizeTypeConditionHandler oType;
  TrayMediaTypeHandler oTray;
  for (auto _ : state) {
    NoIntegrator oIntegrator;
    XmlConstraintServices oServices(oIntegrator, oRange, oType, oTray);
    if (!oServices.ImportXmlConstraints(csPath)) state.SkipWithError("the reader refused the file");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LibxmlTextReaderOneElementAttributes(benchmark::State& state) {
  const std::string& file = FileWithAttributes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    xmlTextReaderPtr reader = xmlReaderForFile(file.c_str(), nullptr, XML_PARSE_NONET);
    int64_t cAttributes = 0;
    while (xmlTextReaderRead(reader) == 1) {
      if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) continue;
      while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
        benchmark::DoNotOptimize(xmlTextReaderConstLocalName(reader));
        benchmark::DoNotOptimize(xmlTextReaderConstValue(reader));
        ++cAttributes;
      }
    }
    xmlFreeTextReader(reader);
    if (cAttributes != state.range(0) + 1) state.SkipWithError("libxml2 walked another count");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void CountAttributes(void* pvContext, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
                     int cAttributes, int, const xmlChar**) {
  *static_cast<int64_t*>(pvContext) += cAttributes;
}

void BM_LibxmlSaxParseOneElementAttributes(benchmark::State& state) {
  const std::string& file = FileWithAttributes(static_cast<int>(state.range(0)));
  xmlSAXHandler oHandler{};
  oHandler.initialized = XML_SAX2_MAGIC;
  oHandler.startElementNs = CountAttributes;
  for (auto _ : state) {
    // Read here, as the others read the file: the platform's entity loader,
    // once installed, keeps libxml2 from opening files by itself.
    std::ifstream oFile(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
    int64_t cAttributes = 0;
    if (xmlSAXUserParseMemory(&oHandler, &cAttributes, bytes.data(), static_cast<int>(bytes.size())) != 0 ||
        cAttributes != state.range(0) + 1)
      state.SkipWithError("libxml2 parsed another count");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_StreamingConstraintReaderOneElementAttributes)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamingConstraintReaderOneElementAttributes)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxmlTextReaderOneElementAttributes)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxmlTextReaderOneElementAttributes)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxmlSaxParseOneElementAttributes)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxmlSaxParseOneElementAttributes)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
