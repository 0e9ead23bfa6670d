#include "FinisherDatabase.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "JtkfParseException.h"
#include "MicrosoftXmlParser.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "ProductData.h"
#include "ResourceLoader.h"
#include "ValueId.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace DM = DataModelIds;

namespace {

// The built-in document: resource 100 of type "XMLFILE" of this library.
constexpr UINT kFinisherDbResourceId = 100;

const WCHAR kszFinisherDbOutputUnit[] = u"installable-output-delivery-unit-actual";
const WCHAR kszFinisherDbPunchUnit[] = u"installable-hole-punch-unit-actual";

void FinisherDbModuleAnchor() {}

// The value of the keyword; ExceptionUnknownKeyRequest when the calling
// thread's dictionary has none.
DM::tagValueEnum FinisherDbResolve(DM::tagFeatureEnum eFeature, const CXString& krcsKeyword) {
  return ValueId(FeatureId(eFeature), krcsKeyword).GetValueEnum();
}

// The text of each "value" of the unit's "finishings", in document order.
std::vector<CXString> FinisherDbFinishingTexts(XmlDomNode& roUnit) {
  std::vector<CXString> v;
  std::unique_ptr<XmlDomNode> apoList = roUnit.FindNamedChildElementNode(CXString(u"finishings"));
  if (!apoList->isValid()) return v;
  for (std::unique_ptr<XmlDomNode> apoValue = apoList->getFirstChild(); apoValue && apoValue->isValid();
       XmlDomNode::StepToNextSibling(apoValue)) {
    if (apoValue->isElementNode() && CXString::CXStringEqualsWideString(apoValue->getNodeName(), u"value"))
      v.push_back(apoValue->GetTextValue());
  }
  return v;
}

bool FinisherDbIsFixedValue(DM::tagValueEnum e) { return e < DM::VAL_FIRST_DYNAMIC_ENUM_VALUE; }

// A plain document read in one pass over its bytes: its units as the tree's
// walk finds them, without building the tree (most of a read's cost). Only
// what both readings take alike is read so: ASCII, no document type, CDATA,
// processing instruction, attribute, reference, prefixed name or a text of
// or with white space where a name or value is read. Anything else, and a
// document that is not well-formed, is left to the tree: false then, and
// nothing read counts.
class FinisherDbPlainReading {
 public:
  explicit FinisherDbPlainReading(std::string_view kDocument) : m_kDocument(kDocument) {}

  // Hands each unit to add (output unit or not, its name, its finishings,
  // whether it takes a template); false when the tree must read it.
  template <class Add>
  bool Read(Add add) {
    const std::string_view kDoc = m_kDocument;
    size_t i = 0;
    if (kDoc.substr(0, 5) == "<?xml") {
      const size_t kEnd = kDoc.find("?>");
      if (kEnd == std::string_view::npos || !PlainDeclaration(kDoc.substr(5, kEnd - 5))) return false;
      i = kEnd + 2;
    }
    std::vector<std::string_view> vOpen;
    bool fRootClosed = false;
    while (i < kDoc.size()) {
      if (kDoc[i] != '<') {
        const size_t kEnd = std::min(kDoc.find('<', i), kDoc.size());
        const std::string_view kText = kDoc.substr(i, kEnd - i);
        if (!PlainText(kText)) return false;
        const bool kfBlank = kText.find_first_not_of(kszBlanks) == std::string_view::npos;
        if (vOpen.empty() ? !kfBlank : !TakeText(kText, kfBlank, vOpen.size())) return false;
        i = kEnd;
        continue;
      }
      if (kDoc.compare(i, 4, "<!--") == 0) {
        const size_t kEnd = kDoc.find("--", i + 4);
        if (kEnd == std::string_view::npos || kDoc.compare(kEnd, 3, "-->") != 0 ||
            !PlainText(kDoc.substr(i + 4, kEnd - i - 4)))
          return false;
        i = kEnd + 3;
        continue;
      }
      const bool kfEnd = i + 1 < kDoc.size() && kDoc[i + 1] == '/';
      size_t j = i + (kfEnd ? 2 : 1);
      const std::string_view kName = NameAt(j);
      if (kName.empty()) return false;
      j = std::min(kDoc.find_first_not_of(kszBlanks, j), kDoc.size());
      if (kfEnd) {
        if (j >= kDoc.size() || kDoc[j] != '>' || vOpen.empty() || vOpen.back() != kName) return false;
        vOpen.pop_back();
        EndElement(vOpen.size(), add);
        fRootClosed = vOpen.empty();
        i = j + 1;
        continue;
      }
      const bool kfEmpty = kDoc.compare(j, 2, "/>") == 0;
      if ((!kfEmpty && (j >= kDoc.size() || kDoc[j] != '>')) || fRootClosed || vOpen.size() >= kcMaxDepth)
        return false;
      StartElement(kName, vOpen.size());
      if (kfEmpty) {
        EndElement(vOpen.size(), add);
        fRootClosed = vOpen.empty();
      } else {
        vOpen.push_back(kName);
      }
      i = j + (kfEmpty ? 2 : 1);
    }
    return fRootClosed;
  }

