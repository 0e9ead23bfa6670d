// An XPS job built from the input goes through a pass-through filter on the
// filter bases, as the pipeline runs one: the package stand-in's provider
// hands out its parts, the filter's ticket manager takes the job and
// document tickets, the consumer writes what the filter sends. Beyond "no
// crash": the filter tells FilterFinished once; a failed job asked for its
// shutdown with its failure, a job that succeeded met no part the provider
// could not read; and whatever package goes out opens again with every part
// readable and holds the pages the filter passed on.
//
// Input: the package's entries, each "@@ <name>\n" followed by its bytes up
// to the next such line (at most 64 entries).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ComPtr.h"
#include "FuzzSupport.h"
#include "XpsFilterBag.h"
#include "XpsFilterBase.h"
#include "XpsPackage.h"
#include "XpsPipelineObjects.h"

namespace {

class PassThrough : public XpsFilterBase {
 public:
  DWORD Pages() const { return m_cFixedPages; }
};

std::vector<std::pair<std::string, std::string>> Entries(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::pair<std::string, std::string>> entries;
  size_t at = text.rfind("@@ ", 0) == 0 ? 0 : text.find("\n@@ ");
  if (at != std::string::npos && at != 0) ++at;
  while (at != std::string::npos && entries.size() < 64) {
    const size_t nameEnd = text.find('\n', at);
    if (nameEnd == std::string::npos) break;
    size_t next = text.find("\n@@ ", nameEnd);
    const size_t end = next == std::string::npos ? text.size() : next;
    entries.emplace_back(text.substr(at + 3, nameEnd - at - 3), text.substr(nameEnd + 1, end - nameEnd - 1));
    at = next == std::string::npos ? next : next + 1;
  }
  return entries;
}

// Opens the package and takes every part: the count of pages, or -1 when a
// part cannot be read.
int ReadablePages(const std::string& krPath) {
  CComPtr<IXpsDocumentProvider> pProvider;
  if (OpenXpsPackageProvider(krPath, &pProvider) != S_OK) return -1;
  int cPages = 0;
  for (;;) {
    CComPtr<IUnknown> pPart;
    if (pProvider->GetXpsPart(&pPart) != S_OK) return -1;
    if (!pPart) return cPages;
    CComPtr<IFixedPage> pPage;
    if (pPart->QueryInterface(IID_IFixedPage, reinterpret_cast<void**>(&pPage)) == S_OK) ++cPages;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kFolder = fuzzsupport::MakePrivateFolder("xps-filter-package");
  static const bool kfReady = (SetXpsPackageLimits({1u << 20, 4u << 20}), true);
  (void)kfReady;
  const std::string kIn = kFolder + "/in.xps", kOut = kFolder + "/out.xps";
  unlink(kIn.c_str());
  unlink(kOut.c_str());
  // Entries libzip refuses (a name twice, an empty name) make no package.
  if (WriteZipPackage(kIn, Entries(data, size)) != S_OK) return 0;
  CComPtr<IXpsDocumentProvider> pProvider;
  const HRESULT hrOpen = OpenXpsPackageProvider(kIn, &pProvider);
  if (hrOpen != S_OK) {
    CHECK(hrOpen == E_INVALIDARG || hrOpen == E_XPS_PACKAGE_TOO_LARGE || hrOpen == E_XPS_PACKAGE_SIZE_MISMATCH);
    CHECK(!pProvider);
    return 0;
  }
  CComPtr<IXpsDocumentConsumer> pConsumer;
  CHECK(CreateXpsPackageConsumer(kOut, &pConsumer) == S_OK);
  CComPtr<IInterFilterCommunicator> pComm;
  pComm.Attach(CreateInterFilterCommunicator(pProvider, pConsumer));
  CComPtr<IPrintPipelinePropertyBag> pBag;
  pBag.Attach(CreatePrintPipelinePropertyBag());
  CHECK(ordantest::AddFilterTicketPropertiesTo(pBag) == S_OK);
  CComPtr<XpsManagerControl> pControl;
  pControl.Attach(new XpsManagerControl());
  CComPtr<PassThrough> pFilter;
  pFilter.Attach(new PassThrough());
  IPrintPipelineFilter* pAsPipelineSeesIt = pFilter;
  CHECK(pAsPipelineSeesIt->InitializeFilter(pComm, pBag, pControl) == S_OK);
  const HRESULT hr = pAsPipelineSeesIt->StartOperation();
  CHECK(pControl->FilterFinishedCount() == 1);
  const std::vector<HRESULT> kShutdowns = pControl->ShutdownRequests();
  if (SUCCEEDED(hr)) {
    CHECK(kShutdowns.empty());
    CHECK(XpsProviderFault(pProvider).empty());
  } else {
    CHECK(kShutdowns.size() == 1 && kShutdowns[0] == hr);
  }
  // The consumer was closed: what it wrote is whole, or nothing is there.
  if (access(kOut.c_str(), F_OK) == 0) {
    const int cPages = ReadablePages(kOut);
    CHECK(cPages > 0);
    if (SUCCEEDED(hr)) CHECK(DWORD(cPages) == pFilter->Pages());
  } else if (SUCCEEDED(hr)) {
    CHECK(pFilter->Pages() == 0);
  }
  return 0;
}
