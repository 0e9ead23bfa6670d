#pragma once
// Window utilities the monitor's windows share: the about box of the
// tracker window's help menu.
#include <vector>

#include "CXString.h"
#include "UiTypes.h"

class ProductData;
struct _AboutBoxParameters;

// The about box parameters for the printer's brand: layout 1 for company
// 8726, 0 for 8725, 8727 and 8728; false (no box) for any other company.
bool MakeTrackerAboutBoxParameters(const CXString& krcsModelName, ProductData& roProductData,
                                   _AboutBoxParameters& rParameters, std::vector<CXString>& rvLines);
// Shows the about box for the tracker window; nothing for an unknown brand.
void ShowTrackerAboutBox(const CXString& krcsModelName, ProductData& roProductData, HWND hwndTracker);

// The program's version text.
extern const char16_t kszTrackwellVersion[];
