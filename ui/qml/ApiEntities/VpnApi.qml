import QtQml
import Controller 1.0

// The VPN settings: whether the host lets them change now, and the device-wide switch.
QtObject {
    id: vpn

    property bool lockedVpnActions: false
    readonly property BoolPref deviceWidePref: BoolPref {
        key: "kurno.vpn.device_wide.enabled"
    }
    readonly property Listener lockChanges: Listener {
        eventName: "vpn.onLockVpnActionsChanged"
        eventCallback: locked => {
            if (typeof locked === "boolean")
                vpn.lockedVpnActions = locked
        }
    }

    // onAccept gets the server names and the current server's name. An answer that is not the two
    // of them is refused in one log line and changes nothing: the page keeps the servers it showed.
    // A name that is no text is left out, so the current name is looked for among the names shown.
    function getVpnServersList(onAccept) {
        SettingsApi.send("getVpnServersList", [], answer => {
            if (!Array.isArray(answer) || answer.length !== 2 || !Array.isArray(answer[0])) {
                ReplyShape.reportRefused("VPN server list", "not a list of the names and the current name")
                return
            }
            onAccept(ReplyShape.textsIn(answer[0], "VPN server list"), answer[1])
        })
    }

    function selectServer(name) {
        SettingsApi.send("onVPNServerSelected", [name])
    }
}
