/*
 * Builds and copies one zeroed byte block that holds a public DEVMODEW followed by the core
 * driver's and the plug-ins' private bytes. The constructor fills in the public fields and then
 * the core part's size word; later changes go through bounds-checked word access or through
 * dmDriverExtra. Neither alters the block's real size.
 */
#include "CoreDriverDevmode.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Writes no terminator: the field must already be zero, and the last of its CCHFORMNAME units is
// left alone.
void CoreDevmodeName(WCHAR* pszField, const char16_t* pszText) {
  for (size_t i = 0; pszText[i] != 0 && i + 1 < CCHFORMNAME; ++i) pszField[i] = pszText[i];
}

}  // namespace

CoreDriverDevmode::CoreDriverDevmode(CoreDriverKind eKind, WORD cbCorePart, WORD cbPluginPart)
    : m_eKind(eKind),
      m_cbCorePart(cbCorePart),
      m_cbTotal(sizeof(DEVMODEW) + size_t(cbCorePart) + cbPluginPart),
      m_pBytes(new BYTE[m_cbTotal]()) {
  DEVMODEW* pDm = Get();
  CoreDevmodeName(pDm->dmDeviceName, u"Core Driver Printer");
  pDm->dmSpecVersion = 0x0401;
  pDm->dmDriverVersion = 0x0600;
  pDm->dmSize = WORD(sizeof(DEVMODEW));
  // Two WORD sizes can add up to more than the field holds: 60000 + 10000 is recorded as 65535,
  // while m_cbTotal keeps the full sum.
  pDm->dmDriverExtra = WORD(std::min<size_t>(size_t(cbCorePart) + cbPluginPart, 0xFFFF));
  pDm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE | DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY |
                  DM_COLOR | DM_DUPLEX | DM_YRESOLUTION | DM_TTOPTION | DM_COLLATE | DM_FORMNAME | DM_ICMMETHOD |
                  DM_ICMINTENT;
  pDm->dmOrientation = 1;
  pDm->dmPaperSize = 9;
  pDm->dmScale = 100;
  pDm->dmCopies = 1;
  pDm->dmDefaultSource = 15;
  pDm->dmPrintQuality = 600;
  pDm->dmColor = 2;
  pDm->dmDuplex = 1;
  pDm->dmYResolution = 600;
  pDm->dmTTOption = 3;
  pDm->dmCollate = 1;
  CoreDevmodeName(pDm->dmFormName, u"A4");
  pDm->dmICMMethod = 4;
  pDm->dmICMIntent = 2;
  SetCoreWord(SizeWordPosition(eKind), cbCorePart);
}

CoreDriverDevmode::CoreDriverDevmode(const CoreDriverDevmode& kro)
    : m_eKind(kro.m_eKind),
      m_cbCorePart(kro.m_cbCorePart),
      m_cbTotal(kro.m_cbTotal),
      m_pBytes(new BYTE[kro.m_cbTotal]) {
  std::memcpy(m_pBytes.get(), kro.m_pBytes.get(), m_cbTotal);
}

CoreDriverDevmode& CoreDriverDevmode::operator=(const CoreDriverDevmode& kro) {
  if (this == &kro) return *this;
  // Allocated before any member changes, so a failed allocation leaves the object as it was.
  std::unique_ptr<BYTE[]> pBytes(new BYTE[kro.m_cbTotal]);
  std::memcpy(pBytes.get(), kro.m_pBytes.get(), kro.m_cbTotal);
  m_eKind = kro.m_eKind;
  m_cbCorePart = kro.m_cbCorePart;
  m_cbTotal = kro.m_cbTotal;
  m_pBytes = std::move(pBytes);
  return *this;
}

CoreDriverDevmode::~CoreDriverDevmode() = default;

void CoreDriverDevmode::SetCoreWord(size_t position, WORD wValue) {
  // Both bytes must fit: position 114 needs a part of at least 116 bytes; with 115 nothing is
  // written.
  if (position + 2 > m_cbCorePart) return;
  CorePart()[position] = BYTE(wValue & 0xFF);
  CorePart()[position + 1] = BYTE(wValue >> 8);
}

WORD CoreDriverDevmode::CoreWord(size_t position) const {
  if (position + 2 > m_cbCorePart) return 0;
  const BYTE* pCore = m_pBytes.get() + sizeof(DEVMODEW);
  return WORD(pCore[position] | (pCore[position + 1] << 8));
}

void CoreDriverDevmode::SetDriverExtra(WORD cbDriverExtra) {
  Get()->dmDriverExtra = std::min<WORD>(cbDriverExtra, WORD(m_cbTotal - sizeof(DEVMODEW)));
}
