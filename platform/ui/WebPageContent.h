#pragma once
// What the browser stand-in shows of a page: the page's bytes from a file,
// a module resource ("res://") or a loopback web server, reduced to its
// readable text or, for a page with script, what the headless browser makes
// of it, and the window that draws it.
#include <memory>
#include <string>

#include "PlatformUiExport.h"
#include "UiTypes.h"

class GdiSurface;

namespace plat::webpage {

// The bytes of the page at the address, or false when the stand-in does
// not fetch it: a Windows path or "file:" address of an existing file;
// "res://<module>/[<type>/]<name>" (type 23, an HTML resource, by default;
// "#n" names a number); "http:" or "https:" on a loopback host only, with
// the certificate checked against the trusted file (below) or the system's.
PLATUI_API bool Fetch(const std::u16string& krstrAddress, std::string& rstrBytes);

// The readable text of the bytes: UTF-8 or UTF-16 (by its mark); markup
// gives its text with blocks on lines of their own, entities decoded,
// script, style and head left out. Bytes without markup are plain text.
std::u16string PageText(const std::string& krstrBytes);

// What a page window shows: the page's text and, when a browser drew the
// page, its picture (drawn in place of the text).
struct ShownPage {
  std::u16string strText;
  std::shared_ptr<GdiSurface> spPicture;
};

// The page as a browser shows it. Without script, or when the machine has
// no headless browser (ORDAN_HEADLESS_BROWSER names one; empty: none), its
// readable text. With script, the headless browser runs it: the text is
// that of the DOM the script leaves and the picture the browser's, cx by cy
// (none when either is 0). "res://" pictures of the page load from copies
// of the resources.
PLATUI_API ShownPage ShowAsBrowser(const std::u16string& krstrAddress, const std::string& krstrBytes, int cx, int cy);

// The machine's headless browser the pages are shown with (the one
// ORDAN_HEADLESS_BROWSER names, else Chromium's when installed); empty for
// none, with why in *pstrWhyNone when given.
PLATUI_API std::string HeadlessBrowserPath(std::string* pstrWhyNone = nullptr);

// The DOM the machine's headless browser leaves of the page at the address
// ("file://..."), as its --dump-dom prints it; empty without a browser. One
// browser of the process serves the pages of ShowAsBrowser and this.
PLATUI_API std::string HeadlessDom(const std::string& krstrUrl);

// A child window that draws its page text on white, in the text's lines.
HWND CreatePageWindow(HWND hwndParent, const RECT& krc);
void SetPageText(HWND hwnd, const std::u16string& krstrText);
void SetPage(HWND hwnd, const ShownPage& kro);
// The window's page forgotten (its browser leaves it, or it is destroyed).
void ForgetPage(HWND hwnd);
// The text a page window draws (empty for any other window).
std::u16string GetPageText(HWND hwnd);

void TrustCertificateFile(const std::string& krstrPemFile);

}  // namespace plat::webpage
