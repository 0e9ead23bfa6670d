/*
 * Draws small pictures of one-letter colours through TransparentBlt, BitBlt and StretchBlt and
 * compares the destination, read back as rows of letters, with rows written out by hand. A
 * GdiTestCanvas supplies the bitmap and its device context for most cases, so a failure prints as
 * text. The PNG tests work on GdiSurface directly: they write a picture, read it back and look at
 * what the folder holds afterwards. Those that need a limit, a signal or a dead process fork a
 * child, because these would otherwise strike the test program itself.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiSurface.h"
#include "GdiTestCanvas.h"
#include "Identity.h"
#include "PlatformFiles.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "ProgramArgs.h"
#include "ScratchFolder.h"
#include "SourceTree.h"

namespace {

using Picture = std::vector<std::string>;

// K is the key colour, the other letters are ordinary colours. No two rows or columns are alike,
// so a flipped, shifted or swapped copy cannot pass for a right one.
const Picture kvSource = {
    "RGKB",
    "KKYR",
    "BWKG",
};
// The canvas names this colour K. A K in an expected picture therefore means the key colour was
// copied, and a grey dot in its place means it was skipped.
const COLORREF kcrKey = RGB(255, 0, 255);

// One call and its result on a 6 x 5 destination. The same expected picture serves both row orders
// of both bitmaps, since coordinates count from the top whatever the order in memory.
struct TransparentCase {
  const char* pszName;
  int xDest, yDest, wDest, hDest;
  int xSrc, ySrc, wSrc, hSrc;
  COLORREF crKey;
  Picture vExpected;  // the destination, grey before the call
};

// Clipping must drop source pixels along with destination pixels, not squeeze the source into what
// is left. At (-2, -1) destination pixel (0, 0) takes source pixel (2, 1), which is Y, and the K
// below it stays grey. An extent of 0 is no error: the call succeeds and draws nothing.
const TransparentCase kaTransparentCases[] = {
    {"key colour skipped, others copied", 1, 1, 4, 3, 0, 0, 4, 3, kcrKey,
     {"......", ".RG.B.", "...YR.", ".BW.G.", "......"}},
    {"clipped at the right and bottom edges", 4, 3, 4, 3, 0, 0, 4, 3, kcrKey,
     {"......", "......", "......", "....RG", "......"}},
    {"clipped at the left and top edges", -2, -1, 4, 3, 0, 0, 4, 3, kcrKey,
     {"YR....", ".G....", "......", "......", "......"}},
    {"part of the source", 0, 0, 2, 2, 1, 1, 2, 2, kcrKey,
     {".Y....", "W.....", "......", "......", "......"}},
    {"a key colour the source lacks", 1, 1, 4, 3, 0, 0, 4, 3, RGB(0, 0, 0),
     {"......", ".RGKB.", ".KKYR.", ".BWKG.", "......"}},
    {"stretched to twice the size", 0, 0, 6, 4, 0, 0, 3, 2, kcrKey,
     {"RRGG..", "RRGG..", "....YY", "....YY", "......"}},
    {"empty destination", 1, 1, 0, 3, 0, 0, 4, 3, kcrKey,
     {"......", "......", "......", "......", "......"}},
};

// The source picture is compared again after the call, so a blit that wrote into its source, or
// turned its rows over in place, would fail too.
TEST(GdiTransparentBltTest, DrawsAllButTheKeyColourInEveryOrientation) {
  for (const TransparentCase& krCase : kaTransparentCases) {
    for (int iOrientation = 0; iOrientation < 4; ++iOrientation) {
      // The two low bits of the counter choose the row orders: 0 is both top-down, 1 a bottom-up
      // source, 2 a bottom-up destination, 3 both.
      const bool fSourceBottomUp = (iOrientation & 1) != 0;
      const bool fDestBottomUp = (iOrientation & 2) != 0;
      SCOPED_TRACE(std::string(krCase.pszName) + (fSourceBottomUp ? ", bottom-up source" : "") +
                   (fDestBottomUp ? ", bottom-up destination" : ""));
      GdiTestCanvas oSource(kvSource, fSourceBottomUp);
      GdiTestCanvas oDest(6, 5, '.', fDestBottomUp);
      EXPECT_TRUE(TransparentBlt(oDest.Dc(), krCase.xDest, krCase.yDest, krCase.wDest, krCase.hDest, oSource.Dc(),
                                 krCase.xSrc, krCase.ySrc, krCase.wSrc, krCase.hSrc, krCase.crKey));
      EXPECT_EQ(oDest.Picture(), krCase.vExpected);
      EXPECT_EQ(oSource.Picture(), kvSource);
    }
  }
}

TEST(GdiTransparentBltTest, StretchesAndShrinksByWholeFactors) {
  GdiTestCanvas oSource(kvSource);
  GdiTestCanvas oLarge(8, 6, '.');
  ASSERT_TRUE(TransparentBlt(oLarge.Dc(), 0, 0, 8, 6, oSource.Dc(), 0, 0, 4, 3, kcrKey));
  // The K blocks stay grey because the stretch skips them: source pixel (2, 0) becomes the 2 x 2
  // grey block at columns 4 and 5 of the first two rows.
  const Picture kvLarge = {"RRGG..BB", "RRGG..BB", "....YYRR", "....YYRR", "BBWW..GG", "BBWW..GG"};
  EXPECT_EQ(oLarge.Picture(), kvLarge);

  // Back down: every 2 x 2 block is one colour, so any pixel of it will do.
  GdiTestCanvas oSmall(4, 3, '0');
  // Grey is the key this time, so the blocks skipped on the way up are skipped again on the way
  // down and show the black of the new canvas. That is why the K places of the source read 0 here.
  ASSERT_TRUE(TransparentBlt(oSmall.Dc(), 0, 0, 4, 3, oLarge.Dc(), 0, 0, 8, 6, RGB(128, 128, 128)));
  EXPECT_EQ(oSmall.Picture(), (Picture{"RG0B", "00YR", "BW0G"}));
}

// A 32-bit pixel has a fourth byte that holds no colour, while a COLORREF key has 0 there.
// Comparing whole 32-bit values would miss the key on pixels whose fourth byte is 0xFF.
TEST(GdiTransparentBltTest, ComparesColoursWithoutTheUnusedByte) {
  GdiTestCanvas oSource(2, 1, '0');
  oSource.Set(0, 0, kcrKey, 0xFF);
  oSource.Set(1, 0, RGB(0, 255, 0), 0xFF);
  GdiTestCanvas oDest(2, 1, '.');
  ASSERT_TRUE(TransparentBlt(oDest.Dc(), 0, 0, 2, 1, oSource.Dc(), 0, 0, 2, 1, kcrKey));
  // The first pixel is still recognised as the key and stays grey; the second is copied.
  EXPECT_EQ(oDest.Picture(), (Picture{".G"}));
}

// TransparentBlt is stricter about its source than BitBlt, which clips to it: a source rectangle
// that leaves the bitmap by a single pixel makes the whole call fail, and nothing is drawn.
TEST(GdiTransparentBltTest, RefusesNegativeExtentsAndSourcesBeyondTheBitmap) {
  GdiTestCanvas oSource(kvSource);
  GdiTestCanvas oDest(6, 5, '.');
  struct Refusal {
    const char* pszName;
    int wDest, hDest, xSrc, ySrc, wSrc, hSrc;
  };
  // Each row breaks one rule alone. The negative source extents start at the far edge (4 with
  // width -4 covers columns 0 to 3), so they stay inside the bitmap and the sign is the reason for
  // the refusal. The source past the right edge ends at 1 + 4 = 5 on a bitmap 4 wide.
  const Refusal kaRefusals[] = {
      {"negative destination width", -4, 3, 0, 0, 4, 3}, {"negative destination height", 4, -3, 0, 0, 4, 3},
      {"negative source width", 4, 3, 4, 0, -4, 3},      {"negative source height", 4, 3, 0, 3, 4, -3},
      {"source past the right edge", 4, 3, 1, 0, 4, 3},  {"source past the bottom edge", 4, 3, 0, 1, 4, 3},
      {"source left of the bitmap", 4, 3, -1, 0, 4, 3},  {"source above the bitmap", 4, 3, 0, -1, 4, 3},
  };
  for (const Refusal& kr : kaRefusals) {
    SCOPED_TRACE(kr.pszName);
    // The last error is cleared first, so that the code found afterwards comes from this call and
    // not from the case before.
    SetLastError(0);
    EXPECT_FALSE(
        TransparentBlt(oDest.Dc(), 1, 1, kr.wDest, kr.hDest, oSource.Dc(), kr.xSrc, kr.ySrc, kr.wSrc, kr.hSrc, kcrKey));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // Checked once after the loop: a refused call that drew even part of its picture would leave a
  // mark here.
  EXPECT_EQ(oDest.Picture(), Picture(5, "......"));

  // A deleted context serves as a handle that was valid once. It is tried as destination and as
  // source, and both must give the handle error rather than the parameter error of the cases
  // above.
  const HDC hdcGone = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteDC(hdcGone));
  SetLastError(0);
  EXPECT_FALSE(TransparentBlt(hdcGone, 0, 0, 4, 3, oSource.Dc(), 0, 0, 4, 3, kcrKey));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(0);
  EXPECT_FALSE(TransparentBlt(oDest.Dc(), 0, 0, 4, 3, hdcGone, 0, 0, 4, 3, kcrKey));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// The stretched picture kept as a PNG: the file cairo writes for a drawing
// must read back as the same picture, and the drawing must match the fixture.
TEST(GdiTransparentBltTest, StretchedPictureMatchesThePngFixture) {
  GdiTestCanvas oSource(kvSource);
  GdiTestCanvas oDest(10, 8, '.');
  // The 4 x 3 source is drawn at twice its size, 8 x 6, inside a 10 x 8 canvas, which leaves a
  // border one pixel wide that must stay grey.
  ASSERT_TRUE(TransparentBlt(oDest.Dc(), 1, 1, 8, 6, oSource.Dc(), 0, 0, 4, 3, kcrKey));

  const std::string strSource = ordantest::SourceDir();
  std::shared_ptr<GdiSurface> spFixture =
      GdiSurface::ReadPng((strSource + "/platform/gdi/tests/TransparentStretch.png").c_str());
  ASSERT_TRUE(spFixture);
  // The sizes are asserted before the pixels are compared, so a fixture of another size ends the
  // test with a plain message instead of a long picture difference.
  ASSERT_EQ(spFixture->Width(), oDest.Width());
  ASSERT_EQ(spFixture->Height(), oDest.Height());
  Picture vFixture;
  for (int y = 0; y < spFixture->Height(); ++y) {
    std::string strRow;
    // The fixture's colours are turned into the same letters as the canvas uses, so both sides
    // compare as text.
    for (int x = 0; x < spFixture->Width(); ++x) strRow += GdiTestCanvas::Name(spFixture->GetPixel(x, y));
    vFixture.push_back(strRow);
  }
  EXPECT_EQ(oDest.Picture(), vFixture);
}

TEST(GdiTransparentBltTest, PngOfABottomUpSurfaceReadsBackTopRowFirst) {
  // The last argument asks for rows stored bottom-up. A writer that took memory order for picture
  // order would put BW at the top of the file.
  std::shared_ptr<GdiSurface> spSurface = GdiSurface::Create(2, 2, true);
  ASSERT_TRUE(spSurface);
  const HDC hdc = CreateSurfaceDC(spSurface);
  GdiTestCanvas oSource({"RG", "BW"});
  ASSERT_TRUE(BitBlt(hdc, 0, 0, 2, 2, oSource.Dc(), 0, 0, SRCCOPY));
  const std::string strPath = testing::TempDir() + "gdi-bottom-up.png";
  ASSERT_TRUE(spSurface->WritePng(strPath.c_str()));
  std::shared_ptr<GdiSurface> spRead = GdiSurface::ReadPng(strPath.c_str());
  ASSERT_TRUE(spRead);
  // Four different colours, one for each corner, tell a vertical flip from a horizontal one and
  // from swapped red and blue.
  EXPECT_EQ(spRead->GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(spRead->GetPixel(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(spRead->GetPixel(0, 1), RGB(0, 0, 255));
  EXPECT_EQ(spRead->GetPixel(1, 1), RGB(255, 255, 255));
  // A file that is not there gives an empty pointer, which callers have to test before use.
  EXPECT_FALSE(GdiSurface::ReadPng((strPath + ".missing").c_str()));
  DeleteDC(hdc);
  std::remove(strPath.c_str());
}

// A picture is written where the identity the thread acts as may write it,
// judged as a file call judges it: a plain user's picture goes neither into
// the root's own state nor over a file she may not write, nor follows a
// link laid in her folder to one. Her own folder takes it.
TEST(GdiTransparentBltTest, APictureIsWrittenOnlyWhereItsWriterMayWrite) {
  const ordantest::ScratchFolder koRoot("gdi-png-root");
  ASSERT_TRUE(koRoot.Made());
  // The platform root is state of the whole process. It is kept here and put back at the end, so
  // that later tests do not work in a scratch folder that is gone.
  const std::string kstrOldRoot = plat::PlatformRoot::Get();
  plat::PlatformRoot::Set(koRoot.Path());
  const std::filesystem::path kRoot = koRoot.Path();
  for (const char* pszFolder : {"registry", "drive_c/Kept", "drive_c/Temp"})
    std::filesystem::create_directories(kRoot / pszFolder);
  std::ofstream(kRoot / "drive_c/Kept/kept.png") << "kept";
  plat::ObjectSecurity oAdministratorsOnly;
  // The list has a single entry, for the built-in Administrators group, so the plain account used
  // below finds nothing in it that lets it write to Kept.
  oAdministratorsOnly.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::HostFileObjectName((kRoot / "drive_c/Kept").string()),
                                            oAdministratorsOnly));
  // The link stands in a folder she may write to but points at a file she may not, so checking the
  // folder alone or following the link would give different outcomes.
  std::filesystem::create_symlink(kRoot / "drive_c/Kept/kept.png", kRoot / "drive_c/Temp/laid.png");
  std::shared_ptr<GdiSurface> spSurface = GdiSurface::Create(2, 2, false);
  ASSERT_TRUE(spSurface);
  {
    // The thread acts as the plain account until this block closes. The checks after it run under
    // the test's own identity again, so they can look into folders closed to her.
    plat::Identity::ThreadScope asUser(plat::Identity::Account(u"png-user", false));
    for (const char* pszRefused : {"registry/picture.png", "drive_c/Kept/kept.png", "drive_c/Kept/new.png"}) {
      SCOPED_TRACE(pszRefused);
      // Cleared for each path, so that EACCES is known to come from this write.
      errno = 0;
      EXPECT_FALSE(spSurface->WritePng((kRoot / pszRefused).c_str()));
      EXPECT_EQ(errno, EACCES);
    }
    // The write succeeds, yet kept.png still reads "kept" below: the picture takes the place of
    // the link and does not pass through it to the file behind.
    EXPECT_TRUE(spSurface->WritePng((kRoot / "drive_c/Temp/laid.png").c_str())) << "over her own link";
    EXPECT_TRUE(spSurface->WritePng((kRoot / "drive_c/Temp/mine.png").c_str()));
  }
  EXPECT_FALSE(std::filesystem::exists(kRoot / "registry/picture.png"));
  EXPECT_FALSE(std::filesystem::exists(kRoot / "drive_c/Kept/new.png"));
  std::ifstream in(kRoot / "drive_c/Kept/kept.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
  EXPECT_TRUE(GdiSurface::ReadPng((kRoot / "drive_c/Temp/mine.png").c_str()));
  plat::PlatformRoot::Set(kstrOldRoot);
}

namespace {

// The folder holds the older picture (2 pixels wide) alone, no part beside it.
void ExpectTheOlderPictureAlone(const std::string& krstrFolder, const std::string& krstrPath) {
  // Width tells the pictures apart: the older one is 2 pixels wide, and the pictures meant to
  // replace it are 400 or 40. Reading it back also shows that the file is a whole PNG and not a
  // cut one.
  std::shared_ptr<GdiSurface> spRead = GdiSurface::ReadPng(krstrPath.c_str());
  ASSERT_TRUE(spRead) << "the older picture was lost";
  EXPECT_EQ(2, spRead->Width());
  std::vector<std::string> vNames;
  for (const auto& krEntry : std::filesystem::directory_iterator(krstrFolder)) vNames.push_back(krEntry.path().filename());
  // The whole listing is compared, so a leftover part fails the test whatever its name is.
  EXPECT_EQ(std::vector<std::string>{"picture.png"}, vNames);
}

}  // namespace

// A picture its disk cannot hold (here a file size limit) fails to write,
// and leaves the older picture of its name as it was and no part beside it.
TEST(GdiTransparentBltTest, APngCutShortLeavesTheOlderPictureAndNoPart) {
  const ordantest::ScratchFolder koFolder("gdi-png");
  ASSERT_TRUE(koFolder.Made());
  const std::string kstrPath = koFolder / "picture.png";
  std::shared_ptr<GdiSurface> spSmall = GdiSurface::Create(2, 2, false);
  ASSERT_TRUE(spSmall && spSmall->WritePng(kstrPath.c_str()));
  std::shared_ptr<GdiSurface> spLarge = GdiSurface::Create(400, 400, false);
  ASSERT_TRUE(spLarge);
  // Noise, which no compression makes small.
  BYTE* pb = spLarge->Bits();
  // The 400 x 400 pixels take 640,000 bytes, far above the 4096 bytes the child may write, and the
  // scattered values keep the compressed file from slipping under that limit.
  for (size_t i = 0; i < size_t(400) * 400 * 4; ++i) pb[i] = BYTE((i * 2654435761u) >> 13);
  // The size limit holds for a whole process, so a child takes it on and the test program keeps
  // its own.
  const pid_t kChild = fork();
  if (kChild == 0) {
    // By default a write past the limit kills the process with SIGXFSZ. Ignoring the signal makes
    // the write return an error instead, which is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit kSmall{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &kSmall) != 0) _exit(3);
    // The child reports by exit code: 0 when the write failed as wanted, 1 when it succeeded, 3
    // when the limit could not be set. _exit leaves without running the exit handlers and stream
    // flushes inherited from the parent.
    _exit(spLarge->WritePng(kstrPath.c_str()) ? 1 : 0);
  }
  int iStatus = 0;
  ASSERT_EQ(kChild, waitpid(kChild, &iStatus, 0));
  EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << "the picture was written";
  ExpectTheOlderPictureAlone(koFolder.Path(), kstrPath);
}

// A picture interrupted (Ctrl-C, SIGTERM) while its part is being written
// leaves no part: the part is said to the program, whose interruption
// removes it, and the older picture stays as it was.
TEST(GdiTransparentBltTest, AnInterruptedPngLeavesTheOlderPictureAndNoPart) {
  const ordantest::ScratchFolder koFolder("gdi-png-interrupted");
  ASSERT_TRUE(koFolder.Made());
  const std::string kstrPath = koFolder / "picture.png";
  std::shared_ptr<GdiSurface> spSmall = GdiSurface::Create(2, 2, false);
  ASSERT_TRUE(spSmall && spSmall->WritePng(kstrPath.c_str()));
  std::shared_ptr<GdiSurface> spLarge = GdiSurface::Create(40, 40, false);
  ASSERT_TRUE(spLarge);
  for (const int kiSignal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(kiSignal);
    // A static is reachable from the lambda below without a capture, so the lambda still converts
    // to a plain function pointer. Its initialiser runs once only, so each round assigns the
    // signal anew.
    static int s_iSignal = 0;
    s_iSignal = kiSignal;
    int afd[2] = {-1, -1};
    ASSERT_EQ(0, pipe(afd));
    const pid_t kChild = fork();
    if (kChild == 0) {
      // The child's error output goes into the pipe, where the parent can read the message of the
      // interruption.
      dup2(afd[1], STDERR_FILENO);
      progargs::EndOnInterruption("gditest");
      // The signal comes once the part is made and said.
      plat::SetPartFileNotice(
          [](const char* pszPath) {
            // The order matters: the part has to be on the list before the signal arrives, or the
            // interruption would not know of it and the file would stay behind.
            progargs::AddInterruptionPart(pszPath);
            raise(s_iSignal);
          },
          progargs::RemoveInterruptionPart);
      _exit(spLarge->WritePng(kstrPath.c_str()) ? 1 : 0);
    }
    // The parent gives up its own write end, since read reports the end of the pipe only when no
    // write end is open. With it open the loop below would never finish.
    close(afd[1]);
    std::string strSaid;
    char ach[256];
    // The pipe is emptied before the child is waited for, so the child cannot hang on a full pipe
    // while the parent waits for it to end.
    for (ssize_t cb; (cb = read(afd[0], ach, sizeof ach)) > 0;) strSaid.append(ach, size_t(cb));
    close(afd[0]);
    int iStatus = 0;
    ASSERT_EQ(kChild, waitpid(kChild, &iStatus, 0));
    // The child must die of the signal itself, not exit with a code, so that whoever started the
    // program can see that it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(iStatus) && WTERMSIG(iStatus) == kiSignal) << iStatus;
    EXPECT_EQ("gditest: interrupted\n", strSaid);
    ExpectTheOlderPictureAlone(koFolder.Path(), kstrPath);
  }
}

// A part a killed writer left beside a picture goes with the next picture
// of that name; a part of a writer still at work, and a file of another
// form, stay.
TEST(GdiTransparentBltTest, APngRemovesThePartsOfKilledWritersOnly) {
  const ordantest::ScratchFolder koFolder("gdi-png-left");
  ASSERT_TRUE(koFolder.Made());
  const std::string kstrPath = koFolder / "picture.png";
  // This gives a process number that belonged to a writer now gone. The child has to be waited
  // for, because until then it lingers as a zombie and its number still counts as in use.
  const pid_t kEnded = fork();
  if (kEnded == 0) _exit(0);
  ASSERT_EQ(kEnded, waitpid(kEnded, nullptr, 0));
  const std::string kstrLeft = kstrPath + ".part-" + std::to_string(kEnded) + "-0";
  // The parent of the test program is still running, so its number stands for a writer at work.
  const std::string kstrLive = kstrPath + ".part-" + std::to_string(getppid()) + "-0";
  // This name begins like a part but lacks the dash and the numbers, so a removal that matched on
  // ".part" alone would take it too.
  const std::string kstrOther = kstrPath + ".partial";
  for (const std::string& krstr : {kstrLeft, kstrLive, kstrOther}) std::ofstream(krstr) << "cut";
  std::shared_ptr<GdiSurface> spSmall = GdiSurface::Create(2, 2, false);
  ASSERT_TRUE(spSmall && spSmall->WritePng(kstrPath.c_str()));
  EXPECT_FALSE(std::filesystem::exists(kstrLeft));
  EXPECT_TRUE(std::filesystem::exists(kstrLive));
  EXPECT_TRUE(std::filesystem::exists(kstrOther));
  EXPECT_TRUE(GdiSurface::ReadPng(kstrPath.c_str()));
}

TEST(GdiBitBltTest, CopiesEveryPixelAndClipsToBothSurfaces) {
  struct CopyCase {
    const char* pszName;
    int x, y, cx, cy, xSrc, ySrc;
    Picture vExpected;
  };
  // BitBlt knows no key colour, so K is copied like the rest. A source rectangle that leaves its
  // bitmap is clipped and the call still succeeds: from (2, 1) a 4 x 3 copy finds 2 x 2 pixels, YR
  // over KG, and leaves the rest of the destination grey.
  const CopyCase kaCases[] = {
      {"whole source, key colour included", 1, 1, 4, 3, 0, 0, {"......", ".RGKB.", ".KKYR.", ".BWKG.", "......"}},
      {"past the destination's edges", 4, 3, 4, 3, 0, 0, {"......", "......", "......", "....RG", "....KK"}},
      {"before the destination's edges", -3, -2, 4, 3, 0, 0, {"G.....", "......", "......", "......", "......"}},
      {"past the source's edges", 0, 0, 4, 3, 2, 1, {"YR....", "KG....", "......", "......", "......"}},
  };
  for (const CopyCase& kr : kaCases) {
    SCOPED_TRACE(kr.pszName);
    GdiTestCanvas oSource(kvSource);
    GdiTestCanvas oDest(6, 5, '.');
    EXPECT_TRUE(BitBlt(oDest.Dc(), kr.x, kr.y, kr.cx, kr.cy, oSource.Dc(), kr.xSrc, kr.ySrc, SRCCOPY));
    EXPECT_EQ(oDest.Picture(), kr.vExpected);
  }
}

// Columns 0 to 2 are copied onto columns 1 to 3. A plain left-to-right loop would read pixels it
// had just written and give RRRR.
TEST(GdiBitBltTest, OverlappingCopyOnOneSurfaceReadsTheOldPixels) {
  GdiTestCanvas oCanvas({"RGBY"});
  ASSERT_TRUE(BitBlt(oCanvas.Dc(), 1, 0, 3, 1, oCanvas.Dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(oCanvas.Picture(), (Picture{"RRGB"}));
}

// An operation that is not carried out must be refused, not drawn as a plain copy. BitBlt and
// StretchBlt are both asked, and neither may touch the destination.
TEST(GdiBitBltTest, RefusesOtherRasterOperations) {
  GdiTestCanvas oSource(kvSource);
  GdiTestCanvas oDest(6, 5, '.');
  const DWORD kadwOperations[] = {0x00330008u /* NOTSRCCOPY */, 0x00BB0226u /* MERGEPAINT */,
                                  0x00F00021u /* PATCOPY */, 0x00440328u /* SRCERASE */};
  for (DWORD dwRop : kadwOperations) {
    SCOPED_TRACE(dwRop);
    SetLastError(0);
    EXPECT_FALSE(BitBlt(oDest.Dc(), 0, 0, 4, 3, oSource.Dc(), 0, 0, dwRop));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_FALSE(StretchBlt(oDest.Dc(), 0, 0, 4, 3, oSource.Dc(), 0, 0, 4, 3, dwRop));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(oDest.Picture(), Picture(5, "......"));
}

