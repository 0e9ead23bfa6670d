// libcurl's functions, loaded at their first call.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "NetLinks.h"

#define CURL_FUNCTION(name) NETLINKS_FUNCTION(NETLINKS_CURL_SONAME, name)

CURL* curl_easy_init() { return CURL_FUNCTION(curl_easy_init)(); }
void curl_easy_cleanup(CURL* pCurl) { CURL_FUNCTION(curl_easy_cleanup)(pCurl); }
CURLcode curl_easy_perform(CURL* pCurl) { return CURL_FUNCTION(curl_easy_perform)(pCurl); }
const char* curl_easy_strerror(CURLcode code) { return CURL_FUNCTION(curl_easy_strerror)(code); }
CURLcode curl_global_init(long flags) { return CURL_FUNCTION(curl_global_init)(flags); }
void curl_free(void* pv) { CURL_FUNCTION(curl_free)(pv); }
curl_slist* curl_slist_append(curl_slist* pList, const char* psz) {
  return CURL_FUNCTION(curl_slist_append)(pList, psz);
}
void curl_slist_free_all(curl_slist* pList) { CURL_FUNCTION(curl_slist_free_all)(pList); }
CURLU* curl_url() { return CURL_FUNCTION(curl_url)(); }
void curl_url_cleanup(CURLU* pUrl) { CURL_FUNCTION(curl_url_cleanup)(pUrl); }
CURLUcode curl_url_get(CURLU* pUrl, CURLUPart part, char** ppsz, unsigned int flags) {
  return CURL_FUNCTION(curl_url_get)(pUrl, part, ppsz, flags);
}
CURLUcode curl_url_set(CURLU* pUrl, CURLUPart part, const char* psz, unsigned int flags) {
  return CURL_FUNCTION(curl_url_set)(pUrl, part, psz, flags);
}

// curl declares these with an enumeration before the "...": its values are
// ints, which promotion leaves as they are, so va_start reads them right.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// An option's one argument, of the type its number's range gives it.
CURLcode curl_easy_setopt(CURL* pCurl, CURLoption option, ...) {
  const auto kpfn = CURL_FUNCTION(curl_easy_setopt);
  va_list args;
  va_start(args, option);
  CURLcode code;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    code = kpfn(pCurl, option, va_arg(args, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    code = kpfn(pCurl, option, va_arg(args, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    code = kpfn(pCurl, option, va_arg(args, void (*)()));
  } else if (option < CURLOPTTYPE_BLOB) {
    code = kpfn(pCurl, option, va_arg(args, curl_off_t));
  } else {
    code = kpfn(pCurl, option, va_arg(args, void*));
  }
  va_end(args);
  return code;
}

// Every piece of information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* pCurl, CURLINFO info, ...) {
  va_list args;
  va_start(args, info);
  void* const kpv = va_arg(args, void*);
  va_end(args);
  return CURL_FUNCTION(curl_easy_getinfo)(pCurl, info, kpv);
}
