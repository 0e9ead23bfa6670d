// The XML stand-in on arbitrary input: parse it as a DOM document, walk every
// node (names, values, attributes, a selection), save it plain and indented,
// and parse both outputs again. A plain save must read back to the same tree;
// the indented one must at least be well-formed. The SAX reader and the
// streaming reader read the same input.
//
// Input: byte 0 = options (bit 0 preserve white space, bit 1 validate,
// bit 2 a DOM edit before saving); the rest is the document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "IMXWriter.h"
#include "ISAXContentHandler.h"
#include "ISAXXMLReader.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNamedNodeMap.h"
#include "IXMLDOMNodeList.h"
#include "IXmlReader.h"
#include "XmlStream.h"

namespace {

// A failed condition traps on the spot, so the fuzzing engine records the input as a crash; unlike
// assert, it stays active under NDEBUG.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Writes one line per node: a space per level, a type character, the name, the namespace in braces
// and the value. Attributes come before children, both one level deeper. The type is added to '0',
// so an element (1) gives '1' and a document type (10) gives ':', still one distinct character.
void DumpInto(IXMLDOMNode* node, int depth, std::u16string& out) {
  DOMNodeType type = NODE_INVALID;
  node->get_nodeType(type);
  std::u16string name, uri, text;
  node->get_nodeName(name);
  node->get_namespaceURI(uri);
  std::optional<std::u16string> value;
  node->get_nodeValue(value);
  out += std::u16string(static_cast<size_t>(depth), u' ') + static_cast<char16_t>(u'0' + type) + name + u"{" +
         uri + u"}";
  // A node without a value gets no equals sign, while an empty value gets a bare one, so the two
  // stay apart in the dump.
  if (value) out += u"=" + *value;
  out += u"\n";
  XmlRef<IXMLDOMNamedNodeMap> attrs;
  if (node->get_attributes(attrs) == S_OK) {
    LONG n = 0;
    attrs->get_length(n);
    for (LONG i = 0; i < n; ++i) {
      XmlRef<IXMLDOMNode> a;
      Check(attrs->get_item(i, a) == S_OK);
      DumpInto(a.get(), depth + 1, out);
    }
  }
  XmlRef<IXMLDOMNode> child;
  node->get_firstChild(child);
  while (child) {
    // Each child must name this node as its parent, which also tests the links left by the edit.
    XmlRef<IXMLDOMNode> parent;
    Check(child->get_parentNode(parent) == S_OK && parent->IsSameNode(node));
    DumpInto(child.get(), depth + 1, out);
    XmlRef<IXMLDOMNode> next;
    child->get_nextSibling(next);
    child = next;
  }
}

std::u16string Dump(IXMLDOMNode* node) {
  std::u16string out;
  DumpInto(node, 0, out);
  return out;
}

// Both options act during parsing, so they are set here, before the caller loads anything.
XmlRef<IXMLDOMDocument2> NewDocument(bool preserve, bool validate) {
  XmlRef<IXMLDOMDocument2> doc;
  Check(CreateDOMDocument(doc) == S_OK);
  doc->put_preserveWhiteSpace(preserve ? VARIANT_TRUE : VARIANT_FALSE);
  doc->put_validateOnParse(validate ? VARIANT_TRUE : VARIANT_FALSE);
  return doc;
}

// Replays the tree as SAX events into the writer. The stream is declared first and so destroyed
// last, after the writer that was given its address.
std::string Indented(IXMLDOMDocument2* doc) {
  XmlMemoryStream out;
  XmlRef<IMXWriter> writer;
  Check(CreateMXXMLWriter(writer) == S_OK);
  writer->put_standalone(VARIANT_TRUE);
  writer->put_indent(VARIANT_TRUE);
  writer->put_encoding(u"UTF-8");
  writer->put_output(&out);
  XmlRef<ISAXXMLReader> reader;
  Check(CreateSAXXMLReader(reader) == S_OK);
  reader->putContentHandler(writer.get());
  reader->putDTDHandler(writer.get());
  reader->putErrorHandler(writer.get());
  // Comments, CDATA sections and the DOCTYPE reach a SAX consumer through the lexical handler, not
  // the content handler.
  reader->putProperty(u"http://xml.org/sax/properties/lexical-handler",
                      static_cast<ISAXLexicalHandler*>(writer.get()));
  reader->putProperty(u"http://xml.org/sax/properties/declaration-handler",
                      static_cast<ISAXDeclHandler*>(writer.get()));
  Check(reader->parse(static_cast<IXMLDOMNode*>(doc)) == S_OK);
  return out.Bytes();
}

// Every event answers S_OK, so the handler itself never stops a parse.
class Counter : public ISAXContentHandler {
 public:
  size_t events = 0;
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The count is fixed because the object is a local of the fuzz entry point; its lifetime is the
  // scope's, not its references'.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT putDocumentLocator(ISAXLocator*) override { return S_OK; }
  HRESULT startDocument() override { return ++events, S_OK; }
  HRESULT endDocument() override { return ++events, S_OK; }
  HRESULT startPrefixMapping(const WCHAR*, int, const WCHAR*, int) override { return ++events, S_OK; }
  HRESULT endPrefixMapping(const WCHAR*, int) override { return ++events, S_OK; }
  HRESULT startElement(const WCHAR*, int, const WCHAR*, int, const WCHAR*, int, ISAXAttributes*) override {
    return ++events, S_OK;
  }
  HRESULT endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR*, int) override {
    return ++events, S_OK;
  }
  HRESULT characters(const WCHAR*, int) override { return ++events, S_OK; }
  HRESULT ignorableWhitespace(const WCHAR*, int) override { return ++events, S_OK; }
  HRESULT processingInstruction(const WCHAR*, int, const WCHAR*, int) override { return ++events, S_OK; }
  HRESULT skippedEntity(const WCHAR*, int) override { return ++events, S_OK; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const bool preserve = flags & 1;
  const bool validate = flags & 2;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const size_t len = size - 1;

  XmlRef<IXMLDOMDocument2> doc = NewDocument(preserve, validate);
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->loadBytes(text, len, ok);
  if (ok) {
    XmlRef<IXMLDOMElement> root;
    if (doc->get_documentElement(root) == S_OK) {
      XmlRef<IXMLDOMNodeList> all;
      // The paths start with //, so they search from the document's root although called on the
      // element.
      if (root->selectNodes(u"//*|//@*|//text()", all) == S_OK) {
        XmlRef<IXMLDOMNode> n;
        while (all->nextNode(n) == S_OK) {
          std::u16string s;
          n->get_xml(s);
          n->get_text(s);
        }
      }
      // The copy is taken before the removal and keeps the first child: <r><a/><b/></r> becomes
      // <r><b/><r><a/><b/></r></r>. Removing at the front and appending an element brings no two
      // text nodes together, which a reload would merge into one.
      if (flags & 4) {
        XmlRef<IXMLDOMNode> copy;
        Check(root->cloneNode(VARIANT_TRUE, copy) == S_OK);
        XmlRef<IXMLDOMNode> first;
        if (root->get_firstChild(first) == S_OK) {
          XmlRef<IXMLDOMNode> removed;
          Check(root->removeChild(first.get(), &removed) == S_OK);
        }
        Check(root->appendChild(copy.get()) == S_OK);
      }
    }
    // Taken after the edit, so that it describes the tree that is saved.
    const std::u16string before = Dump(doc.get());
    std::string plain;
    if (doc->saveToBytes(plain) == S_OK) {
      // White space is handled as in the first load, or the dumps could differ by blank text
      // nodes. Validation is off, since the edit may break the DTD's content model.
      XmlRef<IXMLDOMDocument2> again = NewDocument(preserve, false);
      Check(again->loadBytes(plain.data(), plain.size(), ok) == S_OK);
      Check(Dump(again.get()) == before);
    }
    const std::string indented = Indented(doc.get());
    XmlRef<IXMLDOMDocument2> third = NewDocument(false, false);
    // Without a root element the output may fail to load, as well-formed XML needs one.
    Check(third->loadBytes(indented.data(), indented.size(), ok) == S_OK || !root);
  }

  Counter counter;
  XmlRef<ISAXXMLReader> sax;
  Check(CreateSAXXMLReader(sax) == S_OK);
  sax->putContentHandler(&counter);
  // The result is ignored, because malformed input may fail here; this runs even when the DOM
  // refused the text.
  sax->parse(text, len);

  XmlRef<IXmlReader> reader;
  Check(CreateXmlReader(reader) == S_OK);
  // Bit 3 of the options byte lets the streaming reader process a DTD: 0x09 preserves white space
  // and parses DTDs.
  reader->SetProperty(XmlReaderProperty_DtdProcessing,
                      (flags & 8) ? DtdProcessing_Parse : DtdProcessing_Prohibit);
  reader->SetInputBytes(text, len);
  XmlNodeType type;
  while (reader->Read(&type) == S_OK) {
    LPCWSTR s;
    UINT n;
    reader->GetLocalName(&s, &n);
    reader->GetValue(&s, &n);
    while (reader->MoveToNextAttribute() == S_OK) reader->GetValue(&s, &n);
    // Returns from the last attribute to its element before the next read.
    reader->MoveToElement();
  }
  return 0;
}
