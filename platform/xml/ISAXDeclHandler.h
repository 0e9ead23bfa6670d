/*
 * Receives the element, attribute and entity declarations of a DTD, one call for each kind.
 * ISAXXMLReader accepts such a handler through putProperty, under the declaration-handler name.
 */
#pragma once
// Declarations of the DTD (the SAX2 property
// "http://xml.org/sax/properties/declaration-handler").
#include "PlatformTypes.h"
#include "PlatxmlExport.h"

class PLATXML_API ISAXDeclHandler {
 public:
  virtual ~ISAXDeclHandler() = default;
  virtual HRESULT elementDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchModel, int cchModel) = 0;
  // One call describes one attribute of one element: the element's name comes first, then the
  // attribute's name, its type, the default's kind and the default value.
  virtual HRESULT attributeDecl(const WCHAR* pwchElementName, int cchElementName,
                                const WCHAR* pwchAttributeName, int cchAttributeName, const WCHAR* pwchType,
                                int cchType, const WCHAR* pwchValueDefault, int cchValueDefault,
                                const WCHAR* pwchValue, int cchValue) = 0;
  virtual HRESULT internalEntityDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchValue,
                                     int cchValue) = 0;
  virtual HRESULT externalEntityDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchPublicId,
                                     int cchPublicId, const WCHAR* pwchSystemId, int cchSystemId) = 0;
};
