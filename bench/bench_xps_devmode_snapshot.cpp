// The XPS print path's DEVMODE snapshot of a 100 KB print ticket blob
// (OrdanUI::GetPrintTicketDevmodeSnapshotIfPresent: the blob as text, the
// document, the snapshot parameter, Base64 and the DEVMODE's check) against
// libxml2 parsing the same blob, an XPath look-up of the snapshot's value and
// OpenSSL's Base64 decoding of it. Goal: at most 2x.
#include <benchmark/benchmark.h>

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CoreDriverDocumentEvents.h"
#include "IXMLDOMDocument.h"
#include "OrdanUI.h"
#include "PrintTicketXmlDocument.h"
#include "PrivatePartDevmode.h"

namespace {

// Two benchmarks do the same job on the same bytes, so their rates can be set side by side.
// Ticket() builds the blob on its first call and keeps it for the process; it files the snapshot
// through the driver's own PrintTicketXmlDocument, so both readers look for what the driver
// writes. Each benchmark then repeats its look-up and reports the blob's size times the iterations
// as bytes processed.
const char kTicketHead[] =
    "<?xml version=\"1.0\"?>\n<psf:PrintTicket version=\"1\" "
    "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
    "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">";

// A ticket of about 100 KB: features, then the driver's DEVMODE snapshot.
const std::string& Ticket() {
  static const std::string s_strTicket = [] {
    std::string strXml = kTicketHead;
    // The features stop at the first size of 92,160 bytes or more; the snapshot added below brings
    // the rest of the size.
    for (int i = 0; strXml.size() < 90 * 1024; ++i)
      strXml += "<psf:Feature name=\"psk:Feature" + std::to_string(i) +
                "\"><psf:Option name=\"psk:Option\"><psf:ScoredProperty name=\"psk:Value\"><psf:Value "
                "xsi:type=\"xsd:integer\">" +
                std::to_string(i) + "</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>";
    strXml += "</psf:PrintTicket>";
    XmlRef<IXMLDOMDocument2> document;
    CreateDOMDocument(document);
    VARIANT_BOOL fLoaded = VARIANT_FALSE;
    // Widening char by char is enough because the text built above is plain ASCII; other UTF-8
    // text would need a real conversion.
    document->loadXML(std::u16string(strXml.begin(), strXml.end()), fLoaded);
    CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
    PrintTicketXmlDocument(document.get()).AddOrReplacePageDevmodeSnapshotInPrintTicket(oDm.Get());
    std::u16string strOut;
    document->get_xml(strOut);
    return std::string(strOut.begin(), strOut.end());
  }();
  return s_strTicket;
}

void BM_SnapshotOfTheTicketBlob(benchmark::State& state) {
  std::string strBlob = Ticket();
  std::u16string strName = u"PrintTicket";
  PrintNamedProperty oTicket{};
  // The property holds bare pointers into strName and strBlob, so both strings must outlive the
  // collection and stay unchanged.
  oTicket.propertyName = strName.data();
  oTicket.propertyValue.ePropertyType = kPropertyTypeBuffer;
  oTicket.propertyValue.value.propertyBlob.cbBuf = DWORD(strBlob.size());
  oTicket.propertyValue.value.propertyBlob.pBuf = strBlob.data();
  PrintPropertiesCollection oCollection{1, &oTicket};
  ByteBuffer buf;
  // One untimed call proves that the blob yields a snapshot; without it the loop could time a
  // quick failure.
  if (OrdanUI::GetPrintTicketDevmodeSnapshotIfPresent(&oCollection, buf) != S_OK) {
    state.SkipWithError("no snapshot");
    return;
  }
  for (auto _ : state) {
    OrdanUI::GetPrintTicketDevmodeSnapshotIfPresent(&oCollection, buf);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(strBlob.size()));
}
BENCHMARK(BM_SnapshotOfTheTicketBlob);

void BM_LibxmlXPathAndBase64(benchmark::State& state) {
  const std::string& krTicket = Ticket();
  // Base64 turns 4 characters into 3 bytes, so a buffer as long as the whole ticket holds any
  // value found in it.
  std::vector<unsigned char> vOut(krTicket.size());
  for (auto _ : state) {
    xmlDocPtr pDoc = xmlReadMemory(krTicket.data(), int(krTicket.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlXPathContextPtr pContext = xmlXPathNewContext(pDoc);
    xmlXPathRegisterNs(pContext, BAD_CAST "psf",
                       BAD_CAST "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework");
    // XPath 1.0 has no ends-with, so the last 19 characters are compared:
    // "psk:PageDevmodeSnapshot" has 23, the substring starts at 23 - 18 = 5, just after the
    // prefix.
    xmlXPathObjectPtr pResult = xmlXPathEvalExpression(
        BAD_CAST "//psf:ParameterInit[substring(@name, string-length(@name) - 18) = 'PageDevmodeSnapshot']/psf:Value",
        pContext);
    if (pResult != nullptr && pResult->nodesetval != nullptr && pResult->nodesetval->nodeNr > 0) {
      xmlChar* pszValue = xmlNodeGetContent(pResult->nodesetval->nodeTab[0]);
      const int kcb = EVP_DecodeBlock(vOut.data(), pszValue, xmlStrlen(pszValue));
      benchmark::DoNotOptimize(kcb);
      xmlFree(pszValue);
    } else {
      state.SkipWithError("no snapshot");
    }
    // The result's node set points into the document, so the document is freed last.
    xmlXPathFreeObject(pResult);
    xmlXPathFreeContext(pContext);
    xmlFreeDoc(pDoc);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(krTicket.size()));
}
BENCHMARK(BM_LibxmlXPathAndBase64);

}  // namespace

BENCHMARK_MAIN();
