#pragma once
// Key codes as the runtime's key events give them (the virtual-key numbers: 13 Enter, 37-40 the arrows)
// and its key flags (1 Shift, 2 Ctrl).
#include <Qt>

// 0 for a key that has no code.
int virtual_key(int qt_key);
unsigned key_flags(Qt::KeyboardModifiers modifiers);
