#include "CExtEscape.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Gdi.h"

namespace {

constexpr size_t kcbLargestFormatted = 16u << 20;

}  // namespace

CExtEscape::CExtEscape(HDC hdc)
    : m_hdc(hdc), m_lFree(klBlockData), m_fHasData(false), m_pbWrite(nullptr), m_vBlock(klBlockData + 2, 0) {
  m_pbWrite = m_vBlock.data() + 2;
}

CExtEscape::~CExtEscape() {
  if (m_fHasData && m_hdc != nullptr) SendBlock();
}

bool CExtEscape::SendBlockToBuffer(const BYTE* pbData, DWORD cbData) {
  if (pbData == nullptr || m_hdc == nullptr || m_vBlock.empty()) return false;
  while (cbData > 0) {
    const DWORD cbTake = std::min<DWORD>(static_cast<DWORD>(m_lFree), cbData);
    std::memcpy(m_pbWrite, pbData, cbTake);
    m_lFree -= static_cast<LONG>(cbTake);
    m_fHasData = true;
    pbData += cbTake;
    cbData -= cbTake;
    if (m_lFree == 0)
      SendBlock();
    else
      m_pbWrite += cbTake;
  }
  return true;
}

bool CExtEscape::SendString(const char* pszText) {
  if (pszText == nullptr) return false;
  return SendBlockToBuffer(reinterpret_cast<const BYTE*>(pszText), static_cast<DWORD>(std::strlen(pszText)));
}

bool CExtEscape::SendFormattedString(const char* pszFormat, ...) {
  if (pszFormat == nullptr) return false;
  va_list args;
  va_start(args, pszFormat);
  va_list argsCopy;
  va_copy(argsCopy, args);
  const int cch = std::vsnprintf(nullptr, 0, pszFormat, args);
  va_end(args);
  if (cch < 0 || static_cast<size_t>(cch) > kcbLargestFormatted) {
    va_end(argsCopy);
    return false;
  }
  std::vector<char> v(static_cast<size_t>(cch) + 1);
  const int cchWritten = std::vsnprintf(v.data(), v.size(), pszFormat, argsCopy);
  va_end(argsCopy);
  if (cchWritten != cch) return false;
  return SendBlockToBuffer(reinterpret_cast<const BYTE*>(v.data()), static_cast<DWORD>(cch));
}

void CExtEscape::FlushBuffer() { SendBlock(); }

void CExtEscape::SendBlock() {
  if (m_lFree == klBlockData) return;
  const DWORD n = static_cast<DWORD>(klBlockData - m_lFree);
  m_vBlock[0] = static_cast<BYTE>(n & 0xFF);
  m_vBlock[1] = static_cast<BYTE>(n >> 8);
  Escape(m_hdc, PASSTHROUGH, 0, reinterpret_cast<LPCSTR>(m_vBlock.data()), nullptr);
  m_pbWrite = m_vBlock.data() + 2;
  m_lFree = klBlockData;
  m_fHasData = false;
}
