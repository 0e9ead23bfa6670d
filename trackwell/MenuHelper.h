#pragma once
// Window utilities the monitor's windows share: the about box of the
// tracker window's help menu.
#include <vector>

#include "CXString.h"
#include "UiTypes.h"

class ProductData;

// Items of the menus the tracker window and its pages build at run time.
class MenuHelper {
 public:
  // A string item with that id and state, by position; nothing for a null
  // menu; a failed insertion is reported and the menu stays as it was.
  static void InsertMenuItemW(HMENU hMenu, const CXString& krcsText, UINT uPosition, UINT uId, UINT uState);
  static void InsertSeparator(HMENU hMenu, UINT uPosition);
};
struct _AboutBoxParameters;

// The about box parameters for the printer's brand: layout 1 for company
// 8726, 0 for 8725, 8727 and 8728; false (no box) for any other company.
bool MakeTrackerAboutBoxParameters(const CXString& krcsModelName, int iCompanyName, _AboutBoxParameters& rParameters,
                                   std::vector<CXString>& rvLines);
// Shows the about box for the tracker window; a product that names no
// company shows the maker's.
void ShowTrackerAboutBox(const CXString& krcsModelName, ProductData& roProductData, HWND hwndTracker);

// The program's version text.
extern const char16_t kszTrackwellVersion[];
