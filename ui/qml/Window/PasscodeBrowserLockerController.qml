import QtQuick

// The lock windows over the browser's own windows, one per browser window the host names. Its
// windows and their requests come with the passcode pages.
Item {
    id: controller
}
