#pragma once
// The platform's counted wide string (BSTR): a pointer to UTF-16 text that is
// preceded by its length in bytes (32-bit) and followed by a zero character.
// A null BSTR is the empty string to every call here. Allocation failures
// answer null; the owning wrapper (CComBSTR) turns them into CAtlException.
#include "ComBase.h"

typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;
typedef const OLECHAR* LPCOLESTR;

// Null for a null text.
PLATCOM_API BSTR SysAllocString(LPCOLESTR psz);
// cch characters of psz (zeros when psz is null), then a terminator.
PLATCOM_API BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch);
// len bytes of psz (zeros when psz is null), then a zero character; an odd
// length keeps its last byte in the low half of the final character.
PLATCOM_API BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
PLATCOM_API UINT SysStringLen(BSTR bstr);
PLATCOM_API UINT SysStringByteLen(BSTR bstr);
PLATCOM_API void SysFreeString(BSTR bstr);

namespace plat {

// Test seam: the next `count` allocations of a BSTR fail (0 ends it).
PLATCOM_API void FailNextBstrAllocations(unsigned count);

}  // namespace plat
