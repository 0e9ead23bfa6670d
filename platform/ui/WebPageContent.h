#pragma once
// What the browser stand-in shows of a page: the page's bytes from a file,
// a module resource ("res://") or a loopback web server, reduced to its
// readable text (no script runs), and the window that draws that text.
#include <string>

#include "UiTypes.h"

namespace plat::webpage {

// The bytes of the page at the address, or false when the stand-in does
// not fetch it: a Windows path or "file:" address of an existing file;
// "res://<module>/[<type>/]<name>" (type 23, an HTML resource, by default;
// "#n" names a number); "http:" or "https:" on a loopback host only, with
// the certificate checked against the trusted file (below) or the system's.
bool Fetch(const std::u16string& krstrAddress, std::string& rstrBytes);

// The readable text of the bytes: UTF-8 or UTF-16 (by its mark); markup
// gives its text with blocks on lines of their own, entities decoded,
// script, style and head left out. Bytes without markup are plain text.
std::u16string PageText(const std::string& krstrBytes);

// A child window that draws its page text on white, in the text's lines.
HWND CreatePageWindow(HWND hwndParent, const RECT& krc);
void SetPageText(HWND hwnd, const std::u16string& krstrText);
// The window's page forgotten (its browser leaves it, or it is destroyed).
void ForgetPage(HWND hwnd);
// The text a page window draws (empty for any other window).
std::u16string GetPageText(HWND hwnd);

void TrustCertificateFile(const std::string& krstrPemFile);

}  // namespace plat::webpage
