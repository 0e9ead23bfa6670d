#pragma once
// The syntax of one attribute in the maker's attribute vocabulary: a value
// holding one QtsySyntaxEnum. 401 to 417 are simple syntaxes and the plain
// set, 418 to 432 the sets of one simple syntax, 433 no syntax at all.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"

class HUBMODEL_API QtsySyntax {
 public:
  enum QtsySyntaxEnum : int32_t {
    EQTSY_INTEGER = 401,
    EQTSY_BOOLEAN = 402,
    EQTSY_KEYWORD = 403,
    EQTSY_ENUM = 404,
    EQTSY_TEXT = 405,
    EQTSY_NAME = 406,
    EQTSY_URI = 407,
    EQTSY_RANGE = 408,
    EQTSY_MIMEMEDIA = 409,
    EQTSY_RESOLUTION = 410,
    EQTSY_OCTETSTRING = 411,
    EQTSY_DATETIME = 412,
    EQTSY_DIMENSION = 413,
    EQTSY_RANGEOFDIMENSION = 414,
    EQTSY_KEYWORD_OR_NAME = 415,
    EQTSY_COLLECTION = 416,
    EQTSY_1SETOF = 417,
    EQTSY_1SETOF_INTEGER = 418,
    EQTSY_1SETOF_KEYWORD = 419,
    EQTSY_1SETOF_ENUM = 420,
    EQTSY_1SETOF_NAME = 421,
    EQTSY_1SETOF_URI = 422,
    EQTSY_1SETOF_TEXT = 423,
    EQTSY_1SETOF_RANGE = 424,
    EQTSY_1SETOF_MIMEMEDIA = 425,
    EQTSY_1SETOF_RESOLUTION = 426,
    EQTSY_1SETOF_OCTETSTRING = 427,
    EQTSY_1SETOF_DATETIME = 428,
    EQTSY_1SETOF_DIMENSION = 429,
    EQTSY_1SETOF_RANGEOFDIMENSION = 430,
    EQTSY_1SETOF_KEYWORD_OR_NAME = 431,
    EQTSY_1SETOF_COLLECTION = 432,
    EQTSY_NO_MORE_ENUMS = 433,
  };

  QtsySyntax(QtsySyntaxEnum eQtsySyntax) : m_eQtsySyntax(eQtsySyntax) {}
  // The syntax a document names; a string that names none is reported and
  // the object holds EQTSY_NO_MORE_ENUMS.
  explicit QtsySyntax(const CXString& krcsSyntax);
  QtsySyntax(const QtsySyntax&) = default;
  QtsySyntax& operator=(const QtsySyntax&) = default;
  bool operator==(const QtsySyntax& kroOther) const { return m_eQtsySyntax == kroOther.m_eQtsySyntax; }
  QtsySyntaxEnum GetSyntaxEnum() const { return m_eQtsySyntax; }

  // A set gives the syntax of its members; a simple syntax and the plain set
  // give themselves. 433 and numbers outside the enumeration are reported
  // and give EQTSY_KEYWORD.
  QtsySyntax GetLeafSyntax() const { return GetLeafSyntax(m_eQtsySyntax); }
  static QtsySyntax GetLeafSyntax(QtsySyntaxEnum eQtsySyntax);
  // The set of this simple syntax; a syntax without one (boolean, the plain
  // set, every set, 433) is reported and gives EQTSY_1SETOF_KEYWORD.
  QtsySyntax Get1setOfSyntax() const;

  // The document's name of a simple syntax: a dimension reads "integer", a
  // range of dimensions "rangeOfInteger". The sets, keyword-or-name and 433
  // have none: reported, "".
  CXString GetSyntaxString() const { return GetSyntaxString(m_eQtsySyntax); }
  static CXString GetSyntaxString(QtsySyntaxEnum eQtsySyntax);
  // The leaf syntax with keyword-or-name resolved to a name or a keyword.
  QtsySyntax GetSimpleSyntax(bool fPreferName) const { return GetSimpleSyntax(m_eQtsySyntax, fPreferName); }
  static QtsySyntax GetSimpleSyntax(QtsySyntaxEnum eQtsySyntax, bool fPreferName);
  CXString GetSimpleSyntaxString(bool fPreferName) const {
    return GetSimpleSyntax(fPreferName).GetSyntaxString();
  }
  // Texts and names (and their sets) keep their outer white space in a
  // document. Keyword-or-name cannot tell, and 433 is no syntax: reported, false.
  bool RequiresQtsySpacePreserve() const;
  // Exact, case-sensitive, untrimmed.
  static bool IsValidSyntaxString(const CXString& krcsSyntax);
  static bool IsValidSyntaxString(const CXString& krcsSyntax, QtsySyntaxEnum& reQtsySyntax);

  CXString GetDumpDisplayString(bool fDetail) const;
  void Dump() const {}
  // The enumerator's name; 433 and numbers outside are reported, "UNKNOWN!".
  static CXString GetDebugDisplayString(QtsySyntaxEnum eQtsySyntax);

 private:
  // Never a dimension, keyword-or-name or set: a document cannot tell them.
  static QtsySyntaxEnum GetSimpleSyntaxEnum(const CXString& krcsSyntax);

  QtsySyntaxEnum m_eQtsySyntax;
};
