#pragma once
// The update document "UpdateGame.xml": the application's versions and download addresses,
// patch addresses, the downloadable resource pack and the rooms' heat thresholds. Parsed with
// the engine's SAX parser; the resource pack is fetched when it is newer than the resources in
// use. Process-wide, engine thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SAXParser.h"

struct UpdateInfo {
    std::string miniVersion;
    std::string currVersion;
    std::vector<std::string> mustVersions;
    // Element name -> text.
    std::map<std::string, std::string> updateUrls;
    std::map<std::string, std::string> updatePkgSizes;
    std::string mustUpdateComment;
    std::string normalUpdateComment;
    // Parallel lists: the version after "PatchURL" in the element name, and the text.
    std::vector<std::string> patchVersions;
    std::vector<std::string> patchUrls;
    std::map<std::string, std::string> patchPkgSizes;
    std::map<std::string, std::string> resUpdateVersions;
    std::map<std::string, std::string> resUpdateUrls;
    std::map<std::string, std::string> heatMinLevels;
    std::map<std::string, std::string> heatMaxLevels;
};

class CUpdateGameHelper : public engine::Ref, public engine::SAXDelegator {
  public:
    // Where the heat thresholds go at the end of "xqCommConfigInfo" (the configuration model
    // installs itself here; utilities do not reach the models).
    using HeatLevelHandler = void (*)(const std::string& heatMin, const std::string& heatMax);

    static CUpdateGameHelper* Get();
    ~CUpdateGameHelper() override;

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

    // Parses the document (a packaged name or a full path). It is trusted only when the MD5
    // stored beside it ("UpdateGame.md5" for "UpdateGame.xml") matches its bytes; otherwise
    // nothing is read and the answer is false.
    bool parseXml(const char* path);
    // The last parse's values; null before the first "MIC" element.
    UpdateInfo* getUpdateInfo() const { return m_updateInfo.get(); }
    // The package URL for this installation: "UpdateURL", or "UpdateURL" + the channel id when
    // the document has that entry.
    std::string getUpdateUrl() const;
    // The downloaded (else packaged) "Version.txt" holds a number below version's.
    bool isResNeedUpdate(const std::string& version) const;

    bool getisForceUpdate() const { return m_forceUpdate; }
    void setisForceUpdate(bool value) { m_forceUpdate = value; }
    bool getisDecidingUpdate() const { return m_decidingUpdate; }
    void setisDecidingUpdate(bool value) { m_decidingUpdate = value; }
    bool getisLoadingXmlFinished() const { return m_documentFinished; }

    static void setHeatLevelHandler(HeatLevelHandler handler);

  private:
    CUpdateGameHelper() = default;
    void onCommConfigEnd();
    void downloadResourcePack(const std::string& url);

    std::unique_ptr<UpdateInfo> m_updateInfo;
    std::string m_currentElement;
    bool m_forceUpdate = false;
    bool m_inUpdateSection = false;
    bool m_decidingUpdate = false;
    bool m_documentFinished = false;
};
