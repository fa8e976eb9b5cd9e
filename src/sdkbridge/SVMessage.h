/*
 * Holds the contents of a message until they are needed in Java. Constructors only take over their
 * strings and numbers, without checking them, and getJavaObject later reads them, so one C++
 * object can build several Java objects. Callers work through the two base classes and need not
 * know which kind of body or button they hold.
 */
#pragma once
// Body and button of a second-messenger game-centre message: each builds its Java object
// (a new local reference, or null when the class or a setter is missing or threw).
#include <jni.h>

#include <string>

class SVMessageTypeInfo {
  public:
    explicit SVMessageTypeInfo(std::string mediaTagName)
        : m_mediaTagName(std::move(mediaTagName)) {}
    // The env must be that of the calling thread, as JNI requires.
    virtual jobject getJavaObject(JNIEnv* env) = 0;
    virtual ~SVMessageTypeInfo() = default;

  protected:
    // Its meaning depends on the subclass: the icon address for a link, the picture address for an
    // image or video, and unused for text.
    std::string m_mediaTagName;
};

class TypeInfoText : public SVMessageTypeInfo {
  public:
    TypeInfoText() : SVMessageTypeInfo("") {}
    jobject getJavaObject(JNIEnv* env) override;
};

class TypeInfoLink : public SVMessageTypeInfo {
  public:
    // Both parameters are strings, so swapping them compiles unnoticed: the icon comes first.
    TypeInfoLink(std::string iconUrl, std::string url)
        : SVMessageTypeInfo(std::move(iconUrl)), m_url(std::move(url)) {}
    jobject getJavaObject(JNIEnv* env) override;

  private:
    std::string m_url;
};

class TypeInfoImage : public SVMessageTypeInfo {
  public:
    // Height comes before width; the compiler cannot catch a swap.
    TypeInfoImage(std::string picUrl, int height, int width)
        : SVMessageTypeInfo(std::move(picUrl)), m_height(height), m_width(width) {}
    jobject getJavaObject(JNIEnv* env) override;

  protected:
    // Protected because TypeInfoVideo sends the size from its own getJavaObject.
    int m_height;
    int m_width;
};

class TypeInfoVideo : public TypeInfoImage {
  public:
    // The picture goes to the base class and is sent along with the media address.
    TypeInfoVideo(std::string picUrl, int height, int width, std::string mediaUrl)
        : TypeInfoImage(std::move(picUrl), height, width), m_mediaUrl(std::move(mediaUrl)) {}
    jobject getJavaObject(JNIEnv* env) override;

  private:
    std::string m_mediaUrl;
};

class SVMessageButton {
  public:
    explicit SVMessageButton(std::string name) : m_name(std::move(name)) {}
    virtual jobject getJavaObject(JNIEnv* env) = 0;
    virtual ~SVMessageButton() = default;

  protected:
    std::string m_name;
};

class ButtonApp : public SVMessageButton {
  public:
    ButtonApp(std::string name, std::string messageExt)
        : SVMessageButton(std::move(name)), m_messageExt(std::move(messageExt)) {}
    jobject getJavaObject(JNIEnv* env) override;

  private:
    std::string m_messageExt;
};

class ButtonWebview : public SVMessageButton {
  public:
    ButtonWebview(std::string name, std::string url)
        : SVMessageButton(std::move(name)), m_url(std::move(url)) {}
    jobject getJavaObject(JNIEnv* env) override;

  private:
    std::string m_url;
};

class ButtonRankView : public SVMessageButton {
  public:
    // Four strings in a row: the button's name, the title, the name of the button in the rank
    // view, and the extra text.
    ButtonRankView(std::string name, std::string title, std::string rankViewButtonName,
                   std::string messageExt)
        : SVMessageButton(std::move(name)),
          m_title(std::move(title)),
          m_rankViewButtonName(std::move(rankViewButtonName)),
          m_messageExt(std::move(messageExt)) {}
    jobject getJavaObject(JNIEnv* env) override;

  private:
    std::string m_title;
    std::string m_rankViewButtonName;
    std::string m_messageExt;
};
