/*
 * Takes the tests from XML text to something they can compare. A string goes through Parse into a
 * parser, and from there either DumpDocument flattens the node tree into text or Convert writes
 * the document out again as XML bytes. Both ways end in plain strings, so two documents are
 * compared with a string comparison. The remaining helpers handle scratch files on disk and the
 * outside check of a written file.
 */
#include "XmlParserTestSupport.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlatformPath.h"
#include "XmlDomNamedNodeMap.h"
#include "XmlOutputByteBufferCallback.h"
#include "XmllintJudge.h"
#include "ScratchFolder.h"

extern char** environ;

namespace xmlwraptest {

CXString Cx(const std::u16string& s) { return CXString(s.data(), static_cast<int>(s.size())); }

std::unique_ptr<MicrosoftXmlParser> Parse(const std::string& xml) {
  auto poParser = std::make_unique<MicrosoftXmlParser>(CXString(u"test.xml"), false);
  // The size goes along with the pointer, so the text needs no terminator.
  poParser->parse(reinterpret_cast<const BYTE*>(xml.data()), static_cast<DWORD>(xml.size()));
  return poParser;
}

std::unique_ptr<XmlDomNode> Root(MicrosoftXmlParser& roParser) {
  std::unique_ptr<XmlDomDocument> poDocument = roParser.getDocument();
  std::unique_ptr<XmlDomElement> poRoot = poDocument->getDocumentElement();
  return poRoot->getNode();
}

namespace {

// Attributes of a node and its children get the same indent: at depth 0 both stand two spaces in.
// The @ is what tells an attribute line from a child line.
void DumpInto(XmlDomNode& roNode, int iDepth, std::u16string& out) {
  out.append(static_cast<size_t>(iDepth) * 2, u' ');
  out += Str(roNode.getNodeName()) + u" =" + Str(roNode.getNodeValue()) + u"\n";
  std::unique_ptr<XmlDomNamedNodeMap> poAttributes = roNode.getAttributes();
  for (LONG i = 0; i < poAttributes->getLength(); ++i) {
    CXString csName, csValue;
    poAttributes->getItem(i, csName, csValue);
    out.append(static_cast<size_t>(iDepth) * 2 + 2, u' ');
    out += u"@" + Str(csName) + u"=" + Str(csValue) + u"\n";
  }
  // The end of the children is a node that is not valid, not a null pointer, so the pointer is
  // used without a null test.
  for (std::unique_ptr<XmlDomNode> poChild = roNode.getFirstChild(); poChild->isValid();
       poChild = poChild->getNextSibling())
    DumpInto(*poChild, iDepth + 1, out);
}

}  // namespace

std::u16string Dump(XmlDomNode& roNode) {
  std::u16string out;
  DumpInto(roNode, 0, out);
  return out;
}

std::u16string DumpDocument(MicrosoftXmlParser& roParser) {
  std::unique_ptr<XmlDomNode> poRoot = Root(roParser);
  return poRoot->isValid() ? Dump(*poRoot) : std::u16string(u"<no root>");
}

std::string Bytes(const ByteBuffer& kbuf) { return std::string(kbuf.begin(), kbuf.end()); }

std::string Convert(MicrosoftXmlParser& roParser, bool fIndented) {
  ByteBuffer oOut;
  XmlOutputByteBufferCallback oSink(oOut);
  oSink.SetXmlStreamLegibility(fIndented);
  roParser.convertToXmlStream(oSink);
  return Bytes(oOut);
}

std::string MakeTempFolder() {
  const std::string kstrFolder = ordantest::MakeTempFolder("xmlwrap");
  EXPECT_FALSE(kstrFolder.empty());
  return kstrFolder;
}

void RemoveTree(const std::string& path) {
  std::error_code ec;
  // The error_code overload reports a failed removal in ec, which is ignored: a leftover folder
  // does not fail a test.
  std::filesystem::remove_all(path, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

CXString WindowsPath(const std::string& hostPath) { return Cx(plat::ToWindowsPath(hostPath)); }

int RunXmllint(const std::string& path) { return ordantest::RunXmllint(path); }

}  // namespace xmlwraptest
