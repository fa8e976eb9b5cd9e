/*
 * Hands out the installed exits, or a default object whose factories return null.
 */
#include "table/TableExits.h"

namespace {
TableExits g_defaults;
TableExits* g_installed = nullptr;
}  // namespace

TableExits* TableExits::get() {
    return g_installed ? g_installed : &g_defaults;
}

void TableExits::install(TableExits* exits) {
    g_installed = exits;
}
