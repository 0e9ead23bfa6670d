#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Bstr.h"
#include "ComObject.h"
#include "FileResourceCache.h"
#include "XpsPipelineObjects.h"

namespace {

// A part the consumer made: answers IPartBase unless told not to.
class FakePart : public ComObject<IPartBase> {
 public:
  FakePart(std::u16string uri, bool fAnswersPartBase)
      : ComObject<IPartBase>(fAnswersPartBase ? IID_IPartBase : IID_IFixedPage), m_uri(std::move(uri)) {}
  HRESULT GetUri(BSTR* pUri) override {
    *pUri = SysAllocString(m_uri.c_str());
    return S_OK;
  }
  HRESULT GetStream(IPrintReadStream**) override { return E_NOTIMPL; }
  ULONG Count() {
    AddRef();
    return Release();
  }
  std::u16string m_uri;
};

class FakeConsumer : public ComObject<IXpsDocumentConsumer> {
 public:
  FakeConsumer() : ComObject<IXpsDocumentConsumer>(IID_IXpsDocumentConsumer) {}
  ~FakeConsumer() override {
    for (auto* p : m_parts) p->Release();
    for (auto* p : m_streams) p->Release();
  }
  HRESULT SendXpsUnknown(IUnknown*) override { return E_NOTIMPL; }
  HRESULT SendXpsDocument(IXpsDocument*) override { return E_NOTIMPL; }
  HRESULT SendFixedDocumentSequence(IFixedDocumentSequence*) override { return E_NOTIMPL; }
  HRESULT SendFixedDocument(IFixedDocument*) override { return E_NOTIMPL; }
  HRESULT SendFixedPage(IFixedPage*) override { return E_NOTIMPL; }
  HRESULT CloseSender() override { return E_NOTIMPL; }
  HRESULT GetNewEmptyPart(const WCHAR* uri, REFIID riid, void** ppNewObject,
                          IPrintWriteStream** ppWriteStream) override {
    m_requests.push_back(uri);
    m_iids.push_back(riid);
    if (FAILED(m_hrNewPart)) return m_hrNewPart;
    auto* pPart = new FakePart(uri, m_fAnswersPartBase);
    auto* pStream = new MemoryPrintWriteStream();
    m_parts.push_back(pPart);  // the consumer keeps one reference of each
    m_streams.push_back(pStream);
    pPart->AddRef();
    pStream->AddRef();
    *ppNewObject = static_cast<IPartBase*>(pPart);
    *ppWriteStream = pStream;
    return S_OK;
  }

  HRESULT m_hrNewPart = S_OK;
  bool m_fAnswersPartBase = true;
  std::vector<std::u16string> m_requests;
  std::vector<IID> m_iids;
  std::vector<FakePart*> m_parts;
  std::vector<MemoryPrintWriteStream*> m_streams;
};

class FakePage : public ComObject<IFixedPage> {
 public:
  FakePage() : ComObject<IFixedPage>(IID_IFixedPage) {}
  HRESULT GetUri(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetPrintTicket(IPartPrintTicket**) override { return E_NOTIMPL; }
  HRESULT SetPrintTicket(IPartPrintTicket*) override { return E_NOTIMPL; }
  HRESULT GetStream(IPrintReadStream**) override { return E_NOTIMPL; }
  HRESULT SetPagePart(IUnknown* pUnk) override {
    m_attached.push_back(pUnk);
    return m_hrSetPagePart;
  }
  HRESULT GetXpsPartIterator(IXpsPartIterator**) override { return E_NOTIMPL; }
  HRESULT m_hrSetPagePart = S_OK;
  std::vector<IUnknown*> m_attached;
};

class FakeWriter : public IResWriter {
 public:
  FakeWriter(std::u16string key, std::u16string uri) : m_key(std::move(key)), m_uri(std::move(uri)) {}
  HRESULT WriteResourceData(IUnknown*, IPrintWriteStream* pStream) override {
    ++m_cWrites;
    if (FAILED(m_hrWrite)) return m_hrWrite;
    ULONG cb = 0;
    return pStream->WriteBytes("font bytes", 10, &cb);
  }
  HRESULT GetResourceKey(BSTR* pbstrKey) override {
    if (FAILED(m_hrKey)) return m_hrKey;
    *pbstrKey = SysAllocString(m_key.c_str());
    return S_OK;
  }
  HRESULT GetResourceUri(BSTR* pbstrUri) override {
    *pbstrUri = SysAllocString(m_uri.c_str());
    return S_OK;
  }
  const IID& GetResourceInterfaceId() override { return IID_IPartBase; }

