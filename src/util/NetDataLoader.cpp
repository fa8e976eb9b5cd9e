/*
 * Serves pictures from a disk cache keyed by URL and fills that cache over HTTP. load and reload
 * look the file up first; download then sends a request that carries the delegate and tag. The
 * answer comes back through LoaderCall::onResponse to onHttpRequestCompleted, which stores the
 * body and reports its path. The loader holds no per-download state, so one loader can have
 * several downloads running.
 */
#include "util/NetDataLoader.h"

#include <cstdlib>
#include <vector>

#include "engine/HttpClient.h"
#include "util/MD5Run.h"
#include "util/Utils.h"

namespace {

// What one download must remember: its loader (kept alive), its delegate (checked for life
// before it is told) and its tag.
class LoaderCall : public engine::Ref {
  public:
    // The serial is read now, while the delegate is alive. Later m_delegate may dangle, so
    // onResponse first uses it merely as a lookup key: if the delegate with serial 7 dies and one
    // with serial 8 takes its address, 7 no longer matches and the answer is dropped.
    LoaderCall(NetDataLoader* loader, NetDataLoaderDelegate* delegate)
        : m_loader(loader), m_delegate(delegate), m_serial(delegate->getDelegateSerial()) {
        m_loader->retain();
    }
    ~LoaderCall() override { m_loader->release(); }

    void onResponse(engine::HttpClient* client, engine::HttpResponse* response) {
        if (!NetDataLoaderDelegate::isAlive(m_delegate, m_serial)) return;
        m_loader->onHttpRequestCompleted(client, response);
    }

  private:
    NetDataLoader* m_loader;
    NetDataLoaderDelegate* m_delegate;
    uint64_t m_serial;
};

}  // namespace

NetDataLoader* NetDataLoader::create() {
    auto* loader = new NetDataLoader();
    loader->autorelease();
    return loader;
}

std::string NetDataLoader::getCachePath(const std::string& url) {
    char digest[33];
    MD5Run(reinterpret_cast<const unsigned char*>(url.c_str()), digest);
    return Utils::getWritableDir("file") + digest;
}

void NetDataLoader::load(const std::string& url, NetDataLoaderDelegate* delegate,
                         unsigned int tag) {
    const std::string path = getCachePath(url);
    // The check also deletes an empty file or one that is not a picture, so a damaged cache entry
    // leads to a new download instead of being reported.
    if (Utils::isFileExist(path, true)) {
        if (delegate) delegate->onNetDataLoader(path.c_str(), tag);
        return;
    }
    download(url, delegate, tag);
}

void NetDataLoader::reload(const std::string& url, NetDataLoaderDelegate* delegate,
                           unsigned int tag) {
    const std::string path = getCachePath(url);
    if (Utils::isFileExist(path, true) && delegate) delegate->onNetDataLoader(path.c_str(), tag);
    download(url, delegate, tag);
}

void NetDataLoader::download(const std::string& url, NetDataLoaderDelegate* delegate,
                             unsigned int tag) {
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setTag(std::to_string(tag));
    request->setUserData(delegate);
    request->setMaxResponseSize(kMaxPictureBytes);
    if (delegate) {
        auto* call = new LoaderCall(this, delegate);
        request->setResponseCallback(call, &LoaderCall::onResponse);
        // Drops the reference from new; the request's own hold then decides how long the call, and
        // through it the loader, lives.
        call->release();
    } else {
        // Nobody to tell: the answer finds no delegate and is dropped.
        request->setResponseCallback(this, &NetDataLoader::onHttpRequestCompleted);
    }
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(30);
    client->send(request);
    request->release();
}

void NetDataLoader::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // A failed transfer ends here without telling the delegate; an empty or unusable body is
    // reported as a null path.
    if (!response || !response->isSucceed()) return;
    engine::HttpRequest* request = response->getHttpRequest();
    if (!request) return;
    auto* delegate = static_cast<NetDataLoaderDelegate*>(request->getUserData());
    if (!delegate) return;
    const unsigned int tag =
        static_cast<unsigned int>(std::strtoul(request->getTag(), nullptr, 10));
    const std::vector<char>& body = *response->getResponseData();
    if (body.empty()) {
        delegate->onNetDataLoader(nullptr, tag);
        return;
    }
    const std::string path = getCachePath(request->getUrl());
    // Only a file that is there, and a picture, is reported by its path.
    delegate->onNetDataLoader(Utils::storePicture(body, path) ? path.c_str() : nullptr, tag);
}
