// Evaluates a configuration document for one model and one queue and writes the settings that
// apply as a small cache document. Parse walks the features, ParseFeatureData picks at most one
// setting for each by a fixed precedence, and WriteOutput turns the collected m_records into XML
// that ParseCachedData can read back. Errors in the structure are thrown while the features are
// read, before any output. The UIDs of applied rules are gathered on the way and end as escaped
// JSON in a static member that all parser objects share. Bytes from outside are loaded through
// LoadUntrustedXml before Parse gets their root.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::xmlparse
#include "XMLConfigFileParser.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "ByteBuffer.h"
#include "ExceptionClasses.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMParseError.h"
#include "JtkfParseException.h"
#include "MicrosoftDomDocument.h"
#include "MicrosoftXmlParser.h"
#include "OrdanAssert.h"
#include "UtilitiesStaticOrder.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"
#include "XmlOutputByteBufferCallback.h"

namespace {

// Names of the configuration file and the cache document, built with the
// library.
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_PARSER_NAMES) const CXString kcsParserFeature(u"Feature");
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_PARSER_NAMES) const CXString kcsParserName(u"Name");
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_PARSER_NAMES) const CXString kcsQueue(u"Queue");
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_PARSER_NAMES) const CXString kcsModel(u"Model");
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_PARSER_NAMES) const CXString kcsParserSetting(u"Setting");
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_PARSER_NAMES) const CXString kcsParserBehavior(u"Behavior");
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_PARSER_NAMES) const CXString kcsWildcard(u"*");
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_PARSER_NAMES) const CXString kcsUID(u"UID");

const WCHAR kszDefaultBehavior[] = u"Default";
// The records are added below the root element of this text. It has to stay an array, because its
// length is taken with sizeof.
const char kszCacheTemplate[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ConfigurationPolicy>\r\n</ConfigurationPolicy>";

bool Equals(const CXString& krcsA, const CXString& krcsB) { return CXString::CXStringEqualsCXString(krcsA, krcsB); }

// A slot is taken once its setting holds something other than spaces (up to
// the string's end or a zero character).
bool HoldsNonSpace(const CXString& krcsText) {
  // Only the space character is passed over; a tab, for example, counts as text.
  for (LPCWSTR p = krcsText.GetLpcwstr(); *p != 0; ++p)
    if (*p != u' ') return true;
  return false;
}

// The setting and behavior of the rule applied at one level of precedence; an empty csSetting
// means that the level has nothing to offer.
struct Slot {
  CXString csSetting;
  CXString csBehavior;
};

// JSON string content of the text: quotation mark, backslash, control
// characters and unpaired surrogates escaped.
void AppendJsonEscaped(std::u16string& rsOut, const WCHAR* kpText, int iLength) {
  static const char kszHex[] = "0123456789abcdef";
  // Appends without clearing rsOut, so that a caller can build a text piece by piece. The length
  // decides where the text ends: a zero character inside it is escaped like other control
  // characters.
  for (int i = 0; i < iLength; ++i) {
    const WCHAR c = kpText[i];
    bool fEscapeAsCode = c < 0x20 || c == 0x7F;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate followed by a low one is a single character and is copied whole; ++i
      // steps over the second half. A half without its partner is not valid UTF-16 and is written
      // as a code instead.
      if (i + 1 < iLength && kpText[i + 1] >= 0xDC00 && kpText[i + 1] <= 0xDFFF) {
        rsOut.push_back(c);
        rsOut.push_back(kpText[++i]);
        continue;
      }
      fEscapeAsCode = true;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      fEscapeAsCode = true;
    }
    if (c == u'"' || c == u'\\') {
      rsOut.push_back(u'\\');
      rsOut.push_back(c);
    } else if (fEscapeAsCode) {
      rsOut += u"\\u";
      for (int shift = 12; shift >= 0; shift -= 4) rsOut.push_back(static_cast<WCHAR>(kszHex[(c >> shift) & 0xF]));
    } else {
      rsOut.push_back(c);
    }
  }
}

std::unique_ptr<XmlDomNode> FirstChild(XmlDomNode& roNode) { return roNode.getFirstChild(); }

}  // namespace

// One text for all parser objects: it belongs to the parse that ran last.
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_PARSER_NAMES) CXString XMLConfigFileParser::m_modelUIDName;

XMLConfigFileParser::XMLConfigFileParser(const CXString& krcsModel, const CXString& krcsQueue)
    : m_model(krcsModel), m_queue(krcsQueue) {}

