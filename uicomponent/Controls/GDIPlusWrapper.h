#pragma once
// One GDI+ session: started by the constructor, shut down by the destructor.
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class PANELKIT_API GDIPlusWrapper {
 public:
  GDIPlusWrapper();
  virtual ~GDIPlusWrapper();
  GDIPlusWrapper(const GDIPlusWrapper&) = delete;
  GDIPlusWrapper& operator=(const GDIPlusWrapper&) = delete;
  // Gdiplus::Status; 18 (not initialised) before start and after shutdown.
  int GetGDIPlusStartStatus() const { return m_iStatus; }

 private:
  ULONG_PTR m_uToken = 0;
  int m_iStatus = 18;
};
