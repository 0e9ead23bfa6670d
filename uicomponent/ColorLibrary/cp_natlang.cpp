// The colour-by-words engine: the vocabulary and its matcher, the sentence
// list, the colour regions, modifiers and adjustments, the gamut mapping, the
// colour correction, the slider adjustments and the image entry.
#include "cp_natlang.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr float kCpThird = 0.33333334f;

// ---- vocabulary -----------------------------------------------------------

const char* const kCpWordTexts[NL_WORD_COUNT] = {
    "", "Make", "make",
    "non", "all", "light", "dark", "vivid", "pale", "brilliant", "medium-dark", "medium-light", "medium",
    "moderate", "strong", "very-dark", "very-light", "very-deep", "very-pale",
    "colors", "red colors", "green colors", "blue colors", "cyan colors", "magenta colors", "yellow colors",
    "white colors", "black colors", "gray colors", "skintone colors", "yellow-green colors", "orange colors",
    "purple colors", "pink colors", "brown colors", "sky-blue colors", "foliage-green colors",
    "completely", "a lot more", "considerably more", "more", "a little more", "slightly more", "barely more",
    "barely less", "slightly less", "a little less", "less", "considerably less", "a lot less",
    "colorful", "vibrant", "red", "green", "blue", "cyan", "magenta", "yellow", "white", "black", "gray",
    "orange", "brown", "purple", "pink", "foggy", "hazy", "sedate", "zippy", "contrasty", "lively", "warm",
    "cool", "sunny", "bright", "dull", "cloudy", "flat"};

// One spelling and the word it stands for. The lists end with a null text and are searched from
// the top, so the order decides which of two matching spellings wins.
struct NlCandidate {
  const char* text;
  nl_word word;
};

// The two "except" phrases come before "all", which would otherwise match first and leave "except"
// behind as the supposed region.
const NlCandidate kCpModifierWords[] = {
    {"all colors except", NL_NON}, {"all except", NL_NON},   {"all", NL_ALL},
    {"light", NL_LIGHT},           {"dark", NL_DARK},        {"vivid", NL_VIVID},
    {"pale", NL_PALE},             {"brilliant", NL_BRILLIANT}, {"medium-dark", NL_MEDIUM_DARK},
    {"medium-light", NL_MEDIUM_LIGHT}, {"medium", NL_MEDIUM}, {"moderate", NL_MODERATE},
    {"strong", NL_STRONG},         {"very-dark", NL_VERY_DARK}, {"very-light", NL_VERY_LIGHT},
    {"very-deep", NL_VERY_DEEP},   {"very-pale", NL_VERY_PALE}, {"non", NL_NON},
    {nullptr, NL_NONE}};

// Several spellings lead to one region word: "skin tones", "skin-tones" and "skintones" are all
// NL_SKINTONE_COLORS.
const NlCandidate kCpRegionWords[] = {
    {"reds", NL_RED_COLORS},
    {"greens", NL_GREEN_COLORS},
    {"blues", NL_BLUE_COLORS},
    {"cyans", NL_CYAN_COLORS},
    {"magentas", NL_MAGENTA_COLORS},
    {"yellows", NL_YELLOW_COLORS},
    {"whites", NL_WHITE_COLORS},
    {"blacks", NL_BLACK_COLORS},
    {"grays", NL_GRAY_COLORS},
    {"skintones", NL_SKINTONE_COLORS},
    {"skin-tone colors", NL_SKINTONE_COLORS},
    {"skin tone colors", NL_SKINTONE_COLORS},
    {"skin-tones", NL_SKINTONE_COLORS},
    {"skin tones", NL_SKINTONE_COLORS},
    {"yellow-greens", NL_YELLOW_GREEN_COLORS},
    {"oranges", NL_ORANGE_COLORS},
    {"purples", NL_PURPLE_COLORS},
    {"pinks", NL_PINK_COLORS},
    {"browns", NL_BROWN_COLORS},
    {"sky-blues", NL_SKY_BLUE_COLORS},
    {"sky blue colors", NL_SKY_BLUE_COLORS},
    {"sky blues", NL_SKY_BLUE_COLORS},
    {"foliage-greens", NL_FOLIAGE_GREEN_COLORS},
    {"foliage green colors", NL_FOLIAGE_GREEN_COLORS},
    {"foliage greens", NL_FOLIAGE_GREEN_COLORS},
    {"colors", NL_COLORS},
    {"red colors", NL_RED_COLORS},
    {"green colors", NL_GREEN_COLORS},
    {"blue colors", NL_BLUE_COLORS},
    {"cyan colors", NL_CYAN_COLORS},
    {"magenta colors", NL_MAGENTA_COLORS},
    {"yellow colors", NL_YELLOW_COLORS},
    {"white colors", NL_WHITE_COLORS},
    {"black colors", NL_BLACK_COLORS},
    {"gray colors", NL_GRAY_COLORS},
    {"skintone colors", NL_SKINTONE_COLORS},
    {"yellow-green colors", NL_YELLOW_GREEN_COLORS},
    {"orange colors", NL_ORANGE_COLORS},
    {"purple colors", NL_PURPLE_COLORS},
    {"pink colors", NL_PINK_COLORS},
    {"brown colors", NL_BROWN_COLORS},
    {"sky-blue colors", NL_SKY_BLUE_COLORS},
    {"foliage-green colors", NL_FOLIAGE_GREEN_COLORS},
    {nullptr, NL_NONE}};

// A bare "slightly" ("Make all colors except blues slightly lighter") is
// "slightly more"; it comes after both "slightly ..." words, which it would
// otherwise cut short.
const NlCandidate kCpMagnitudeWords[] = {
    {"moderately more", NL_MORE},        {"moderately less", NL_LESS},
    {"completely", NL_COMPLETELY},       {"a lot more", NL_A_LOT_MORE},
    {"considerably more", NL_CONSIDERABLY_MORE}, {"more", NL_MORE},
    {"a little more", NL_A_LITTLE_MORE}, {"slightly more", NL_SLIGHTLY_MORE},
    {"barely more", NL_BARELY_MORE},     {"barely less", NL_BARELY_LESS},
    {"slightly less", NL_SLIGHTLY_LESS}, {"slightly", NL_SLIGHTLY_MORE},
    {"a little less", NL_A_LITTLE_LESS}, {"less", NL_LESS},
    {"considerably less", NL_CONSIDERABLY_LESS}, {"a lot less", NL_A_LOT_LESS},
    {nullptr, NL_NONE}};

// The same spelling can mean different words in different positions: "vivid" is NL_VIBRANT here
// but NL_VIVID among the modifiers. That is why the lists are kept apart.
const NlCandidate kCpAdjustmentWords[] = {
    {"lighter", NL_LIGHT},   {"darker", NL_DARK},       {"saturated", NL_COLORFUL}, {"vivid", NL_VIBRANT},
    {"punchy", NL_VIBRANT},  {"light", NL_LIGHT},       {"dark", NL_DARK},          {"vibrant", NL_VIBRANT},
    {"red", NL_RED},         {"green", NL_GREEN},       {"blue", NL_BLUE},          {"cyan", NL_CYAN},
    {"magenta", NL_MAGENTA}, {"yellow", NL_YELLOW},     {"white", NL_WHITE},        {"black", NL_BLACK},
    {"gray", NL_GRAY},       {"orange", NL_ORANGE},     {"brown", NL_BROWN},        {"purple", NL_PURPLE},
    {"pink", NL_PINK},       {"foggy", NL_FOGGY},       {"hazy", NL_HAZY},          {"sedate", NL_SEDATE},
    {"zippy", NL_ZIPPY},     {"contrasty", NL_CONTRASTY}, {"strong", NL_STRONG},    {"lively", NL_LIVELY},
    {"warm", NL_WARM},       {"cool", NL_COOL},         {"sunny", NL_SUNNY},        {"bright", NL_BRIGHT},
    {"dull", NL_DULL},       {"colorful", NL_COLORFUL}, {"cloudy", NL_CLOUDY},      {"flat", NL_FLAT},
    {nullptr, NL_NONE}};

