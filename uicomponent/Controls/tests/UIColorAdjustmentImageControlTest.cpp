#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>

#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "DialogRobot.h"
#include "RecordedReports.h"
#include <unistd.h>
#include "UIColorAdjustmentImageControl.h"

namespace {

struct PreviewStats {
  double mean = 0;
  double redChroma = 0;  // mean chroma of the source's red pixels
  bool bluesKept = true;  // every blue-dominant source pixel unchanged
};

PreviewStats Measure(const UIColorAdjustmentImageControl& ro) {
  const std::vector<unsigned char>& s = ro.getSource();
  const std::vector<unsigned char>& o = ro.getOutput();
  const size_t kcbStride = (static_cast<size_t>(ro.getImageWidth()) * 3 + 3) & ~size_t(3);
  PreviewStats st;
  double sum = 0, chroma = 0;
  int reds = 0;
  for (int y = 0; y < ro.getImageHeight(); ++y) {
    for (int x = 0; x < ro.getImageWidth(); ++x) {
      const size_t k = y * kcbStride + x * 3;
      sum += o[k] + o[k + 1] + o[k + 2];
      const int sb = s[k], sg = s[k + 1], sr = s[k + 2];
      if (sr > sg + 80 && sr > sb + 80) {
        ++reds;
        chroma += std::max({o[k], o[k + 1], o[k + 2]}) - std::min({o[k], o[k + 1], o[k + 2]});
      }
      if (sb > sr + 5 && std::memcmp(&s[k], &o[k], 3) != 0) st.bluesKept = false;
    }
  }
  st.mean = sum / (3.0 * ro.getImageWidth() * ro.getImageHeight());
  st.redChroma = reds > 0 ? chroma / reds : 0;
  return st;
}

// The sentence list as the molecules hand it over: new[] texts and a null one.
char** Sentences(std::initializer_list<const char*> il) {
  char** pp = new char*[il.size() + 1];
  size_t i = 0;
  for (const char* psz : il) {
    pp[i] = new char[std::strlen(psz) + 1];
    std::strcpy(pp[i++], psz);
  }
  pp[i] = nullptr;
  return pp;
}

}  // namespace

TEST(UIColorAdjustmentImageControlTest, LoadsEverySamplePicture) {
  pickonetest::TestPage oPage;
  UIServices oServices;
  for (long l = 1504; l <= 1526; ++l) {
    SCOPED_TRACE(l);
    UIColorAdjustmentImageControl o(oPage.hwnd(), 100, oServices, oPage.font(), POINT{6, 6}, SIZE{80, 60}, l, 100);
    EXPECT_EQ(o.getMimicId(), l);
    EXPECT_EQ(o.getImageWidth(), 120);
    EXPECT_EQ(o.getImageHeight(), 90);
    // Nothing set: the default table and no sentence copy the picture.
    EXPECT_EQ(o.getOutput(), o.getSource());
  }
  recordedreports::ClearReports();
  UIColorAdjustmentImageControl oNone(oPage.hwnd(), 101, oServices, oPage.font(), POINT{6, 6}, SIZE{80, 60}, 0, 100);
  EXPECT_EQ(recordedreports::CountReports(u"(lMimicRes)"), 1u);
  EXPECT_TRUE(oNone.getOutput().empty());
  oNone.applyAdjustments();  // nothing to draw, nothing read
}

TEST(UIColorAdjustmentImageControlTest, SlidersAndSentencesChangeThePreview) {
  pickonetest::TestPage oPage;
  UIServices oServices;
  UIColorAdjustmentImageControl o(oPage.hwnd(), 100, oServices, oPage.font(), POINT{6, 6}, SIZE{120, 90}, 1511, 100);
  const PreviewStats kBase = Measure(o);
  // Raising lightness raises the mean pixel value, step by step.
  double dLast = kBase.mean;
  for (int i : {20, 50, 90}) {
    o.setAllAdjustments(UIColorAdjustments{6012, i, 0, 0, 0, 0, 0});
    EXPECT_FLOAT_EQ(o.m_fLightness, i / 100.f);
    const double kd = Measure(o).mean;
    EXPECT_GT(kd, dLast) << i;
    dLast = kd;
  }
  // The colour balance is negated: a positive cyan-red value is a negative red curve.
  o.setAllAdjustments(UIColorAdjustments{6012, 0, 0, 0, 40, 0, 0});
  EXPECT_FLOAT_EQ(o.m_fCyanRed, -0.4f);
  // "Make reds a lot less vivid" lowers the chroma of red pixels and leaves blue ones.
  o.setAllAdjustments(UIColorAdjustments{6012, 0, 0, 0, 0, 0, 0});
  o.setAdjustmentList(Sentences({"Make reds a lot less vivid"}), 1, true);
  const PreviewStats kLessVivid = Measure(o);
  EXPECT_LT(kLessVivid.redChroma, kBase.redChroma - 10);
  EXPECT_TRUE(kLessVivid.bluesKept);
  // The stored form acts the same.
  o.setAdjustmentList(Sentences({":red colors:a lot less:vivid"}), 1, true);
  EXPECT_DOUBLE_EQ(Measure(o).redChroma, kLessVivid.redChroma);
  o.setAdjustmentList(nullptr, 0, true);
  EXPECT_EQ(o.getOutput(), o.getSource());
  // Grey scale by either value: every pixel grey.
  for (int iGrey : {6018, 5971}) {
    o.setAdjustmentType(6012, true);
    o.setAdjustmentType(iGrey, true);
    const std::vector<unsigned char>& kv = o.getOutput();
    for (size_t k = 0; k + 2 < kv.size(); k += 3 * 37) EXPECT_LE(std::abs(kv[k] - kv[k + 2]), 1) << iGrey;
  }
  // The page as a picture.
  const std::string kPath = ::testing::TempDir() + "color-preview-" + std::to_string(getpid()) + ".png";
  o.setAdjustmentType(6012, false);
  o.setAdjustmentList(Sentences({"Make skin tones more warm", "Make sky blues a lot more vivid"}), 2, true);
  ASSERT_TRUE(plat::SaveWindowPng(oPage.hwnd(), kPath));
  FILE* f = std::fopen(kPath.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8] = {};
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(sig[1], 'P');
  std::remove(kPath.c_str());
}

TEST(UIColorAdjustmentImageControlTest, AScaleOfZeroOrLessCountsAsOne) {
  pickonetest::TestPage oPage;
  UIServices oServices;
  for (int iScale : {0, -5}) {
    UIColorAdjustmentImageControl o(oPage.hwnd(), 100, oServices, oPage.font(), POINT{6, 6}, SIZE{80, 60}, 1512, iScale);
    EXPECT_EQ(o.getScale(), 1);
    o.setAllAdjustments(UIColorAdjustments{6012, 1, 0, 0, 0, 0, 0});
    EXPECT_FLOAT_EQ(o.m_fLightness, 1.f);
    o.setScale(0);
    EXPECT_EQ(o.getScale(), 1);
  }
}
