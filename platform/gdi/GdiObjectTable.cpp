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
}

ULONG_PTR GdiObjectTable::NextHandle() {
  m_uLastHandle += 4;
  return m_uLastHandle;
}

HBITMAP GdiObjectTable::AddBitmap(Bitmap bitmap) {
  const ULONG_PTR uHandle = NextHandle();
  m_mapBitmaps.emplace(uHandle, std::move(bitmap));
  return reinterpret_cast<HBITMAP>(uHandle);
}

HDC GdiObjectTable::AddDeviceContext(DeviceContext context) {
  const ULONG_PTR uHandle = NextHandle();
  m_mapContexts.emplace(uHandle, std::move(context));
  return reinterpret_cast<HDC>(uHandle);
}

GdiObjectTable::Bitmap* GdiObjectTable::FindBitmap(HGDIOBJ h) {
  auto it = m_mapBitmaps.find(reinterpret_cast<ULONG_PTR>(h));
  return it == m_mapBitmaps.end() ? nullptr : &it->second;
}

GdiObjectTable::DeviceContext* GdiObjectTable::FindDeviceContext(HDC hdc) {
  auto it = m_mapContexts.find(reinterpret_cast<ULONG_PTR>(hdc));
  return it == m_mapContexts.end() ? nullptr : &it->second;
}

void GdiObjectTable::RemoveBitmap(HGDIOBJ h) { m_mapBitmaps.erase(reinterpret_cast<ULONG_PTR>(h)); }

void GdiObjectTable::RemoveDeviceContext(HDC hdc) { m_mapContexts.erase(reinterpret_cast<ULONG_PTR>(hdc)); }
