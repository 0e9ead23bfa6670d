#include "GDIPlusWrapper.h"

#include "GdiPlus.h"

GDIPlusWrapper::GDIPlusWrapper() {
  Gdiplus::GdiplusStartupInput oInput;
  m_iStatus = Gdiplus::GdiplusStartup(&m_uToken, &oInput, nullptr);
}

GDIPlusWrapper::~GDIPlusWrapper() {
  if (m_uToken != 0) Gdiplus::GdiplusShutdown(m_uToken);
  m_uToken = 0;
  m_iStatus = Gdiplus::GdiplusNotInitialized;
}
