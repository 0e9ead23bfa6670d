// cairo's functions, loaded at their first call: a print job through a
// driver never draws into a surface, and cairo brings a dozen X11 libraries
// into the process with it.
#include <cairo.h>

#include "NetLinks.h"

#define CAIRO_FUNCTION(name) NETLINKS_FUNCTION(PLATGDI_CAIRO_SONAME, name)

cairo_t* cairo_create(cairo_surface_t* target) { return CAIRO_FUNCTION(cairo_create)(target); }
void cairo_destroy(cairo_t* cr) { CAIRO_FUNCTION(cairo_destroy)(cr); }
void cairo_translate(cairo_t* cr, double tx, double ty) { CAIRO_FUNCTION(cairo_translate)(cr, tx, ty); }
void cairo_scale(cairo_t* cr, double sx, double sy) { CAIRO_FUNCTION(cairo_scale)(cr, sx, sy); }
void cairo_set_antialias(cairo_t* cr, cairo_antialias_t antialias) {
  CAIRO_FUNCTION(cairo_set_antialias)(cr, antialias);
}
void cairo_set_dash(cairo_t* cr, const double* dashes, int num_dashes, double offset) {
  CAIRO_FUNCTION(cairo_set_dash)(cr, dashes, num_dashes, offset);
}
void cairo_set_fill_rule(cairo_t* cr, cairo_fill_rule_t fill_rule) {
  CAIRO_FUNCTION(cairo_set_fill_rule)(cr, fill_rule);
}
void cairo_set_line_width(cairo_t* cr, double width) { CAIRO_FUNCTION(cairo_set_line_width)(cr, width); }
void cairo_set_operator(cairo_t* cr, cairo_operator_t op) { CAIRO_FUNCTION(cairo_set_operator)(cr, op); }
void cairo_set_source_surface(cairo_t* cr, cairo_surface_t* surface, double x, double y) {
  CAIRO_FUNCTION(cairo_set_source_surface)(cr, surface, x, y);
}
void cairo_move_to(cairo_t* cr, double x, double y) { CAIRO_FUNCTION(cairo_move_to)(cr, x, y); }
void cairo_line_to(cairo_t* cr, double x, double y) { CAIRO_FUNCTION(cairo_line_to)(cr, x, y); }
void cairo_curve_to(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3) {
  CAIRO_FUNCTION(cairo_curve_to)(cr, x1, y1, x2, y2, x3, y3);
}
void cairo_close_path(cairo_t* cr) { CAIRO_FUNCTION(cairo_close_path)(cr); }
void cairo_paint(cairo_t* cr) { CAIRO_FUNCTION(cairo_paint)(cr); }
void cairo_fill(cairo_t* cr) { CAIRO_FUNCTION(cairo_fill)(cr); }
void cairo_stroke(cairo_t* cr) { CAIRO_FUNCTION(cairo_stroke)(cr); }

int cairo_format_stride_for_width(cairo_format_t format, int width) {
  return CAIRO_FUNCTION(cairo_format_stride_for_width)(format, width);
}
cairo_surface_t* cairo_image_surface_create(cairo_format_t format, int width, int height) {
  return CAIRO_FUNCTION(cairo_image_surface_create)(format, width, height);
}
cairo_surface_t* cairo_image_surface_create_for_data(unsigned char* data, cairo_format_t format, int width, int height,
                                                     int stride) {
  return CAIRO_FUNCTION(cairo_image_surface_create_for_data)(data, format, width, height, stride);
}
cairo_surface_t* cairo_image_surface_create_from_png(const char* filename) {
  return CAIRO_FUNCTION(cairo_image_surface_create_from_png)(filename);
}
unsigned char* cairo_image_surface_get_data(cairo_surface_t* surface) {
  return CAIRO_FUNCTION(cairo_image_surface_get_data)(surface);
}
cairo_format_t cairo_image_surface_get_format(cairo_surface_t* surface) {
  return CAIRO_FUNCTION(cairo_image_surface_get_format)(surface);
}
int cairo_image_surface_get_width(cairo_surface_t* surface) {
  return CAIRO_FUNCTION(cairo_image_surface_get_width)(surface);
}
int cairo_image_surface_get_height(cairo_surface_t* surface) {
  return CAIRO_FUNCTION(cairo_image_surface_get_height)(surface);
}
int cairo_image_surface_get_stride(cairo_surface_t* surface) {
  return CAIRO_FUNCTION(cairo_image_surface_get_stride)(surface);
}
void cairo_surface_destroy(cairo_surface_t* surface) { CAIRO_FUNCTION(cairo_surface_destroy)(surface); }
void cairo_surface_flush(cairo_surface_t* surface) { CAIRO_FUNCTION(cairo_surface_flush)(surface); }
void cairo_surface_mark_dirty(cairo_surface_t* surface) { CAIRO_FUNCTION(cairo_surface_mark_dirty)(surface); }
cairo_status_t cairo_surface_status(cairo_surface_t* surface) {
  return CAIRO_FUNCTION(cairo_surface_status)(surface);
}
cairo_status_t cairo_surface_write_to_png_stream(cairo_surface_t* surface, cairo_write_func_t write_func,
                                                 void* closure) {
  return CAIRO_FUNCTION(cairo_surface_write_to_png_stream)(surface, write_func, closure);
}
