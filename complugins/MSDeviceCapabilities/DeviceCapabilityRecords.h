#pragma once
// The device-capability records as stored in the printer's data cache: flat,
// little-endian, each but the two flag values with a content checksum. Other
// processes write the store, so a reader trusts no count: it reads at most the
// whole records the bytes hold, and every name field is copied to at most its
// width less one unit and terminated. Offsets and sizes are the stored format;
// never overlay a struct on the bytes.
#include <cstddef>
#include <cstdint>

#include "PlatformTypes.h"

// The platform's capability indexes that the caches answer.
#ifndef DC_FIELDS
#define DC_FIELDS 1
#endif
#ifndef DC_PAPERS
#define DC_PAPERS 2
#endif
#ifndef DC_PAPERSIZE
#define DC_PAPERSIZE 3
#endif
#ifndef DC_MINEXTENT
#define DC_MINEXTENT 4
#endif
#ifndef DC_MAXEXTENT
#define DC_MAXEXTENT 5
#endif
#ifndef DC_BINS
#define DC_BINS 6
#endif
#ifndef DC_DUPLEX
#define DC_DUPLEX 7
#endif
#ifndef DC_BINNAMES
#define DC_BINNAMES 12
#endif
#ifndef DC_ENUMRESOLUTIONS
#define DC_ENUMRESOLUTIONS 13
#endif
#ifndef DC_FILEDEPENDENCIES
#define DC_FILEDEPENDENCIES 14
#endif
#ifndef DC_PAPERNAMES
#define DC_PAPERNAMES 16
#endif
#ifndef DC_COPIES
#define DC_COPIES 18
#endif
#ifndef DC_COLLATE
#define DC_COLLATE 22
#endif
#ifndef DC_PRINTRATE
#define DC_PRINTRATE 26
#endif
#ifndef DC_PRINTRATEUNIT
#define DC_PRINTRATEUNIT 27
#endif
#ifndef DC_PRINTERMEM
#define DC_PRINTERMEM 28
#endif
#ifndef DC_MEDIAREADY
#define DC_MEDIAREADY 29
#endif
#ifndef DC_STAPLE
#define DC_STAPLE 30
#endif
#ifndef DC_PRINTRATEPPM
#define DC_PRINTRATEPPM 31
#endif
#ifndef DC_COLORDEVICE
#define DC_COLORDEVICE 32
#endif
#ifndef DC_MEDIATYPENAMES
#define DC_MEDIATYPENAMES 34
#endif
#ifndef DC_MEDIATYPES
#define DC_MEDIATYPES 35
#endif

// The system's own capability indexes.
#define ODQ_DC_BIND_FOLD_OPTIONS_DATA 0xFFE6
#define ODQ_DC_HOLE_PUNCH_OPTIONS_DATA 0xFFE7
#define ODQ_DC_STAPLING_OPTIONS_DATA 0xFFE8
#define ODQ_DC_PRINT_QUALITY_LEVEL_DATA 0xFFE9
#define ODQ_DC_MEDIACOLORDATA 0xFFEA
#define ODQ_DC_BINS_MAPPING_STATUS 0xFFED
#define ODQ_DC_BINNAMES_INTERNAL 0xFFF0
#define ODQ_DC_BINS_INTERNAL 0xFFF1
#define ODQ_DC_FORMSDATABASE 0xFFF4
#define ODQ_DC_PAPER_DATABASE 0xFFF5
#define ODQ_DC_BINNAMES_MULTI_SZ 0xFFF6
#define ODQ_DC_ENUMRESOLUTIONS 0xFFF7
#define ODQ_DC_MEDIAREADY_MULTI_SZ 0xFFF8
#define ODQ_DC_PAPERNAMES_MULTI_SZ 0xFFF9
#define ODQ_DC_COLORDEVICE 0xFFFA
#define ODQ_DC_BINVALUEENUMPAIRS 0xFFFB
#define ODQ_DC_BINVALUEENUMS 0xFFFC
#define ODQ_DC_DEVICECOLLATE 0xFFFD
#define ODQ_DC_OPTIONS 0xFFFE
#define ODQ_DC_GETOPTION 0xFFFF
// Validation of every common cache at once.
#define ODQ_DC_VALIDATE_COMMON_CACHES 61441

