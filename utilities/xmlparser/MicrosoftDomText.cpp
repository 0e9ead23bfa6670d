/*
 * Holds one counted reference to a platform text node, or none, and lends it out as a raw pointer
 * that the caller must not release.
 */
#include "MicrosoftDomText.h"

#include <utility>

#include "IXMLDOMCharacterData.h"

MicrosoftDomText::MicrosoftDomText() = default;

MicrosoftDomText::MicrosoftDomText(const XmlRef<IXMLDOMText>& kroText) : m_pText(kroText) {}

MicrosoftDomText::MicrosoftDomText(XmlRef<IXMLDOMText>&& roText) : m_pText(std::move(roText)) {}

MicrosoftDomText::~MicrosoftDomText() = default;

IXMLDOMText* MicrosoftDomText::GetPlatformText() const { return m_pText.get(); }
