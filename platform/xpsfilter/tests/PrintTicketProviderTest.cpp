// The Print Schema provider stand-in: open and close, and a merge that lets
// the delta's features and parameter initialisers replace the base's of the
// same (resolved) name.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Bstr.h"
#include "IStream.h"
#include "LastError.h"
#include "PrintTicketProvider.h"
#include "XmllintJudge.h"

namespace printticketprovidertest {

// Ends inside the open start tag, so that each ticket can add its own prefix declarations before
// closing it.
const std::string kHead =
    "<?xml version=\"1.0\"?><psf:PrintTicket version=\"1\" "
    "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" ";
const std::string kPsk = "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
// Bound to ns0000 in the base and to vq in the delta, so a match on it has to go by name space,
// not by prefix.
const std::string kPrivate = "http://example.invalid/private";

std::string BaseTicket() {
  return kHead + "xmlns:psk=\"" + kPsk + "\" xmlns:ns0000=\"" + kPrivate + "\">" +
         "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/></psf:Feature>"
         "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\"><psf:Option name=\"psk:OneSided\"/></psf:Feature>"
         "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">1</psf:Value>"
         "</psf:ParameterInit>"
         "<psf:Feature name=\"ns0000:Stapling\"><psf:Option name=\"ns0000:Off\"/></psf:Feature>"
         "</psf:PrintTicket>";
}

// Other prefixes for the same name spaces, and "psk" bound elsewhere.
std::string DeltaTicket() {
  // psk means the keywords in the base but urn:other here. The delta's psk:Stapling therefore
  // matches neither a keyword nor the base's ns0000:Stapling, and has to be added as a feature of
  // its own.
  return kHead + "xmlns:k=\"" + kPsk + "\" xmlns:vq=\"" + kPrivate + "\" xmlns:psk=\"urn:other\">" +
         "<psf:Feature name=\"k:PageOrientation\"><psf:Option name=\"k:Landscape\"/></psf:Feature>"
         "<psf:ParameterInit name=\"k:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">3</psf:Value>"
         "</psf:ParameterInit>"
         "<psf:Feature name=\"vq:Punch\"><psf:Option name=\"vq:On\"/></psf:Feature>"
         "<psf:Feature name=\"psk:Stapling\"><psf:Option name=\"psk:On\"/></psf:Feature>"
         "<psf:Property name=\"k:Ignored\"><psf:Value>1</psf:Value></psf:Property>"
         "</psf:PrintTicket>";
}

std::string Drain(IStream* pStream) {
  // Rewinds first: a stream that was just written stands at its end, and reading from there would
  // give nothing.
  LARGE_INTEGER start;
  start.QuadPart = 0;
  pStream->Seek(start, STREAM_SEEK_SET, nullptr);
  std::string out;
  char buf[4096];
  ULONG cb = 0;
  while (SUCCEEDED(pStream->Read(buf, sizeof(buf), &cb)) && cb > 0) out.append(buf, cb);
  return out;
}

// The null handle lets the stream allocate its own memory, and TRUE frees that memory with the
// stream's last release.
XmlRef<IStream> NewResultStream() {
  IStream* p = nullptr;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &p), S_OK);
  return XmlRef<IStream>::Attach(p);
}

// The texts an XPath query gives, one per node.
std::vector<std::string> Query(const std::string& xml, const std::string& xpath) {
  std::vector<std::string> texts;
  // XML_PARSE_NONET keeps the parser off the network. Text that does not parse fails the test here
  // and gives an empty list.
  xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  EXPECT_NE(doc, nullptr);
  if (doc == nullptr) return texts;
  xmlXPathContext* ctx = xmlXPathNewContext(doc);
  // XPath does not see the prefixes a document declares, so queries name framework elements
  // through f, whatever prefix the ticket uses.
  xmlXPathRegisterNs(ctx, BAD_CAST "f", BAD_CAST "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework");
  xmlXPathObject* result = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), ctx);
  // The node set may be null when nothing matches; the list then stays empty and the caller's
  // comparison shows it.
  if (result != nullptr && result->nodesetval != nullptr)
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
      // Gives an attribute's value, an element's text or, for a namespace node, its URI, which is
      // what the namespace:: queries compare. The string is a new allocation, hence the xmlFree.
      xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
      texts.emplace_back(reinterpret_cast<const char*>(text));
      xmlFree(text);
    }
  // The node set points into the document, so the document is freed last.
  xmlXPathFreeObject(result);
  xmlXPathFreeContext(ctx);
  xmlFreeDoc(doc);
  return texts;
}

using Texts = std::vector<std::string>;

TEST(PrintTicketProviderTest, OpensOnlyVersionOneForANamedPrinterAndClosesOnce) {
  // Starts as a non-null value, so that the null check after the refused open proves the call
  // cleared it.
  HPTPROVIDER h = reinterpret_cast<HPTPROVIDER>(1);
  EXPECT_EQ(PTOpenProvider(u"", 1, &h), E_INVALIDARG);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(PTOpenProvider(u"Printer", 2, &h), E_INVALIDARG);
  EXPECT_EQ(PTOpenProvider(u"Printer", 1, nullptr), E_POINTER);
  ASSERT_EQ(PTOpenProvider(u"Printer", 1, &h), S_OK);
  EXPECT_EQ(PTCloseProvider(h), S_OK);
  // A closed handle is recognised as such: the second close is refused just like a null handle.
  EXPECT_EQ(PTCloseProvider(h), E_HANDLE);
  EXPECT_EQ(PTCloseProvider(nullptr), E_HANDLE);
}

