// OpenSSL's functions, loaded at their first call: a print job loads the
// crypto stand-in with the tools library and never hashes or seals, and
// libcrypto's own binding at its load was about a twelfth of the job's
// instructions.
#include <openssl/asn1.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "NetLinks.h"

// Every forwarder below goes through this macro, which fixes the library to libcrypto's soname and
// leaves only the function's name to give. The name has to be that of a function libcrypto really
// exports, not one of the macros its headers define.
#define CRYPTO_FUNCTION(name) NETLINKS_FUNCTION(PLATCRYPTO_CRYPTO_SONAME, name)

// The forwarders bear OpenSSL's own names, so callers are written against the usual headers. Those
// headers also give the definitions C linkage and let the compiler reject a signature that differs
// from the declared one; keep the matching include when adding a function.
void ASN1_OBJECT_free(ASN1_OBJECT* a) { CRYPTO_FUNCTION(ASN1_OBJECT_free)(a); }
const unsigned char* ASN1_STRING_get0_data(const ASN1_STRING* x) { return CRYPTO_FUNCTION(ASN1_STRING_get0_data)(x); }
int ASN1_STRING_length(const ASN1_STRING* x) { return CRYPTO_FUNCTION(ASN1_STRING_length)(x); }
// On success *out is a buffer allocated inside libcrypto, which the caller releases with
// OPENSSL_free and so through CRYPTO_free below.
int ASN1_STRING_to_UTF8(unsigned char** out, const ASN1_STRING* in) {
  return CRYPTO_FUNCTION(ASN1_STRING_to_UTF8)(out, in);
}
int ASN1_STRING_type(const ASN1_STRING* x) { return CRYPTO_FUNCTION(ASN1_STRING_type)(x); }
// OPENSSL_free is a macro that calls this with the caller's file and line, which is why the
// forwarder carries this name.
void CRYPTO_free(void* ptr, const char* file, int line) { CRYPTO_FUNCTION(CRYPTO_free)(ptr, file, line); }

int EVP_CIPHER_CTX_ctrl(EVP_CIPHER_CTX* ctx, int type, int arg, void* ptr) {
  return CRYPTO_FUNCTION(EVP_CIPHER_CTX_ctrl)(ctx, type, arg, ptr);
}
void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* c) { CRYPTO_FUNCTION(EVP_CIPHER_CTX_free)(c); }
EVP_CIPHER_CTX* EVP_CIPHER_CTX_new() { return CRYPTO_FUNCTION(EVP_CIPHER_CTX_new)(); }
int EVP_CIPHER_CTX_set_padding(EVP_CIPHER_CTX* c, int pad) { return CRYPTO_FUNCTION(EVP_CIPHER_CTX_set_padding)(c, pad); }
// The streams in CryptoKey.cpp do not use this: they pad by hand and end with EVP_CIPHER_CTX_free.
int EVP_CipherFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char* outm, int* outl) {
  return CRYPTO_FUNCTION(EVP_CipherFinal_ex)(ctx, outm, outl);
}
int EVP_CipherInit_ex(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, ENGINE* impl, const unsigned char* key,
                      const unsigned char* iv, int enc) {
  return CRYPTO_FUNCTION(EVP_CipherInit_ex)(ctx, cipher, impl, key, iv, enc);
}
// RunInPlace passes the same pointer as in and out, which OpenSSL allows when the two coincide
// exactly.
int EVP_CipherUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in, int inl) {
  return CRYPTO_FUNCTION(EVP_CipherUpdate)(ctx, out, outl, in, inl);
}
int EVP_DigestFinal_ex(EVP_MD_CTX* ctx, unsigned char* md, unsigned int* s) {
  return CRYPTO_FUNCTION(EVP_DigestFinal_ex)(ctx, md, s);
}
int EVP_DigestInit_ex(EVP_MD_CTX* ctx, const EVP_MD* type, ENGINE* impl) {
  return CRYPTO_FUNCTION(EVP_DigestInit_ex)(ctx, type, impl);
}
int EVP_DigestUpdate(EVP_MD_CTX* ctx, const void* d, size_t cnt) { return CRYPTO_FUNCTION(EVP_DigestUpdate)(ctx, d, cnt); }
void EVP_MD_CTX_free(EVP_MD_CTX* ctx) { CRYPTO_FUNCTION(EVP_MD_CTX_free)(ctx); }
// EVP_MD_CTX_get_size, used by CryptGetHashParam, is a macro over this function and
// EVP_MD_get_size, so both need a forwarder.
const EVP_MD* EVP_MD_CTX_get0_md(const EVP_MD_CTX* ctx) { return CRYPTO_FUNCTION(EVP_MD_CTX_get0_md)(ctx); }
EVP_MD_CTX* EVP_MD_CTX_new() { return CRYPTO_FUNCTION(EVP_MD_CTX_new)(); }
int EVP_MD_get_size(const EVP_MD* md) { return CRYPTO_FUNCTION(EVP_MD_get_size)(md); }

