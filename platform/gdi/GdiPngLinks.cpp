// libpng's functions, loaded at their first call (GdiFontconfigLinks.cpp
// says why): the GDI+ stand-in decodes a PNG picture only when a job has one.
#include <png.h>

#include "NetLinks.h"

#define PNG_FUNCTION(name) NETLINKS_FUNCTION(PLATGDI_PNG_SONAME, name)

int png_sig_cmp(png_const_bytep sig, size_t start, size_t num_to_check) {
  return PNG_FUNCTION(png_sig_cmp)(sig, start, num_to_check);
}
int png_image_begin_read_from_memory(png_imagep image, png_const_voidp memory, size_t size) {
  return PNG_FUNCTION(png_image_begin_read_from_memory)(image, memory, size);
}
int png_image_finish_read(png_imagep image, png_const_colorp background, void* buffer, png_int_32 row_stride,
                          void* colormap) {
  return PNG_FUNCTION(png_image_finish_read)(image, background, buffer, row_stride, colormap);
}
void png_image_free(png_imagep image) { PNG_FUNCTION(png_image_free)(image); }
