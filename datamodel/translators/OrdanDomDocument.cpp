/*
 * Wraps a DOM document and adds whitespace text nodes so that the exported XML is indented, and
 * makes the grouping category elements on demand. OpenLevel and DoFormattingAtEndOfList work as a
 * stack of levels, where the entry in m_viChildMarks decides whether the closing element gets a
 * line break before its end tag. Content of nested categories is first written at the depth of the
 * first category's content, and CloseSpecialCategoryNodes shifts it right at the end. With
 * legibility off the levels are still counted, but no text is added.
 */
#include "OrdanDomDocument.h"

#include "OrdanAssert.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"
#include "XmlDomText.h"

OrdanDomDocument::OrdanDomDocument(std::unique_ptr<XmlDomDocument> apoDocument,
                                   const CXString& krcsIndentationUnit, bool fEnhanceXmlLegibility)
    : m_apoDocument(std::move(apoDocument)),
      m_csIndentationUnit(krcsIndentationUnit),
      m_fEnhanceXmlLegibility(fEnhanceXmlLegibility) {}

OrdanDomDocument::OrdanDomDocument(std::unique_ptr<XmlDomDocument> apoDocument,
                                   const CXString& krcsIndentationUnit, bool fEnhanceXmlLegibility,
                                   PremadeCategoryElements&& rroPremade)
    : OrdanDomDocument(std::move(apoDocument), krcsIndentationUnit, fEnhanceXmlLegibility) {
  m_mapPremadeCategoryElements = std::move(rroPremade);
}

OrdanDomDocument::~OrdanDomDocument() {
  // The elements refer into the document: they go first.
  m_mapSpecialCategories.clear();
  m_mapPremadeCategoryElements.clear();
}

void OrdanDomDocument::OpenLevel() {
  ++m_uiLevelCount;
  m_csCurrentIndentation = IndentationOfLevels(m_uiLevelCount);
  m_viChildMarks.push_back(0);
}

// Entry 0 is the empty string and each later entry is one unit longer: with a tab as the unit, a
// first request for 2 adds one tab and two tabs. The returned reference points into a vector that
// a deeper request may reallocate, so it has to be copied before the next call.
const CXString& OrdanDomDocument::IndentationOfLevels(unsigned int uiLevels) {
  if (m_vcsIndentations.empty()) m_vcsIndentations.emplace_back();
  while (m_vcsIndentations.size() <= uiLevels) {
    CXString csDeeper = m_vcsIndentations.back();
    csDeeper += m_csIndentationUnit;
    m_vcsIndentations.push_back(csDeeper);
  }
  return m_vcsIndentations[uiLevels];
}

void OrdanDomDocument::AppendLineBreakAndIndentation(XmlDomElement& roElement,
                                                     const CXString& krcsIndentation) {
  if (!m_fEnhanceXmlLegibility) return;
  // Breaks repeat: each depth's text is made once (and again only for
  // another indentation of the same length).
  const size_t stLength = static_cast<size_t>(krcsIndentation.GetLength());
  if (stLength >= m_vcsLineBreaks.size()) m_vcsLineBreaks.resize(stLength + 1);
  CXString& rcsLineBreak = m_vcsLineBreaks[stLength];
  // An entry not yet filled is empty; testing that first keeps the + 2, which skips CR and LF,
  // inside the string.
  if (rcsLineBreak.IsEmpty() || krcsIndentation.Compare(rcsLineBreak.GetLpcwstr() + 2) != 0) {
    rcsLineBreak = u"\r\n";
    rcsLineBreak += krcsIndentation;
  }
  std::unique_ptr<XmlDomText> apoText = m_apoDocument->createTextNode(rcsLineBreak);
  roElement.appendChild(*apoText);
}

void OrdanDomDocument::DoFormattingBeforeAddingNode(XmlDomElement& roParent) {
  if (m_viChildMarks.empty()) {
    X_UNREACHABLE(u"Somehow we must have cleared the vector already!");
  } else {
    m_viChildMarks.back() = 1;
  }
  AppendLineBreakAndIndentation(roParent, m_csCurrentIndentation);
}

void OrdanDomDocument::DoFormattingAtEndOfList(XmlDomElement& roElement, bool fCloseSpecialCategories) {
  if (fCloseSpecialCategories) CloseSpecialCategoryNodes(roElement);
  if (m_viChildMarks.empty()) {
    X_UNREACHABLE(
        u"The indent level is already zero when this method was called. Is there something wrong with the "
        u"algorithm. Talk to Selvo.");
    return;
  }
  // The mark belongs to the level being closed, but the break uses the indentation of the level
  // outside it, so that the end tag lines up with its start tag.
  const int iMark = m_viChildMarks.back();
  m_viChildMarks.pop_back();
  --m_uiLevelCount;
  m_csCurrentIndentation = IndentationOfLevels(m_uiLevelCount);
  if (iMark != 0) AppendLineBreakAndIndentation(roElement, m_csCurrentIndentation);
}

