#include "FinisherDatabase.h"

#include <list>
#include <mutex>
#include <string>
#include <utility>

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

// Calls add with each "value" of the unit's "finishings", in document order.
template <class Add>
void FinisherDbForEachFinishing(XmlDomNode& roUnit, Add add) {
  std::unique_ptr<XmlDomNode> apoList = roUnit.FindNamedChildElementNode(CXString(u"finishings"));
  if (!apoList->isValid()) return;
  for (std::unique_ptr<XmlDomNode> apoValue = apoList->getFirstChild(); apoValue && apoValue->isValid();
       XmlDomNode::StepToNextSibling(apoValue)) {
    if (apoValue->isElementNode() && CXString::CXStringEqualsWideString(apoValue->getNodeName(), u"value"))
      add(FinisherDbResolve(DM::FEAT_FINISHINGS, apoValue->GetTextValue()));
  }
}

bool FinisherDbIsFixedValue(DM::tagValueEnum e) { return e < DM::VAL_FIRST_DYNAMIC_ENUM_VALUE; }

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
  try {
    MicrosoftXmlParser oParser(CXString(u"Don't know"), false);
    oParser.parse(krbufDocument.getLpbyte(), krbufDocument.getDword());
    std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
    std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
    if (!apoRoot->isValid())
      X_THROW_JTKF(JtkfParseException::PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT,
                   u"The finisher document has no document element.");
    std::unique_ptr<XmlDomNode> apoRootNode = apoRoot->getNode();
    oRead.buildFinisherDBEntries(*apoRootNode);
  } catch (const OrdanException& kroError) {
    X_ASSERT((0), u"Exception thrown when creating an MSXML Parser!");
    X_DEBUG_MSG(DebugMessageCategories::devintfc, u"The finisher document was not read: %s",
                kroError.GetExceptionMesage());
    return false;
  } catch (...) {
    X_ASSERT((0), u"Exception thrown when creating an MSXML Parser!");
    return false;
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

void FinisherDatabase::buildFinisherDBEntries(XmlDomNode& roDocumentElement) {
  for (std::unique_ptr<XmlDomNode> apoUnit = roDocumentElement.getFirstChild(); apoUnit && apoUnit->isValid();
       XmlDomNode::StepToNextSibling(apoUnit)) {
    if (!apoUnit->isElementNode()) continue;
    const CXString csKind = apoUnit->getNodeName();
    const bool fOutputUnit = CXString::CXStringEqualsWideString(csKind, kszFinisherDbOutputUnit);
    if (!fOutputUnit && !CXString::CXStringEqualsWideString(csKind, kszFinisherDbPunchUnit)) continue;
    std::unique_ptr<XmlDomNode> apoName = apoUnit->FindNamedChildElementNode(CXString(u"name"));
    if (!apoName->isValid()) continue;
    const CXString csUnit = apoName->GetTextValue();
    if (fOutputUnit) {
      const DM::tagValueEnum eFinisher =
          FinisherDbResolve(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, csUnit);
      auto apoEntry = std::make_unique<FinisherDBEntry>(eFinisher);
      FinisherDbForEachFinishing(*apoUnit, [&](DM::tagValueEnum eValue) { apoEntry->addFinishingValue(eValue); });
      if (apoUnit->FindNamedChildElementNode(CXString(u"finishing-template"))->isValid())
        apoEntry->setSupportForCustomFinishing();
      m_mFinishers.try_emplace(eFinisher, std::move(apoEntry));
    } else {
      const DM::tagValueEnum ePuncher =
          FinisherDbResolve(DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL, csUnit);
      auto apoEntry = std::make_unique<FinisherDBPunchEntry>(ePuncher);
      FinisherDbForEachFinishing(*apoUnit, [&](DM::tagValueEnum eValue) { apoEntry->addFinishingValue(eValue); });
      m_mPunchers.try_emplace(ePuncher, std::move(apoEntry));
    }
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
