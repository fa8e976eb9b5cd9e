#pragma once
// Fetches one picture per call into the picture cache ("file" folder, named by the MD5 of the
// URL) and tells a delegate. A scene owns its loader; the request keeps the loader alive
// while it runs, so a loader goes only once its own requests have ended. The engine's shared
// HTTP client is never ended here: other screens' downloads go on. Engine thread only.
#include <cstddef>
#include <string>

#include "engine/Ref.h"
#include "util/NetDataLoaderDelegate.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class NetDataLoader : public engine::Ref {
  public:
    // A picture body larger than this fails its download (head pictures and posters are far
    // smaller), whatever the client allows other requests.
    static constexpr size_t kMaxPictureBytes = 4u << 20;

    static NetDataLoader* create();
    NetDataLoader() = default;
    ~NetDataLoader() override = default;

    // The cached picture at once when there is one (within the call), else one download.
    void load(const std::string& url, NetDataLoaderDelegate* delegate, unsigned int tag);
    // The cached picture at once when there is one, and always a fresh download after it.
    void reload(const std::string& url, NetDataLoaderDelegate* delegate, unsigned int tag);

    // The cache file of a URL: the "file" folder + the 32 hex characters of its MD5.
    static std::string getCachePath(const std::string& url);

    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

  private:
    void download(const std::string& url, NetDataLoaderDelegate* delegate, unsigned int tag);
};
