// Nothing outside a document is read unless the caller allows it, and then
// only files inside the document's own folder; nothing is ever fetched from
// a network. The probes watch a local file (inotify) and a loopback listener.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "IMXWriter.h"
#include "ISAXContentHandler.h"
#include "ISAXXMLReader.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "IXmlReader.h"
#include "XmlTestSupport.h"

namespace {

// Both counters drain what they report, so a second call sees only what happened since the first.
// That lets one test assert zero and then trigger each probe on purpose. `outside` holds the
// secret and `docFolder` the documents, so a read of the secret is a read outside the document's
// folder.
class Probes {
 public:
  Probes() {
    outside = xmltest::MakeTempFolder();
    docFolder = xmltest::MakeTempFolder();
    secret = outside + "/secret.txt";
    // The secret is written before the watch is added, because the open done by this write would
    // otherwise be counted.
    xmltest::WriteFile(secret, "SECRET-MARKER");
    // Non-blocking, so that FileEvents returns 0 at once when nothing was opened instead of
    // hanging the test.
    notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(notify, secret.c_str(), IN_OPEN | IN_ACCESS);
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname then reads back the number that
    // Documents puts into its URLs.
    addr.sin_port = 0;
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    listen(listener, 16);
    socklen_t len = sizeof(addr);
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    port = std::to_string(ntohs(addr.sin_port));
  }
  ~Probes() {
    close(notify);
    close(listener);
    xmltest::RemoveTree(outside);
    xmltest::RemoveTree(docFolder);
  }
  // Connections waiting on the listener.
  int Connections() const {
    int count = 0;
    pollfd p{listener, POLLIN, 0};
    // The zero timeout makes poll answer from what is already queued. Accepting and closing each
    // connection takes it off the queue, so it is counted once.
    while (poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
      const int c = accept(listener, nullptr, nullptr);
      if (c < 0) break;
      close(c);
      ++count;
    }
    return count;
  }
  // Returns the number of bytes of event records read, not the number of events: only zero against
  // nonzero has a meaning.
  int FileEvents() const {
    char buf[4096];
    const ssize_t n = read(notify, buf, sizeof(buf));
    return n > 0 ? static_cast<int>(n) : 0;
  }
  // Covers general and parameter entities, an external DTD, XInclude and a stylesheet instruction,
  // with the secret named by URL, plain path and relative path. The relative case takes the part
  // of `outside` after its last slash: /tmp/a1 would give ../a1/secret.txt, which reaches the
  // secret when both temporary folders share a parent.
  std::vector<std::string> Documents() const {
    const std::string url = "http://127.0.0.1:" + port;
    return {
        "<!DOCTYPE r [<!ENTITY s SYSTEM \"file://" + secret + "\"><!ENTITY n SYSTEM \"" + url +
            "/n\">]><r>&s;&n;</r>",
        "<!DOCTYPE r [<!ENTITY s SYSTEM \"" + secret + "\">]><r a=\"x\">&s;</r>",
        "<!DOCTYPE r SYSTEM \"" + url + "/r.dtd\"><r/>",
        "<!DOCTYPE r SYSTEM \"file://" + secret + "\"><r/>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + url + "/p\">%p;]><r/>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + secret + "\">%p;]><r/>",
        "<!DOCTYPE r [<!ENTITY s SYSTEM \"../" + outside.substr(outside.rfind('/') + 1) +
            "/secret.txt\">]><r>&s;</r>",
        "<r xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" + secret +
            "\" parse=\"text\"/></r>",
        "<?xml-stylesheet href=\"" + url + "/s.xsl\"?><r/>",
    };
  }

