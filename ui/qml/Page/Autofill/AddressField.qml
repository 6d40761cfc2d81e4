import Atom 1.0

// A field of an address format: a text field that knows the field type it fills.
DSTextInput {
    property string fieldType

    objectName: "addressField"
}
