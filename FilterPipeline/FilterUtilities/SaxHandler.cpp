#include "SaxHandler.h"

#include "Bstr.h"
#include "CXString.h"
#include "FilterHResult.h"
#include "ISequentialStream.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "WideToUtf8.h"
#include "XpsPipelineInterfaces.h"

CSaxHandler::CSaxHandler() : CUnknown<ISAXContentHandler>(IID_ISAXContentHandler) {}
CSaxHandler::CSaxHandler(const CSaxHandler& kro) = default;
CSaxHandler& CSaxHandler::operator=(const CSaxHandler& kro) = default;
CSaxHandler::~CSaxHandler() = default;

HRESULT CSaxHandler::putDocumentLocator(ISAXLocator*) { return S_OK; }
HRESULT CSaxHandler::startDocument() { return S_OK; }
HRESULT CSaxHandler::endDocument() { return S_OK; }
HRESULT CSaxHandler::startPrefixMapping(const WCHAR*, int, const WCHAR*, int) { return S_OK; }
HRESULT CSaxHandler::endPrefixMapping(const WCHAR*, int) { return S_OK; }
HRESULT CSaxHandler::startElement(const WCHAR*, int, const WCHAR*, int, const WCHAR*, int, ISAXAttributes*) {
  return S_OK;
}
HRESULT CSaxHandler::endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR*, int) { return S_OK; }
HRESULT CSaxHandler::characters(const WCHAR*, int) { return S_OK; }
HRESULT CSaxHandler::ignorableWhitespace(const WCHAR*, int) { return S_OK; }
HRESULT CSaxHandler::processingInstruction(const WCHAR*, int, const WCHAR*, int) { return S_OK; }
HRESULT CSaxHandler::skippedEntity(const WCHAR*, int) { return S_OK; }

HRESULT CSaxHandler::EscapeEntity(BSTR* pbstrText) {
  if (pbstrText == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  const UINT cchText = SysStringLen(*pbstrText);
  if (cchText == 0) return S_OK;
  CXString csText(*pbstrText, static_cast<int>(cchText));
  csText.Replace(u"&", u"&amp;");
  csText.Replace(u"<", u"&lt;");
  csText.Replace(u">", u"&gt;");
  csText.Replace(u"\"", u"&quot;");
  csText.Replace(u"'", u"&apos;");
  // The new string is made before the old one goes, so a failed allocation
  // leaves the caller's text in place.
  BSTR bstrEscaped = SysAllocStringLen(csText.GetLpcwstr(), static_cast<UINT>(csText.GetLength()));
  if (bstrEscaped == nullptr) X_THROW_COM(E_OUTOFMEMORY, u"OrdanComException: ");
  SysFreeString(*pbstrText);
  *pbstrText = bstrEscaped;
  return S_OK;
}

namespace {

// Converts the text and hands the bytes to one write of the stream.
template <class Stream, class Write>
HRESULT WriteUtf8ToStream(const CXString* pText, Stream* pStream, Write fnWrite) {
  HRESULT hr = S_OK;
  try {
    if (pText == nullptr || pStream == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
    CWideToUTF8 oConverter(pText);
    BYTE* pBytes = nullptr;
    ULONG cbBytes = 0;
    hr = oConverter.GetBuffer(&pBytes, &cbBytes);
    if (SUCCEEDED(hr)) {
      ULONG cbWritten = 0;  // not compared: the stream's result decides
      hr = fnWrite(pStream, pBytes, cbBytes, &cbWritten);
    }
  } catch (const OrdanComException& kroException) {
    hr = kroException.GetHresult();
  }
  return FILTKIT_REPORT_HR(hr);
}

}  // namespace

HRESULT CSaxHandler::WriteToPrintStream(const CXString* pText, IPrintWriteStream* pStream) {
  return WriteUtf8ToStream(pText, pStream, [](IPrintWriteStream* p, const BYTE* pb, ULONG cb, ULONG* pcb) {
    return p->WriteBytes(pb, cb, pcb);
  });
}

HRESULT CSaxHandler::WriteToPrintStream(const CXString* pText, ISequentialStream* pStream) {
  return WriteUtf8ToStream(pText, pStream, [](ISequentialStream* p, const BYTE* pb, ULONG cb, ULONG* pcb) {
    return p->Write(pb, cb, pcb);
  });
}
