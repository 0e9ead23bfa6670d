/*
 * Converts a borrowed text to UTF-8 on demand and sends the bytes to a print stream.
 * WriteToPrintStream gets them through GetBuffer, which replaces the one ByteBuffer the object
 * holds. Both give failures as HRESULTs and turn an OrdanComException into the code it carries.
 */
#include "WideToUtf8.h"

#include <new>

#include "ByteBuffer.h"
#include "CXString.h"
#include "FilterHResult.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanUtilities.h"
#include "XpsPipelineInterfaces.h"

CWideToUTF8::CWideToUTF8(const CXString* pString) : m_pString(pString), m_pBuffer(nullptr) {
  if (pString == nullptr) X_THROW_COM(E_POINTER, u"OrdanComException: ");
}

CWideToUTF8::CWideToUTF8(const CWideToUTF8& kro) : m_pString(kro.m_pString), m_pBuffer(nullptr) {}

CWideToUTF8& CWideToUTF8::operator=(const CWideToUTF8& kro) {
  // Assigning an object to itself must not cost it its buffer; otherwise the old bytes go, as they
  // belong to the old text.
  if (this != &kro) {
    FreeBuffer();
    m_pString = kro.m_pString;
  }
  return *this;
}

CWideToUTF8::~CWideToUTF8() { FreeBuffer(); }

void CWideToUTF8::FreeBuffer() {
  // Deleting null is allowed, so this also works without a conversion. ByteBuffer must be a
  // complete type here, and the header only declares it.
  delete m_pBuffer;
  m_pBuffer = nullptr;
}

HRESULT CWideToUTF8::GetBuffer(BYTE** ppBuffer, ULONG* pcbBuffer) {
  HRESULT hr = S_OK;
  try {
    if (ppBuffer == nullptr || pcbBuffer == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
    FreeBuffer();
    // The length is passed, so no terminator is counted; an empty text
    // converts to nothing, which is a failure here.
    ByteBuffer oBytes = OrdanUtilities::UTF8_Encode(m_pString->GetLpcwstr(), static_cast<DWORD>(m_pString->GetLength()));
    // The count is in bytes, not characters: the single character U+00E9 gives 2.
    if (oBytes.getDword() == 0) return FILTKIT_REPORT_HR(E_FAIL);
    // Kept in the object, since the caller gets a bare pointer into it.
    m_pBuffer = new (std::nothrow) ByteBuffer(std::move(oBytes));
    if (m_pBuffer == nullptr) return FILTKIT_REPORT_HR(E_OUTOFMEMORY);
    *ppBuffer = m_pBuffer->getLpbyte();
    *pcbBuffer = m_pBuffer->getDword();
  } catch (const OrdanComException& kroException) {
    hr = kroException.GetHresult();
  }
  return FILTKIT_REPORT_HR(hr);
}

HRESULT CWideToUTF8::WriteToPrintStream(IPrintWriteStream* pStream) {
  HRESULT hr = S_OK;
  try {
    if (pStream == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
    BYTE* pBytes = nullptr;
    ULONG cbBytes = 0;
    hr = GetBuffer(&pBytes, &cbBytes);
    if (SUCCEEDED(hr)) {
      ULONG cbWritten = 0;
      hr = pStream->WriteBytes(pBytes, cbBytes, &cbWritten);
    }
  } catch (const OrdanComException& kroException) {
    hr = kroException.GetHresult();
  }
  return FILTKIT_REPORT_HR(hr);
}

HRESULT CWideToUTF8::WriteToPrintStream(const CXString* pString, IPrintWriteStream* pStream) {
  // Constructed outside a try block, so the exception for a null text reaches the caller.
  CWideToUTF8 oConverter(pString);
  const HRESULT hr = oConverter.WriteToPrintStream(pStream);
  oConverter.FreeBuffer();
  return hr;
}
