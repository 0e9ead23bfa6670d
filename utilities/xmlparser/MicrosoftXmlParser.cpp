// Parses XML bytes or a file into one platform DOM document and writes that document out again, to
// a callback or a file. Output is first built completely in a memory stream and then handed over
// without its final line end, either by the document's own save or, for readable output, by
// replaying the document as SAX events into an indenting writer. Parsing and callback output run
// in guarded regions that tidy up and turn most failures into JtkfParseException, while running
// out of memory stays a memory error. SaveXmlToFile has no such region.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::xmlparse
#include "MicrosoftXmlParser.h"

#include <new>
#include <string>
#include <typeinfo>

#include "ByteBuffer.h"
#include "ExceptionClasses.h"
#include "IMXWriter.h"
#include "ISAXXMLReader.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMParseError.h"
#include "JtkfParseException.h"
#include "LastError.h"
#include "MicrosoftDomValue.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "SimpleFile.h"
#include "XmlOutputCallback.h"
#include "XmlStream.h"
#include "_com_error.h"

namespace {

// E_NOINTERFACE gives an empty reference instead of an exception, so a parser can still be
// constructed. The lack of a document then shows at first use, when RequireDocument raises
// E_POINTER.
XmlRef<IXMLDOMDocument2> CreateParserDocument() {
  XmlRef<IXMLDOMDocument2> pDocument;
  const HRESULT hr = CreateDOMDocument(pDocument);
  if (hr == E_NOINTERFACE) return XmlRef<IXMLDOMDocument2>();
  ThrowComErrorIfFailed(hr);
  return pDocument;
}

// The pointer is borrowed, so kroDocument has to keep its document for as long as the result is
// used.
IXMLDOMDocument2* RequireDocument(const MicrosoftDomDocument& kroDocument) {
  IXMLDOMDocument2* pDocument = kroDocument.GetPlatformDocument().get();
  if (pDocument == nullptr) throw _com_error(E_POINTER);
  return pDocument;
}

// The folder of the system identifier, up to and including its last
// backslash, made absolute; empty when it names none.
CXString ExternalReferenceFolder(const CXString& krcsSystemId) {
  const int iSlash = krcsSystemId.ReverseFind(u'\\');
  if (iSlash < 0) return CXString();
  CXString csFolder = krcsSystemId.Left(iSlash + 1);
  // A folder that ToHostPath can map is returned as it stands; only the others are completed by
  // GetFullPathNameW.
  if (!plat::ToHostPath(csFolder.GetLpcwstr()).empty()) return csFolder;
  WCHAR szFull[MAX_PATH * 4];
  const DWORD cch = GetFullPathNameW(csFolder.GetLpcwstr(), MAX_PATH * 4, szFull, nullptr);
  // GetFullPathNameW returns 0 on failure and the size it needs when the buffer is too small. In
  // both cases szFull holds no usable path, so the answer is no folder.
  if (cch == 0 || cch >= MAX_PATH * 4) return CXString();
  return CXString(szFull, static_cast<int>(cch));
}

// Takes CR LF and LF CR alike, but not a single CR or LF.
bool EndsInLineEnd(const std::string& ksBytes) {
  const size_t cb = ksBytes.size();
  // The size test comes first because cb - 2 would wrap around for fewer than two bytes.
  return cb >= 2 && ((ksBytes[cb - 2] == '\r' && ksBytes[cb - 1] == '\n') ||
                     (ksBytes[cb - 2] == '\n' && ksBytes[cb - 1] == '\r'));
}

std::unique_ptr<XmlMemoryStream> CreateOutputStream() {
  X_DEBUG_MSG(DebugMessageCategories(),
              u"MicrosoftXmlParser::convertToXmlStream(): Create an IStream object that will manipulate a globally "
              u"allocated buffer of its own creation.");
  // With nothrow, a failed allocation of the stream object comes back as null, which each caller
  // tests before using the stream.
  std::unique_ptr<XmlMemoryStream> poStream(new (std::nothrow) XmlMemoryStream());
  return poStream;
}

// The whole XML in one call, without one final line end.
void DeliverOutput(const XmlMemoryStream& kroStream, XmlOutputCallback& roOutput) {
  X_DEBUG_MSG(DebugMessageCategories(),
              u"MicrosoftXmlParser::convertToXmlStream(): Get the globally allocated buffer from the IStream object");
  const std::string& ksBytes = kroStream.Bytes();
  size_t cb = ksBytes.size();
  // With no bytes the callback hears nothing at all, not even the end-of-output call.
  if (cb == 0) {
    X_DEBUG_MSG(DebugMessageCategories(), u"MicrosoftXmlParser::convertToXmlStream(): No XML was generated.");
    return;
  }
  // HandleOutput takes its length as a DWORD, so 4294967295 bytes is the limit. Without this test
  // the cast below would cut a larger size down and deliver only part of the XML.
  if (cb > 0xFFFFFFFFu) {
    X_THROW_JTKF(JtkfParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION,
                 u"The generated XML (%I64u bytes) is larger than a sink can take.", static_cast<ULONGLONG>(cb));
  }
  X_DEBUG_MSG(DebugMessageCategories(),
              u"MicrosoftXmlParser::convertToXmlStream(): There are %ld bytes of XML in the buffer. Write them to the "
              u"callback object.",
              static_cast<LONG>(cb));
  // Only the count shrinks; the stream's bytes stay as they are. The six bytes of <a/> with CR LF
  // are delivered as four. If the output were CR LF alone, HandleOutput would still be called,
  // with a length of 0.
  if (EndsInLineEnd(ksBytes)) {
    cb -= 2;
    X_DEBUG_MSG(DebugMessageCategories(),
                u"MicrosoftXmlParser::convertToXmlStream(): Removed the final two bytes of XML (CR and LF) from the "
                u"buffer. Size is now %ld.",
                static_cast<LONG>(cb));
  }
  // The pointer leads to bytes owned on this side, and the callers release the stream soon
  // afterwards, so a callback that needs the data later has to copy it.
  roOutput.HandleOutput(reinterpret_cast<const BYTE*>(ksBytes.data()), static_cast<DWORD>(cb));
  roOutput.DoProcessingAtEndOfXmlOutput();
}

}  // namespace

