#pragma once
// Shared by the XML stand-in's tests: documents from text, a tree dump that
// two parses can be compared by, temporary folders and the outside judge.
#include <string>

#include "IXMLDOMDocument.h"
#include "NarrowText.h"

namespace xmltest {

XmlRef<IXMLDOMDocument2> Load(const std::u16string& xml, bool preserveWhiteSpace = false);
XmlRef<IXMLDOMDocument2> LoadBytes(const std::string& bytes, bool preserveWhiteSpace = false);
// Names, types, values, attributes (declarations included) and children of
// every node, one line per node, indented by depth.
std::u16string Dump(IXMLDOMNode* node);
using ordantest::Narrow;
std::string MakeTempFolder();
void RemoveTree(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// xmllint --noout on a file, run as a process with an argument vector:
// its exit status, or -1 when xmllint is not there.
int RunXmllint(const std::string& path);

}  // namespace xmltest