 private:
  enum Kind { kNone, kOutputUnit, kPunchUnit };
  enum Capture { kNoText, kNameText, kValueText };
  static constexpr char kszBlanks[] = " \t\r\n";
  static constexpr size_t kcMaxDepth = 64;

  // version 1.0, and if given, the encoding UTF-8 and standalone yes or no.
  static bool PlainDeclaration(std::string_view kText) {
    static const char* const kapszNames[] = {"version", "encoding", "standalone"};
    size_t iName = 0;
    size_t i = 0;
    while (true) {
      const size_t kStart = kText.find_first_not_of(kszBlanks, i);
      if (kStart == std::string_view::npos) return iName > 0;
      if (kStart == i) return false;  // a blank before each pseudo-attribute
      const size_t kEq = kText.find('=', kStart);
      if (kEq == std::string_view::npos) return false;
      const std::string_view kName = kText.substr(kStart, kEq - kStart);
      while (iName < 3 && kName != kapszNames[iName]) {
        if (iName == 0) return false;
        ++iName;
      }
      if (iName == 3 || kEq + 1 >= kText.size()) return false;
      const char kQuote = kText[kEq + 1];
      const size_t kClose = kText.find(kQuote, kEq + 2);
      if ((kQuote != '"' && kQuote != '\'') || kClose == std::string_view::npos) return false;
      std::string strValue(kText.substr(kEq + 2, kClose - kEq - 2));
      if (iName == 1)
        for (char& c : strValue) c = char(std::toupper(static_cast<unsigned char>(c)));
      const bool kfTaken = iName == 0   ? strValue == "1.0"
                           : iName == 1 ? strValue == "UTF-8"
                                        : strValue == "yes" || strValue == "no";
      if (!kfTaken) return false;
      ++iName;
      i = kClose + 1;
    }
  }

