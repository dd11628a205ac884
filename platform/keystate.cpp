/*
 * Asks the X11 keyboard extension for the keyboard's indicator state; every other case answers
 * false.
 */
#include "platform/keystate.h"

#include <QGuiApplication>

#ifdef SPRACHWABE_HAVE_X11
#include <X11/XKBlib.h>
#endif

bool capsLockOn()
{
#ifdef SPRACHWABE_HAVE_X11
    // qGuiApp is null before the application exists, and the native interface is null when not
    // running on X11.
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display *display = x11->display()) {
            unsigned int state = 0;
            if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) == Success)
                return state & 0x01;
        }
    }
#endif
    return false;
}
