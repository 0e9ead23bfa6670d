#pragma once
// The name spaces of Print Schema tickets and capabilities, one list for
// every part of the system that reads or writes them.

namespace printschema {

inline constexpr char16_t kszFrameworkUri[] =
    u"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
inline constexpr char16_t kszKeywordsUri[] =
    u"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
inline constexpr char16_t kszXsiUri[] = u"http://www.w3.org/2001/XMLSchema-instance";
inline constexpr char16_t kszXsdUri[] = u"http://www.w3.org/2001/XMLSchema";
// The name space of xmlns attributes themselves.
inline constexpr char16_t kszXmlnsUri[] = u"http://www.w3.org/2000/xmlns/";

}  // namespace printschema