XMLConfigFileParser::XMLConfigFileParser(const XMLConfigFileParser& kroOther)
    : m_model(kroOther.m_model), m_queue(kroOther.m_queue), m_records(kroOther.m_records), m_uids(kroOther.m_uids) {}

XMLConfigFileParser::XMLConfigFileParser(XMLConfigFileParser&& roOther) noexcept
    : m_model(roOther.m_model),
      m_queue(roOther.m_queue),
      m_records(std::move(roOther.m_records)),
      m_uids(std::move(roOther.m_uids)) {
  // The source keeps its model and queue, now with empty lists.
  roOther.m_records.clear();
  roOther.m_uids.clear();
}

XMLConfigFileParser::~XMLConfigFileParser() = default;

void XMLConfigFileParser::Parse(XmlDomNode& roRoot, ByteBuffer& rbufOutput) {
  // Emptied before anything can throw, so that a document without UIDs, or one that is refused,
  // does not leave the text of an earlier parse in place.
  m_uids.clear();
  m_modelUIDName.Empty();
  // The end of the children is an object that reports itself as not valid, not a null pointer. The
  // other loops over nodes rely on this too.
  for (std::unique_ptr<XmlDomNode> apoNode = FirstChild(roRoot); apoNode->isValid();
       apoNode = apoNode->getNextSibling()) {
    const CXString csNodeName = apoNode->getNodeName();
    // One foreign element rejects the whole document, not just itself.
    if (!Equals(csNodeName, kcsParserFeature)) {
      X_THROW(ExceptionXMLConfigurationFileParseFailed,
              u"Error parsing configuration file:  Encountered <%s> element when expecting a <Feature> element",
              csNodeName.GetLpcwstr());
    }
    CXString csFeatureName;
    if (!apoNode->GetAttribute(kcsParserName, csFeatureName)) {
      X_THROW(ExceptionXMLConfigurationFileParseFailed,
              u"Error parsing configuration file:  Encountered a <Feature> element without a Name attribute");
    }
    ParseFeatureData(*apoNode, csFeatureName);
  }
  if (!m_uids.empty()) SetConfigXMLUidForTelemetry();
  WriteOutput(rbufOutput);
}

void XMLConfigFileParser::ParseFeatureData(XmlDomNode& roFeature, const CXString& krcsFeatureName) {
  // The order is the precedence. A rule for the queue goes before one for the model, even if the
  // queue's is only the wildcard: with Model "X" set to A and Queue "*" set to B, a printer of
  // model X gets B, whichever rule comes first in the file.
  enum { QueueSpecific, QueueWildcard, ModelSpecific, ModelWildcard, SlotCount };
  Slot aSlots[SlotCount];
  for (std::unique_ptr<XmlDomNode> apoRule = FirstChild(roFeature); apoRule->isValid();
       apoRule = apoRule->getNextSibling()) {
    const CXString csNodeName = apoRule->getNodeName();
    bool fQueue;
    if (Equals(csNodeName, kcsQueue)) {
      fQueue = true;
    } else if (Equals(csNodeName, kcsModel)) {
      fQueue = false;
    } else {
      X_THROW(ExceptionXMLConfigurationFileParseFailed, u"Error parsing configuration file:  Unexpected element <%s>",
              csNodeName.GetLpcwstr());
    }
    CXString csPattern;
    // The Name is demanded before the rule is compared with this printer, so one nameless rule
    // rejects the document whatever the model and queue are.
    if (!apoRule->GetAttribute(kcsParserName, csPattern)) {
      if (fQueue) {
        X_THROW(ExceptionXMLConfigurationFileParseFailed,
                u"Error parsing configuration file:  Encountered a <Queue> element without a Name attribute");
      }
      X_THROW(ExceptionXMLConfigurationFileParseFailed,
              u"Error parsing configuration file:  Encountered a <Model> element without a Name attribute");
    }
    CXString csUid;
    // The UID is optional; a rule without one applies all the same but is not listed.
    apoRule->GetAttribute(kcsUID, csUid);

    Slot* pSlot;
    // Only a Name of exactly "*" is the wildcard kind. A matching pattern such as "Office*" counts
    // as specific and goes before it.
    if (Equals(csPattern, kcsWildcard)) {
      pSlot = &aSlots[fQueue ? QueueWildcard : ModelWildcard];
    } else if (Match(fQueue ? m_queue : m_model, csPattern, true)) {
      pSlot = &aSlots[fQueue ? QueueSpecific : ModelSpecific];
    } else {
      continue;  // a rule for another printer is not read any further
    }
    // A setting of spaces alone does not take the slot: if the first matching rule holds " " and
    // the second "Off", the slot ends with "Off".
    if (HoldsNonSpace(pSlot->csSetting)) continue;  // the first applied rule of a slot wins
    // Listed for each rule whose setting is read, also when its slot loses below: with UID q1 on a
    // queue rule and m1 on a model rule, both are listed although only the queue's setting is
    // recorded.
    if (!csUid.IsEmpty()) m_uids.push_back(csUid);
    ExtractSettingAndBehavior(*apoRule, pSlot->csSetting, pSlot->csBehavior);
  }
  // Tried in the order of the enum; the first slot with a setting gives the record. A feature
  // without an applying rule gives none and is missing from the output.
  for (const Slot& kroSlot : aSlots) {
    if (!kroSlot.csSetting.IsEmpty()) {
      m_records.emplace_back(krcsFeatureName, kroSlot.csSetting, kroSlot.csBehavior);
      return;
    }
  }
}

