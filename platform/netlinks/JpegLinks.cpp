// libjpeg's functions, loaded at their first call: the GDI stand-in decodes
// and the rendering utilities encode a picture only when a job has one, and
// a text job loaded the library (and walked past it at every symbol look-up
// of its modules) for nothing. A library error leaves through the caller's
// jump as before: these frames hold nothing to unwind.
#include <cstddef>
#include <cstdio>

// The platform's INT32 is the library's: it must not declare its own.
#ifndef XMD_H
#define XMD_H
#endif
#include <jpeglib.h>

#include "NetLinks.h"

#define JPEG_FUNCTION(name) NETLINKS_FUNCTION(NETLINKS_JPEG_SONAME, name)

struct jpeg_error_mgr* jpeg_std_error(struct jpeg_error_mgr* err) { return JPEG_FUNCTION(jpeg_std_error)(err); }

void jpeg_CreateDecompress(j_decompress_ptr cinfo, int version, size_t structsize) {
  JPEG_FUNCTION(jpeg_CreateDecompress)(cinfo, version, structsize);
}
void jpeg_destroy_decompress(j_decompress_ptr cinfo) { JPEG_FUNCTION(jpeg_destroy_decompress)(cinfo); }
void jpeg_mem_src(j_decompress_ptr cinfo, const unsigned char* inbuffer, unsigned long insize) {
  JPEG_FUNCTION(jpeg_mem_src)(cinfo, inbuffer, insize);
}
int jpeg_read_header(j_decompress_ptr cinfo, boolean require_image) {
  return JPEG_FUNCTION(jpeg_read_header)(cinfo, require_image);
}
boolean jpeg_start_decompress(j_decompress_ptr cinfo) { return JPEG_FUNCTION(jpeg_start_decompress)(cinfo); }
JDIMENSION jpeg_read_scanlines(j_decompress_ptr cinfo, JSAMPARRAY scanlines, JDIMENSION max_lines) {
  return JPEG_FUNCTION(jpeg_read_scanlines)(cinfo, scanlines, max_lines);
}
boolean jpeg_finish_decompress(j_decompress_ptr cinfo) { return JPEG_FUNCTION(jpeg_finish_decompress)(cinfo); }

void jpeg_CreateCompress(j_compress_ptr cinfo, int version, size_t structsize) {
  JPEG_FUNCTION(jpeg_CreateCompress)(cinfo, version, structsize);
}
void jpeg_destroy_compress(j_compress_ptr cinfo) { JPEG_FUNCTION(jpeg_destroy_compress)(cinfo); }
void jpeg_set_defaults(j_compress_ptr cinfo) { JPEG_FUNCTION(jpeg_set_defaults)(cinfo); }
void jpeg_set_quality(j_compress_ptr cinfo, int quality, boolean force_baseline) {
  JPEG_FUNCTION(jpeg_set_quality)(cinfo, quality, force_baseline);
}
void jpeg_start_compress(j_compress_ptr cinfo, boolean write_all_tables) {
  JPEG_FUNCTION(jpeg_start_compress)(cinfo, write_all_tables);
}
JDIMENSION jpeg_write_scanlines(j_compress_ptr cinfo, JSAMPARRAY scanlines, JDIMENSION num_lines) {
  return JPEG_FUNCTION(jpeg_write_scanlines)(cinfo, scanlines, num_lines);
}
void jpeg_finish_compress(j_compress_ptr cinfo) { JPEG_FUNCTION(jpeg_finish_compress)(cinfo); }
