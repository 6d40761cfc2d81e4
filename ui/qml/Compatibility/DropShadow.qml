import Qt5Compat.GraphicalEffects as Effects

// The kit reaches Qt's graphical effects only through this module, so moving off the Qt 5
// compatibility layer later touches these files alone.
//
// The kit's shadows fall behind plain cards that change only when resized or re-themed, so the
// blurred shadow is kept in a texture of its own and blurred again only then, rather than on
// every frame the window draws (a scrolled page redraws every card's shadow otherwise).
Effects.DropShadow {
    cached: true
}