const NlCandidate kCpOpeningWords[] = {{"Make", NL_MAKE_CAPITAL}, {"make", NL_MAKE}, {nullptr, NL_NONE}};

// strchr also finds the terminating zero, so the end of the text has to be excluded first.
bool cpIsDelimiter(char c, const char* delimiters) { return c != '\0' && std::strchr(delimiters, c) != nullptr; }

// Control characters count as blanks, but zero does not, so loops that skip blanks stop at the end
// of the text. The unsigned copy keeps bytes above 127 from looking negative.
bool cpIsBlank(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

// The line number is printed as given; the callers pass fixed numbers, so moving code in this file
// doesn't change the reports.
void cpReport(int line, const char* condition, const char* function) {
  std::printf("cp_error ERROR %s line %d  %s\n\n", __FILE__, line, condition);
  std::printf("%s", function);
  std::fflush(stdout);
}

// ---- colour regions -------------------------------------------------------

struct CpPlane {
  // The plane's value at a colour is r·R + g·G + b·B + k, growing towards the inside of the
  // region.
  float r, g, b, k;
};

// a·(R − r0) + b·(G − g0) + c·(B − b0), as the Part writes the planes.
constexpr CpPlane cpPlane(float a, float r0, float b, float g0, float c, float b0) {
  // The three offsets are folded into one constant. With a = 5 and r0 = 0.7, k is -3.5, so the
  // plane is 0 at R = 0.7 and reaches 1 at R = 0.9.
  return {a, b, c, -(a * r0 + b * g0 + c * b0)};
}

// A fuzzy set of colours bounded by planes. The lightness and chroma limits take no part in the
// membership; they give the modifiers the range over which "light" or "vivid" is measured. Only
// the first planeCount planes are read.
struct CpRegion {
  nl_word word;
  float lmin, lmax, cmin, cmax;
  int planeCount;
  CpPlane planes[14];
};

// A row's position is also the template index of its region operation, and planeCount must agree
// with the planes listed. NL_COLORS has no planes and therefore contains every colour fully.
const CpRegion kCpRegions[] = {
    {NL_COLORS, 0.f, 1.f, 0.f, 1.f, 0, {}},
    {NL_RED_COLORS, 0.0330033f, 0.9438944f, 0.0990099f, 1.f, 2,
     {cpPlane(3.05392f, 0, -5.42919f, 0.07169f, 2.37527f, 0), cpPlane(4.71405f, -0.01213f, 0, 0, -4.71405f, 0)}},
    {NL_GREEN_COLORS, 0.029703f, 0.9372937f, 0.0891089f, 1.f, 3,
     {cpPlane(-6.30178f, 0.25869f, 4.41125f, 0, 0, 0), cpPlane(0.98058f, 0, 2.94174f, 0, -3.92232f, 0.10495f),
      cpPlane(-4.08248f, 0, 8.16497f, 0.02753f, -4.08248f, 0)}},
    {NL_BLUE_COLORS, 0.0429043f, 0.9240924f, 0.1287129f, 1.f, 2,
     {cpPlane(-1, 0, -4, 0, 5, 0), cpPlane(-5, 0, 1, 0, 4, 0)}},
    {NL_CYAN_COLORS, 0.0891089f, 0.9306931f, 0.1584158f, 1.f, 2,
     {cpPlane(-2.5f, 0, -2.5f, 0, 5, 0), cpPlane(-5, 0, 5, 0, 0, 0)}},
    {NL_MAGENTA_COLORS, 0.0990099f, 0.9438944f, 0.1584158f, 1.f, 2,
     {cpPlane(-1, 0, -4, 0, 5, 0), cpPlane(5, 0, -3, 0, -2, 0)}},
    {NL_YELLOW_COLORS, 0.029703f, 0.9933993f, 0.019802f, 1.f, 3,
     {cpPlane(-2.46219f, 0, 4.10365f, -0.14369f, -1.44835f, 0),
      cpPlane(7.5272f, -0.09952f, -6.52357f, 0, -0.88555f, 0),
      cpPlane(41.55053f, 0, 41.55053f, 0, -80.91419f, -0.03899f)}},
    {NL_WHITE_COLORS, 0.8019802f, 1.f, 0.f, 0.1980198f, 3,
     {cpPlane(5, 0.7f, 0, 0, 0, 0), cpPlane(0, 0, 5, 0.7f, 0, 0), cpPlane(0, 0, 0, 0, 5, 0.7f)}},
    {NL_BLACK_COLORS, 0.f, 0.3960396f, 0.f, 0.3960396f, 3,
     {cpPlane(-5, 0.5f, 0, 0, 0, 0), cpPlane(0, 0, -5, 0.5f, 0, 0), cpPlane(0, 0, 0, 0, -5, 0.5f)}},
    {NL_GRAY_COLORS, 0.2244224f, 0.7755775f, 0.f, 0.0891089f, 14,
     {cpPlane(5.7735f, 0.57679f, 5.7735f, 0, 5.7735f, 0), cpPlane(-5.7735f, 2.42321f, -5.7735f, 0, -5.7735f, 0),
      cpPlane(-12.94875f, 0, 15.20072f, -0.01023f, 1.12597f, 0),
      cpPlane(-15.20071f, 0.23245f, 12.94877f, 0, -1.12599f, 0),
      cpPlane(-12.94875f, 0, 1.12597f, 0, 15.20072f, -0.01023f),
      cpPlane(-15.20071f, 0.23245f, -1.12599f, 0, 12.94877f, 0),
      cpPlane(1.12597f, 0, -12.94875f, 0, 15.20072f, -0.01023f),
      cpPlane(-1.12599f, 0, -15.20071f, 0.23245f, 12.94877f, 0),
      cpPlane(15.20072f, -0.01023f, -12.94875f, 0, 1.12597f, 0),
      cpPlane(12.94877f, 0, -15.20071f, 0.23245f, -1.12599f, 0),
      cpPlane(15.20072f, -0.01023f, 1.12597f, 0, -12.94875f, 0),
      cpPlane(12.94877f, 0, -1.12599f, 0, -15.20071f, 0.23245f),
      cpPlane(1.12597f, 0, 15.20072f, -0.01023f, -12.94875f, 0),
      cpPlane(-1.12599f, 0, 12.94877f, 0, -15.20071f, 0.23245f)}},
    {NL_SKINTONE_COLORS, 0.039604f, 0.9570957f, 0.0990099f, 0.7425743f, 3,
     {cpPlane(0, 0, 7.07107f, -0.14142f, -7.07107f, 0), cpPlane(5.88348f, 0, -7.84465f, -0.02252f, 1.96116f, 0),
      cpPlane(-7.81404f, 0.62797f, 2.79073f, 0, 5.58146f, 0)}},
    {NL_YELLOW_GREEN_COLORS, 0.1485149f, 0.7227723f, 0.4257426f, 1.f, 2,
     {cpPlane(-1.25f, 0, 1.25f, 0, 0, 0), cpPlane(4, 0, 1, 0, -5, 0)}},
    {NL_ORANGE_COLORS, 0.1089109f, 0.8910891f, 0.2178218f, 1.f, 2,
     {cpPlane(5, 0, -5, 0, 0, 0), cpPlane(0, 0, 5, 0, -5, 0)}},
    {NL_PURPLE_COLORS, 0.0990099f, 0.9108911f, 0.1881188f, 1.f, 2,
     {cpPlane(-4, 0, -1, 0, 5, 0), cpPlane(5, 0, -5, 0, 0, 0)}},
    {NL_PINK_COLORS, 0.0528053f, 0.9669967f, 0.0990099f, 1.f, 3,
     {cpPlane(-1.07833f, 0, -6.46997f, 0, 7.54829f, -0.02534f),
      cpPlane(3.23498f, 0, 0.53916f, 0, -3.77415f, 0.15782f),
      cpPlane(70.71068f, 0.08586f, -70.71068f, 0, 0, 0)}},
    {NL_BROWN_COLORS, 0.019802f, 0.5346535f, 0.039604f, 0.8613861f, 3,
     {cpPlane(-0.93659f, 0, 7.49269f, -0.05846f, -6.5561f, 0), cpPlane(6.5561f, 0, -7.49269f, 0.05846f, 0.93659f, 0),
      cpPlane(-7.89352f, 0.92669f, 0, 0, -6.13941f, 0)}},
    {NL_SKY_BLUE_COLORS, 0.30033f, 0.980198f, 0.0594059f, 1.f, 4,
     {cpPlane(-10, 0, 0, 0, 10, 0), cpPlane(-5.83333f, 0.25714f, 5, 0, 0.83333f, 0),
      cpPlane(-0.5f, 0, -4.5f, 0, 5, -0.2f), cpPlane(1.66667f, 0.6f, 1.66667f, 0, 1.66667f, 0)}},
    {NL_FOLIAGE_GREEN_COLORS, 0.029703f, 0.9372937f, 0.0891089f, 1.f, 3,
     {cpPlane(-3.83201f, 0.46096f, 3.06561f, 0, -0.958f, 0), cpPlane(0, 0, 2.23607f, 0, -4.47214f, 0.52361f),
      cpPlane(-4.08248f, 0, 8.16497f, 0.02753f, -4.08248f, 0)}},
};
constexpr int kCpRegionCount = sizeof(kCpRegions) / sizeof(kCpRegions[0]);

// The membership is the smallest plane value, held within 0..1. For the whites, (0.8, 0.9, 1)
// gives 0.5, 1 and 1.5, so the colour belongs by one half.
float cpRegionMembership(const CpRegion& region, float r, float g, float b) {
  float m = 1.f;
  for (int i = 0; i < region.planeCount; ++i) {
    const CpPlane& p = region.planes[i];
    const float v = p.r * r + p.g * g + p.b * b + p.k;
    if (v < m) m = v;
  }
  return m > 0.f ? m : 0.f;
}

// A region operation has no parameter for its region, so each table row gets a function of its own
// with the row number compiled in.
template <int Index>
void cpRegionOp(float r, float g, float b, float* membership) {
  *membership = cpRegionMembership(kCpRegions[Index], r, g, b);
}

template <int... I>
constexpr nl_region_op cpRegionOpAt(int index, std::integer_sequence<int, I...>) {
  // Lists the functions for all rows so that an index known at run time can choose one. The index
  // isn't checked; it has to come from cpFindRegion.
  constexpr nl_region_op ops[] = {&cpRegionOp<I>...};
  return ops[index];
}

// Returns null for a word that is not a region and then leaves the index untouched.
const CpRegion* cpFindRegion(nl_word word, int* index) {
  for (int i = 0; i < kCpRegionCount; ++i) {
    if (kCpRegions[i].word == word) {
      *index = i;
      return &kCpRegions[i];
    }
  }
  return nullptr;
}

// ---- modifiers ------------------------------------------------------------

enum CpRampKind { kCpNoRamp, kCpLightnessRamp, kCpChromaRamp };

// The ends are fractions of the region's lightness or chroma range. The weight is 0 at from and 1
// at to, so from greater than to describes a ramp that falls.
struct CpRamp {
  CpRampKind kind;
  float from, to;
};

// Both ramps limit the same membership. A rising and a falling one together make a band, as for
// NL_MEDIUM: full between 0.4 and 0.6 of the lightness range, nothing below 0.2 or above 0.8.
struct CpModifier {
  nl_word word;
  CpRamp ramps[2];
};

// The two ends of a ramp in use must differ, because add_nl_sentence divides by their distance. As
// with the regions, a row's position is its template index.
const CpModifier kCpModifiers[] = {
    {NL_LIGHT, {{kCpLightnessRamp, 0.4f, 0.6f}, {kCpNoRamp, 0, 0}}},
    {NL_DARK, {{kCpLightnessRamp, 0.6f, 0.4f}, {kCpNoRamp, 0, 0}}},
    {NL_VIVID, {{kCpChromaRamp, 0.45f, 0.55f}, {kCpNoRamp, 0, 0}}},
    {NL_PALE, {{kCpLightnessRamp, 0.4f, 0.5f}, {kCpChromaRamp, 0.5f, 0.4f}}},
    {NL_BRILLIANT, {{kCpLightnessRamp, 0.45f, 0.55f}, {kCpChromaRamp, 0.35f, 0.45f}}},
    {NL_MEDIUM_DARK, {{kCpLightnessRamp, 0.8f, 0.6f}, {kCpLightnessRamp, 0.1f, 0.3f}}},
    {NL_MEDIUM_LIGHT, {{kCpLightnessRamp, 0.9f, 0.7f}, {kCpLightnessRamp, 0.3f, 0.5f}}},
    {NL_MEDIUM, {{kCpLightnessRamp, 0.8f, 0.6f}, {kCpLightnessRamp, 0.2f, 0.4f}}},
    {NL_MODERATE, {{kCpChromaRamp, 0.65f, 0.55f}, {kCpChromaRamp, 0.35f, 0.45f}}},
    {NL_STRONG, {{kCpLightnessRamp, 0.65f, 0.4f}, {kCpChromaRamp, 0.4f, 0.6f}}},
    {NL_VERY_DARK, {{kCpLightnessRamp, 0.4f, 0.2f}, {kCpNoRamp, 0, 0}}},
    {NL_VERY_LIGHT, {{kCpLightnessRamp, 0.55f, 0.75f}, {kCpNoRamp, 0, 0}}},
    {NL_VERY_DEEP, {{kCpLightnessRamp, 0.45f, 0.35f}, {kCpChromaRamp, 0.45f, 0.55f}}},
    {NL_VERY_PALE, {{kCpLightnessRamp, 0.6f, 0.7f}, {kCpChromaRamp, 0.4f, 0.3f}}},
};
constexpr int kCpModifierCount = sizeof(kCpModifiers) / sizeof(kCpModifiers[0]);

// Can lower the membership but not raise it, so the result is the minimum of region and ramps and
// their order doesn't matter.
void cpApplyRamp(float v, float* membership) {
  if (*membership > v) *membership = v > 0.f ? v : 0.f;
}

// Reads the offset and slope that add_nl_sentence prepared for the sentence's region; the table
// row supplies just the kind of ramp.
template <int Index>
void cpModifierOp(float r, float g, float b, float* membership, const nl_sentence* s) {
  const CpModifier& modifier = kCpModifiers[Index];
  for (int i = 0; i < 2; ++i) {
    const float offset = s->modifier_params[2 * i];
    const float slope = s->modifier_params[2 * i + 1];
    if (modifier.ramps[i].kind == kCpLightnessRamp) {
      // Lightness is compared as the plain sum of the channels, which saves a division per pixel;
      // the stored offset and slope are scaled by three to match.
      cpApplyRamp((r + g + b - offset) * slope, membership);
    } else if (modifier.ramps[i].kind == kCpChromaRamp) {
      // Chroma is the distance between the largest and the smallest channel.
      const float hi = std::fmax(r, std::fmax(g, b));
      const float lo = std::fmin(r, std::fmin(g, b));
      cpApplyRamp((hi - lo - offset) * slope, membership);
    }
  }
}

template <int... I>
constexpr nl_modifier_op cpModifierOpAt(int index, std::integer_sequence<int, I...>) {
  constexpr nl_modifier_op ops[] = {&cpModifierOp<I>...};
  return ops[index];
}

// Leaves the membership the region has produced.
void cpModifierAll(float, float, float, float*, const nl_sentence*) {}

// Turns "all except" into the complement of the region. It relies on the region operation having
// run first and having kept its result within 0..1.
void cpModifierNon(float, float, float, float* membership, const nl_sentence*) { *membership = 1.f - *membership; }

// ---- adjustments ----------------------------------------------------------

float cpClamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

float cpMean(float r, float g, float b) { return (r + g + b) * kCpThird; }

// A positive x moves the channels towards 1 and a negative one scales them towards 0, with
// different strengths: 0.5 becomes 0.7 at x = 1 and 0.25 at x = -1.
void cpAdjustLight(float* r, float* g, float* b, float x, const nl_sentence*) {
  if (x > 0.f) {
    const float k = 1.f - 0.4f * x;
    *r = 1.f - (1.f - *r) * k;
    *g = 1.f - (1.f - *g) * k;
    *b = 1.f - (1.f - *b) * k;
  } else if (x < 0.f) {
    const float k = 1.f + 0.5f * x;
    *r *= k;
    *g *= k;
    *b *= k;
  }
}

void cpAdjustDark(float* r, float* g, float* b, float x, const nl_sentence* s) { cpAdjustLight(r, g, b, -x, s); }

// Stretches the distances from the mean and leaves the mean itself alone; at x = -1 the colour is
// a pure gray.
void cpAdjustColorful(float* r, float* g, float* b, float x, const nl_sentence*) {
  const float d = cpMean(*r, *g, *b);
  *r = (*r - d) * (1.f + x) + d;
  *g = (*g - d) * (1.f + x) + d;
  *b = (*b - d) * (1.f + x) + d;
}

// Every channel becomes k·(c − d) + e, d the mean on entry.
void cpSpreadAround(float* r, float* g, float* b, float d, float k, float e) {
  *r = k * (*r - d) + e;
  *g = k * (*g - d) + e;
  *b = k * (*b - d) + e;
}

// Widens the distances as cpAdjustColorful does and lifts the mean along a curve that keeps 0 and
// 1 in place. For a mean of 0.5 and x = 0.4 the new mean is 0.5 · (1.4 - 0.2) = 0.6.
void cpAdjustVibrant(float* r, float* g, float* b, float x, const nl_sentence*) {
  const float d = cpMean(*r, *g, *b);
  // The curve is meant for 0..1, but the mean can lie outside after an earlier sentence. The
  // distances still use the unclamped mean.
  float e = cpClamp01(d);
  e = e * ((1.f + x) - e * x);
  cpSpreadAround(r, g, b, d, 1.f + x, e);
}

void cpAdjustDull(float* r, float* g, float* b, float x, const nl_sentence* s) { cpAdjustVibrant(r, g, b, -x, s); }

struct CpTarget {
  float r, g, b;
};

// The position is the number given to cpAdjustToward in kCpAdjustments, so the entries can't be
// reordered on their own.
const CpTarget kCpTargets[] = {{1, 0, 0},   {0, 1, 0.1f}, {0, 0, 1},      {0, 1, 1}, {1, 0, 1},
                             {1, 1, 0},   {1, 1, 1},    {0, 0, 0},      {0.5f, 0.5f, 0.5f},
                             {1, 0.5f, 0}, {0.4f, 0.2f, 0}, {0.5f, 0, 1}, {1, 0.4f, 1}};

template <int Index>
void cpAdjustToward(float* r, float* g, float* b, float x, const nl_sentence*) {
  const CpTarget& t = kCpTargets[Index];
  // The distance from the target is split into its mean d and the rest. The rest shrinks by 1 - x,
  // the mean by just 1 - 0.5x, so some of the original lightness survives.
  const float d = ((*r - t.r) + (*g - t.g) + (*b - t.b)) * kCpThird;
  // For gray 0.5 towards red at x = 1, d is 1/6 and p is 1/12, giving about (1.083, 0.083, 0.083).
  // The result may leave 0..1 and is brought back by the gamut mapping.
  const float p = d * (1.f - 0.5f * x);
  *r = (1.f - x) * (*r - t.r - d) + p + t.r;
  *g = (1.f - x) * (*g - t.g - d) + p + t.g;
  *b = (1.f - x) * (*b - t.b - d) + p + t.b;
}

// Draws the mean towards a light gray and nearly removes the colour differences: at x = 1 a mean
// of 0.5 becomes 0.1 + 0.65 = 0.75 and 8 percent of the distances remain.
void cpAdjustFoggy(float* r, float* g, float* b, float x, const nl_sentence*) {
  const float d = cpMean(*r, *g, *b);
  const float e = cpClamp01(d) * (1.f - 0.8f * x) + 0.65f * x;
  cpSpreadAround(r, g, b, d, 1.f - 0.92f * x, e);
}

// The same scheme with a darker veil: a mean of 0.5 becomes 0.6 at x = 1 and a fifth of the
// distances remains.
void cpAdjustHazy(float* r, float* g, float* b, float x, const nl_sentence*) {
  const float d = cpMean(*r, *g, *b);
  const float e = cpClamp01(d) * (1.f - 0.8f * x) + 0.5f * x;
  cpSpreadAround(r, g, b, d, 1.f - 0.8f * x, e);
}

// Here a mean of 0.5 stays where it is; darker colours rise towards it and lighter ones sink.
void cpAdjustSedate(float* r, float* g, float* b, float x, const nl_sentence*) {
  const float d = cpMean(*r, *g, *b);
  const float e = cpClamp01(d) * (1.f - 0.6f * x) + 0.3f * x;
  cpSpreadAround(r, g, b, d, 1.f - 0.6f * x, e);
}

void cpAdjustContrasty(float* r, float* g, float* b, float x, const nl_sentence*) {
  const float d = cpMean(*r, *g, *b);
  float e = cpClamp01(d);
  // Blends the mean with the S-curve 3e² - 2e³ in the proportion x. At x = 1 a mean of 0.25 falls
  // to 0.156, while 0, 0.5 and 1 keep their places.
  e = e * ((3.f * x - 2.f * x * e) * e + (1.f - x));
  cpSpreadAround(r, g, b, d, 1.f - 0.02f * x, e);
}

void cpAdjustStrong(float* r, float* g, float* b, float x, const nl_sentence*) {
  const float d = cpMean(*r, *g, *b);
  float e = cpClamp01(d);
  // Blends the mean with its square, which darkens the middle: 0.5 becomes 0.25 at x = 1.
  e = e * (e * x + (1.f - x));
  cpSpreadAround(r, g, b, d, 1.f + 0.24f * x, e);
}

// The tone step with f and the spread s around the new mean.
void cpToneAndSpread(float* r, float* g, float* b, float f, float s) {
  const float d = cpMean(*r, *g, *b);
  float e = cpClamp01(d);
  e = e * ((3.f * f - 2.f * f * e) * e + (1.f - f));
  cpSpreadAround(r, g, b, d, 1.f, e);
  // The mean is taken again because the tone step has moved it; spreading around the old one would
  // shift the lightness a second time.
  const float h = cpMean(*r, *g, *b);
  cpSpreadAround(r, g, b, h, s, h);
}

void cpAdjustZippy(float* r, float* g, float* b, float x, const nl_sentence*) {
  cpToneAndSpread(r, g, b, 0.2f * x, 1.f + 0.3f * x);
}

// A negative f bends the S-curve the other way, which lowers the contrast, and the spread falls to
// 0.2 at x = 1.
void cpAdjustFlat(float* r, float* g, float* b, float x, const nl_sentence*) {
  cpToneAndSpread(r, g, b, -0.4f * x, 1.f - 0.8f * x);
}

void cpAdjustLively(float* r, float* g, float* b, float x, const nl_sentence*) {
  cpToneAndSpread(r, g, b, 0.2f * x, 1.f + 0.7f * x);
  // The wide spread easily leaves the range. Strength 0 brings the colour back by reducing its
  // distances while its lightness is held.
  cp_gamut_map(r, g, b, 0.f);
}

// The three shifts add up to zero, so the colour changes its hue and keeps its mean. A negative y
// cools.
void cpShiftWarm(float* r, float* g, float* b, float y) {
  *r += 0.1f * y;
  *g -= 0.03f * y;
  *b -= 0.07f * y;
}

void cpAdjustWarm(float* r, float* g, float* b, float x, const nl_sentence*) { cpShiftWarm(r, g, b, 0.7f * x); }

void cpAdjustCool(float* r, float* g, float* b, float x, const nl_sentence*) { cpShiftWarm(r, g, b, -0.7f * x); }

void cpAdjustSunny(float* r, float* g, float* b, float x, const nl_sentence*) {
  int skyIndex = 0;
  // Measured before any channel is changed. The pointer isn't tested, so the sky-blue row must
  // stay in kCpRegions.
  const float s = cpRegionMembership(*cpFindRegion(NL_SKY_BLUE_COLORS, &skyIndex), *r, *g, *b);
  const float d = cpMean(*r, *g, *b);
  float e = cpClamp01(d);
  e = e * (1.f + 0.7f * x - 0.7f * x * e);
  // Outside the sky, red and green gain 0.02x and blue loses 0.04x. For a full sky colour the
  // signs turn: red loses 0.04x and blue gains 0.02x, so a sunny sky becomes bluer, not yellower.
  const float f = 1.f + 0.04f * x;
  *r = (*r - d + (0.02f - 0.06f * s) * x) * f + e;
  *g = (*g - d + 0.02f * x) * f + e;
  *b = (*b - d + (0.06f * s - 0.04f) * x) * f + e;
}

// Darkens the middle and removes colour at once; at x = 1 the distances vanish and a gray remains.
void cpAdjustCloudy(float* r, float* g, float* b, float x, const nl_sentence*) {
  const float d = cpMean(*r, *g, *b);
  float e = cpClamp01(d);
  e = e * (0.6f * x * e + (1.f - 0.6f * x));
  cpSpreadAround(r, g, b, d, 1.f - x, e);
}

void cpAdjustBright(float* r, float* g, float* b, float x, const nl_sentence*) {
  const float d = cpMean(*r, *g, *b);
  float e = cpClamp01(d);
  e = e * (x + 1.f - e * x);
  cpSpreadAround(r, g, b, d, 1.f, e);
}

// An operation with two scales for the strength words, so that the same word has a comparable
// effect whichever operation it drives.
struct CpAdjustment {
  nl_word word;
  nl_adjustment_op op;
  // Used for strengths between -0.99 and 0.99, which is every magnitude except "completely".
  float smallFactor;
  float fullFactor;
};

const CpAdjustment kCpAdjustments[] = {
    {NL_LIGHT, &cpAdjustLight, 1.f, 1.f},
    {NL_DARK, &cpAdjustDark, 1.f, 1.f},
    {NL_COLORFUL, &cpAdjustColorful, 0.27f, 1.f},
    {NL_VIBRANT, &cpAdjustVibrant, 0.4f, 1.f},
    {NL_DULL, &cpAdjustDull, 0.5f, 1.f},
    {NL_RED, &cpAdjustToward<0>, 0.3f, 0.67f},
    {NL_GREEN, &cpAdjustToward<1>, 0.3f, 0.67f},
    {NL_BLUE, &cpAdjustToward<2>, 0.3f, 0.67f},
    {NL_CYAN, &cpAdjustToward<3>, 0.3f, 0.67f},
    {NL_MAGENTA, &cpAdjustToward<4>, 0.3f, 0.67f},
    {NL_YELLOW, &cpAdjustToward<5>, 0.3f, 0.67f},
    {NL_WHITE, &cpAdjustToward<6>, 0.9f, 1.f},
    {NL_BLACK, &cpAdjustToward<7>, 0.9f, 1.f},
    {NL_GRAY, &cpAdjustToward<8>, 0.9f, 1.f},
    {NL_ORANGE, &cpAdjustToward<9>, 0.3f, 0.67f},
    {NL_BROWN, &cpAdjustToward<10>, 0.3f, 0.67f},
    {NL_PURPLE, &cpAdjustToward<11>, 0.3f, 0.67f},
    {NL_PINK, &cpAdjustToward<12>, 0.3f, 0.67f},
    {NL_FOGGY, &cpAdjustFoggy, 0.73f, 1.f},
    {NL_HAZY, &cpAdjustHazy, 0.73f, 1.f},
    {NL_SEDATE, &cpAdjustSedate, 1.f, 1.f},
    {NL_CONTRASTY, &cpAdjustContrasty, 0.7f, 1.f},
    {NL_STRONG, &cpAdjustStrong, 0.3f, 1.f},
    {NL_ZIPPY, &cpAdjustZippy, 1.f, 1.f},
    {NL_FLAT, &cpAdjustFlat, 1.f, 1.f},
    {NL_LIVELY, &cpAdjustLively, 1.f, 1.f},
    {NL_WARM, &cpAdjustWarm, 1.f, 1.f},
    {NL_COOL, &cpAdjustCool, 1.f, 1.f},
    {NL_SUNNY, &cpAdjustSunny, 0.7f, 1.f},
    {NL_CLOUDY, &cpAdjustCloudy, 0.8f, 1.f},
    {NL_BRIGHT, &cpAdjustBright, 0.5f, 1.f},
};

struct CpStrength {
  nl_word word;
  float amount;
};

// The sign carries the direction, so "less" runs the same operation backwards. These amounts are
// scaled once more by the factors in kCpAdjustments.
const CpStrength kCpStrengths[] = {
    {NL_COMPLETELY, 1.f},         {NL_A_LOT_MORE, 0.75f},     {NL_CONSIDERABLY_MORE, 0.43f},
    {NL_MORE, 0.3f},              {NL_A_LITTLE_MORE, 0.15f},  {NL_SLIGHTLY_MORE, 0.09f},
    {NL_BARELY_MORE, 0.04f},      {NL_BARELY_LESS, -0.04f},   {NL_SLIGHTLY_LESS, -0.09f},
    {NL_A_LITTLE_LESS, -0.15f},   {NL_LESS, -0.3f},           {NL_CONSIDERABLY_LESS, -0.43f},
    {NL_A_LOT_LESS, -0.75f}};

// ---- gamut mapping --------------------------------------------------------

// Steps 2-6 of the gamut mapping on deviations from a lightness E.
void cpGamutCore(float* r, float* g, float* b, float dr, float dg, float db, float e, float x) {
  // The inputs are the distances from the lightness e, which must lie in 0..1 to keep the divisors
  // below above zero. x is the share of the correction made by moving the lightness; the rest is
  // made by shrinking the distances.
  const float lo = std::fmin(dr, std::fmin(dg, db));
  const float hi = std::fmax(dr, std::fmax(dg, db));
  // h is the lightness shift that alone would bring the colour into range: negative when the top
  // is above 1, positive when the bottom is below 0.
  float h = hi + e > 1.f ? 1.f - hi - e : 0.f;
  // A colour at least as wide as the whole range can't be fitted by shifting. It is first scaled
  // to a width of exactly 1 and then needs its lowest channel at 0.
  if (hi - lo >= 1.f) {
    const float s = 1.f / (hi - lo);
    dr *= s;
    dg *= s;
    db *= s;
    h = -(s * lo + e);
  } else if (lo + e < 0.f) {
    h = -lo - e;
  }
  if (h < -0.000001f) {
    const float l = h * x;
    // With e = 0.8, a highest distance of 0.4 and x = 0.3, h is -0.2 and l is -0.06. Then k = 0.26
    // / 0.4 = 0.65, and the top channel lands at 0.26 + 0.74 = 1.
    const float k = (1.f - e - l) / (1.f - e - h);
    dr *= k;
    dg *= k;
    db *= k;
    // The remaining shift is negative or zero, so the branch for positive shifts below is not
    // taken as well.
    h = l;
  }
  if (h > 0.000001f) {
    // The mirror case at the dark end. With e = 0.2, a lowest distance of -0.4 and x = 0.3, h is
    // 0.2, k is 0.65 and the base is 0.26, so the lowest channel becomes 0.
    const float k = (h * x + e) / (h + e);
    const float base = e + h * x;
    *r = dr * k + base;
    *g = dg * k + base;
    *b = db * k + base;
  } else {
    *r = dr + e + h;
    *g = dg + e + h;
    *b = db + e + h;
  }
}

bool cpInRange(float r, float g, float b) {
  return r >= 0.f && r <= 1.f && g >= 0.f && g <= 1.f && b >= 0.f && b <= 1.f;
}

void cpOverflowGuard(float* r, float* g, float* b) {
  const float limit = 100000.f;
  if (*r < -limit || *r > limit || *g < -limit || *g > limit || *b < -limit || *b > limit) {
    const float d = cpMean(*r, *g, *b);
    *r = (*r - 2.f * d) * 0.01f + d;
    *g = (*g - 2.f * d) * 0.01f + d;
    *b = (*b - 2.f * d) * 0.01f + d;
  }
}

unsigned char cpToByte(float v) {
  // Clamped first: a value outside 0..1 (or not a number) never wraps.
  if (!(v > 0.f)) return 0;
  if (v > 1.f) v = 1.f;
  // Adding 0.5 before the cast rounds to the nearest value, as the cast itself cuts off: 0.5 gives
  // 128.
  return static_cast<unsigned char>(static_cast<int>(v * 255.f + 0.5f) & 0xff);
}

}  // namespace

