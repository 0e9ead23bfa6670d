#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigurationTestSupport.h"
#include "ExceptionClasses.h"
#include "JtkfParseException.h"
#include "MicrosoftXmlParser.h"
#include "XMLConfigFileParser.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "ScratchFolder.h"

using namespace configtest;

namespace {

// Exposes the protected steps.
class ParserProbe : public XMLConfigFileParser {
 public:
  using XMLConfigFileParser::Match;
  using XMLConfigFileParser::XMLConfigFileParser;
};

// The text in EBCDIC code page 037, for the characters an XML document uses.
std::string ToIbm037(const std::string& ksAscii) {
  static const char kszFrom[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 <>!?=\"'[]&;/.-_";
  static const unsigned char kabTo[] = {
      0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
      0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1,
      0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xF0, 0xF1,
      0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x40, 0x4C, 0x6E, 0x5A, 0x6F, 0x7E, 0x7F, 0x7D, 0xBA, 0xBB,
      0x50, 0x5E, 0x61, 0x4B, 0x60, 0x6D};
  static_assert(sizeof(kszFrom) - 1 == sizeof(kabTo));
  std::string sOut;
  for (char c : ksAscii) {
    const char* pszAt = std::char_traits<char>::find(kszFrom, sizeof(kszFrom) - 1, c);
    EXPECT_NE(pszAt, nullptr) << c;
    sOut.push_back(pszAt != nullptr ? static_cast<char>(kabTo[pszAt - kszFrom]) : '?');
  }
  return sOut;
}

std::string Wrap(const std::string& features) {
  return "<?xml version=\"1.0\"?>\n<ConfigurationPolicy>\n" + features + "\n</ConfigurationPolicy>";
}

std::vector<ConfigDataStruct> ReadBack(const ByteBuffer& kbuf, bool fKeepEmpty = true) {
  std::vector<ConfigDataStruct> v;
  ParsedXml doc = ParseXml(Bytes(kbuf));
  XMLConfigFileParser::ParseCachedData(*doc.root, v, fKeepEmpty);
  return v;
}

std::string Describe(const std::vector<ConfigDataStruct>& v) {
  std::string s;
  for (const ConfigDataStruct& r : v)
    s += Narrow(r.featureName) + "=" + Narrow(r.settingName) + "/" + Narrow(r.behavior) + ";";
  return s;
}

struct Evaluated {
  ByteBuffer output;
  std::vector<ConfigDataStruct> records;
};

Evaluated Evaluate(const std::string& xml, const char* model, const char* queue) {
  const CXString csModel(model), csQueue(queue);
  XMLConfigFileParser parser(csModel, csQueue);
  ParsedXml doc = ParseXml(xml);
  Evaluated e;
  parser.Parse(*doc.root, e.output);
  e.records = parser.GetRecords();
  return e;
}

std::string ParseError(const std::string& xml) {
  try {
    Evaluate(xml, "Model X", "Office Printer");
  } catch (const ExceptionXMLConfigurationFileParseFailed& e) {
    return Narrow(e.GetExceptionMesage());
  }
  return "(no error)";
}

}  // namespace

TEST(XMLConfigFileParser, PrecedenceIsQueueThenQueueWildcardThenModelThenModelWildcard) {
  const std::string xml = Wrap(
      "<Feature Name='A'>"
      "  <Model Name='*'><Setting Name='model-any'/></Model>"
      "  <Model Name='ModelX'><Setting Name='model'/></Model>"
      "  <Queue Name='*'><Setting Name='queue-any'/></Queue>"
      "  <Queue Name='office*'><Setting Name='queue' Behavior='EnforcedSetting'/></Queue>"
      "</Feature>"
      "<Feature Name='B'>"
      "  <Model Name='*'><Setting Name='model-any'/></Model>"
      "  <Model Name='ModelX'><Setting Name='model'/></Model>"
      "  <Queue Name='*'><Setting Name='queue-any'/></Queue>"
      "</Feature>"
      "<Feature Name='C'>"
      "  <Model Name='*'><Setting Name='model-any'/></Model>"
      "  <Model Name='MODELX'><Setting Name='model'/></Model>"
      "</Feature>"
      "<Feature Name='D'><Model Name='*'><Setting Name='model-any'/></Model></Feature>"
      "<Feature Name='E'><Model Name='Other'><Setting Name='x'/></Model></Feature>"
      "<Feature Name='F'/>");
  Evaluated e = Evaluate(xml, "ModelX", "Office Printer");
  const std::string expected =
      "A=queue/EnforcedSetting;B=queue-any/Default;C=model/Default;D=model-any/Default;";
  EXPECT_EQ(expected, Describe(e.records));
  // The cache document says the same and is well-formed XML to outside eyes.
  EXPECT_EQ(expected, Describe(ReadBack(e.output)));
  const ordantest::ScratchFolder oScratchDir("ordan-config");
  const std::string& dir = oScratchDir.Path();
  WriteFile(dir + "/cache.xml", Bytes(e.output));
  EXPECT_EQ(0, RunTool("/usr/bin/xmllint", {"--noout", "--nonet", dir + "/cache.xml"}));
}

TEST(XMLConfigFileParser, FirstAppliedRuleOfASlotWinsAndSkippedRulesAreNotRead) {
  const std::string xml = Wrap(
      "<Feature Name='A'>"
      "  <Queue Name='Office*' UID='u1'><Setting Name='first'/></Queue>"
      "  <Queue Name='*Printer' UID='u2'><Setting Name='second'/></Queue>"
      "  <Queue Name='Elsewhere'/>"             // not applied: its missing Setting goes unnoticed
      "  <Model Name='Other'><Bogus/></Model>"  // likewise
      "</Feature>"
      "<Feature Name='B'>"
      "  <Queue Name='*'><Setting Name='   '/></Queue>"  // spaces leave the slot free...
      "  <Queue Name='*'><Setting Name='later'/></Queue>"
      "</Feature>"
      "<Feature Name='C'>"
      "  <Queue Name='*'><Setting Name='   '/></Queue>"  // ...but count as a setting at the end
      "  <Model Name='*'><Setting Name='model'/></Model>"
      "</Feature>");
  const CXString csModel(u"M"), csQueue(u"Office Printer");
  XMLConfigFileParser parser(csModel, csQueue);
  ParsedXml doc = ParseXml(xml);
  ByteBuffer out;
  parser.Parse(*doc.root, out);
  EXPECT_EQ("A=first/Default;B=later/Default;C=   /Default;", Describe(parser.GetRecords()));
  ASSERT_EQ(1u, parser.GetUids().size());
  EXPECT_EQ("u1", Narrow(parser.GetUids()[0]));
}

TEST(XMLConfigFileParser, MatchFollowsThePatternRules) {
  const CXString csEmpty;
  ParserProbe probe(csEmpty, csEmpty);
  struct Case {
    const char* name;
    const char* pattern;
    bool expected;
  } cases[] = {
      {"Office Printer", "*printer", true},   {"Office Printer", "OFFICE*", true},
      {"Office Printer", "*FICE*PRIN*", true}, {"Office Printer", "OFF*ER*X", false},
      {"Office Printer", "", false},          {"", "", true},
      {"Printer Center", "*er", true},        {"Office Printer", "**", true},
      {"", "**", true},                       {"Office Printer", "office printer", true},
      {"Office Printer", "Office", false},    {"ab", "a*b*", true},
      {"ab", "*abc", false},                  {"abc", "abc*bc", false},
      {"abcbc", "abc*bc", true},              {"x", "x*x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, probe.Match(CXString(c.name), CXString(c.pattern), true))
        << c.name << " / " << c.pattern;
  EXPECT_FALSE(probe.Match(CXString("Office"), CXString("office"), false));
}

TEST(XMLConfigFileParser, GrammarErrorsCarryTheirMessages) {
  struct Case {
    std::string features;
    std::string message;
  } cases[] = {
      {"<Other/>",
       "Error parsing configuration file:  Encountered <Other> element when expecting a <Feature> element"},
      {"<!-- note --><Feature Name='A'/>",
       "Error parsing configuration file:  Encountered <#comment> element when expecting a <Feature> element"},
      {"<Feature/>", "Error parsing configuration file:  Encountered a <Feature> element without a Name attribute"},
      {"<Feature Name='A'><Queue/></Feature>",
       "Error parsing configuration file:  Encountered a <Queue> element without a Name attribute"},
      {"<Feature Name='A'><Model/></Feature>",
       "Error parsing configuration file:  Encountered a <Model> element without a Name attribute"},
      {"<Feature Name='A'><Printer/></Feature>", "Error parsing configuration file:  Unexpected element <Printer>"},
      {"<Feature Name='A'><Queue Name='*'/></Feature>",
       "Error parsing configuration file:  Missing <Setting> element."},
      {"<Feature Name='A'><Queue Name='*'><Value/></Queue></Feature>",
       "Error parsing configuration file:  Expected a <Setting> element but found <Value>"},
      {"<Feature Name='A'><Queue Name='*'><Setting/></Queue></Feature>",
       "Error parsing configuration file:  Encountered a <Setting> element without a Name attribute"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, ParseError(Wrap(c.features))) << c.features;
}

TEST(XMLConfigFileParser, AnErrorWritesNoOutputButKeepsWhatWasGathered) {
  const CXString csModel(u"M"), csQueue(u"Q");
  XMLConfigFileParser parser(csModel, csQueue);
  ParsedXml doc = ParseXml(Wrap("<Feature Name='A'><Queue Name='*' UID='x'><Setting Name='1'/></Queue></Feature><Bad/>"));
  ByteBuffer out;
  EXPECT_THROW(parser.Parse(*doc.root, out), ExceptionXMLConfigurationFileParseFailed);
  EXPECT_EQ(0u, out.getDword());
  EXPECT_EQ(1u, parser.GetRecords().size());
  EXPECT_EQ(1u, parser.GetUids().size());
}

TEST(XMLConfigFileParser, SecurePrintOnlyDropsTheJobType) {
  struct Case {
    const char* features;
    const char* expected;
  } cases[] = {
      {"<Feature Name='JobType'><Queue Name='*'><Setting Name='Normal'/></Queue></Feature>"
       "<Feature Name='SecurePrintOnly'><Queue Name='*'><Setting Name='Enabled'/></Queue></Feature>"
       "<Feature Name='Z'><Queue Name='*'><Setting Name='z'/></Queue></Feature>",
       "SecurePrintOnly=Enabled/Default;Z=z/Default;"},
      {"<Feature Name='SecurePrintOnly'><Queue Name='*'><Setting Name='Enabled'/></Queue></Feature>"
       "<Feature Name='JobType'><Queue Name='*'><Setting Name='Normal'/></Queue></Feature>",
       "SecurePrintOnly=Enabled/Default;"},
      {"<Feature Name='SecurePrintOnly'><Queue Name='*'><Setting Name='Disabled'/></Queue></Feature>"
       "<Feature Name='JobType'><Queue Name='*'><Setting Name='Normal'/></Queue></Feature>",
       "SecurePrintOnly=Disabled/Default;JobType=Normal/Default;"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Describe(ReadBack(Evaluate(Wrap(c.features), "M", "Q").output)));
}

TEST(XMLConfigFileParser, NoRecordAppendsNothing) {
  ByteBuffer out = Evaluate(Wrap("<Feature Name='A'><Queue Name='Other'><Setting Name='x'/></Queue></Feature>"),
                            "M", "Q").output;
  EXPECT_EQ(0u, out.getDword());
}

TEST(XMLConfigFileParser, TelemetryTextIsSortedUniqueAndSafelyEscaped) {
  Evaluate(Wrap("<Feature Name='A'><Queue Name='*' UID='b'><Setting Name='1'/></Queue></Feature>"
                "<Feature Name='B'><Queue Name='*' UID='A'><Setting Name='1'/></Queue></Feature>"
                "<Feature Name='C'><Queue Name='*' UID='b'><Setting Name='1'/></Queue></Feature>"),
           "M", "Q");
  EXPECT_EQ("{\\\"1\\\":\\\"A\\\",\\\"2\\\":\\\"b\\\"}", Narrow(XMLConfigFileParser::m_modelUIDName));

  // A UID that tries to close the strings: jq decodes the text as a JSON
  // string, then that string as a JSON object, and gets the UID back intact.
  const std::string hostile = "x\\\",\\\"2\\\":\\\"y\"}\\";
  const std::string attr = "x\\&quot;,\\&quot;2\\&quot;:\\&quot;y&quot;}\\";
  Evaluate(Wrap("<Feature Name='A'><Queue Name='*' UID='" + attr + "&#9;'><Setting Name='1'/></Queue></Feature>"),
           "M", "Q");
  const ordantest::ScratchFolder oScratchDir("ordan-config");
  const std::string& dir = oScratchDir.Path();
  WriteFile(dir + "/outer.json", "\"" + Narrow(XMLConfigFileParser::m_modelUIDName) + "\"");
  std::string inner;
  ASSERT_EQ(0, RunTool("/usr/bin/jq", {"-j", ".", dir + "/outer.json"}, &inner));
  WriteFile(dir + "/inner.json", inner);
  std::string keys, uid;
  ASSERT_EQ(0, RunTool("/usr/bin/jq", {"-j", "keys | join(\",\")", dir + "/inner.json"}, &keys));
  EXPECT_EQ("1", keys);
  ASSERT_EQ(0, RunTool("/usr/bin/jq", {"-j", ".\"1\"", dir + "/inner.json"}, &uid));
  EXPECT_EQ(hostile + "\t", uid);

  // A parse without UIDs empties the text.
  Evaluate(Wrap("<Feature Name='A'><Queue Name='*'><Setting Name='1'/></Queue></Feature>"), "M", "Q");
  EXPECT_TRUE(XMLConfigFileParser::m_modelUIDName.IsEmpty());
}

TEST(XMLConfigFileParser, CachedDataReadingKeepsRecordsBeforeAnError) {
  std::vector<ConfigDataStruct> v;
  ParsedXml doc = ParseXml(Wrap("<Feature Name='A'><Setting Name='1'/></Feature>"
                                "<Feature Name='E'><Setting Name=''/></Feature>"
                                "<Feature Name='B'><Setting Name='2' Behavior='EnforcedSetting'/></Feature>"
                                "<Feature><Setting Name='3'/></Feature>"));
  EXPECT_THROW(XMLConfigFileParser::ParseCachedData(*doc.root, v, false), ExceptionXMLConfigurationFileParseFailed);
  EXPECT_EQ("A=1/Default;B=2/EnforcedSetting;", Describe(v));
  ParsedXml other = ParseXml(Wrap("<Setting Name='1'/>"));
  try {
    XMLConfigFileParser::ParseCachedData(*other.root, v, true);
    ADD_FAILURE();
  } catch (const ExceptionXMLConfigurationFileParseFailed& e) {
    EXPECT_EQ("Error parsing configuration file:  Expecting <Feature> element.", Narrow(e.GetExceptionMesage()));
  }
}

TEST(XMLConfigFileParser, CopyDeepCopiesAndMoveEmptiesTheSource) {
  const CXString csModel(u"M"), csQueue(u"Q");
  XMLConfigFileParser parser(csModel, csQueue);
  ParsedXml doc = ParseXml(Wrap("<Feature Name='A'><Queue Name='*' UID='u'><Setting Name='1'/></Queue></Feature>"));
  ByteBuffer out;
  parser.Parse(*doc.root, out);
  XMLConfigFileParser copy(parser);
  EXPECT_EQ(1u, copy.GetRecords().size());
  EXPECT_EQ(1u, parser.GetRecords().size());
  XMLConfigFileParser moved(std::move(parser));
  EXPECT_EQ(1u, moved.GetRecords().size());
  EXPECT_EQ(1u, moved.GetUids().size());
  EXPECT_TRUE(parser.GetRecords().empty());  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(parser.GetUids().empty());     // NOLINT(bugprone-use-after-move)
}

TEST(XMLConfigFileParser, OutsideDocumentsWithADoctypeAreRefusedUnparsed) {
  const ordantest::ScratchFolder oScratchDir("ordan-config");
  const std::string& dir = oScratchDir.Path();
  WriteFile(dir + "/secret.txt", "SECRET");
  const std::string probes[] = {
      "<?xml version='1.0'?><!DOCTYPE c [<!ENTITY x SYSTEM 'file://" + dir +
          "/secret.txt'>]><c><Feature Name='&x;'/></c>",
      "<!DOCTYPE c [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;'>]><c><Feature Name='&b;'/></c>",
      "<!DOCTYPE c SYSTEM 'http://127.0.0.1:9/x.dtd'><c/>",
  };
  for (const std::string& probe : probes) {
    MicrosoftXmlParser parser(CXString(u"xxx"), false);
    EXPECT_THROW(XMLConfigFileParser::LoadUntrustedXml(parser, reinterpret_cast<const BYTE*>(probe.data()),
                                                       static_cast<DWORD>(probe.size())),
                 ExceptionXMLConfigurationFileParseFailed)
        << probe;
  }
  // The same in UTF-16: the declaration is still seen.
  std::string utf16("\xFF\xFE", 2);
  for (char c : probes[0]) {
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  MicrosoftXmlParser parser(CXString(u"xxx"), false);
  EXPECT_THROW(XMLConfigFileParser::LoadUntrustedXml(parser, reinterpret_cast<const BYTE*>(utf16.data()),
                                                     static_cast<DWORD>(utf16.size())),
               ExceptionXMLConfigurationFileParseFailed);
  // Encodings in which no byte spells "<!DOCTYPE": the parser decodes them
  // and meets the declaration all the same.
  const std::string utf7 =
      "<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-+ACE-DOCTYPE c +AFs-+ADw-+ACE-ENTITY x "
      "+ACI-EXPANDED+ACI-+AD4-+AF0-+AD4-+ADw-c+AD4-+ADw-Feature Name=+ACI-+ACY-x+ADs-+ACI-/+AD4-+ADw-/c+AD4-";
  const std::string ibm037 = ToIbm037(
      "<?xml version=\"1.0\" encoding=\"IBM037\"?><!DOCTYPE c [<!ENTITY x \"EXPANDED\">]>"
      "<c><Feature Name=\"&x;\"/></c>");
  for (const std::string& encoded : {utf7, ibm037}) {
    MicrosoftXmlParser hidden(CXString(u"xxx"), false);
    EXPECT_THROW(XMLConfigFileParser::LoadUntrustedXml(hidden, reinterpret_cast<const BYTE*>(encoded.data()),
                                                       static_cast<DWORD>(encoded.size())),
                 ExceptionXMLConfigurationFileParseFailed)
        << encoded;
  }
  // The same encodings without a declaration parse, and the parser is left
  // as it was for trusted documents.
  const std::string utf7Plain =
      "<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-c+AD4-+ADw-Feature Name=+ACI-A+ACI-/+AD4-+ADw-/c+AD4-";
  MicrosoftXmlParser decoded(CXString(u"xxx"), false);
  XMLConfigFileParser::LoadUntrustedXml(decoded, reinterpret_cast<const BYTE*>(utf7Plain.data()),
                                        static_cast<DWORD>(utf7Plain.size()));
  EXPECT_TRUE(decoded.getDocument()->getDocumentElement()->isValid());
  const std::string trusted = "<!DOCTYPE c [<!ENTITY x 'X'>]><c>&x;</c>";
  decoded.parse(reinterpret_cast<const BYTE*>(trusted.data()), static_cast<DWORD>(trusted.size()));
  EXPECT_TRUE(decoded.getDocument()->getDocumentElement()->isValid());
  // Faults other than a declaration keep the parser's own exception.
  const std::string broken = "<c><Feature></c>";
  MicrosoftXmlParser malformed(CXString(u"xxx"), false);
  EXPECT_THROW(XMLConfigFileParser::LoadUntrustedXml(malformed, reinterpret_cast<const BYTE*>(broken.data()),
                                                     static_cast<DWORD>(broken.size())),
               JtkfParseException);
  // A document without a declaration parses.
  const std::string plain = Wrap("<Feature Name='A'/>");
  MicrosoftXmlParser ok(CXString(u"xxx"), false);
  XMLConfigFileParser::LoadUntrustedXml(ok, reinterpret_cast<const BYTE*>(plain.data()),
                                        static_cast<DWORD>(plain.size()));
  EXPECT_TRUE(ok.getDocument()->getDocumentElement()->isValid());
}