// Follows each entry through the merge. Orientation and copies are replaced in the base's
// positions, the duplex feature and ns0000:Stapling stay, and vq:Punch and psk:Stapling are
// appended in the delta's order. The delta's Property is neither a feature nor a parameter
// initialiser and does not appear.
TEST(PrintTicketProviderTest, TheDeltaReplacesAndAddsByResolvedName) {
  HPTPROVIDER h = nullptr;
  ASSERT_EQ(PTOpenProvider(u"Printer", 1, &h), S_OK);
  XmlRef<IStream> base = CreateMemoryIStream(BaseTicket());
  XmlRef<IStream> delta = CreateMemoryIStream(DeltaTicket());
  XmlRef<IStream> result = NewResultStream();
  BSTR bstrError = nullptr;
  EXPECT_EQ(PTMergeAndValidatePrintTicket(h, base.get(), delta.get(), kPTJobScope, result.get(), &bstrError),
            S_PT_NO_CONFLICT);
  EXPECT_EQ(bstrError, nullptr);
  const std::string merged = Drain(result.get());
  // Names resolved through each node's own declarations.
  EXPECT_EQ(Query(merged, "/*/*/@name"),
            (Texts{"k:PageOrientation", "psk:JobDuplexAllDocumentsContiguously", "k:JobCopiesAllDocuments",
                   "ns0000:Stapling", "vq:Punch", "psk:Stapling"}));
  // Feature[1] is the orientation: a single Landscape option shows that the base's Portrait was
  // replaced, not joined by a second option.
  EXPECT_EQ(Query(merged, "/*/f:Feature[1]/f:Option/@name"), Texts{"k:Landscape"});
  // One value, 3, means the base's 1 is gone.
  EXPECT_EQ(Query(merged, "/*/f:ParameterInit/f:Value"), Texts{"3"});
  // The namespace axis shows what the prefix means at that very node. Had the feature been copied
  // without its binding, psk could resolve to the keywords, as it does in the base.
  EXPECT_EQ(Query(merged, "/*/f:Feature[@name='psk:Stapling']/namespace::psk"), Texts{"urn:other"});
  // The base never declares vq, so the declaration has to travel with the feature.
  EXPECT_EQ(Query(merged, "/*/f:Feature[@name='vq:Punch']/namespace::vq"), Texts{kPrivate});

  // The process id keeps test runs going on at the same time from overwriting each other's file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("platxps-merged-" + std::to_string(getpid()) + ".xml")).string();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next line has it checked.
  std::ofstream(path, std::ios::binary) << merged;
  ordantest::ExpectXmllintAcceptsWherePresent(path, merged);
  std::filesystem::remove(path);
  EXPECT_EQ(PTCloseProvider(h), S_OK);
}

TEST(PrintTicketProviderTest, ATicketThatIsNoPrintTicketIsRefusedWithAMessage) {
  HPTPROVIDER h = nullptr;
  ASSERT_EQ(PTOpenProvider(u"Printer", 1, &h), S_OK);
  // Each case spoils one ticket and leaves the other sound, so the code returned must tell which
  // was at fault: broken mark-up as the base, then as the delta a PrintTicket element outside the
  // framework's name space and a document whose root is x.
  const struct {
    std::string base, delta;
    HRESULT hr;
  } cases[] = {
      {"<psf:PrintTicket", DeltaTicket(), E_PRINTTICKET_FORMAT},
      {BaseTicket(), "<PrintTicket/>", E_DELTA_PRINTTICKET_FORMAT},
      {BaseTicket(), "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>", E_DELTA_PRINTTICKET_FORMAT},
  };
  for (const auto& c : cases) {
    // New streams for each case, since a merge may leave them read to some other position, and a
    // result stream must start empty for the check below.
    XmlRef<IStream> base = CreateMemoryIStream(c.base), delta = CreateMemoryIStream(c.delta);
    XmlRef<IStream> result = NewResultStream();
    BSTR bstrError = nullptr;
    EXPECT_EQ(PTMergeAndValidatePrintTicket(h, base.get(), delta.get(), kPTPageScope, result.get(), &bstrError), c.hr);
    EXPECT_NE(bstrError, nullptr);
    // The message belongs to the caller.
    SysFreeString(bstrError);
    EXPECT_EQ(Drain(result.get()), "") << "nothing written";
  }
  XmlRef<IStream> base = CreateMemoryIStream(BaseTicket());
  XmlRef<IStream> result = NewResultStream();
  // 3 is the first number past kPTJobScope. The enum's fixed 32-bit type makes the cast well
  // defined, so the provider really receives that value. The null last argument shows that the
  // message is optional.
  EXPECT_EQ(PTMergeAndValidatePrintTicket(h, base.get(), base.get(), static_cast<EPrintTicketScope>(3), result.get(),
                                          nullptr),
            E_INVALIDARG);
  EXPECT_EQ(PTCloseProvider(h), S_OK);
  // The same streams with a valid scope, so E_HANDLE can only come from the closed provider.
  EXPECT_EQ(PTMergeAndValidatePrintTicket(h, base.get(), base.get(), kPTJobScope, result.get(), nullptr), E_HANDLE);
}

}  // namespace printticketprovidertest
