#pragma once
// A small XPS job for the filter tests: one sequence, one document of two
// pages; the sequence, the document and page 1 carry print tickets.
#include <initializer_list>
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

// One sequence, one document of two pages; the sequence, the document and
// page 1 carry tickets.
inline std::vector<std::pair<std::string, std::string>> SamplePackage() {
  return {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"fdseq\" ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>"
       "<Default Extension=\"fdoc\" ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>"
       "<Default Extension=\"fpage\" ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/>"
       "<Override PartName=\"/Job_PT.xml\" ContentType=\"application/vnd.ms-printing.printticket+xml\"/>"
       "<Override PartName=\"/Documents/1/Doc_PT.xml\" ContentType=\"application/vnd.ms-printing.printticket+xml\"/>"
       "<Override PartName=\"/Documents/1/Pages/Page1_PT.xml\" "
       "ContentType=\"application/vnd.ms-printing.printticket+xml\"/>"
       "</Types>"},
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

}  // namespace ordantest