const char* nl_word_text(nl_word word) {
  // Checked before the table is indexed; a word outside it yields an empty text, not null.
  if (word <= NL_NONE || word >= NL_WORD_COUNT) return "";
  return kCpWordTexts[word];
}

// Matches one word of the chosen list at the start of the text, case-sensitively. On success rest
// points past the word and one delimiter. When no word matches, rest is left alone, which lets the
// parser treat words as optional and try the next list at the same place.
nl_word token_nl_word(int list, const char* str, const char* delimiters, const char** rest) {
  if (str == nullptr) {
    cpReport(247, "str==NULL", "cp_error function: token_nl_word\n");
    return NL_NONE;
  }
  if (delimiters == nullptr) delimiters = CP_NL_DELIMITERS;
  while (cpIsBlank(*str)) ++str;
  const NlCandidate* candidates = nullptr;
  switch (list) {
    case 1:
      // A missing modifier at the end of the text or before a delimiter means "all"; this holds
      // for list 1 alone.
      if (*str == '\0' || cpIsDelimiter(*str, delimiters)) {
        if (rest != nullptr) *rest = *str == '\0' ? str : str + 1;
        return NL_ALL;
      }
      candidates = kCpModifierWords;
      break;
    case 2:
      candidates = kCpRegionWords;
      break;
    case 3:
      candidates = kCpMagnitudeWords;
      break;
    case 4:
      candidates = kCpAdjustmentWords;
      break;
    case 5:
      candidates = kCpOpeningWords;
      break;
    default:
      std::printf("cp_error token_nl_word - illegal list = %d\n", list);
      std::fflush(stdout);
      return NL_NONE;
  }
  for (const NlCandidate* c = candidates; c->text != nullptr; ++c) {
    const std::size_t n = std::strlen(c->text);
    if (std::strncmp(str, c->text, n) != 0) continue;
    const char after = str[n];
    // The word must end here, so "reddish" is not taken for "red".
    if (after != '\0' && !cpIsDelimiter(after, delimiters)) continue;
    if (rest != nullptr) *rest = after == '\0' ? str + n : str + n + 1;
    return c->word;
  }
  return NL_NONE;
}

