#pragma once
// Whether a form's stored composition is being built: the components of a compiled Qt Designer
// form, their properties and the links set right after them. Components hold back reactions
// that only a finished form should see while it is.

namespace FormReading {

bool active();

// Marks the building of a form for its lifetime; scopes nest.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace FormReading
