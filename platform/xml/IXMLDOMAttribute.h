#pragma once
// An attribute node, or a namespace declaration seen as one.
#include "IXMLDOMNode.h"

class PLATXML_API IXMLDOMAttribute : public IXMLDOMNode {
 public:
  using IXMLDOMNode::IXMLDOMNode;

  HRESULT get_name(std::u16string& name);
  HRESULT get_value(std::u16string& value);
  HRESULT put_value(std::u16string_view value);

 protected:
  ~IXMLDOMAttribute() override;
};