// The guarded regions' handlers: what an exception raised inside becomes.
// `cleanup` runs first with failures only logged. Memory that ran out
// leaves as memory, never as a document that could not be read or made.
#define MICROSOFTXMLPARSER_CATCH_(code, comText, cleanup)                                                        \
  catch (const std::bad_alloc&) {                                                                             \
    cleanup;                                                                                                  \
    throw;                                                                                                    \
  }                                                                                                           \
  catch (const ExceptionOutOfMemory&) {                                                                       \
    cleanup;                                                                                                  \
    throw;                                                                                                    \
  }                                                                                                           \
  catch (_com_error & roComError) {                                                                           \
    cleanup;                                                                                                  \
    if (roComError.Error() == E_OUTOFMEMORY) throw std::bad_alloc();                                          \
    X_THROW_JTKF(code, comText, formatCOMExceptionDisplayString(roComError).GetLpcwstr());                    \
  }                                                                                                           \
  catch (const JtkfParseException&) {                                                                         \
    cleanup;                                                                                                  \
    X_DEBUG_MSG(DebugMessageCategories(), u"Re-throwing an JtkfParseException.");                             \
    throw;                                                                                                    \
  }                                                                                                           \
  catch (const OrdanException& kroException) {                                                                \
    cleanup;                                                                                                  \
    X_THROW_JTKF(code, u"OrdanException caught. Derived type: '%S' Details:\r\n\r\n%s",                        \
                 MicrosoftDomValue::ClassName(typeid(kroException)).c_str(),                                  \
                 OrdanException::GetExceptionDescription(kroException).GetLpcwstr());                         \
  }                                                                                                           \
  catch (...) {                                                                                               \
    cleanup;                                                                                                  \
    X_THROW_JTKF(code, u"This is a non-parser exception.");                                                   \
  }

// The document is created outside any guarded region, so a failure other than E_NOINTERFACE leaves
// the constructor as _com_error and not as JtkfParseException.
MicrosoftXmlParser::MicrosoftXmlParser(const CXString& krcsSystemId, bool fValidateOnParse)
    : OrdanXmlParser(krcsSystemId, fValidateOnParse), m_oDomDocument(CreateParserDocument()) {}

MicrosoftXmlParser::~MicrosoftXmlParser() = default;

