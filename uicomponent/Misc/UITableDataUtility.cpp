/*
 * Saves and restores list view column widths as one text value in the per-user store, so both
 * methods must be given the same value name and subkey.
 */
#include "UITableDataUtility.h"

#include <exception>

#include "ListViewBase.h"
#include "OrdanAssert.h"
#include "User.h"

void UITableDataUtility::SaveColumnData(CXString& rcsValueName, ListViewBase* pListView, CXString csSubKey) {
  try {
    CXString csData;
    if (pListView != nullptr) {
      const int kiColumns = pListView->getColumnCount();
      for (int i = 0; i < kiColumns; ++i) csData += CXString::FormatString(u"%d ", pListView->listViewGetColumnWidth(i));
    }
    // Each width was written with a space after it; widths 120 and 80 become "120 80", with no
    // separator left at the end for Tokenize.
    csData.TrimRight();
    User oUser(CXString(u"PrinterDriver"));
    oUser.StoreUserDataStringInRegistry(csSubKey, rcsValueName, false, csData, true);
  } catch (...) {
    X_ASSERT(false,
             u"UITableDataUtility::SaveColumnData() encountered an exception, likely due to registry access issues.  "
             u"This will be caught, but the functionality may fail");
  }
}

std::vector<CXString> UITableDataUtility::LoadColumnData(CXString& rcsValueName, CXString csSubKey) {
  User oUser(CXString(u"PrinterDriver"));
  const CXString kcsData = oUser.GetUserDataStringFromRegistry(csSubKey, rcsValueName, CXString(), true);
  // Saving a null list view also ends here, as no widths.
  if (kcsData.IsEmpty()) return {};
  return kcsData.Tokenize(u' ');
}
