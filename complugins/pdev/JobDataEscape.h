#pragma once
// The private escape that hands one job-data item to the rendering side's
// PDEV. Wire form, little-endian: item id (signed 32-bit), data length N
// (unsigned 32-bit), N data bytes, three zero bytes; N + 11 bytes in all, no
// output buffer.
#include "GdiTypes.h"
#include "PlatformTypes.h"

class ByteBuffer;

constexpr DWORD ODQ_ESC_PERSIST_DATA = 0xF43574AAu;
constexpr DWORD ODQ_ESC_RETRIEVE_DATA_SIZE = 0xF43574ABu;
constexpr DWORD ODQ_ESC_RETRIEVE_DATA = 0xF43574ACu;
constexpr DWORD ODQ_ESC_PERSIST_PAGECOUNT = 0xF43574ADu;

// Sends the item to the device context; what ExtEscape answers is not looked
// at. Data that cannot be counted in the escape's 32-bit input size is not
// sent (reported).
void SendJobDataEscape(HDC hdc, LONG lItemId, const ByteBuffer& krbufData);

// Reads one item back from the rendering side: its size, then its bytes.
// False and an empty buffer when the item is missing or nobody answers.
bool GetJobDataEscape(HDC hdc, DWORD dwItemId, ByteBuffer& rbufData);
