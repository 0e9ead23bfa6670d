#pragma once
// What the active-jobs and completed-jobs pages share: the job records of
// the model as they read them, their state texts, the list window, the
// time column and the "OnlyMyJobs" view items.
#include <vector>

#include "CXString.h"
#include "UiTypes.h"
#include "UtcTime.h"

#ifndef SWP_SHOWWINDOW
#define SWP_SHOWWINDOW 0x0040u
#endif

class DataModelManager;
class ProductData;
class User;

namespace jobpages {

struct JobRecord {
  CXString csName, csOwner;
  CXString csState;  // the keyword: "3" ... "9"; empty when absent
  std::vector<CXString> vReasons;
  int iCopies = 0;
  int iJobId = 0;
  UtcTime oCreated;
  bool fCreated = false;
  UtcTime oCompleted;
  bool fCompleted = false;
};

// The model's "job-object-attributes" in model order; a missing member is
// empty, 0 or unset.
std::vector<JobRecord> ReadJobRecords(DataModelManager& roModel);

bool HasReason(const std::vector<CXString>& krvReasons, const char16_t* pszReason);
// Canceled ("7"), aborted ("8") or completed ("9").
bool IsFinalState(const CXString& krcsState);
// The text number of an unfinished job's state.
UINT ActiveStateText(const CXString& krcsState, const std::vector<CXString>& krvReasons);
// The text number of a finished job's outcome; 0 for a job still running.
UINT CompletedOutcomeText(const CXString& krcsState, const std::vector<CXString>& krvReasons);

CXString DecimalText(int i);
// "%X %x": in the current time zone with the device data service, else the
// stored time as it is.
CXString FormatJobTime(const UtcTime& kroTime, bool fDataService);
// The product has the device data service ("Qlnk_SUPPORT" not blank).
bool HasDataService(ProductData* pProductData);

struct Column {
  UINT uText;
  int iPercent;
};
// A report-style list under the first tab header of the tab control, with
// gridlines and full-row selection, headers that do not sort, no border.
HWND CreateJobList(HWND hTabCtrl, int iId, bool fMultipleSelection, const Column* pColumns, int cColumns);
// The client rectangle's list area: top under the first header + 3, bottom
// 3 above the client bottom.
void ListArea(HWND hTabCtrl, RECT& rrcClient, LONG& rlTop, LONG& rlBottom);
void AppendRow(HWND hList, const std::vector<CXString>& krvColumns);
CXString RowText(HWND hList, int iRow, int iColumn, int cchMax);

// The label set on a page button, cut with "..." when it does not fit; then
// a tooltip (owned by the tab control, tips at most 200 wide) shows the whole
// label over the button. The tooltip window, or null when the label fits.
HWND FitButtonLabel(HWND hTabCtrl, HWND hButton, CXString csLabel);

// "OnlyMyJobs" under "Trackwell" (versioned path).
bool OnlyMyJobs(User& roUser);
void StoreOnlyMyJobs(User& roUser, bool fValue);
// Items 4000 (text 831) and 4001 (text 2093), one marked by the setting;
// true when this is the current page.
bool AddOnlyMyJobsItems(User& roUser, HMENU hMenu, bool fCurrent);

}  // namespace jobpages
