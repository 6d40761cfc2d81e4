import QtQml

// The profile controller; its state and requests come with the profile pages.
QtObject {
    property bool isLoggedIn: false
}
