/*
 * Gives element implementations their base constructor and virtual destructor, out of line.
 */
#include "XmlDomElement.h"

XmlDomElement::XmlDomElement() = default;

XmlDomElement::~XmlDomElement() = default;