XmlDomElement& OrdanDomDocument::GetSpecialCategoryNode(XmlDomElement& roParent, const CXString& krcsName,
                                                        unsigned int uiLevel) {
  // Found by name alone: on a later request the parent and the level passed in are ignored.
  const auto it = m_mapSpecialCategories.find(krcsName);
  if (it != m_mapSpecialCategories.end()) return *it->second.first;
  const bool fFirst = m_mapSpecialCategories.empty();
  if (fFirst) {
    X_ASSERT_AS(
        (uiLevel == 1), "(uiCategoryNodeLevel == 1)",
        u"The first time we request a special category we expect it to be at level 1, but this is level %ld "
        u"(%s). By definition, subsequent levels are nested inside previous levels, so we can't skip level "
        u"1.",
        static_cast<LONG>(uiLevel), krcsName.GetLpcwstr());
    DoFormattingBeforeAddingNode(roParent);
    // Nested categories are indented from this saved depth, since OpenLevel below moves the
    // current indentation one deeper. With one tab saved, a level 2 category starts at two tabs.
    m_csSavedIndentation = m_csCurrentIndentation;
  } else {
    CXString csIndentation = m_csSavedIndentation;
    for (unsigned int i = 1; i < uiLevel; ++i) csIndentation += m_csIndentationUnit;
    AppendLineBreakAndIndentation(roParent, csIndentation);
  }
  std::unique_ptr<XmlDomElement> apoElement;
  const auto itPremade = m_mapPremadeCategoryElements.find(krcsName);
  if (itPremade != m_mapPremadeCategoryElements.end()) {
    apoElement = std::move(itPremade->second);
    m_mapPremadeCategoryElements.erase(itPremade);
  } else {
    apoElement = m_apoDocument->createElement(krcsName);
  }
  std::shared_ptr<XmlDomElement> shpoAppended(roParent.appendChild(*apoElement));
  m_mapSpecialCategories[krcsName] = std::make_pair(shpoAppended, uiLevel);
  // One level serves all categories together, because CloseSpecialCategoryNodes closes just one.
  if (fFirst) OpenLevel();
  return *shpoAppended;
}

void OrdanDomDocument::CloseSpecialCategoryNodes(XmlDomElement&) {
  // Nested categories are added without marking the level, so a first category holding nothing
  // else would lose the break before its end tag if the mark were not set here.
  if (!m_viChildMarks.empty()) m_viChildMarks.back() = 1;
  if (m_mapSpecialCategories.empty()) return;
  bool fFirst = true;
  for (auto& roEntry : m_mapSpecialCategories) {
    XmlDomElement& roCategory = *roEntry.second.first;
    const unsigned int uiLevel = roEntry.second.second;
    // The map runs in name order, so the entry that closes the shared level need not be the level
    // 1 category. Both branches write the same outer indentation, so this makes no difference:
    // with one tab outside, a level 2 end tag is written at one tab and then shifted to two.
    if (fFirst) {
      DoFormattingAtEndOfList(roCategory, false);
      fFirst = false;
    } else {
      AppendLineBreakAndIndentation(roCategory, m_csCurrentIndentation);
    }
    if (m_fEnhanceXmlLegibility && uiLevel > 1) {
      std::unique_ptr<XmlDomNode> apoNode = roCategory.getNode();
      ReindentTextNodes(*apoNode, uiLevel - 1);
    }
  }
}

// A text counts when it starts with CR or LF, holds an indentation unit or a tab, and has nothing
// in it but line breaks, blanks and tabs. CR LF and a tab passes; CR LF alone does not.
bool OrdanDomDocument::IsLineBreakTextNode(XmlDomNode& roNode) const {
  if (!roNode.isTextNode()) return false;
  const CXString csText = roNode.getNodeValue();
  const int iLength = csText.GetLength();
  if (iLength == 0) return false;
  const WCHAR* kpsz = csText.GetLpcwstr();
  if (kpsz[0] != u'\r' && kpsz[0] != u'\n') return false;
  if (csText.Find(m_csIndentationUnit.GetLpcwstr()) < 0 && csText.Find(u'\t') < 0) return false;
  for (int i = 0; i < iLength; ++i)
    if (kpsz[i] != u'\r' && kpsz[i] != u'\n' && kpsz[i] != u' ' && kpsz[i] != u'\t') return false;
  return true;
}

void OrdanDomDocument::ReindentTextNodes(XmlDomNode& roNode, unsigned int uiCount) {
  CXString csExtra;
  for (unsigned int i = 0; i < uiCount; ++i) csExtra += m_csIndentationUnit;
  for (std::unique_ptr<XmlDomNode> apoChild = roNode.getFirstChild(); apoChild->isValid();
       XmlDomNode::StepToNextSibling(apoChild)) {
    if (IsLineBreakTextNode(*apoChild)) {
      CXString csText = apoChild->getNodeValue();
      csText += csExtra;
      apoChild->setNodeValue(csText);
    } else {
      ReindentTextNodes(*apoChild, uiCount);
    }
  }
}
