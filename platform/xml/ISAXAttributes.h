/*
 * Gives a start-tag handler its attributes by position, by namespace URI with local name, or by
 * qualified name. The two index lookups turn a name into the position that the getters with an
 * nIndex take, while the getValueFrom calls go from a name to the text in one step.
 */
#pragma once
// The attributes of one start tag. Texts are pointer-and-count pairs, valid
// during the startElement call that hands the object over.
#include "PlatformTypes.h"
#include "PlatxmlExport.h"

class PLATXML_API ISAXAttributes {
 public:
  // Virtual, so that deleting through a pointer to this interface runs the implementer's
  // destructor.
  virtual ~ISAXAttributes() = default;
  virtual HRESULT getLength(int* pnLength) = 0;
  virtual HRESULT getURI(int nIndex, const WCHAR** ppwchUri, int* pcchUri) = 0;
  virtual HRESULT getLocalName(int nIndex, const WCHAR** ppwchLocalName, int* pcchLocalName) = 0;
  virtual HRESULT getQName(int nIndex, const WCHAR** ppwchQName, int* pcchQName) = 0;
  virtual HRESULT getName(int nIndex, const WCHAR** ppwchUri, int* pcchUri, const WCHAR** ppwchLocalName,
                          int* pcchLocalName, const WCHAR** ppwchQName, int* pcchQName) = 0;
  // No prefix is passed: a name here is the URI together with the local part, each with its own
  // count.
  virtual HRESULT getIndexFromName(const WCHAR* pwchUri, int cchUri, const WCHAR* pwchLocalName,
                                   int cchLocalName, int* pnIndex) = 0;
  virtual HRESULT getIndexFromQName(const WCHAR* pwchQName, int cchQName, int* pnIndex) = 0;
  virtual HRESULT getType(int nIndex, const WCHAR** ppwchType, int* pcchType) = 0;
  virtual HRESULT getValue(int nIndex, const WCHAR** ppwchValue, int* pcchValue) = 0;
  virtual HRESULT getValueFromName(const WCHAR* pwchUri, int cchUri, const WCHAR* pwchLocalName,
                                   int cchLocalName, const WCHAR** ppwchValue, int* pcchValue) = 0;
  virtual HRESULT getValueFromQName(const WCHAR* pwchQName, int cchQName, const WCHAR** ppwchValue,
                                    int* pcchValue) = 0;
};
