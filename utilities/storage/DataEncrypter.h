#pragma once
// Protection of secrets and stored data.
//  - EncryptBytes/DecryptBytes (and the string forms): the platform's data
//    protection, bound to the current user and mixed with a fixed entropy.
//    This is the only form that keeps a secret (passcodes, credentials).
//  - EncryptStringWithOrdanSimple1: a position-keyed XOR of at most 30
//    characters for identifiers that travel in the job ticket; an encoding,
//    not protection.
//  - ObfuscateData: a reversible XOR with a word stream from a key built
//    into the program; it hides data from a glance, nothing more, and is
//    for data that other accounts must be able to read back.
#include "ByteBuffer.h"
#include "ToolbaseExport.h"

class CXString;
struct _CRYPTOAPI_BLOB;

class TOOLBASE_API DataEncrypter {
 public:
  // Makes sure the class-wide entropy is built. The static operations build
  // it on first use as well, so a caller that made no instance still gets
  // the same 34 bytes.
  DataEncrypter();
  virtual ~DataEncrypter();

  // Throw ExceptionDataEncrypterFailure on failure (wrong user, damaged
  // data, other entropy).
  static ByteBuffer EncryptBytes(const ByteBuffer& krbufData);
  static ByteBuffer DecryptBytes(const ByteBuffer& krbufData);
  // The string's UTF-16LE units (no terminator) through EncryptBytes.
  static ByteBuffer EncryptString(const CXString& krcsText);
  static CXString DecryptString(const ByteBuffer& krbufData);

  // One byte per character: its low byte XOR the key byte of its position.
  // More than 30 characters is reported and gives an empty buffer (no key
  // byte past the 30th is read); a character above U+00FF is reported, its
  // high byte is lost.
  static ByteBuffer EncryptStringWithOrdanSimple1(const CXString& krcsText);
  // True when the text goes through it whole: at most 30 characters, none
  // above U+00FF.
  static bool CarriesWithOrdanSimple1(const CXString& krcsText);
  // The same transformation, for a string whose characters carry the
  // encrypted bytes in their low eight bits.
  static ByteBuffer DecryptStringWithOrdanSimple1(const CXString& krcsText);

  // Its own inverse; the length never changes.
  static ByteBuffer ObfuscateData(const ByteBuffer& krbufData);
  static ByteBuffer DeObfuscateData(const ByteBuffer& krbufData);

 private:
  // The entropy every protect and unprotect call passes; empty until the
  // first instance is made.
  static const _CRYPTOAPI_BLOB& GetEntropy();

  ByteBuffer m_bufEntropy;
};
