/*
 * Builds print ticket and capabilities documents as text, loads them into DOM documents, converts
 * between UTF-8 and UTF-16, and has xmllint judge a document. Ticket and Capabilities wrap a body
 * in a root that carries the namespace declarations; Load parses such text and Xml writes a
 * document back to bytes. The judge saves those bytes to a temporary file and answers with an
 * empty string for an accepted document, otherwise with the reason and the document.
 */
#include "FiltkitTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "CodePages.h"
#include "PeerProgram.h"
#include "SourceTree.h"

namespace filtkittest {

const char kFrameworkUri[] = "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
const char kKeywordsUri[] = "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
const char kXsiUri[] = "http://www.w3.org/2001/XMLSchema-instance";
const char kXsdUri[] = "http://www.w3.org/2001/XMLSchema";

// The result begins with a space so that it can directly follow another attribute. An empty prefix
// leaves the private namespace out.
std::string Declarations(const std::string& privatePrefix) {
  std::string s = std::string(" xmlns:psf=\"") + kFrameworkUri + "\" xmlns:psk=\"" + kKeywordsUri + "\" xmlns:xsi=\"" +
                  kXsiUri + "\" xmlns:xsd=\"" + kXsdUri + "\"";
  if (!privatePrefix.empty()) {
    s += " xmlns:" + privatePrefix +
         "=\"http://schemas.ordan.example/enterprise/print/driver/native/printSchemaPrivateKeywords/2006/11\"";
  }
  return s;
}

// The body is inserted unescaped, so it must be well-formed markup that uses only the declared
// prefixes or declares its own.
std::string Ticket(const std::string& body, const std::string& privatePrefix) {
  return "<?xml version=\"1.0\"?>\n<psf:PrintTicket version=\"1\"" + Declarations(privatePrefix) + ">" + body +
         "</psf:PrintTicket>";
}

std::string Capabilities(const std::string& body, const std::string& privatePrefix) {
  return "<?xml version=\"1.0\"?>\n<psf:PrintCapabilities version=\"1\"" + Declarations(privatePrefix) + ">" + body +
         "</psf:PrintCapabilities>";
}

XmlRef<IXMLDOMDocument2> Load(const std::string& xml) {
  XmlRef<IXMLDOMDocument2> document;
  // These are EXPECT checks because ASSERT needs a function returning void. A failure is recorded
  // and the document is returned all the same.
  EXPECT_EQ(S_OK, CreateDOMDocument(document));
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(S_OK, document->loadBytes(xml.data(), xml.size(), ok));
  EXPECT_EQ(VARIANT_TRUE, ok) << xml;
  return document;
}

std::string Xml(IXMLDOMDocument2* document) {
  std::string bytes;
  EXPECT_EQ(S_OK, document->saveToBytes(bytes));
  return bytes;
}

// The lead byte gives the length and the top bits, and each following byte adds six more: E2 82 AC
// becomes 0x20AC. The input is expected to be valid UTF-8, as continuation bytes are masked but
// not checked.
std::u16string Utf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp = c;
    size_t n = 1;
    if (c >= 0xF0) {
      cp = c & 0x07u, n = 4;
    } else if (c >= 0xE0) {
      cp = c & 0x0Fu, n = 3;
    } else if (c >= 0xC0) {
      cp = c & 0x1Fu, n = 2;
    }
    // The second bound stops at the end of the text when the last sequence is cut short.
    for (size_t k = 1; k < n && i + k < text.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    i += n;
    if (cp >= 0x10000) {
      // Splits the code point into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives
      // D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf8(const std::u16string& text) { return plat::Utf8Of(text); }

// Takes the length from the BSTR itself, so embedded null characters are kept.
std::string Utf8(BSTR text) { return text == nullptr ? std::string() : Utf8(std::u16string(text, SysStringLen(text))); }

std::string JudgeWithXmllint(IXMLDOMDocument2* document) { return JudgeWithXmllint(document, true); }

std::string JudgeWithXmllint(IXMLDOMDocument2* document, bool fStrictNames) {
  const std::string kTool = "/usr/bin/xmllint";
  if (!ordantest::ProgramExists(kTool)) {
    // Without the tool a document passes unjudged on a developer's machine, but under CI its
    // absence is an error, so the check cannot silently drop out there.
    if (ordantest::RunningUnderCi()) return "xmllint is missing";
    return std::string();
  }
  // The process id keeps parallel test processes apart, and the atomic counter does so for calls
  // within one process.
  static std::atomic<unsigned> s_uCount{0};
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string path =
      (dir / ("filtkit-" + std::to_string(getpid()) + "-" + std::to_string(s_uCount++) + ".xml")).string();
  {
    // The inner scope closes the stream, so the file is completely written before xmllint opens
    // it.
    std::ofstream out(path, std::ios::binary);
    out << Xml(document);
  }
  const std::string schema = ordantest::SourceDir() + "/FilterPipeline/FilterUtilities/tests/data/" +
                             (fStrictNames ? "PrintSchemaFramework.rng" : "PrintSchemaFrameworkAnyNames.rng");
  // Every name and QName value must resolve: its prefix declared in scope.
  const std::string kUndeclared =
      "count(//*[@name][not(namespace::*[name() = substring-before(../@name, ':')])]"
      " | //*[local-name() = 'Value'][@*[local-name() = 'type'][substring-after(., ':') = 'QName']]"
      "[contains(., ':')][not(namespace::*[name() = substring-before(normalize-space(..), ':')])])";
  // The tool's output may end in a line break, which must go before the count is compared with
  // "0".
  const auto Trimmed = [](std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
  };
  // One run parses, validates and counts at once (an xmllint start per
  // document, not three); only a document it refuses is judged again step
  // by step, to say what failed.
  std::vector<std::string> vArguments = {"--nonet", "--relaxng", schema};
  if (fStrictNames) {
    vArguments.insert(vArguments.end(), {"--xpath", kUndeclared});
  } else {
    vArguments.push_back("--noout");
  }
  vArguments.push_back(path);
  std::string strAll;
  const int kiAll = ordantest::RunProgram(kTool, vArguments, &strAll);
  std::string result;
  // In strict mode exit status 0 is not enough: the query succeeds whatever it counts, so the
  // printed number must be 0 as well.
  if (kiAll == 0 && (!fStrictNames || Trimmed(strAll) == "0")) {
    // Accepted: nothing to say.
  } else if (ordantest::RunProgram(kTool, {"--noout", "--nonet", path}, nullptr) != 0) {
    result = "not well-formed: " + Xml(document);
  } else if (ordantest::RunProgram(kTool, {"--noout", "--nonet", "--relaxng", schema, path}, nullptr) != 0) {
    result = "not valid against the framework schema: " + Xml(document);
  } else if (fStrictNames) {
    std::string count;
    const int kiStatus = ordantest::RunProgram(kTool, {"--nonet", "--xpath", kUndeclared, path}, &count);
    count = Trimmed(count);
    if (kiStatus != 0 || count != "0") {
      result = "names under undeclared prefixes (" + count + "): " + Xml(document);
    }
  }
  // Each outcome after the file was written comes through here, and the result carries its own
  // copy of the XML.
  std::filesystem::remove(path);
  return result;
}

}  // namespace filtkittest
