/*
 * Receives the two DTD declarations that concern data which is not XML: notations, and the
 * unparsed entities that refer to one by name.
 */
#pragma once
// Notations and unparsed entities of the DTD.
#include "PlatformTypes.h"
#include "PlatxmlExport.h"

class PLATXML_API ISAXDTDHandler {
 public:
  virtual ~ISAXDTDHandler() = default;
  virtual HRESULT notationDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchPublicId, int cchPublicId,
                               const WCHAR* pwchSystemId, int cchSystemId) = 0;
  // The notation is passed by name only; its identifiers come through notationDecl.
  virtual HRESULT unparsedEntityDecl(const WCHAR* pwchName, int cchName, const WCHAR* pwchPublicId,
                                     int cchPublicId, const WCHAR* pwchSystemId, int cchSystemId,
                                     const WCHAR* pwchNotationName, int cchNotationName) = 0;
};
