#pragma once
// A processing instruction; the XML declaration of a parsed document is one
// too (target "xml"), the first child of the document, as on the platform.
#include "IXMLDOMNode.h"

class PLATXML_API IXMLDOMProcessingInstruction : public IXMLDOMNode {
 public:
  using IXMLDOMNode::IXMLDOMNode;

  HRESULT get_target(std::u16string& target);
  HRESULT get_data(std::u16string& data);
  HRESULT put_data(const std::u16string& data);

 protected:
  ~IXMLDOMProcessingInstruction() override;
};
