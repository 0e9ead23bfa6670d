#include "PrintSchemaXmlDocument.h"

const WCHAR PRIVATE_KEYWORDS_NS_URI[] =
    u"http://schemas.ordan.example/enterprise/print/driver/native/printSchemaPrivateKeywords/2006/11";

namespace PrintSchema {

const WCHAR FRAMEWORK_NS_URI[] = u"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
const WCHAR KEYWORDS_NS_URI[] = u"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
const WCHAR XSI_NS_URI[] = u"http://www.w3.org/2001/XMLSchema-instance";
const WCHAR XSD_NS_URI[] = u"http://www.w3.org/2001/XMLSchema";

}  // namespace PrintSchema
