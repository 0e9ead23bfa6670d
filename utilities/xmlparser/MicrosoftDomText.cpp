#include "MicrosoftDomText.h"

#include "IXMLDOMCharacterData.h"

MicrosoftDomText::MicrosoftDomText() = default;

MicrosoftDomText::MicrosoftDomText(const XmlRef<IXMLDOMText>& kroText) : m_pText(kroText) {}

MicrosoftDomText::~MicrosoftDomText() = default;

IXMLDOMText* MicrosoftDomText::GetPlatformText() const { return m_pText.get(); }
