/*
 * Counts nested form-building scopes in one counter; reading is active while any scope is open.
 */
#include "FormReading.h"

namespace {

int depth = 0;

} // namespace

namespace FormReading {

bool active()
{
    return depth > 0;
}

Scope::Scope()
{
    ++depth;
}

Scope::~Scope()
{
    --depth;
}

} // namespace FormReading
