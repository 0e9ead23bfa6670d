/*
 * Wraps an HRESULT and turns it into text on request. The text comes from the system's message
 * table or, failing that, from a made-up form, and is then kept in the object.
 */
#include "_com_error.h"

#include "MessageText.h"
#include "OrdanUtilities.h"

_com_error::_com_error(HRESULT hr) : m_hr(hr) {}

_com_error::_com_error(const _com_error& other) = default;

_com_error& _com_error::operator=(const _com_error& other) = default;

_com_error::~_com_error() = default;

HRESULT _com_error::Error() const { return m_hr; }

LPCWSTR _com_error::ErrorMessage() const {
  // Text once made is reused, so a pointer returned earlier stays valid.
  if (!m_sMessage.empty()) return m_sMessage.c_str();
  const DWORD dwCode = static_cast<DWORD>(m_hr);
  LPWSTR pszSystemText = nullptr;
  // With the allocate flag the system stores its own buffer's address through the cast argument,
  // and LocalFree must release it.
  const DWORD cch = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, dwCode, 0, reinterpret_cast<LPWSTR>(&pszSystemText), 0, nullptr);
  if (cch != 0 && pszSystemText != nullptr) {
    size_t n = cch;
    // Takes off one CR LF or a lone LF.
    if (n > 0 && pszSystemText[n - 1] == u'\n') {
      --n;
      if (n > 0 && pszSystemText[n - 1] == u'\r') --n;
    }
    m_sMessage.assign(pszSystemText, n);
  }
  if (pszSystemText != nullptr) LocalFree(pszSystemText);
  // Reached when the system has no text. 0x80040203 gives 0x0203 - 0x200, so "IDispatch error #3".
  if (m_sMessage.empty()) {
    const CXString csText =
        dwCode >= 0x80040201u && dwCode <= 0x8004FFFFu
            ? OrdanUtilities::formatString(u"IDispatch error #%d", static_cast<int>((dwCode & 0xFFFFu) - 0x200u))
            : OrdanUtilities::formatString(u"Unknown error 0x%0lX", dwCode);
    m_sMessage.assign(csText.GetLpcwstr(), static_cast<size_t>(csText.GetLength()));
  }
  return m_sMessage.c_str();
}

LPCWSTR _com_error::Source() const { return nullptr; }

LPCWSTR _com_error::Description() const { return nullptr; }
