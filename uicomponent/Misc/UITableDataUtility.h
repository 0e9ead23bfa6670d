#pragma once
// The column widths a user gave a list view, kept per user and printer: one
// string value of the driver's per-user store ("PrinterDriver"), the widths
// in column order as decimal numbers separated by single spaces.
#include <vector>

#include "CXString.h"
#include "PanelkitExport.h"

class ListViewBase;

class PANELKIT_API UITableDataUtility {
 public:
  // Stores the widths of every column (a null list view: the empty text);
  // never throws: a failure is reported and nothing is stored.
  static void SaveColumnData(CXString& rcsValueName, ListViewBase* pListView, CXString csSubKey);
  // The stored tokens in order; empty when nothing is stored.
  static std::vector<CXString> LoadColumnData(CXString& rcsValueName, CXString csSubKey);
};
