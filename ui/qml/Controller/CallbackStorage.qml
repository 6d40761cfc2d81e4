import QtQml

// Requests waiting for the host's reply, by callback id: the request's name, "_" and this
// storage's own counter (the counter alone for an empty name). Ids are never reused.
QtObject {
    property int uid: 0
    property var callbackMap: ({})

    function newUid() {
        return uid++
    }

    function save(callbackName, onAccept, onReject) {
        const next = newUid()
        const callbackId = callbackName ? callbackName + "_" + next : String(next)
        callbackMap[callbackId] = { "accept": onAccept, "reject": onReject }
        return callbackId
    }

    function take(callbackId) {
        const id = String(callbackId)
        if (!callbackMap.hasOwnProperty(id)) {
            console.warn("Skipping unknown callback_id " + id)
            return null
        }
        const pair = callbackMap[id]
        delete callbackMap[id]
        return pair
    }

    function run(callbackPair, success, args) {
        const callback = success ? callbackPair.accept : callbackPair.reject
        if (typeof callback === "function")
            callback.apply(null, args || [])
    }

    function resolve(callbackId, success, args) {
        const pair = take(callbackId)
        if (pair)
            run(pair, success, args)
    }
}
