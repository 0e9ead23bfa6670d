/*
 * Helpers for the XML tests: they load documents, turn a tree into comparable text and handle
 * scratch files. The loaders report failures through non-fatal gtest expectations, so a test that
 * gets a bad document is marked failed but keeps running.
 */
#include "XmlTestSupport.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "IXMLDOMNamedNodeMap.h"
#include "XmllintJudge.h"
#include "ScratchFolder.h"

extern char** environ;

namespace xmltest {

XmlRef<IXMLDOMDocument2> Load(const std::u16string& xml, bool preserveWhiteSpace) {
  XmlRef<IXMLDOMDocument2> doc;
  EXPECT_EQ(S_OK, CreateDOMDocument(doc));
  // Set before loading, because it decides whether the parser keeps white-space-only text.
  doc->put_preserveWhiteSpace(preserveWhiteSpace ? VARIANT_TRUE : VARIANT_FALSE);
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(S_OK, doc->loadXML(xml, ok)) << Narrow(xml);
  EXPECT_EQ(VARIANT_TRUE, ok);
  return doc;
}

XmlRef<IXMLDOMDocument2> LoadBytes(const std::string& bytes, bool preserveWhiteSpace) {
  XmlRef<IXMLDOMDocument2> doc;
  EXPECT_EQ(S_OK, CreateDOMDocument(doc));
  doc->put_preserveWhiteSpace(preserveWhiteSpace ? VARIANT_TRUE : VARIANT_FALSE);
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(S_OK, doc->loadBytes(bytes.data(), bytes.size(), ok)) << bytes;
  EXPECT_EQ(VARIANT_TRUE, ok);
  return doc;
}

namespace {

// Writes the node, then its attributes, then its children, the last two both one level deeper. An
// element a without a name space at depth 1 gives two spaces and "1 a {}".
void DumpInto(IXMLDOMNode* node, int depth, std::u16string& out) {
  DOMNodeType type = NODE_INVALID;
  node->get_nodeType(type);
  std::u16string name, uri;
  node->get_nodeName(name);
  node->get_namespaceURI(uri);
  std::optional<std::u16string> value;
  node->get_nodeValue(value);
  out.append(static_cast<size_t>(depth) * 2, u' ');
  // Types 1 to 9 print as digits; 10 to 12 run on into the characters after '9', so a document
  // type node shows as ':'.
  out += std::u16string(1, static_cast<char16_t>(u'0' + type)) + u" " + name + u" {" + uri + u"}";
  // An empty value still prints " =", which keeps it distinct from a node that has none.
  if (value) out += u" =" + *value;
  out += u"\n";
  XmlRef<IXMLDOMNamedNodeMap> attrs;
  if (node->get_attributes(attrs) == S_OK) {
    LONG n = 0;
    attrs->get_length(n);
    for (LONG i = 0; i < n; ++i) {
      XmlRef<IXMLDOMNode> a;
      attrs->get_item(i, a);
      DumpInto(a.get(), depth + 1, out);
    }
  }
  XmlRef<IXMLDOMNode> child;
  node->get_firstChild(child);
  while (child) {
    DumpInto(child.get(), depth + 1, out);
    XmlRef<IXMLDOMNode> next;
    child->get_nextSibling(next);
    child = next;
  }
}

}  // namespace

std::u16string Dump(IXMLDOMNode* node) {
  std::u16string out;
  DumpInto(node, 0, out);
  return out;
}

std::string MakeTempFolder() {
  const std::string kstrFolder = ordantest::MakeTempFolder("platxml");
  EXPECT_FALSE(kstrFolder.empty());
  return kstrFolder;
}

void RemoveTree(const std::string& path) {
  std::error_code ec;
  // The error code overload keeps a failed clean-up from throwing into the test.
  std::filesystem::remove_all(path, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

int RunXmllint(const std::string& path) { return ordantest::RunXmllint(path); }

}  // namespace xmltest
