/*
 * Keeps bitmaps, fonts and device contexts in three maps keyed by handle, with one counter
 * numbering them all, so a handle found in one map is in neither of the others. A context holds
 * its selected font and the font of each saved state; the hold is a count on the font, taken when
 * the context is added and given back when it is removed. The methods take no lock themselves.
 */
#include "GdiObjectTable.h"

#include "GdiSurface.h"

GdiObjectTable& GdiObjectTable::Get() {
  static GdiObjectTable* s_pTable = new GdiObjectTable();  // outlives every static that may still draw
  return *s_pTable;
}

GdiObjectTable::GdiObjectTable() {
  Bitmap stock;
  stock.spSurface = GdiSurface::Create(1, 1, false);
  stock.fStock = true;
  m_hbmStock = AddBitmap(std::move(stock));
  LOGFONTW lfSystem{};
  lfSystem.lfHeight = 16;
  lfSystem.lfWeight = FW_BOLD;
  const char16_t kszSystem[] = u"System";
  // Copies 7 elements, the ending zero included.
  for (size_t i = 0; i < sizeof(kszSystem) / sizeof(kszSystem[0]); ++i) lfSystem.lfFaceName[i] = kszSystem[i];
  m_hfontStock = AddFont(lfSystem);
  // AddFont has no stock argument, so the flag is set on the stored entry.
  m_mapFonts[reinterpret_cast<ULONG_PTR>(m_hfontStock)].fStock = true;
}

ULONG_PTR GdiObjectTable::NextHandle() {
  // The first handle is 0x100004; steps of 4 keep the two low bits clear.
  m_uLastHandle += 4;
  return m_uLastHandle;
}

HBITMAP GdiObjectTable::AddBitmap(Bitmap bitmap) {
  const ULONG_PTR uHandle = NextHandle();
  m_mapBitmaps.emplace(uHandle, std::move(bitmap));
  return reinterpret_cast<HBITMAP>(uHandle);
}

HDC GdiObjectTable::AddDeviceContext(DeviceContext context) {
  if (context.hfontSelected == nullptr) context.hfontSelected = m_hfontStock;
  // A font handle that is not in the table stays in the context but takes no hold.
  if (Font* pFont = FindFont(context.hfontSelected)) ++pFont->cSelected;
  const ULONG_PTR uHandle = NextHandle();
  m_mapContexts.emplace(uHandle, std::move(context));
  return reinterpret_cast<HDC>(uHandle);
}

GdiObjectTable::Bitmap* GdiObjectTable::FindBitmap(HGDIOBJ h) {
  auto it = m_mapBitmaps.find(reinterpret_cast<ULONG_PTR>(h));
  return it == m_mapBitmaps.end() ? nullptr : &it->second;
}

HFONT GdiObjectTable::AddFont(const LOGFONTW& krlf) {
  const ULONG_PTR uHandle = NextHandle();
  Font font;
  font.lf = krlf;
  m_mapFonts.emplace(uHandle, font);
  return reinterpret_cast<HFONT>(uHandle);
}

GdiObjectTable::Font* GdiObjectTable::FindFont(HGDIOBJ h) {
  auto it = m_mapFonts.find(reinterpret_cast<ULONG_PTR>(h));
  return it == m_mapFonts.end() ? nullptr : &it->second;
}

GdiObjectTable::DeviceContext* GdiObjectTable::FindDeviceContext(HDC hdc) {
  auto it = m_mapContexts.find(reinterpret_cast<ULONG_PTR>(hdc));
  return it == m_mapContexts.end() ? nullptr : &it->second;
}

void GdiObjectTable::RemoveBitmap(HGDIOBJ h) { m_mapBitmaps.erase(reinterpret_cast<ULONG_PTR>(h)); }

void GdiObjectTable::RemoveDeviceContext(HDC hdc) {
  if (DeviceContext* pContext = FindDeviceContext(hdc)) {
    // The holds go back before the erase, which destroys the list of saved states.
    if (Font* pFont = FindFont(pContext->hfontSelected)) --pFont->cSelected;
    for (const GdiDcState& krSaved : pContext->vSavedStates)
      if (Font* pFont = FindFont(krSaved.hfont)) --pFont->cSelected;
  }
  m_mapContexts.erase(reinterpret_cast<ULONG_PTR>(hdc));
}

void GdiObjectTable::RemoveFont(HGDIOBJ h) { m_mapFonts.erase(reinterpret_cast<ULONG_PTR>(h)); }