TEST(GdiBitBltTest, CombinesTheColourBitsAndClips) {
  struct Case {
    const char* pszName;
    DWORD dwRop;
    int x, cx;
    Picture vExpected;
  };
  // The operations work on each colour bit. With SRCINVERT green over yellow leaves red, and equal
  // colours give black. Past the right edge the copy starts at column 2: red over red gives 0,
  // green over white gives K, and the first two pixels keep their colours.
  const Case kaCases[] = {
      {"SRCINVERT", SRCINVERT, 0, 4, {"RR00"}},
      {"SRCAND", SRCAND, 0, 4, {"0GRW"}},
      {"SRCPAINT", SRCPAINT, 0, 4, {"RYRW"}},
      {"SRCINVERT past the right edge", SRCINVERT, 2, 4, {"0Y0K"}},
  };
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(kr.pszName);
    GdiTestCanvas oSource({"RGRW"});
    GdiTestCanvas oDest({"0YRW"});
    EXPECT_TRUE(BitBlt(oDest.Dc(), kr.x, 0, kr.cx, 1, oSource.Dc(), 0, 0, kr.dwRop));
    EXPECT_EQ(oDest.Picture(), kr.vExpected);
    GdiTestCanvas oStretched({"0YRW"});
    // With equal extents on both sides StretchBlt must give the same picture as BitBlt for each
    // operation.
    EXPECT_TRUE(StretchBlt(oStretched.Dc(), kr.x, 0, kr.cx, 1, oSource.Dc(), 0, 0, kr.cx, 1, kr.dwRop));
    EXPECT_EQ(oStretched.Picture(), kr.vExpected);
  }
}