  // Characters that mean the same to every reading: printable ASCII and
  // the blanks, no reference and no CDATA end.
  static bool PlainText(std::string_view kText) {
    for (const char c : kText) {
      const auto kuc = static_cast<unsigned char>(c);
      if (kuc >= 0x7F || (kuc < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == '&') return false;
    }
    return kText.find("]]>") == std::string_view::npos;
  }

  // The name starting at i (i then past it); empty when there is none or
  // it is not a plain one.
  std::string_view NameAt(size_t& ri) const {
    const size_t kStart = ri;
    const auto kfnLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (ri >= m_kDocument.size() || !kfnLetter(m_kDocument[ri])) return {};
    while (ri < m_kDocument.size() && (kfnLetter(m_kDocument[ri]) || (m_kDocument[ri] >= '0' && m_kDocument[ri] <= '9') ||
                                       m_kDocument[ri] == '-' || m_kDocument[ri] == '.'))
      ++ri;
    return m_kDocument.substr(kStart, ri - kStart);
  }

  void StartElement(std::string_view kName, size_t cDepth) {
    if (cDepth == 1) {
      m_eUnit = kName == kszFinisherDbOutputUnitBytes ? kOutputUnit
                : kName == kszFinisherDbPunchUnitBytes ? kPunchUnit
                                                        : kNone;
      m_fName = m_fFinishings = m_fInFinishings = m_fTemplate = false;
      m_strName.clear();
      m_vstrValues.clear();
      return;
    }
    if (cDepth < 2 || m_eUnit == kNone) return;
    if (cDepth == 2) {
      if (kName == "name" && !m_fName) {
        m_fName = true;
        Begin(kNameText);
      } else if (kName == "finishings" && !m_fFinishings) {
        m_fFinishings = m_fInFinishings = true;
      } else if (kName == "finishing-template") {
        m_fTemplate = true;
      }
      return;
    }
    if (cDepth == 3 && m_fInFinishings && kName == "value") {
      m_vstrValues.emplace_back();
      Begin(kValueText);
    }
  }

  void Begin(Capture eCapture) {
    m_eCapture = eCapture;
    m_fTaken = false;
  }

  size_t CaptureDepth() const { return m_eCapture == kNameText ? 2 : 3; }

  // The first text directly inside the name or value being read, as the
  // tree's walk takes it; one with a blank is left to the tree.
  bool TakeText(std::string_view kText, bool fBlank, size_t cDepth) {
    if (m_eCapture == kNoText || m_fTaken || cDepth != CaptureDepth() + 1) return true;
    if (fBlank || kText.find_first_of(kszBlanks) != std::string_view::npos) return false;
    (m_eCapture == kNameText ? m_strName : m_vstrValues.back()).assign(kText.begin(), kText.end());
    m_fTaken = true;
    return true;
  }

  template <class Add>
  void EndElement(size_t cDepth, Add& add) {
    if (m_eCapture != kNoText && cDepth == CaptureDepth()) m_eCapture = kNoText;
    if (cDepth == 2) m_fInFinishings = false;
    if (cDepth != 1 || m_eUnit == kNone) return;
    const Kind keUnit = m_eUnit;
    m_eUnit = kNone;
    if (!m_fName) return;
    add(keUnit == kOutputUnit, m_strName, m_vstrValues, keUnit == kOutputUnit && m_fTemplate);
  }

  static constexpr std::string_view kszFinisherDbOutputUnitBytes = "installable-output-delivery-unit-actual";
  static constexpr std::string_view kszFinisherDbPunchUnitBytes = "installable-hole-punch-unit-actual";

  const std::string_view m_kDocument;
  Kind m_eUnit = kNone;
  bool m_fName = false, m_fFinishings = false, m_fInFinishings = false, m_fTemplate = false;
  Capture m_eCapture = kNoText;
  bool m_fTaken = false;
  std::string m_strName;
  std::vector<std::string> m_vstrValues;
};

// Documents read whole before, newest first, keyed by their bytes: a product
// whose file changed (even at the same size and second) is read again. Only
// documents whose keywords all resolve to the dictionary's fixed values are
// kept; a run-time value is numbered by the thread that made it.
constexpr size_t kcFinisherDbKeptDocuments = 8;
std::mutex g_oFinisherDbReadLock;
std::list<std::pair<std::string, std::unique_ptr<FinisherDatabase>>> g_lFinisherDbRead;

}  // namespace

FinisherDatabase::FinisherDatabase() = default;

FinisherDatabase::~FinisherDatabase() {
  m_mFinishers.clear();
  m_mPunchers.clear();
}

bool FinisherDatabase::initialize(ProductData& roProductData) {
  ByteBuffer bufDocument;
  if (roProductData.LoadFile(ProductData::PD_FINISHER_DATABASE, bufDocument))
    return ParseandBuildFinisherDBEntries(bufDocument);
  // The built-in document is the same for every model, and its keywords are
  // the dictionary's own (numbered alike on every thread): it is read once
  // per process and its entries copied. A failed read is tried again.
  static std::mutex s_oBuiltInLock;
  static std::unique_ptr<FinisherDatabase> s_apoBuiltIn;
  std::lock_guard<std::mutex> oLock(s_oBuiltInLock);
  if (!s_apoBuiltIn) {
    const ResourceLoader oLibrary(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&FinisherDbModuleAnchor)));
    if (FAILED(oLibrary.LoadCustomResource(kFinisherDbResourceId, u"XMLFILE", bufDocument, false))) return false;
    auto apoRead = std::make_unique<FinisherDatabase>();
    if (!apoRead->ParseandBuildFinisherDBEntries(bufDocument)) return false;
    s_apoBuiltIn = std::move(apoRead);
  }
  CopyMissingEntriesFrom(*s_apoBuiltIn);
  return true;
}

size_t FinisherDatabase::KeptDocumentCount() {
  std::lock_guard<std::mutex> oLock(g_oFinisherDbReadLock);
  return g_lFinisherDbRead.size();
}

