/*
 * Forwards target and data to the name and value methods of IXMLDOMNode.
 */
#include "IXMLDOMProcessingInstruction.h"

IXMLDOMProcessingInstruction::~IXMLDOMProcessingInstruction() = default;

HRESULT IXMLDOMProcessingInstruction::get_target(std::u16string& target) { return get_nodeName(target); }

// A node without a value gives an empty string and S_OK; only failures pass through.
HRESULT IXMLDOMProcessingInstruction::get_data(std::u16string& data) {
  std::optional<std::u16string> v;
  const HRESULT hr = get_nodeValue(v);
  data = v ? *v : std::u16string();
  return FAILED(hr) ? hr : S_OK;
}

HRESULT IXMLDOMProcessingInstruction::put_data(const std::u16string& data) { return put_nodeValue(data); }
