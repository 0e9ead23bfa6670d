/*
 * Serves a node list from one of two sources: with no parent the stored vector, otherwise the
 * parent's visible children, walked from the first one on each call, so edits between calls show
 * at once. nextNode runs over get_item with a cursor that reset puts back to zero.
 */
#include "IXMLDOMNodeList.h"

#include "IXMLDOMDocument.h"
#include "XmlDocState.h"
#include "XmlTreeOps.h"

using namespace platxml;

IXMLDOMNodeList::IXMLDOMNodeList(IXMLDOMNode* parent) : m_parent(parent) {}
IXMLDOMNodeList::IXMLDOMNodeList(std::vector<XmlRef<IXMLDOMNode>> nodes) : m_nodes(std::move(nodes)) {}
IXMLDOMNodeList::~IXMLDOMNodeList() = default;

HRESULT IXMLDOMNodeList::get_length(LONG& length) {
  length = 0;
  if (!m_parent) {
    length = static_cast<LONG>(m_nodes.size());
    return S_OK;
  }
  if (m_parent->RawNsDecl()) return S_OK;
  for (xmlNodePtr c = FirstVisibleChild(m_parent->RawNode()); c; c = NextVisible(c)) ++length;
  return S_OK;
}

HRESULT IXMLDOMNodeList::get_item(LONG index, XmlRef<IXMLDOMNode>& node) {
  node.reset();
  if (index < 0) return S_FALSE;
  if (!m_parent) {
    if (static_cast<size_t>(index) >= m_nodes.size()) return S_FALSE;
    node = m_nodes[static_cast<size_t>(index)];
    return S_OK;
  }
  if (m_parent->RawNsDecl()) return S_FALSE;
  LONG i = 0;
  for (xmlNodePtr c = FirstVisibleChild(m_parent->RawNode()); c; c = NextVisible(c), ++i) {
    if (i == index) {
      node = WrapNode(OwnerFor(m_parent.get()), m_parent->State(), c);
      return S_OK;
    }
  }
  return S_FALSE;
}

// The cursor moves on success only, so a live list that has grown since the last S_FALSE hands out
// the new node next.
HRESULT IXMLDOMNodeList::nextNode(XmlRef<IXMLDOMNode>& node) {
  const HRESULT hr = get_item(m_cursor, node);
  if (hr == S_OK) ++m_cursor;
  return hr;
}

HRESULT IXMLDOMNodeList::reset() {
  m_cursor = 0;
  return S_OK;
}