void FinisherDatabase::CopyMissingEntriesFrom(const FinisherDatabase& kroOther) {
  for (const auto& krEntry : kroOther.m_mFinishers)
    if (m_mFinishers.find(krEntry.first) == m_mFinishers.end())
      m_mFinishers.emplace(krEntry.first, std::make_unique<FinisherDBEntry>(*krEntry.second));
  for (const auto& krEntry : kroOther.m_mPunchers)
    if (m_mPunchers.find(krEntry.first) == m_mPunchers.end())
      m_mPunchers.emplace(krEntry.first, std::make_unique<FinisherDBPunchEntry>(*krEntry.second));
}

bool FinisherDatabase::HoldsOnlyFixedValues() const {
  const auto kfnFixed = [](const auto& krmEntries) {
    for (const auto& krEntry : krmEntries) {
      if (!FinisherDbIsFixedValue(krEntry.first)) return false;
      for (DM::tagValueEnum e : krEntry.second->getFinishingValues())
        if (!FinisherDbIsFixedValue(e)) return false;
    }
    return true;
  };
  return kfnFixed(m_mFinishers) && kfnFixed(m_mPunchers);
}

bool FinisherDatabase::ParseandBuildFinisherDBEntries(const ByteBuffer& krbufDocument) {
  std::string strKey(reinterpret_cast<const char*>(krbufDocument.getLpbyte()), krbufDocument.getDword());
  {
    std::lock_guard<std::mutex> oLock(g_oFinisherDbReadLock);
    for (auto it = g_lFinisherDbRead.begin(); it != g_lFinisherDbRead.end(); ++it) {
      if (it->first != strKey) continue;
      g_lFinisherDbRead.splice(g_lFinisherDbRead.begin(), g_lFinisherDbRead, it);
      CopyMissingEntriesFrom(*g_lFinisherDbRead.front().second);
      return true;
    }
  }
  // Read into a database of its own first, so that a document that fails
  // part-way adds nothing.
  FinisherDatabase oRead;
  if (!oRead.ReadPlainDocument(krbufDocument)) {
    oRead.m_mFinishers.clear();
    oRead.m_mPunchers.clear();
    if (!oRead.ReadDocumentTree(krbufDocument)) return false;
  }
  if (oRead.HoldsOnlyFixedValues()) {
    auto apoKept = std::make_unique<FinisherDatabase>();
    apoKept->CopyMissingEntriesFrom(oRead);
    std::lock_guard<std::mutex> oLock(g_oFinisherDbReadLock);
    g_lFinisherDbRead.emplace_front(std::move(strKey), std::move(apoKept));
    if (g_lFinisherDbRead.size() > kcFinisherDbKeptDocuments) g_lFinisherDbRead.pop_back();
  }
  for (auto& rEntry : oRead.m_mFinishers) m_mFinishers.try_emplace(rEntry.first, std::move(rEntry.second));
  for (auto& rEntry : oRead.m_mPunchers) m_mPunchers.try_emplace(rEntry.first, std::move(rEntry.second));
  return true;
}

bool FinisherDatabase::ReadDocumentTree(const ByteBuffer& krbufDocument) {
  try {
    MicrosoftXmlParser oParser(CXString(u"Don't know"), false);
    oParser.parse(krbufDocument.getLpbyte(), krbufDocument.getDword());
    std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
    std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
    if (!apoRoot->isValid())
      X_THROW_JTKF(JtkfParseException::PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT,
                   u"The finisher document has no document element.");
    std::unique_ptr<XmlDomNode> apoRootNode = apoRoot->getNode();
    buildFinisherDBEntries(*apoRootNode);
    return true;
  } catch (const OrdanException& kroError) {
    X_ASSERT((0), u"Exception thrown when creating an MSXML Parser!");
    X_DEBUG_MSG(DebugMessageCategories::devintfc, u"The finisher document was not read: %s",
                kroError.GetExceptionMesage());
    return false;
  } catch (...) {
    X_ASSERT((0), u"Exception thrown when creating an MSXML Parser!");
    return false;
  }
}

