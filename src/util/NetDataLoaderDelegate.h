#pragma once

// Told when a picture download has finished: the local path of the file and the caller's tag.
class NetDataLoaderDelegate {
  public:
    virtual ~NetDataLoaderDelegate() = default;
    virtual void onNetDataLoader(const char* path, unsigned int tag) = 0;
};
