// Streaming import of a constraint file of 5,000 relationships (about 2.4 MB)
// into a counting integrator, against a bare libxml2 xmlTextReader walk over
// the same file that visits every node and attribute and reads its name and
// value, which is the least any reader of the file must do. The goal is at
// least 0.3x the walk's speed; the import also builds the conditions and
// definitions. The file is written once to a private platform root.
#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchMain.h"
#include "CXString.h"
#include "ConstraintMkIIDefinition.h"
#include "IConstraintsIntegratorMkII.h"
#include "Identity.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "MediaSizeRangeConditionHandler.h"
#include "MediaSizeTypeConditionHandler.h"
#include "TrayMediaTypeHandler.h"
#include "XmlConstraintServices.h"
#include "LibxmlReaderWalk.h"
#include "BenchPlatformRoot.h"

namespace {

constexpr int kRelationships = 5000;

struct Handlers {
  MediaSizeRangeConditionHandler oRange;
  MediaSizeTypeConditionHandler oType;
  TrayMediaTypeHandler oTray;
};

class CountingIntegrator : public IConstraintsIntegratorMkII {
 public:
  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>&) override { ++m_cAdded; }
  void AddConstraintMkIIDefinitionToBeRemoved(const OdqSharedPtr<ConstraintMkIIDefinition>&) override { ++m_cAdded; }
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>&) override {}
  size_t m_cAdded = 0;
};

// Relationships of the kinds a model's file holds: keyword lists, integers,
// options and ui-state restrictions, in turn.
std::string MakeFile() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<inter-attribute-relationships version=\"1.0\">\n";
  const char* const kapszTypes[] = {"restriction", "preference", "default-restriction", "restriction"};
  char relationship[2048];
  for (int i = 0; i < kRelationships; ++i) {
    snprintf(relationship, sizeof(relationship),
             "  <inter-attribute-relationship relationship-type=\"%s\" id=\"{6B29FC40-CA47-1067-B31D-%012d}\">\n"
             "    <metadata><code-origin>model table row %d</code-origin></metadata>\n"
             "    <if><attribute attribute-name=\"sides\"/><operation test-value=\"equal-to\">"
             "<value syntax=\"keyword\">two-sided-long-edge</value><value syntax=\"keyword\">two-sided-short-edge</value>"
             "</operation></if>\n"
             "    <if><attribute attribute-name=\"copies\"/><operation test-value=\"not-equal-to\">"
             "<value syntax=\"integer\">%d</value></operation></if>\n"
             "    <then><attribute attribute-name=\"media-type\"/><operation test-value=\"not-equal-to\">"
             "<value syntax=\"keyword\">transparency</value></operation></then>\n"
             "    <relationship-options priority=\"low\"/>\n"
             "  </inter-attribute-relationship>\n",
             kapszTypes[i % 4], i, i, 1 + i % 50);
    xml += relationship;
  }
  return xml + "</inter-attribute-relationships>\n";
}

const std::string& FilePath() {
  static const std::string path = [] {
    const std::string root = bench::TemporaryFolder("bench-constraint-import-");
    plat::PlatformRoot::Set(root);
    plat::Identity::SetProcess(plat::Identity::Account(u"bench", true));
    const std::string file = root + "/constraints.xml";
    std::ofstream(file, std::ios::binary) << MakeFile();
    return file;
  }();
  return path;
}

void StreamingImport(benchmark::State& state) {
  const CXString csPath(plat::ToWindowsPath(FilePath()).c_str());
  Handlers oHandlers;
  for (auto _ : state) {
    CountingIntegrator oIntegrator;
    XmlConstraintServices oServices(oIntegrator, oHandlers.oRange, oHandlers.oType, oHandlers.oTray);
    if (!oServices.ImportXmlConstraints(csPath) || oIntegrator.m_cAdded != kRelationships)
      state.SkipWithError("the import did not hand over every relationship");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(FilePath())));
}

void LibxmlReaderWalk(benchmark::State& state) {
  const std::string& path = FilePath();
  for (auto _ : state) {
    xmlTextReaderPtr reader = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET);
    benchmark::DoNotOptimize(WalkEveryNode(reader));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}

BENCHMARK(StreamingImport)->Unit(benchmark::kMillisecond);
BENCHMARK(LibxmlReaderWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
