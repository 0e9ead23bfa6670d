#pragma once
// The settings-query escapes of the PostScript plug-in: a program holding a
// device context of the driver reads single job settings, the paper size and
// media size option of a collection and the imageable origin.
#include "PlatformTypes.h"

class XDevmode;
struct _SURFOBJ;

constexpr ULONG kulRenPsQueryOption = 0xF4357568u;
constexpr ULONG kulRenPsQueryInteger = 0xF4357569u;
constexpr ULONG kulRenPsQueryReserved = 0xF435756Au;
constexpr ULONG kulRenPsQueryBoolean = 0xF435756Bu;
constexpr ULONG kulRenPsQueryOptionValue = 0xF435756Cu;
constexpr ULONG kulRenPsQueryIntegerValue = 0xF435756Du;
constexpr ULONG kulRenPsQueryPaperSize = 0xF435756Eu;
constexpr ULONG kulRenPsQueryBooleanValue = 0xF435756Fu;
constexpr ULONG kulRenPsQueryMediaSizeOption = 0xF4357570u;
constexpr ULONG kulRenPsQueryImageableOrigin = 0xF4357571u;

// The answer of one query over the job's settings record (only read); E_FAIL
// for missing or short buffers and absent settings, E_NOTIMPL for a code of
// no query. The output is written only on success.
ULONG OemEscapeSettingsQuery(XDevmode& roXdm, _SURFOBJ* pso, ULONG iEsc, ULONG cjIn, const void* pvIn,
                             ULONG cjOut, void* pvOut);