// The new list is empty and has one owner, who gives it up through free_nl_mutation. Null when the
// memory is refused.
nl_mutation* new_nl_mutation() {
  nl_mutation* mutation = static_cast<nl_mutation*>(cp_malloc(sizeof(nl_mutation)));
  if (mutation != nullptr) {
    mutation->reference_count = 1;
    mutation->first = nullptr;
  }
  return mutation;
}

// Appends a sentence and returns 0, or returns -1 with the list unchanged. Words are resolved here
// once into operations and numbers, so that applying the sentence to a pixel needs no searching.
int add_nl_sentence(nl_mutation* mutation, nl_word adjective, nl_word color, nl_word magnitude,
                    nl_word adjustment) {
  const char* const function = "cp_error funtion: add_nl_sentence\n";
  if (mutation == nullptr) {
    cpReport(1179, "mutation==NULL", function);
    return -1;
  }
  if (adjective == NL_NONE) {
    cpReport(1180, "adjective==NULL", function);
    return -1;
  }
  if (color == NL_NONE) {
    cpReport(1181, "color==NULL", function);
    return -1;
  }
  if (magnitude == NL_NONE) {
    cpReport(1182, "magnitude==NULL", function);
    return -1;
  }
  if (adjustment == NL_NONE) {
    cpReport(1183, "adjustment==NULL", function);
    return -1;
  }
  // Words of the wrong kind bind no operation: the sentence is left out.
  int regionIndex = 0;
  const CpRegion* region = cpFindRegion(color, &regionIndex);
  const CpAdjustment* adjust = nullptr;
  for (const CpAdjustment& a : kCpAdjustments) {
    if (a.word == adjustment) adjust = &a;
  }
  const CpStrength* strength = nullptr;
  for (const CpStrength& s : kCpStrengths) {
    if (s.word == magnitude) strength = &s;
  }
  int modifierIndex = -1;
  for (int i = 0; i < kCpModifierCount; ++i) {
    if (kCpModifiers[i].word == adjective) modifierIndex = i;
  }
  // NL_ALL and NL_NON have no row among the modifiers, so a missing index is accepted for these
  // two.
  if (region == nullptr || adjust == nullptr || strength == nullptr ||
      (modifierIndex < 0 && adjective != NL_ALL && adjective != NL_NON)) {
    return -1;
  }

  // Walks to the last link so that sentences are applied in the order they were added. The new one
  // is linked at the very end, when it is complete.
  nl_sentence** tail = &mutation->first;
  while (*tail != nullptr) tail = &(*tail)->next;
  nl_sentence* s = static_cast<nl_sentence*>(cp_malloc(sizeof(nl_sentence)));
  if (s == nullptr) return -1;
  // Zeroing also clears the parameters of a ramp that is not used.
  std::memset(s, 0, sizeof(*s));
  s->amount = 0.f;
  s->adjective = adjective;
  s->color = color;
  s->magnitude = magnitude;
  s->adjustment = adjustment;
  s->next = nullptr;

  s->lightness_min = region->lmin;
  s->lightness_max = region->lmax;
  s->chroma_min = region->cmin;
  s->chroma_max = region->cmax;
  s->region_op = cpRegionOpAt(regionIndex, std::make_integer_sequence<int, kCpRegionCount>());

  if (adjective == NL_ALL) {
    s->modifier_op = &cpModifierAll;
  } else if (adjective == NL_NON) {
    s->modifier_op = &cpModifierNon;
  } else {
    const CpModifier& modifier = kCpModifiers[modifierIndex];
    const float dl = s->lightness_max - s->lightness_min;
    const float dc = s->chroma_max - s->chroma_min;
    for (int i = 0; i < 2; ++i) {
      const CpRamp& ramp = modifier.ramps[i];
      if (ramp.kind == kCpLightnessRamp) {
        // The fractions are turned into real lightness values of this region. For NL_LIGHT on all
        // colours t0 is 0.4 and t1 is 0.6, so the offset is 1.2 and the slope 1/0.6; a channel sum
        // of 1.5 then gives a weight of 0.5.
        const float t0 = s->lightness_min + ramp.from * dl;
        const float t1 = s->lightness_min + ramp.to * dl;
        s->modifier_params[2 * i] = 3.f * t0;
        s->modifier_params[2 * i + 1] = 1.f / (3.f * (t1 - t0));
      } else if (ramp.kind == kCpChromaRamp) {
        const float t0 = s->chroma_min + ramp.from * dc;
        const float t1 = s->chroma_min + ramp.to * dc;
        s->modifier_params[2 * i] = t0;
        // A falling ramp has t1 below t0 and so gets a negative slope, which needs no special case
        // when applied.
        s->modifier_params[2 * i + 1] = 1.f / (t1 - t0);
      }
    }
    s->modifier_op = cpModifierOpAt(modifierIndex, std::make_integer_sequence<int, kCpModifierCount>());
  }

  s->amount = strength->amount;
  s->adjustment_op = adjust->op;
  // Of the strengths, only "completely" is 1; the margin avoids an exact comparison of floats.
  // "More red" becomes 0.3 · 0.3 = 0.09, "completely red" 0.67.
  const bool small = s->amount > -0.99f && s->amount < 0.99f;
  s->amount *= small ? adjust->smallFactor : adjust->fullFactor;

  *tail = s;
  return 0;
}

