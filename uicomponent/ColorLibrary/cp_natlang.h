#pragma once
// The colour-by-words engine: sentences of a fixed English vocabulary
// ("Make light red colors a lot more vivid", or the stored form
// "light:red colors:a lot more:vivid") parsed into a list of sentences and
// applied, after the colour correction and the slider adjustments, to the
// pixels of an 8-bit RGB picture. Plain functions over plain records; errors
// are "cp_error" lines on standard output and nothing is thrown. Nothing
// outlives a call of cp_adjust_image.
#include <cstddef>
#include <cstdint>

#include "PanelkitExport.h"

// Every word the matcher answers: one enumerator per canonical word, compared
// by identity. NL_NONE is "no word".
enum nl_word : int {
  NL_NONE = 0,
  // opening words
  NL_MAKE_CAPITAL,
  NL_MAKE,
  // modifiers (light, dark, strong also serve as adjustments)
  NL_NON,
  NL_ALL,
  NL_LIGHT,
  NL_DARK,
  NL_VIVID,
  NL_PALE,
  NL_BRILLIANT,
  NL_MEDIUM_DARK,
  NL_MEDIUM_LIGHT,
  NL_MEDIUM,
  NL_MODERATE,
  NL_STRONG,
  NL_VERY_DARK,
  NL_VERY_LIGHT,
  NL_VERY_DEEP,
  NL_VERY_PALE,
  // colour regions
  NL_COLORS,
  NL_RED_COLORS,
  NL_GREEN_COLORS,
  NL_BLUE_COLORS,
  NL_CYAN_COLORS,
  NL_MAGENTA_COLORS,
  NL_YELLOW_COLORS,
  NL_WHITE_COLORS,
  NL_BLACK_COLORS,
  NL_GRAY_COLORS,
  NL_SKINTONE_COLORS,
  NL_YELLOW_GREEN_COLORS,
  NL_ORANGE_COLORS,
  NL_PURPLE_COLORS,
  NL_PINK_COLORS,
  NL_BROWN_COLORS,
  NL_SKY_BLUE_COLORS,
  NL_FOLIAGE_GREEN_COLORS,
  // strengths
  NL_COMPLETELY,
  NL_A_LOT_MORE,
  NL_CONSIDERABLY_MORE,
  NL_MORE,
  NL_A_LITTLE_MORE,
  NL_SLIGHTLY_MORE,
  NL_BARELY_MORE,
  NL_BARELY_LESS,
  NL_SLIGHTLY_LESS,
  NL_A_LITTLE_LESS,
  NL_LESS,
  NL_CONSIDERABLY_LESS,
  NL_A_LOT_LESS,
  // adjustments
  NL_COLORFUL,
  NL_VIBRANT,
  NL_RED,
  NL_GREEN,
  NL_BLUE,
  NL_CYAN,
  NL_MAGENTA,
  NL_YELLOW,
  NL_WHITE,
  NL_BLACK,
  NL_GRAY,
  NL_ORANGE,
  NL_BROWN,
  NL_PURPLE,
  NL_PINK,
  NL_FOGGY,
  NL_HAZY,
  NL_SEDATE,
  NL_ZIPPY,
  NL_CONTRASTY,
  NL_LIVELY,
  NL_WARM,
  NL_COOL,
  NL_SUNNY,
  NL_BRIGHT,
  NL_DULL,
  NL_CLOUDY,
  NL_FLAT,
  NL_WORD_COUNT
};

// The canonical text of a word ("red colors" for NL_RED_COLORS); "" for NL_NONE.
PANELKIT_API const char* nl_word_text(nl_word word);

struct nl_sentence;
typedef void (*nl_region_op)(float r, float g, float b, float* membership);
typedef void (*nl_modifier_op)(float r, float g, float b, float* membership, const nl_sentence* sentence);
typedef void (*nl_adjustment_op)(float* r, float* g, float* b, float x, const nl_sentence* sentence);

// One parsed sentence. The modifier parameters hold up to two ramps as
// (offset, slope) pairs, computed once from the region's ranges.
struct nl_sentence {
  float amount;
  float lightness_min;
  float lightness_max;
  float chroma_min;
  float chroma_max;
  float modifier_params[8];
  nl_word adjective;
  nl_word color;
  nl_word magnitude;
  nl_word adjustment;
  nl_modifier_op modifier_op;
  nl_region_op region_op;
  nl_adjustment_op adjustment_op;
  nl_sentence* next;
};

// The sentences of one set of texts, in input order.
struct nl_mutation {
  std::uint16_t reference_count;
  nl_sentence* first;
};

// Tone factor, then the red, green, blue, cyan, magenta and yellow corners.
struct cp_correction_table {
  float values[19];
};

// Lightness, saturation, contrast, red, green and blue curves, each -1..1.
struct cp_adjust_params {
  float values[6];
};

// The delimiters every caller passes.
#define CP_NL_DELIMITERS " .:\t\n\r"

// The canonical word of list 1-5 at str, or NL_NONE. On a match *rest (when
// given) is set after the matched text and its delimiter.
PANELKIT_API nl_word token_nl_word(int list, const char* str, const char* delimiters, const char** rest);

// Appends one sentence; 0, or -1 (reported) when an argument is missing or
// the sentence cannot be allocated.
PANELKIT_API int add_nl_sentence(nl_mutation* mutation, nl_word adjective, nl_word color, nl_word magnitude,
                                 nl_word adjustment);

// An empty list with reference count 1, or none when it cannot be allocated.
PANELKIT_API nl_mutation* new_nl_mutation();
// Parses the null-terminated list of texts into a new list (none when the
// list is none or empty); texts that do not parse are passed over.
PANELKIT_API nl_mutation* parse_nl_sentences(const char* const* sentences);
PANELKIT_API void free_nl_mutation(nl_mutation* mutation);

// Every sentence (each acting twice), then the gamut mapping; the number of sentences.
PANELKIT_API int apply_nl_mutation(float* r, float* g, float* b, const nl_mutation* mutation, float gamut_strength);
PANELKIT_API void cp_gamut_map(float* r, float* g, float* b, float x);
PANELKIT_API void cp_basic_adjustments(float* r, float* g, float* b, const cp_adjust_params* params);
// The tone step and the tetrahedral correction.
PANELKIT_API void cp_correct_color(float* r, float* g, float* b, const cp_correction_table* table);

// Every processed pixel of the destination is written: the correction, the
// slider adjustments and the sentences, in that order. Each channel is
// clamped to 0..1 before its byte is written (not a number gives 0).
PANELKIT_API void cp_adjust_image(const unsigned char* const source[3], unsigned char* const destination[3],
                                  long pixel_count, long row_width, long row_padding,
                                  const cp_correction_table* table, const cp_adjust_params* params,
                                  const char* const* sentences);

// The C heap; a failed request is reported and answers none.
PANELKIT_API void* cp_malloc(std::size_t size);
PANELKIT_API void cp_free(void* memory);
