#pragma once
// The modal about box: a picture area (coloured bands and a small picture,
// or one full-size picture), the title, version and further lines drawn in
// white over it, and a link button that opens an address through the shell.
// The caller fills the parameters record; the box reads no settings.
#include <memory>
#include <vector>

#include "CXString.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class UIColorControl;
class UIDrawTextControl;
class UIImageControl;
class UIServices;
struct _IMAGELIST;

struct _AboutBoxParameters {
  CXString title;                   // 20 points, its lower edge at 77 dialog units
  CXString version;                 // 11 points, below the title
  std::vector<CXString>* lines = nullptr;  // 9 points, above the title, the last ending at 32
  int layout = 0;                   // 0: bands and the small picture; 1, 3: a full-size picture; 2: both
  CXString link;                    // blank hides the link button
  bool closeOnAnyCommand = false;   // a command of any other control ends the box
};

class PANELKIT_API AboutBox {
 public:
  explicit AboutBox(HWND hwndOwner);
  ~AboutBox();
  AboutBox(const AboutBox&) = delete;
  AboutBox& operator=(const AboutBox&) = delete;

  // Modal on the calling thread; a dialog that cannot be made returns at once.
  void Display(_AboutBoxParameters* pParameters);
  static INT_PTR AboutBoxDlgProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  int AboutBoxDlgHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  static constexpr int kiTemplateId = 113;
  static constexpr int kiLinkButtonId = 1025;

 protected:
  void DeleteControls();

 private:
  void initDialog(HWND hwnd);
  UIDrawTextControl* addTextLine(HWND hwnd, int& riNextId, const CXString& krcsText, int iPoints);

  HWND m_hwndOwner;
  UIImageControl* m_pPicture = nullptr;
  UIColorControl* m_pUpperBand = nullptr;
  UIColorControl* m_pLowerBand = nullptr;
  UIImageControl* m_pFullPicture = nullptr;  // layout 2's first picture, also owned
  std::vector<UIDrawTextControl*> m_vpTextControls;
  std::unique_ptr<UIServices> m_apServices;
  HFONT m_hDialogFont = nullptr;
  _AboutBoxParameters* m_pParameters = nullptr;
  _IMAGELIST* m_hImageList = nullptr;
};
