/*
 * Implements the data calls of text, CDATA and comment nodes on top of the node value, so that
 * reads and writes go through get_nodeValue and put_nodeValue.
 */
#include "IXMLDOMCharacterData.h"

IXMLDOMCharacterData::~IXMLDOMCharacterData() = default;
IXMLDOMText::~IXMLDOMText() = default;
IXMLDOMComment::~IXMLDOMComment() = default;

HRESULT IXMLDOMCharacterData::get_data(std::u16string& data) {
  std::optional<std::u16string> v;
  const HRESULT hr = get_nodeValue(v);
  data = v ? *v : std::u16string();
  return FAILED(hr) ? hr : S_OK;
}

HRESULT IXMLDOMCharacterData::put_data(const std::u16string& data) { return put_nodeValue(data); }

HRESULT IXMLDOMCharacterData::get_length(LONG& length) {
  std::u16string data;
  const HRESULT hr = get_data(data);
  // After a failed read without a value this is 0, and the failing result is still returned.
  length = static_cast<LONG>(data.size());
  return hr;
}

HRESULT IXMLDOMCharacterData::appendData(const std::u16string& data) {
  std::u16string current;
  const HRESULT hr = get_data(current);
  if (FAILED(hr)) return hr;
  return put_data(current + data);
}
