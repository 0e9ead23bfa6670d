/*
 * Turns printjob's arguments into a PrintJobRequest, or into a sentence saying why they cannot be
 * one. Parsing walks the arguments once, hands each option's value to its handler in one table,
 * and collects the rest as operands. Only after the walk are the combinations judged, so the order
 * of options does not decide whether a line is accepted. Text meant for the printing side passes
 * through the strict UTF-8 decoder here, while file paths stay in the bytes they were given in. In
 * the request an empty string means "not given", which is why the handlers refuse empty names.
 */
#include "PrintJobCommandLine.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

namespace {

// Settings are appended in command-line order and not merged: "--copies 2 -o copies=3" leaves two
// entries for the same attribute. A value that does not decode adds nothing.
bool AddPrintJobSetting(const std::u16string& krName, const std::string& krstrValue, PrintJobRequest& rRequest,
                        std::string& rstrWhy, const std::string& krstrShown) {
  PrintJobSetting oSetting{krName, {}, krstrShown};
  if (!PrintJobUtf16(krstrValue, oSetting.strValue)) {
    rstrWhy = "a setting's value is not UTF-8";
    return false;
  }
  rRequest.vSettings.push_back(std::move(oSetting));
  return true;
}

using OptionHandler = bool (*)(const std::string& krstrValue, PrintJobRequest& rRequest, std::string& rstrWhy);

// The handler is a plain function pointer, so the table's lambdas can capture nothing and work
// only on the request passed in. An entry that leaves out the last field takes a value.
struct PrintJobOption {
  const char* pszName;
  OptionHandler pfnHandle;
  bool fTakesValue = true;
};

// A file's name never starts with '-': that is an option forgotten its value.
bool TakeFileName(const std::string& krstr, std::string& rstrPath, const char* pszOption, std::string& rstrWhy) {
  // In "--devmode --output x" the parser has already taken "--output" as the value; refusing it
  // here keeps it from becoming a file's name.
  if (krstr.empty() || progargs::IsOption(krstr)) {
    rstrWhy = std::string(pszOption) + " takes a file name, not " + progargs::Quoted(krstr, '\'');
    return false;
  }
  rstrPath = krstr;
  return true;
}

// The settings printjob's own options make, under the options' names: "-o
// copies=2" is "--copies 2".
struct OptionSetting {
  // Both the key looked up and the name the setting keeps as its shown one; pszAttribute is the
  // name the setting is stored under.
  const char* pszShown;
  const char16_t* pszAttribute;
};
const OptionSetting kaOptionSettings[] = {{"copies", u"kvnd-ms-copies"},
                                          {"sides", u"sides"},
                                          {"watermark", u"kvnd-watermark"},
                                          {"user", u"user-name.alias"}};

// The handlers pass names that stand in kaOptionSettings. A new option that calls this needs its
// row there first, since a name not found returns false with rstrWhy left as it was.
bool AddOptionSetting(const char* pszShown, const std::string& krstrValue, PrintJobRequest& r, std::string& rstrWhy) {
  for (const OptionSetting& kr : kaOptionSettings)
    if (std::strcmp(kr.pszShown, pszShown) == 0) return AddPrintJobSetting(kr.pszAttribute, krstrValue, r, rstrWhy, pszShown);
  return false;
}

bool TakeSetting(const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
  // The first '=' splits, so a value may hold more of them: "a=b=c" is the name "a" with the value
  // "b=c". An empty name is refused, an empty value is not.
  const size_t kEquals = krstr.find('=');
  std::u16string strName;
  if (kEquals == std::string::npos || !PrintJobUtf16(krstr.substr(0, kEquals), strName) || strName.empty()) {
    rstrWhy = "a setting is NAME=VALUE";
    return false;
  }
  const std::string kstrName = krstr.substr(0, kEquals), kstrValue = krstr.substr(kEquals + 1);
  // printjob's own short names are tried first, by exact spelling; any other name goes on
  // unchanged as the attribute's name.
  for (const OptionSetting& kr : kaOptionSettings)
    if (kstrName == kr.pszShown) return AddOptionSetting(kr.pszShown, kstrValue, r, rstrWhy);
  return AddPrintJobSetting(strName, kstrValue, r, rstrWhy, kstrName);
}

// Names are matched whole and a value is the argument that follows, so "--copies=2" matches no
// entry. An option that fills a single field replaces what an earlier use put there, while
// settings add up.
const PrintJobOption kaPrintJobOptions[] = {
    {"--devmode",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       return TakeFileName(krstr, r.strDevmodeFile, "--devmode", rstrWhy);
     }},
    {"--save-devmode",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       return TakeFileName(krstr, r.strSavedDevmodeFile, "--save-devmode", rstrWhy);
     }},
    {"--output",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       // The spooler names the job's file in Unicode: a name of other bytes
       // would be written as another file.
       std::u16string strName;
       // Decoded only as a test: strName is dropped and the request keeps the original bytes. The
       // empty name passes this test and is refused by TakeFileName.
       if (!PrintJobUtf16(krstr, strName)) {
         rstrWhy = "--output takes a file name in UTF-8, not " + progargs::Quoted(krstr, '\'');
         return false;
       }
       return TakeFileName(krstr, r.strOutputFile, "--output", rstrWhy);
     }},
    {"--list",
     [](const std::string&, PrintJobRequest& r, std::string&) {
       r.fList = true;
       return true;
     },
     false},
    {"--help-settings",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       // The parser reads a non-empty printer name here as the sign that the option was given, so
       // an empty one has to fail.
       if (PrintJobUtf16(krstr, r.strHelpSettingsPrinter) && !r.strHelpSettingsPrinter.empty()) return true;
       rstrWhy = "--help-settings takes a printer's name";
       return false;
     }},
    {"--all-settings",
     [](const std::string&, PrintJobRequest& r, std::string&) {
       r.fAllSettings = true;
       return true;
     },
     false},
    {"--document",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       if (PrintJobUtf16(krstr, r.strDocument) && !r.strDocument.empty()) return true;
       rstrWhy = "the document name is empty or not UTF-8";
       return false;
     }},
    {"--copies",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       return AddOptionSetting("copies", krstr, r, rstrWhy);
     }},
    {"--sides",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       return AddOptionSetting("sides", krstr, r, rstrWhy);
     }},
    {"--watermark",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       return AddOptionSetting("watermark", krstr, r, rstrWhy);
     }},
    {"--user",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       return AddOptionSetting("user", krstr, r, rstrWhy);
     }},
    {"--setting", TakeSetting},
    // The habit of CUPS's lp and lpr.
    {"-o", TakeSetting},
};

}  // namespace

