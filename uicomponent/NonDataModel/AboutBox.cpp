/*
 * Shows a modal about box and builds its contents in code on top of a dialog template. Display
 * starts the dialog and passes the object along; the static procedure stores that pointer in the
 * window and forwards messages to the handler, which builds the controls on WM_INITDIALOG.
 * Positions are in dialog units, and text is placed by its measured height. The caller's parameter
 * record is read both while building and on later commands, so it has to outlive the dialog.
 */
#include "AboutBox.h"

#include "DialogConversion.h"
#include "GdiDeviceCaps.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "PlatformArithmetic.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "TextResourceLoader.h"
#include "UIColorControl.h"
#include "UIDrawTextControl.h"
#include "UIImageControl.h"
#include "UIServices.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiImageLists.h"
#include "UiMenus.h"
#include "UiPainting.h"
#include "UiShell.h"

namespace {

// A COLORREF holds blue, green and red from the high byte to the low one, so 0x0049CF is red CF,
// green 49 and blue 00.
constexpr COLORREF kcrAboutUpperBand = 0x0049CF;
constexpr COLORREF kcrAboutLayout2Band = 0xC56F1A;
constexpr COLORREF kcrAboutWhite = 0xFFFFFF;
constexpr UINT kuAboutCaptionText = 3225;
constexpr int kiAboutSmallPicture = 12128;
constexpr int kiAboutFullPicture1 = 11528;
constexpr int kiAboutFullPicture3 = 12121;
constexpr int kiAboutLinkIcon = 452;

// Looks up the module by the address of a function in it, so the template, pictures and icon are
// loaded from the binary that holds this code, even when that is a DLL and not the program.
HINSTANCE AboutBoxModule() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&AboutBox::AboutBoxDlgProcedure)));
}

}  // namespace

AboutBox::AboutBox(HWND hwndOwner) : m_hwndOwner(hwndOwner), m_apServices(std::make_unique<UIServices>()) {}

// The body frees the controls before the members go, so m_apServices, which the controls were
// given, is still alive here. Pointers that a layout never set are null, and deleting null does
// nothing.
AboutBox::~AboutBox() {
  DeleteControls();
  delete m_pFullPicture;
  delete m_pUpperBand;
  delete m_pLowerBand;
  for (UIDrawTextControl* p : m_vpTextControls) delete p;
  m_vpTextControls.clear();
  if (m_hImageList != nullptr) ImageList_Destroy(m_hImageList);
}

// Frees m_pPicture only; bands, texts and the full picture stay until the destructor. The pointer
// is reset because Display and the destructor both call this.
void AboutBox::DeleteControls() {
  delete m_pPicture;
  m_pPicture = nullptr;
}

void AboutBox::Display(_AboutBoxParameters* pParameters) {
  // Only the pointer is kept, and the link is read again when its button is pressed.
  m_pParameters = pParameters;
  HINSTANCE hModule = AboutBoxModule();
  // The right-to-left mirroring of the whole dialog comes with its
  // WM_INITDIALOG (the in-memory template copy of the platform is not here).
  DialogBoxParamW(hModule, MAKEINTRESOURCEW(kiTemplateId), m_hwndOwner, &AboutBoxDlgProcedure,
                  reinterpret_cast<LPARAM>(this));
  DeleteControls();
}

INT_PTR AboutBox::AboutBoxDlgProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Must come before the read below. Messages that arrive ahead of WM_INITDIALOG find no pointer
  // and get 0, which leaves them to the default handling.
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
  auto* pThis = reinterpret_cast<AboutBox*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return pThis != nullptr ? pThis->AboutBoxDlgHandler(hwnd, uMsg, wParam, lParam) : 0;
}

