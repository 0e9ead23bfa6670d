// The animated-GIF control on a 100-frame 96 x 96 GIF (each frame a full
// image with its own pattern, 50 ms apart): Load, and Load with one full
// play (every frame drawn into the work surface and disposed, as the
// animation thread does, without the waits), against giflib reading the
// same bytes with DGifSlurp and then decoding every frame through its colour
// map onto a canvas. The GIF is written by giflib's encoder.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "ByteBuffer.h"
#include "UIAnimatedGifControl.h"
#include "UiDialogs.h"
#include "UiWindows.h"

namespace {

// One GIF is encoded in memory on first use and shared by all four benchmarks. RunControl feeds it
// to the control and RunGiflib to giflib, each with a flag that adds the per-frame work to the
// plain load. Every round starts from a fresh decoder, and a frame count other than kFrames ends
// the run with an error, so a partial load isn't reported as a fast one.
constexpr int kSide = 96, kFrames = 100;

// giflib hands back the pointer given to EGifOpen as UserData. Returning cb reports the whole
// block as written; a smaller number would count as a write error.
int WriteToVector(GifFileType* pGif, const GifByteType* pb, int cb) {
  auto* pv = static_cast<std::vector<unsigned char>*>(pGif->UserData);
  pv->insert(pv->end(), pb, pb + cb);
  return cb;
}

std::vector<unsigned char> MakeGif() {
  std::vector<unsigned char> v;
  int iError = 0;
  GifFileType* pGif = EGifOpen(&v, WriteToVector, &iError);
  ColorMapObject* pMap = GifMakeMapObject(256, nullptr);
  // Red equals the index, so all 256 entries differ. Index 40 becomes red 40, green 215 and blue
  // 24 (280 & 0xFF).
  for (int i = 0; i < 256; ++i)
    pMap->Colors[i] = GifColorType{static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i),
                                   static_cast<GifByteType>((i * 7) & 0xFF)};
  // The version has to be set before the screen descriptor, which writes the file header. Graphics
  // control extensions belong to GIF89a.
  EGifSetGifVersion(pGif, true);
  EGifPutScreenDesc(pGif, kSide, kSide, 8, 0, pMap);
  std::vector<GifPixelType> vLine(kSide);
  for (int f = 0; f < kFrames; ++f) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    // The unit is hundredths of a second, so 5 means 50 ms.
    gcb.DelayTime = 5;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType abExtension[4];
    EGifGCBToExtension(&gcb, abExtension);
    // A graphics control block applies to the image that follows it, so it goes out before the
    // image descriptor.
    EGifPutExtension(pGif, GRAPHICS_EXT_FUNC_CODE, 4, abExtension);
    EGifPutImageDesc(pGif, 0, 0, kSide, kSide, false, nullptr);
    // The colour index is the squared distance from the centre divided by 40, plus 3 per frame,
    // wrapped to 0..255. The corner (0, 0) has 4608 / 40 = 115 in frame 0 and (115 + 297) & 0xFF =
    // 156 in frame 99.
    for (int y = 0; y < kSide; ++y) {
      // Rings that move from frame to frame: runs of a few pixels, as a drawing has.
      for (int x = 0; x < kSide; ++x)
        vLine[x] = static_cast<GifPixelType>((((x - kSide / 2) * (x - kSide / 2) + (y - kSide / 2) * (y - kSide / 2)) / 40 +
                                              f * 3) & 0xFF);
      EGifPutLine(pGif, vLine.data(), kSide);
    }
  }
  EGifCloseFile(pGif, &iError);
  GifFreeMapObject(pMap);
  return v;
}

const std::vector<unsigned char>& TheGif() {
  static const std::vector<unsigned char> s_v = MakeGif();
  return s_v;
}

// The using declarations make the frame steps public, so RunControl can drive them in a plain loop
// at full speed.
class SteppedGif : public UIAnimatedGifControl {
 public:
  using UIAnimatedGifControl::AdvanceFrame;
  using UIAnimatedGifControl::DisposeCurrentFrame;
  using UIAnimatedGifControl::RenderCurrentFrame;
};

// The class is registered and the window created once, on the first call. It has no WS_VISIBLE
// style and stays hidden.
HWND GifWindow() {
  static HWND s_hwnd = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BenchGifWindow";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, u"BenchGifWindow", u"", WS_POPUP, 0, 0, kSide, kSide, nullptr, nullptr, nullptr,
                           nullptr);
  }();
  return s_hwnd;
}