namespace {

// The UTF-16 of a UTF-8 text into a buffer of at least as many units as the
// text has bytes: the number of units, or npos when the text is not UTF-8.
size_t DecodeUtf8(const unsigned char* const kpb, const size_t kcb, char16_t* const kpch) {
  // cch never runs ahead of i, as one to three bytes make one unit and four make two. That is what
  // makes a buffer of kcb units enough, also for the sixteen units stored at once below.
  size_t cch = 0;
  for (size_t i = 0; i < kcb;) {
#if defined(__SSE2__)
    // ASCII sixteen bytes at a time.
    if (i + 16 <= kcb) {
      const __m128i kBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kpb + i));
      // The mask gathers each byte's top bit, so zero means all sixteen are ASCII, and
      // interleaving with zero bytes widens them to units. Otherwise one character is decoded
      // below and the next sixteen are tried from there.
      if (_mm_movemask_epi8(kBytes) == 0) {
        const __m128i kZero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(kpch + cch), _mm_unpacklo_epi8(kBytes, kZero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(kpch + cch + 8), _mm_unpackhi_epi8(kBytes, kZero));
        i += 16;
        cch += 16;
        continue;
      }
    }
#endif
    const unsigned char kb = kpb[i];
    if (kb < 0x80) {
      kpch[cch++] = char16_t(kb);
      ++i;
      continue;
    }
    // The count of continuation bytes by the lead byte; 9 marks a byte that cannot start a
    // character. It must be turned away before cExtra serves as a shift and as an index into
    // kachLeast.
    const unsigned cExtra = (kb & 0xE0) == 0xC0 ? 1 : (kb & 0xF0) == 0xE0 ? 2 : (kb & 0xF8) == 0xF0 ? 3 : 9;
    if (cExtra == 9 || i + cExtra >= kcb) return std::string::npos;
    // Keeps the lead byte's payload bits. For E2 82 AC, cExtra is 2 and the mask 0x0F: 2, then
    // 0x82, then 0x20AC.
    char32_t ch = kb & (0x3F >> cExtra);
    for (unsigned k = 1; k <= cExtra; ++k) {
      const unsigned char kbNext = kpb[i + k];
      if ((kbNext & 0xC0) != 0x80) return std::string::npos;
      ch = (ch << 6) | (kbNext & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not UTF-8.
    static const char32_t kachLeast[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 would give 0, below the 0x80 that two bytes must reach; ED A0 80 would give 0xD800, a
    // surrogate.
    if (ch < kachLeast[cExtra] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return std::string::npos;
    if (ch >= 0x10000) {
      // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
      // DE00.
      ch -= 0x10000;
      kpch[cch++] = char16_t(0xD800 + (ch >> 10));
      kpch[cch++] = char16_t(0xDC00 + (ch & 0x3FF));
    } else {
      kpch[cch++] = char16_t(ch);
    }
    i += cExtra + 1;
  }
  return cch;
}

}  // namespace

bool PrintJobUtf16(const std::string& krstrUtf8, std::u16string& rstr) {
  return PrintJobUtf16(krstrUtf8.data(), krstrUtf8.size(), rstr);
}

bool PrintJobUtf16(const char* kpchUtf8, size_t cb, std::u16string& rstr) {
  // No text has more UTF-16 units than UTF-8 bytes. A string that held the
  // last block grows only by what this one has more: its units are written
  // over, not cleared first.
  if (rstr.size() < cb) rstr.resize(cb);
  // Read as unsigned, since with a signed char the bytes from 0x80 up would be negative and pass
  // for ASCII.
  const size_t kcch = DecodeUtf8(reinterpret_cast<const unsigned char*>(kpchUtf8), cb, rstr.data());
  // A failed decode leaves the string empty, not with its old text or a half-decoded one; the
  // document's default name below relies on it.
  rstr.resize(kcch == std::string::npos ? 0 : kcch);
  return kcch != std::string::npos;
}

const progargs::ProgramUsage& PrintJobUsage() {
  // Built on the first call and shared by later ones. The option list in it is separate text from
  // kaPrintJobOptions, so a change to one needs the other changed too.
  static const progargs::ProgramUsage kUsage{
      "printjob", "prints a plain-text file on a printer of the platform root, through its driver",
      "[options] [--] PRINTER TEXTFILE\n"
      "       printjob --list\n"
      "       printjob --help-settings PRINTER [--all-settings]",
      "  --list                  the printers of the platform root, with their driver and port\n"
      "  --help-settings PRINTER the job settings PRINTER offers, the values each takes and its default\n"
      "  --all-settings          with --help-settings: the driver's other settings too (its helpers\n"
      "                          and aliases, the printer's installable options)\n"
      "  --copies N              copies of the document\n"
      "  --sides KEYWORD         one-sided, two-sided-long-edge or two-sided-short-edge\n"
      "  --watermark NAME        the watermark to print, by its name or number (--help-settings\n"
      "                          lists the user's watermarks)\n"
      "  --user NAME             the user name the job carries\n"
      "  -o NAME=VALUE, --setting NAME=VALUE\n"
      "                          any setting of the driver's settings interface, or copies,\n"
      "                          sides, watermark, user as the options above\n"
      "  --document NAME         the document's name (the text file's name by default)\n"
      "  --output FILE           prints the job into FILE instead of through the printer's port\n"
      "  --devmode FILE          the job's DEVMODE from FILE instead of the printer's\n"
      "  --save-devmode FILE     saves the DEVMODE the job prints with",
      "ORDAN_PLATFORM_ROOT=build/samplemodel/root build/bin/printjob -o copies=2 \"Ordan Office C5540 MFP\" notes.txt",
      "The platform root is $ORDAN_PLATFORM_ROOT (after scripts/run.sh: build/samplemodel/root)."};
  return kUsage;
}

// On false rstrWhy holds the reason and the request may be partly filled, so it is to be used only
// after true.
bool ParsePrintJobCommandLine(const std::vector<std::string>& krvArgs, PrintJobRequest& rRequest,
                              std::string& rstrWhy) {
  rRequest = PrintJobRequest{};
  std::vector<std::string> vOperands;
  bool fOptionsEnded = false;
  for (size_t i = 0; i < krvArgs.size(); ++i) {
    const std::string& krArg = krvArgs[i];
    // "--" ends the options, as --help's reading of the line ends there:
    // a file whose name starts with '-' follows it.
    if (!fOptionsEnded && krArg == "--") {
      fOptionsEnded = true;
      continue;
    }
    if (fOptionsEnded || !progargs::IsOption(krArg)) {
      vOperands.push_back(krArg);
      continue;
    }
    const PrintJobOption* pOption = nullptr;
    for (const PrintJobOption& kro : kaPrintJobOptions)
      if (krArg == kro.pszName) pOption = &kro;
    if (pOption == nullptr) {
      rstrWhy = "unknown option " + progargs::Quoted(krArg, '\'');
      return false;
    }
    if (!pOption->fTakesValue) {
      if (!pOption->pfnHandle({}, rRequest, rstrWhy)) return false;
      continue;
    }
    if (i + 1 >= krvArgs.size()) {
      rstrWhy = "option " + krArg + " takes a value";
      return false;
    }
    // The increment steps past the value, so it is not read again as an option or operand.
    // "--document -x" thus names the document "-x"; only the file-name handlers refuse such a
    // value.
    if (!pOption->pfnHandle(krvArgs[++i], rRequest, rstrWhy)) return false;
  }
  // The questions about printers take no operands, nor a job's options:
  // they print nothing, and an option given would be left unheeded.
  if (rRequest.fAllSettings && rRequest.strHelpSettingsPrinter.empty()) {
    rstrWhy = "--all-settings goes with --help-settings PRINTER";
    return false;
  }
  if (rRequest.fList || !rRequest.strHelpSettingsPrinter.empty()) {
    const bool kfJobOptions = !rRequest.vSettings.empty() || !rRequest.strDevmodeFile.empty() ||
                              !rRequest.strSavedDevmodeFile.empty() || !rRequest.strOutputFile.empty() ||
                              !rRequest.strDocument.empty();
    if (!vOperands.empty() || kfJobOptions || (rRequest.fList && !rRequest.strHelpSettingsPrinter.empty())) {
      rstrWhy = rRequest.fList ? "--list takes no other arguments" : "--help-settings takes no other arguments";
      return false;
    }
    // A question returns with strPrinter and strTextFile empty; a caller has to look at fList and
    // strHelpSettingsPrinter before using those.
    return true;
  }
  if (vOperands.size() != 2) {
    rstrWhy = vOperands.size() < 2 ? "a printer and a text file are needed" : "too many operands";
    return false;
  }
  if (!PrintJobUtf16(vOperands[0], rRequest.strPrinter) || rRequest.strPrinter.empty()) {
    rstrWhy = "the printer name is empty or not UTF-8";
    return false;
  }
  rRequest.strTextFile = vOperands[1];
  if (rRequest.strTextFile.empty()) {
    rstrWhy = "the text file's name is empty";
    return false;
  }
  // The document is named after the file; a name that is not UTF-8, or a
  // path that ends in a folder, gives the general one.
  if (rRequest.strDocument.empty()) {
    // "/tmp/notes.txt" gives "notes.txt"; "notes/" leaves nothing after the slash and so takes the
    // general name.
    const size_t kSlash = rRequest.strTextFile.rfind('/');
    if (!PrintJobUtf16(kSlash == std::string::npos ? rRequest.strTextFile : rRequest.strTextFile.substr(kSlash + 1),
                       rRequest.strDocument) ||
        rRequest.strDocument.empty())
      rRequest.strDocument = u"Text document";
  }
  return true;
}