// False means only that the file does not exist. An empty file gives true although nothing was
// parsed, and malformed XML leaves as an exception from the overload below.
bool MicrosoftXmlParser::parse(const CXString& krcsFileName) {
  SimpleFile oFile(krcsFileName, SimpleFile::CEM_AS_STORED);
  if (!oFile.FileExists()) return false;
  ByteBuffer oContent;
  oFile.ReadTheFile(oContent, 0);
  // An empty buffer is passed as null, which the other overload answers by returning early.
  parse(oContent.empty() ? nullptr : oContent.data(), oContent.getDword());
  return true;
}

void MicrosoftXmlParser::parse(const BYTE* klpbXml, DWORD dwLength) {
  // Returning here leaves the document as it was, including the content of an earlier parse, and
  // raises nothing.
  if (klpbXml == nullptr || dwLength == 0) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Null buffer pointer (%s) or empty buffer (%s). Exit without parsing.",
                klpbXml == nullptr ? u"True" : u"False", dwLength == 0 ? u"True" : u"False");
    return;
  }
  // Declared ahead of the try block because the handlers, the cleanup and the check of the result
  // all need these two values after it has ended.
  CXString csExternalFolder;
  VARIANT_BOOL fParsed = VARIANT_FALSE;
  try {
    IXMLDOMDocument2* pDocument = RequireDocument(m_oDomDocument);
    const bool fValidate = doValidationOnParse();
    if (fValidate) {
      // External references resolve inside the document's own folder; the
      // current folder stays as it is.
      csExternalFolder = ExternalReferenceFolder(getSystemId());
      X_DEBUG_MSG(DebugMessageCategories(),
                  u"MicrosoftXmlParser::parse(): Read external references only inside the folder '%s'.",
                  csExternalFolder.GetLpcwstr());
      // A refused folder does not end the parse: the setting is replaced by an empty one and
      // loading goes on. Only a failure of that second call is raised. csExternalFolder keeps its
      // text, so the cleanup still runs.
      if (FAILED(pDocument->put_externalReferenceFolder(MicrosoftDomValue::ToPlatform(csExternalFolder)))) {
        X_DEBUG_MSG(DebugMessageCategories(),
                    u"MicrosoftXmlParser::parse(): Failed to use the folder %s. No external reference will be read.",
                    csExternalFolder.GetLpcwstr());
        ThrowComErrorIfFailed(pDocument->put_externalReferenceFolder(std::u16string()));
      }
    }
    X_DEBUG_MSG(DebugMessageCategories(),
                u"MicrosoftXmlParser::parse(): Call the load() method on the DOM document to parse the XML in the "
                u"IStream. Validation is %s.",
                fValidate ? u"on" : u"off");
    // Loading has to be synchronous, because fParsed is read as the final result right after
    // loadBytes. This and the two settings below must be in place before the load starts.
    ThrowComErrorIfFailed(pDocument->put_async(VARIANT_FALSE));
    ThrowComErrorIfFailed(pDocument->put_resolveExternals(fValidate ? VARIANT_TRUE : VARIANT_FALSE));
    ThrowComErrorIfFailed(pDocument->put_validateOnParse(fValidate ? VARIANT_TRUE : VARIANT_FALSE));
    // There are two separate outcomes: a failed HRESULT is raised here, while XML that could not
    // be parsed is reported through fParsed and handled after the cleanup.
    ThrowComErrorIfFailed(pDocument->loadBytes(klpbXml, dwLength, fParsed));
    X_DEBUG_MSG(DebugMessageCategories(), u"MicrosoftXmlParser::parse(): The load() method returned %s",
                fParsed != VARIANT_FALSE ? u"true" : u"false");
  }
  // The cleanup expression is evaluated inside whichever handler runs, so it happens before the
  // new exception is raised. A JtkfParseException passes through with its own code, and
  // E_OUTOFMEMORY becomes std::bad_alloc; other COM errors get the code given here.
  MICROSOFTXMLPARSER_CATCH_(JtkfParseException::XMLEXCEPTION_RAISED_DURING_PARSE,
                            u"COM Exception caught during XML parse: %s", ParseCleanup(csExternalFolder, false))

  ParseCleanup(csExternalFolder, true);

  // Raised outside the guarded region and after the cleanup, so the folder is already forgotten
  // and ERROR_REPORTED_DURING_PARSE reaches the caller unchanged. The details come from the
  // document's parse error object.
  if (fParsed == VARIANT_FALSE) {
    X_DEBUG_MSG(DebugMessageCategories::errors, u"MicrosoftXmlParser::parse(): The parse of the XML failed!");
    XmlRef<IXMLDOMParseError> pParseError = m_oDomDocument.getParseError();
    const CXString csErrorText = MicrosoftDomDocument::formatParseErrorDisplayString(pParseError.get());
    X_THROW_JTKF(JtkfParseException::ERROR_REPORTED_DURING_PARSE, u"Failure to parse the XML: %s",
                 csErrorText.GetLpcwstr());
  }
  X_DEBUG_MSG(DebugMessageCategories(),
              u"MicrosoftXmlParser::parse(): The DomDocument load() method succeeded in parsing the XML.");
}

