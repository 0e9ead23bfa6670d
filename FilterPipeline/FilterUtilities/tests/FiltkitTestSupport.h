#pragma once
// Fixtures of the Print Schema document tests: DOM documents parsed from
// text, the usual ticket and capabilities heads, and xmllint as the judge of
// every document a test wrote (well-formed, and valid against the framework
// schema in tests/data).
#include <gtest/gtest.h>

#include <string>

#include "ComBstr.h"
#include "IXMLDOMDocument.h"

namespace filtkittest {

extern const char kFrameworkUri[];
extern const char kKeywordsUri[];
extern const char kXsiUri[];
extern const char kXsdUri[];

// The root start tag's usual declarations: psf, psk, xsi, xsd, and the
// private name space as `privatePrefix` unless it is empty.
std::string Declarations(const std::string& privatePrefix = std::string());
// A print ticket (or capabilities) root around the body, with the usual
// declarations.
std::string Ticket(const std::string& body, const std::string& privatePrefix = std::string());
std::string Capabilities(const std::string& body, const std::string& privatePrefix = std::string());

// Parses UTF-8 mark-up; fails the test when it does not parse.
XmlRef<IXMLDOMDocument2> Load(const std::string& xml);
// The document's mark-up in UTF-8.
std::string Xml(IXMLDOMDocument2* document);
std::u16string Utf16(const std::string& text);
std::string Utf8(const std::u16string& text);
std::string Utf8(BSTR text);

// xmllint --noout, then --relaxng against the framework schema, on the
// document saved to a file. Empty when both accept it, otherwise what failed.
// Names must be prefixed QNames (an NCName after the prefix).
std::string JudgeWithXmllint(IXMLDOMDocument2* document);
// fStrictNames false: any prefixed text passes as a name, for fixtures that
// carry odd names on purpose (colons in the local part).
std::string JudgeWithXmllint(IXMLDOMDocument2* document, bool fStrictNames);

}  // namespace filtkittest

#define EXPECT_VALID_PRINT_SCHEMA(document) EXPECT_EQ("", ::filtkittest::JudgeWithXmllint(document))
#define EXPECT_VALID_PRINT_SCHEMA_ANY_NAMES(document) \
  EXPECT_EQ("", ::filtkittest::JudgeWithXmllint(document, false))