// The cipher and digest getters return pointers to constant objects owned by libcrypto; callers
// such as CipherOf and DigestOf pass them on and must not free them.
const EVP_CIPHER* EVP_aes_128_cbc() { return CRYPTO_FUNCTION(EVP_aes_128_cbc)(); }
const EVP_CIPHER* EVP_aes_128_ecb() { return CRYPTO_FUNCTION(EVP_aes_128_ecb)(); }
const EVP_CIPHER* EVP_aes_192_cbc() { return CRYPTO_FUNCTION(EVP_aes_192_cbc)(); }
const EVP_CIPHER* EVP_aes_192_ecb() { return CRYPTO_FUNCTION(EVP_aes_192_ecb)(); }
const EVP_CIPHER* EVP_aes_256_cbc() { return CRYPTO_FUNCTION(EVP_aes_256_cbc)(); }
const EVP_CIPHER* EVP_aes_256_ecb() { return CRYPTO_FUNCTION(EVP_aes_256_ecb)(); }
const EVP_CIPHER* EVP_aes_256_gcm() { return CRYPTO_FUNCTION(EVP_aes_256_gcm)(); }
const EVP_MD* EVP_md5() { return CRYPTO_FUNCTION(EVP_md5)(); }
const EVP_MD* EVP_sha1() { return CRYPTO_FUNCTION(EVP_sha1)(); }
const EVP_MD* EVP_sha256() { return CRYPTO_FUNCTION(EVP_sha256)(); }
const EVP_MD* EVP_sha384() { return CRYPTO_FUNCTION(EVP_sha384)(); }
const EVP_MD* EVP_sha512() { return CRYPTO_FUNCTION(EVP_sha512)(); }

void GENERAL_NAMES_free(GENERAL_NAMES* a) { CRYPTO_FUNCTION(GENERAL_NAMES_free)(a); }
int OBJ_cmp(const ASN1_OBJECT* a, const ASN1_OBJECT* b) { return CRYPTO_FUNCTION(OBJ_cmp)(a, b); }
int OBJ_obj2txt(char* buf, int buf_len, const ASN1_OBJECT* a, int no_name) {
  return CRYPTO_FUNCTION(OBJ_obj2txt)(buf, buf_len, a, no_name);
}
ASN1_OBJECT* OBJ_txt2obj(const char* s, int no_name) { return CRYPTO_FUNCTION(OBJ_txt2obj)(s, no_name); }
void OPENSSL_cleanse(void* ptr, size_t len) { CRYPTO_FUNCTION(OPENSSL_cleanse)(ptr, len); }
// The typed sk_ calls in OpenSSL's headers are inline wrappers that end in these generic stack
// functions, so one pair serves stacks of any element type.
int OPENSSL_sk_num(const OPENSSL_STACK* st) { return CRYPTO_FUNCTION(OPENSSL_sk_num)(st); }
void* OPENSSL_sk_value(const OPENSSL_STACK* st, int i) { return CRYPTO_FUNCTION(OPENSSL_sk_value)(st, i); }
// The result is handed back unchecked; only 1 means that buf was filled.
int RAND_bytes(unsigned char* buf, int num) { return CRYPTO_FUNCTION(RAND_bytes)(buf, num); }

ASN1_STRING* X509_NAME_ENTRY_get_data(const X509_NAME_ENTRY* ne) { return CRYPTO_FUNCTION(X509_NAME_ENTRY_get_data)(ne); }
ASN1_OBJECT* X509_NAME_ENTRY_get_object(const X509_NAME_ENTRY* ne) {
  return CRYPTO_FUNCTION(X509_NAME_ENTRY_get_object)(ne);
}
int X509_NAME_ENTRY_set(const X509_NAME_ENTRY* ne) { return CRYPTO_FUNCTION(X509_NAME_ENTRY_set)(ne); }
int X509_NAME_entry_count(const X509_NAME* name) { return CRYPTO_FUNCTION(X509_NAME_entry_count)(name); }
void X509_NAME_free(X509_NAME* a) { CRYPTO_FUNCTION(X509_NAME_free)(a); }
X509_NAME_ENTRY* X509_NAME_get_entry(const X509_NAME* name, int loc) {
  return CRYPTO_FUNCTION(X509_NAME_get_entry)(name, loc);
}
void X509_free(X509* a) { CRYPTO_FUNCTION(X509_free)(a); }
// The result's type depends on nid, and the caller owns it: a list of alternative names, for
// example, goes back through GENERAL_NAMES_free.
void* X509_get_ext_d2i(const X509* x, int nid, int* crit, int* idx) {
  return CRYPTO_FUNCTION(X509_get_ext_d2i)(x, nid, crit, idx);
}
// The name still belongs to the certificate: it must not go to X509_NAME_free and is gone after
// X509_free. A name from d2i_X509_NAME, by contrast, is the caller's to free.
X509_NAME* X509_get_subject_name(const X509* a) { return CRYPTO_FUNCTION(X509_get_subject_name)(a); }
// Moves *in past the bytes it has read, so callers should pass a copy of their pointer if they
// need the start again.
X509* d2i_X509(X509** a, const unsigned char** in, long len) { return CRYPTO_FUNCTION(d2i_X509)(a, in, len); }
X509_NAME* d2i_X509_NAME(X509_NAME** a, const unsigned char** in, long len) {
  return CRYPTO_FUNCTION(d2i_X509_NAME)(a, in, len);
}
// With a null out it only returns the encoded length, which lets a caller size its buffer first.
int i2d_X509_NAME(const X509_NAME* a, unsigned char** out) { return CRYPTO_FUNCTION(i2d_X509_NAME)(a, out); }