bool FinisherDatabase::ReadPlainDocument(const ByteBuffer& krbufDocument) {
  const std::string_view kDocument(reinterpret_cast<const char*>(krbufDocument.getLpbyte()), krbufDocument.getDword());
  const auto kfnText = [](const std::string& krstr) { return CXString(std::u16string(krstr.begin(), krstr.end()).c_str()); };
  // A document names a few finishings many times: each is resolved once.
  std::map<std::string, DM::tagValueEnum, std::less<>> mFinishings;
  std::vector<DM::tagValueEnum> veValues;
  try {
    return FinisherDbPlainReading(kDocument).Read(
        [&](bool fOutputUnit, const std::string& krstrUnit, const std::vector<std::string>& krvstrValues, bool fTemplate) {
          const DM::tagValueEnum keUnit = UnitValue(fOutputUnit, kfnText(krstrUnit));
          veValues.clear();
          for (const std::string& krstr : krvstrValues) {
            auto it = mFinishings.find(krstr);
            if (it == mFinishings.end())
              it = mFinishings.emplace(krstr, FinisherDbResolve(DM::FEAT_FINISHINGS, kfnText(krstr))).first;
            veValues.push_back(it->second);
          }
          AddUnit(fOutputUnit, keUnit, veValues, fTemplate);
        });
  } catch (...) {
    // An unknown keyword among them: the tree's reading reports it.
    return false;
  }
}

DM::tagValueEnum FinisherDatabase::UnitValue(bool fOutputUnit, const CXString& krcsUnit) {
  return FinisherDbResolve(
      fOutputUnit ? DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL : DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL,
      krcsUnit);
}

void FinisherDatabase::AddUnit(bool fOutputUnit, DM::tagValueEnum eUnit, const std::vector<DM::tagValueEnum>& krveValues,
                               bool fTemplate) {
  if (fOutputUnit) {
    auto apoEntry = std::make_unique<FinisherDBEntry>(eUnit);
    for (const DM::tagValueEnum ke : krveValues) apoEntry->addFinishingValue(ke);
    if (fTemplate) apoEntry->setSupportForCustomFinishing();
    m_mFinishers.try_emplace(eUnit, std::move(apoEntry));
  } else {
    auto apoEntry = std::make_unique<FinisherDBPunchEntry>(eUnit);
    for (const DM::tagValueEnum ke : krveValues) apoEntry->addFinishingValue(ke);
    m_mPunchers.try_emplace(eUnit, std::move(apoEntry));
  }
}

void FinisherDatabase::buildFinisherDBEntries(XmlDomNode& roDocumentElement) {
  for (std::unique_ptr<XmlDomNode> apoUnit = roDocumentElement.getFirstChild(); apoUnit && apoUnit->isValid();
       XmlDomNode::StepToNextSibling(apoUnit)) {
    if (!apoUnit->isElementNode()) continue;
    const CXString csKind = apoUnit->getNodeName();
    const bool fOutputUnit = CXString::CXStringEqualsWideString(csKind, kszFinisherDbOutputUnit);
    if (!fOutputUnit && !CXString::CXStringEqualsWideString(csKind, kszFinisherDbPunchUnit)) continue;
    std::unique_ptr<XmlDomNode> apoName = apoUnit->FindNamedChildElementNode(CXString(u"name"));
    if (!apoName->isValid()) continue;
    const DM::tagValueEnum keUnit = UnitValue(fOutputUnit, apoName->GetTextValue());
    std::vector<DM::tagValueEnum> veValues;
    for (const CXString& krcs : FinisherDbFinishingTexts(*apoUnit))
      veValues.push_back(FinisherDbResolve(DM::FEAT_FINISHINGS, krcs));
    AddUnit(fOutputUnit, keUnit, veValues,
            fOutputUnit && apoUnit->FindNamedChildElementNode(CXString(u"finishing-template"))->isValid());
  }
}

FinisherDBEntry* FinisherDatabase::getFinisher(DM::tagValueEnum eFinisher) {
  const auto it = m_mFinishers.find(eFinisher);
  if (it != m_mFinishers.end()) return it->second.get();
  using DM::VAL_UNSPECIFIED;
  X_ASSERT((eFinisher == VAL_UNSPECIFIED), u"No Finisher Database entry for %s", ValueId(eFinisher).GetValueName());
  return nullptr;
}

FinisherDBPunchEntry* FinisherDatabase::getPuncher(DM::tagValueEnum ePuncher) {
  const auto it = m_mPunchers.find(ePuncher);
  if (it != m_mPunchers.end()) return it->second.get();
  using DM::VAL_UNSPECIFIED;
  X_ASSERT((ePuncher == VAL_UNSPECIFIED), u"No Punch Database entry for %s", ValueId(ePuncher).GetValueName());
  return nullptr;
}
