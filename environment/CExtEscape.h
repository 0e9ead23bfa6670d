#pragma once
// Raw printer-language bytes for a printer device context, collected into
// one block and handed to the driver with the PASSTHROUGH escape when the
// block is full, on FlushBuffer and at destruction, so that many small
// writes cost few escape calls. Block layout: a 16-bit little-endian count
// n (at most 65533), then n bytes. A failing escape is not reported.
#include <vector>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

struct HDC__;
typedef HDC__* HDC;

class TOOLBASE_API CExtEscape {
 public:
  explicit CExtEscape(HDC hdc);
  // Sends what is buffered (when a device context is set).
  virtual ~CExtEscape();
  CExtEscape(const CExtEscape&) = delete;
  CExtEscape& operator=(const CExtEscape&) = delete;

  // Buffered bytes stay and go to the new context.
  void SetHDC(HDC hdc) { m_hdc = hdc; }
  // False (nothing taken) without bytes or device context; a count of 0 is true.
  bool SendBlockToBuffer(const BYTE* pbData, DWORD cbData);
  bool SendString(const char* pszText);
  // printf formatting; false, nothing sent, for a formatting error or a
  // result above 16 MiB.
  bool SendFormattedString(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
  void FlushBuffer();

  static constexpr LONG klBlockData = 65533;

 private:
  void SendBlock();

  HDC m_hdc;
  LONG m_lFree;
  bool m_fHasData;
  BYTE* m_pbWrite;
  std::vector<BYTE> m_vBlock;
};
