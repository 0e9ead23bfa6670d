#pragma once
// The compression side of the platform's cabinet library (FCI): builds
// cabinets of MSZIP-compressed (or stored) folders. Every file operation goes
// through the caller's callbacks, every allocation through its memory
// callbacks; the library keeps two temporary files (data blocks and file
// entries) from FCICreate to FCIDestroy, named by the get-temp-file callback.
//
// Not supported: splitting a folder across cabinets. A cabinet that would
// grow beyond CCAB::cb fails with FCIERR_CAB_FORMAT_LIMIT. FCIFlushCabinet
// with fGetNextCab TRUE asks the next-cabinet callback for the following
// cabinet's record and links the two headers, no file spans them. Quantum and
// LZX are refused with FCIERR_BAD_COMPR_TYPE.
#include "CabinetTypes.h"

typedef void* HFCI;

// The cabinet record: where and how to write the current cabinet.
typedef struct {
  ULONG cb;              // most bytes a cabinet may hold
  ULONG cbFolderThresh;  // a folder is closed once its compressed data reach this
  UINT cbReserveCFHeader;  // reserved bytes in the header (at most 60000)
  UINT cbReserveCFFolder;  // reserved bytes per folder entry (at most 255)
  UINT cbReserveCFData;    // reserved bytes per data block (at most 255)
  int iCab;                // number of the cabinet in its set
  int iDisk;
  int fFailOnIncompressible;  // fail with FCIERR_MCI_FAIL when a block grows
  USHORT setID;
  char szDisk[CB_MAX_DISK_NAME];
  char szCab[CB_MAX_CABINET_NAME];
  char szCabPath[CB_MAX_CAB_PATH];  // joined to szCab as it is
} CCAB, *PCCAB;

typedef enum {
  FCIERR_NONE = 0,
  FCIERR_OPEN_SRC = 1,
  FCIERR_READ_SRC = 2,
  FCIERR_ALLOC_FAIL = 3,
  FCIERR_TEMP_FILE = 4,
  FCIERR_BAD_COMPR_TYPE = 5,
  FCIERR_CAB_FILE = 6,
  FCIERR_USER_ABORT = 7,
  FCIERR_MCI_FAIL = 8,
  FCIERR_CAB_FORMAT_LIMIT = 9
} FCIERROR;

// Status callback types.
#define statusFile 0     // cb1: compressed bytes of a block, cb2: its uncompressed bytes
#define statusFolder 1   // cb1: bytes of folder data copied so far, cb2: their total
#define statusCabinet 2  // cb1: estimated cabinet size, cb2: actual size

typedef void* (*PFNFCIALLOC)(ULONG cb);
typedef void (*PFNFCIFREE)(void* memory);
typedef INT_PTR (*PFNFCIOPEN)(LPSTR pszFile, int oflag, int pmode, int* err, void* pv);
typedef UINT (*PFNFCIREAD)(INT_PTR hf, void* memory, UINT cb, int* err, void* pv);
typedef UINT (*PFNFCIWRITE)(INT_PTR hf, void* memory, UINT cb, int* err, void* pv);
typedef int (*PFNFCICLOSE)(INT_PTR hf, int* err, void* pv);
typedef LONG (*PFNFCISEEK)(INT_PTR hf, LONG dist, int seektype, int* err, void* pv);
typedef int (*PFNFCIDELETE)(LPSTR pszFile, int* err, void* pv);
typedef BOOL (*PFNFCIGETTEMPFILE)(char* pszTempName, int cbTempName, void* pv);
typedef int (*PFNFCIFILEPLACED)(PCCAB pccab, LPSTR pszFile, LONG cbFile, BOOL fContinuation, void* pv);
typedef BOOL (*PFNFCIGETNEXTCABINET)(PCCAB pccab, ULONG cbPrevCab, void* pv);
typedef LONG (*PFNFCISTATUS)(UINT typeStatus, ULONG cb1, ULONG cb2, void* pv);
typedef INT_PTR (*PFNFCIGETOPENINFO)(LPSTR pszName, USHORT* pdate, USHORT* ptime, USHORT* pattribs, int* err,
                                     void* pv);

extern "C" {

// Makes a compression context for the cabinet that *pccab describes (the
// record is copied). The temporary files are named through pfnfcigtf (with a
// buffer of MAX_PATH bytes) and opened with _O_RDWR|_O_CREAT|_O_TRUNC|_O_BINARY.
// Null on failure, with *perf filled; perf stays in use until FCIDestroy.
PLATCAB_API HFCI FCICreate(PERF perf, PFNFCIFILEPLACED pfnfcifp, PFNFCIALLOC pfna, PFNFCIFREE pfnf,
                           PFNFCIOPEN pfnopen, PFNFCIREAD pfnread, PFNFCIWRITE pfnwrite, PFNFCICLOSE pfnclose,
                           PFNFCISEEK pfnseek, PFNFCIDELETE pfndelete, PFNFCIGETTEMPFILE pfnfcigtf, PCCAB pccab,
                           void* pv);

// Adds the file that pfnfcigoi opens under pszSourceFile, stored as
// pszFileName (at most 255 bytes), compressed with typeCompress. fExecute sets
// _A_EXEC. A change of compression type closes the open folder first.
PLATCAB_API BOOL FCIAddFile(HFCI hfci, LPSTR pszSourceFile, LPSTR pszFileName, BOOL fExecute,
                            PFNFCIGETNEXTCABINET pfnfcignc, PFNFCISTATUS pfnfcis, PFNFCIGETOPENINFO pfnfcigoi,
                            TCOMP typeCompress);

// Closes the open folder: its last data block is written.
PLATCAB_API BOOL FCIFlushFolder(HFCI hfci, PFNFCIGETNEXTCABINET pfnfcignc, PFNFCISTATUS pfnfcis);

// Closes the open folder and writes the cabinet to szCabPath joined with
// szCab, opened with _O_RDWR|_O_CREAT|_O_TRUNC|_O_BINARY and _S_IREAD|_S_IWRITE.
PLATCAB_API BOOL FCIFlushCabinet(HFCI hfci, BOOL fGetNextCab, PFNFCIGETNEXTCABINET pfnfcignc,
                                 PFNFCISTATUS pfnfcis);

// Closes and deletes the temporary files and frees the context. FALSE when
// the handle is not a context, or (with the record filled) when a temporary
// file could not be closed or deleted; the context is freed all the same.
PLATCAB_API BOOL FCIDestroy(HFCI hfci);

}  // extern "C"