void XMLConfigFileParser::ExtractSettingAndBehavior(XmlDomNode& roElement, CXString& rcsSetting,
                                                    CXString& rcsBehavior) {
  // Serves the rules of the configuration file and the features of the cache document alike, as
  // both hold the Setting as first child. Children after the first are not read.
  std::unique_ptr<XmlDomNode> apoSetting = FirstChild(roElement);
  if (!apoSetting->isValid()) {
    X_THROW(ExceptionXMLConfigurationFileParseFailed, u"Error parsing configuration file:  Missing <Setting> element.");
  }
  const CXString csNodeName = apoSetting->getNodeName();
  if (!Equals(csNodeName, kcsParserSetting)) {
    X_THROW(ExceptionXMLConfigurationFileParseFailed,
            u"Error parsing configuration file:  Expected a <Setting> element but found <%s>", csNodeName.GetLpcwstr());
  }
  CXString csSetting;
  if (!apoSetting->GetAttribute(kcsParserName, csSetting)) {
    X_THROW(ExceptionXMLConfigurationFileParseFailed,
            u"Error parsing configuration file:  Encountered a <Setting> element without a Name attribute");
  }
  CXString csBehavior;
  if (!apoSetting->GetAttribute(kcsParserBehavior, csBehavior)) csBehavior = kszDefaultBehavior;
  // Assigned only after all checks have passed, so that a throw leaves the caller's strings as
  // they were.
  rcsSetting = csSetting;
  rcsBehavior = csBehavior;
}

// The star is the only special character and stands for any run of characters, also an empty one.
// For "Office*Laser" and the name "Office 2 Laser" the pieces are OFFICE and LASER; both ends
// agree, OFFICE is found at 0, LASER at 9, and the name matches.
bool XMLConfigFileParser::Match(const CXString& krcsName, const CXString& krcsPattern, bool fIgnoreCase) const {
  CXString csName(krcsName);
  CXString csPattern(krcsPattern);
  if (fIgnoreCase) {
    csName.MakeUpper();
    csPattern.MakeUpper();
  }
  // Without a star the whole name has to be equal, so an empty pattern matches only an empty name.
  if (csPattern.IsEmpty() || csPattern.Find(u'*') < 0) return Equals(csName, csPattern);

  const std::vector<CXString> vPieces = csPattern.Tokenize(u'*');
  const int iNameLength = csName.GetLength();
  // Anchored ends: a pattern without a leading '*' fixes the start, a
  // non-empty last piece the end.
  const CXString& krcsFirst = vPieces.front();
  if (!krcsFirst.IsEmpty() && !Equals(csName.Left(krcsFirst.GetLength()), krcsFirst)) return false;
  const CXString& krcsLast = vPieces.back();
  if (!krcsLast.IsEmpty()) {
    if (krcsLast.GetLength() > iNameLength) return false;
    if (!Equals(csName.Right(krcsLast.GetLength()), krcsLast)) return false;
  }
  // The tests of the ends alone would let pieces overlap. For AB*BA and the name ABA both ends
  // agree, but after AB is found at 0 the search for BA starts at 2 and fails. Taking the leftmost
  // place each time leaves the most room for the pieces that follow.
  int iPosition = 0;
  for (const CXString& krcsPiece : vPieces) {
    if (krcsPiece.IsEmpty()) continue;
    const int iFound = csName.Find(krcsPiece.GetLpcwstr(), iPosition);
    if (iFound < 0) return false;
    iPosition = iFound + krcsPiece.GetLength();
  }
  return true;
}

