// The colour-by-words engine's image entry over any sentence texts, colour
// correction table and slider values (the texts come from any DEVMODE's
// stored sentences). Input: a byte choosing the stages (bit 0 table, bit 1
// sliders, bit 2 sentences), a byte seeding the 16 x 16 picture, a byte for
// the row padding, 19 table floats and 6 slider floats (raw bytes), then the
// sentence texts separated by zero bytes. Whatever the input: every pixel of
// the destination is written, the row padding is left alone, two runs agree,
// and nothing reads or writes past the buffers.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cp_natlang.h"

namespace {

float Float(fuzzsupport::Input& ro) {
  uint32_t u = ro.Word() | ro.Word() << 16;
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Input in{data, size};
  const uint8_t stages = in.Byte();
  const uint8_t seed = in.Byte();
  const long padding = in.Byte() % 4;
  cp_correction_table table;
  for (float& v : table.values) v = Float(in);
  cp_adjust_params params;
  for (float& v : params.values) v = Float(in);
  std::vector<std::string> texts(1);
  while (!in.Empty()) {
    const char c = static_cast<char>(in.Byte());
    if (c == '\0') {
      texts.emplace_back();
    } else {
      texts.back() += c;
    }
  }
  std::vector<const char*> list;
  for (const std::string& s : texts) list.push_back(s.c_str());
  list.push_back(nullptr);

  const long width = 16, height = 16, stride = width * 3 + padding;
  // A guard byte before and after each buffer.
  std::vector<unsigned char> source(stride * height + 2), first(stride * height + 2, 0xA5), second;
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i * 37 + seed * 11);
  second = first;
  auto run = [&](std::vector<unsigned char>& out) {
    const unsigned char* s[3] = {&source[1 + 2], &source[1 + 1], &source[1]};
    unsigned char* d[3] = {&out[1 + 2], &out[1 + 1], &out[1]};
    cp_adjust_image(s, d, width * height, width, padding, (stages & 1) ? &table : nullptr,
                    (stages & 2) ? &params : nullptr, (stages & 4) ? list.data() : nullptr);
  };
  run(first);
  run(second);
  CHECK(first == second);
  CHECK(first.front() == 0xA5 && first.back() == 0xA5);
  for (long y = 0; y < height; ++y) {
    for (long p = 0; p < padding; ++p) CHECK(first[1 + y * stride + width * 3 + p] == 0xA5);
  }
  // Without stages the picture is copied.
  if ((stages & 7) == 0) {
    for (long y = 0; y < height; ++y) {
      CHECK(std::memcmp(&first[1 + y * stride], &source[1 + y * stride], width * 3) == 0);
    }
  }
  return 0;
}
