// A stack of cursors over CPSetCursor: push shows a cursor for a while, pop
// shows again the one before it (the arrow when the stack empties).
#pragma once

#include <cstdint>

void CPPushCursor(int16_t kind);
void CPPopCursor();
