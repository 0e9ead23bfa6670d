// The image procset sent before the first re-encoded image of a stream that
// lacks it: the core driver's image calls with their names and operands, and
// the DCT (and LZW) data procedures.
#include "PSJpeg.h"

#include <cstring>

namespace {

const char* const kapszJpegProcSetLines[] = {
    "%%BeginResource: file Pscript_Win_Dib_L2 5.0 0",
    "% LZW encoding by courtesy of Ordan's printer-driver engineering",
    "userdict begin",
    "/b {bind def} bind def",
    "/iw 0 def /ih 0 def /im_save 0 def /s 0 def /polarity 0 def /smoothflag 0 def",
    "/mystring 0 def /bpc 0 def /maskcolor 0 def /mask? false def",
    "/setup1asciiproc {{currentfile mystring readhexstring pop}} b",
    "/setup1binaryproc {{currentfile mystring readstring pop}} b",
    "/setup2asciiproc {currentfile /ASCII85Decode filter /RunLengthDecode filter} b",
    "/setup2binaryproc {currentfile /RunLengthDecode filter} b",
    "/setup1asciidecodeproc {setup1asciiproc} b",
    "/setup1binarydecodeproc {setup1binaryproc} b",
    "/setupasciilzwproc {currentfile/ASCII85Decode filter/LZWDecode filter}b",
    "/setupbinarylzwproc {currentfile/LZWDecode filter}b",
    "/jpegasciiproc {currentfile/ASCII85Decode filter<</Relax 1>>/DCTDecode filter}b",
    "/jpegbinaryproc {currentfile<</Relax 1>>/DCTDecode filter}b",
    "/imageprocarray [/setup1binaryproc /setup1asciiproc /setup2binaryproc /setup2asciiproc",
    " /setup1binarydecodeproc /setup1asciidecodeproc /setupasciilzwproc /setupbinarylzwproc] def",
    "/jpegprocarray [/jpegasciiproc /jpegbinaryproc] def",
    "/mycolorspace {bpc 24 eq {/DeviceRGB} {/DeviceGray} ifelse} b",
    "/myimagedict {<< /ImageType 1 /Width iw /Height ih /BitsPerComponent bpc 24 eq {8} {bpc} ifelse",
    " /Decode bpc 24 eq {[0 1 0 1 0 1]} {[0 1]} ifelse /ImageMatrix [iw 0 0 ih 0 0]",
    " /DataSource /s load >>} b",
    "/: {} b",
    "% doNimage operands: iw ih bpc polarity x y dx dy smooth mask form maskcolor reserved reserved",
    "/doNimage {pop pop /maskcolor exch def /s exch def /mask? exch 0 ne def /smoothflag exch def",
    " /dy exch def /dx exch def /y exch def /x exch def /polarity exch def /bpc exch def /ih exch def",
    " /iw exch def /im_save save def x y translate dx dy scale mycolorspace setcolorspace",
    " /mystring iw bpc mul 7 add 8 idiv string def /s imageprocarray s get load exec def myimagedict image} b",
    "/doCMYKimage {doNimage} b",
    "/doclutimage {doNimage} b",
    "/doCMYKclutimage {doNimage} b",
    "/Q {} b /X {} b /Y {} b",
    "/Z {im_save restore} b",
    "/beginjpeg {/jpeg_save save def /s exch def /dy exch def /dx exch def /y exch def /x exch def",
    " /bpc exch def /ih exch def /iw exch def x y translate dx dy scale mycolorspace setcolorspace",
    " /s jpegprocarray s get load exec def myimagedict image} b",
    "/endjpeg {jpeg_save restore} b",
    "end",
    "%%EndResource",
};

}  // namespace

ByteBuffer PSJpeg::JpegProcSetText() {
  ByteBuffer oText;
  for (const char* pszLine : kapszJpegProcSetLines) {
    oText.insert(oText.end(), pszLine, pszLine + std::strlen(pszLine));
    oText.push_back('\r');
    oText.push_back('\n');
  }
  return oText;
}
