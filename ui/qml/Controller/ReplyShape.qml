pragma Singleton
import QtQml

// The host's replies are JSON, so an entry of a list it sends may be of any type. A receiver takes
// an entry only when every member it reads is there with the type it reads it as: a null entry
// would throw in the middle of its handler, and a number taken for a text could be typed back
// where the text guards an action.
//
// A shape maps each member to "text", "number", "boolean", "list" or "record", or to a test of
// its own; a "?" after the type lets the member be missing or null.
QtObject {
    function isRecord(value) {
        return value !== null && typeof value === "object" && !Array.isArray(value)
    }

    function hasType(value, type) {
        if (typeof type === "function")
            return type(value) === true
        if (type.endsWith("?")) {
            if (value === undefined || value === null)
                return true
            return hasType(value, type.slice(0, -1))
        }
        switch (type) {
        case "text": return typeof value === "string"
        case "number": return typeof value === "number" && isFinite(value)
        case "boolean": return typeof value === "boolean"
        case "list": return Array.isArray(value)
        case "record": return isRecord(value)
        }
        return false
    }

    // A text that a line shows as it comes, where a missing one shows as nothing: a null would
    // show as the word "null" and a number as its digits.
    function isShownText(value) {
        return value === undefined || typeof value === "string"
    }

    function fits(entry, shape) {
        return isRecord(entry) && Object.keys(shape).every(member => hasType(entry[member], shape[member]))
    }

    // A list of entries that each fit the shape.
    function listOf(shape) {
        return value => Array.isArray(value) && value.every(entry => fits(entry, shape))
    }

    function misfitCount(list, shape) {
        return list.filter(entry => !fits(entry, shape)).length
    }

    // One line for a reply that is not what was asked for; nothing of it is taken.
    function reportRefused(listName, why) {
        console.warn(listName + " refused: " + why)
    }

    // A reply that should be a list, as a list: one that is none gives no entries, so a page shows
    // nothing of it rather than what an earlier reply held.
    function listIn(reply, listName) {
        if (Array.isArray(reply))
            return reply
        reportRefused(listName, "not a list")
        return []
    }

    // One line for a whole reply, naming the list but none of its contents: a reply may carry what
    // the user keeps private.
    function reportLeftOut(listName, count, what) {
        if (count > 0)
            console.warn(listName + ": " + count + " " + (what || "entries") + " of the wrong shape left out")
    }

    // Each list's entries that fit the shape, in their order; what is left out of all the lists of
    // one reply is reported in one line.
    function fittingInEach(lists, shape, listName, what) {
        const kept = lists.map(list => list.filter(entry => fits(entry, shape)))
        reportLeftOut(listName, lists.reduce((sum, list, i) => sum + list.length - kept[i].length, 0), what)
        return kept
    }

    function fitting(list, shape, listName, what) {
        return fittingInEach([list], shape, listName, what)[0]
    }

    // The entries of a list that pass the test, in their order; what is left out is reported in one
    // line.
    function passing(list, test, listName, what) {
        const kept = list.filter(entry => test(entry) === true)
        reportLeftOut(listName, list.length - kept.length, what)
        return kept
    }

    // The entries of a list of texts that are texts: each shows as it comes.
    function textsIn(list, listName, what) {
        return passing(list, entry => typeof entry === "string", listName, what)
    }

    // The entries of a list reply that fit the shape; a reply that is no list gives none.
    function fittingIn(reply, shape, listName, what) {
        return Array.isArray(reply) ? fitting(reply, shape, listName, what) : listIn(reply, listName)
    }
}
