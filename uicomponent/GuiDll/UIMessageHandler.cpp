/*
 * Gives the message handlers their virtual destructor and an empty default dump.
 */
#include "UIMessageHandler.h"

UIMessageHandler::~UIMessageHandler() = default;

void UIMessageHandler::dump() const {}