// The mask of a transparent colour: into a monochrome bitmap the source's
// background colour turns white, the rest black; out of it white takes the
// destination's background colour and black its text colour.
TEST(GdiBitBltTest, MonochromeBitmapsConvertThroughTheBackgroundAndTextColours) {
  GdiTestCanvas oSource(kvSource);
  HDC hdcMask = CreateCompatibleDC(nullptr);
  HBITMAP hbmMask = CreateBitmap(4, 3, 1, 1, nullptr);
  ASSERT_NE(hbmMask, nullptr);
  HGDIOBJ hOld = SelectObject(hdcMask, hbmMask);
  // SetBkColor returns the colour it replaces, which shows that a new context starts with a white
  // background. The colour is set on the colour source, since that context decides which pixels
  // turn white.
  EXPECT_EQ(SetBkColor(oSource.Dc(), RGB(255, 0, 255)), RGB(255, 255, 255));
  ASSERT_TRUE(BitBlt(hdcMask, 0, 0, 4, 3, oSource.Dc(), 0, 0, SRCCOPY));
  GdiTestCanvas oMask(4, 3, '.');
  ASSERT_TRUE(BitBlt(oMask.Dc(), 0, 0, 4, 3, hdcMask, 0, 0, SRCCOPY));  // white and black as they are
  EXPECT_EQ(oMask.Picture(), (Picture{"00W0", "WW00", "00W0"}));
  GdiTestCanvas oDest(4, 3, '.');
  // Now the destination's colours count: white in the mask becomes red and black becomes blue, so
  // the mask row 00W0 comes out as BBRB.
  SetBkColor(oDest.Dc(), RGB(255, 0, 0));
  SetTextColor(oDest.Dc(), RGB(0, 0, 255));
  ASSERT_TRUE(BitBlt(oDest.Dc(), 0, 0, 4, 3, hdcMask, 0, 0, SRCCOPY));
  EXPECT_EQ(oDest.Picture(), (Picture{"BBRB", "RRBB", "BBRB"}));
  // The mask is taken out of its context before it is deleted, as GDI does not delete a bitmap
  // that is still selected.
  SelectObject(hdcMask, hOld);
  DeleteObject(hbmMask);
  DeleteDC(hdcMask);
}

