// The two private payloads of a print ticket: the maker's job ticket and the
// Base64 snapshot of the job's DEVMODE.
#include <climits>
#include <cstddef>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ComBstr.h"
#include "Devmode.h"
#include "IXMLDOMElement.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OemDevmodeLayout.h"
#include "OrdanUtilities.h"
#include "PrintTicketAttributeBytesReaderWriter.h"
#include "PrintTicketXmlDocument.h"
#include "PrintTicketXmlDocumentSupport.h"

namespace {

constexpr WCHAR kszJobTicketName[] = u"JobOrdanJtkfJobTicket";
constexpr WCHAR kszSnapshotName[] = u"PageDevmodeSnapshot";

// The two size fields end here; a snapshot shorter than this names no size.
constexpr size_t kcbSnapshotSizeFields = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);

// A snapshot comes from whichever application made the ticket: its bytes
// are read as a DEVMODE only when they hold what its size fields claim.
bool HoldsWholeDevmode(const ByteBuffer& krbuf) {
  if (krbuf.size() < kcbSnapshotSizeFields) return false;
  const BYTE* pb = krbuf.getLpbyte();
  const size_t kcbClaimed = static_cast<size_t>(OemDevmodeLayout::ReadWord(pb + offsetof(DEVMODEW, dmSize))) +
                            OemDevmodeLayout::ReadWord(pb + offsetof(DEVMODEW, dmDriverExtra));
  return krbuf.size() >= kcbClaimed;
}

}  // namespace

void PrintTicketXmlDocument::CreateOrdanJtkfParameterInit(const ByteBuffer& krbufJobTicket) {
  const ByteBuffer kbufWide =
      OrdanUtilities::UTF8_Decode(reinterpret_cast<const char*>(krbufJobTicket.getLpbyte()), krbufJobTicket.getDword());
  const CXString kcsJobTicket = kbufWide.getAsStringValue();  // one final NUL dropped
  CXString csValue;
  csValue.Format(u"<![CDATA[\n%s\n]]>", static_cast<LPCWSTR>(kcsJobTicket));
  CComPtr<IXMLDOMElement> pParameterInit;
  CreateStringParameterInit(m_bstrUserKeywordsNsPrefix, CComBSTR(kszJobTicketName), CComBSTR(csValue),
                            &pParameterInit);
  if (!m_pRootNode) PTXD_THROW(E_PENDING);
  XmlRef<IXMLDOMNode> pFirstChild;
  PTXD_THROW_IF_FAILED(m_pRootNode->get_firstChild(pFirstChild));
  // Before a null reference is at the end: the root's only child.
  PTXD_THROW_IF_FAILED(m_pRootNode->insertBefore(pParameterInit, pFirstChild.get()));
}

HRESULT PrintTicketXmlDocument::AddOrReplacePageDevmodeSnapshotInPrintTicket(DEVMODEW* pDevmode) {
  if (pDevmode == nullptr) PTXD_THROW(E_POINTER);
  const int kcbDevmode = pDevmode->dmSize + pDevmode->dmDriverExtra;
  const int iDestLenRequired = OrdanUtilities::Base64EncodeGetRequiredLength(kcbDevmode, OrdanUtilities::BASE64_FLAG_NOCRLF);
  std::vector<WCHAR> vDest(static_cast<size_t>(iDestLenRequired), 0);
  int iDestLenUsed = iDestLenRequired;
  // An empty buffer has no data: nothing to encode, nothing written.
  const bool bRC = OrdanUtilities::Base64Encode(reinterpret_cast<const BYTE*>(pDevmode), kcbDevmode,
                                                vDest.empty() ? nullptr : vDest.data(), &iDestLenUsed,
                                                OrdanUtilities::BASE64_FLAG_NOCRLF) != 0;
  X_ASSERT(bRC);
  if (bRC) X_ASSERT(iDestLenRequired == iDestLenUsed);
  if (!bRC) return E_FAIL;
  const int kcchText = iDestLenUsed < iDestLenRequired ? iDestLenUsed : iDestLenRequired;
  const CComBSTR kbstrText(kcchText, vDest.data());
  const CComBSTR kbstrName(kszSnapshotName);
  // Made before the old one goes, so that a failure leaves the ticket as it was.
  CComPtr<IXMLDOMElement> pParameterInit;
  CreateStringParameterInit(m_bstrUserKeywordsNsPrefix, kbstrName, kbstrText, &pParameterInit);
  if (!m_pRootNode) PTXD_THROW(E_PENDING);
  DeleteParameterInitNodeIfExists(m_bstrUserKeywordsNsPrefix, kbstrName);
  PTXD_THROW_IF_FAILED(m_pRootNode->appendChild(pParameterInit));
  return S_OK;
}

