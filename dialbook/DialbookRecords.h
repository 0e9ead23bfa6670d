#pragma once
// The records that the phone book library "dialbook" and its callers share:
// the open book (PHONEBOOK multibyte, WPHONEBOOK wide), an entry (PBE /
// WPBE) and a search pattern (FILTER / WFILTER). The library's statuses:
// 0 success, 16 the book is full, 18 the name is already taken.
#include <cstddef>
#include <cstdint>

#include "PlatformTypes.h"

#define DIALBOOK_MAGIC_MULTIBYTE 0xBB1Au
#define DIALBOOK_MAGIC_WIDE 0x5347u
#define DIALBOOK_STATUS_OK 0
#define DIALBOOK_STATUS_FULL 16
#define DIALBOOK_STATUS_NAME_TAKEN 18
#define DIALBOOK_KIND_PERSON 1
#define DIALBOOK_KIND_GROUP 2
#define DIALBOOK_FIELD_UNITS 60

struct PHONEBOOK {
  uint16_t wMagic;
  uint8_t bVersionMajor;
  uint8_t bVersionMinor;
  uint32_t dwReserved;
  uint16_t wExtraFields;
  uint8_t abLibrary[150];
  int iFile;  // closed with _lclose; -1 when closed
  int16_t sReserved1;
  uint64_t ullReserved2;
  int16_t sReserved3;
  uint32_t fWideFormat;
};
static_assert(sizeof(PHONEBOOK) == 184 && offsetof(PHONEBOOK, iFile) == 160 && offsetof(PHONEBOOK, fWideFormat) == 180,
              "PHONEBOOK layout");

struct WPHONEBOOK {
  uint16_t wMagic;
  uint8_t bVersionMajor;
  uint8_t bVersionMinor;
  uint32_t dwReserved;
  uint16_t wExtraFields;
  uint8_t abLibrary[302];
  HANDLE hFile;  // INVALID_HANDLE_VALUE when closed
  int16_t sReserved1;
  uint64_t ullReserved2;
  int16_t sReserved3;
  uint32_t fWideFormat;
};
static_assert(sizeof(WPHONEBOOK) == 344 && offsetof(WPHONEBOOK, hFile) == 312 &&
                  offsetof(WPHONEBOOK, fWideFormat) == 340,
              "WPHONEBOOK layout");

struct PBE {
  int16_t sId;
  uint16_t wMembers;
  uint16_t wReserved;
  uint8_t bKind;
  uint8_t bReserved;
  char szName[32];
  char szFax[47];
  char** ppszFields;   // wExtraFields buffers of 60 units
  int16_t* psMembers;  // room for the book's entry limit
};
static_assert(sizeof(PBE) == 104 && offsetof(PBE, szFax) == 40 && offsetof(PBE, ppszFields) == 88, "PBE layout");

struct WPBE {
  int16_t sId;
  uint16_t wMembers;
  uint16_t wReserved;
  uint8_t bKind;
  uint8_t bReserved;
  WCHAR szName[32];
  WCHAR szFax[47];
  WCHAR** ppszFields;
  int16_t* psMembers;
};
static_assert(sizeof(WPBE) == 184 && offsetof(WPBE, szFax) == 72 && offsetof(WPBE, ppszFields) == 168, "WPBE layout");

struct FILTER {
  char szPattern[32];
};
struct WFILTER {
  WCHAR szPattern[32];
};