// Reads a null-terminated array of sentences in the order opening, modifier, region, magnitude,
// adjustment. "Make all colors except blues slightly lighter" gives NL_NON, NL_BLUE_COLORS,
// NL_SLIGHTLY_MORE and NL_LIGHT. A sentence that can't be read is skipped, so the result may be an
// empty list; null means no input or no memory.
nl_mutation* parse_nl_sentences(const char* const* sentences) {
  if (sentences == nullptr || sentences[0] == nullptr) return nullptr;
  nl_mutation* mutation = new_nl_mutation();
  if (mutation == nullptr) return nullptr;
  for (const char* const* text = sentences; *text != nullptr; ++text) {
    const char* p = *text;
    while (cpIsBlank(*p)) ++p;
    if (*p == '\0') continue;
    // The result is not needed: "Make" is optional, and p moves on only if the word was there.
    token_nl_word(5, p, CP_NL_DELIMITERS, &p);
    nl_word adjective = token_nl_word(1, p, CP_NL_DELIMITERS, &p);
    // Without a modifier p hasn't moved, so the region is looked for at the same place.
    if (adjective == NL_NONE) adjective = NL_ALL;
    const nl_word color = token_nl_word(2, p, CP_NL_DELIMITERS, &p);
    if (color == NL_NONE) continue;
    const nl_word magnitude = token_nl_word(3, p, CP_NL_DELIMITERS, &p);
    if (magnitude == NL_NONE) continue;
    const nl_word adjustment = token_nl_word(4, p, CP_NL_DELIMITERS, &p);
    if (adjustment == NL_NONE) continue;
    // The result is ignored on purpose to keep the remaining sentences when one is refused.
    add_nl_sentence(mutation, adjective, color, magnitude, adjustment);
  }
  return mutation;
}

