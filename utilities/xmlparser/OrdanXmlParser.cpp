/*
 * Holds the two settings fixed at construction, system identifier and validation flag, for derived
 * parsers to read.
 */
#include "OrdanXmlParser.h"

OrdanXmlParser::OrdanXmlParser(const CXString& krcsSystemId, bool fValidateOnParse)
    : m_csSystemId(krcsSystemId), m_fValidateOnParse(fValidateOnParse) {}

OrdanXmlParser::~OrdanXmlParser() = default;

CXString OrdanXmlParser::getSystemId() const { return m_csSystemId; }

bool OrdanXmlParser::doValidationOnParse() const { return m_fValidateOnParse; }
