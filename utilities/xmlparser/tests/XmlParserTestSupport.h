#pragma once
// Shared by the XML wrapper's tests: parsers over text, a tree dump that two
// documents can be compared by, temporary folders and the outside judge.
#include <memory>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "MicrosoftXmlParser.h"
#include "TestText.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace xmlwraptest {

using ordantest::Str;
CXString Cx(const std::u16string& s);
using ordantest::Narrow;

// A parser (no validation) that has parsed the text.
std::unique_ptr<MicrosoftXmlParser> Parse(const std::string& xml);
// The root element of the parser's document, as a node.
std::unique_ptr<XmlDomNode> Root(MicrosoftXmlParser& roParser);

// Every node below and including `node`: name, value, attributes, children,
// one line per node, indented by depth.
std::u16string Dump(XmlDomNode& roNode);
std::u16string DumpDocument(MicrosoftXmlParser& roParser);

std::string Bytes(const ByteBuffer& kbuf);
// Plain or indented XML of the parser's document.
std::string Convert(MicrosoftXmlParser& roParser, bool fIndented);

std::string MakeTempFolder();
void RemoveTree(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// Windows form ("Z:\...") of an absolute host path.
CXString WindowsPath(const std::string& hostPath);
// xmllint --noout --nonet on a file, run with an argument vector: its exit
// status, or -1 when it cannot be run.
int RunXmllint(const std::string& path);

}  // namespace xmlwraptest