void XMLConfigFileParser::SetConfigXMLUidForTelemetry() {
  std::vector<CXString> vUids(m_uids);
  // Compares code units over the full length, so the order depends on no locale and a zero
  // character does not cut the comparison short.
  auto codeUnitsLess = [](const CXString& a, const CXString& b) {
    return std::lexicographical_compare(a.GetLpcwstr(), a.GetLpcwstr() + a.GetLength(), b.GetLpcwstr(),
                                        b.GetLpcwstr() + b.GetLength());
  };
  // Sorting puts equal UIDs side by side, which std::unique needs to drop repeats, and makes the
  // text independent of the order of the rules.
  std::sort(vUids.begin(), vUids.end(), codeUnitsLess);
  vUids.erase(std::unique(vUids.begin(), vUids.end(), [](const CXString& a, const CXString& b) { return Equals(a, b); }),
              vUids.end());

  // The object as JSON text first, then escaped once more for its place
  // inside a JSON string, so that a UID can never end the string early.
  std::u16string sObject(u"{");
  // The keys count from 1 in sorted order: the UIDs b, a, b become {"1":"a","2":"b"}.
  for (size_t i = 0; i < vUids.size(); ++i) {
    if (i != 0) sObject += u",";
    sObject += u"\"";
    for (char c : std::to_string(i + 1)) sObject.push_back(static_cast<WCHAR>(c));
    sObject += u"\":\"";
    AppendJsonEscaped(sObject, vUids[i].GetLpcwstr(), vUids[i].GetLength());
    sObject += u"\"";
  }
  sObject += u"}";
  std::u16string sEmbedded;
  // A UID with a quotation mark shows the two levels: a"b is a\"b in the object and a\\\"b after
  // this pass.
  AppendJsonEscaped(sEmbedded, sObject.data(), static_cast<int>(sObject.size()));
  m_modelUIDName = CXString(sEmbedded.data(), static_cast<int>(sEmbedded.size()));
}

void XMLConfigFileParser::WriteOutput(ByteBuffer& rbufOutput) {
  // Without records not even an empty root is written; XMLConfigFileManager takes the empty buffer
  // as no configuration.
  if (m_records.empty()) return;
  bool fSecurePrintOnly = false;
  bool fJobType = false;
  size_t nJobType = 0;
  // Finds the two features in either order. With JobType at 0 and an enabled SecurePrintOnly at 2,
  // position 0 is remembered and erased once 2 is reached. Any other SecurePrintOnly setting ends
  // the search, and the job type stays.
  for (size_t i = 0; i < m_records.size(); ++i) {
    const ConfigDataStruct& kroRecord = m_records[i];
    if (CXString::CXStringEqualsWideString(kroRecord.featureName, u"SecurePrintOnly")) {
      if (!CXString::CXStringEqualsWideString(kroRecord.settingName, u"Enabled")) break;
      fSecurePrintOnly = true;
    } else if (CXString::CXStringEqualsWideString(kroRecord.featureName, u"JobType")) {
      if (kroRecord.settingName.IsEmpty()) break;
      fJobType = true;
      nJobType = i;
    }
    if (fSecurePrintOnly && fJobType) {
      // Secure printing sets the job type itself.
      m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(nJobType));
      // The loop has to end here, since kroRecord refers into the vector that was just changed.
      break;
    }
  }
  try {
    SerializeCacheDocument(m_records, rbufOutput);
  } catch (...) {
    X_ASSERT((0), u"Exception thrown parsing template file");
  }
}

void XMLConfigFileParser::SerializeCacheDocument(const std::vector<ConfigDataStruct>& kvRecords,
                                                 ByteBuffer& rbufOutput) {
  MicrosoftXmlParser oParser(CXString(u"xxx"), false);
  // The terminating zero is not part of the XML and is left out of the length.
  oParser.parse(reinterpret_cast<const BYTE*>(kszCacheTemplate), sizeof(kszCacheTemplate) - 1);
  std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
  std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
  for (const ConfigDataStruct& kroRecord : kvRecords) {
    std::unique_ptr<XmlDomElement> apoFeature = apoDocument->createElement(kcsParserFeature);
    apoFeature->setAttribute(kcsParserName, kroRecord.featureName);
    std::unique_ptr<XmlDomElement> apoSetting = apoDocument->createElement(kcsParserSetting);
    apoSetting->setAttribute(kcsParserName, kroRecord.settingName);
    apoSetting->setAttribute(kcsParserBehavior, kroRecord.behavior);
    // The Setting is added below the element that appendChild returns, the one attached to the
    // root.
    std::unique_ptr<XmlDomElement> apoAttached = apoRoot->appendChild(*apoFeature);
    apoAttached->appendChild(*apoSetting);
  }
  XmlOutputByteBufferCallback oSink(rbufOutput);
  oParser.convertToXmlStream(oSink);
}