// Gives up one reference. The sentences and the list are freed with the last one, and null is
// accepted.
void free_nl_mutation(nl_mutation* mutation) {
  if (mutation == nullptr) return;
  if (mutation->reference_count >= 2) {
    --mutation->reference_count;
    return;
  }
  nl_sentence* s = mutation->first;
  while (s != nullptr) {
    // Read before the sentence is freed, as its link is gone afterwards.
    nl_sentence* next = s->next;
    cp_free(s);
    s = next;
  }
  cp_free(mutation);
}

// Runs the sentences in order on one colour, each working on the result of those before it, and
// then maps the colour into range. The returned count includes sentences whose region didn't
// contain the colour. A null list still gets the gamut mapping.
int apply_nl_mutation(float* r, float* g, float* b, const nl_mutation* mutation, float gamut_strength) {
  int count = 0;
  if (mutation != nullptr) {
    for (const nl_sentence* s = mutation->first; s != nullptr; s = s->next, ++count) {
      float m = 1.f;
      s->region_op(*r, *g, *b, &m);
      // Must follow the region operation, since modifiers reduce or invert the membership found
      // there.
      s->modifier_op(*r, *g, *b, &m, s);
      if (m > 0.f) {
        const float x = m * s->amount;
        // The overflow check runs for every fourth sentence, those with index 3, 7 and so on.
        const bool guarded = count % 4 == 3;
        s->adjustment_op(r, g, b, x, s);
        if (guarded) cpOverflowGuard(r, g, b);
        // The operation is applied twice with the same x, so its effect compounds: "more light"
        // with x = 0.3 takes 0.5 to 0.56 and then to 0.6128. The membership is not measured again
        // in between.
        s->adjustment_op(r, g, b, x, s);
        if (guarded) cpOverflowGuard(r, g, b);
      }
    }
  }
  cp_gamut_map(r, g, b, gamut_strength);
  return count;
}