// Takes back the external reference folder so that it does not carry over to a later load. The
// flag tells the normal path, where a failure is reported as a failed check, from the handlers,
// where it is only logged and the first exception remains the one reported.
void MicrosoftXmlParser::ParseCleanup(CXString& rcsExternalFolder, bool fReportAsFailedChecks) const {
  if (rcsExternalFolder.IsEmpty()) return;
  // This state is only reported; the folder is cleared below all the same.
  if (!doValidationOnParse()) {
    if (fReportAsFailedChecks) {
      X_UNREACHABLE(u"Validation is disabled and yet we're trying to restore the directory. We shouldn't get here.");
    } else {
      X_DEBUG_MSG(DebugMessageCategories(),
                  u"Validation is disabled and yet we're trying to restore the directory. We shouldn't get here.");
    }
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"MicrosoftXmlParser::parse(): Forgetting the external reference folder '%s'.",
              rcsExternalFolder.GetLpcwstr());
  // Read directly and not through RequireDocument, because a missing document has to count as a
  // failed cleanup here and must not raise an exception inside a handler.
  IXMLDOMDocument2* pDocument = m_oDomDocument.GetPlatformDocument().get();
  if (pDocument == nullptr || FAILED(pDocument->put_externalReferenceFolder(std::u16string()))) {
    if (fReportAsFailedChecks) {
      X_UNREACHABLE(u"Failed to forget the external reference folder %s.", rcsExternalFolder.GetLpcwstr());
    } else {
      X_DEBUG_MSG(DebugMessageCategories(), u"Failed to forget the external reference folder %s.",
                  rcsExternalFolder.GetLpcwstr());
    }
  }
  // Emptied even when the platform refused, so a second call with the same string returns at once.
  rcsExternalFolder.Empty();
}

// Wraps the parser's own platform document; nothing is parsed again or cloned here. Each call
// makes a new wrapper object.
std::unique_ptr<XmlDomDocument> MicrosoftXmlParser::getDocument() {
  return std::make_unique<MicrosoftDomDocument>(m_oDomDocument.GetPlatformDocument());
}

