#pragma once
// XmlDomNamedNodeMap over the attribute map of a platform DOM element (one
// counted reference, or none for an empty map).
#include "XmlDomNamedNodeMap.h"
#include "XmlObject.h"

class IXMLDOMNamedNodeMap;

class MicrosoftDomNamedNodeMap : public XmlDomNamedNodeMap {
 public:
  MicrosoftDomNamedNodeMap();
  explicit MicrosoftDomNamedNodeMap(const XmlRef<IXMLDOMNamedNodeMap>& kroMap);
  // Takes the reference over (no count change).
  explicit MicrosoftDomNamedNodeMap(XmlRef<IXMLDOMNamedNodeMap>&& roMap);
  ~MicrosoftDomNamedNodeMap() override;

  std::unique_ptr<XmlDomNode> getNamedItem(const CXString& krcsName) override;
  LONG getLength() override;
  CXString getItemName(LONG lIndex) override;
  CXString getNamedItemValue(const CXString& krcsName) override;
  CXString getItemValue(LONG lIndex) override;
  bool getItem(LONG lIndex, CXString& rcsName, CXString& rcsValue) override;
  bool hasItems() override;

 private:
  XmlRef<IXMLDOMNamedNodeMap> m_pMap;
};
