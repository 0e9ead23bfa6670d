/*
 * Gives text node implementations their base constructor and virtual destructor, out of line.
 */
#include "XmlDomText.h"

XmlDomText::XmlDomText() = default;

XmlDomText::~XmlDomText() = default;
