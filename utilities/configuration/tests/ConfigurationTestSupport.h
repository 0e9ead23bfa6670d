#pragma once
// Shared by the configuration tests: XML text to a parsed document, temporary
// folders, and outside judges (xmllint, jq) run with an argument vector.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "FreshPlatformRoot.h"
#include "MicrosoftXmlParser.h"
#include "TestText.h"
#include "XmlDomNode.h"

namespace configtest {

using ordantest::Narrow;
CXString Cx(const std::string& s);
std::string Bytes(const ByteBuffer& kbuf);
ByteBuffer Buf(const std::string& s);

// A parser over the text and its document element.
struct ParsedXml {
  std::unique_ptr<MicrosoftXmlParser> parser;
  std::unique_ptr<XmlDomNode> root;
};
ParsedXml ParseXml(const std::string& xml);

std::string MakeTempFolder();
void RemoveTree(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Runs the program (absolute path) with the arguments, no shell; stdout is
// captured. The exit status, -1 when it could not run.
int RunTool(const std::string& program, const std::vector<std::string>& args, std::string* pStdout = nullptr);

// A fresh platform root (registry, files) per test, as an administrator.
class FreshPlatformRoot : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string m_root;

 private:
  ordantest::FreshPlatformRoot m_oFresh;
};

// The Windows form of a host path (Z:\...).
CXString WindowsPath(const std::string& hostPath);
// Writes a string value below HKEY_LOCAL_MACHINE.
void WriteMachineString(const char16_t* pszKey, const char16_t* pszValue, const CXString& krcsData);
void WriteMachineDword(const char16_t* pszKey, const char16_t* pszValue, DWORD dwData);
// Adds a local printer with the universal driver on that port; null when the
// spooler refuses.
HANDLE AddTestPrinter(const std::u16string& krstrName, const std::u16string& krstrPort);

// The schema of the configuration file in the source tree.
std::string SchemaPath();

}  // namespace configtest
