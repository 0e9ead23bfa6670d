#pragma once
// Writes each resource a filter's pages use into the output document once,
// through the pipeline's document consumer, and attaches the written part to
// every page that asks for it. Keys are compared as the platform compares
// counted strings, without flags (so case counts). A resource whose data
// could not be written, or whose part is not an IPartBase, leaves no entry:
// the next request for its key tries again.
#include <map>

#include "Bstr.h"
#include "ComBase.h"
#include "FiltkitExport.h"

class IFixedPage;
class IPartBase;
class IPrintWriteStream;
class IXpsDocumentConsumer;

// What a filter tells the cache about one resource.
class FILTKIT_API IResWriter {
 public:
  virtual ~IResWriter();
  // Writes the resource's bytes into the stream opened on the new part.
  virtual HRESULT WriteResourceData(IUnknown* pNewPart, IPrintWriteStream* pStream) = 0;
  // The key the resource is cached under; the cache frees it.
  virtual HRESULT GetResourceKey(BSTR* pbstrKey) = 0;
  // The part name the resource gets in the output document; the cache frees it.
  virtual HRESULT GetResourceUri(BSTR* pbstrUri) = 0;
  // The kind of part the consumer is to create.
  virtual const IID& GetResourceInterfaceId() = 0;
};

class FILTKIT_API CFileResourceCache {
 public:
  CFileResourceCache();
  // Copies hold their own strings and one more reference on each part.
  CFileResourceCache(const CFileResourceCache& kro);
  CFileResourceCache& operator=(const CFileResourceCache& kro);
  virtual ~CFileResourceCache();

  // Writes the resource when its key is new, then attaches the key's part to
  // the page. E_POINTER for a null argument.
  HRESULT WriteResource(IXpsDocumentConsumer* pConsumer, IFixedPage* pPage, IResWriter* pWriter);
  // A new copy of the URI the key's resource was written under. E_POINTER
  // for a null out-pointer, E_INVALIDARG for an empty key, E_FAIL and null
  // for a key never written.
  HRESULT GetURI(BSTR bstrKey, BSTR* pbstrUri);

 protected:
  BOOL Cached(BSTR bstrKey);

 private:
  struct KeyLess {
    bool operator()(BSTR bstrLeft, BSTR bstrRight) const;
  };
  struct Entry {
    BSTR bstrUri = nullptr;
    IPartBase* pPart = nullptr;
  };
  using ResourceMap = std::map<BSTR, Entry, KeyLess>;

  void Clear();
  void CopyFrom(const CFileResourceCache& kro);

  ResourceMap m_resourceMap;  // keys and URIs owned, one reference on each part
};
