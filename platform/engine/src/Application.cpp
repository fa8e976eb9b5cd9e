/*
 * Keeps one process-wide pointer to the current Application, set on construction and cleared on
 * destruction only if it still points at that object.
 */
#include "engine/Application.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<Application*> g_app{nullptr};
}

Application::Application() {
    g_app.store(this, std::memory_order_release);
}

Application::~Application() {
    Application* self = this;
    g_app.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

Application* Application::getInstance() {
    return g_app.load(std::memory_order_acquire);
}

}  // namespace engine