// Creates one text control and takes the next id through the reference, so successive calls get
// successive ids. m_vpTextControls owns the control, and the returned pointer is for placing it.
// Its position and height are provisional until the caller has measured the text.
UIDrawTextControl* AboutBox::addTextLine(HWND hwnd, int& riNextId, const CXString& krcsText, int iPoints) {
  HDC hdc = GetDC(hwnd);
  LOGFONTW lf{};
  const char16_t kszFace[] = u"Arial";
  // The count includes the closing zero of the name.
  for (size_t i = 0; i < sizeof(kszFace) / sizeof(kszFace[0]); ++i) lf.lfFaceName[i] = kszFace[i];
  lf.lfWeight = 400;
  // Points become pixels at 72 points to the inch: 20 points at 96 dpi give 27. The minus sign
  // asks for character height instead of cell height. Without a device context 96 dpi is assumed.
  lf.lfHeight = -MulDiv(iPoints, hdc != nullptr ? GetDeviceCaps(hdc, LOGPIXELSY) : 96, 72);
  if (hdc != nullptr) ReleaseDC(hwnd, hdc);
  auto* p = new UIDrawTextControl(hwnd, riNextId++, *m_apServices, nullptr, POINT{14, 0}, SIZE{306, 330}, lf);
  m_vpTextControls.push_back(p);
  p->m_csText = krcsText;
  p->m_crText = kcrAboutWhite;
  // Lets the band or picture behind the text show through.
  p->m_iBackgroundMode = TRANSPARENT;
  p->m_fSingleLine = false;
  return p;
}

void AboutBox::initDialog(HWND hwnd) {
  SetWindowTextW(hwnd, static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(kuAboutCaptionText)));
  // The font belongs to the dialog and is only borrowed for the controls.
  m_hDialogFont = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  if (TextResourceLoader::IsRightToLeftLanguage())
    SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYOUTRTL));

  // Centred in the owner's client area.
  RECT rcOwner{}, rcDialog{};
  HWND hwndParent = GetParent(hwnd);
  GetClientRect(hwndParent, &rcOwner);
  GetWindowRect(hwnd, &rcDialog);
  // An owner area of 800 by 600 and a dialog of 500 by 300 give (150, 150).
  POINT pt{((rcOwner.right - rcOwner.left) - (rcDialog.right - rcDialog.left)) / 2,
           ((rcOwner.bottom - rcOwner.top) - (rcDialog.bottom - rcDialog.top)) / 2};
  // The point is relative to the owner's client area. That suits a child window, but a top-level
  // one is positioned in screen coordinates.
  if ((static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & WS_CHILD) == 0 && hwndParent != nullptr)
    ClientToScreen(hwndParent, &pt);
  SetWindowPos(hwnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

  DialogConversion* pConversion = m_apServices->getDialogConversion();
  // Has to precede the conversion below, which works with this dialog's units. The small picture
  // is the one size given in pixels.
  pConversion->initDialogConversions(hwnd);
  const SIZE kSmallPicture = pConversion->pixelsToDialogUnits(SIZE{134, 60});
  HINSTANCE hModule = AboutBoxModule();

  auto band = [&](int iId, POINT pt, SIZE size, COLORREF cr) {
    auto* p = new UIColorControl(hwnd, iId, *m_apServices, m_hDialogFont, pt, size);
    p->m_crColor = cr;
    // The colour is set after the window exists, so a repaint is asked for.
    if (p->getHwnd() != nullptr) InvalidateRect(p->getHwnd(), nullptr, TRUE);
    return p;
  };
  auto picture = [&](int iId, POINT pt, SIZE size) {
    return new UIImageControl(hwnd, iId, *m_apServices, m_hDialogFont, pt, size, true, true, true);
  };
  // The first free id for layouts that create just the picture with id 100. Layouts 0 and 2 use
  // more ids and raise it, to 103 and 104, so that the text controls do not share one.
  int iNextId = 101;
  if (m_pParameters->layout == 0) {
    m_pUpperBand = band(100, POINT{0, 0}, SIZE{330, 256}, kcrAboutUpperBand);
    m_pLowerBand = band(101, POINT{0, 161}, SIZE{330, 38}, kcrAboutWhite);
    m_pPicture = picture(102, POINT{242, 163}, kSmallPicture);
    m_pPicture->setImage(hModule, IMAGE_TYPE_GIF, MAKEINTRESOURCEW(kiAboutSmallPicture));
    iNextId = 103;
  } else {
    m_pPicture = picture(100, POINT{0, 0}, SIZE{330, 196});
    if (m_pParameters->layout == 1) {
      m_pPicture->setImage(hModule, IMAGE_TYPE_GIF, MAKEINTRESOURCEW(kiAboutFullPicture1));
    } else if (m_pParameters->layout == 2) {
      m_pUpperBand = band(101, POINT{0, 0}, SIZE{330, 256}, kcrAboutLayout2Band);
      m_pLowerBand = band(102, POINT{0, 161}, SIZE{330, 38}, kcrAboutWhite);
      // The first picture is handed over before m_pPicture is replaced; otherwise nothing would
      // hold its pointer for the destructor.
      m_pFullPicture = m_pPicture;
      m_pPicture = picture(103, POINT{242, 163}, kSmallPicture);
      m_pPicture->setImage(hModule, IMAGE_TYPE_GIF, MAKEINTRESOURCEW(kiAboutSmallPicture));
      iNextId = 104;
    } else if (m_pParameters->layout == 3) {
      m_pPicture->setImage(hModule, IMAGE_TYPE_GIF, MAKEINTRESOURCEW(kiAboutFullPicture3));
    }
  }

  // The height is measured and set first, because fnTop derives the top edge from it.
  auto place = [&](UIDrawTextControl* p, auto fnTop) {
    const int kiHeight = p->measureTextHeight();
    p->setSize(SIZE{306, kiHeight}, false);
    p->setLocation(POINT{14, fnTop(kiHeight)}, false);
  };
  // A title 20 units high starts at 57, so a longer title grows upwards.
  place(addTextLine(hwnd, iNextId, m_pParameters->title, 20), [](int h) { return 77 - h; });
  if (m_pParameters->lines != nullptr) {
    std::vector<UIDrawTextControl*> vLines;
    // Created in reading order for the ids, then placed from the last line up, since each top
    // depends on the lines below it.
    for (const CXString& krcs : *m_pParameters->lines) vLines.push_back(addTextLine(hwnd, iNextId, krcs, 9));
    int iTop = 32;
    for (auto it = vLines.rbegin(); it != vLines.rend(); ++it) {
      place(*it, [&](int h) {
        // Two lines of 8 units: the last gets top 24 and the first gets 16.
        iTop -= h;
        return iTop;
      });
    }
  }
  // The gap below the title grows with the text: a height of 10 puts the top at 88.
  place(addTextLine(hwnd, iNextId, m_pParameters->version, 11), [](int h) { return 78 + h; });

  HWND hwndLink = GetDlgItem(hwnd, kiLinkButtonId);
  if (m_pParameters->link.IsBlank()) {
    ShowWindow(hwndLink, SW_HIDE);
  } else {
    // The list stays in the object, because the button draws from it for as long as the dialog is
    // open.
    if (m_hImageList == nullptr) m_hImageList = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0);
    HICON hIcon = static_cast<HICON>(
        LoadImageW(hModule, MAKEINTRESOURCEW(kiAboutLinkIcon), IMAGE_ICON, 0, 0, LR_SHARED | LR_LOADTRANSPARENT));
    // The image list takes a copy. The icon itself was loaded as shared, so it must not be
    // destroyed here.
    if (hIcon != nullptr) ImageList_AddIcon(m_hImageList, hIcon);
    BUTTON_IMAGELIST oList{m_hImageList, RECT{3, 3, 3, 3}, BUTTON_IMAGELIST_ALIGN_CENTER};
    SendMessageW(hwndLink, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&oList));
  }
}

