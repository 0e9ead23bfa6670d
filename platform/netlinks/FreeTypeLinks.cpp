// FreeType's functions, loaded at their first call by the GDI stand-in and
// the core driver's text: loaded as a group of their own with fontconfig
// (platform/gdi/GdiFontconfigLinks.cpp says why), not with the program.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "NetLinks.h"

// Defines functions under FreeType's own names, so callers use the ordinary headers while each
// call is passed on, arguments and result unchanged, to the function that NETLINKS_FUNCTION yields
// for that name. Parameter types must match the headers exactly: in C++ a differing list would
// declare an overload and leave the declared function undefined.
#define FREETYPE_FUNCTION(name) NETLINKS_FUNCTION(NETLINKS_FREETYPE_SONAME, name)

FT_Error FT_Init_FreeType(FT_Library* alibrary) { return FREETYPE_FUNCTION(FT_Init_FreeType)(alibrary); }
FT_Error FT_Done_FreeType(FT_Library library) { return FREETYPE_FUNCTION(FT_Done_FreeType)(library); }
FT_Error FT_New_Face(FT_Library library, const char* filepathname, FT_Long face_index, FT_Face* aface) {
  return FREETYPE_FUNCTION(FT_New_Face)(library, filepathname, face_index, aface);
}
FT_Error FT_Done_Face(FT_Face face) { return FREETYPE_FUNCTION(FT_Done_Face)(face); }
FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong charcode) { return FREETYPE_FUNCTION(FT_Get_Char_Index)(face, charcode); }
FT_Error FT_Get_Glyph_Name(FT_Face face, FT_UInt glyph_index, FT_Pointer buffer, FT_UInt buffer_max) {
  return FREETYPE_FUNCTION(FT_Get_Glyph_Name)(face, glyph_index, buffer, buffer_max);
}
// Sizes are in 26.6 fixed point, 64 units to a point, so 12 points is passed as 768.
FT_Error FT_Set_Char_Size(FT_Face face, FT_F26Dot6 char_width, FT_F26Dot6 char_height, FT_UInt horz_resolution,
                          FT_UInt vert_resolution) {
  return FREETYPE_FUNCTION(FT_Set_Char_Size)(face, char_width, char_height, horz_resolution, vert_resolution);
}
// The result lands in the face's one glyph slot, so the next load on that face overwrites it.
FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags) {
  return FREETYPE_FUNCTION(FT_Load_Glyph)(face, glyph_index, load_flags);
}
FT_Error FT_Get_Advance(FT_Face face, FT_UInt gindex, FT_Int32 load_flags, FT_Fixed* padvance) {
  return FREETYPE_FUNCTION(FT_Get_Advance)(face, gindex, load_flags, padvance);
}
// The table belongs to the face: the caller must not free it or use it after FT_Done_Face.
void* FT_Get_Sfnt_Table(FT_Face face, FT_Sfnt_Tag tag) { return FREETYPE_FUNCTION(FT_Get_Sfnt_Table)(face, tag); }
FT_Error FT_Outline_Decompose(FT_Outline* outline, const FT_Outline_Funcs* func_interface, void* user) {
  return FREETYPE_FUNCTION(FT_Outline_Decompose)(outline, func_interface, user);
}
