#pragma once
// A second bridge whose shares go through the host activity of another of the maker's
// applications instead of the SDK class. Nothing in the game uses it.
#include <jni.h>

class XoPlatformWrapperObserver {
  public:
    virtual ~XoPlatformWrapperObserver() = default;
};

class XoPlatformWrapper {
  public:
    static constexpr const char* kActivityClass = "com/corvane/zidovaz/hall/HallActivity";

    static XoPlatformWrapper* GetInstance();
    void init(JavaVM* vm) { m_vm = vm; }
    void setVM(JavaVM* vm) { m_vm = vm; }
    JavaVM* getVm() const { return m_vm; }
    void XoSetObserver(XoPlatformWrapperObserver* observer);
    XoPlatformWrapperObserver* GetObserver() const { return m_observer; }

    void XoSendToPimWithMusic(const int& scene, unsigned char* title, unsigned char* desc,
                              unsigned char* musicUrl, unsigned char* musicDataUrl,
                              unsigned char* imgUrl);
    void XoSendToPim(const int& scene, unsigned char* title, unsigned char* desc,
                     unsigned char* url, unsigned char* imgUrl, const int& imgUrlLen);
    void XoSendToPimWithPhoto(const int& scene, unsigned char* imgFilePath);

  private:
    XoPlatformWrapper() = default;
    JavaVM* m_vm = nullptr;
    XoPlatformWrapperObserver* m_observer = nullptr;
};
