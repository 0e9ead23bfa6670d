// The XML wrapper on arbitrary input: parse it through MicrosoftXmlParser,
// walk it with the look-up helpers (checking them against a walk of their
// own), optionally edit it, write it plain and indented, and parse both
// outputs again. The plain output must read back to the same tree, the
// indented one to the same tree apart from white-space-only text.
//
// Input: byte 0 = options (bit 0 validating parse, bit 1 edit before
// writing); the rest is the document.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "JtkfParseException.h"
#include "MicrosoftXmlParser.h"
#include "WideString.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNamedNodeMap.h"
#include "XmlDomNode.h"
#include "XmlDomText.h"
#include "XmlOutputByteBufferCallback.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::u16string Str(const CXString& s) { return std::u16string(s.GetLpcwstr(), static_cast<size_t>(s.GetLength())); }

bool WhiteSpaceOnly(const std::u16string& s) {
  for (char16_t c : s)
    if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
  return true;
}

// Names, values, attributes and children; white-space-only text left out
// when asked.
void DumpInto(XmlDomNode& node, int depth, bool skipBlankText, std::u16string& out) {
  const std::u16string value = Str(node.getNodeValue());
  if (skipBlankText && node.isTextNode() && WhiteSpaceOnly(value)) return;
  out += std::u16string(static_cast<size_t>(depth), u' ') + Str(node.getNodeName()) + u"=" + value + u"\n";
  std::unique_ptr<XmlDomNamedNodeMap> attrs = node.getAttributes();
  for (LONG i = 0; i < attrs->getLength(); ++i) {
    CXString name, val;
    Check(attrs->getItem(i, name, val));
    out += u" @" + Str(name) + u"=" + Str(val) + u"\n";
  }
  for (std::unique_ptr<XmlDomNode> c = node.getFirstChild(); c->isValid(); c = c->getNextSibling())
    DumpInto(*c, depth + 1, skipBlankText, out);
}

std::u16string DumpDocument(MicrosoftXmlParser& parser, bool skipBlankText) {
  std::unique_ptr<XmlDomElement> root = parser.getDocument()->getDocumentElement();
  if (!root->isValid()) return u"<none>";
  std::u16string out;
  DumpInto(*root->getNode(), 0, skipBlankText, out);
  return out;
}

LONG CountElements(XmlDomNode& node, const std::u16string* name) {
  LONG n = 0;
  for (std::unique_ptr<XmlDomNode> c = node.getFirstChild(); c->isValid(); c = c->getNextSibling()) {
    if (!c->isElementNode()) continue;
    if (name == nullptr || Str(c->getNodeName()) == *name) ++n;
    n += CountElements(*c, name);
  }
  return n;
}

// Checks every helper on this element against what a plain walk finds.
void Walk(XmlDomNode& node) {
  std::unique_ptr<XmlDomNamedNodeMap> attrs = node.getAttributes();
  const LONG count = attrs->getLength();
  Check(attrs->hasItems() == (count > 0));
  for (LONG i = 0; i < count; ++i) {
    CXString name, value, again;
    Check(attrs->getItem(i, name, value));
    Check(node.GetAttribute(name, again));
    Check(Str(again) == Str(value));
    Check(Str(attrs->getItemValue(i)) == Str(value));
  }
  Check(attrs->getItemName(count).IsEmpty() && attrs->getItemName(-1).IsEmpty());
  node.GetTextValue();
  node.GetLongValue();
  const LONG allBelow = node.GetNumberOfElementNodesRecursive(nullptr);
  Check(allBelow == CountElements(node, nullptr));
  LONG direct = 0;
  for (std::unique_ptr<XmlDomNode> c = node.getFirstChild(); c->isValid(); c = c->getNextSibling()) {
    if (!c->isElementNode()) continue;
    ++direct;
    const CXString name = c->getNodeName();
    const std::u16string sName = Str(name);
    std::unique_ptr<XmlDomNode> found = node.FindNamedChildElementNode(name);
    Check(found->isValid() && Str(found->getNodeName()) == sName);
    Check(node.GetNumberOfElementNodes(name.GetLpcwstr()) >= 1);
    const LONG everywhere = node.GetNumberOfElementNodesRecursive(name.GetLpcwstr());
    Check(everywhere == CountElements(node, &sName));
    for (LONG skip = 0; skip < 3; ++skip) {
      std::unique_ptr<XmlDomNode> r = node.FindNamedChildElementNodeRecursive(name, skip);
      Check(!r->isValid() || Str(r->getNodeName()) == sName);
      if (skip == 0) Check(r->isValid());
    }
    Walk(*c);
  }
  Check(direct == node.GetNumberOfElementNodes(nullptr));
}

