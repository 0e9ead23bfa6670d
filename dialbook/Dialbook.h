#pragma once
// The phone book library's functions. A filter list is an array of
// pointers to patterns, lower case and ending in "*", closed by a null
// pointer; an empty list (only the null) matches every entry. A pattern
// matches an entry whose name, fax number or organisation holds the text
// before its "*" (case-insensitive); an entry must match every pattern.
#include "DialbookRecords.h"

#if defined(DIALBOOK_BUILDING)
#define DIALBOOK_API extern "C" __attribute__((visibility("default")))
#else
#define DIALBOOK_API extern "C"
#endif

DIALBOOK_API void PbCreatePhonebook(PHONEBOOK* pBook, const char* pszPath, int* piStatus);
DIALBOOK_API void PbOpenPhonebook(PHONEBOOK* pBook, const char* pszPath, int fReadOnly, int* piStatus);
DIALBOOK_API void PbFreePBE(PBE* pEntry);
DIALBOOK_API int PbFindFirstOrNext(PHONEBOOK* pBook, PBE* pEntry, int16_t* psPosition, int* pfDone);
DIALBOOK_API int PbFindFirstOrNext2(PHONEBOOK* pBook, PBE* pEntry, FILTER** ppFilters, int16_t* psPosition,
                                    int* pfDone);
DIALBOOK_API void PbAddEntry(PHONEBOOK* pBook, PBE* pEntry, int* piStatus);
DIALBOOK_API void PbGetEntry(PHONEBOOK* pBook, PBE* pEntry, const char* pszName, const char* pszFax, int16_t sId,
                             int* piStatus);
DIALBOOK_API void PbAddToGroup(PHONEBOOK* pBook, int16_t sGroupId, int16_t sEntryId, int* piStatus);
DIALBOOK_API void PbModifyEntry(PHONEBOOK* pBook, int16_t sId, PBE* pEntry, int* piStatus);
DIALBOOK_API void PbRemoveEntry(PHONEBOOK* pBook, int16_t sId, int* piStatus);
DIALBOOK_API void PbRemoveFromGroup(PHONEBOOK* pBook, int16_t sGroupId, int16_t sEntryId, int* piStatus);

DIALBOOK_API void WPbCreatePhonebook(WPHONEBOOK* pBook, LPCWSTR pszPath, int* piStatus);
DIALBOOK_API void WPbOpenPhonebook(WPHONEBOOK* pBook, LPCWSTR pszPath, int fReadOnly, int* piStatus);
DIALBOOK_API void WPbFreePBE(WPBE* pEntry);
DIALBOOK_API int WPbFindFirstOrNext(WPHONEBOOK* pBook, WPBE* pEntry, int16_t* psPosition, int* pfDone);
DIALBOOK_API int WPbFindFirstOrNext2(WPHONEBOOK* pBook, WPBE* pEntry, WFILTER** ppFilters, int16_t* psPosition,
                                     int* pfDone);
DIALBOOK_API void WPbAddEntry(WPHONEBOOK* pBook, WPBE* pEntry, int* piStatus);
DIALBOOK_API void WPbGetEntry(WPHONEBOOK* pBook, WPBE* pEntry, LPCWSTR pszName, LPCWSTR pszFax, int16_t sId,
                              int* piStatus);
DIALBOOK_API void WPbAddToGroup(WPHONEBOOK* pBook, int16_t sGroupId, int16_t sEntryId, int* piStatus);
DIALBOOK_API void WPbModifyEntry(WPHONEBOOK* pBook, int16_t sId, WPBE* pEntry, int* piStatus);
DIALBOOK_API void WPbRemoveEntry(WPHONEBOOK* pBook, int16_t sId, int* piStatus);
DIALBOOK_API void WPbRemoveFromGroup(WPHONEBOOK* pBook, int16_t sGroupId, int16_t sEntryId, int* piStatus);

// The books this library writes: multibyte books in format 1.0, wide books
// in format 2.2 (the latest); the test helper rewrites the version of a
// book to make one of an older release.
DIALBOOK_API void DbSetFormatVersion(LPCWSTR pszPath, uint8_t bMajor, uint8_t bMinor, int* piStatus);
