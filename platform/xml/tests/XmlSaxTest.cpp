/*
 * Checks the SAX reader and the XML writer by turning callbacks into comparable text. A recording
 * handler writes each event as one string, and the tests compare the list with the expected order,
 * both for parsed bytes and for a walked DOM tree. The writer tests plug the writer into the
 * reader as its handler, so a document flows from the reader through the callbacks into a stream
 * or a string. Handlers and output are set before parse is called, since events are delivered
 * while it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IMXWriter.h"
#include "ISAXAttributes.h"
#include "ISAXContentHandler.h"
#include "ISAXErrorHandler.h"
#include "ISAXLexicalHandler.h"
#include "ISAXLocator.h"
#include "ISAXXMLReader.h"
#include "IStream.h"
#include "IXMLDOMDocument.h"
#include "XmlStream.h"
#include "XmlTestSupport.h"
#include "PeerProgram.h"
#include "ScratchFolder.h"

namespace {

// Callback strings come with a length and need not end in a null. A null pointer gives an empty
// string whatever the length says.
std::string N(const WCHAR* p, int n) {
  return xmltest::Narrow(std::u16string(p ? p : u"", p ? static_cast<size_t>(n) : 0));
}

// One object serves as content, lexical and error handler, so the events of all three land in one
// list in the order they arrive. Tests keep it on the stack, which is why AddRef and Release do
// not count.
class Recorder : public ISAXContentHandler, public ISAXLexicalHandler, public ISAXErrorHandler {
 public:
  std::vector<std::string> events;
  HRESULT failOn = S_OK;  // returned by the first startElement when set
  ISAXLocator* locator = nullptr;
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT putDocumentLocator(ISAXLocator* l) override {
    locator = l;
    return S_OK;
  }
  HRESULT startDocument() override {
    events.push_back("startDocument");
    return S_OK;
  }
  HRESULT endDocument() override {
    events.push_back("endDocument");
    return S_OK;
  }
  HRESULT startPrefixMapping(const WCHAR* p, int pn, const WCHAR* u, int un) override {
    events.push_back("prefix " + N(p, pn) + "=" + N(u, un));
    return S_OK;
  }
  HRESULT endPrefixMapping(const WCHAR* p, int pn) override {
    events.push_back("endPrefix " + N(p, pn));
    return S_OK;
  }
  HRESULT startElement(const WCHAR* u, int un, const WCHAR* l, int ln, const WCHAR* q, int qn,
                       ISAXAttributes* a) override {
    std::string e = "start {" + N(u, un) + "}" + N(l, ln) + " " + N(q, qn);
    int count = 0;
    a->getLength(&count);
    for (int i = 0; i < count; ++i) {
      const WCHAR *au, *al, *aq, *av;
      int aun, aln, aqn, avn;
      a->getName(i, &au, &aun, &al, &aln, &aq, &aqn);
      a->getValue(i, &av, &avn);
      e += " [{" + N(au, aun) + "}" + N(al, aln) + " " + N(aq, aqn) + "=" + N(av, avn) + "]";
    }
    // Recorded before the failure is returned, so the element that stopped the parse is the last
    // event in the list.
    events.push_back(e);
    if (FAILED(failOn)) return failOn;
    return S_OK;
  }
  HRESULT endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* q, int qn) override {
    events.push_back("end " + N(q, qn));
    return S_OK;
  }
  // A parser may deliver one text run in pieces, for example x, & and y for x&amp;y. Joining
  // neighbours gives "chars x&y" however it was split. Any recorded event in between, such as
  // "cdata", starts a new entry.
  HRESULT characters(const WCHAR* c, int n) override {
    if (!events.empty() && events.back().rfind("chars ", 0) == 0)
      events.back() += N(c, n);  // chunks of one text run
    else
      events.push_back("chars " + N(c, n));
    return S_OK;
  }
  HRESULT ignorableWhitespace(const WCHAR* c, int n) override { return characters(c, n); }
  HRESULT processingInstruction(const WCHAR* t, int tn, const WCHAR* d, int dn) override {
    events.push_back("pi " + N(t, tn) + " " + N(d, dn));
    return S_OK;
  }
  HRESULT skippedEntity(const WCHAR* n, int nn) override {
    events.push_back("skipped " + N(n, nn));
    return S_OK;
  }
  HRESULT startDTD(const WCHAR* n, int nn, const WCHAR*, int, const WCHAR*, int) override {
    events.push_back("dtd " + N(n, nn));
    return S_OK;
  }
  HRESULT endDTD() override {
    events.push_back("endDtd");
    return S_OK;
  }
  // Entity boundaries are left out of the list, because an entry between two pieces of text would
  // keep characters from joining them.
  HRESULT startEntity(const WCHAR*, int) override { return S_OK; }
  HRESULT endEntity(const WCHAR*, int) override { return S_OK; }
  HRESULT startCDATA() override {
    events.push_back("cdata");
    return S_OK;
  }
  HRESULT endCDATA() override {
    events.push_back("endCdata");
    return S_OK;
  }
  HRESULT comment(const WCHAR* c, int n) override {
    events.push_back("comment " + N(c, n));
    return S_OK;
  }
  HRESULT error(ISAXLocator*, const WCHAR*, HRESULT) override { return S_OK; }
  HRESULT fatalError(ISAXLocator* l, const WCHAR* m, HRESULT hr) override {
    int line = 0;
    l->getLineNumber(&line);
    // Only the presence of a message and the upper 16 bits of the code are recorded, so the
    // expectations do not depend on the wording or on the exact parser error.
    events.push_back("fatal line " + std::to_string(line) + " " + (m && *m ? "msg" : "nomsg") + " " +
                     std::to_string(static_cast<uint32_t>(hr) >> 16));
    return S_OK;
  }
  HRESULT ignorableWarning(ISAXLocator*, const WCHAR*, HRESULT) override { return S_OK; }
};

const char kDoc[] =
    "<?xml version=\"1.0\"?><!--top--><r xmlns=\"urn:d\" xmlns:p=\"urn:p\" a=\"1\" p:b=\"&lt;\">"
    "x&amp;y<p:c/><![CDATA[<z>]]><?go now?></r>";

// The default namespace applies to r but not to its unprefixed attribute a, hence {}a beside
// {urn:p}b. Prefix mappings open before their element and close after it in reverse order, the
// default one showing as an empty prefix. The XML declaration leaves no event.
const std::vector<std::string> kExpected = {
    "startDocument",
    "comment top",
    "prefix =urn:d",
    "prefix p=urn:p",
    "start {urn:d}r r [{}a a=1] [{urn:p}b p:b=<]",
    "chars x&y",
    "start {urn:p}c p:c",
    "end p:c",
    "cdata",
    "chars <z>",
    "endCdata",
    "pi go now",
    "end r",
    "endPrefix p",
    "endPrefix ",
    "endDocument",
};

// The reader is given plain pointers to `rec`, so the recorder must outlive its use; the tests
// declare it before the reader. Recorder has several interface bases, and the cast picks the
// lexical one.
XmlRef<ISAXXMLReader> ReaderFor(Recorder& rec) {
  XmlRef<ISAXXMLReader> reader;
  EXPECT_EQ(S_OK, CreateSAXXMLReader(reader));
  reader->putContentHandler(&rec);
  reader->putErrorHandler(&rec);
  EXPECT_EQ(S_OK, reader->putProperty(u"http://xml.org/sax/properties/lexical-handler",
                                      static_cast<ISAXLexicalHandler*>(&rec)));
  return reader;
}

TEST(XmlSax, EventsInDocumentOrderFromBytesAndFromADomDocument) {
  Recorder parsed;
  XmlRef<ISAXXMLReader> reader = ReaderFor(parsed);
  EXPECT_EQ(S_OK, reader->parse(kDoc, sizeof(kDoc) - 1));
  EXPECT_EQ(kExpected, parsed.events);

  Recorder walked;
  XmlRef<ISAXXMLReader> reader2 = ReaderFor(walked);
  XmlRef<IXMLDOMDocument2> doc = xmltest::LoadBytes(kDoc);
  // The cast selects the overload that walks a tree instead of parsing bytes.
  EXPECT_EQ(S_OK, reader2->parse(static_cast<IXMLDOMNode*>(doc.get())));
  EXPECT_EQ(kExpected, walked.events);
}

TEST(XmlSax, DeclarationsAsAttributesWhenAsked) {
  Recorder rec;
  XmlRef<ISAXXMLReader> reader = ReaderFor(rec);
  EXPECT_EQ(S_OK, reader->putFeature(u"http://xml.org/sax/features/namespace-prefixes", VARIANT_TRUE));
  const char doc[] = "<r xmlns:p=\"urn:p\" a=\"1\"/>";
  EXPECT_EQ(S_OK, reader->parse(doc, sizeof(doc) - 1));
  // Index 2 follows startDocument and the prefix mapping, which is still reported with the feature
  // on. A declaration shown as an attribute has neither a namespace nor a local name here, only
  // its qualified name.
  EXPECT_EQ("start {}r r [{} xmlns:p=urn:p] [{}a a=1]", rec.events[2]);
}

TEST(XmlSax, ErrorsAndHandlerFailuresEndTheParse) {
  Recorder rec;
  XmlRef<ISAXXMLReader> reader = ReaderFor(rec);
  const char bad[] = "<r>\n<a></b></r>";
  const HRESULT hr = reader->parse(bad, sizeof(bad) - 1);
  // Masking off the low 16 bits compares the error family and leaves the specific parser error
  // open.
  EXPECT_EQ(static_cast<uint32_t>(XML_E_PARSE_BASE), static_cast<uint32_t>(hr) & 0xFFFF0000u);
  ASSERT_FALSE(rec.events.empty());
  EXPECT_EQ("fatal line 2 msg 49164", rec.events.back());  // 0xC00C

  Recorder stop;
  stop.failOn = E_ABORT;
  XmlRef<ISAXXMLReader> reader2 = ReaderFor(stop);
  EXPECT_EQ(E_ABORT, reader2->parse(kDoc, sizeof(kDoc) - 1));
  // The handler's own code comes back from parse, and nothing follows the failing start: no end
  // events and no fatal error.
  EXPECT_EQ("start {urn:d}r r [{}a a=1] [{urn:p}b p:b=<]", stop.events.back());

  Recorder dtd;
  XmlRef<ISAXXMLReader> reader3 = ReaderFor(dtd);
  const char withDtd[] = "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>";
  // With the DTD allowed, the reference is reported as skipped and its value x does not appear as
  // characters.
  EXPECT_EQ(S_OK, reader3->parse(withDtd, sizeof(withDtd) - 1));
  EXPECT_EQ((std::vector<std::string>{"startDocument", "dtd r", "endDtd", "start {}r r", "skipped e", "end r",
                                      "endDocument"}),
            dtd.events);
  // The same reader is used again, which shows that the feature takes effect on the next parse.
  reader3->putFeature(u"prohibit-dtd", VARIANT_TRUE);
  EXPECT_EQ(XML_E_DTD_PROHIBITED, reader3->parse(withDtd, sizeof(withDtd) - 1));
}

TEST(XmlSaxWriter, IndentedOutputIsWellFormedAndCarriesTheDeclaration) {
  XmlRef<IXMLDOMDocument2> doc = xmltest::Load(
      u"<?xml version=\"1.0\"?><!--c--><r xmlns:p=\"urn:p\" a=\"&quot;&amp;\"><p:x><y>text &lt; \u00e9</y>"
      u"<z/><![CDATA[a]]>b]]&gt;</p:x><m>mixed<b/>tail</m></r>");
  // Declared before the writer and so destroyed after it, which keeps the pointer passed to
  // put_output valid for the writer's whole life.
  XmlMemoryStream out;
  XmlRef<IMXWriter> writer;
  ASSERT_EQ(S_OK, CreateMXXMLWriter(writer));
  writer->put_omitXMLDeclaration(VARIANT_FALSE);
  writer->put_standalone(VARIANT_TRUE);
  writer->put_indent(VARIANT_TRUE);
  ASSERT_EQ(S_OK, writer->put_encoding(u"UTF-8"));
  writer->put_output(&out);
  XmlRef<ISAXXMLReader> reader;
  CreateSAXXMLReader(reader);
  reader->putContentHandler(writer.get());
  reader->putDTDHandler(writer.get());
  reader->putErrorHandler(writer.get());
  // Comments and CDATA boundaries arrive through the lexical handler; without it the writer would
  // not learn of them and the expected output could not match.
  reader->putProperty(u"http://xml.org/sax/properties/lexical-handler",
                      static_cast<ISAXLexicalHandler*>(writer.get()));
  reader->putProperty(u"http://xml.org/sax/properties/declaration-handler",
                      static_cast<ISAXDeclHandler*>(writer.get()));
  ASSERT_EQ(S_OK, reader->parse(static_cast<IXMLDOMNode*>(doc.get())));
  const std::string& bytes = out.Bytes();
  // p:x begins with a child element, so y and z go on lines of their own with two tabs, but after
  // the CDATA text the end tag follows directly. In m the text comes first, so b stays inline.
  // Outside CDATA the > after ]] is escaped, and U+00E9 becomes the bytes C3 A9.
  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<!--c-->\r\n"
      "<r xmlns:p=\"urn:p\" a=\"&quot;&amp;\">\r\n"
      // Line breaks go in front of child elements until text shows up.
      "\t<p:x>\r\n\t\t<y>text &lt; \xC3\xA9</y>\r\n\t\t<z/><![CDATA[a]]>b]]&gt;</p:x>\r\n"
      "\t<m>mixed<b/>tail</m>\r\n"
      "</r>\r\n",
      bytes);
  const ordantest::ScratchFolder oScratchFolder("platxml");
  const std::string& folder = oScratchFolder.Path();
  xmltest::WriteFile(folder + "/out.xml", bytes);
  const int lint = xmltest::RunXmllint(folder + "/out.xml");
  // A negative result means that the tool did not run, which is kept apart from a nonzero exit on
  // bad XML.
  if (lint < 0) ORDAN_PEER_MISSING("xmllint");
  EXPECT_EQ(0, lint);
  // The indented form reads back to the same tree.
  XmlRef<IXMLDOMDocument2> back = xmltest::LoadBytes(bytes);
  XmlRef<IXMLDOMNode> r1, r2;
  doc->selectSingleNode(u"/r", r1);
  back->selectSingleNode(u"/r", r2);
  // The indentation added whitespace between elements, so the dumps match only if that whitespace
  // is dropped on loading or dumping.
  EXPECT_EQ(xmltest::Dump(r1.get()), xmltest::Dump(r2.get()));
}

TEST(XmlSaxWriter, PlainTextOutputAndUtf16Stream) {
  XmlRef<IMXWriter> writer;
  CreateMXXMLWriter(writer);
  writer->put_omitXMLDeclaration(VARIANT_TRUE);
  XmlRef<ISAXXMLReader> reader;
  CreateSAXXMLReader(reader);
  reader->putContentHandler(writer.get());
  const char doc[] = "<a><b c=\"1\"/></a>";
  ASSERT_EQ(S_OK, reader->parse(doc, sizeof(doc) - 1));
  std::u16string text;
  // No output was set, so the writer has gathered the text itself and hands it out here.
  ASSERT_EQ(S_OK, writer->get_output(text));
  EXPECT_EQ(u"<a><b c=\"1\"/></a>", text);
  XmlMemoryStream out;
  writer->put_output(&out);
  writer->put_omitXMLDeclaration(VARIANT_FALSE);
  ASSERT_EQ(S_OK, reader->parse(doc, sizeof(doc) - 1));
  ASSERT_GE(out.Bytes().size(), 4u);
  // With no encoding chosen the stream gets UTF-16, low byte first: the mark FF FE, then < as 3C
  // 00. The explicit length 4 keeps the zero byte in the expected string.
  EXPECT_EQ(std::string("\xFF\xFE<\0", 4), out.Bytes().substr(0, 4));
  EXPECT_EQ(E_INVALIDARG, writer->put_encoding(u"EBCDIC"));
}

TEST(XmlSaxWriter, AnswersAsACountedContentHandler) {
  XmlRef<IMXWriter> writer;
  ASSERT_EQ(S_OK, CreateMXXMLWriter(writer));
  void* pv = nullptr;
  ASSERT_EQ(S_OK, writer->QueryInterface(IID_ISAXContentHandler, &pv));
  EXPECT_EQ(static_cast<ISAXContentHandler*>(writer.get()), pv);
  // QueryInterface added a reference, so the count falls from 2 to 1 here.
  EXPECT_EQ(1u, static_cast<ISAXContentHandler*>(pv)->Release());  // the XmlRef's count is left
  EXPECT_EQ(E_NOINTERFACE, writer->QueryInterface(IID_IStream, &pv));
  // `pv` still held the earlier pointer, so this proves that a refused query clears it.
  EXPECT_EQ(nullptr, pv);
}

}  // namespace
