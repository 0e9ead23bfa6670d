/*
 * Drives the colour-by-words engine from the smallest piece up to the whole picture: parsing and
 * word matching, the printed error reports, list ownership, then the region, modifier and
 * adjustment functions a parsed sentence points to, and last the image entry. The small helpers
 * parse one text, call the found functions on a float colour, or wrap byte pictures in channel
 * pointers. Expected values are literals, so a change of any constant in the engine shows up as a
 * number here. A parsed list belongs to the test, which frees it once its function pointers have
 * been used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "SanitizedBuild.h"
#include "cp_natlang.h"

namespace {

// One sentence parsed from one text; the list is the caller's to free.
nl_mutation* CpParseOne(const char* text) {
  // The null entry ends the list, since the parser is given no count. A text that does not parse
  // still gives a list, only with no first sentence.
  const char* texts[] = {text, nullptr};
  return parse_nl_sentences(texts);
}

// A working colour in floats. The channels are not held to 0..1: the gamut cases start from values
// such as 1.2 and -0.2.
struct CpColor {
  float r, g, b;
};

// Calls one adjustment directly, without membership, the second pass or the gamut mapping that
// apply_nl_mutation adds. The sentence is null, so only adjustments that get by with x can be
// tried this way. The colour is taken by value, which leaves the caller's copy as it was.
CpColor CpApplyOnce(nl_adjustment_op op, CpColor c, float x) {
  op(&c.r, &c.g, &c.b, x, nullptr);
  return c;
}

void CpExpectColor(CpColor got, CpColor want, float tolerance) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
}

// Gives the share, from 0 to 1, with which a sentence takes hold of a colour. The list is freed
// only after both calls, because the modifier reads its ramps from the sentence it is handed.
float CpMembership(const char* text, CpColor c) {
  nl_mutation* m = CpParseOne(text);
  EXPECT_NE(m, nullptr);
  EXPECT_NE(m->first, nullptr);
  float membership = 1.f;
  // The region sets the membership first and the modifier then works on that result. For "all
  // colors except blues" pure blue gets 1 from the region, which the modifier turns into 0; run
  // the other way round, the complement would have nothing to invert.
  m->first->region_op(c.r, c.g, c.b, &membership);
  m->first->modifier_op(c.r, c.g, c.b, &membership, m->first);
  free_nl_mutation(m);
  return membership;
}

// Tone 0, then each corner mapped to itself in the order of the table: red 1,0,0, green 0,1,0,
// blue 0,0,1, cyan 0,1,1, magenta 1,0,1, yellow 1,1,0. That makes 1 + 6 · 3 = 19 values.
const cp_correction_table kCpIdentityTable = {{0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0}};

// A 24-bit picture in blue, green, red byte order with padded rows.
struct CpPicture {
  long width, height, padding;
  std::vector<unsigned char> bytes;
  // A row takes w · 3 + pad bytes, so a picture of 3 by 2 with a padding of 3 holds 2 · 12 = 24
  // bytes. The padding is counted in bytes, not pixels.
  CpPicture(long w, long h, long pad) : width(w), height(h), padding(pad), bytes((w * 3 + pad) * h, 0) {}
  // Returns the pixel's blue byte, with green and red following. With a width of 3 and a padding
  // of 3, pixel (1, 1) starts at 1 · 12 + 1 · 3 = 15.
  unsigned char* pixel(long x, long y) { return &bytes[(y * (width * 3 + padding)) + x * 3]; }
  void set(long x, long y, unsigned char r, unsigned char g, unsigned char b) {
    pixel(x, y)[2] = r, pixel(x, y)[1] = g, pixel(x, y)[0] = b;
  }
};

// Runs the image entry on two pictures of the same shape; size and padding are read from the input
// alone, so the output must match it.
void CpAdjust(CpPicture& in, CpPicture& out, const cp_correction_table* table, const cp_adjust_params* params,
              const char* const* sentences) {
  // The three pointers go in as red, green, blue, and each starts at its own byte of the first
  // pixel: offsets 2, 1 and 0. This is how the entry learns the byte order. The pixel count passed
  // below leaves the padding out.
  const unsigned char* source[3] = {&in.bytes[2], &in.bytes[1], &in.bytes[0]};
  unsigned char* destination[3] = {&out.bytes[2], &out.bytes[1], &out.bytes[0]};
  cp_adjust_image(source, destination, in.width * in.height, in.width, in.padding, table, params, sentences);
}

}  // namespace

// The spoken and the stored form must end in the same four values. A missing adjective reads as
// NL_ALL and "all colors except" as NL_NON, while synonyms fall together: "vivid" and "punchy"
// both give NL_VIBRANT, and "saturated" gives NL_COLORFUL.
TEST(CpNatlangTest, ReadsSentencesAndStoredFormsAlike) {
  // The amount is what the sentence stores after the strength has been scaled for its adjustment,
  // and "less" makes it negative. "barely less saturated" gives -0.04 · 0.27 = -0.0108, and "a lot
  // more" gives 0.3 with vivid but 0.225 with blue.
  struct Case {
    const char* text;
    nl_word adjective, color;
    float amount;
    nl_word adjustment;
  } cases[] = {
      {"Make light red colors a lot more vivid", NL_LIGHT, NL_RED_COLORS, 0.3f, NL_VIBRANT},
      {"light red colors a lot more vivid", NL_LIGHT, NL_RED_COLORS, 0.3f, NL_VIBRANT},
      {"light:red colors:a lot more:vivid", NL_LIGHT, NL_RED_COLORS, 0.3f, NL_VIBRANT},
      {"make light reds a lot more vivid.", NL_LIGHT, NL_RED_COLORS, 0.3f, NL_VIBRANT},
      {":colors:less:contrasty", NL_ALL, NL_COLORS, -0.21f, NL_CONTRASTY},
      {"all colors except:white colors:more:warm", NL_NON, NL_WHITE_COLORS, 0.3f, NL_WARM},
      {"Make reds more warm", NL_ALL, NL_RED_COLORS, 0.3f, NL_WARM},
      {"Make all colors except blues slightly more lighter", NL_NON, NL_BLUE_COLORS, 0.09f, NL_LIGHT},
      {"Make all colors except blues slightly lighter", NL_NON, NL_BLUE_COLORS, 0.09f, NL_LIGHT},
      {"Make reds slightly less warm", NL_ALL, NL_RED_COLORS, -0.09f, NL_WARM},
      {"reds:slightly:cool", NL_ALL, NL_RED_COLORS, 0.09f, NL_COOL},
      {"Make red colors moderately less dark", NL_ALL, NL_RED_COLORS, -0.3f, NL_DARK},
      {"Make grays completely blue", NL_ALL, NL_GRAY_COLORS, 0.67f, NL_BLUE},
      {"Make grays a lot more blue", NL_ALL, NL_GRAY_COLORS, 0.225f, NL_BLUE},
      {"Make grays completely white", NL_ALL, NL_GRAY_COLORS, 1.f, NL_WHITE},
      {"Make reds more warm and blues less cool", NL_ALL, NL_RED_COLORS, 0.3f, NL_WARM},
      {"  \t make skin tones barely less saturated", NL_ALL, NL_SKINTONE_COLORS, -0.04f * 0.27f, NL_COLORFUL},
      {"Make very-dark sky blues considerably more punchy", NL_VERY_DARK, NL_SKY_BLUE_COLORS, 0.43f * 0.4f,
       NL_VIBRANT},
      {"medium-dark:foliage-green colors:a little less:foggy", NL_MEDIUM_DARK, NL_FOLIAGE_GREEN_COLORS,
       -0.15f * 0.73f, NL_FOGGY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    nl_mutation* m = CpParseOne(c.text);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->first, nullptr);
    // One text makes one sentence at most: "Make reds more warm and blues less cool" keeps the
    // part about reds and drops what follows "and".
    EXPECT_EQ(m->first->next, nullptr);
    EXPECT_EQ(m->first->adjective, c.adjective);
    EXPECT_EQ(m->first->color, c.color);
    EXPECT_NEAR(m->first->amount, c.amount, 1e-6);
    EXPECT_EQ(m->first->adjustment, c.adjustment);
    free_nl_mutation(m);
  }
}

// A text that fails is dropped without failing the list. Matching is case-sensitive ("Reds",
// "MAKE"), and a word counts only in its own place: "lighter" is known as an adjustment, yet not
// as an adjective before "red colors".
TEST(CpNatlangTest, SkipsTextsThatDoNotParse) {
  const char* skipped[] = {"Make Reds more warm", "Make lighter red colors more warm", "MAKE reds more warm",
                           "Make reds", "Make reds more", "Make reds more warmer", "Make mediums more warm",
                           "colors:red:more:warm", "Make reds slightlyless warm", ""};
  for (const char* text : skipped) {
    SCOPED_TRACE(text);
    nl_mutation* m = CpParseOne(text);
    // An empty list is not the same as no list: texts that were all passed over give a list
    // without sentences, while a null or empty array of texts gives null.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->first, nullptr);
    free_nl_mutation(m);
  }
  // "colors:red:more:warm" has its components in the wrong order: "red" is no strength.
  // "slightlyless" is no strength: a word ends at a delimiter.
  const char* none[] = {nullptr};
  EXPECT_EQ(parse_nl_sentences(nullptr), nullptr);
  EXPECT_EQ(parse_nl_sentences(none), nullptr);
}

// Pins how far the matcher moves on, which the parser depends on to find the next word. The count
// covers the matched text and one delimiter: "medium-dark reds" takes 11 letters and the space, 12
// in all, while "red colors" ends with the text and takes just its 10.
TEST(CpNatlangTest, MatcherConsumesTheDelimiterAndRespectsHyphens) {
  struct Case {
    int list;
    const char* text;
    nl_word word;
    int consumed;
  } cases[] = {
      {1, "medium-dark reds", NL_MEDIUM_DARK, 12}, {1, "medium reds", NL_MEDIUM, 7},
      {1, ":reds", NL_ALL, 1},                      {1, "", NL_ALL, 0},
      {1, "lighter", NL_NONE, -1},                  {2, "skin tone colors:", NL_SKINTONE_COLORS, 17},
      {2, "red colors", NL_RED_COLORS, 10},         {3, "moderately more.", NL_MORE, 16},
      {4, "lighter", NL_LIGHT, 7},                  {4, "light", NL_LIGHT, 5},
      {5, "Make", NL_MAKE_CAPITAL, 4},              {5, "make ", NL_MAKE, 5},
      {5, "Makes", NL_NONE, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const char* rest = nullptr;
    // List 1 also matches nothing at all as NL_ALL: ":reds" uses up only the colon and "" uses up
    // no character.
    EXPECT_EQ(token_nl_word(c.list, c.text, CP_NL_DELIMITERS, &rest), c.word);
    // A negative count marks a word that must not match; rest must then still be null, so a caller
    // can't mistake it for progress.
    if (c.consumed < 0) {
      EXPECT_EQ(rest, nullptr);
    } else {
      EXPECT_EQ(rest, c.text + c.consumed);
    }
  }
  // The canonical text may differ from the matched one: "skin tone colors" is accepted and
  // answered as "skintone colors".
  EXPECT_STREQ(nl_word_text(NL_SKINTONE_COLORS), "skintone colors");
  EXPECT_STREQ(nl_word_text(NL_NONE), "");
}

// The reports are compared as text, so their wording, blank lines and numbers are part of what the
// engine promises. Each capture is started right before the call and read right after it, which
// keeps one report from leaking into the next check.
TEST(CpNatlangTest, ReportsOnStandardOutput) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(token_nl_word(7, "reds", CP_NL_DELIMITERS, nullptr), NL_NONE);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "cp_error token_nl_word - illegal list = 7\n");

  testing::internal::CaptureStdout();
  EXPECT_EQ(token_nl_word(2, nullptr, CP_NL_DELIMITERS, nullptr), NL_NONE);
  std::string out = testing::internal::GetCapturedStdout();
  // Searching backwards from position 0 can only hit at the start, so this is a prefix test. What
  // stands between the prefix and the file name is left open.
  EXPECT_EQ(out.rfind("cp_error ERROR ", 0), 0u) << out;
  // The number after "line" is compared like any other text, so the message has to keep it even
  // when the engine's code moves.
  EXPECT_NE(out.find("cp_natlang.cpp line 247  str==NULL\n\ncp_error function: token_nl_word\n"), std::string::npos)
      << out;

  // Each row leaves out one argument and gives the others, so the condition reported can come only
  // from that one. All rows but the first share this list, which must still be empty at the end.
  nl_mutation* m = new_nl_mutation();
  const struct {
    nl_mutation* mutation;
    nl_word a, c, s, j;
    const char* condition;
  } missing[] = {{nullptr, NL_ALL, NL_COLORS, NL_MORE, NL_WARM, "line 1179  mutation==NULL"},
                 {m, NL_NONE, NL_COLORS, NL_MORE, NL_WARM, "line 1180  adjective==NULL"},
                 {m, NL_ALL, NL_NONE, NL_MORE, NL_WARM, "line 1181  color==NULL"},
                 {m, NL_ALL, NL_COLORS, NL_NONE, NL_WARM, "line 1182  magnitude==NULL"},
                 {m, NL_ALL, NL_COLORS, NL_MORE, NL_NONE, "line 1183  adjustment==NULL"}};
  for (const auto& c : missing) {
    SCOPED_TRACE(c.condition);
    testing::internal::CaptureStdout();
    EXPECT_EQ(add_nl_sentence(c.mutation, c.a, c.c, c.s, c.j), -1);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(std::string(c.condition) + "\n\ncp_error funtion: add_nl_sentence\n"), std::string::npos) << out;
  }
  EXPECT_EQ(m->first, nullptr);
  free_nl_mutation(m);

  // A request the heap refuses (the sanitizers' heap aborts on it instead).
  if (!ordantest::kfSanitizedBuild) {
    testing::internal::CaptureStdout();
    // Half of the largest size is more than a process can be given, so the request fails without
    // using up memory. The byte count in the message is not compared, only the text around it.
    EXPECT_EQ(cp_malloc(std::numeric_limits<std::size_t>::max() / 2), nullptr);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("cp_mem.cpp line 78  v==NULL\n\ncp_error cp_malloc failure ("), std::string::npos) << out;
    EXPECT_NE(out.find(" byte request)\n"), std::string::npos) << out;
  }
}

// Of the four texts the blank one and the one with "Reds" are passed over, and the two left are
// linked directly, in input order.
TEST(CpNatlangTest, ListsKeepTheirOrderAndReferenceCount) {
  const char* texts[] = {"Make reds more warm", "   ", "Make Reds more warm", "Make blues less cool", nullptr};
  nl_mutation* m = parse_nl_sentences(texts);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->first, nullptr);
  EXPECT_EQ(m->first->color, NL_RED_COLORS);
  ASSERT_NE(m->first->next, nullptr);
  EXPECT_EQ(m->first->next->color, NL_BLUE_COLORS);
  EXPECT_EQ(m->first->next->next, nullptr);
  // With a count of 2 the first free only lowers it, so the list may still be read on the next
  // line; the second free releases it. After that m must not be touched.
  m->reference_count = 2;
  free_nl_mutation(m);
  EXPECT_EQ(m->reference_count, 1);
  free_nl_mutation(m);
  free_nl_mutation(nullptr);
}

// Memberships of whole sentences, region and modifier together. "dark" falls over the range where
// "light" rises: a mean of 0.45 gives 1 - (0.45 - 0.4) / 0.2 = 0.75. A region may also reach a
// little into grey, as the 0.0572 for reds shows.
TEST(CpNatlangTest, RegionsAndModifiers) {
  struct Case {
    const char* sentence;
    CpColor color;
    float membership;
  } cases[] = {
      {"Make reds more warm", {0.5f, 0.5f, 0.5f}, 0.0572f},
      {"Make reds more warm", {0.8f, 0.3f, 0.35f}, 1.f},
      {"Make reds more warm", {1.f, 0.f, 0.f}, 1.f},
      {"Make reds more warm", {0.f, 0.f, 1.f}, 0.f},
      {"Make grays more warm", {0.5f, 0.5f, 0.5f}, 1.f},
      {"Make colors more warm", {0.5f, 0.5f, 0.5f}, 1.f},
      {"Make colors more warm", {0.1f, 0.9f, 0.3f}, 1.f},
      {"Make whites more warm", {0.5f, 0.5f, 0.5f}, 0.f},
      {"Make whites more warm", {0.95f, 0.95f, 0.95f}, 1.f},
      {"Make blacks more warm", {0.05f, 0.05f, 0.05f}, 1.f},
      {"Make blues more warm", {0.f, 0.f, 1.f}, 1.f},
      {"Make all colors except blues more warm", {0.f, 0.f, 1.f}, 0.f},
      {"Make all colors except blues more warm", {0.5f, 0.5f, 0.5f}, 1.f},
      // "light" on "colors" ramps from mean 0.4 to 0.6.
      {"Make light colors more warm", {0.5f, 0.5f, 0.5f}, 0.5f},
      {"Make light colors more warm", {0.7f, 0.7f, 0.7f}, 1.f},
      {"Make light colors more warm", {0.3f, 0.3f, 0.3f}, 0.f},
      {"Make dark colors more warm", {0.45f, 0.45f, 0.45f}, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sentence << " " << c.color.r << "," << c.color.g << "," << c.color.b);
    EXPECT_NEAR(CpMembership(c.sentence, c.color), c.membership, 1e-4);
  }
}

// One call of an adjustment with x given by hand; the amount parsed from the sentence plays no
// part. "lighter" with 0.3 moves 0.5 to 0.5 + 0.5 · 0.4 · 0.3 = 0.56, and "darker" with -0.3 gives
// the same. Results may leave the range, as "red" does with 1.0833, since bringing them back is
// the gamut mapping's work.
TEST(CpNatlangTest, AdjustmentsOfOneCall) {
  // Only the function pointer leaves the lambda. It points to code, not into the list, so it stays
  // good after the list is freed.
  auto op = [](const char* text) {
    nl_mutation* m = CpParseOne(text);
    nl_adjustment_op found = m->first->adjustment_op;
    free_nl_mutation(m);
    return found;
  };
  const CpColor grey = {0.5f, 0.5f, 0.5f};
  struct Case {
    const char* sentence;
    CpColor in;
    float x;
    CpColor out;
  } cases[] = {
      {"Make colors more lighter", grey, 0.3f, {0.56f, 0.56f, 0.56f}},
      {"Make colors more lighter", grey, -0.3f, {0.425f, 0.425f, 0.425f}},
      {"Make colors more lighter", grey, 0.f, grey},
      {"Make colors more darker", grey, -0.3f, {0.56f, 0.56f, 0.56f}},
      {"Make colors more warm", grey, 0.09f, {0.5063f, 0.49811f, 0.49559f}},
      {"Make colors more cool", grey, -0.09f, {0.5063f, 0.49811f, 0.49559f}},
      {"Make colors more red", grey, 1.f, {1.0833333f, 0.0833333f, 0.0833333f}},
      {"Make colors more saturated", {0.6f, 0.5f, 0.4f}, 1.f, {0.7f, 0.5f, 0.3f}},
      {"Make colors more bright", {0.6f, 0.5f, 0.4f}, 0.f, {0.6f, 0.5f, 0.4f}},
      {"Make colors more sunny", grey, 1.f, {0.6958f, 0.6958f, 0.6334f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sentence << " x " << c.x);
    CpExpectColor(CpApplyOnce(op(c.sentence), c.in, c.x), c.out, 2e-5f);
  }
}

// A colour in range must come back unchanged. One outside is pulled in on all channels, not cut
// off on one: 1.2, 0.5, 0.5 becomes 1, 0.51, 0.51, so the gap between the channels shrinks from
// 0.7 to 0.49. Equal channels stay equal.
TEST(CpNatlangTest, GamutMapping) {
  struct Case {
    CpColor in, out;
  } cases[] = {
      {{1.2f, 0.5f, 0.5f}, {1.f, 0.51f, 0.51f}}, {{-0.2f, 0.5f, 0.5f}, {0.f, 0.49f, 0.49f}},
      {{2.f, 0.f, 0.f}, {1.f, 0.35f, 0.35f}},    {{1.5f, 1.5f, 1.5f}, {1.f, 1.f, 1.f}},
      {{0.2f, 0.7f, 1.f}, {0.2f, 0.7f, 1.f}},    {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.r << "," << c.in.g << "," << c.in.b);
    CpColor got = c.in;
    cp_gamut_map(&got.r, &got.g, &got.b, 0.3f);
    CpExpectColor(got, c.out, 1e-5f);
  }
  // Far outside, the result still lies in range.
  const CpColor wild[] = {{-1, 0.5f, 0.5f}, {1e6f, -1e6f, 3}, {-5, -5, 20}, {0.5f, 0.5f, 40}};
  // For these only the range is checked. The slack of 1e-5 allows for float rounding with inputs
  // as large as a million.
  for (CpColor c : wild) {
    cp_gamut_map(&c.r, &c.g, &c.b, 0.3f);
    for (float v : {c.r, c.g, c.b}) {
      EXPECT_GE(v, -1e-5f);
      EXPECT_LE(v, 1.f + 1e-5f);
    }
  }
}

TEST(CpNatlangTest, SliderAdjustments) {
  const CpColor in = {0.6f, 0.5f, 0.4f};
  struct Case {
    float lightness, saturation, contrast;
    CpColor out;
  } cases[] = {
      {0, 0.2f, 0, {0.68f, 0.5f, 0.32f}},     {0, -0.2f, 0, {0.58f, 0.5f, 0.42f}},
      {0, 0, 0.001f, in},                      {0, 0, -0.001f, in},
      {0, 0, 0, in},                           {1.f, 0, 0, {0.85f, 0.75f, 0.65f}},
      {0, -1.f, 0, {0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lightness << " " << c.saturation << " " << c.contrast);
    const cp_adjust_params params = {{c.lightness, c.saturation, c.contrast, 0, 0, 0}};
    CpColor got = in;
    cp_basic_adjustments(&got.r, &got.g, &got.b, &params);
    CpExpectColor(got, c.out, 1e-5f);
  }
  // A contrast just above the dead band changes the lightness; the curves keep 0 and 1.
  const cp_adjust_params contrast = {{0, 0, 0.002f, 0, 0, 0}};
  CpColor dark = {0.2f, 0.2f, 0.2f};
  cp_basic_adjustments(&dark.r, &dark.g, &dark.b, &contrast);
  // More contrast pushes a dark grey further down, so only the direction is tested for so small a
  // step.
  EXPECT_LT(dark.r, 0.2f);
  // The last three values bend red, green and blue separately, and a positive one lowers its
  // channel. At 0.5 the results fit c - p·c·(1 - c): 0.25 for 1, 0.75 for -1 and 0.375 for 0.5. At
  // 0 and 1 the product is zero, which is why the ends stay.
  const cp_adjust_params curves = {{0, 0, 0, 1, -1, 0.5f}};
  CpColor ends = {1, 0, 1};
  cp_basic_adjustments(&ends.r, &ends.g, &ends.b, &curves);
  CpExpectColor(ends, {1, 0, 1}, 1e-6f);
  CpColor mid = {0.5f, 0.5f, 0.5f};
  cp_basic_adjustments(&mid.r, &mid.g, &mid.b, &curves);
  CpExpectColor(mid, {0.25f, 0.75f, 0.375f}, 1e-6f);
}

// The 0.9, 0.5, 0.1 colours go through all six orders of the channels, so each tetrahedron of the
// correction is entered once; the grey, the pure red and the two colours with equal channels lie
// on the borders between them.
TEST(CpNatlangTest, ColourCorrection) {
  const CpColor colours[] = {{0.3f, 0.3f, 0.3f}, {0.9f, 0.5f, 0.1f}, {0.9f, 0.1f, 0.5f}, {0.5f, 0.1f, 0.9f},
                             {0.5f, 0.9f, 0.1f}, {0.1f, 0.9f, 0.5f}, {0.1f, 0.5f, 0.9f}, {1, 0, 0},
                             {0.4f, 0.4f, 0.7f}, {0.7f, 0.7f, 0.2f}};
  for (CpColor c : colours) {
    CpColor got = c;
    cp_correct_color(&got.r, &got.g, &got.b, &kCpIdentityTable);
    CpExpectColor(got, c, 1e-6f);
  }
  // The tone step alone: c + t·c·(1 − c); a corner moves its pure colour.
  cp_correction_table toned = kCpIdentityTable;
  // By that formula 0.5 becomes 0.5 + 0.5 · 0.5 · 0.5 = 0.625.
  toned.values[0] = 0.5f;
  CpColor grey = {0.5f, 0.5f, 0.5f};
  cp_correct_color(&grey.r, &grey.g, &grey.b, &toned);
  CpExpectColor(grey, {0.625f, 0.625f, 0.625f}, 1e-6f);
  cp_correction_table shifted = kCpIdentityTable;
  // Entries 1 to 3 are the red corner. Pure red lies exactly on it, so the result is the corner
  // itself with nothing mixed in from the others.
  shifted.values[1] = 0.8f, shifted.values[2] = 0.1f, shifted.values[3] = 0.f;
  CpColor red = {1, 0, 0};
  cp_correct_color(&red.r, &red.g, &red.b, &shifted);
  CpExpectColor(red, {0.8f, 0.1f, 0.f}, 1e-6f);
}

TEST(CpNatlangTest, SentencesActTwiceAndInOrder) {
  // "light" with the amount 0.09 over "colors": 0.5 → 0.5 + 0.5·0.036, twice.
  nl_mutation* m = CpParseOne("Make colors slightly more light");
  CpColor c = {0.5f, 0.5f, 0.5f};
  // The result counts sentences, not passes: it is 1 although the colour is moved twice, from 0.5
  // to 0.518 and then to about 0.5354.
  EXPECT_EQ(apply_nl_mutation(&c.r, &c.g, &c.b, m, 0.3f), 1);
  const float once = 1.f - 0.5f * (1.f - 0.4f * 0.09f);
  const float twice = 1.f - (1.f - once) * (1.f - 0.4f * 0.09f);
  EXPECT_NEAR(c.r, twice, 1e-6);
  free_nl_mutation(m);

  // The non-blue complement leaves pure blue and adjusts grey fully.
  m = CpParseOne("Make all colors except blues a lot more lighter");
  CpColor blue = {0, 0, 1};
  apply_nl_mutation(&blue.r, &blue.g, &blue.b, m, 0.3f);
  // The tolerance is 0 on purpose: a membership of 0 has to leave the colour exactly as it was.
  CpExpectColor(blue, {0, 0, 1}, 0);
  CpColor grey = {0.5f, 0.5f, 0.5f};
  apply_nl_mutation(&grey.r, &grey.g, &grey.b, m, 0.3f);
  // Each pass leaves 0.7 of the distance to 1, so grey goes from 0.5 to 0.65 and then to 0.755.
  EXPECT_NEAR(grey.r, 1.f - 0.5f * 0.7f * 0.7f, 1e-5);
  free_nl_mutation(m);

  // The same two sentences in both orders. Each works on the colour the one before it left, so the
  // results must differ by more than rounding could explain.
  const char* ab[] = {"Make colors more red", "Make colors a lot more lighter", nullptr};
  const char* ba[] = {"Make colors a lot more lighter", "Make colors more red", nullptr};
  nl_mutation* first = parse_nl_sentences(ab);
  nl_mutation* second = parse_nl_sentences(ba);
  CpColor x = {0.2f, 0.6f, 0.4f}, y = x;
  apply_nl_mutation(&x.r, &x.g, &x.b, first, 0.3f);
  apply_nl_mutation(&y.r, &y.g, &y.b, second, 0.3f);
  EXPECT_GT(std::fabs(x.r - y.r) + std::fabs(x.g - y.g) + std::fabs(x.b - y.b), 1e-3f);
  free_nl_mutation(first);
  free_nl_mutation(second);

  // An empty list still maps the colour into range.
  nl_mutation* empty = new_nl_mutation();
  CpColor over = {1.2f, 0.5f, 0.5f};
  EXPECT_EQ(apply_nl_mutation(&over.r, &over.g, &over.b, empty, 0.3f), 0);
  CpExpectColor(over, {1.f, 0.51f, 0.51f}, 1e-5f);
  free_nl_mutation(empty);
}

// Checks the byte layout: channels not swapped, rows found across the padding, and the padding
// itself left alone. The input bytes must also survive the way to float and back unchanged.
TEST(CpNatlangTest, ImageEntryWritesEveryPixelInItsChannels) {
  CpPicture in(3, 2, 3), out(3, 2, 3);
  const unsigned char values[6][3] = {{255, 0, 0}, {0, 0, 255}, {128, 128, 128},
                                      {10, 200, 30}, {255, 255, 255}, {0, 0, 0}};
  for (int i = 0; i < 6; ++i) in.set(i % 3, i / 3, values[i][0], values[i][1], values[i][2]);
  // No input channel has the value 0xAB, so a pixel byte that was never written would show in the
  // comparison with the input.
  std::fill(out.bytes.begin(), out.bytes.end(), 0xAB);
  // No stage, an empty list, a null first entry and blank texts all copy the picture.
  const char* blank[] = {"  ", "\t", nullptr};
  const char* empty[] = {nullptr};
  const char* const* lists[] = {nullptr, empty, blank};
  for (const char* const* list : lists) {
    CpAdjust(in, out, nullptr, nullptr, list);
    for (long y = 0; y < 2; ++y) {
      for (long x = 0; x < 3; ++x) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(out.pixel(x, y)[0], in.pixel(x, y)[0]);
        EXPECT_EQ(out.pixel(x, y)[1], in.pixel(x, y)[1]);
        EXPECT_EQ(out.pixel(x, y)[2], in.pixel(x, y)[2]);
      }
      // The row padding stays the caller's.
      for (long p = 0; p < 3; ++p) EXPECT_EQ(out.bytes[y * 12 + 9 + p], 0xAB);
    }
  }
  // Pixel (1, 1) is the fifth value, white, and (2, 0) the third, mid grey.
  CpAdjust(in, out, &kCpIdentityTable, nullptr, nullptr);
  EXPECT_EQ(out.pixel(1, 1)[0], 255);
  EXPECT_EQ(out.pixel(2, 0)[2], 128);

  // "Make reds a lot less vivid" lowers red's chroma and leaves pure blue.
  const char* lessVivid[] = {"Make reds a lot less vivid", nullptr};
  CpAdjust(in, out, nullptr, nullptr, lessVivid);
  // Red starts with 255 in red and 0 in blue, so a difference below 255 means the two have drawn
  // together.
  EXPECT_LT(out.pixel(0, 0)[2] - out.pixel(0, 0)[0], 255);
  EXPECT_EQ(out.pixel(1, 0)[0], 255);
  EXPECT_EQ(out.pixel(1, 0)[2], 0);
}

// Values beyond the range have to end as 0 or 255 and must not wrap around in the byte.
TEST(CpNatlangTest, BytesAreClampedBeforeTheyAreWritten) {
  CpPicture in(2, 1, 2), out(2, 1, 2);
  in.set(0, 0, 255, 0, 0);
  in.set(1, 0, 0, 255, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  cp_correction_table over = kCpIdentityTable;
  over.values[1] = 1.5f;   // red corner beyond 1
  over.values[5] = -0.5f;  // green corner's green below 0
  const cp_adjust_params wild = {{9.f, 9.f, -9.f, -9.f, 9.f, 9.f}};
  // The lightness alone is not a number, yet it spoils each channel, and both checked bytes come
  // out as 0.
  const cp_adjust_params notANumber = {{nan, 0, 0, 0, 0, 0}};
  struct Case {
    const char* what;
    const cp_correction_table* table;
    const cp_adjust_params* params;
    // The red byte of the first pixel, which is pure red, and the green byte of the second, which
    // is pure green.
    unsigned char red0, green1;
  } cases[] = {
      {"table beyond 1 and below 0", &over, nullptr, 255, 0},
      {"not a number", nullptr, &notANumber, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CpAdjust(in, out, c.table, c.params, nullptr);
    EXPECT_EQ(out.pixel(0, 0)[2], c.red0);
    EXPECT_EQ(out.pixel(1, 0)[1], c.green1);
  }
  // Parameters far outside -1..1 give bytes that follow the clamped values.
  CpAdjust(in, out, nullptr, &wild, nullptr);
  for (int x = 0; x < 2; ++x) {
    float r = x == 0 ? 1.f : 0.f, g = x == 1 ? 1.f : 0.f, b = 0;
    // Repeats the step from byte to float: 255 times this factor may miss 1 by the last digit, and
    // with such strong parameters the expected value has to start from the same number.
    r *= 0.003921569f * 255, g *= 0.003921569f * 255;
    cp_basic_adjustments(&r, &g, &b, &wild);
    // Rounds to the nearest byte, so 0.5 gives 127.5 + 0.5 = 128. The test for v > 0 comes first
    // because it is false for not a number, which then gives 0.
    auto clamp = [](float v) { return v > 0 ? (v > 1 ? 255 : static_cast<int>(v * 255 + 0.5f)) : 0; };
    EXPECT_EQ(out.pixel(x, 0)[2], clamp(r));
    EXPECT_EQ(out.pixel(x, 0)[1], clamp(g));
    EXPECT_EQ(out.pixel(x, 0)[0], clamp(b));
  }
  // A row width of 0 writes nothing.
  std::fill(out.bytes.begin(), out.bytes.end(), 0x5A);
  // The entry is called directly here, since CpAdjust takes its counts from the picture and could
  // not pass a row width of 0 with two pixels, or no pixels with a width of 2.
  const unsigned char* source[3] = {&in.bytes[2], &in.bytes[1], &in.bytes[0]};
  unsigned char* destination[3] = {&out.bytes[2], &out.bytes[1], &out.bytes[0]};
  cp_adjust_image(source, destination, 2, 0, 0, nullptr, nullptr, nullptr);
  cp_adjust_image(source, destination, 0, 2, 2, nullptr, nullptr, nullptr);
  for (unsigned char v : out.bytes) EXPECT_EQ(v, 0x5A);
}
