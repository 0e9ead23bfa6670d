#pragma once
// One resource library and the resources read out of it: strings of its
// string table and raw custom resources. A loader that loaded its library
// frees it; one made over a caller's module never does.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;

class TOOLBASE_API ResourceLoader {
 public:
  ResourceLoader();
  explicit ResourceLoader(HINSTANCE hModule);
  ~ResourceLoader();
  ResourceLoader(const ResourceLoader&) = delete;
  ResourceLoader& operator=(const ResourceLoader&) = delete;

  // Loads the library at the path; false when a module is already held
  // (nothing is loaded then) or the load fails.
  bool LoadDll(const CXString& krcsPath);
  void Unload();

  HINSTANCE GetModule() const { return m_hModule; }
  bool OwnsModule() const { return m_fOwned; }

  CXString LoadStringW(UINT uId) const;
  // The byte-counted safe copy: E_INVALIDARG under two bytes, S_OK for the
  // whole text, STRSAFE_E_INSUFFICIENT_BUFFER for a cut one.
  HRESULT LoadStringW(UINT uId, LPWSTR pszBuffer, UINT cbBuffer) const;

  // The flag is accepted and not used.
  HRESULT LoadCustomResource(LPCWSTR pszName, LPCWSTR pszType, ByteBuffer& rbufOut, bool fFlag) const;
  HRESULT LoadCustomResource(UINT uId, LPCWSTR pszType, ByteBuffer& rbufOut, bool fFlag) const;
  // The file becomes the resource's bytes; file errors raise the SimpleFile exceptions.
  HRESULT UnpackCustomResourceToFile(UINT uId, const CXString& kcsType, const CXString& krcsFilePath,
                                     bool fFlag) const;

 private:
  HINSTANCE m_hModule;
  bool m_fOwned;
};
