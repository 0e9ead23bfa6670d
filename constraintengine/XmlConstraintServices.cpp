/*
 * Runs one import by creating a fresh parser for it with the model's integrator and handlers, and
 * turns an exception from the parse into a report and the result false. The path overload loads
 * the file before parsing; the buffer overload hands the buffer straight to its parser. The class
 * holds just references and keeps no state between imports, so the objects behind the references
 * must outlive it.
 */
#include "XmlConstraintServices.h"

#include "ByteBuffer.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "XmlConstraintParser.h"
#include "XmlLiteConstraintParser.h"

XmlConstraintServices::XmlConstraintServices(IConstraintsIntegratorMkII& roConstraintsIntegrator,
                                             MediaSizeRangeConditionHandler& roMediaSizeRangeConditionHandler,
                                             MediaSizeTypeConditionHandler& roMediaSizeTypeConditionHandler,
                                             TrayMediaTypeHandler& roTrayMediaTypeHandler)
    : m_roConstraintsIntegrator(roConstraintsIntegrator),
      m_roMediaSizeRangeConditionHandler(roMediaSizeRangeConditionHandler),
      m_roMediaSizeTypeConditionHandler(roMediaSizeTypeConditionHandler),
      m_roTrayMediaTypeHandler(roTrayMediaTypeHandler) {}

XmlConstraintServices::~XmlConstraintServices() = default;

bool XmlConstraintServices::ImportXmlConstraints(CXString csPath) {
  if (csPath.IsBlank()) return false;
  XmlLiteConstraintParser oParser(m_roConstraintsIntegrator, m_roMediaSizeRangeConditionHandler,
                                  m_roMediaSizeTypeConditionHandler, m_roTrayMediaTypeHandler);
  try {
    // Loading must come first, as it creates the reader the parse runs on; when it fails, && skips
    // the parse. A broken file arrives as an exception, a refused relationship as plain false.
    return oParser.LoadFile(csPath) && oParser.ParseAndAddConstraints();
  } catch (...) {
    X_ASSERT((false), u"Exception thrown parsing template file");
    return false;
  }
}

bool XmlConstraintServices::ImportXmlConstraints(const ByteBuffer& kroBuffer) {
  if (kroBuffer.getDword() == 0) return false;
  try {
    XmlConstraintParser oParser(m_roConstraintsIntegrator, m_roMediaSizeRangeConditionHandler,
                                m_roMediaSizeTypeConditionHandler, m_roTrayMediaTypeHandler,
                                XmlLiteConstraintParser::ReadThrowOnParseErrorSwitch(), CXString());
    return oParser.ParseAndAddConstraints(kroBuffer);
  } catch (...) {
    X_ASSERT((false), u"Exception thrown parsing template file");
    return false;
  }
}
