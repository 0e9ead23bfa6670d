// Checking and rewriting short texts: e-mail addresses, URI components and
// names that become file and registry key names.
#include "CodePages.h"
#include "OrdanUtilities.h"
#include "WideString.h"

namespace {

// The specials of the address rules.
bool IsSpecial(WCHAR c) {
  // The dot is left out because the address check treats it separately, and the blank because
  // IsPrintable already refuses it.
  switch (c) {
    case u'(':
    case u')':
    case u'<':
    case u'>':
    case u'@':
    case u',':
    case u';':
    case u':':
    case u'\\':
    case u'"':
    case u'[':
    case u']':
      return true;
    default:
      return false;
  }
}

// Blanks, control characters and everything beyond ASCII fail, so an address with an accented
// letter is refused.
bool IsPrintable(WCHAR c) { return c >= 0x21 && c <= 0x7E; }

// Takes an unsigned byte so that UTF-8 bytes from 0x80 up compare as large values and get escaped.
// '=' passes unescaped, while '/', '&' and '+' do not.
bool IsUnreservedInUri(BYTE b) {
  return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '~' || b == '-' ||
         b == '.' || b == '=' || b == '_';
}

}  // namespace

namespace OrdanUtilities {

bool IsEmailAddressValid(LPCWSTR pszText) {
  if (pszText == nullptr || pszText[0] == 0) return false;
  size_t i = 0;
  bool fAtFound = false;
  WCHAR wcLastOfLocalPart = 0;
  while (pszText[i] != 0 && !fAtFound) {
    const WCHAR c = pszText[i];
    // A quote in any other position falls through to the last branch and is refused as a special,
    // as in ab"c"@d.e.
    if (c == u'"' && (i == 0 || pszText[i - 1] == u'.' || pszText[i - 1] == u'"')) {
      ++i;
      for (;;) {
        const WCHAR q = pszText[i];
        if (q == 0) return false;
        if (q == u'\\' && pszText[i + 1] == u' ') {
          i += 2;
        } else if (q == u'"') {
          ++i;
          break;
        } else {
          // A backslash before anything but a blank is taken; the character
          // after it is checked like any other.
          if (!IsPrintable(q)) return false;
          ++i;
        }
      }
      wcLastOfLocalPart = u'"';
      if (pszText[i] == u'@') {
        fAtFound = true;
      } else if (pszText[i] == u'.') {
        wcLastOfLocalPart = u'.';
      } else {
        return false;
      }
      ++i;
    } else if (c == u'@') {
      fAtFound = true;
      ++i;
    } else {
      if (!IsPrintable(c) || IsSpecial(c)) return false;
      wcLastOfLocalPart = c;
      ++i;
    }
  }
  if (!fAtFound) return false;
  // Zero means that nothing stood before the '@'.
  if (wcLastOfLocalPart == 0 || wcLastOfLocalPart == u'.') return false;

  const size_t iDomain = i;
  if (pszText[iDomain] == 0) return false;
  int iDots = 0;
  for (; pszText[i] != 0; ++i) {
    const WCHAR c = pszText[i];
    if (c == u'.') {
      // Refuses an empty label, as in a@.b or a@b..c. The first test also keeps i - 1 from
      // reaching back to the '@'.
      if (i == iDomain || pszText[i - 1] == u'.') return false;
      ++iDots;
    } else if (!IsPrintable(c) || IsSpecial(c)) {
      return false;
    }
  }
  return iDots > 0;
}

bool IsEmailAddressValid(const CXString& krcsText) { return IsEmailAddressValid(krcsText.GetLpcwstr()); }

// Escapes the UTF-8 bytes, not the UTF-16 units: "é b" becomes "%C3%A9%20b". The argument is only
// read. A failed conversion answers an empty string, the same as empty input.
CXString EncodeURI(CXString& rcsText) {
  const LPCWSTR pszText = rcsText.GetLpcwstr();
  // With length -1 the count includes the terminator, so empty text needs one byte and a result of
  // zero or less can only be a failure. The loop below stops at that terminator.
  const int cbNeeded = WideCharToMultiByte(CP_UTF8, 0, pszText, -1, nullptr, 0, nullptr, nullptr);
  if (cbNeeded <= 0) return CXString();
  std::vector<char> vUtf8(static_cast<size_t>(cbNeeded));
  if (WideCharToMultiByte(CP_UTF8, 0, pszText, -1, vUtf8.data(), cbNeeded, nullptr, nullptr) != cbNeeded)
    return CXString();
  static const WCHAR kawcHex[] = u"0123456789ABCDEF";
  CXString csResult;
  for (const char ch : vUtf8) {
    const BYTE b = static_cast<BYTE>(ch);
    if (b == 0) break;
    if (IsUnreservedInUri(b)) {
      csResult += static_cast<WCHAR>(b);
    } else {
      csResult += u'%';
      csResult += kawcHex[b >> 4];
      csResult += kawcHex[b & 0xF];
    }
  }
  return csResult;
}

void MakeStringCompatibleWithFilenameCompatible(CXString& rcsName) {
  if (rcsName.IsEmpty()) return;
  rcsName.TrimLeft();
  rcsName.TrimRight();
  // The characters a file name cannot hold, and the controls, in one pass.
  for (int i = 0; i < rcsName.GetLength(); ++i) {
    const WCHAR c = rcsName[i];
    if (c < 0x20 || c == u'\\' || c == u'/' || c == u':' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
        c == u'|')
      rcsName.SetAt(i, u'_');
  }
  // Has to follow the replacement above, so that neighbouring forbidden characters merge: "a<>b"
  // becomes "a__b" and then "a_b".
  rcsName.Replace(u"__", u"_");
  rcsName.Replace(u"  ", u" ");

  // "." and ".." would name the folder itself or its parent.
  if (CXString::CXStringEqualsWideString(rcsName, u".") || CXString::CXStringEqualsWideString(rcsName, u".."))
    rcsName.Replace(u'.', u'_');

  static const WCHAR* const kapszDevices3[] = {u"CON", u"PRN", u"AUX", u"NUL"};
  static const WCHAR* const kapszDevices4[] = {u"COM1", u"COM2", u"COM3", u"COM4", u"COM5", u"COM6",
                                               u"COM7", u"COM8", u"COM9", u"LPT1", u"LPT2", u"LPT3",
                                               u"LPT4", u"LPT5", u"LPT6", u"LPT7", u"LPT8", u"LPT9"};
  // The device check comes last because trimming can expose a reserved name: " con " becomes "con"
  // and then "con_port". Only whole names are compared, without regard to case.
  bool fDevice = false;
  if (rcsName.GetLength() == 3) {
    for (const WCHAR* psz : kapszDevices3) fDevice = fDevice || plat::u16icmp(rcsName, psz) == 0;
  } else if (rcsName.GetLength() == 4) {
    for (const WCHAR* psz : kapszDevices4) fDevice = fDevice || plat::u16icmp(rcsName, psz) == 0;
  }
  if (fDevice) rcsName += u"_port";
}

}  // namespace OrdanUtilities
