/*
 * Receives the markup details that the content events leave out: the bounds of the DTD, of
 * entities and of CDATA sections, and comments.
 */
#pragma once
// Lexical events (the SAX2 property "http://xml.org/sax/properties/lexical-handler").
#include "PlatformTypes.h"
#include "PlatxmlExport.h"

class PLATXML_API ISAXLexicalHandler {
 public:
  virtual ~ISAXLexicalHandler() = default;
  virtual HRESULT startDTD(const WCHAR* pwchName, int cchName, const WCHAR* pwchPublicId, int cchPublicId,
                           const WCHAR* pwchSystemId, int cchSystemId) = 0;
  virtual HRESULT endDTD() = 0;
  virtual HRESULT startEntity(const WCHAR* pwchName, int cchName) = 0;
  virtual HRESULT endEntity(const WCHAR* pwchName, int cchName) = 0;
  // Carries no text: the two CDATA calls only mark where a section begins and ends.
  virtual HRESULT startCDATA() = 0;
  virtual HRESULT endCDATA() = 0;
  virtual HRESULT comment(const WCHAR* pwchChars, int cchChars) = 0;
};