  std::string outside, docFolder, secret, port;
  int notify = -1;
  int listener = -1;
};

// Lives on the stack, so AddRef and Release keep no count and a reader's Release cannot destroy
// it. Only character data is kept, since the text of an expanded entity would show up there.
class NullHandler : public ISAXContentHandler {
 public:
  std::u16string text;
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT putDocumentLocator(ISAXLocator*) override { return S_OK; }
  HRESULT startDocument() override { return S_OK; }
  HRESULT endDocument() override { return S_OK; }
  HRESULT startPrefixMapping(const WCHAR*, int, const WCHAR*, int) override { return S_OK; }
  HRESULT endPrefixMapping(const WCHAR*, int) override { return S_OK; }
  HRESULT startElement(const WCHAR*, int, const WCHAR*, int, const WCHAR*, int, ISAXAttributes*) override {
    return S_OK;
  }
  HRESULT endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR*, int) override { return S_OK; }
  HRESULT characters(const WCHAR* c, int n) override {
    text.append(c, static_cast<size_t>(n));
    return S_OK;
  }
  HRESULT ignorableWhitespace(const WCHAR*, int) override { return S_OK; }
  HRESULT processingInstruction(const WCHAR*, int, const WCHAR*, int) override { return S_OK; }
  HRESULT skippedEntity(const WCHAR*, int) override { return S_OK; }
};

bool Leaks(const std::u16string& s) { return s.find(u"SECRET-MARKER") != std::u16string::npos; }

TEST(XmlExternalProbe, NoLocalFileOrNetworkIsEverRead) {
  Probes probes;
  const std::vector<std::string> docs = probes.Documents();
  for (size_t i = 0; i < docs.size(); ++i) {
    const std::string& d = docs[i];
    const std::string path = probes.docFolder + "/doc" + std::to_string(i) + ".xml";
    xmltest::WriteFile(path, d);
    const std::u16string upath(path.begin(), path.end());
    // Bit 0 of the mode turns on external resolving and bit 1 validation, so 0 to 3 covers the
    // four combinations; mode 2, for instance, validates without resolving.
    for (int mode = 0; mode < 4; ++mode) {
      XmlRef<IXMLDOMDocument2> doc;
      CreateDOMDocument(doc);
      doc->put_resolveExternals(mode & 1 ? VARIANT_TRUE : VARIANT_FALSE);
      doc->put_validateOnParse(mode & 2 ? VARIANT_TRUE : VARIANT_FALSE);
      VARIANT_BOOL ok;
      // The result of the load is not checked: a document may be rejected, and what matters is
      // that the marker is absent from whatever tree remains.
      doc->load(upath, ok);
      std::u16string xml;
      doc->get_xml(xml);
      EXPECT_FALSE(Leaks(xml)) << d;
      doc->loadBytes(d.data(), d.size(), ok);
      doc->get_xml(xml);
      EXPECT_FALSE(Leaks(xml)) << d;
    }
    NullHandler handler;
    XmlRef<ISAXXMLReader> sax;
    CreateSAXXMLReader(sax);
    sax->putContentHandler(&handler);
    sax->parse(d.data(), d.size());
    sax->parseURL(upath);
    // The handler's text piles up over both parses, so one check covers the bytes and the file.
    EXPECT_FALSE(Leaks(handler.text)) << d;
    XmlRef<IXmlReader> reader;
    CreateXmlReader(reader);
    for (LONG_PTR dtd : {DtdProcessing_Prohibit, DtdProcessing_Parse}) {
      reader->SetProperty(XmlReaderProperty_DtdProcessing, dtd);
      reader->SetInputBytes(d.data(), d.size());
      XmlNodeType type;
      // Ends on S_FALSE at the end of input as well as on an error, so a refused DTD simply stops
      // the walk.
      while (reader->Read(&type) == S_OK) {
        LPCWSTR v = nullptr;
        UINT n = 0;
        reader->GetValue(&v, &n);
        EXPECT_FALSE(Leaks(std::u16string(v, n))) << d;
      }
    }
  }
  // Checked once after the last document, so a failure here tells that something was touched but
  // not by which document.
  EXPECT_EQ(0, probes.Connections());
  EXPECT_EQ(0, probes.FileEvents());
  // The probes themselves see what they watch for.
  xmltest::WriteFile(probes.docFolder + "/x", "");
  {
    FILE* f = fopen(probes.secret.c_str(), "rb");
    if (f) fclose(f);
  }
  // Without these positive checks a blind probe would pass the zeros above. Opening the file is
  // enough, because the watch includes IN_OPEN.
  EXPECT_GT(probes.FileEvents(), 0);
  const int c = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(std::stoi(probes.port)));
  // The kernel completes the handshake from the listen backlog, so connect succeeds before accept
  // is called.
  EXPECT_EQ(0, connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)));
  EXPECT_EQ(1, probes.Connections());
  close(c);
  EXPECT_EQ(S_FALSE, [] {
    XmlRef<IXMLDOMDocument2> doc;
    CreateDOMDocument(doc);
    VARIANT_BOOL ok;
    return doc->load(u"http://127.0.0.1:1/x.xml", ok);
  }());
}

