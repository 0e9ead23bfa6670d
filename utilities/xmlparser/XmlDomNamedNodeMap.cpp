/*
 * Gives attribute map implementations their base constructor and virtual destructor, out of line.
 */
#include "XmlDomNamedNodeMap.h"

XmlDomNamedNodeMap::XmlDomNamedNodeMap() = default;

XmlDomNamedNodeMap::~XmlDomNamedNodeMap() = default;