int AboutBox::AboutBoxDlgHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM) {
  switch (uMsg) {
    case WM_INITDIALOG:
      initDialog(hwnd);
      // Zero tells the dialog manager not to set the default focus.
      return 0;
    case WM_COMMAND: {
      const int kiId = LOWORD(wParam);
      if (kiId == IDCANCEL) {
        // Only code 0, a click or the Esc key, ends the box. Other notifications with this id stop
        // here and do not reach the closeOnAnyCommand branch.
        if (HIWORD(wParam) == 0) EndDialog(hwnd, IDCANCEL);
      } else if (kiId == kiLinkButtonId) {
        // With a blank link the button is hidden, yet a command with its id still ends the box.
        // With a link the address is opened and the box stays.
        if (m_pParameters->link.IsBlank())
          EndDialog(hwnd, IDCANCEL);
        else
          ShellExecuteW(nullptr, u"open", static_cast<LPCWSTR>(m_pParameters->link), nullptr, nullptr, SW_SHOWNORMAL);
      } else if (m_pParameters->closeOnAnyCommand) {
        EndDialog(hwnd, IDCANCEL);
      }
      return 0;
    }
    case WM_CLOSE:
    case WM_MOUSEACTIVATE:
      // A mouse press that would activate the box ends it just as closing does.
      EndDialog(hwnd, IDCANCEL);
      return 0;
    default:
      return 0;
  }
}