void MicrosoftXmlParser::convertToXmlStream(XmlOutputCallback& roOutput) {
  // The callback chooses the form. Plain output continues below with the document's save, and
  // readable output goes through the SAX writer.
  if (roOutput.ExpectingEnhancedLegibilityXml()) {
    convertToFormattedXmlStream(roOutput);
    return;
  }
  std::unique_ptr<XmlMemoryStream> poStream = CreateOutputStream();
  if (!poStream) {
    // Read before anything else, since the cleanup, logging and formatting that follow could
    // change the thread's last error.
    const DWORD dwLastError = GetLastError();
    ConvertToXmlCleanup(poStream, false);
    X_THROW(ExceptionOutOfMemory, u"Failed to create an IStream object for the generated XML. %s",
            OrdanUtilities::FormatLastErrorDisplayString(dwLastError, true).GetLpcwstr());
  }
  // Lives outside the try block because it is tested again after it. A success code other than
  // S_OK, such as S_FALSE, is not raised as a COM error but still counts as a failed save.
  HRESULT hrSave = S_OK;
  try {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"MicrosoftXmlParser::convertToXmlStream(): Call the save() method on the DOM document to convert the "
                u"DOM nodes into XML in the IStream object.");
    hrSave = RequireDocument(m_oDomDocument)->save(poStream.get());
    ThrowComErrorIfFailed(hrSave);
  }
  MICROSOFTXMLPARSER_CATCH_(JtkfParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION,
                            u"COM Exception caught during XML generation: %s", ConvertToXmlCleanup(poStream, false))

  if (hrSave != S_OK) {
    X_DEBUG_MSG(DebugMessageCategories::errors,
                u"MicrosoftXmlParser::convertToXmlStream(): The creation of the XML failed!");
    // The results of the two calls below are not tested; 0 and the empty text are what the message
    // shows if they fill in nothing.
    LONG lErrorCode = 0;
    std::u16string sReason;
    XmlRef<IXMLDOMParseError> pParseError = m_oDomDocument.getParseError();
    pParseError->get_errorCode(lErrorCode);
    pParseError->get_reason(sReason);
    // Called by hand because this exception is raised between the two guarded regions, where no
    // handler of this method would do it.
    ConvertToXmlCleanup(poStream, false);
    X_THROW_JTKF(JtkfParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION, u"XML creation Error %ld: %s",
                 lErrorCode, MicrosoftDomValue::FromPlatform(sReason).GetLpcwstr());
  }
  X_DEBUG_MSG(DebugMessageCategories(),
              u"MicrosoftXmlParser::convertToXmlStream(): The DomDocument save() method succeeded in creating the "
              u"XML.");
  // The callback's own code runs in here, so what it raises is treated like a generation failure:
  // the stream is released and most exceptions become JtkfParseException. The callback may already
  // have received the bytes by then.
  try {
    DeliverOutput(*poStream, roOutput);
  }
  MICROSOFTXMLPARSER_CATCH_(JtkfParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION,
                            u"COM Exception caught during XML generation: %s", ConvertToXmlCleanup(poStream, false))
  ConvertToXmlCleanup(poStream, true);
}

// The reader walks the DOM document and reports it as SAX events, and the writer turns those
// events into indented text in the stream. The inner block ends before delivery, so reader and
// writer are both gone when the bytes are read.
void MicrosoftXmlParser::convertToFormattedXmlStream(XmlOutputCallback& roOutput) {
  std::unique_ptr<XmlMemoryStream> poStream = CreateOutputStream();
  if (!poStream) {
    const DWORD dwLastError = GetLastError();
    ConvertToXmlCleanup(poStream, false);
    X_THROW(ExceptionOutOfMemory, u"Failed to create an IStream object for the generated XML. %s",
            OrdanUtilities::FormatLastErrorDisplayString(dwLastError, true).GetLpcwstr());
  }
  try {
    {
      // The writer writes into the stream: it goes before the stream does.
      XmlRef<IMXWriter> pWriter;
      ThrowComErrorIfFailed(CreateMXXMLWriter(pWriter));
      if (!pWriter) throw _com_error(E_POINTER);
      // Three interfaces of the same writer object. They are plain pointers without a count of
      // their own, so pWriter has to live as long as they are in use.
      ISAXContentHandler* pContentHandler = pWriter.get();
      ISAXErrorHandler* pErrorHandler = pWriter.get();
      ISAXDTDHandler* pDtdHandler = pWriter.get();

      // The settings are made before the parse because the writer produces its text while the
      // events arrive. This one keeps the XML declaration, and the next makes it say
      // standalone="yes".
      HRESULT hr = pWriter->put_omitXMLDeclaration(VARIANT_FALSE);
      if (FAILED(hr)) X_THROW_COM(hr, u"OrdanComException: ");
      hr = pWriter->put_standalone(VARIANT_TRUE);
      if (FAILED(hr)) X_THROW_COM(hr, u"OrdanComException: ");
      hr = pWriter->put_indent(VARIANT_TRUE);
      if (FAILED(hr)) X_THROW_COM(hr, u"OrdanComException: ");
      // The stream collects bytes, so the encoding decides what the callback receives as well as
      // what the declaration names.
      hr = pWriter->put_encoding(u"UTF-8");
      if (FAILED(hr)) X_THROW_COM(hr, u"Failed to set encoding to UTF-8");
      // The writer only gets the pointer; poStream remains the owner and is read once the writer
      // has been released.
      hr = pWriter->put_output(poStream.get());
      if (FAILED(hr)) X_THROW_COM(hr, u"OrdanComException: ");

      // Declared after pWriter and therefore destroyed before it, so the reader does not outlive
      // the handlers registered with it.
      XmlRef<ISAXXMLReader> pReader;
      ThrowComErrorIfFailed(CreateSAXXMLReader(pReader));
      if (!pReader) throw _com_error(E_POINTER);
      ThrowComErrorIfFailed(pReader->putContentHandler(pContentHandler));
      ThrowComErrorIfFailed(pReader->putDTDHandler(pDtdHandler));
      ThrowComErrorIfFailed(pReader->putErrorHandler(pErrorHandler));
      // Comments and the bounds of CDATA sections are reported only to a lexical handler; without
      // it they would be missing from the output. The cast selects the matching interface of the
      // writer.
      ThrowComErrorIfFailed(pReader->putProperty(u"http://xml.org/sax/properties/lexical-handler",
                                                 static_cast<ISAXLexicalHandler*>(pWriter.get())));
      // Element, attribute and entity declarations of a DTD arrive through this separate handler,
      // not through the DTD handler set above.
      ThrowComErrorIfFailed(pReader->putProperty(u"http://xml.org/sax/properties/declaration-handler",
                                                 static_cast<ISAXDeclHandler*>(pWriter.get())));
      // The source is the DOM document itself, so changes made to the tree since the parse are
      // part of the output.
      ThrowComErrorIfFailed(pReader->parse(RequireDocument(m_oDomDocument)));
    }
    // Stays inside the try block so that failures of the callback get the same treatment as in
    // convertToXmlStream.
    DeliverOutput(*poStream, roOutput);
  }
  MICROSOFTXMLPARSER_CATCH_(JtkfParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION,
                            u"COM Exception caught during XML generation: %s", ConvertToXmlCleanup(poStream, false))
  ConvertToXmlCleanup(poStream, true);
}

