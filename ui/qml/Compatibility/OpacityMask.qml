import Qt5Compat.GraphicalEffects as Effects

// The kit reaches Qt's graphical effects only through this module, so moving off the Qt 5
// compatibility layer later touches these files alone.
Effects.OpacityMask {}
