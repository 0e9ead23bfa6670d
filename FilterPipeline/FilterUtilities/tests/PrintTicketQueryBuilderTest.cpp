/*
 * Checks the XPath text that a PrintTicketQueryBuilder puts together from fragments added in call
 * order and hands out through GetQuery as a BSTR the caller frees. One table pairs chains of calls
 * with the exact query expected, and a second runs the fragments on a builder without an element
 * prefix. The remaining tests cover the life of the query: replaced targets, Clear, independent
 * copies and failed allocations. Results are read through QueryOf, which shows a null query as a
 * marker of its own and so keeps it apart from an empty string.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FiltkitTestSupport.h"
#include "FiltkitThrows.h"
#include "PrintTicketQueryBuilder.h"

namespace {

using filtkittest::kNoThrow;
using filtkittest::ThrownHr;
using filtkittest::Utf8;

std::string QueryOf(PrintTicketQueryBuilder& builder) {
  BSTR bstr = nullptr;
  builder.GetQuery(&bstr);
  // The text is converted to a std::string before the BSTR is freed. For a null query the free is
  // harmless, as SysFreeString accepts null.
  const std::string s = bstr == nullptr ? std::string("<null>") : Utf8(bstr);
  SysFreeString(bstr);
  return s;
}

TEST(PrintTicketQueryBuilderTest, BuildsTheDocumentedQueries) {
  CComBSTR psk(u"psk:");
  // A null start leaves the query to begin with the first fragment, and "." anchors it at the
  // context node. The child fragments bring a single slash, so "." and AddChildProperty give
  // "./psf:Property" and not a search of the whole tree.
  struct Case {
    const char* start;
    std::function<void(PrintTicketQueryBuilder&)> build;
    const char* expected;
  } cases[] = {
      {nullptr, [&](PrintTicketQueryBuilder& b) { b.AddFeature(psk, u"PageMediaSize"); },
       "//psf:Feature[@name = \"psk:PageMediaSize\"]"},
      {nullptr,
       [&](PrintTicketQueryBuilder& b) {
         b.AddFeature(psk, u"JobDuplexAllDocumentsContiguously");
         // AddOption turns the query into a union and repeats everything built so far on both
         // sides of the bar, because a path does not carry over from one side to the other. On a
         // builder without fragments both sides therefore start at "/".
         b.AddOption(psk);
       },
       "//psf:Feature[@name = \"psk:JobDuplexAllDocumentsContiguously\"]/psf:Option | "
       "//psf:Feature[@name = \"psk:JobDuplexAllDocumentsContiguously\"]/psf:ScoredProperty[@name = "
       "\"psk:OptionName\"]/psf:Value"},
      {nullptr,
       [&](PrintTicketQueryBuilder& b) {
         b.AddParameterInit(psk, u"PageMediaSizeMediaSizeWidth");
         b.AddValue();
       },
       "//psf:ParameterInit[@name = \"psk:PageMediaSizeMediaSizeWidth\"]/psf:Value"},
      {nullptr,
       [&](PrintTicketQueryBuilder& b) {
         b.AddFeature(psk, u"PageMediaSize");
         // The scored property is joined with a double slash, so it is found at any depth below
         // the feature, such as inside an Option.
         b.AddScoredProperty(psk, u"MediaSizeWidth");
       },
       "//psf:Feature[@name = \"psk:PageMediaSize\"]//psf:ScoredProperty[@name = \"psk:MediaSizeWidth\"]"},
      {".", [&](PrintTicketQueryBuilder& b) { b.AddChildOptionName(psk, u"OneSided"); },
       "./psf:Option[@name = \"psk:OneSided\"]"},
      // The other fragments, and names without a name-space prefix.
      {nullptr, [&](PrintTicketQueryBuilder& b) { b.AddProperty(psk, u"PageImageableSize"); },
       "//psf:Property[@name = \"psk:PageImageableSize\"]"},
      {".", [&](PrintTicketQueryBuilder& b) { b.AddChildProperty(psk, u"A"); }, "./psf:Property[@name = \"psk:A\"]"},
      {".", [&](PrintTicketQueryBuilder& b) { b.AddChildPropertyValue(psk, u"A"); },
       "./psf:Property[@name = \"psk:A\"]/psf:Value"},
      {nullptr, [&](PrintTicketQueryBuilder& b) { b.AddParameterRef(psk, u"R"); },
       "//psf:ParameterRef[@name = \"psk:R\"]"},
      {nullptr, [&](PrintTicketQueryBuilder& b) { b.AddParameterDef(psk, u"D"); },
       "//psf:ParameterDef[@name = \"psk:D\"]"},
      {nullptr, [&](PrintTicketQueryBuilder& b) { b.AddFeature(nullptr, u"Bare"); },
       "//psf:Feature[@name = \"Bare\"]"},
      {nullptr, [&](PrintTicketQueryBuilder& b) { b.AddOption(psk); },
       "/psf:Option | /psf:ScoredProperty[@name = \"psk:OptionName\"]/psf:Value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Only whether start is null matters here; the wide "." is passed for any other value.
    PrintTicketQueryBuilder builder(u"psf:", c.start == nullptr ? nullptr : u".");
    c.build(builder);
    EXPECT_EQ(c.expected, QueryOf(builder));
  }
}

TEST(PrintTicketQueryBuilderTest, WithoutElementPrefixMostFragmentsFailAndPropertiesAreSkipped) {
  CComBSTR psk(u"psk:");
  struct Case {
    const char* what;
    std::function<void(PrintTicketQueryBuilder&)> add;
    HRESULT thrown;
  } cases[] = {
      {"AddFeature", [&](PrintTicketQueryBuilder& b) { b.AddFeature(psk, u"X"); }, E_FAIL},
      {"AddScoredProperty", [&](PrintTicketQueryBuilder& b) { b.AddScoredProperty(psk, u"X"); }, E_FAIL},
      {"AddParameterRef", [&](PrintTicketQueryBuilder& b) { b.AddParameterRef(psk, u"X"); }, E_FAIL},
      {"AddParameterDef", [&](PrintTicketQueryBuilder& b) { b.AddParameterDef(psk, u"X"); }, E_FAIL},
      {"AddParameterInit", [&](PrintTicketQueryBuilder& b) { b.AddParameterInit(psk, u"X"); }, E_FAIL},
      {"AddValue", [&](PrintTicketQueryBuilder& b) { b.AddValue(); }, E_FAIL},
      {"AddOption", [&](PrintTicketQueryBuilder& b) { b.AddOption(psk); }, E_FAIL},
      {"AddChildOptionName", [&](PrintTicketQueryBuilder& b) { b.AddChildOptionName(psk, u"X"); }, E_FAIL},
      {"AddProperty", [&](PrintTicketQueryBuilder& b) { b.AddProperty(psk, u"X"); }, kNoThrow},
      {"AddChildProperty", [&](PrintTicketQueryBuilder& b) { b.AddChildProperty(psk, u"X"); }, kNoThrow},
      {"AddChildPropertyValue", [&](PrintTicketQueryBuilder& b) { b.AddChildPropertyValue(psk, u"X"); }, kNoThrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A null prefix and an empty one must behave alike.
    for (LPCWSTR prefix : {static_cast<LPCWSTR>(nullptr), u""}) {
      PrintTicketQueryBuilder builder(prefix);
      EXPECT_EQ(c.thrown, ThrownHr([&] { c.add(builder); }));
      // Neither a fragment that throws nor one that is skipped may leave part of a query behind.
      EXPECT_EQ("<null>", QueryOf(builder));
    }
  }
}

TEST(PrintTicketQueryBuilderTest, GetQueryReplacesItsTargetAndClearStartsAgain) {
  CComBSTR psk(u"psk:");
  PrintTicketQueryBuilder builder(u"psf:");
  BSTR bstr = nullptr;
  builder.GetQuery(&bstr);
  EXPECT_EQ(nullptr, bstr);
  builder.AddFeature(psk, u"A");
  builder.GetQuery(&bstr);
  // The target must be null or a valid BSTR on entry, since its old content is freed.
  builder.GetQuery(&bstr);  // frees the first copy
  EXPECT_EQ("//psf:Feature[@name = \"psk:A\"]", Utf8(bstr));
  SysFreeString(bstr);
  EXPECT_EQ(E_POINTER, ThrownHr([&] { builder.GetQuery(nullptr); }));

  // The copy owns its own text: the Value added to it does not reach the builder, and clearing the
  // builder does not empty the copy.
  PrintTicketQueryBuilder copy(builder);
  copy.AddValue();
  // Clear drops the query but keeps the element prefix, or the next AddFeature would throw E_FAIL.
  builder.Clear();
  EXPECT_EQ("<null>", QueryOf(builder));
  builder.AddFeature(psk, u"B");
  EXPECT_EQ("//psf:Feature[@name = \"psk:B\"]", QueryOf(builder));
  EXPECT_EQ("//psf:Feature[@name = \"psk:A\"]/psf:Value", QueryOf(copy));
  copy = builder;
  EXPECT_EQ("//psf:Feature[@name = \"psk:B\"]", QueryOf(copy));
}

TEST(PrintTicketQueryBuilderTest, CopiesThatCannotBeAllocatedThrowTheAtlException) {
  plat::FailNextBstrAllocations(1);
  EXPECT_EQ(E_OUTOFMEMORY, ThrownHr([] { PrintTicketQueryBuilder builder(u"psf:"); }));
  PrintTicketQueryBuilder builder(u"psf:");
  // This string is allocated before the failure is armed, so that the failure strikes inside
  // AddFeature.
  CComBSTR psk(u"psk:");
  plat::FailNextBstrAllocations(1);
  EXPECT_EQ(E_OUTOFMEMORY, ThrownHr([&] { builder.AddFeature(psk, u"A"); }));
  // Failures are switched off before QueryOf, which needs an allocation of its own whenever there
  // is a query to copy.
  plat::FailNextBstrAllocations(0);
  EXPECT_EQ("<null>", QueryOf(builder));
}

}  // namespace
