// The rendering end of the watermark in the PostScript plug-in: the macro
// comes by escape, its parts go into the spool stream at the setup, the
// pages and the end of the document.
#include <cstring>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "OrdanAssert.h"
#include "PrintOemPS.h"
#include "WatermarkVerticalFeature.h"
#include "XDevmode.h"
#include "XOemPdev.h"

namespace {

constexpr ULONG kulWrEscape = 0xF4357504u;
constexpr DWORD kdwWrHeader = 32;
constexpr DWORD kdwWrFlagBlended = 0x2, kdwWrFlagAtPageStart = 0x10, kdwWrFlagFirstPageOnly = 0x20;
constexpr DWORD kdwWrParityMask = 0x2000000 | 0x2000 | 0x80;
constexpr ULONG kulWrGraphicsCaps = 0x2000;

DWORD WrField(const BYTE* pb, DWORD dwOffset) {
  DWORD dw = 0;
  std::memcpy(&dw, pb + dwOffset, sizeof(dw));
  return dw;
}
void WrPut(ByteBuffer& rb, DWORD dwOffset, DWORD dwValue) { std::memcpy(rb.getLpbyte() + dwOffset, &dwValue, 4); }

// A record of the macro's layout with the given parts, each at its place
// after the header.
ByteBuffer WrRecord(DWORD dwFlags, const BYTE* pbPerPage, DWORD cbPerPage, const BYTE* pbClosing, DWORD cbClosing,
                    const BYTE* pbDefinition, DWORD cbDefinition) {
  const DWORD kcbTotal = kdwWrHeader + cbPerPage + cbClosing + cbDefinition;
  ByteBuffer b(kcbTotal, 0);
  WrPut(b, 0, kcbTotal);
  WrPut(b, 4, dwFlags);
  DWORD dwAt = kdwWrHeader;
  const auto place = [&](DWORD dwFieldOffset, const BYTE* pb, DWORD cb) {
    if (cb == 0) return;
    WrPut(b, dwFieldOffset, dwAt);
    WrPut(b, dwFieldOffset + 4, cb);
    std::memcpy(b.getLpbyte() + dwAt, pb, cb);
    dwAt += cb;
  };
  place(8, pbPerPage, cbPerPage);
  place(16, pbClosing, cbClosing);
  place(24, pbDefinition, cbDefinition);
  return b;
}

}  // namespace

void WatermarkVerticalFeature::EnablePDEVHandler(PDEVOBJ pdevobj, XDevmode* poXDevmode, DEVINFO* pDevInfo,
                                                 IPrintOemDriverPS* pWriter, ULONGLONG ullPdlBits) {
  X_ASSERT(pdevobj != 0);
  m_pWriter = pWriter;
  m_ullRenderingPdlBits = ullPdlBits;
  m_lWatermarkSelection = 0;
  if (poXDevmode != nullptr && !poXDevmode->IsAttributeBytesListEmpty()) {
    bool fFound = false;
    const LONG kl = poXDevmode->GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_WATERMARK), &fFound);
    if (fFound) m_lWatermarkSelection = kl;
  }
  if (m_lWatermarkSelection >= 1 && pDevInfo != nullptr) pDevInfo->flGraphicsCaps |= kulWrGraphicsCaps;
  m_fDefinitionSent = false;
  m_fPageSetupReached = false;
}

ULONG WatermarkVerticalFeature::EscapeHandler(SURFOBJ* pso, PDEVOBJ pdevobj, XOemPdev* poPdev, ULONG ulEscape,
                                              ULONG cjIn, const void* pvIn, ULONG cjOut, void* pvOut) {
  X_ASSERT(pso != 0);
  XOemPdev* pXOemPdevBase = poPdev;
  X_ASSERT(pXOemPdevBase != 0);
  if (ulEscape != kulWrEscape) return static_cast<ULONG>(E_NOTIMPL);
  const bool kfOutputOk = (cjOut == 0 && pvOut == nullptr) || (cjOut == 1 && pvOut != nullptr);
  if (cjOut == 1 && pvOut != nullptr) *static_cast<BYTE*>(pvOut) = 0;
  if (cjIn == 0 || pvIn == nullptr || !kfOutputOk || cjIn < kdwWrHeader) return static_cast<ULONG>(E_FAIL);
  const auto* kpb = static_cast<const BYTE*>(pvIn);
  // Every part the macro names lies inside the bytes given, whatever it
  // claims as its size.
  for (const DWORD kdwField : {8u, 16u, 24u}) {
    const ULONGLONG kullOffset = WrField(kpb, kdwField);
    const ULONGLONG kullLength = WrField(kpb, kdwField + 4);
    if (kullLength != 0 && kullOffset + kullLength > cjIn) return static_cast<ULONG>(E_FAIL);
  }
  const DWORD kdwFlags = WrField(kpb, 4);
  const DWORD kcbPerPage = WrField(kpb, 12), kcbClosing = WrField(kpb, 20), kcbDefinition = WrField(kpb, 28);
  ByteBuffer bbDefinition = WrRecord(kdwFlags, nullptr, 0, nullptr, 0, kpb + WrField(kpb, 24), kcbDefinition);
  ByteBuffer bbPerPage =
      WrRecord(kdwFlags, kpb + WrField(kpb, 8), kcbPerPage, kpb + WrField(kpb, 16), kcbClosing, nullptr, 0);
  // A record always names its definition offset 32, even when empty.
  WrPut(bbDefinition, 24, kdwWrHeader);
  m_bbDefinitionRecord = std::move(bbDefinition);
  m_bbPerPageRecord = std::move(bbPerPage);
  // A late watermark is defined and drawn at once for the current page.
  if (m_fPageSetupReached && !m_fDefinitionSent) {
    m_fDefinitionSent = SendToPrinter(pdevobj, m_bbDefinitionRecord, PART_DEFINITION);
    DoWatermark(pdevobj, poPdev, true);
  }
  return 1;
}

