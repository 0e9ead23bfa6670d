// fontconfig's functions, loaded at their first call, with FreeType and
// libpng (FreeTypeLinks.cpp, GdiPngLinks.cpp): each process that measures
// text still loads them, but as a group of its own, so that they and what
// they bring (expat, zlib, brotli) are no longer among the objects that
// every symbol look-up of the process's modules walks past.
#include <fontconfig/fontconfig.h>

#include <cstdarg>

#include "NetLinks.h"

#define FONTCONFIG_FUNCTION(name) NETLINKS_FUNCTION(PLATGDI_FONTCONFIG_SONAME, name)

FcBool FcConfigAppFontAddFile(FcConfig* config, const FcChar8* file) {
  return FONTCONFIG_FUNCTION(FcConfigAppFontAddFile)(config, file);
}
FcConfig* FcConfigCreate(void) { return FONTCONFIG_FUNCTION(FcConfigCreate)(); }
void FcConfigDestroy(FcConfig* config) { FONTCONFIG_FUNCTION(FcConfigDestroy)(config); }
FcFontSet* FcConfigGetFonts(FcConfig* config, FcSetName set) { return FONTCONFIG_FUNCTION(FcConfigGetFonts)(config, set); }
FcBool FcConfigSetCurrent(FcConfig* config) { return FONTCONFIG_FUNCTION(FcConfigSetCurrent)(config); }
FcBool FcConfigSetRescanInterval(FcConfig* config, int rescanInterval) {
  return FONTCONFIG_FUNCTION(FcConfigSetRescanInterval)(config, rescanInterval);
}
void FcConfigSetSysRoot(FcConfig* config, const FcChar8* sysroot) { FONTCONFIG_FUNCTION(FcConfigSetSysRoot)(config, sysroot); }
FcBool FcConfigSubstitute(FcConfig* config, FcPattern* p, FcMatchKind kind) {
  return FONTCONFIG_FUNCTION(FcConfigSubstitute)(config, p, kind);
}
void FcDefaultSubstitute(FcPattern* pattern) { FONTCONFIG_FUNCTION(FcDefaultSubstitute)(pattern); }
void FcFini(void) { FONTCONFIG_FUNCTION(FcFini)(); }
void FcFontSetDestroy(FcFontSet* s) { FONTCONFIG_FUNCTION(FcFontSetDestroy)(s); }
FcFontSet* FcFontSetList(FcConfig* config, FcFontSet** sets, int nsets, FcPattern* p, FcObjectSet* os) {
  return FONTCONFIG_FUNCTION(FcFontSetList)(config, sets, nsets, p, os);
}
FcPattern* FcFontSetMatch(FcConfig* config, FcFontSet** sets, int nsets, FcPattern* p, FcResult* result) {
  return FONTCONFIG_FUNCTION(FcFontSetMatch)(config, sets, nsets, p, result);
}
// The names end with a null pointer; the library's form that takes them as
// a va_list builds the same set.
FcObjectSet* FcObjectSetBuild(const char* first, ...) {
  va_list va;
  va_start(va, first);
  FcObjectSet* pSet = FONTCONFIG_FUNCTION(FcObjectSetVaBuild)(first, va);
  va_end(va);
  return pSet;
}
void FcObjectSetDestroy(FcObjectSet* os) { FONTCONFIG_FUNCTION(FcObjectSetDestroy)(os); }
FcBool FcPatternAddBool(FcPattern* p, const char* object, FcBool b) {
  return FONTCONFIG_FUNCTION(FcPatternAddBool)(p, object, b);
}
FcBool FcPatternAddInteger(FcPattern* p, const char* object, int i) {
  return FONTCONFIG_FUNCTION(FcPatternAddInteger)(p, object, i);
}
FcBool FcPatternAddString(FcPattern* p, const char* object, const FcChar8* s) {
  return FONTCONFIG_FUNCTION(FcPatternAddString)(p, object, s);
}
FcBool FcPatternAddWeak(FcPattern* p, const char* object, FcValue value, FcBool append) {
  return FONTCONFIG_FUNCTION(FcPatternAddWeak)(p, object, value, append);
}
FcPattern* FcPatternCreate(void) { return FONTCONFIG_FUNCTION(FcPatternCreate)(); }
void FcPatternDestroy(FcPattern* p) { FONTCONFIG_FUNCTION(FcPatternDestroy)(p); }
FcResult FcPatternGetInteger(const FcPattern* p, const char* object, int n, int* i) {
  return FONTCONFIG_FUNCTION(FcPatternGetInteger)(p, object, n, i);
}
FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s) {
  return FONTCONFIG_FUNCTION(FcPatternGetString)(p, object, n, s);
}
int FcWeightFromOpenType(int ot_weight) { return FONTCONFIG_FUNCTION(FcWeightFromOpenType)(ot_weight); }
