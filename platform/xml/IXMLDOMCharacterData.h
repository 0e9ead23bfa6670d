#pragma once
// Text, CDATA sections and comments: nodes whose value is their data.
#include "IXMLDOMNode.h"

class PLATXML_API IXMLDOMCharacterData : public IXMLDOMNode {
 public:
  using IXMLDOMNode::IXMLDOMNode;

  HRESULT get_data(std::u16string& data);
  HRESULT put_data(const std::u16string& data);
  HRESULT get_length(LONG& length);  // in UTF-16 units
  HRESULT appendData(const std::u16string& data);

 protected:
  ~IXMLDOMCharacterData() override;
};

// Text and CDATA sections.
class PLATXML_API IXMLDOMText : public IXMLDOMCharacterData {
 public:
  using IXMLDOMCharacterData::IXMLDOMCharacterData;

 protected:
  ~IXMLDOMText() override;
};

// Comments.
class PLATXML_API IXMLDOMComment : public IXMLDOMCharacterData {
 public:
  using IXMLDOMCharacterData::IXMLDOMCharacterData;

 protected:
  ~IXMLDOMComment() override;
};
