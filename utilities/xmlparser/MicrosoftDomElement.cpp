// Wraps one platform element and builds the tree by attaching text and child elements to it. Both
// appendChild overloads first check the argument's class, since they must reach the platform
// object inside it, and only then call the platform. Setting attributes and appending go through
// Element(), which raises for an empty wrapper, while isValid and getNode accept one.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::xmlparse
#include "MicrosoftDomElement.h"

#include <utility>

#include <typeinfo>

#include "IXMLDOMCharacterData.h"
#include "IXMLDOMElement.h"
#include "MicrosoftDomNode.h"
#include "MicrosoftDomText.h"
#include "MicrosoftDomValue.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "_com_error.h"

MicrosoftDomElement::MicrosoftDomElement() = default;

MicrosoftDomElement::MicrosoftDomElement(const XmlRef<IXMLDOMElement>& kroElement) : m_pElement(kroElement) {}

MicrosoftDomElement::MicrosoftDomElement(XmlRef<IXMLDOMElement>&& roElement) : m_pElement(std::move(roElement)) {}

MicrosoftDomElement::~MicrosoftDomElement() = default;

IXMLDOMElement* MicrosoftDomElement::Element() const {
  if (!m_pElement) throw _com_error(E_POINTER);
  return m_pElement.get();
}

bool MicrosoftDomElement::isValid() { return static_cast<bool>(m_pElement); }

// An empty element, or one that answers E_NOINTERFACE, gives a wrapper around no node rather than
// an exception; other failures raise _com_error.
std::unique_ptr<XmlDomNode> MicrosoftDomElement::getNode() {
  XmlRef<IXMLDOMNode> pNode;
  if (m_pElement) {
    const HRESULT hr = m_pElement->QueryInterface(pNode);
    if (hr != E_NOINTERFACE) ThrowComErrorIfFailed(hr);
  }
  return std::make_unique<MicrosoftDomNode>(std::move(pNode));
}

void MicrosoftDomElement::setAttribute(const CXString& krcsName, const CXString& krcsValue) {
  IXMLDOMElement* pElement = Element();
  ThrowComErrorIfFailed(
      pElement->setAttribute(MicrosoftDomValue::View(krcsName), MicrosoftDomValue::View(krcsValue)));
}

void MicrosoftDomElement::appendChild(XmlDomText& roText) {
  // Compares the exact dynamic type, so even a class derived from MicrosoftDomText is turned away.
  // The static_cast further down relies on this check.
  const bool fCorrectDerivedClass = typeid(roText) == typeid(MicrosoftDomText);
  if (!fCorrectDerivedClass) {
    // Held in a local so that c_str() stays valid for both messages below.
    const std::string sClass = MicrosoftDomValue::ClassName(typeid(roText));
    X_ASSERT(fCorrectDerivedClass,
             u"MicrosoftDomElement::appendChild(XmlDomText): Parameter is not the expected derived class. It is '%S'.",
             sClass.c_str());
    X_DEBUG_MSG(DebugMessageCategories(),
                u"MicrosoftDomElement::appendChild(XmlDomText): Doing nothing. Wrong derived class passed in. It is "
                u"'%S'.",
                sClass.c_str());
    return;
  }
  // Comes after the class check, so an argument of the wrong class is reported even when this
  // element is empty.
  IXMLDOMElement* pElement = Element();
  ThrowComErrorIfFailed(pElement->appendChild(static_cast<MicrosoftDomText&>(roText).GetPlatformText()));
}

std::unique_ptr<XmlDomElement> MicrosoftDomElement::appendChild(XmlDomElement& roElement) {
  // The comparison is with this object's own dynamic type, not a fixed class, so parent and child
  // must be of exactly the same class.
  const bool fCorrectDerivedClass = typeid(roElement) == typeid(*this);
  if (!fCorrectDerivedClass) {
    const std::string sClass = MicrosoftDomValue::ClassName(typeid(roElement));
    X_ASSERT(fCorrectDerivedClass,
             u"MicrosoftDomElement::appendChild(XmlDomElement): Parameter is not the expected derived class. It is "
             u"'%S'.",
             sClass.c_str());
    X_DEBUG_MSG(DebugMessageCategories(),
                u"MicrosoftDomElement::appendChild(XmlDomElement): Returning default object. Wrong derived class "
                u"passed in. It is '%S'.",
                sClass.c_str());
    // An empty wrapper instead of null lets the caller call isValid() on the result without a null
    // test.
    return std::make_unique<MicrosoftDomElement>();
  }
  IXMLDOMElement* pElement = Element();
  const XmlRef<IXMLDOMElement>& kpChild = static_cast<MicrosoftDomElement&>(roElement).m_pElement;
  // An element is appended itself, so the appended child is the argument.
  ThrowComErrorIfFailed(pElement->appendChild(kpChild.get()));
  // Copying the reference adds a count, so the argument stays usable. Both wrappers now share one
  // platform element, and an attribute set through either shows in both.
  return std::make_unique<MicrosoftDomElement>(kpChild);
}

#undef ORDAN_FILE_CATEGORIES
