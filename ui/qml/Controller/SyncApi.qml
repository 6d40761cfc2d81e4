import QtQml

// The sync controller; its state and requests come with the sync pages.
QtObject {
}
