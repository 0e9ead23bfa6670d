/*
 * Reads the attributes of a platform element by name or by index, through one counted reference
 * that may be empty. Index reads go through the name: getItemValue and getItem first turn the
 * index into a name and then look the value up by that name. With no map, the length is 0 and
 * texts are empty, while getNamedItem raises E_POINTER.
 */
#include "MicrosoftDomNamedNodeMap.h"

#include <utility>

#include <optional>

#include "IXMLDOMNamedNodeMap.h"
#include "MicrosoftDomNode.h"
#include "MicrosoftDomValue.h"
#include "_com_error.h"

namespace {

// True when the text holds a character other than a space.
bool HasNonSpace(const CXString& krcsText) {
  // Only u' ' counts as blank, so a tab or a line end makes the text non-blank.
  LPCWSTR p = krcsText.GetLpcwstr();
  for (int i = 0; i < krcsText.GetLength(); ++i)
    if (p[i] != u' ') return true;
  return false;
}

}  // namespace

MicrosoftDomNamedNodeMap::MicrosoftDomNamedNodeMap() = default;

MicrosoftDomNamedNodeMap::MicrosoftDomNamedNodeMap(const XmlRef<IXMLDOMNamedNodeMap>& kroMap) : m_pMap(kroMap) {}

MicrosoftDomNamedNodeMap::MicrosoftDomNamedNodeMap(XmlRef<IXMLDOMNamedNodeMap>&& roMap) : m_pMap(std::move(roMap)) {}

MicrosoftDomNamedNodeMap::~MicrosoftDomNamedNodeMap() = default;

std::unique_ptr<XmlDomNode> MicrosoftDomNamedNodeMap::getNamedItem(const CXString& krcsName) {
  if (!m_pMap) throw _com_error(E_POINTER);
  XmlRef<IXMLDOMNode> pItem;
  ThrowComErrorIfFailed(m_pMap->getNamedItem(MicrosoftDomValue::View(krcsName), pItem));
  // When the platform leaves pItem empty, the caller still gets an object, one whose isValid() is
  // false.
  return std::make_unique<MicrosoftDomNode>(std::move(pItem));
}

LONG MicrosoftDomNamedNodeMap::getLength() {
  if (!m_pMap) return 0;
  LONG lLength = 0;
  ThrowComErrorIfFailed(m_pMap->get_length(lLength));
  return lLength;
}

CXString MicrosoftDomNamedNodeMap::getItemName(LONG lIndex) {
  // The unsigned comparison covers both ends of the range: -1 turns into a huge value and fails
  // like an index past the end.
  if (!m_pMap || static_cast<ULONG>(lIndex) >= static_cast<ULONG>(getLength())) return CXString();
  XmlRef<IXMLDOMNode> pItem;
  ThrowComErrorIfFailed(m_pMap->get_item(lIndex, pItem));
  if (!pItem) return CXString();
  std::u16string sName;
  ThrowComErrorIfFailed(pItem->get_nodeName(sName));
  return MicrosoftDomValue::FromPlatform(sName);
}

CXString MicrosoftDomNamedNodeMap::getNamedItemValue(const CXString& krcsName) {
  // A blank name never reaches the platform, so the empty name of an out-of-range index ends here
  // as an empty value.
  if (!m_pMap || !HasNonSpace(krcsName)) return CXString();
  XmlRef<IXMLDOMNode> pItem;
  ThrowComErrorIfFailed(m_pMap->getNamedItem(MicrosoftDomValue::View(krcsName), pItem));
  if (!pItem) return CXString();
  std::optional<std::u16string> oValue;
  ThrowComErrorIfFailed(pItem->get_nodeValue(oValue));
  return oValue ? MicrosoftDomValue::FromPlatform(*oValue) : CXString();
}

CXString MicrosoftDomNamedNodeMap::getItemValue(LONG lIndex) { return getNamedItemValue(getItemName(lIndex)); }

bool MicrosoftDomNamedNodeMap::getItem(LONG lIndex, CXString& rcsName, CXString& rcsValue) {
  // Both outputs are overwritten even when the result is false.
  rcsName = getItemName(lIndex);
  rcsValue = getNamedItemValue(rcsName);
  return HasNonSpace(rcsName);
}

bool MicrosoftDomNamedNodeMap::hasItems() { return getLength() > 0; }
