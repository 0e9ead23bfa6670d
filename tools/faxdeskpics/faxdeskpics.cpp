// Writes the pictures of the fax phone book's bitmap buttons: 16 by 16
// 24-bit device-independent bitmaps without a file header, "Button<id>.dib",
// drawn from the marks below on the transparent colour RGB 0, 128, 0 (the
// button's face shows there); a disabled picture is the same mark in grey.
//   faxdeskpics OUTPUT-FOLDER
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ProgramArgs.h"
#include "SmallPictures.h"

namespace {

using smallpics::Put16;
using smallpics::Put32;

// Marks 16 by 16: '#' the ink, '+' the second colour, anything else transparent.
struct Mark {
  // Compared as text with Picture::pszMark, so it must be unique: a second mark of the same name
  // would overwrite the first one's file.
  const char* pszName;
  // Top row first. Dib reads characters 0 to 15 of each of the 16 rows without looking for the
  // terminator, so each literal must hold 16 characters, and a row left out would be a null
  // pointer.
  const char* apszRows[16];
};

// The comment beside a name tells what the mark shows. Only '#' and '+' are drawn; a blank becomes
// the transparent colour.
const Mark kaMarks[] = {
    {"entry",  // a card with a plus
     {"                ", " ##########     ", " #        #     ", " # ####   #     ", " #        #     ",
      " # ###### #     ", " #        #  +  ", " # ###### #  +  ", " #        #+++++", " ##########+++++",
      "             +  ", "             +  ", "                ", "                ", "                ",
      "                "}},
    {"group",  // two heads with a plus
     {"                ", "   ##    ##     ", "  ####  ####    ", "  ####  ####    ", "   ##    ##     ",
      "  ####  ####    ", " ###### ######  ", " ###### ######++", " ###### #####++ ", "          ++++++",
      "          ++++++", "             ++ ", "             ++ ", "                ", "                ",
      "                "}},
    {"open",  // an open folder
     {"                ", "                ", " ####           ", "#    #          ", "#     ######### ",
      "#             # ", "#   ###########+", "#  #          + ", "# #          +  ", "##          +   ",
      "#############   ", "                ", "                ", "                ", "                ",
      "                "}},
    {"delete",  // a cross
     {"                ", "                ", "  ##        ##  ", "   ##      ##   ", "    ##    ##    ",
      "     ##  ##     ", "      ####      ", "       ##       ", "      ####      ", "     ##  ##     ",
      "    ##    ##    ", "   ##      ##   ", "  ##        ##  ", "                ", "                ",
      "                "}},
    {"menu",  // a list and a drop-down arrow
     {"                ", "                ", " #######        ", "                ", " #######        ",
      "                ", " #######        ", "                ", "       ######## ", "        ######  ",
      "         ####   ", "          ##    ", "                ", "                ", "                ",
      "                "}},
    {"copy",  // two pages
     {"                ", " ########       ", " #      #       ", " #  ########### ", " #  #         # ",
      " #  # ####### # ", " #  #         # ", " #  # ####### # ", " ####         # ", "    # ####### # ",
      "    #         # ", "    ########### ", "                ", "                ", "                ",
      "                "}},
    {"help",  // a question mark
     {"                ", "     ######     ", "    ##    ##    ", "    ##    ##    ", "          ##    ",
      "         ##     ", "        ##      ", "       ##       ", "       ##       ", "                ",
      "       ##       ", "       ##       ", "                ", "                ", "                ",
      "                "}},
    {"add",  // an arrow to the right into a person
     {"                ", "           ##   ", "          ####  ", "          ####  ", "   #       ##   ",
      "   ##     ####  ", "######## ###### ", "######## ###### ", "   ##    ###### ", "   #     ###### ",
      "                ", "                ", "                ", "                ", "                ",
      "                "}},
    {"remove",  // an arrow to the left out of a person
     {"                ", "  ##            ", " ####           ", " ####           ", "  ##       #    ",
      " ####     ##    ", "###### ######## ", "###### ######## ", "######     ##   ", "######      #   ",
      "                ", "                ", "                ", "                ", "                ",
      "                "}},
    {"browse",  // three dots
     {"                ", "                ", "                ", "                ", "                ",
      "                ", "                ", "                ", "                ", " ##   ##   ##   ",
      " ##   ##   ##   ", "                ", "                ", "                ", "                ",
      "                "}},
    {"up",
     {"                ", "                ", "                ", "       ##       ", "      ####      ",
      "     ######     ", "    ########    ", "   ##########   ", "  ############  ", "                ",
      "                ", "                ", "                ", "                ", "                ",
      "                "}},
    {"down",
     {"                ", "                ", "                ", "                ", "  ############  ",
      "   ##########   ", "    ########    ", "     ######     ", "      ####      ", "       ##       ",
      "                ", "                ", "                ", "                ", "                ",
      "                "}},
    {"previous",
     {"                ", "                ", "         #      ", "        ##      ", "       ###      ",
      "      ####      ", "     #####      ", "    ######      ", "     #####      ", "      ####      ",
      "       ###      ", "        ##      ", "         #      ", "                ", "                ",
      "                "}},
    {"next",
     {"                ", "                ", "      #         ", "      ##        ", "      ###       ",
      "      ####      ", "      #####     ", "      ######    ", "      #####     ", "      ####      ",
      "      ###       ", "      ##        ", "      #         ", "                ", "                ",
      "                "}},
};

// The pictures by resource id: the mark and whether it is the disabled form.
struct Picture {
  // Goes into the file name, so each id may stand only once in the table.
  int iId;
  // Must equal a Mark's pszName exactly. A name that matches no mark gives no file and no message.
  const char* pszMark;
  // Picks the grey values in Dib; the shape stays the same.
  bool fDisabled;
};
// Ids may share a mark: 272 and 273 are both the enabled "add" and get the same bytes, as do 269
// and 270 for its disabled form. "help", "previous" and "next" have no disabled entry, so only
// their enabled pictures are written.
const Picture kaPictures[] = {
    {256, "entry", false},   {257, "entry", true},   {258, "group", false},   {259, "group", true},
    {260, "open", false},    {261, "open", true},    {262, "delete", false},  {263, "delete", true},
    {264, "menu", false},    {265, "menu", true},    {266, "copy", false},    {267, "copy", true},
    {248, "help", false},    {272, "add", false},    {269, "add", true},      {273, "add", false},
    {270, "add", true},      {271, "remove", false}, {268, "remove", true},   {224, "browse", false},
    {226, "browse", true},   {180, "up", false},     {182, "up", true},       {174, "down", false},
    {183, "down", true},     {188, "previous", false}, {189, "next", false},
};

// Builds the picture in memory: the 40 bytes of a BITMAPINFOHEADER, then 768 bytes of pixels. The
// order of the Put calls is the layout of the header, so none may be moved or dropped.
std::vector<uint8_t> Dib(const Mark& krMark, bool fDisabled) {
  // A row is 16 * 3 = 48 bytes, already a multiple of four as the format demands, so no padding is
  // written. A width such as 15 (45 bytes) would need 3 padding bytes a row and another image size
  // below.
  constexpr int kcx = 16, kcy = 16;
  std::vector<uint8_t> v;
  Put32(v, 40);
  Put32(v, kcx);
  Put32(v, kcy);  // bottom-up
  // The number of planes, which the format fixes at 1, and then the bits per pixel.
  Put16(v, 1);
  Put16(v, 24);
  // Compression 0 is BI_RGB, plain uncompressed pixels.
  Put32(v, 0);
  // The image size in bytes: 16 * 16 * 3 = 768.
  Put32(v, kcx * kcy * 3);
  // Horizontal and then vertical resolution in pixels per metre; 2835 * 0.0254 is about 72 pixels
  // per inch.
  Put32(v, 2835);
  Put32(v, 2835);
  // Colours used and colours important. Zero, as 24-bit pixels need no colour table, so the pixels
  // follow the header directly.
  Put32(v, 0);
  Put32(v, 0);
  // A positive height means that the bottom row is stored first, so the rows are taken from 15
  // down to 0. Counting upwards would turn the picture upside down.
  for (int y = kcy - 1; y >= 0; --y) {
    for (int x = 0; x < kcx; ++x) {
      const char c = krMark.apszRows[y][x];
      // Blue, green, red.
      uint8_t ab[3] = {0, 128, 0};
      // The ink is RGB 16, 48, 96 when enabled; the bytes stand in reverse as blue 96, green 48,
      // red 16. Disabled, all three are 140, which is a neutral grey.
      if (c == '#') {
        ab[0] = fDisabled ? 140 : 96, ab[1] = fDisabled ? 140 : 48, ab[2] = fDisabled ? 140 : 16;
      } else if (c == '+') {
        // The second colour is RGB 230, 150, 0 when enabled. Its disabled grey, 170, is lighter
        // than the ink's 140, so the two parts of a mark can still be told apart.
        ab[0] = fDisabled ? 170 : 0, ab[1] = fDisabled ? 170 : 150, ab[2] = fDisabled ? 170 : 230;
      }
      // A transparent pixel keeps RGB 0, 128, 0 in the disabled form too, so the same colour key
      // serves both forms.
      v.insert(v.end(), ab, ab + 3);
    }
  }
  return v;
}

}  // namespace