std::string Write(MicrosoftXmlParser& parser, bool indented) {
  ByteBuffer out;
  XmlOutputByteBufferCallback sink(out);
  sink.SetXmlStreamLegibility(indented);
  parser.convertToXmlStream(sink);
  return std::string(out.begin(), out.end());
}

void Edit(MicrosoftXmlParser& parser) {
  std::unique_ptr<XmlDomDocument> doc = parser.getDocument();
  std::unique_ptr<XmlDomElement> root = doc->getDocumentElement();
  if (!root->isValid()) return;
  std::unique_ptr<XmlDomNode> rootNode = root->getNode();
  const LONG value = rootNode->GetLongValue();
  rootNode->SetLongValue(value);
  std::unique_ptr<XmlDomElement> w = doc->createElement(u"w");
  w->setAttribute(u"a", u"<&\"'>");
  std::unique_ptr<XmlDomNode> wNode = w->getNode();
  rootNode->insertNodeBetweenThisAndItsChildren(*wNode);
  std::unique_ptr<XmlDomText> text = doc->createTextNode(u"t]]>&");
  std::unique_ptr<XmlDomElement> e = doc->createElement(u"e");
  e->appendChild(*text);
  root->appendChild(*e);
  std::unique_ptr<XmlDomNode> copy = wNode->cloneNode(false);
  rootNode->appendChild(*copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  MicrosoftXmlParser parser(u"Z:\\nonexistent-ordan-fuzz\\doc.xml", (flags & 1) != 0);
  try {
    parser.parse(data + 1, static_cast<DWORD>(size - 1));
  } catch (const JtkfParseException& e) {
    Check(e.GetCode() == JtkfParseException::ERROR_REPORTED_DURING_PARSE);
    return 0;
  }
  std::unique_ptr<XmlDomElement> root = parser.getDocument()->getDocumentElement();
  if (!root->isValid()) {
    // Nothing was parsed (no document bytes): there is no XML to read back.
    Write(parser, false);
    Write(parser, true);
    return 0;
  }
  {
    std::unique_ptr<XmlDomNode> rootNode = root->getNode();
    Walk(*rootNode);
    std::u16string dump;
    DumpInto(*rootNode, 0, false, dump);
    std::unique_ptr<XmlDomNode> copy = rootNode->cloneNode(true);
    std::u16string copyDump;
    DumpInto(*copy, 0, false, copyDump);
    Check(dump == copyDump);
  }
  if (flags & 2) Edit(parser);

  const std::u16string tree = DumpDocument(parser, false);
  const std::u16string treeWithoutBlanks = DumpDocument(parser, true);
  for (bool indented : {false, true}) {
    std::string xml;
    try {
      xml = Write(parser, indented);
    } catch (const JtkfParseException& e) {
      // The platform saves in the encoding the document declares and
      // refuses the ones it cannot write (UTF-7, EBCDIC, ...); the indented
      // form is always UTF-8.
      Check(!indented && e.GetCode() == JtkfParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION);
      continue;
    }
    MicrosoftXmlParser again(u"again.xml", false);
    again.parse(reinterpret_cast<const BYTE*>(xml.data()), static_cast<DWORD>(xml.size()));
    if (indented) {
      Check(DumpDocument(again, true) == treeWithoutBlanks);
    } else {
      Check(DumpDocument(again, false) == tree);
    }
  }
  return 0;
}
