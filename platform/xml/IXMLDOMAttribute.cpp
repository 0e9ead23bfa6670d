/*
 * Gives attributes name and value calls that rest on the node's own nodeName and nodeValue.
 */
#include "IXMLDOMAttribute.h"

IXMLDOMAttribute::~IXMLDOMAttribute() = default;

HRESULT IXMLDOMAttribute::get_name(std::u16string& name) { return get_nodeName(name); }

HRESULT IXMLDOMAttribute::get_value(std::u16string& value) {
  std::optional<std::u16string> v;
  const HRESULT hr = get_nodeValue(v);
  // A missing value reads as empty text, with S_OK.
  value = v ? *v : std::u16string();
  return FAILED(hr) ? hr : S_OK;
}

HRESULT IXMLDOMAttribute::put_value(std::u16string_view value) { return put_nodeValue(value); }