  std::u16string m_key;
  std::u16string m_uri;
  HRESULT m_hrWrite = S_OK;
  HRESULT m_hrKey = S_OK;
  int m_cWrites = 0;
};

// Holds the fakes for one test; the COM ones are released at the end.
struct ResourcePipeline {
  FakeConsumer* pConsumer = new FakeConsumer();
  FakePage* pPage = new FakePage();
  ~ResourcePipeline() {
    pPage->Release();
    pConsumer->Release();
  }
};

std::u16string CachedUriOf(CFileResourceCache& roCache, const char16_t* pszKey, HRESULT* phr) {
  BSTR bstrKey = SysAllocString(pszKey);
  // A marker shows whether the out-pointer was written; it stays ours.
  BSTR bstrMarker = SysAllocString(u"untouched");
  BSTR bstrUri = bstrMarker;
  *phr = roCache.GetURI(bstrKey, &bstrUri);
  std::u16string s = bstrUri == nullptr ? u"<null>" : std::u16string(bstrUri, SysStringLen(bstrUri));
  if (bstrUri != bstrMarker) SysFreeString(bstrUri);
  SysFreeString(bstrMarker);
  SysFreeString(bstrKey);
  return s;
}

TEST(FileResourceCacheTest, OneKeyWrittenTwiceMakesOnePartAttachedToBothPages) {
  ResourcePipeline o;
  FakePage* pSecondPage = new FakePage();
  CFileResourceCache oCache;
  FakeWriter oWriter(u"Arial", u"/Resources/Arial.odttf");
  EXPECT_EQ(S_OK, oCache.WriteResource(o.pConsumer, o.pPage, &oWriter));
  EXPECT_EQ(S_OK, oCache.WriteResource(o.pConsumer, pSecondPage, &oWriter));

  ASSERT_EQ(1u, o.pConsumer->m_requests.size());
  EXPECT_EQ(u"/Resources/Arial.odttf", o.pConsumer->m_requests[0]);
  EXPECT_TRUE(IsEqualGUID(IID_IPartBase, o.pConsumer->m_iids[0]));
  EXPECT_EQ(1, oWriter.m_cWrites);
  EXPECT_EQ("font bytes", o.pConsumer->m_streams[0]->Bytes());
  EXPECT_TRUE(o.pConsumer->m_streams[0]->IsClosed());
  IUnknown* pPart = static_cast<IPartBase*>(o.pConsumer->m_parts[0]);
  EXPECT_EQ(std::vector<IUnknown*>{pPart}, o.pPage->m_attached);
  EXPECT_EQ(std::vector<IUnknown*>{pPart}, pSecondPage->m_attached);
  EXPECT_EQ(2u, o.pConsumer->m_parts[0]->Count());  // the consumer's and the cache's
  HRESULT hr = E_UNEXPECTED;
  EXPECT_EQ(u"/Resources/Arial.odttf", CachedUriOf(oCache, u"Arial", &hr));
  EXPECT_EQ(S_OK, hr);
  pSecondPage->Release();
}

TEST(FileResourceCacheTest, KeysThatDifferOnlyInCaseAreTwoResources) {
  ResourcePipeline o;
  CFileResourceCache oCache;
  FakeWriter oLower(u"arial", u"/Resources/a.odttf");
  FakeWriter oUpper(u"ARIAL", u"/Resources/b.odttf");
  EXPECT_EQ(S_OK, oCache.WriteResource(o.pConsumer, o.pPage, &oLower));
  EXPECT_EQ(S_OK, oCache.WriteResource(o.pConsumer, o.pPage, &oUpper));
  EXPECT_EQ(2u, o.pConsumer->m_requests.size());
  HRESULT hr = E_UNEXPECTED;
  EXPECT_EQ(u"/Resources/b.odttf", CachedUriOf(oCache, u"ARIAL", &hr));
}

TEST(FileResourceCacheTest, GetUriAnswersOnlyForWrittenKeys) {
  ResourcePipeline o;
  CFileResourceCache oCache;
  struct Case {
    const char16_t* pszKey;
    HRESULT hr;
    const char16_t* pszUri;
  };
  const Case kBefore[] = {{u"Font", E_FAIL, u"<null>"}, {u"", E_INVALIDARG, u"untouched"}};
  for (const Case& kroCase : kBefore) {
    HRESULT hr = S_OK;
    EXPECT_EQ(std::u16string(kroCase.pszUri), CachedUriOf(oCache, kroCase.pszKey, &hr));
    EXPECT_EQ(kroCase.hr, hr);
  }
  EXPECT_EQ(E_INVALIDARG, [&] {
    BSTR bstrUri = nullptr;
    return oCache.GetURI(nullptr, &bstrUri);
  }());
  BSTR bstrKey = SysAllocString(u"Font");
  EXPECT_EQ(E_POINTER, oCache.GetURI(bstrKey, nullptr));
  SysFreeString(bstrKey);

  // Asking did not create an entry: the resource is still written.
  FakeWriter oWriter(u"Font", u"/Resources/Font.odttf");
  EXPECT_EQ(S_OK, oCache.WriteResource(o.pConsumer, o.pPage, &oWriter));
  EXPECT_EQ(1u, o.pConsumer->m_requests.size());
  HRESULT hr = E_UNEXPECTED;
  EXPECT_EQ(u"/Resources/Font.odttf", CachedUriOf(oCache, u"Font", &hr));
}

TEST(FileResourceCacheTest, FailuresLeaveNoEntrySoTheNextRequestTriesAgain) {
  struct Case {
    const char* pszName;
    HRESULT hrNewPart;
    HRESULT hrWrite;
    bool fAnswersPartBase;
    HRESULT hrExpected;
    bool fStreamClosed;
  };
  const Case kCases[] = {
      {"consumer refuses the part", E_ACCESSDENIED, S_OK, true, E_ACCESSDENIED, false},
      {"data not written", S_OK, E_UNEXPECTED, true, E_UNEXPECTED, true},
      {"part is no IPartBase", S_OK, S_OK, false, E_NOINTERFACE, true},
  };
  for (const Case& kroCase : kCases) {
    SCOPED_TRACE(kroCase.pszName);
    ResourcePipeline o;
    CFileResourceCache oCache;
    FakeWriter oWriter(u"Img", u"/Resources/Img.png");
    o.pConsumer->m_hrNewPart = kroCase.hrNewPart;
    o.pConsumer->m_fAnswersPartBase = kroCase.fAnswersPartBase;
    oWriter.m_hrWrite = kroCase.hrWrite;
    EXPECT_EQ(kroCase.hrExpected, oCache.WriteResource(o.pConsumer, o.pPage, &oWriter));
    EXPECT_TRUE(o.pPage->m_attached.empty());
    if (!o.pConsumer->m_streams.empty()) {
      EXPECT_EQ(kroCase.fStreamClosed, o.pConsumer->m_streams[0]->IsClosed());
      EXPECT_EQ(1u, o.pConsumer->m_parts[0]->Count());  // the cache let go of it
    }
    HRESULT hr = S_OK;
    EXPECT_EQ(u"<null>", CachedUriOf(oCache, u"Img", &hr));

    o.pConsumer->m_hrNewPart = S_OK;
    o.pConsumer->m_fAnswersPartBase = true;
    oWriter.m_hrWrite = S_OK;
    EXPECT_EQ(S_OK, oCache.WriteResource(o.pConsumer, o.pPage, &oWriter));
    EXPECT_EQ(2u, o.pConsumer->m_requests.size());
    EXPECT_EQ(1u, o.pPage->m_attached.size());
  }
}

TEST(FileResourceCacheTest, BadArgumentsAndAFailingWriterChangeNothing) {
  ResourcePipeline o;
  CFileResourceCache oCache;
  FakeWriter oWriter(u"K", u"/K");
  EXPECT_EQ(E_POINTER, oCache.WriteResource(nullptr, o.pPage, &oWriter));
  EXPECT_EQ(E_POINTER, oCache.WriteResource(o.pConsumer, nullptr, &oWriter));
  EXPECT_EQ(E_POINTER, oCache.WriteResource(o.pConsumer, o.pPage, nullptr));
  oWriter.m_hrKey = E_OUTOFMEMORY;
  EXPECT_EQ(E_OUTOFMEMORY, oCache.WriteResource(o.pConsumer, o.pPage, &oWriter));
  EXPECT_TRUE(o.pConsumer->m_requests.empty());
  // A page that refuses the part still leaves the resource written once.
  oWriter.m_hrKey = S_OK;
  o.pPage->m_hrSetPagePart = E_FAIL;
  EXPECT_EQ(E_FAIL, oCache.WriteResource(o.pConsumer, o.pPage, &oWriter));
  o.pPage->m_hrSetPagePart = S_OK;
  EXPECT_EQ(S_OK, oCache.WriteResource(o.pConsumer, o.pPage, &oWriter));
  EXPECT_EQ(1u, o.pConsumer->m_requests.size());
}

TEST(FileResourceCacheTest, ACopyHoldsItsOwnReferences) {
  ResourcePipeline o;
  auto pCache = std::make_unique<CFileResourceCache>();
  FakeWriter oWriter(u"K", u"/Resources/K");
  ASSERT_EQ(S_OK, pCache->WriteResource(o.pConsumer, o.pPage, &oWriter));
  FakePart* pPart = o.pConsumer->m_parts[0];
  CFileResourceCache oCopy(*pCache);
  CFileResourceCache oAssigned;
  oAssigned = *pCache;
  EXPECT_EQ(4u, pPart->Count());
  pCache.reset();
  EXPECT_EQ(3u, pPart->Count());
  HRESULT hr = E_UNEXPECTED;
  EXPECT_EQ(u"/Resources/K", CachedUriOf(oCopy, u"K", &hr));
  EXPECT_EQ(u"/Resources/K", CachedUriOf(oAssigned, u"K", &hr));
  // The copy knows the key: it attaches without writing again.
  EXPECT_EQ(S_OK, oCopy.WriteResource(o.pConsumer, o.pPage, &oWriter));
  EXPECT_EQ(1u, o.pConsumer->m_requests.size());
  EXPECT_EQ(2u, o.pPage->m_attached.size());
}

}  // namespace