TEST(XmlExternalProbe, ResolvingParseReadsOnlyInsideTheDocumentsFolder) {
  Probes probes;
  xmltest::WriteFile(probes.docFolder + "/inside.txt", "INSIDE-TEXT");
  // Two steps lead to the text: the document names r.dtd, and r.dtd declares entity i, which names
  // inside.txt.
  xmltest::WriteFile(probes.docFolder + "/r.dtd", "<!ELEMENT r (#PCDATA)><!ENTITY i SYSTEM \"inside.txt\">");
  symlink(probes.secret.c_str(), (probes.docFolder + "/link.txt").c_str());
  const std::string path = probes.docFolder + "/doc.xml";
  xmltest::WriteFile(path, "<!DOCTYPE r SYSTEM \"r.dtd\"><r>&i;</r>");
  const std::u16string upath(path.begin(), path.end());
  char before[4096];
  // The working directory belongs to the whole process, so a load must not leave it changed; it is
  // compared at the end.
  ASSERT_NE(nullptr, getcwd(before, sizeof(before)));

  XmlRef<IXMLDOMDocument2> doc;
  CreateDOMDocument(doc);
  doc->put_resolveExternals(VARIANT_TRUE);
  doc->put_validateOnParse(VARIANT_TRUE);
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(S_OK, doc->load(upath, ok));
  XmlRef<IXMLDOMElement> root;
  ASSERT_EQ(S_OK, doc->get_documentElement(root));
  std::u16string text;
  root->get_text(text);
  EXPECT_EQ(u"INSIDE-TEXT", text);

  // The same from memory, with the folder named instead of the current one.
  std::string bytes = "<!DOCTYPE r SYSTEM \"r.dtd\"><r>&i;</r>";
  const std::u16string folder(probes.docFolder.begin(), probes.docFolder.end());
  EXPECT_EQ(S_OK, doc->put_externalReferenceFolder(folder));
  EXPECT_EQ(S_OK, doc->loadBytes(bytes.data(), bytes.size(), ok));
  doc->get_documentElement(root);
  root->get_text(text);
  EXPECT_EQ(u"INSIDE-TEXT", text);

  // A link inside the folder that leads out of it is not followed.
  xmltest::WriteFile(path, "<!DOCTYPE r [<!ELEMENT r (#PCDATA)><!ENTITY s SYSTEM \"link.txt\">]><r>&s;</r>");
  doc->load(upath, ok);
  std::u16string xml;
  doc->get_xml(xml);
  EXPECT_FALSE(Leaks(xml));

  // Not resolving, the DTD is not read: the entity is unknown.
  doc->put_resolveExternals(VARIANT_FALSE);
  xmltest::WriteFile(path, "<!DOCTYPE r SYSTEM \"r.dtd\"><r>&i;</r>");
  EXPECT_EQ(S_FALSE, doc->load(upath, ok));

  char after[4096];
  ASSERT_NE(nullptr, getcwd(after, sizeof(after)));
  EXPECT_STREQ(before, after);
  // The watch sits on the file itself rather than on its name, so an open through link.txt would
  // be counted too; creating the link does not open its target.
  EXPECT_EQ(0, probes.FileEvents());
  EXPECT_EQ(0, probes.Connections());
}

}  // namespace