void XMLConfigFileParser::ParseCachedData(XmlDomNode& roRoot, std::vector<ConfigDataStruct>& rvRecords,
                                          bool fKeepEmptySettings) {
  // Reads the form SerializeCacheDocument writes, where no Queue or Model stands between Feature
  // and Setting. Records are added to what rvRecords already holds, and those read before an error
  // stay in it.
  for (std::unique_ptr<XmlDomNode> apoNode = FirstChild(roRoot); apoNode->isValid();
       apoNode = apoNode->getNextSibling()) {
    if (!Equals(apoNode->getNodeName(), kcsParserFeature)) {
      X_THROW(ExceptionXMLConfigurationFileParseFailed,
              u"Error parsing configuration file:  Expecting <Feature> element.");
    }
    CXString csFeatureName;
    if (!apoNode->GetAttribute(kcsParserName, csFeatureName)) {
      X_THROW(ExceptionXMLConfigurationFileParseFailed,
              u"Error parsing configuration file:  <Feature> element missing 'Name' attribute.");
    }
    CXString csSetting;
    CXString csBehavior;
    ExtractSettingAndBehavior(*apoNode, csSetting, csBehavior);
    if (fKeepEmptySettings || !csSetting.IsEmpty()) rvRecords.emplace_back(csFeatureName, csSetting, csBehavior);
  }
}

void XMLConfigFileParser::LoadUntrustedXml(OrdanXmlParser& roParser, const BYTE* kpbXml, DWORD dwLength) {
  // Without bytes the parser is left untouched and no error is raised.
  if (kpbXml == nullptr || dwLength == 0) return;
  // The parser itself refuses the declaration when it meets it, after it has
  // decoded whatever encoding the bytes declare (UTF-7 and EBCDIC included):
  // no entity is declared, nothing is fetched.
  std::unique_ptr<XmlDomDocument> apoDocument = roParser.getDocument();
  auto* poDocument = dynamic_cast<MicrosoftDomDocument*>(apoDocument.get());
  // A borrowed pointer: apoDocument has to stay alive until the function is left. A parser of
  // another kind gives null here, and its bytes are refused rather than read without the ban.
  IXMLDOMDocument2* pPlatform = poDocument != nullptr ? poDocument->GetPlatformDocument().get() : nullptr;
  if (pPlatform == nullptr) {
    X_THROW(ExceptionXMLConfigurationFileParseFailed,
            u"Error parsing configuration file:  The parser cannot refuse a document type declaration.");
  }
  std::u16string sWasProhibited;
  pPlatform->getProperty(u"ProhibitDTD", sWasProhibited);
  // Has to be in force before the parse, as it governs how the bytes are read. If it cannot be
  // set, nothing is parsed.
  if (FAILED(pPlatform->setProperty(u"ProhibitDTD", u"true"))) {
    X_THROW(ExceptionXMLConfigurationFileParseFailed,
            u"Error parsing configuration file:  The parser cannot refuse a document type declaration.");
  }
  // Puts the caller's parser back to its earlier setting on every way out, exceptions included. It
  // is declared after apoDocument and sWasProhibited and is therefore destroyed before them, while
  // both can still be used. An empty earlier value is put back as "false".
  struct Restore {
    IXMLDOMDocument2* pDocument;
    const std::u16string& krsValue;
    ~Restore() { pDocument->setProperty(u"ProhibitDTD", krsValue.empty() ? u"false" : krsValue); }
  } oRestore{pPlatform, sWasProhibited};
  try {
    roParser.parse(kpbXml, dwLength);
  } catch (const JtkfParseException&) {
    // oRestore has not run yet, so the error is read before the property is touched again. The
    // prohibited declaration gets a message of its own; other parse failures go on as the
    // exception that was caught.
    LONG lErrorCode = 0;
    XmlRef<IXMLDOMParseError> pError = poDocument->getParseError();
    if (pError && SUCCEEDED(pError->get_errorCode(lErrorCode)) && lErrorCode == XML_E_DTD_PROHIBITED) {
      X_THROW(ExceptionXMLConfigurationFileParseFailed,
              u"Error parsing configuration file:  A document type declaration is not allowed.");
    }
    throw;
  }
}

#undef ORDAN_FILE_CATEGORIES
