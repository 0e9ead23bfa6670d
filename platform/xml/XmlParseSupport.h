#pragma once
// What every parse of the XML stand-in shares: the one-time set-up of the
// parser library, the external-reference policy (nothing is fetched unless a
// call names a folder, and then only regular files inside it), capture of
// the parser's errors per call, and the platform's reading of a parse error
// (line, column, position from the start, source line).
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstddef>
#include <string>

#include "PlatxmlExport.h"
#include "XmlDomTypes.h"

namespace platxml {

// Sets the library up once per process, with error handlers that keep its
// messages from stderr on every thread: whoever calls libxml2 directly calls
// this first. False when the calling thread's own state in the library
// cannot be made for want of memory: the caller then fails as out of memory
// and calls the library no further (it would end the process).
PLATXML_API bool EnsureLibxmlReady();

// While it lives, the calling thread's parses may read external references
// (DTDs, external entities) that resolve to regular files inside
// `hostFolder`; an empty folder refuses every external reference. Outside
// such a scope every external reference is refused.
class ExternalFolderScope {
 public:
  explicit ExternalFolderScope(const std::string& hostFolder);
  ~ExternalFolderScope();
  ExternalFolderScope(const ExternalFolderScope&) = delete;
  ExternalFolderScope& operator=(const ExternalFolderScope&) = delete;

 private:
  const std::string* m_previous;
  std::string m_folder;
};

// Routes the calling thread's library errors that come without a parser
// context (XPath, saving, validation) to `sink` while it lives; scopes nest.
// Outside every scope such errors reach the handlers the thread set itself.
// The sink keeps the first error. Without `checkHandlers` a scope trusts
// that the thread's handlers are still the ones an earlier scope set (the
// steps of one document after a checked scope at its start).
struct ErrorSink {
  bool has = false;
  int code = 0;
  int line = 0;
  int column = 0;
  std::string message;
  void Take(const xmlError* e);
};
class ErrorSinkScope {
 public:
  explicit ErrorSinkScope(ErrorSink& sink, bool checkHandlers = true);
  ~ErrorSinkScope();
  ErrorSinkScope(const ErrorSinkScope&) = delete;
  ErrorSinkScope& operator=(const ErrorSinkScope&) = delete;

 private:
  ErrorSink* m_previousSink;
};

struct ParseErrorInfo {
  HRESULT errorCode = S_OK;
  std::u16string url;
  std::u16string reason;
  std::u16string srcText;
  LONG line = 0;
  LONG linepos = 0;
  LONG filepos = 0;
};

struct ParseOptions {
  bool preserveWhiteSpace = false;
  bool validate = false;
  bool resolveExternals = false;
  bool prohibitDtd = false;
  bool ignoreEncoding = false;  // the bytes are UTF-8 whatever the declaration says
  std::string externalFolder;   // host folder for external references (resolveExternals)
  std::string baseUri;          // host path of the document, for relative references
  std::u16string url;           // as the caller named the document, for the error
};

// Parses a whole document held in memory into a new tree, or fills `err`
// and returns null. The tree is already in the platform's shape: internal
// entity references replaced by their content, white-space-only text dropped
// (unless preserved), the XML declaration kept as an "xml" processing
// instruction in front.
xmlDoc* ParseDocument(const unsigned char* data, size_t size, const ParseOptions& options,
                      ParseErrorInfo& err);

// Fills line-based details of `err` from the input: linepos and filepos in
// UTF-16 units, srcText the text of the line (at most 4096 units).
void FillErrorPosition(const unsigned char* data, size_t size, int line, int column, ParseErrorInfo& err);

// The input decoded for diagnostics: UTF-16 by byte-order mark or by its
// first characters, otherwise UTF-8.
std::u16string DecodeForDiagnostics(const unsigned char* data, size_t size, size_t maxUnits);

// The pseudo-attributes of the input's XML declaration ("version=..."), or
// empty when the input has none.
std::string FindXmlDeclaration(const unsigned char* data, size_t size);

// A path as the XML calls take it (Windows form, or an absolute host path)
// as a host path; empty for relative paths and for anything that names a
// network resource.
std::string XmlHostPath(const std::u16string& path);

// Whole file, at most kMaxInputBytes. False when it cannot be read; denied
// when the caller may not read it (the file stand-in's check).
bool ReadWholeFile(const std::string& hostPath, std::string& out, bool& tooLarge, bool& denied);

}  // namespace platxml
