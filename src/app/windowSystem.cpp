// SPDX-License-Identifier: MIT
// A first look at the display before GLUT opens it, and what the right-button menu needs of X:
// the events GLUT reads are routed first, and the pointer and keyboard are held while a menu is
// open, as desktop menus hold them.
#include "app/windowSystem.h"

#include "app/keyboard.h"
#include "app/menuInput.h"
#include "app/mouse.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
// Xlib's interface for extensions: its macros (min, max) clash with the standard library's.
#include <X11/Xlibint.h>

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// An X button that GLUT attaches no menu to and hands to no callback the program acts on.
constexpr unsigned routedButton = 20;
// Far off every menu, whatever the screen.
constexpr int farOffPx = -(1 << 20);
// How often the buttons are looked at while the pointer is held after the menus closed.
constexpr unsigned int buttonPollMs = 10;

// Works around GLUT reading a button event on the main window from the window's corner but its
// menus from the screen's corner, and picking on any press or release over a menu: Xlib hands
// each event GLUT reads to a converter per event type first, which may change or drop it
// (XESetWireToEvent). It relies on GLUT reading its events through Xlib's queue on one
// connection, as core events; tests/e2e/test_menus.py fails first if that changes.
struct MenuRouting {
    Display* display = nullptr; // GLUT's connection
    Window mainWindow = 0;
    KeyCode escapeKey = 0; // looked up beforehand: no Xlib call may run while Xlib converts
    WireToEvent convert[LASTEvent] = {}; // Xlib's own converters, called first
    MenuInput input;
};
MenuRouting routing;

constexpr int routedTypes[] = {ButtonPress, ButtonRelease, MotionNotify, KeyPress, KeyRelease};

InputEvent inputEvent(const XEvent& event)
{
    InputEvent input;
    input.onMainWindow = event.xany.window == routing.mainWindow;
    switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
        input.kind = event.type == ButtonPress ? InputKind::press : InputKind::release;
        input.button = event.xbutton.button;
        input.rootX = event.xbutton.x_root;
        input.rootY = event.xbutton.y_root;
        input.timeMs = event.xbutton.time;
        break;
    case MotionNotify:
        input.rootX = event.xmotion.x_root;
        input.rootY = event.xmotion.y_root;
        input.timeMs = event.xmotion.time;
        break;
    default: // KeyPress, KeyRelease
        input.kind = event.type == KeyPress ? InputKind::keyPress : InputKind::keyRelease;
        input.escape = event.xkey.keycode == routing.escapeKey;
        input.rootX = event.xkey.x_root;
        input.rootY = event.xkey.y_root;
        input.timeMs = event.xkey.time;
        break;
    }
    return input;
}

// A button or key event made into a button event on the main window at (x, y). Key and button
// events share their layout up to the key code or button.
void asMainWindowButton(XEvent& event, int type, int x, int y)
{
    XButtonEvent& button = event.xbutton;
    button.type = type;
    button.window = routing.mainWindow;
    button.subwindow = None;
    button.x = x;
    button.y = y;
    button.state = 0;
    button.button = routedButton;
    button.same_screen = True;
}

// Called by Xlib with the display locked: no Xlib call on it in here.
Bool convertWireEvent(Display* display, XEvent* event, xEvent* wire)
{
    const int type = wire->u.u.type & 0x7f;
    if (!routing.convert[type](display, event, wire))
        return False;
    switch (routeMenuInput(routing.input, inputEvent(*event))) {
    case InputAction::pass:
        return True;
    case InputAction::drop:
        return False;
    case InputAction::readOnScreen:
        asMainWindowButton(*event, event->type, event->xbutton.x_root, event->xbutton.y_root);
        return True;
    case InputAction::closeMenus:
        asMainWindowButton(*event, ButtonPress, farOffPx, farOffPx);
        return True;
    }
    return True;
}

// GLUT's X key names of the held keys, with the keypad's arrows beside the arrow keys.
struct SpecialKeySyms {
    int glutKey;
    KeySym main;
    KeySym keypad;
};
constexpr SpecialKeySyms specialKeySyms[] = {
    {GLUT_KEY_UP, XK_Up, XK_KP_Up},
    {GLUT_KEY_DOWN, XK_Down, XK_KP_Down},
    {GLUT_KEY_LEFT, XK_Left, XK_KP_Left},
    {GLUT_KEY_RIGHT, XK_Right, XK_KP_Right},
};

