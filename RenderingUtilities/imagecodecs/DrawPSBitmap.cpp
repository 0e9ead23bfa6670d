#include "DrawPSBitmap.h"

#include <algorithm>
#include <vector>

#include "CXString.h"
#include "PackedDib.h"
#include "PlatformHandles.h"

DrawPSBitmap::DrawPSBitmap(HDC hdc, LOGPALETTE* pPalette, int iColorFlag)
    : m_hdc(hdc), m_pPalette(pPalette), m_iColorFlag(iColorFlag), m_hOut(INVALID_HANDLE_VALUE) {}

DrawPSBitmap::~DrawPSBitmap() {
  if (m_hOut != INVALID_HANDLE_VALUE && m_hOut != nullptr) CloseHandle(m_hOut);
}

void DrawPSBitmap::Write(LPCWSTR pszText) { m_oEncoder.WriteToTempFile(m_hOut, CXString(pszText)); }
void DrawPSBitmap::Write(const CXString& krcsText) { m_oEncoder.WriteToTempFile(m_hOut, krcsText); }

LPVOID DrawPSBitmap::DrawPS(HGLOBAL hDib, int aiPosition[2], int iPageWidth, int iPageHeight, int iDestWidth,
                            int iDestHeight, double dOffsetX, double dOffsetY, int iResolution, int iOrientation,
                            unsigned uFlags, HANDLE hOut) {
  m_hOut = hOut;
  PackedDib oDib(hDib);
  if (!oDib.IsValid() || aiPosition == nullptr) return nullptr;
  // A LAN fax is placed in the grey colour space: its rows go grey too, or
  // the image would read three bytes a pixel as grey samples.
  const int kiColorFlag = (uFlags & 0x4000) != 0 ? 0 : m_iColorFlag;
  const bool kfColour = kiColorFlag != 0;
  const int kiWidth = oDib.Width();
  const int kiHeight = oDib.Height();
  const int kiRowBytes = kfColour ? kiWidth * 3 : kiWidth;
  CXString cs;
  cs.Format(u"%%%%Begin Ordan Bitmap Watermark Definition\nuserdict begin %d array /xWMpicstr exch def\n", kiHeight);
  Write(cs);
  cs.Format(u"/xWMline 0 def /readdata { 0 1 %d 1 sub { /xWMstrix exch def\n", kiHeight);
  Write(cs);
  cs.Format(u"xWMpicstr xWMstrix currentfile read pop\n%d eq {currentfile /ASCII85Decode filter}{currentfile "
            u"/ASCII85Decode filter /RunLengthDecode filter}ifelse\n%d string readstring pop put } for } bind def\n",
            110, kiRowBytes);
  Write(cs);
  Write(u"readdata\n");

  const bool kfA = (uFlags & 0x40000) != 0;
  bool fMirror;
  if ((uFlags & 0x40) != 0) {
    fMirror = kfA && (uFlags & 0x8000000) != 0 && (uFlags & 0x1000) != 0;
  } else {
    fMirror = ((uFlags & 0x2000) != 0 && (uFlags & 0x8000000) == 0) ? !kfA : kfA;
  }
  const bool kfMirrored = (uFlags & 0x2000) != 0 || fMirror;
  const bool kfBlended = (uFlags & 0x2) != 0;
  const bool kfFromFirst = (kfMirrored && !kfBlended) || (!kfMirrored && kfBlended);

  std::vector<BYTE> vRow(static_cast<size_t>(kiRowBytes) + 8, 0);
  std::vector<BYTE> vRuns(static_cast<size_t>(kiRowBytes) + 8, 0);
  for (int i = 0; i < kiHeight; ++i) {
    BYTE* pSource = kfFromFirst ? oDib.MemoryRow(i) : oDib.SentRow(i);
    const int n = oDib.ConvertRow(m_oEncoder, pSource, m_pPalette, kiColorFlag, vRow.data());
    if (kfMirrored) {
      if (kfColour) {
        for (int k = 0; k < kiWidth / 2; ++k)
          std::swap_ranges(vRow.begin() + 3 * k, vRow.begin() + 3 * k + 3, vRow.begin() + 3 * (kiWidth - 1 - k));
      } else {
        for (int k = 0; k < kiRowBytes / 2; ++k) std::swap(vRow[static_cast<size_t>(k)], vRow[static_cast<size_t>(n - 1 - k)]);
      }
    }
    const int kiRuns =
        m_oEncoder.PostscriptRLE(vRuns.data(), vRow.data(), n, static_cast<ULONG>(kiRowBytes));
    if (kiRuns > 0 && kiRuns < n) {
      m_oEncoder.ASCII85Encode(m_hOut, vRuns.data(), kiRuns, 'r');
    } else {
      m_oEncoder.ASCII85Encode(m_hOut, vRow.data(), n, 'n');
    }
  }
  Write(u"\n%%End Ordan Watermark Definition\n");
  WriteDrawProcedure(aiPosition, iPageWidth, iPageHeight, iDestWidth, iDestHeight, kiWidth, kiHeight, dOffsetX,
                     dOffsetY, iResolution, iOrientation, uFlags);
  return oDib.Memory();
}

