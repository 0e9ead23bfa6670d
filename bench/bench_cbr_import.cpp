// Import of a restrictions document of 100 CBRs (a user, applications or
// times each, and their restrictions) into fresh CBR services, building the
// list and handing every constraint to a counting integrator, against a bare
// libxml2 xmlTextReader walk over the same bytes that visits every node and
// attribute and reads its name and value. The goal is at most 8x the walk's
// time.
#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <string>

#include "../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "AttributeFilterCreator.h"
#include "BenchMain.h"
#include "ByteBuffer.h"
#include "CbrDataSource.h"
#include "CbrServices.h"
#include "IConstraintsIntegratorMkII.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "TextResourceLoader.h"
#include "LibxmlReaderWalk.h"

using namespace capabilitiestests;

namespace {

constexpr int kCbrs = 100;

class CountingIntegrator : public IConstraintsIntegratorMkII {
 public:
  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>&) override { ++m_cAdded; }
  void AddConstraintMkIIDefinitionToBeRemoved(const OdqSharedPtr<ConstraintMkIIDefinition>&) override {}
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>&) override {}
  size_t m_cAdded = 0;
};

std::string Keywords(const char* kpszName, std::initializer_list<const char*> il, const char* kpszSyntax = "keyword") {
  std::string s = std::string("<") + kpszName + " syntax=\"1setOf\">";
  for (const char* kpsz : il) s += std::string("<value syntax=\"") + kpszSyntax + "\">" + kpsz + "</value>";
  return s + "</" + kpszName + ">";
}

// Contexts in turn: a user, an application, all day every day; the
// restrictions of sides, job types through personal release, or both.
std::string MakeDocument() {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GetPrintContextBasedRestrictionsResponse qtsy-version=\"2.06\" "
      "version=\"2.0\"><context-based-restrictions syntax=\"1setOf\">";
  for (int i = 0; i < kCbrs; ++i) {
    std::string sContext;
    switch (i % 3) {
      case 0:
        sContext = "<user-name syntax=\"name\">user" + std::to_string(i) + "</user-name>";
        break;
      case 1:
        sContext = "<user-name syntax=\"name\">u</user-name>" + Keywords("applications-all-but", {"printui"}, "name");
        break;
      default:
        sContext =
            "<job-creation-times syntax=\"1setOf\"><value syntax=\"collection\"><day-time-periods syntax=\"1setOf\">"
            "<value syntax=\"rangeOfInteger\"><lower-bound syntax=\"integer\">0</lower-bound>"
            "<upper-bound syntax=\"integer\">86400</upper-bound></value></day-time-periods></value>"
            "</job-creation-times>";
        break;
    }
    std::string sRestricted;
    switch (i % 4) {
      case 0:
        sRestricted = Keywords("sides-supported", {"one-sided", "two-sided-short-edge"});
        break;
      case 1:
        sRestricted = Keywords("job-hold-until-supported", {"personal-release"});
        break;
      default:
        sRestricted = Keywords("sides-supported", {"two-sided-long-edge"}) +
                      Keywords("job-hold-until-supported", {"personal-release"});
        break;
    }
    s += "<value syntax=\"collection\"><context syntax=\"collection\">" + sContext +
         "</context><restricted syntax=\"collection\">" + sRestricted + "</restricted></value>";
  }
  return s + "</context-based-restrictions></GetPrintContextBasedRestrictionsResponse>";
}

const std::string& Document() {
  static const std::string ks = MakeDocument();
  return ks;
}

struct Model {
  CapabilitiesTestModel oModel;
  portiontests::PortionTestIntegrator oIntegrator{oModel};
  AttributeFilterCreator oCreator{oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE};
  ProductData oProduct;
  ProductStringLoader oLoader{oProduct};
  CbrDataSource oSource;
};

void CbrImport(benchmark::State& state) {
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  Model oModel;
  // The model hands the data source its interfaces before any import: the
  // current application is then looked up, not reported missing.
  oModel.oSource.IntegrateSourceData(oModel.oIntegrator);
  oModel.oSource.UpdateCurrentSettings(oModel.oModel);
  ByteBuffer oDocument;
  oDocument.assign(Document().begin(), Document().end());
  size_t cConstraints = 0;
  for (auto _ : state) {
    CountingIntegrator oConstraints;
    CbrServices oServices(oModel.oSource, oModel.oIntegrator, oConstraints, oModel.oModel.m_oEvents, oModel.oCreator,
                          oModel.oModel.m_oCapabilities, oModel.oModel, oModel.oModel.m_oUpgradeServices,
                          oModel.oLoader);
    oServices.ImportCbrXmlData(oDocument);
    cConstraints = oConstraints.m_cAdded;
    if (cConstraints < static_cast<size_t>(kCbrs)) state.SkipWithError("a CBR made no constraint");
  }
  state.counters["constraints"] = static_cast<double>(cConstraints);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}

void LibxmlReaderWalk(benchmark::State& state) {
  const std::string& ks = Document();
  for (auto _ : state) {
    xmlTextReaderPtr reader = xmlReaderForMemory(ks.data(), static_cast<int>(ks.size()), nullptr, nullptr, XML_PARSE_NONET);
    benchmark::DoNotOptimize(WalkEveryNode(reader));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(ks.size()));
}

BENCHMARK(CbrImport)->Unit(benchmark::kMicrosecond);
BENCHMARK(LibxmlReaderWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
