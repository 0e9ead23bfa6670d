// A pass-through XPS filter over a 200-page package against copying the
// same package entry by entry with libzip (the goal: at most twice the copy).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Bstr.h"
#include "ComPtr.h"
#include "XpsFilterBase.h"
#include "XpsPackage.h"
#include "XpsPipelineObjects.h"
#include "XpsSamplePackage.h"
#include "BenchPlatformRoot.h"

namespace {

// Two benchmarks write a package from the same input file: one runs XpsFilterBase between a
// package provider and a package consumer, the other copies the zip entries with libzip.
// InputPackage() makes that input on its first call, in a temporary folder that also takes both
// outputs. Each iteration opens the input and writes its output anew, so opening and closing are
// part of both times.
const int kPages = 200;

std::string Folder() {
  static const std::string dir = [] {
    return bench::TemporaryFolder("bench-xps-");
  }();
  return dir;
}

// The sample job with kPages pages, every page with a ticket of its own.
const std::string& InputPackage() {
  static const std::string path = [] {
    auto entries = ordantest::SamplePackage();
    std::string fdoc = ordantest::Cat({"<FixedDocument xmlns=\"", ordantest::kNs, "\">"});
    std::vector<std::pair<std::string, std::string>> pages;
    // Each page brings three entries, so 200 pages give 600: odd pages are red and even ones blue,
    // and page 7's relationships name P7.xml, the ticket stored beside it.
    for (int i = 1; i <= kPages; ++i) {
      const std::string n = std::to_string(i);
      fdoc.append(ordantest::Cat({"<PageContent Source=\"Pages/", n, ".fpage\"/>"}));
      pages.emplace_back(ordantest::Cat({"Documents/1/Pages/", n, ".fpage"}), ordantest::Page(i % 2 ? "#FF0000" : "#0000FF"));
      pages.emplace_back(ordantest::Cat({"Documents/1/Pages/_rels/", n, ".fpage.rels"}),
                         ordantest::Rels("printticket", ordantest::Cat({"P", n, ".xml"})));
      pages.emplace_back(ordantest::Cat({"Documents/1/Pages/P", n, ".xml"}), ordantest::kTicket);
    }
    fdoc += "</FixedDocument>";
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : entries) {
      // rfind with position 0 is a starts-with test: the sample's own page entries are dropped, as
      // the new pages use the same folder.
      if (e.first.rfind("Documents/1/Pages/", 0) == 0) continue;
      out.emplace_back(e.first, e.first == "Documents/1/FixedDocument.fdoc" ? fdoc : e.second);
    }
    out.insert(out.end(), pages.begin(), pages.end());
    const std::string p = Folder() + "/in.xps";
    WriteZipPackage(p, out);
    return p;
  }();
  return path;
}

void BM_PassThroughFilter(benchmark::State& state) {
  const std::string out = Folder() + "/filtered.xps";
  CComPtr<IPrintReadStreamFactory> pFactory;
  pFactory.Attach(CreatePrintReadStreamFactory(ordantest::kTicket));
  for (auto _ : state) {
    CComPtr<IPrintPipelinePropertyBag> bag;
    bag.Attach(CreatePrintPipelinePropertyBag());
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    // A plain assignment adds no reference, so the variant only borrows the factory. It is
    // overwritten below without VariantClear, which would release a reference that pFactory owns.
    v.punkVal = pFactory;
    bag->AddProperty(u"PerUserPrintTicket", &v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(u"Bench printer");
    bag->AddProperty(u"PrinterName", &v);
    // This frees the string made by SysAllocString before the variant is used again for a number.
    VariantClear(&v);
    v.vt = VT_UI8;
    v.ullVal = 0;
    bag->AddProperty(u"UserSecurityToken", &v);
    CComPtr<XpsManagerControl> control;
    control.Attach(new XpsManagerControl());
    CComPtr<IXpsDocumentProvider> pProvider;
    OpenXpsPackageProvider(InputPackage(), &pProvider);
    CComPtr<IXpsDocumentConsumer> pConsumer;
    CreateXpsPackageConsumer(out, &pConsumer);
    CComPtr<IInterFilterCommunicator> comm;
    comm.Attach(CreateInterFilterCommunicator(pProvider, pConsumer));
    CComPtr<IPrintPipelineFilter> pFilter;
    pFilter.Attach(new XpsFilterBase());
    // The filter gets its communicator, property bag and control before StartOperation runs the
    // job.
    pFilter->InitializeFilter(comm, bag, control);
    if (pFilter->StartOperation() != S_OK) state.SkipWithError("filter failed");
  }
}

void BM_LibzipEntryCopy(benchmark::State& state) {
  const std::string out = Folder() + "/copied.xps";
  for (auto _ : state) {
    int err = 0;
    zip_t* in = zip_open(InputPackage().c_str(), ZIP_RDONLY, &err);
    zip_t* dst = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    const zip_int64_t n = zip_get_num_entries(in, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
      // Start 0 and length -1 take the whole entry.
      zip_source_t* src = zip_source_zip(dst, in, static_cast<zip_uint64_t>(i), 0, 0, -1);
      zip_file_add(dst, zip_get_name(in, static_cast<zip_uint64_t>(i), 0), src, ZIP_FL_ENC_UTF_8);
    }
    // libzip reads the sources and writes the archive in zip_close, so the input must stay open
    // until then; it is discarded afterwards because nothing in it changed.
    zip_close(dst);
    zip_discard(in);
  }
}

BENCHMARK(BM_PassThroughFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibzipEntryCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
