/*
 * Runs CResourceCopier between two scripted pages and checks what reaches the destination, which
 * result comes back and how many references remain. The source page hands out an iterator whose
 * Current yields a part or a scripted failure, while the destination records each part offered to
 * SetPagePart and answers from a script of its own. The copier is expected to reset the iterator
 * once, offer the parts in order and return the first failure unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bstr.h"
#include "ComObject.h"
#include "ComPtr.h"
#include "ResourceCopier.h"
#include "XpsPipelineObjects.h"

namespace {

class CopierPart : public ComObject<IPartBase> {
 public:
  CopierPart() : ComObject<IPartBase>(IID_IPartBase) {}
  HRESULT GetUri(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetStream(IPrintReadStream**) override { return E_NOTIMPL; }
  // Release returns the count that is left, so the pair reads the count without changing it.
  ULONG Count() {
    AddRef();
    return Release();
  }
};

// Yields one part per scripted result of Current.
class CopierIterator : public ComObject<IXpsPartIterator> {
 public:
  explicit CopierIterator(std::vector<HRESULT> current) : ComObject(IID_IXpsPartIterator), m_current(std::move(current)) {
    // A part is made for failing entries too, so that one index serves both m_current and m_parts.
    // Attach takes over the reference the new part starts with.
    for (size_t i = 0; i < m_current.size(); ++i) m_parts.emplace_back().Attach(new CopierPart());
  }
  void Reset() override {
    ++m_cResets;
    m_next = 0;
  }
  HRESULT Current(BSTR* pUri, IUnknown** ppPart) override {
    // A failure sets neither output and does not move m_next. The index is unchecked, so IsDone
    // has to be asked before Current.
    if (FAILED(m_current[m_next])) return m_current[m_next];
    *pUri = SysAllocString(u"/Resources/r");
    *ppPart = static_cast<IPartBase*>(m_parts[m_next].p);
    (*ppPart)->AddRef();
    return S_OK;
  }
  BOOL IsDone() override { return m_next >= m_current.size(); }
  void Next() override { ++m_next; }
  ULONG Count() {
    AddRef();
    return Release();
  }

  std::vector<HRESULT> m_current;
  std::vector<CComPtr<CopierPart>> m_parts;
  size_t m_next = 0;
  int m_cResets = 0;
};

class CopierPage : public ComObject<IFixedPage> {
 public:
  CopierPage() : ComObject<IFixedPage>(IID_IFixedPage) {}
  HRESULT GetUri(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetPrintTicket(IPartPrintTicket**) override { return E_NOTIMPL; }
  HRESULT SetPrintTicket(IPartPrintTicket*) override { return E_NOTIMPL; }
  HRESULT GetStream(IPrintReadStream**) override { return E_NOTIMPL; }
  HRESULT SetPagePart(IUnknown* pUnk) override {
    // Kept without AddRef, so that the counts checked at the end show only what the copier left
    // behind; the source's iterator keeps the parts alive. A refused part is recorded as well.
    m_attached.push_back(pUnk);
    // The n-th call gets the n-th scripted result, and calls beyond the script succeed. With
    // {S_OK, kFail} the second call finds size 2 and returns entry 1, kFail.
    return m_attached.size() <= m_setResults.size() ? m_setResults[m_attached.size() - 1] : S_OK;
  }
  HRESULT GetXpsPartIterator(IXpsPartIterator** ppIt) override {
    if (FAILED(m_hrIterator)) return m_hrIterator;
    *ppIt = m_pIterator;
    m_pIterator->AddRef();
    return S_OK;
  }
  HRESULT m_hrIterator = S_OK;
  CComPtr<CopierIterator> m_pIterator;
  std::vector<HRESULT> m_setResults;
  std::vector<IUnknown*> m_attached;
};

TEST(ResourceCopier, CopiesEveryPartAndStopsAtTheFirstFailure) {
  const HRESULT kFail = E_ACCESSDENIED;
  const struct {
    const char* name;
    HRESULT hrIterator;
    std::vector<HRESULT> current;     // of the source's iterator, one per part
    std::vector<HRESULT> setResults;  // of the destination, in call order
    HRESULT hr;
    size_t cAttached;
    // A refused part still counts as passed: "first part refused" ends at 1. An unreadable one
    // does not: when the second Current fails, the iterator stays at 1.
    size_t cNext;  // how far the iterator moved
  } cases[] = {
      {"no parts", S_OK, {}, {}, S_OK, 0, 0},
      {"three parts", S_OK, {S_OK, S_OK, S_OK}, {}, S_OK, 3, 3},
      {"no iterator", kFail, {S_OK}, {}, kFail, 0, 0},
      {"second part unreadable", S_OK, {S_OK, kFail, S_OK}, {}, kFail, 1, 1},
      {"first part refused", S_OK, {S_OK, S_OK, S_OK}, {kFail}, kFail, 1, 1},
      {"last part refused", S_OK, {S_OK, S_OK}, {S_OK, kFail}, kFail, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CComPtr<CopierPage> pSource, pDestination;
    pSource.Attach(new CopierPage());
    pDestination.Attach(new CopierPage());
    pSource->m_hrIterator = c.hrIterator;
    pSource->m_pIterator.Attach(new CopierIterator(c.current));
    pDestination->m_setResults = c.setResults;
    CResourceCopier oCopier;
    EXPECT_EQ(c.hr, oCopier.CopyPageResources(pSource, pDestination));
    ASSERT_EQ(c.cAttached, pDestination->m_attached.size());
    for (size_t i = 0; i < c.cAttached; ++i) {
      EXPECT_EQ(static_cast<IPartBase*>(pSource->m_pIterator->m_parts[i].p), pDestination->m_attached[i]);
    }
    EXPECT_EQ(c.cNext, pSource->m_pIterator->m_next);
    // Without an iterator there is nothing to reset, and the scripted one must stay untouched.
    EXPECT_EQ(c.hrIterator == S_OK ? 1 : 0, pSource->m_pIterator->m_cResets);
    // The copier keeps no reference: only the iterator's and this test's.
    EXPECT_EQ(1u, pSource->m_pIterator->Count());
    for (auto& p : pSource->m_pIterator->m_parts) EXPECT_EQ(1u, p->Count());
    EXPECT_TRUE(pDestination->m_pIterator == nullptr);
  }
}

// One page serves as destination in the first call and as source in the second. As its iterator is
// never reset, the null destination must be noticed before the walk begins.
TEST(ResourceCopier, RefusesANullPage) {
  CComPtr<CopierPage> pPage;
  pPage.Attach(new CopierPage());
  pPage->m_pIterator.Attach(new CopierIterator({S_OK}));
  CResourceCopier oCopier;
  EXPECT_EQ(E_POINTER, oCopier.CopyPageResources(nullptr, pPage));
  EXPECT_EQ(E_POINTER, oCopier.CopyPageResources(pPage, nullptr));
  EXPECT_TRUE(pPage->m_attached.empty());
  EXPECT_EQ(0, pPage->m_pIterator->m_cResets);
}

}  // namespace
