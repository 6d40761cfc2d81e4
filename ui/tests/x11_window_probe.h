#pragma once
// Looks at the settings window the way a user would: finds a top-level X window by its title,
// reads pixels and takes screenshots. Uses its own X connection, never the library's.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace kurno::qt::testing {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

// "#RRGGBB", for failure messages.
std::string hex(const Rgb& colour);

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row
    Rgb at(int x, int y) const { return pixels.at(static_cast<size_t>(y * width + x)); }
};

class X11WindowProbe {
public:
    X11WindowProbe();
    ~X11WindowProbe();
    X11WindowProbe(const X11WindowProbe&) = delete;
    X11WindowProbe& operator=(const X11WindowProbe&) = delete;

    bool connected() const { return display_ != nullptr; }
    // A viewable window whose _NET_WM_NAME (or WM_NAME) is title.
    std::optional<unsigned long> findWindow(const std::string& title);
    std::optional<Screenshot> grab(unsigned long window);
    // A plain top-level window of another toolkit, as a browser's own window is; mapped and flushed.
    unsigned long createWindow(int x, int y, unsigned width, unsigned height);
    void destroyWindow(unsigned long window);
    // One pixel of the window as the X server holds it now.
    std::optional<Rgb> pixel(unsigned long window, int x, int y);
    // Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
    void requestClose(unsigned long window);
    // True while the window is mapped and viewable.
    bool viewable(unsigned long window);

private:
    std::optional<std::string> titleOf(unsigned long window);
    std::optional<unsigned long> search(unsigned long window, const std::string& title, int depth);

    ::_XDisplay* display_ = nullptr;
};

}  // namespace kurno::qt::testing
