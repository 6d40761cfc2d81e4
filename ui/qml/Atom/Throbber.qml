import QtQuick
import DesignSystem 1.0

// The busy indicator: the throbber icon turning once a second.
TintImage {
    id: throbber

    width: 20
    height: 20
    source: Theme.icon.throbber
    color: Theme.icon.defaultFill

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        // A hidden throbber need not keep the render loop busy.
        running: throbber.visible
    }
}