namespace DevCapsRecords {

// One bit per record, the same numbers in the changed-groups word, the
// stored "XCapsFlags", the pending groups and the update dispatcher. The nine
// bits of 0x1FF are one group: any of them stands for "XDevCaps".
enum CapabilityGroup : DWORD {
  GROUP_SCALAR_CAPS = 0x1FF,
  GROUP_RESOLUTIONS = 0x800,
  GROUP_DEPENDENT_FILES = 0x1000,
  GROUP_PAPERS = 0x2000,
  GROUP_INPUT_BINS = 0x4000,
  GROUP_MEDIA_TYPES = 0x8000,
  GROUP_STAPLE = 0x10000,
  GROUP_MEDIA_READY = 0x20000,
  GROUP_MEDIA_COLORS = 0x80000,
  GROUP_PRINT_QUALITY_LEVELS = 0x100000,
  GROUP_STAPLING_OPTIONS = 0x200000,
  GROUP_HOLE_PUNCH_OPTIONS = 0x400000,
  GROUP_BIND_FOLD_OPTIONS = 0x800000,
};

// The starting value of every content checksum before the printer's port and
// model are mixed in; every reader and writer of the caches shares it.
inline constexpr DWORD kdwFixedBaseSeed = 0x4F444331u;

// Stored value names.
inline constexpr LPCWSTR kszCapsFlags = u"XCapsFlags";
inline constexpr LPCWSTR kszFormsDatabase = u"XFormsDatabase";
inline constexpr LPCWSTR kszPaperCaps = u"XPaperCaps";
inline constexpr LPCWSTR kszBinCaps = u"XBinCaps";
inline constexpr LPCWSTR kszMediaCaps = u"XMediaCaps";
inline constexpr LPCWSTR kszMediaColor = u"XMediaColor";
inline constexpr LPCWSTR kszPrintQualityLevel = u"XPrintQualityLevel";
inline constexpr LPCWSTR kszStaplingOptions = u"XStaplingOptions";
inline constexpr LPCWSTR kszHolePunchOptions = u"XHolePunchOptions";
inline constexpr LPCWSTR kszBindFoldOptions = u"XBindFoldOptions";
inline constexpr LPCWSTR kszMediaReady = u"XMediaReady";
inline constexpr LPCWSTR kszDependentFilesCaps = u"XDependentFilesCaps";
inline constexpr LPCWSTR kszDevCaps = u"XDevCaps";
inline constexpr LPCWSTR kszStaple = u"XStaple";
inline constexpr LPCWSTR kszResolutions = u"XResolutions";

// Sizes of the fixed parts and of one record of each value.
inline constexpr DWORD kcbFlagValue = 4;
inline constexpr DWORD kcbPaperHeader = 16;
inline constexpr DWORD kcbPaperRecord = 152;
inline constexpr DWORD kcbListHeader = 8;  // checksum, count
inline constexpr DWORD kcbBinRecord = 56;
inline constexpr DWORD kcbNamedIdRecord = 132;  // media types and colours
inline constexpr DWORD kcbOptionRecord = 136;   // quality and finishing lists
inline constexpr DWORD kcbMediaReadyRecord = 256;
inline constexpr DWORD kcbDependentFileRecord = 128;
inline constexpr DWORD kcbDevCaps = 48;
inline constexpr DWORD kcbStaple = 8;
inline constexpr DWORD kcbResolutionHeader = 12;
inline constexpr DWORD kcbResolutionRecord = 80;
// The most paper records a paper value holds.
inline constexpr DWORD kdwMaxPaperRecords = 374;

// Name field widths in UTF-16 units, terminator included.
inline constexpr DWORD kcchPaperName = 64;
inline constexpr DWORD kcchBinName = 24;
inline constexpr DWORD kcchListName = 64;
inline constexpr DWORD kcchResolutionName = 32;

// Field offsets inside the fixed parts and the records.
inline constexpr DWORD kofsPaperFormsCrc = 0;
inline constexpr DWORD kofsPaperChecksum = 4;
inline constexpr DWORD kofsPaperCustomCrc = 8;
inline constexpr DWORD kofsPaperCount = 12;
inline constexpr DWORD kofsListChecksum = 0;
inline constexpr DWORD kofsListCount = 4;
inline constexpr DWORD kofsResolution200Flag = 8;

inline constexpr DWORD kofsPaperRecId = 0;
inline constexpr DWORD kofsPaperRecFormsNumber = 2;
inline constexpr DWORD kofsPaperRecWidth = 4;
inline constexpr DWORD kofsPaperRecLength = 8;
inline constexpr DWORD kofsPaperRecValue = 12;
inline constexpr DWORD kofsPaperRecUnits = 16;
inline constexpr DWORD kofsPaperRecType = 20;
inline constexpr DWORD kofsPaperRecName = 24;

inline constexpr DWORD kofsBinRecId = 0;
inline constexpr DWORD kofsBinRecTray = 4;
inline constexpr DWORD kofsBinRecName = 8;

inline constexpr DWORD kofsNamedIdRecId = 0;
inline constexpr DWORD kofsNamedIdRecName = 4;

inline constexpr DWORD kofsOptionRecId = 0;
inline constexpr DWORD kofsOptionRecValue = 4;
inline constexpr DWORD kofsOptionRecName = 8;

inline constexpr DWORD kofsResolutionRecKind = 0;
inline constexpr DWORD kofsResolutionRecX = 4;
inline constexpr DWORD kofsResolutionRecY = 8;
inline constexpr DWORD kofsResolutionRecName = 12;
inline constexpr DWORD kofsResolutionRecFlag = 76;

static_assert(kofsPaperRecName + kcchPaperName * 2 == kcbPaperRecord, "paper record is 152 bytes");
static_assert(kofsBinRecName + kcchBinName * 2 == kcbBinRecord, "bin record is 56 bytes");
static_assert(kofsNamedIdRecName + kcchListName * 2 == kcbNamedIdRecord, "media record is 132 bytes");
static_assert(kofsOptionRecName + kcchListName * 2 == kcbOptionRecord, "option record is 136 bytes");
static_assert(kcchListName * 2 * 2 == kcbMediaReadyRecord, "media-ready record is two names");
static_assert(kcchListName * 2 == kcbDependentFileRecord, "dependent-file record is one name");
static_assert(kofsResolutionRecName + kcchResolutionName * 2 == kofsResolutionRecFlag, "flag follows the name");
static_assert(kofsResolutionRecFlag + 4 == kcbResolutionRecord, "resolution record is 80 bytes");
static_assert(kcbPaperHeader + kdwMaxPaperRecords * kcbPaperRecord < 65536, "a full paper value stays small");

// "XDevCaps" fields and validity bits.
inline constexpr DWORD kofsDevCapsChecksum = 0;
inline constexpr DWORD kofsDevCapsValidity = 4;
inline constexpr DWORD kofsDevCapsCollate = 8;
inline constexpr DWORD kofsDevCapsColor = 12;
inline constexpr DWORD kofsDevCapsCopies = 16;
inline constexpr DWORD kofsDevCapsDuplex = 20;
inline constexpr DWORD kofsDevCapsPrinterMem = 24;
inline constexpr DWORD kofsDevCapsPagesPerMinute = 28;
inline constexpr DWORD kofsDevCapsPrintRate = 32;
inline constexpr DWORD kofsDevCapsPrintRateUnit = 36;
inline constexpr DWORD kofsDevCapsMaxExtent = 40;
inline constexpr DWORD kofsDevCapsMinExtent = 44;
static_assert(kofsDevCapsMinExtent + 4 == kcbDevCaps, "scalar record is 48 bytes");
enum DevCapsValidityBits : DWORD {
  DEVCAPS_VALID_COLLATE = 0x1,
  DEVCAPS_VALID_COLOR = 0x2,
  DEVCAPS_VALID_COPIES = 0x4,
  DEVCAPS_VALID_DUPLEX = 0x8,
  DEVCAPS_VALID_PRINTERMEM = 0x10,
  DEVCAPS_VALID_PRINTRATE = 0x20,
  DEVCAPS_VALID_PAGES_PER_MINUTE = 0x40,
  DEVCAPS_VALID_PRINTRATEUNIT = 0x80,
  DEVCAPS_VALID_EXTENTS = 0x100,
  DEVCAPS_TRAY_MAPPING_STATUS = 0x40000,
};
inline constexpr DWORD kofsStapleCapability = 4;

// Header structs whose sizes name the smallest list value in checks; they
// are never laid over stored bytes.
struct RegistryListHeader {
  DWORD dwChecksum;
  DWORD dwCount;
};
typedef RegistryListHeader RegistryMediaType;
typedef RegistryListHeader RegistryMediaColor;
typedef RegistryListHeader RegistryPrintQualityLevel;
typedef RegistryListHeader RegistryStaplingOptions;
typedef RegistryListHeader RegistryHolePunchOptions;
typedef RegistryListHeader RegistryBindFoldOptions;
static_assert(sizeof(RegistryListHeader) == kcbListHeader, "list header is 8 bytes");

// Little-endian field access, bounded by the buffer: a field that does not
// lie wholly inside reads as 0 and is not written.
WORD ReadWord(const BYTE* kpbData, DWORD cbData, DWORD dwOffset);
DWORD ReadDword(const BYTE* kpbData, DWORD cbData, DWORD dwOffset);
void WriteWord(BYTE* pbData, DWORD cbData, DWORD dwOffset, WORD wValue);
void WriteDword(BYTE* pbData, DWORD cbData, DWORD dwOffset, DWORD dwValue);

// The number of whole records the bytes hold after the fixed part, at most
// the stored count (and the cap, when one is given).
DWORD ClampedRecordCount(const BYTE* kpbData, DWORD cbData, DWORD cbFixed, DWORD dwOfsCount, DWORD cbRecord,
                         DWORD dwCap = 0xFFFFFFFFu);

// Copies a name field of cchField units into pszOut (room for cchField
// units): at most cchField - 1 units, stopping at a zero, always terminated.
// Returns the number of units copied.
DWORD CopyNameField(const BYTE* kpbField, DWORD cchField, WCHAR* pszOut);
// Writes a name into a zero-filled field of cchField units: at most
// cchField - 1 units; the rest stays zero.
void WriteNameField(BYTE* pbField, DWORD cchField, const WCHAR* kpszName, DWORD cchName);

}  // namespace DevCapsRecords
