#pragma once
// The DOM document of one XML export with its layout state. With legibility
// on it adds the whitespace of the legible form: before every child element
// a line break and the child's indentation, and before the end tag of every
// element that got children a line break and the element's own indentation.
// It also keeps the special category elements (a document's grouping
// elements), made on first request; everything inside them is written one
// level deeper than the categories, a nested category's content one more.
// Levels open at each list, range and resolution and close with
// DoFormattingAtEndOfList; a complete export leaves none open.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "CXString.h"
#include "HubmodelExport.h"
#include "TextResourceLoader.h"

class XmlDomDocument;
class XmlDomElement;
class XmlDomNode;

class HUBMODEL_API OrdanDomDocument {
 public:
  // Elements a document translator makes ahead for some categories, by name.
  typedef std::map<CXString, std::unique_ptr<XmlDomElement>, CXStringCodeUnitLess> PremadeCategoryElements;

  OrdanDomDocument(std::unique_ptr<XmlDomDocument> apoDocument, const CXString& krcsIndentationUnit,
                   bool fEnhanceXmlLegibility);
  OrdanDomDocument(std::unique_ptr<XmlDomDocument> apoDocument, const CXString& krcsIndentationUnit,
                   bool fEnhanceXmlLegibility, PremadeCategoryElements&& rroPremade);
  virtual ~OrdanDomDocument();

  XmlDomDocument& GetDomDocument() { return *m_apoDocument; }
  bool IsEnhancedLegibility() const { return m_fEnhanceXmlLegibility; }
  unsigned int GetLevelCount() const { return m_uiLevelCount; }

  // A new level: one more unit of indentation, no child written yet.
  void OpenLevel();
  // Just before a child element is appended to the parent.
  void DoFormattingBeforeAddingNode(XmlDomElement& roParent);
  // Closes the innermost level after the element's last child; with
  // fCloseSpecialCategories the category elements are finished first. With
  // no level open it reports and does nothing.
  void DoFormattingAtEndOfList(XmlDomElement& roElement, bool fCloseSpecialCategories);
  // The category element of that name, made and appended to the parent on
  // the first request (taking a premade element of that name if there is
  // one). The first category must be of level 1: another is reported and
  // made all the same.
  XmlDomElement& GetSpecialCategoryNode(XmlDomElement& roParent, const CXString& krcsName,
                                        unsigned int uiLevel);

  // Nothing without legibility.
  void AppendLineBreakAndIndentation(XmlDomElement& roElement, const CXString& krcsIndentation);
  void CloseSpecialCategoryNodes(XmlDomElement& roElement);
  // Appends count units to every line-break text node below the node that
  // this writer inserted; value texts are never touched.
  void ReindentTextNodes(XmlDomNode& roNode, unsigned int uiCount);

  OrdanDomDocument(const OrdanDomDocument&) = delete;
  OrdanDomDocument& operator=(const OrdanDomDocument&) = delete;

 private:
  bool IsLineBreakTextNode(XmlDomNode& roNode) const;
  // The indentation of that many levels, made once.
  const CXString& IndentationOfLevels(unsigned int uiLevels);

  std::unique_ptr<XmlDomDocument> m_apoDocument;
  CXString m_csIndentationUnit;
  bool m_fEnhanceXmlLegibility;
  unsigned int m_uiLevelCount = 0;
  std::vector<int> m_viChildMarks;
  CXString m_csCurrentIndentation;
  CXString m_csSavedIndentation;
  // CR LF and an indentation, by the indentation's length: a break is made
  // once for each depth.
  std::vector<CXString> m_vcsLineBreaks;
  std::vector<CXString> m_vcsIndentations;  // by number of levels
  std::map<CXString, std::pair<std::shared_ptr<XmlDomElement>, unsigned int>, CXStringCodeUnitLess>
      m_mapSpecialCategories;
  PremadeCategoryElements m_mapPremadeCategoryElements;
};
