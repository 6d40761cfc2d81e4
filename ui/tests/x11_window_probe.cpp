/*
 * Opens its own X connection when constructed, installs an error handler that ignores X errors,
 * and answers questions about other clients' windows by sending requests on that connection.
 * findWindow syncs, then walks the window tree from the root up to three levels down, matching
 * viewable windows by title through titleOf. grab and pixel read the server's current image of a
 * window and unpack each pixel into 8-bit red, green and blue. pixel, viewable, findWindow and
 * grab return nothing or false, and requestClose does nothing, when the connection did not open.
 */
#include "ui/tests/x11_window_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <memory>

namespace kurno::qt::testing {

namespace {
// The windows looked at belong to another client and may go away between two requests: a request
// about a vanished window fails instead of ending the process, as Xlib's default handler would.
int ignoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
    // Returning 0 lets the failing request report through its own return value, such as a null
    // image or a zero status, which the callers check.
    return 0;
}
}  // namespace

X11WindowProbe::X11WindowProbe() : display_(XOpenDisplay(nullptr)) {
    // XSetErrorHandler is process-wide in Xlib, so this handler covers every connection in the
    // process and stays installed after the probe is gone.
    XSetErrorHandler(&ignoreXError);
}

X11WindowProbe::~X11WindowProbe() {
    // display_ is null when XOpenDisplay failed, so only an opened connection is closed.
    if (display_) XCloseDisplay(display_);
}

unsigned long X11WindowProbe::createWindow(int x, int y, unsigned width, unsigned height) {
    const int screen = DefaultScreen(display_);
    // A child of the default screen's root, so it is top-level: border width 0, black border,
    // white background.
    const Window window = XCreateSimpleWindow(display_, RootWindow(display_, screen), x, y, width, height, 0,
                                              BlackPixel(display_, screen), WhitePixel(display_, screen));
    XMapWindow(display_, window);
    // XSync waits until the server has handled the create and map requests before the id is handed
    // out.
    XSync(display_, False);
    return window;
}

void X11WindowProbe::destroyWindow(unsigned long window) {
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

std::string hex(const Rgb& colour) {
    char text[8];
    // Eight bytes hold "#", six hex digits and the terminating zero; channels in 0..255 give two
    // digits each, so {255, 128, 0} becomes "#FF8000".
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return text;
}

std::optional<Rgb> X11WindowProbe::pixel(unsigned long window, int x, int y) {
    if (!display_) return std::nullopt;
    // A 1x1 image at (x, y) in window coordinates; null when the window is gone or the point lies
    // outside it.
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Red comes from bits 16-23, green from 8-15 and blue from 0-7, so p = 0xFF8000 gives {255,
    // 128, 0}.
    return Rgb{static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
               static_cast<int>(p & 0xff)};
}

void X11WindowProbe::requestClose(unsigned long window) {
    if (!display_) return;
    // Zero-initialised so the unused fields of the client message are zero.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // data.l[0] names the WM_PROTOCOLS protocol being invoked, here WM_DELETE_WINDOW; l[1] carries
    // the timestamp.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window; XSync returns only once the server has processed the send.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

bool X11WindowProbe::viewable(unsigned long window) {
    if (!display_) return false;
    XWindowAttributes attributes;
    // A vanished window makes XGetWindowAttributes return zero, which reads as not viewable.
    return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

std::optional<std::string> X11WindowProbe::titleOf(unsigned long window) {
    const Atom netWmName = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* value = nullptr;
    // Asks for up to 1024 32-bit units of _NET_WM_NAME as UTF8_STRING; count is then the byte
    // count, so the title keeps its exact length without relying on a terminator.
    if (XGetWindowProperty(display_, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &remaining, &value) == Success &&
        value) {
        std::string title(reinterpret_cast<char*>(value), count);
        XFree(value);
        return title;
    }
    // Falls back to the older WM_NAME for windows that set no _NET_WM_NAME.
    char* name = nullptr;
    if (XFetchName(display_, window, &name) && name) {
        std::string title(name);
        XFree(name);
        return title;
    }
    return std::nullopt;
}

std::optional<unsigned long> X11WindowProbe::search(unsigned long window, const std::string& title,
                                                    int depth) {
    // Depth-first: a viewable window with the title matches itself before any of its children are
    // looked at.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable &&
        titleOf(window) == title) {
        return window;
    }
    // findWindow passes 3, so the root and three levels below it are searched.
    if (depth == 0) return std::nullopt;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Fails for a window that vanished during the walk, and that branch is then skipped.
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<unsigned long> hit;
    // Children come in XQueryTree's stacking order, bottom first, and the loop stops at the first
    // hit.
    for (unsigned int i = 0; i < count && !hit; ++i)
        hit = search(children[i], title, depth - 1);
    if (children) XFree(children);
    return hit;
}

std::optional<unsigned long> X11WindowProbe::findWindow(const std::string& title) {
    if (!display_) return std::nullopt;
    // Makes the server handle every request sent earlier on this connection before the tree is
    // read.
    XSync(display_, False);
    return search(DefaultRootWindow(display_), title, 3);
}

std::optional<Screenshot> X11WindowProbe::grab(unsigned long window) {
    if (!display_) return std::nullopt;
    XWindowAttributes attributes;
    // The size used is the window's inside width and height, without its border.
    if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    Screenshot shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    // One entry per pixel stored row by row, so Screenshot::at finds (x, y) at y * width + x; a
    // 1200x600 window gives 720,000 entries.
    shot.pixels.reserve(static_cast<size_t>(shot.width * shot.height));
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            // One XGetPixel per pixel, unpacked the same way as in pixel().
            const unsigned long p = XGetPixel(image, x, y);
            shot.pixels.push_back(Rgb{static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                                      static_cast<int>(p & 0xff)});
        }
    }
    XDestroyImage(image);
    return shot;
}

}  // namespace kurno::qt::testing
