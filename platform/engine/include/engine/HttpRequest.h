#pragma once
// One HTTP request for the engine's HTTP client. Built and handed to HttpClient::send on the
// engine thread; the client copies what it needs, so changing a sent request changes nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
  public:
    enum class Type { GET, POST, UNKNOWN };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;
    ~HttpRequest() override;

    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    // The POST body.
    void setRequestData(const char* data, size_t len) {
        m_data.assign(data ? data : "", data ? len : 0);
    }
    const std::string& getRequestData() const { return m_data; }
    size_t getRequestDataSize() const { return m_data.size(); }
    // Whole header lines, "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const char* getTag() const { return m_tag.c_str(); }
    // A body larger than this fails the request; 0 leaves the client's own bound.
    void setMaxResponseSize(size_t bytes) { m_maxBody = bytes; }
    size_t getMaxResponseSize() const { return m_maxBody; }
    // Not owned, never touched by the client.
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

    // Called on the engine thread with the answer.
    void setResponseCallback(Callback callback);
    // A member of an engine object: the object is kept alive (retained) as long as the
    // request, so the answer always finds it.
    template <class T>
    void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        setTarget(target);
        m_callback = target ? Callback([target, method](HttpClient* c, HttpResponse* r) {
            (target->*method)(c, r);
        })
                            : Callback();
    }
    const Callback& getCallback() const { return m_callback; }
    Ref* getTarget() const { return m_target; }

  private:
    void setTarget(Ref* target);

    Type m_type = Type::UNKNOWN;
    std::string m_url;
    std::string m_data;
    std::vector<std::string> m_headers;
    std::string m_tag;
    void* m_userData = nullptr;
    size_t m_maxBody = 0;
    Callback m_callback;
    Ref* m_target = nullptr;
};

}  // namespace engine
