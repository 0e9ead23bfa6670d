#pragma once
// Builds the XPath expressions with which the Print Schema documents find
// features, options, properties, scored properties, parameters and values.
// The builder keeps the element prefix of the framework name space (with its
// colon) and a query that each Add call extends by one fragment; names in
// the attribute tests are the name-space prefix followed by the local name.
// Failures are thrown as OrdanComException; string copies that cannot be
// allocated in the constructors and assignment throw ATL::CAtlException.
#include "Bstr.h"
#include "FiltkitExport.h"

class FILTKIT_API PrintTicketQueryBuilder {
 public:
  explicit PrintTicketQueryBuilder(LPCWSTR pszNsPrefix);
  // A query relative to a node starts with ".".
  PrintTicketQueryBuilder(LPCWSTR pszNsPrefix, LPCWSTR pszQuery);
  PrintTicketQueryBuilder(const PrintTicketQueryBuilder& other);
  PrintTicketQueryBuilder& operator=(const PrintTicketQueryBuilder& other);
  virtual ~PrintTicketQueryBuilder();

  // Empties the query; the prefix stays.
  void Clear();
  // Frees what *pbstrQuery held and stores a copy of the query (null when
  // empty). E_POINTER for a null pointer, E_OUTOFMEMORY when the copy fails.
  void GetQuery(BSTR* pbstrQuery);

  // "//<p>Feature[@name = "<ns><name>"]" and so on. Without an element prefix
  // these throw E_FAIL, except the three property forms, which then leave
  // the query as it is.
  void AddFeature(BSTR bstrNsPrefix, LPCWSTR pszName);
  void AddProperty(BSTR bstrNsPrefix, LPCWSTR pszName);
  void AddChildProperty(BSTR bstrNsPrefix, LPCWSTR pszName);
  void AddChildPropertyValue(BSTR bstrNsPrefix, LPCWSTR pszName);
  void AddScoredProperty(BSTR bstrNsPrefix, LPCWSTR pszName);
  void AddParameterRef(BSTR bstrNsPrefix, LPCWSTR pszName);
  void AddParameterDef(BSTR bstrNsPrefix, LPCWSTR pszName);
  void AddParameterInit(BSTR bstrNsPrefix, LPCWSTR pszName);
  void AddValue();
  void AddChildOptionName(BSTR bstrNsPrefix, LPCWSTR pszName);
  // Q becomes "Q/<p>Option | Q/<p>ScoredProperty[@name = "<ns>OptionName"]/<p>Value".
  void AddOption(BSTR bstrNsPrefix);

 private:
  void AppendFragment(LPCWSTR pszFormat, BSTR bstrNsPrefix, LPCWSTR pszName, bool fPrefixTwice);
  void Append(const WCHAR* pszText);

  BSTR m_bstrQuery;
  BSTR m_bstrNsPrefix;
};