void DrawPSBitmap::WriteDrawProcedure(int aiPosition[2], int iPageWidth, int iPageHeight, int iDestWidth,
                                      int iDestHeight, int iImageWidth, int iImageHeight, double dOffsetX,
                                      double dOffsetY, int iResolution, int iOrientation, unsigned uFlags) {
  if (aiPosition == nullptr || iResolution <= 0) return;
  const bool T = (uFlags & 0x2) != 0;
  const bool B = (uFlags & 0x80) != 0 && (uFlags & 0x100) != 0 && (uFlags & 0x1) == 0 && (uFlags & 0x4000) == 0;
  const bool G = (uFlags & 0x4000) == 0;
  const bool N = (uFlags & 0x40) != 0 && (uFlags & 0x100) != 0 && (uFlags & 0x1) == 0 && (uFlags & 0x4000) == 0;
  const bool kfColour = m_iColorFlag != 0 && G;
  const int res = iResolution;
  const int x = aiPosition[0];
  const int y = aiPosition[1];
  CXString cs;

  Write(u"%%Begin Ordan Bitmap Watermark Draw (Gen5)\n");
  Write(u"/XWMgstate gstate def\n/XWMStateFlag where {pop currentdict/XWMStateFlag undef}if\n");
  Write(u"/XWMNupFlag /nupv where {pop true}{false}ifelse def XWMNupFlag{/XWMStateFlag true def}if\n");
  Write(u"/XWMStateFlag where {pop XWMNupFlag{/XWMStateFlag true def grestore}if}{/XWMStateFlag false def}ifelse\n");
  cs.Format(u"/line 0 def /picdata { line %d lt { xWMpicstr line get line 1 add /line exch def } { () } ifelse } "
            u"bind def\n",
            iImageHeight);
  Write(cs);
  const double kdTx = dOffsetX / res * 72;
  const double kdTy = dOffsetY / res * 72;
  if (iOrientation == 1) {
    cs.Format(u"/xWMmatrix [72 %d div 0 0 -72 %d div %.2lf %.2lf] def\n", res, res, kdTx,
              static_cast<double>(iPageHeight) * 72 / res + kdTy);
  } else {
    cs.Format(u"/xWMmatrix [0 72 %d div 72 %d div 0 %.2lf %.2lf] def\n", res, res, kdTx, kdTy);
  }
  Write(cs);
  if (T) {
    Write(kfColour ? u"/XWMmask {ofs imageWidth lt{xscanline ofs 3 mul 3 getinterval 255 exch{and} forall 255 eq "
                     u"{0}{1}ifelse}{1}ifelse} def\n"
                   : u"/XWMmask {ofs imageWidth lt{xscanline ofs get 255 eq {0}{1}ifelse}{1}ifelse} def\n");
    Write((uFlags & 0x8000) != 0
              ? u"gsave matrix setmatrix newpath clippath pathbbox pop pop 1 add moveto 1 0 rlineto 0 -1 rlineto -1 0 "
                u"rlineto closepath clip\n/StripBBox [ pathbbox ] def grestore /clipwidth  StripBBox 2 get StripBBox 0 "
                u"get sub def /flag 1 def\n"
              : u"gsave newpath clippath pathbbox pop pop 1 add moveto 1 0 rlineto 0 -1 rlineto -1 0 rlineto "
                u"closepath clip\n/StripBBox [ clippath pathbbox ] def grestore /clipwidth  StripBBox 2 get StripBBox "
                u"0 get sub def /flag 1 def\n");
  }
  // The picture's place: mirrored once when the job's set-up asked for it
  // (the switch is then cleared), plain when it did not or never defined it.
  // Nothing is taken from the operand stack that the fragment did not put there.
  auto placement = [&]() {
    cs.Format(
        u"userdict /OdqRotate180 known {userdict /OdqRotate180 get} {false} ifelse "
        u"{%d %d translate %d %d scale userdict /OdqRotate180 false put} {%d %d translate %d %d scale} ifelse\n",
        iPageWidth - x, iPageHeight - y, -iDestWidth, -iDestHeight, x, y, iDestWidth, iDestHeight);
    Write(cs);
  };
  // The page's parity word, when the macro's per-page call gave one.
  auto dropParity = [&]() { Write(u"count 0 gt {dup type /booleantype eq {pop} if} if\n"); };
  if (G) {
    if (N) {
      Write(u"grestore\n");
      cs.Format(T ? u"1 [ 1 1 8 1 8 1 9 1 1 9 1 1 1 1 1 1 8] nupv 3 get nupv 4 get mul get div /xSX exch def/xSY xSX "
                    u"neg def/xSC{72 mul %d div}def/xSCI{%d div 72 mul}def\n"
                  : u"/xSX 0.125 def/xSY xSX neg def/xSC{72 mul %d div}def/xSCI{%d div 72 mul}def\n",
                res, res);
      Write(cs);
      Write(u"/Pscript_WinNT_Full where{pop initgraphics xWMmatrix concat}{xWMmatrix currentmatrix initgraphics "
            u"setmatrix}ifelse\n");
      Write(u"gsave\n");
    } else {
      // A booklet's page is drawn in its pagelet's frame, which the booklet
      // maker keeps, clipped to the pagelet as the page is.
      Write(B ? u"JQXDBMd/PgMtx get setmatrix xWMmatrix concat\n" : u"initgraphics xWMmatrix concat\n");
      Write(u"/OdqRvkFtpPage where {pop OdqRvkFtpPage} if\n");
    }
    Write(kfColour ? u"/DeviceRGB setcolorspace\n" : u"/DeviceGray setcolorspace\n");
    if (!N || B) {
      dropParity();
      placement();
    }
    if (N && !B) {
      Write(u"nupv 3 get nupv 4 get mul dup 2 eq exch 6 eq or /xWNR exch def paperw_nup pagew_nup sub 2 div /XWMPgX "
            u"exch def paperh_nup pageh_nup sub 2 mul xSCI /XWMPgY exch def\n");
      Write(u"newpath papermarg_nup 2 div papermarg_nup 2 div moveto\npapermarg_nup 2 div nupv 2 get pagemarg_nup 2 "
            u"mul add 1 add lineto\nnupv 1 get pagemarg_nup 2 mul add 1 add nupv 2 get pagemarg_nup 2 mul add 1 add "
            u"lineto\nnupv 1 get pagemarg_nup 2 mul add 1 add papermarg_nup 2 div lineto\nclosepath clip newpath\n");
      if ((uFlags & 0x800) != 0) {
        cs.Format(u"pop %d xSCI cvi %d dup 0 lt{pageh_nup exch sub xSCI XWMPgY 2 mul sub}{paperh_nup exch sub xSCI "
                  u"XWMPgY sub}ifelse translate\n",
                  x, y);
        Write(cs);
        cs.Format(u"%d xSX mul xWNR{neg}if %d xSY mul xWNR{neg}if scale nupangle 2 mul rotate\n", iDestWidth,
                  iDestHeight);
        Write(cs);
      } else {
        cs.Format(u"pop %d xSCI papermarg_nup 2 div add 1 sub cvi %d papermarg_nup 2 div sub 1 add xSCI cvi "
                  u"translate\n%d xSX mul neg %d xSY mul neg scale\n90 rotate\n",
                  y, x, iDestHeight, iDestWidth);
        Write(cs);
      }
    }
  } else {
    Write(u"false initgraphics xWMmatrix concat\n");
    Write(u"/DeviceGray setcolorspace\n");
    cs.Format(u"pop %d %d %d %d rectclip\n", std::max(x, 0), std::max(y, 0), std::min(iDestWidth, iPageWidth),
              std::min(iDestHeight, iPageHeight));
    Write(cs);
    dropParity();
    placement();
  }
  cs.Format(u"/imageHeight %d def /imageWidth %d def\n", iImageHeight, iImageWidth);
  Write(cs);
  if (T) {
    Write(u"/masknumbytes imageWidth 8 idiv 1 add def /maskstr masknumbytes string def\n/xli 0 def /maskdata { /mask "
          u"0 def /ofs 0 def /flag flag 1 eq{0}{1}ifelse store /xscanline xWMpicstr\n");
    Write(u"xli get store 0 1 maskstr length 1 sub { maskstr exch mask 0 1 7 { exch 2 mul flag 1 eq{XWMmask add}if "
          u"exch\n/flag flag 1 eq{0}{1} ifelse store /ofs ofs 1 add store\n");
    Write(u"pop } for put } for maskstr /xli xli 1 add store } bind def /stripheight 100 def 1 stripheight imageHeight "
          u"{\n/strip_inity exch def /line strip_inity def strip_inity stripheight add imageHeight ge\n");
    Write(u"{ imageHeight strip_inity sub } { stripheight } ifelse /thisstripheight exch def gsave newpath\n0 "
          u"imageHeight strip_inity sub imageHeight div moveto 1  0 rlineto 0 thisstripheight imageHeight div neg "
          u"rlineto\n");
    Write(u"-1 0 rlineto closepath clip /StripBBox [ clippath pathbbox ] def grestore gsave << /PaintType 1 "
          u"/PatternType 1\n");
    Write(u"/TilingType 3 /BBox StripBBox /XStep clipwidth /YStep StripBBox 3 get StripBBox 1 get sub /PaintProc { "
          u"pop ");
    cs.Format(u"%s /line strip_inity def << /ImageType 1 /Height thisstripheight /Width imageWidth\n/ImageMatrix [ "
              u"imageWidth 0 0 imageHeight neg 0 imageHeight strip_inity sub ] /BitsPerComponent 8\n",
              kfColour ? u"1 1 1 setrgbcolor" : u"1 setgray");
    Write(cs);
    cs.Format(u"/MultipleDataSources false /Decode [%s] /DataSource {picdata} >> image } >> matrix makepattern "
              u"setpattern\n",
              kfColour ? u"0 1 0 1 0 1" : u"0 1");
    Write(cs);
    Write(u"<< /ImageType 1 /Height thisstripheight /Width masknumbytes 8 mul /ImageMatrix [ imageWidth 0 0 "
          u"imageHeight neg 0 imageHeight strip_inity sub ]\n/Decode [1 0] /BitsPerComponent  1 /DataSource "
          u"{maskdata} /Interpolate false def>> imagemask grestore } for\n");
  } else {
    Write(u"/xWMimgDict 20 dict def\nxWMimgDict begin\n/ImageType 1 def\n/Height imageHeight def\n/Width imageWidth "
          u"def\n/ImageMatrix [Width 0 0 Height 0 0] def\n/MultipleDataSources false def\n/DataSource { picdata } cvx "
          u"def\n");
    cs.Format(u"/BitsPerComponent 8 def\n/Decode [%s] def\n/Interpolate false def\nend\n",
              kfColour ? u"0 1 0 1 0 1" : u"0 1");
    Write(cs);
    Write(u"xWMimgDict image\n");
  }
  Write(u"XWMgstate setgstate\nXWMStateFlag {gsave}if\n");
  Write(u"end\n%%End Ordan Watermark Draw\n");
}
