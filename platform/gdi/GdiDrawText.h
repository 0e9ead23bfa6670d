#pragma once
// DT_END_ELLIPSIS ends a line that is too wide with "..." (as many
// characters as fit before it); with DT_MODIFYSTRING the text of a
// one-line call is replaced by the shortened one (the buffer needs room
// for four more characters).
// DrawTextW of the GDI stand-in: formatted text in a rectangle through
// TextOutW, one run per line. Lines end at CR LF, LF or CR; with
// DT_WORDBREAK a line that is wider than the rectangle breaks after the last
// blank that fits (a word wider than the rectangle stands alone on its
// line, uncut); DT_SINGLELINE keeps one line. DT_CALCRECT draws nothing and
// sets the rectangle's right and bottom to the text's extent. Lines are one
// tmHeight apart, placed top-left by DT_CENTER, DT_RIGHT and, for a single
// line, DT_VCENTER and DT_BOTTOM.
#include "GdiTypes.h"

#define DT_TOP 0x00000000u
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_NOCLIP 0x00000100u
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u
#define DT_EDITCONTROL 0x00002000u  // accepted; lines as without it
#define DT_END_ELLIPSIS 0x00008000u
#define DT_MODIFYSTRING 0x00010000u
// Treated as DT_END_ELLIPSIS: a line too wide ends with "...".
#define DT_WORD_ELLIPSIS 0x00040000u

// The height of the text in logical units, 0 on failure; cchText -1 for a
// NUL-terminated text.
PLATGDI_API int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);
