// libzip's functions, loaded at their first call: a print job loads the XPS
// stand-in with the filter library and never opens a package, and libzip
// brings libcrypto, whose own binding at its load was about a twelfth of the
// job's instructions. The library compiles zip.h's functions without their
// export mark, so that these stay inside it.
#include <zip.h>

#include "NetLinks.h"

#define ZIP_FUNCTION(name) NETLINKS_FUNCTION(PLATXPS_ZIP_SONAME, name)

int zip_close(zip_t* pZip) { return ZIP_FUNCTION(zip_close)(pZip); }
void zip_discard(zip_t* pZip) { ZIP_FUNCTION(zip_discard)(pZip); }
int zip_fclose(zip_file_t* pFile) { return ZIP_FUNCTION(zip_fclose)(pFile); }
zip_int64_t zip_file_add(zip_t* pZip, const char* pszName, zip_source_t* pSource, zip_flags_t flags) {
  return ZIP_FUNCTION(zip_file_add)(pZip, pszName, pSource, flags);
}
zip_file_t* zip_fopen_index(zip_t* pZip, zip_uint64_t uIndex, zip_flags_t flags) {
  return ZIP_FUNCTION(zip_fopen_index)(pZip, uIndex, flags);
}
zip_t* zip_fdopen(int fd, int iFlags, int* piError) { return ZIP_FUNCTION(zip_fdopen)(fd, iFlags, piError); }
zip_int64_t zip_fread(zip_file_t* pFile, void* pv, zip_uint64_t cb) { return ZIP_FUNCTION(zip_fread)(pFile, pv, cb); }
zip_int64_t zip_get_num_entries(zip_t* pZip, zip_flags_t flags) { return ZIP_FUNCTION(zip_get_num_entries)(pZip, flags); }
zip_int64_t zip_name_locate(zip_t* pZip, const char* pszName, zip_flags_t flags) {
  return ZIP_FUNCTION(zip_name_locate)(pZip, pszName, flags);
}
zip_t* zip_open(const char* pszPath, int iFlags, int* piError) { return ZIP_FUNCTION(zip_open)(pszPath, iFlags, piError); }
zip_source_t* zip_source_buffer(zip_t* pZip, const void* pv, zip_uint64_t cb, int iFreeWhenDone) {
  return ZIP_FUNCTION(zip_source_buffer)(pZip, pv, cb, iFreeWhenDone);
}
void zip_source_free(zip_source_t* pSource) { ZIP_FUNCTION(zip_source_free)(pSource); }
zip_source_t* zip_source_zip(zip_t* pZip, zip_t* pFrom, zip_uint64_t uIndex, zip_flags_t flags, zip_uint64_t uStart,
                             zip_int64_t iLength) {
  return ZIP_FUNCTION(zip_source_zip)(pZip, pFrom, uIndex, flags, uStart, iLength);
}
int zip_stat_index(zip_t* pZip, zip_uint64_t uIndex, zip_flags_t flags, zip_stat_t* pStat) {
  return ZIP_FUNCTION(zip_stat_index)(pZip, uIndex, flags, pStat);
}
void zip_stat_init(zip_stat_t* pStat) { ZIP_FUNCTION(zip_stat_init)(pStat); }
