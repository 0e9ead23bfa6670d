#pragma once
// Small XPS jobs for the filter tests: one sequence, one document of two
// pages, whose sequence, document and page 1 carry print tickets; and jobs
// of several documents whose pages draw a path, text in an embedded font
// and an image, for the readers that render them.
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ordantest {

// Joins pieces by appending (long + chains trip a false array-bounds warning of GCC 12).
inline std::string Cat(std::initializer_list<std::string_view> pieces) {
  std::string s;
  for (const auto& p : pieces) s.append(p);
  return s;
}

inline const char kNs[] = "http://schemas.microsoft.com/xps/2005/06";
inline const char kTicket[] =
    "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
    "version=\"1\"/>";

inline std::string Rels(const std::string& krType, const std::string& krTarget) {
  return Cat({"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"R1\" Type=\"http://schemas.microsoft.com/xps/2005/06/",
              krType, "\" Target=\"", krTarget, "\"/></Relationships>"});
}

inline std::string Page(const char* pszColour) {
  return Cat({"<FixedPage xmlns=\"", kNs,
              "\" Width=\"816\" Height=\"1056\" xml:lang=\"en-US\"><Path Data=\"M 10,10 L 200,10 200,200 Z\" Fill=\"",
              pszColour, "\"/></FixedPage>"});
}

// The content types of the structural parts, and then those given.
inline std::string ContentTypes(const std::string& krMore) {
  return Cat({"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"fdseq\" ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>"
              "<Default Extension=\"fdoc\" ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>"
              "<Default Extension=\"fpage\" ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/>",
              krMore, "</Types>"});
}

// One sequence, one document of two pages; the sequence, the document and
// page 1 carry tickets.
inline std::vector<std::pair<std::string, std::string>> SamplePackage() {
  return {
      {"[Content_Types].xml",
       ContentTypes("<Override PartName=\"/Job_PT.xml\" ContentType=\"application/vnd.ms-printing.printticket+xml\"/>"
                    "<Override PartName=\"/Documents/1/Doc_PT.xml\" "
                    "ContentType=\"application/vnd.ms-printing.printticket+xml\"/>"
                    "<Override PartName=\"/Documents/1/Pages/Page1_PT.xml\" "
                    "ContentType=\"application/vnd.ms-printing.printticket+xml\"/>")},
      {"_rels/.rels", Rels("fixedrepresentation", "/FixedDocSeq.fdseq")},
      {"FixedDocSeq.fdseq", Cat({"<FixedDocumentSequence xmlns=\"", kNs,
                                 "\"><DocumentReference Source=\"Documents/1/FixedDocument.fdoc\"/>"
                                 "</FixedDocumentSequence>"})},
      {"_rels/FixedDocSeq.fdseq.rels", Rels("printticket", "/Job_PT.xml")},
      {"Job_PT.xml", kTicket},
      {"Documents/1/FixedDocument.fdoc", Cat({"<FixedDocument xmlns=\"", kNs,
                                              "\"><PageContent Source=\"Pages/1.fpage\"/>"
                                              "<PageContent Source=\"Pages/2.fpage\"/></FixedDocument>"})},
      {"Documents/1/_rels/FixedDocument.fdoc.rels", Rels("printticket", "Doc_PT.xml")},
      {"Documents/1/Doc_PT.xml", kTicket},
      {"Documents/1/Pages/1.fpage", Page("#FF0000")},
      {"Documents/1/Pages/_rels/1.fpage.rels", Rels("printticket", "Page1_PT.xml")},
      {"Documents/1/Pages/Page1_PT.xml", kTicket},
      {"Documents/1/Pages/2.fpage", Page("#0000FF")},
  };
}

// A 2 x 2 picture: red, blue / green, yellow.
inline std::string DotPng() {
  static const char kBytes[] =
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02"
      "\x08\x02\x00\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x12\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\x00"
      "\x04\xff\x41\xe8\xff\x7f\x06\x00\x1e\xef\x04\xfc\xe9\x56\xc5\x3e\x00\x00\x00\x00\x49\x45\x4e\x44"
      "\xae\x42\x60\x82";
  return std::string(kBytes, sizeof(kBytes) - 1);
}

// The font the pages' text is set in; empty when the system lacks it.
inline std::string SansFont() {
  std::ifstream in("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A page that draws a path, a line of text (Glyphs in the package's font)
// and the picture, each placed by the page's number.
inline std::string RichPage(int iPage) {
  const std::string n = std::to_string(iPage);
  const std::string x = std::to_string(40 + (iPage % 7) * 60);
  return Cat({"<FixedPage xmlns=\"", kNs, "\" Width=\"816\" Height=\"1056\" xml:lang=\"en-US\">",
              "<Path Data=\"M ", x, ",40 L ", x, ",240 260,240 Z\" Fill=\"#FF2040\"/>",
              "<Glyphs FontUri=\"/Resources/Fonts/Sans.ttf\" FontRenderingEmSize=\"32\" OriginX=\"96\" OriginY=\"400\" ",
              "UnicodeString=\"Page ", n, "\" Fill=\"#000000\"/>",
              "<Path Data=\"M 300,500 L 500,500 500,700 300,700 Z\"><Path.Fill><ImageBrush ",
              "ImageSource=\"/Resources/Images/Dot.png\" Viewbox=\"0,0,2,2\" ViewboxUnits=\"Absolute\" ",
              "Viewport=\"300,500,200,200\" ViewportUnits=\"Absolute\"/></Path.Fill></Path></FixedPage>"});
}

// One sequence of documents with that many rich pages each; the sequence,
// every document and the first page of each carry tickets (krTicket).
// Empty when the system has no font for the text.
inline std::vector<std::pair<std::string, std::string>> RichPackage(const std::vector<int>& krPagesPerDocument,
                                                                    const std::string& krTicket = kTicket) {
  const std::string font = SansFont();
  if (font.empty()) return {};
  std::vector<std::pair<std::string, std::string>> entries = {
      {"[Content_Types].xml", ContentTypes("<Default Extension=\"ttf\" ContentType=\"application/vnd.ms-opentype\"/>"
                                           "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                                           "<Default Extension=\"xml\" "
                                           "ContentType=\"application/vnd.ms-printing.printticket+xml\"/>")},
      {"_rels/.rels", Rels("fixedrepresentation", "/FixedDocSeq.fdseq")},
      {"_rels/FixedDocSeq.fdseq.rels", Rels("printticket", "/Job_PT.xml")},
      {"Job_PT.xml", krTicket},
      {"Resources/Fonts/Sans.ttf", font},
      {"Resources/Images/Dot.png", DotPng()},
  };
  std::string seq = Cat({"<FixedDocumentSequence xmlns=\"", kNs, "\">"});
  int iPage = 0;
  for (size_t d = 0; d < krPagesPerDocument.size(); ++d) {
    const std::string folder = "Documents/" + std::to_string(d + 1) + "/";
    seq += "<DocumentReference Source=\"/" + folder + "FixedDocument.fdoc\"/>";
    std::string doc = Cat({"<FixedDocument xmlns=\"", kNs, "\">"});
    for (int p = 0; p < krPagesPerDocument[d]; ++p) {
      const std::string page = std::to_string(++iPage) + ".fpage";
      doc += "<PageContent Source=\"Pages/" + page + "\"/>";
      entries.emplace_back(folder + "Pages/" + page, RichPage(iPage));
      std::string rels =
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"F\" Type=\"http://schemas.microsoft.com/xps/2005/06/required-resource\" "
          "Target=\"/Resources/Fonts/Sans.ttf\"/>"
          "<Relationship Id=\"I\" Type=\"http://schemas.microsoft.com/xps/2005/06/required-resource\" "
          "Target=\"/Resources/Images/Dot.png\"/>";
      if (p == 0) {
        rels += "<Relationship Id=\"T\" Type=\"http://schemas.microsoft.com/xps/2005/06/printticket\" Target=\"Page_PT.xml\"/>";
        entries.emplace_back(folder + "Pages/Page_PT.xml", krTicket);
      }
      entries.emplace_back(folder + "Pages/_rels/" + page + ".rels", rels + "</Relationships>");
    }
    entries.emplace_back(folder + "FixedDocument.fdoc", doc + "</FixedDocument>");
    entries.emplace_back(folder + "_rels/FixedDocument.fdoc.rels", Rels("printticket", "Doc_PT.xml"));
    entries.emplace_back(folder + "Doc_PT.xml", krTicket);
  }
  entries.emplace_back("FixedDocSeq.fdseq", seq + "</FixedDocumentSequence>");
  return entries;
}

}  // namespace ordantest
