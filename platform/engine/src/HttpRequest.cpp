/*
 * Keeps reference counts so that a request holds its target, and a response its request, until
 * destroyed or reassigned.
 */
#include "engine/HttpRequest.h"

#include "engine/HttpResponse.h"

namespace engine {

HttpRequest::~HttpRequest() {
    if (m_target) m_target->release();
}

void HttpRequest::setResponseCallback(Callback callback) {
    setTarget(nullptr);
    m_callback = std::move(callback);
}

void HttpRequest::setTarget(Ref* target) {
    if (target == m_target) return;
    // Retained before the old target is released, since that release could otherwise destroy the
    // new one.
    if (target) target->retain();
    if (m_target) m_target->release();
    m_target = target;
}

HttpResponse::HttpResponse(HttpRequest* request) : m_request(request) {
    if (m_request) m_request->retain();
}

HttpResponse::~HttpResponse() {
    if (m_request) m_request->release();
}

}  // namespace engine