namespace {

const progargs::ProgramUsage kUsage{"faxdeskpics", "draws the fax phone book's button pictures as 16 by 16 bitmaps (a build step)",
                                    "OUTPUT FOLDER", nullptr, "build/bin/faxdeskpics buttons"};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("faxdeskpics");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc != 2) return progargs::WrongUsage(kUsage, "one output folder");
  // The folder is made before the first picture is drawn, so a bad path ends the run at once with
  // the reason in strWhy.
  if (std::string strWhy; !progargs::MakeOutputFolder(argv[1], strWhy)) return progargs::Failure("faxdeskpics", strWhy);
  const std::string kstrFolder = std::string(argv[1]) + "/";
  // Looks up the mark of each picture by going through all the marks. The tables are small, 27
  // pictures and 14 marks, and their order decides only the order in which the files are written.
  for (const Picture& k : kaPictures)
    for (const Mark& krMark : kaMarks) {
      // One side is made a std::string so that the texts are compared; == on two char pointers
      // would compare addresses.
      if (std::string(krMark.pszName) != k.pszMark) continue;
      // With the folder "buttons", the entry {257, "entry", true} becomes "buttons/Button257.dib".
      const std::string kstrPath = kstrFolder + "Button" + std::to_string(k.iId) + ".dib";
      const std::vector<uint8_t> kv = Dib(krMark, k.fDisabled);
      // The string is built from an iterator pair, which keeps the zero bytes of the header;
      // building it from a char pointer would stop at the first one. The first failure ends the
      // run, and the files written before it stay.
      if (std::string strWhy; !progargs::WriteWholeFile(kstrPath, std::string(kv.begin(), kv.end()), strWhy))
        return progargs::Failure("faxdeskpics", strWhy);
    }
  return 0;
}
