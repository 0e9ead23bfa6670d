// The option a print ticket holds for a feature: PrintTicketXmlDocument's
// GetFeatureOption against the same XPath union evaluated by libxml2 itself
// (each feature's query compiled once before the run, xmlXPathCompiledEval
// on a context made once, the first node in document order, its "name"
// split at the colon). Each iteration looks up
// the next of the ticket's features, so the lookups spread over the whole
// document. Goal: GetFeatureOption at most 3x libxml2's time.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <string>
#include <vector>

#include "ComBstr.h"
#include "IXMLDOMDocument.h"
#include "PrintTicketQueryBuilder.h"
#include "PrintTicketXmlDocument.h"

namespace {

const char kFramework[] = "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";

std::string FeatureName(int i) { return "Feature" + std::to_string(i); }

// A ticket of n features, each with one option and a scored property, as the
// print ticket provider writes them.
std::string TicketOf(int n) {
  std::string xml = "<?xml version=\"1.0\"?>\n<psf:PrintTicket version=\"1\" xmlns:psf=\"";
  xml += kFramework;
  xml += "\" xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\""
         " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">";
  for (int i = 0; i < n; ++i) {
    const std::string number = std::to_string(i);
    xml += "<psf:Feature name=\"psk:";
    xml += FeatureName(i);
    xml += "\"><psf:Option name=\"psk:Option";
    xml += number;
    xml += "\"><psf:ScoredProperty name=\"psk:Level\"><psf:Value xsi:type=\"xsd:integer\">";
    xml += number;
    xml += "</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>";
  }
  xml += "</psf:PrintTicket>";
  return xml;
}

std::vector<CComBSTR> FeatureNames(int n) {
  std::vector<CComBSTR> names;
  for (int i = 0; i < n; ++i) {
    const std::string s = FeatureName(i);
    names.emplace_back(std::u16string(s.begin(), s.end()).c_str());
  }
  return names;
}

void BM_GetFeatureOption(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string xml = TicketOf(n);
  XmlRef<IXMLDOMDocument2> dom;
  CreateDOMDocument(dom);
  VARIANT_BOOL ok = VARIANT_FALSE;
  dom->loadBytes(xml.data(), xml.size(), ok);
  if (ok != VARIANT_TRUE) {
    state.SkipWithError("ticket did not load");
    return;
  }
  PrintTicketXmlDocument doc(dom.get());
  const std::vector<CComBSTR> names = FeatureNames(n);
  size_t i = 0;
  for (auto _ : state) {
    CComBSTR bstrOption, bstrPrefix;
    const HRESULT hr = doc.GetFeatureOption(names[i], &bstrOption, &bstrPrefix);
    benchmark::DoNotOptimize(hr);
    benchmark::DoNotOptimize(bstrOption.m_str);
    if (++i == names.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_LibxmlXPathUnion(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string xml = TicketOf(n);
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  xmlXPathRegisterNs(ctx, BAD_CAST "psf", BAD_CAST kFramework);
  // The union the document class builds, in its own spelling.
  std::vector<xmlXPathCompExprPtr> queries;
  for (const CComBSTR& name : FeatureNames(n)) {
    PrintTicketQueryBuilder oQuery(u"psf:");
    oQuery.AddFeature(CComBSTR(u"psk:"), name);
    oQuery.AddOption(CComBSTR(u"psk:"));
    CComBSTR bstrQuery;
    oQuery.GetQuery(&bstrQuery);
    const std::string kstrQuery(bstrQuery.m_str, bstrQuery.m_str + bstrQuery.Length());
    queries.push_back(xmlXPathCompile(BAD_CAST kstrQuery.c_str()));
    if (queries.back() == nullptr) {
      state.SkipWithError("libxml2 refused the query");
      break;
    }
  }
  size_t i = 0;
  for (auto _ : state) {
    xmlXPathObjectPtr result = xmlXPathCompiledEval(queries[i], ctx);
    std::string option, prefix;
    if (result != nullptr && result->nodesetval != nullptr && result->nodesetval->nodeNr > 0) {
      xmlChar* name = xmlGetProp(result->nodesetval->nodeTab[0], BAD_CAST "name");
      if (name != nullptr) {
        const std::string s(reinterpret_cast<const char*>(name));
        const size_t colon = s.find(':');
        prefix = s.substr(0, colon + 1);
        option = s.substr(colon + 1);
        xmlFree(name);
      }
    }
    benchmark::DoNotOptimize(option.data());
    xmlXPathFreeObject(result);
    if (++i == queries.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  for (xmlXPathCompExprPtr p : queries) xmlXPathFreeCompExpr(p);
  xmlXPathFreeContext(ctx);
  xmlFreeDoc(doc);
}

}  // namespace

BENCHMARK(BM_GetFeatureOption)->Arg(60)->Arg(600);
BENCHMARK(BM_LibxmlXPathUnion)->Arg(60)->Arg(600);

BENCHMARK_MAIN();
