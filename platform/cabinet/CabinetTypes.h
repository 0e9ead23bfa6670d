#pragma once
// Types shared by the compressor (Fci.h) and the decompressor (Fdi.h) of the
// platform's cabinet library: the error record, compression types, file
// attributes and the C runtime's open and permission values that the library
// hands to the caller's open callbacks. All text is narrow, as the library's
// callbacks pass it; names are never changed on the way.
#include <cstdio>

#include "PlatcabExport.h"
#include "PlatformTypes.h"

// The error record that both sides fill when a call fails: erfOper holds the
// FCIERR_* or FDIERROR_* code, erfType the C runtime error number that a
// callback left in its error cell (0 when none), fError is TRUE. A successful
// call leaves the record as it was.
typedef struct {
  int erfOper;
  int erfType;
  BOOL fError;
} ERF, *PERF;
static_assert(sizeof(ERF) == 12, "ERF keeps the platform's layout");

// Compression type of a folder (CFFOLDER typeCompress).
typedef USHORT TCOMP;
#define tcompMASK_TYPE 0x000F
#define tcompTYPE_NONE 0x0000
#define tcompTYPE_MSZIP 0x0001
#define tcompTYPE_QUANTUM 0x0002
#define tcompTYPE_LZX 0x0003
#define tcompBAD 0x000F

// Limits of the cabinet format.
#define CB_MAX_CHUNK 32768U
#define CB_MAX_DISK 0x7FFFFFFFL
#define CB_MAX_FILENAME 256
#define CB_MAX_CABINET_NAME 256
#define CB_MAX_CAB_PATH 256
#define CB_MAX_DISK_NAME 256

// File attributes as a cabinet stores them (CFFILE attribs).
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_ARCH 0x20
#define _A_EXEC 0x40
#define _A_NAME_IS_UTF 0x80

// The platform C runtime's open flags and permission bits, as the library
// passes them to the open callbacks (they are not the POSIX values).
#ifndef _O_RDONLY
#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_RANDOM 0x0010
#define _O_SEQUENTIAL 0x0020
#define _O_TEMPORARY 0x0040
#define _O_NOINHERIT 0x0080
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_SHORT_LIVED 0x1000
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000
#endif
#ifndef _S_IREAD
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#endif

// Seek origins of the seek callbacks are the C runtime's SEEK_SET (0),
// SEEK_CUR (1) and SEEK_END (2).
