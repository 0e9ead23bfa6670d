#include "PrintJobCommandLine.h"

#include <cstring>
#include <utility>

namespace {

bool AddPrintJobSetting(const std::u16string& krName, const std::string& krstrValue, PrintJobRequest& rRequest,
                        std::string& rstrWhy) {
  PrintJobSetting oSetting{krName, {}};
  if (!PrintJobUtf16(krstrValue, oSetting.strValue)) {
    rstrWhy = "a setting's value is not UTF-8";
    return false;
  }
  rRequest.vSettings.push_back(std::move(oSetting));
  return true;
}

using OptionHandler = bool (*)(const std::string& krstrValue, PrintJobRequest& rRequest, std::string& rstrWhy);

struct PrintJobOption {
  const char* pszName;
  OptionHandler pfnHandle;
};

const PrintJobOption kaPrintJobOptions[] = {
    {"--devmode",
     [](const std::string& krstr, PrintJobRequest& r, std::string&) {
       r.strDevmodeFile = krstr;
       return true;
     }},
    {"--save-devmode",
     [](const std::string& krstr, PrintJobRequest& r, std::string&) {
       r.strSavedDevmodeFile = krstr;
       return true;
     }},
    {"--output",
     [](const std::string& krstr, PrintJobRequest& r, std::string&) {
       r.strOutputFile = krstr;
       return true;
     }},
    {"--document",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       if (PrintJobUtf16(krstr, r.strDocument) && !r.strDocument.empty()) return true;
       rstrWhy = "the document name is empty or not UTF-8";
       return false;
     }},
    {"--copies",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       return AddPrintJobSetting(u"kvnd-ms-copies", krstr, r, rstrWhy);
     }},
    {"--sides",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       return AddPrintJobSetting(u"sides", krstr, r, rstrWhy);
     }},
    {"--watermark",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       return AddPrintJobSetting(u"kvnd-watermark", krstr, r, rstrWhy);
     }},
    {"--user",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       return AddPrintJobSetting(u"user-name.alias", krstr, r, rstrWhy);
     }},
    {"--setting",
     [](const std::string& krstr, PrintJobRequest& r, std::string& rstrWhy) {
       const size_t kEquals = krstr.find('=');
       std::u16string strName;
       if (kEquals == std::string::npos || !PrintJobUtf16(krstr.substr(0, kEquals), strName) || strName.empty()) {
         rstrWhy = "a setting is NAME=VALUE";
         return false;
       }
       return AddPrintJobSetting(strName, krstr.substr(kEquals + 1), r, rstrWhy);
     }},
};

}  // namespace

bool PrintJobUtf16(const std::string& krstrUtf8, std::u16string& rstr) {
  rstr.clear();
  for (size_t i = 0; i < krstrUtf8.size();) {
    const unsigned char kb = static_cast<unsigned char>(krstrUtf8[i]);
    unsigned cExtra = kb < 0x80 ? 0 : (kb & 0xE0) == 0xC0 ? 1 : (kb & 0xF0) == 0xE0 ? 2 : (kb & 0xF8) == 0xF0 ? 3 : 9;
    if (cExtra == 9 || i + cExtra >= krstrUtf8.size()) return false;
    char32_t ch = cExtra == 0 ? kb : kb & (0x3F >> cExtra);
    for (unsigned k = 1; k <= cExtra; ++k) {
      const unsigned char kbNext = static_cast<unsigned char>(krstrUtf8[i + k]);
      if ((kbNext & 0xC0) != 0x80) return false;
      ch = (ch << 6) | (kbNext & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not UTF-8.
    static const char32_t kachLeast[] = {0, 0x80, 0x800, 0x10000};
    if (ch < kachLeast[cExtra] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return false;
    if (ch >= 0x10000) {
      ch -= 0x10000;
      rstr.push_back(char16_t(0xD800 + (ch >> 10)));
      rstr.push_back(char16_t(0xDC00 + (ch & 0x3FF)));
    } else {
      rstr.push_back(char16_t(ch));
    }
    i += cExtra + 1;
  }
  return true;
}

const char* PrintJobUsage() {
  return "usage: printjob [--devmode FILE] [--save-devmode FILE] [--output FILE] [--document NAME]\n"
         "                [--copies N] [--sides KEYWORD] [--watermark KEYWORD] [--user NAME]\n"
         "                [--setting NAME=VALUE]... PRINTER TEXTFILE";
}

bool ParsePrintJobCommandLine(const std::vector<std::string>& krvArgs, PrintJobRequest& rRequest,
                              std::string& rstrWhy) {
  rRequest = PrintJobRequest{};
  std::vector<std::string> vOperands;
  for (size_t i = 0; i < krvArgs.size(); ++i) {
    const std::string& krArg = krvArgs[i];
    if (krArg.rfind("--", 0) != 0) {
      vOperands.push_back(krArg);
      continue;
    }
    const PrintJobOption* pOption = nullptr;
    for (const PrintJobOption& kro : kaPrintJobOptions)
      if (krArg == kro.pszName) pOption = &kro;
    if (pOption == nullptr) {
      rstrWhy = "unknown option " + krArg;
      return false;
    }
    if (i + 1 >= krvArgs.size()) {
      rstrWhy = "option " + krArg + " takes a value";
      return false;
    }
    if (!pOption->pfnHandle(krvArgs[++i], rRequest, rstrWhy)) return false;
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
    const size_t kSlash = rRequest.strTextFile.rfind('/');
    if (!PrintJobUtf16(kSlash == std::string::npos ? rRequest.strTextFile : rRequest.strTextFile.substr(kSlash + 1),
                       rRequest.strDocument) ||
        rRequest.strDocument.empty())
      rRequest.strDocument = u"Text document";
  }
  return true;
}
