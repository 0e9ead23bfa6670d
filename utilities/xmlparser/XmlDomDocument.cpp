/*
 * Supplies the construction, copying and destruction that document implementations inherit; there
 * is no state to copy.
 */
#include "XmlDomDocument.h"

XmlDomDocument::XmlDomDocument() = default;

XmlDomDocument::XmlDomDocument(const XmlDomDocument&) {}

XmlDomDocument::~XmlDomDocument() = default;
