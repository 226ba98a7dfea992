/*
 * Keeps every global named in VX_CODEBASE_GLOBALS as a field of one function-local static struct,
 * created on first use. The same X-macro generates a getter and a setter for each field.
 */
#include "app/mCodeBaseGlv.h"

namespace mCodeBaseGlv {

namespace {
// Each starts empty, zero or false.
struct Globals {
#define VX_GLOBAL(Type, name) Type name{};
    VX_CODEBASE_GLOBALS(VX_GLOBAL)
#undef VX_GLOBAL
};
Globals& g() {
    static Globals globals;
    return globals;
}
} // namespace

#define VX_GLOBAL(Type, name)                       \
    Type GET##name() { return g().name; }           \
    void SET##name(Type value) { g().name = value; }
VX_CODEBASE_GLOBALS(VX_GLOBAL)
#undef VX_GLOBAL

void resetAll() { g() = Globals{}; }

} // namespace mCodeBaseGlv
