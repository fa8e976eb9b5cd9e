#pragma once
// The answer to an HttpRequest, made on the engine thread and handed to its callback.
#include <string>
#include <vector>

#include "engine/HttpRequest.h"

namespace engine {

class HttpResponse : public Ref {
  public:
    // Holds a reference to request.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return m_request; }
    // The transfer completed and the server answered with a 2xx status.
    bool isSucceed() const { return m_succeed; }
    // The HTTP status; 0 when no answer came (refused, timed out, cancelled).
    long getResponseCode() const { return m_code; }
    std::vector<char>* getResponseData() { return &m_body; }
    std::vector<char>* getResponseHeader() { return &m_header; }
    // Why the transfer failed; empty when it did not.
    const char* getErrorBuffer() const { return m_error.c_str(); }

    void setSucceed(bool value) { m_succeed = value; }
    void setResponseCode(long code) { m_code = code; }
    void setResponseData(std::vector<char> body) { m_body = std::move(body); }
    void setResponseHeader(std::vector<char> header) { m_header = std::move(header); }
    void setErrorBuffer(const std::string& error) { m_error = error; }

  private:
    HttpRequest* m_request;
    bool m_succeed = false;
    long m_code = 0;
    std::vector<char> m_body;
    std::vector<char> m_header;
    std::string m_error;
};

}  // namespace engine