// A colour already in range is left exactly as it is. Otherwise x = 0 holds the lightness and
// gives up colour, while x = 1 moves the lightness and keeps the colour as far as its width
// allows.
void cp_gamut_map(float* r, float* g, float* b, float x) {
  if (cpInRange(*r, *g, *b)) return;
  const float d = cpMean(*r, *g, *b);
  cpGamutCore(r, g, b, *r - d, *g - d, *b - d, cpClamp01(d), x);
}

// Applies lightness, saturation and contrast around the mean, and finally a curve for each
// channel. The values at 3 to 5 blend a channel with its square, so 1 takes 0.5 to 0.25 while 0
// and 1 stay fixed.
void cp_basic_adjustments(float* r, float* g, float* b, const cp_adjust_params* params) {
  if (params == nullptr) return;
  const float lightness = params->values[0];
  const float saturation = params->values[1];
  const float contrast = params->values[2];
  const float d = cpMean(*r, *g, *b);
  // The parabola vanishes at 0 and 1, so black and white hold still: a mean of 0.5 with lightness
  // 0.4 becomes 0.6.
  float f = d + (d - d * d) * lightness;
  if (contrast < -0.001f) {
    // Both branches blend with the S-curve, but the bracket here is twice the one below, so a
    // negative contrast acts twice as strongly. Values within 0.001 of zero are skipped.
    f = f + ((6.f - 4.f * f) * f - 2.f) * (contrast * f);
  } else if (contrast > 0.001f) {
    f = f + ((3.f - 2.f * f) * f - 1.f) * (contrast * f);
  }
  float gain = saturation + 1.f;
  // More saturation is amplified and less is not: 0.2 gives a gain of 1.8, while -0.2 gives 0.8.
  if (gain > 1.f) gain *= 1.5f;
  const float dr = (*r - d) * gain;
  const float dg = (*g - d) * gain;
  const float db = (*b - d) * gain;
  *r = dr + f;
  *g = dg + f;
  *b = db + f;
  // The distances and the new lightness are already known, so the core is called directly rather
  // than taking the mean again.
  if (!cpInRange(*r, *g, *b)) cpGamutCore(r, g, b, dr, dg, db, cpClamp01(f), 0.3f);
  *r = *r + (*r * *r - *r) * params->values[3];
  *g = *g + (*g * *g - *g) * params->values[4];
  *b = *b + (*b * *b - *b) * params->values[5];
}