bool WatermarkVerticalFeature::SendToPrinter(PDEVOBJ pdevobj, const ByteBuffer& krRecord, int iPart) {
  X_ASSERT(pdevobj != 0);
  if (krRecord.getDword() < kdwWrHeader) return false;
  const DWORD kdwField = iPart == PART_PER_PAGE ? 8 : (iPart == PART_CLOSING ? 16 : 24);
  const BYTE* kpb = const_cast<ByteBuffer&>(krRecord).getLpbyte();
  const DWORD kdwOffset = WrField(kpb, kdwField);
  const DWORD kcb = WrField(kpb, kdwField + 4);
  if (kcb == 0 || static_cast<ULONGLONG>(kdwOffset) + kcb > krRecord.getDword() || m_pWriter == nullptr) return false;
  DWORD dwWritten = 0;
  return SUCCEEDED(m_pWriter->DrvWriteSpoolBuf(pdevobj, const_cast<BYTE*>(kpb + kdwOffset), kcb, &dwWritten));
}

bool WatermarkVerticalFeature::DoWatermark(PDEVOBJ pdevobj, XOemPdev* poPdev, bool fAtPageStart) {
  X_ASSERT(pdevobj != 0);
  XOemPdev* pXOemPdevBase = poPdev;
  X_ASSERT(pXOemPdevBase != 0);
  if (m_bbPerPageRecord.getDword() < kdwWrHeader || poPdev == nullptr) return false;
  const DWORD kdwFlags = WrField(m_bbPerPageRecord.getLpbyte(), 4);
  // A blended watermark goes under the page's content too: PostScript paints
  // opaque, so its fill drawn over the page knocked out the text it crossed.
  if (fAtPageStart != ((kdwFlags & (kdwWrFlagAtPageStart | kdwWrFlagBlended)) != 0)) return false;
  const LONG klPage = poPdev->m_lJobPageCount;
  if ((kdwFlags & kdwWrFlagFirstPageOnly) != 0 && klPage != 1) return false;
  if ((m_ullRenderingPdlBits & 0x200) == 0) return SendToPrinter(pdevobj, m_bbPerPageRecord, PART_PER_PAGE);
  bool fEven = klPage % 2 == 0;
  if ((kdwFlags & kdwWrParityMask) == kdwWrParityMask) fEven = !fEven;
  const char* kpszParity = fEven ? "true " : "false ";
  const ByteBuffer kbbParity = WrRecord(0, nullptr, 0, nullptr, 0, reinterpret_cast<const BYTE*>(kpszParity),
                                        static_cast<DWORD>(std::strlen(kpszParity)));
  SendToPrinter(pdevobj, kbbParity, PART_PARITY);
  return SendToPrinter(pdevobj, m_bbPerPageRecord, PART_PER_PAGE);
}

void WatermarkVerticalFeature::OnEndSetup(PDEVOBJ pdevobj) {
  // Sent only once written: a macro that comes after the setup is still
  // defined when it comes.
  if (m_fDefinitionSent) return;
  m_fDefinitionSent = SendToPrinter(pdevobj, m_bbDefinitionRecord, PART_DEFINITION);
}

void WatermarkVerticalFeature::OnEndPageSetup(PDEVOBJ pdevobj, XOemPdev* poPdev) {
  OnEndSetup(pdevobj);
  m_fPageSetupReached = true;
  DoWatermark(pdevobj, poPdev, true);
}

void WatermarkVerticalFeature::OnEndDocument(PDEVOBJ pdevobj) {
  SendToPrinter(pdevobj, m_bbPerPageRecord, PART_CLOSING);
  m_fDefinitionSent = false;
  m_fPageSetupReached = false;
}