void RunControl(benchmark::State& state, bool fPlay) {
  ByteBuffer oBytes;
  oBytes.assign(TheGif().begin(), TheGif().end());
  HWND hwnd = GifWindow();
  for (auto _ : state) {
    SteppedGif o;
    o.Initialize(hwnd);
    if (!o.Load(&oBytes) || o.GetFrameCount() != kFrames) {
      state.SkipWithError("the control refused the GIF");
      return;
    }
    if (fPlay)
      for (int f = 0; f < kFrames; ++f) {
        // Each frame is drawn, then disposed, then left for the next one. The three calls work on
        // the current frame, so advancing has to come last.
        benchmark::DoNotOptimize(o.RenderCurrentFrame());
        o.DisposeCurrentFrame();
        o.AdvanceFrame();
      }
    o.UnLoad(false);
  }
  // Frames are counted as items even when only loading, which keeps the rates of all four
  // benchmarks comparable.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}

void BM_AnimatedGifControlLoad(benchmark::State& state) { RunControl(state, false); }
void BM_AnimatedGifControlLoadAndPlay(benchmark::State& state) { RunControl(state, true); }

struct MemoryReader {
  const unsigned char* pb;
  size_t cb;
  size_t uAt;
};

// uAt never passes cb, so the subtraction can't wrap. At the end of the data the copy shrinks to
// what is left, then to 0, and giflib sees a short read.
int ReadFromMemory(GifFileType* pGif, GifByteType* pb, int cb) {
  auto* p = static_cast<MemoryReader*>(pGif->UserData);
  const size_t kuTake = std::min<size_t>(static_cast<size_t>(cb), p->cb - p->uAt);
  std::memcpy(pb, p->pb + p->uAt, kuTake);
  p->uAt += kuTake;
  return static_cast<int>(kuTake);
}

void RunGiflib(benchmark::State& state, bool fDecode) {
  const std::vector<unsigned char>& krv = TheGif();
  // The canvas is reused without clearing, since every frame covers all 96 x 96 pixels.
  std::vector<unsigned int> vCanvas(static_cast<size_t>(kSide) * kSide);
  for (auto _ : state) {
    MemoryReader oReader{krv.data(), krv.size(), 0};
    int iError = 0;
    GifFileType* pGif = DGifOpen(&oReader, ReadFromMemory, &iError);
    if (pGif == nullptr || DGifSlurp(pGif) != GIF_OK || pGif->ImageCount != kFrames) {
      state.SkipWithError("giflib refused the GIF");
      return;
    }
    if (fDecode)
      for (int f = 0; f < pGif->ImageCount; ++f) {
        const SavedImage& krImage = pGif->SavedImages[f];
        // MakeGif writes no local colour maps, so its frames take the global one.
        const ColorMapObject* kpMap = krImage.ImageDesc.ColorMap ? krImage.ImageDesc.ColorMap : pGif->SColorMap;
        const GifImageDesc& krDesc = krImage.ImageDesc;
        for (int y = 0; y < krDesc.Height; ++y)
          for (int x = 0; x < krDesc.Width; ++x) {
            const GifColorType& krc = kpMap->Colors[krImage.RasterBits[y * krDesc.Width + x]];
            // Pixels are packed as 0x00RRGGBB; index 40 gives 0x28D718. The index isn't
            // range-checked and relies on frames lying inside the kSide square.
            vCanvas[static_cast<size_t>(y + krDesc.Top) * kSide + static_cast<size_t>(x + krDesc.Left)] =
                static_cast<unsigned int>(krc.Red) << 16 | static_cast<unsigned int>(krc.Green) << 8 | krc.Blue;
          }
        benchmark::DoNotOptimize(vCanvas.data());
      }
    DGifCloseFile(pGif, &iError);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}

void BM_GiflibSlurp(benchmark::State& state) { RunGiflib(state, false); }
void BM_GiflibSlurpAndDecodeFrames(benchmark::State& state) { RunGiflib(state, true); }

}  // namespace

BENCHMARK(BM_AnimatedGifControlLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GiflibSlurp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatedGifControlLoadAndPlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GiflibSlurpAndDecodeFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