// Takes the caller's pointer by reference and leaves it null, so calling it again, or after a
// failed creation, does nothing.
void MicrosoftXmlParser::ConvertToXmlCleanup(std::unique_ptr<XmlMemoryStream>& rpoStream, bool fNormalPath) const {
  if (!rpoStream) return;
  X_DEBUG_MSG(DebugMessageCategories(),
              u"Releasing the IStream that was the destination for the generated XML. Frees the underlying allocated "
              u"memory, too.");
  rpoStream.reset();
}

// Saves the plain form without indentation. False means that no stream could be made or that the
// size was 0 or above 4294967295 bytes, and the file is not written then. A missing document or a
// failed save leaves as _com_error, since nothing here converts it.
bool MicrosoftXmlParser::SaveXmlToFile(const CXString& krcsFileName) {
  std::unique_ptr<XmlMemoryStream> poStream = CreateOutputStream();
  if (!poStream) return false;
  ThrowComErrorIfFailed(RequireDocument(m_oDomDocument)->save(poStream.get()));
  const std::string& ksBytes = poStream->Bytes();
  size_t cb = ksBytes.size();
  if (cb == 0 || cb > 0xFFFFFFFFu) {
    ConvertToXmlCleanup(poStream, false);
    return false;
  }
  // The same trimming as in DeliverOutput, so file and callback get the same bytes.
  if (EndsInLineEnd(ksBytes)) cb -= 2;
  const ByteBuffer oContent(reinterpret_cast<const BYTE*>(ksBytes.data()), static_cast<DWORD>(cb));
  // ksBytes must not be read below this line, because the stream it came from has been released.
  ConvertToXmlCleanup(poStream, true);
  SimpleFile(krcsFileName, SimpleFile::CEM_AS_STORED).WriteTheFile(oContent, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  return true;
}

// Builds the one-line text for a COM error. E_POINTER, for example, shows as Code=0x80004003, the
// cast to ULONG matching the unsigned hexadecimal format.
CXString MicrosoftXmlParser::formatCOMExceptionDisplayString(_com_error& roError) {
  try {
    LPCWSTR pszSource = roError.Source();
    LPCWSTR pszDescription = roError.Description();
    return OrdanUtilities::formatString(u"_com_error - Code=0x%lx. Message='%s'. Source='%s'. Description='%s'",
                                        static_cast<ULONG>(roError.Error()), roError.ErrorMessage(),
                                        pszSource != nullptr ? pszSource : u"",
                                        pszDescription != nullptr ? pszDescription : u"");
  } catch (const std::bad_alloc&) {
    // Reported in the COM form of the same condition, as MicrosoftDomValue::ToPlatform does.
    throw _com_error(E_OUTOFMEMORY);
  }
}

#undef ORDAN_FILE_CATEGORIES