bool keysymDown(const char (&keys)[32], KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(routing.display, keysym);
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}

// Keys released over a menu, or while the pointer was on another program, reached no callback.
void matchKeyboard()
{
    char keys[32] = {};
    XQueryKeymap(routing.display, keys);
    matchHeldKeys([&keys](bool special, int key) {
        if (!special)
            return keysymDown(keys, KeySym(key)); // a lower-case letter is its own key symbol
        for (const SpecialKeySyms& syms : specialKeySyms) {
            if (syms.glutKey == key)
                return keysymDown(keys, syms.main) || keysymDown(keys, syms.keypad);
        }
        return false;
    });
}

// GLUT selects XInput 2 pointer events on each of its windows, and a window that has them gets no
// core pointer events, which the router sees, for the same client. GLUT reads menu clicks from
// either kind; only the multi-device callbacks, which the program does not use, need the XInput 2
// kind. The menus' windows are made with their menus, so all of them exist by now.
void takeCorePointerEvents()
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(routing.display, DefaultRootWindow(routing.display), &root, &parent, &children,
                    &count))
        return;
    unsigned char noEvents[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask = {XIAllMasterDevices, int(sizeof noEvents), noEvents};
    for (unsigned int i = 0; i < count; ++i) {
        const bool ours = (children[i] & ~routing.display->resource_mask) ==
                          routing.display->resource_base; // made on GLUT's connection
        if (ours)
            XISelectEvents(routing.display, children[i], &mask, 1);
    }
    XFree(children);
}

bool buttonsHeld()
{
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    XQueryPointer(routing.display, routing.mainWindow, &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    return (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) != 0;
}

// The pointer stays held after the menus close until every button is up, so that the release of
// a press that closed them on another program reaches that program no more than the press did.
void releasePointerOnceButtonsAreUp(int)
{
    if (routing.input.menuOpen)
        return; // a menu opened meanwhile and holds the pointer itself
    if (!buttonsHeld()) {
        XUngrabPointer(routing.display, CurrentTime);
        XFlush(routing.display);
        return;
    }
    glutTimerFunc(buttonPollMs, releasePointerOnceButtonsAreUp, 0);
}

} // namespace

std::string displayProblem(const std::string& displayName)
{
    const char* const name = displayName.empty() ? nullptr : displayName.c_str();
    Display* const display = XOpenDisplay(name);
    if (display != nullptr) {
        XCloseDisplay(display);
        return {};
    }
    const std::string used = XDisplayName(name);
    if (used.empty())
        return "no X display for the window: DISPLAY is not set (or give -display NAME)";
    return "cannot open the X display \"" + used + "\" for the window";
}

void routeMenuInput()
{
    routing.display = glXGetCurrentDisplay();
    routing.mainWindow = glXGetCurrentDrawable();
    if (routing.display == nullptr || routing.mainWindow == 0)
        return;
    routing.escapeKey = XKeysymToKeycode(routing.display, XK_Escape);
    for (const int type : routedTypes)
        routing.convert[type] = XESetWireToEvent(routing.display, type, convertWireEvent);
    takeCorePointerEvents();
}

void onMenuStatus(int status, int, int)
{
    if (routing.display == nullptr)
        return;
    if (status == GLUT_MENU_IN_USE) {
        menuOpened(routing.input);
        endDrag();
        // Owner events: over the program's own windows events go where they always go; over
        // another program or the desktop they come to the main window, and so to the router.
        const unsigned int pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        XGrabPointer(routing.display, routing.mainWindow, True, pointerEvents, GrabModeAsync,
                     GrabModeAsync, None, None, CurrentTime);
        XGrabKeyboard(routing.display, routing.mainWindow, True, GrabModeAsync, GrabModeAsync,
                      CurrentTime);
    } else {
        XUngrabKeyboard(routing.display, CurrentTime);
        menuClosed(routing.input);
        matchKeyboard();
        releasePointerOnceButtonsAreUp(0);
    }
    XFlush(routing.display);
}

void onRightPressWithoutMenu()
{
    menuClosed(routing.input);
}
