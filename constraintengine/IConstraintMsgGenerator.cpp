/*
 * Gives the message generator base its construction, copying and assignment, all of which carry
 * just one piece of state, the message type.
 */
#include "IConstraintMsgGenerator.h"

// Without a given type, a generator counts as CBR_MESSAGE.
IConstraintMsgGenerator::IConstraintMsgGenerator() : m_eConstraintMsgType(CBR_MESSAGE) {}
IConstraintMsgGenerator::IConstraintMsgGenerator(ConstraintMsgTypeEnum eConstraintMsgType)
    : m_eConstraintMsgType(eConstraintMsgType) {}
IConstraintMsgGenerator::IConstraintMsgGenerator(const IConstraintMsgGenerator& kroOther)
    : m_eConstraintMsgType(kroOther.m_eConstraintMsgType) {}
IConstraintMsgGenerator::~IConstraintMsgGenerator() = default;

IConstraintMsgGenerator& IConstraintMsgGenerator::operator=(const IConstraintMsgGenerator& kroOther) {
  if (this != &kroOther) m_eConstraintMsgType = kroOther.m_eConstraintMsgType;
  return *this;
}
