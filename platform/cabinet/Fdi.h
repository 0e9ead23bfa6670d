#pragma once
// The decompression side of the platform's cabinet library (FDI): reads
// cabinets (stored, MSZIP, LZX and Quantum folders, reserved areas, sets of
// cabinets whose folders continue from one cabinet into the next) through
// the caller's callbacks.
//
// Names from the cabinet reach the notification callback exactly as stored
// (narrow bytes; UTF-8 when the attributes carry _A_NAME_IS_UTF), with their
// backslashes, "..", or leading separators. The library opens nothing under
// such a name: the caller opens the target in fdintCOPY_FILE, so the caller
// decides which names it accepts (plat::CabinetNameIsContained in
// CabinetNames.h is the check for callers that build paths from them).
// Truncated or corrupt data is an error; nothing is ever padded.
//
// Not supported: a file that begins in a cabinet inside the folder continued
// from the previous cabinet (libmspack merges such a folder and keeps only
// the files of its first part); FDICopy fails on it with
// FDIERROR_CORRUPT_CABINET instead of leaving it out.
#include "CabinetTypes.h"

typedef void* HFDI;

typedef enum {
  FDIERROR_NONE = 0,
  FDIERROR_CABINET_NOT_FOUND = 1,
  FDIERROR_NOT_A_CABINET = 2,
  FDIERROR_UNKNOWN_CABINET_VERSION = 3,
  FDIERROR_CORRUPT_CABINET = 4,
  FDIERROR_ALLOC_FAIL = 5,
  FDIERROR_BAD_COMPR_TYPE = 6,
  FDIERROR_MDI_FAIL = 7,
  FDIERROR_TARGET_FILE = 8,
  FDIERROR_RESERVE_MISMATCH = 9,
  FDIERROR_WRONG_CABINET = 10,
  FDIERROR_USER_ABORT = 11
} FDIERROR;

// Processor types of FDICreate; the library works the same for all.
#define cpuUNKNOWN (-1)
#define cpu80286 (0)
#define cpu80386 (1)

// What FDIIsCabinet learns from a cabinet header.
typedef struct {
  LONG cbCabinet;  // total length of the cabinet as its header says
  USHORT cFolders;
  USHORT cFiles;
  USHORT setID;
  USHORT iCabinet;  // number of the cabinet in its set
  BOOL fReserve;    // reserved areas present
  BOOL hasprev;
  BOOL hasnext;
} FDICABINETINFO, *PFDICABINETINFO;

typedef enum {
  fdintCABINET_INFO = 0,     // psz1 next cabinet, psz2 next disk, psz3 cabinet path; setID, iCabinet
  fdintPARTIAL_FILE = 1,     // psz1 file, psz2 cabinet it begins in, psz3 that cabinet's disk
  fdintCOPY_FILE = 2,        // psz1 file, cb size, date, time, attribs, iFolder: return the target handle,
                             // 0 to skip the file, -1 to abort
  fdintCLOSE_FILE_INFO = 3,  // psz1 file, hf target, date, time, attribs (without _A_EXEC), cb 1 to run it:
                             // the callee closes hf; return TRUE, or FALSE to abort
  fdintNEXT_CABINET = 4,     // psz1 next cabinet, psz2 its disk, psz3 path buffer (CB_MAX_CAB_PATH bytes,
                             // may be changed), fdie why the last try failed: return -1 to abort
  fdintENUMERATE = 5
} FDINOTIFICATIONTYPE;

typedef struct {
  LONG cb;
  char* psz1;
  char* psz2;
  char* psz3;
  void* pv;  // the pvUser of FDICopy
  INT_PTR hf;
  USHORT date;
  USHORT time;
  USHORT attribs;
  USHORT setID;
  USHORT iCabinet;
  USHORT iFolder;
  FDIERROR fdie;
} FDINOTIFICATION, *PFDINOTIFICATION;

typedef enum { fdidtNEW_CABINET, fdidtNEW_FOLDER, fdidtDECRYPT } FDIDECRYPTTYPE;

typedef struct {
  FDIDECRYPTTYPE fdidt;
  void* pvUser;
  union {
    struct {
      void* pHeaderReserve;
      USHORT cbHeaderReserve;
      USHORT setID;
      int iCabinet;
    } cabinet;
    struct {
      void* pFolderReserve;
      USHORT cbFolderReserve;
      USHORT iFolder;
    } folder;
    struct {
      void* pDataReserve;
      USHORT cbDataReserve;
      void* pbData;
      USHORT cbData;
      BOOL fSplit;
      USHORT cbPartial;
    } decrypt;
  };
} FDIDECRYPT, *PFDIDECRYPT;

typedef void* (*PFNALLOC)(ULONG cb);
typedef void (*PFNFREE)(void* pv);
typedef INT_PTR (*PFNOPEN)(char* pszFile, int oflag, int pmode);
typedef UINT (*PFNREAD)(INT_PTR hf, void* pv, UINT cb);
typedef UINT (*PFNWRITE)(INT_PTR hf, void* pv, UINT cb);
typedef int (*PFNCLOSE)(INT_PTR hf);
typedef LONG (*PFNSEEK)(INT_PTR hf, LONG dist, int seektype);
typedef INT_PTR (*PFNFDINOTIFY)(FDINOTIFICATIONTYPE fdint, PFDINOTIFICATION pfdin);
typedef int (*PFNFDIDECRYPT)(PFDIDECRYPT pfdid);

extern "C" {

// Makes a decompression context. Null on failure with *perf filled; perf
// stays in use until FDIDestroy.
PLATCAB_API HFDI FDICreate(PFNALLOC pfnalloc, PFNFREE pfnfree, PFNOPEN pfnopen, PFNREAD pfnread,
                           PFNWRITE pfnwrite, PFNCLOSE pfnclose, PFNSEEK pfnseek, int cpuType, PERF perf);

// Reads a cabinet header at the current position of hf. TRUE for a cabinet of
// version 1.3, with *pfdici filled (pfdici may be null); FALSE with
// FDIERROR_NOT_A_CABINET or FDIERROR_UNKNOWN_CABINET_VERSION otherwise.
PLATCAB_API BOOL FDIIsCabinet(HFDI hfdi, INT_PTR hf, PFDICABINETINFO pfdici);

// Extracts the files of the cabinet pszCabPath joined with pszCabinet (opened
// with _O_BINARY|_O_RDONLY|_O_SEQUENTIAL, possibly several times), asking
// pfnfdin for each file. A file that continues into the next cabinet brings
// fdintNEXT_CABINET, and the files of that cabinet are then extracted too.
// flags and pfnfdid are not used (no cabinet of the system is encrypted).
PLATCAB_API BOOL FDICopy(HFDI hfdi, char* pszCabinet, char* pszCabPath, int flags, PFNFDINOTIFY pfnfdin,
                         PFNFDIDECRYPT pfnfdid, void* pvUser);

// Frees the context. FALSE when the handle is not a context.
PLATCAB_API BOOL FDIDestroy(HFDI hfdi);

}  // extern "C"