// Extents and origins at the ends of int: no overflow, and only what lands
// on the surface is drawn.
TEST(GdiStretchBltTest, ExtremeGeometryDrawsOnlyWhatLandsOnTheSurface) {
  const int kiMax = INT32_MAX;
  const int kiMin = INT32_MIN;
  struct ExtremeCase {
    const char* pszName;
    int xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc;
    Picture vExpected;
  };
  const Picture kvUnchanged(5, "......");
  // The sums of origin and extent overflow int in the first case, and INT32_MIN has no positive
  // counterpart in int. In the far larger source even destination pixel 0 maps well past the 4 x 3
  // bitmap. In the last case pixel (0, 0) lies halfway along the destination: 4 x 1/2 is column 2
  // and 3 x 1/2 falls in row 1, which is Y, and so do its neighbours.
  const ExtremeCase kaCases[] = {
      {"destination past the end", kiMax - 1, kiMax - 1, kiMax, kiMax, 0, 0, 4, 3, kvUnchanged},
      {"destination before the start", kiMin, kiMin, kiMax, kiMax, 0, 0, 4, 3, kvUnchanged},
      {"source far larger than the destination", 0, 0, 6, 5, 0, 0, kiMax, kiMax, kvUnchanged},
      // Both rectangles run from -1 to the end of int: a plain copy.
      {"negative extents at the end of int", kiMax, kiMax, kiMin, kiMin, kiMax, kiMax, kiMin, kiMin,
       {"RGKB..", "KKYR..", "BWKG..", "......", "......"}},
      {"one source pixel over the whole surface", -1000000000, -1000000000, 2000000000, 2000000000, 0, 0, 4, 3,
       Picture(5, "YYYYYY")},
  };
  for (const ExtremeCase& kr : kaCases) {
    SCOPED_TRACE(kr.pszName);
    GdiTestCanvas oSource(kvSource);
    GdiTestCanvas oDest(6, 5, '.');
    EXPECT_TRUE(StretchBlt(oDest.Dc(), kr.xDest, kr.yDest, kr.wDest, kr.hDest, oSource.Dc(), kr.xSrc, kr.ySrc, kr.wSrc,
                           kr.hSrc, SRCCOPY));
    EXPECT_EQ(oDest.Picture(), kr.vExpected);
  }
}

TEST(GdiStretchBltTest, StretchesToTheNearestSourcePixelKeyColourIncluded) {
  GdiTestCanvas oSource(kvSource);
  GdiTestCanvas oDest(8, 4, '.');
  // Only the width doubles here: two source rows, starting at row 1, fill two destination rows, so
  // an error that mixes up the two scales shows.
  ASSERT_TRUE(StretchBlt(oDest.Dc(), 0, 1, 8, 2, oSource.Dc(), 0, 1, 4, 2, SRCCOPY));
  EXPECT_EQ(oDest.Picture(), (Picture{"........", "KKKKYYRR", "BBWWKKGG", "........"}));
}

}  // namespace
