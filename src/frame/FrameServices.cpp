/*
 * Holds one process-wide pointer to the installed services, backed by a static object whose calls
 * do nothing.
 */
#include "frame/FrameServices.h"

namespace {
FrameServices g_defaults;
FrameServices* g_installed = nullptr;
}  // namespace

FrameServices* FrameServices::get() {
    return g_installed ? g_installed : &g_defaults;
}

void FrameServices::install(FrameServices* services) {
    g_installed = services;
}
