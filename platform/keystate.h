#pragma once

// Whether Caps Lock is on, as far as the windowing system tells; false where it
// cannot be asked.
bool capsLockOn();
