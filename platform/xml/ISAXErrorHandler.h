#pragma once
// Errors of a SAX parse. The reader calls fatalError for a document that is
// not well-formed and then ends the parse with the error's code.
#include "PlatformTypes.h"
#include "PlatxmlExport.h"

class ISAXLocator;

class PLATXML_API ISAXErrorHandler {
 public:
  virtual ~ISAXErrorHandler() = default;
  virtual HRESULT error(ISAXLocator* pLocator, const WCHAR* pwchErrorMessage, HRESULT hrErrorCode) = 0;
  virtual HRESULT fatalError(ISAXLocator* pLocator, const WCHAR* pwchErrorMessage, HRESULT hrErrorCode) = 0;
  virtual HRESULT ignorableWarning(ISAXLocator* pLocator, const WCHAR* pwchErrorMessage,
                                   HRESULT hrErrorCode) = 0;
};