// Bends the channels with a tone curve and then rebuilds the colour from measured corners. The
// table holds the curve's strength followed by three values each for red, green, blue, cyan,
// magenta and yellow. White is taken as (1, 1, 1).
void cp_correct_color(float* r, float* g, float* b, const cp_correction_table* table) {
  if (table == nullptr) return;
  const float* v = table->values;
  const float t = v[0];
  // The curve keeps 0 and 1 in place whatever t is.
  const float R = (t + 1.f - t * *r) * *r;
  const float G = (t + 1.f - t * *g) * *g;
  const float B = (t + 1.f - t * *b) * *b;
  const float* red = v + 1;
  const float* green = v + 4;
  const float* blue = v + 7;
  const float* cyan = v + 10;
  const float* magenta = v + 13;
  const float* yellow = v + 16;
  // base·white + p·first corner + q·second corner, by the channels' order.
  float base, p, q;
  const float* c1;
  const float* c2;
  // The order of the channels picks the two corners next to the colour. (0.8, 0.5, 0.2) is 0.2
  // white, 0.3 yellow and 0.3 red; with ideal corners these add up to the same colour again.
  if (R >= G && G >= B) {
    base = B, p = G - B, c1 = yellow, q = R - G, c2 = red;
  } else if (R >= B && B > G) {
    base = G, p = R - B, c1 = red, q = B - G, c2 = magenta;
  } else if (B > R && R >= G) {
    base = G, p = B - R, c1 = blue, q = R - G, c2 = magenta;
  } else if (G > R && R >= B) {
    base = B, p = G - R, c1 = green, q = R - B, c2 = yellow;
  } else if (G >= B && B > R) {
    base = R, p = G - B, c1 = green, q = B - R, c2 = cyan;
  } else {
    // What is left here is B above G above R, so p and q are positive.
    base = R, p = B - G, c1 = blue, q = G - R, c2 = cyan;
  }
  *r = base + p * c1[0] + q * c2[0];
  *g = base + p * c1[1] + q * c2[1];
  *b = base + p * c1[2] + q * c2[2];
}

// Runs the stages in a fixed order: correction table, basic adjustments, sentences. A null
// argument skips its stage. Source and destination may be the same channels, because a pixel's
// three values are read before any is written.
void cp_adjust_image(const unsigned char* const source[3], unsigned char* const destination[3], long pixel_count,
                     long row_width, long row_padding, const cp_correction_table* table,
                     const cp_adjust_params* params, const char* const* sentences) {
  // A row width of 0 (or a count below 1) has no pixels to write.
  if (source == nullptr || destination == nullptr || pixel_count <= 0 || row_width <= 0) return;
  if (row_padding < 0) row_padding = 0;
  // Parsed once for the whole image; null here simply means that no pixel goes through the
  // sentences.
  nl_mutation* mutation = parse_nl_sentences(sentences);
  const float scale = 0.003921569f;
  // Offsets from each channel's first byte: three per pixel, the padding after each row.
  std::size_t offset = 0;
  long column = 0;
  for (long i = 0; i < pixel_count; ++i) {
    float r = source[0][offset] * scale;
    float g = source[1][offset] * scale;
    float b = source[2][offset] * scale;
    if (table != nullptr) cp_correct_color(&r, &g, &b, table);
    if (params != nullptr) cp_basic_adjustments(&r, &g, &b, params);
    if (mutation != nullptr) apply_nl_mutation(&r, &g, &b, mutation, 0.3f);
    destination[0][offset] = cpToByte(r);
    destination[1][offset] = cpToByte(g);
    destination[2][offset] = cpToByte(b);
    offset += 3;
    // For a row of 3 pixels with 3 bytes of padding, offset moves by 9 + 3 = 12 per row. Padding
    // bytes are stepped over and not copied.
    if (++column == row_width) {
      column = 0;
      offset += static_cast<std::size_t>(row_padding);
    }
  }
  free_nl_mutation(mutation);
}
