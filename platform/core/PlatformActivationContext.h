#pragma once
// Activation contexts, made from a manifest resource of a file.
//
// The platform's side-by-side binding has no counterpart here: a context
// only records that the file's manifest resource existed when it was made.
// The file is read anew at each creation (a resource library's own table,
// or for a module of code its ".rsrc" file, see PlatformResources.h).
#include "PlatformResources.h"
#include "PlatformTypes.h"

typedef struct tagACTCTXW {
  ULONG cbSize;
  DWORD dwFlags;
  LPCWSTR lpSource;
  USHORT wProcessorArchitecture;
  LANGID wLangId;
  LPCWSTR lpAssemblyDirectory;
  LPCWSTR lpResourceName;
  LPCWSTR lpApplicationName;
  HMODULE hModule;
} ACTCTXW, *PACTCTXW;
typedef const ACTCTXW* PCACTCTXW;
static_assert(sizeof(ACTCTXW) == 56, "ACTCTXW layout");

#define ACTCTX_FLAG_RESOURCE_NAME_VALID 0x00000008u
#define CREATEPROCESS_MANIFEST_RESOURCE_ID 1
#define ISOLATIONAWARE_MANIFEST_RESOURCE_ID 2
#define RT_MANIFEST MAKEINTRESOURCEW(24)

// A new context from the RT_MANIFEST resource of lpSource named by
// lpResourceName (with ACTCTX_FLAG_RESOURCE_NAME_VALID; else resource 1).
// INVALID_HANDLE_VALUE on failure: ERROR_INVALID_PARAMETER for a wrong size,
// a missing source or other flags; ERROR_FILE_NOT_FOUND,
// ERROR_RESOURCE_DATA_NOT_FOUND (a file without resources) or
// ERROR_RESOURCE_NAME_NOT_FOUND (no such manifest).
PLATCORE_API HANDLE CreateActCtxW(PCACTCTXW pActCtx);
// Frees a context made by CreateActCtxW; other handles are ignored.
PLATCORE_API void ReleaseActCtx(HANDLE hActCtx);
