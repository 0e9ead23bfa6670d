/*
 * Keeps the legibility wish that a conversion reads from its sink, and gives the end-of-output
 * step an empty default, so simple sinks need not override it.
 */
#include "XmlOutputCallback.h"

XmlOutputCallback::XmlOutputCallback() : m_fEnhancedLegibility(false) {}

XmlOutputCallback::XmlOutputCallback(bool fEnhancedLegibility) : m_fEnhancedLegibility(fEnhancedLegibility) {}

XmlOutputCallback::~XmlOutputCallback() = default;

void XmlOutputCallback::DoProcessingAtEndOfXmlOutput() {}

bool XmlOutputCallback::ExpectingEnhancedLegibilityXml() const { return m_fEnhancedLegibility; }

void XmlOutputCallback::SetXmlStreamLegibility(bool fEnhancedLegibility) {
  m_fEnhancedLegibility = fEnhancedLegibility;
}