void PrintTicketXmlDocument::GetPageDevmodeSnapshotFromPrintTicket(ByteBuffer& rbufDevmode) {
  rbufDevmode.clear();
  CComPtr<IXMLDOMNode> pValue;
  if (GetParameterInitValueNodeIfExists(m_bstrUserKeywordsNsPrefix, CComBSTR(kszSnapshotName), &pValue) != S_OK ||
      !pValue)
    return;
  std::u16string strText;
  PTXD_THROW_IF_FAILED(pValue->get_text(strText));
  const int iEncodedLen = strText.size() > INT_MAX ? INT_MAX : static_cast<int>(strText.size());
  X_ASSERT(iEncodedLen !=0, u"PrintTicket's JobOrdanDriverData (devmode snapshot) is unexpectedly empty.");
  rbufDevmode.resize(static_cast<size_t>(OrdanUtilities::Base64DecodeGetRequiredLength(iEncodedLen)));
  int iDecodedLen = static_cast<int>(rbufDevmode.size());
  const bool bRC = OrdanUtilities::Base64Decode(strText.data(), iEncodedLen, rbufDevmode.getLpbyte(), &iDecodedLen) != 0;
  X_ASSERT(bRC);
  rbufDevmode.resize(bRC ? static_cast<size_t>(iDecodedLen) : 0);
}

HRESULT PrintTicketXmlDocument::GetDevmodeFromPrintTicket(ByteBuffer& rbufDevmode) {
  HRESULT hr = S_FALSE;
  try {
    GetPageDevmodeSnapshotFromPrintTicket(rbufDevmode);
    if (!rbufDevmode.empty()) {
      hr = E_FAIL;
      if (HoldsWholeDevmode(rbufDevmode)) {
        const OEMDEV* kpOemDm = PrintTicketAttributeBytesReaderWriter::GetOemDevmodeFromDevmode(
            reinterpret_cast<DEVMODEW*>(rbufDevmode.getLpbyte()));
        if (kpOemDm != nullptr &&
            OemDevmodeLayout::ReadDword(kpOemDm->m_abBytes + 8) == OemDevmodeLayout::kdwVersion &&
            OemDevmodeLayout::ReadDword(kpOemDm->m_abBytes + 12) == OemDevmodeLayout::kdwPropertyBagAreaSize)
          hr = S_OK;
      }
      if (hr != S_OK)
        X_DEBUG_MSG(DebugMessageCategories(),
                    u"GetDevmodeFromPrintTicket(): PrintTicket's private devmode snapshot was found, but is not from "
                    u"a Marrow driver, or it is corrupt - It has wrong size, signature, failed CRC validation, or etc.");
    }
  } catch (const OrdanComException& e) {
    hr = e.GetHresult();
    if (FAILED(hr))
      ORDAN_CHECK_FAIL_(Assert, "(((HRESULT)(e.GetHresult())) >= 0)", true, u"%s",
                        OrdanException::GetExceptionDescription(e));
  }
  if (hr != S_OK) rbufDevmode.clear();
  return hr;
}
