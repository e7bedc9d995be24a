#include "core/CPException.h"

CPException::CPException(int16_t code) : fCode(code), fMessage(258, 1) {}

CPException::CPException(int16_t code, int16_t list, int16_t index) : fCode(code), fMessage(list, index) {}

CPException::CPException(ConstStringPtr message) : fCode(1), fMessage(message) {}

CPException::CPException(int16_t list, int16_t index) : fCode(1), fMessage(list, index) {}

CPException::CPException(int16_t code, ConstStringPtr message) : fCode(code), fMessage(message) {}
