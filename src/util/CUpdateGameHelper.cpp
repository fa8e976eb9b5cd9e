/*
 * Turns the update document into an UpdateInfo through parser callbacks, and acts on part of it
 * while parsing is still going on. parseXml checks the digest, then the parser calls back into
 * this object: a start tag sets the current element, text is filed under that name, and an end tag
 * clears it. The end of "xqCommConfigInfo" may start the resource pack download and hands out the
 * heat thresholds, so the entries used there must come before that tag. The getters answer from
 * the stored values afterwards.
 */
#include "util/CUpdateGameHelper.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "util/HostApp.h"
#include "util/MD5Run.h"
#include "util/Utils.h"

namespace {

CUpdateGameHelper::HeatLevelHandler g_heatLevelHandler = nullptr;

bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

std::string entry(const std::map<std::string, std::string>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? std::string() : it->second;
}

std::vector<std::string> splitAtBars(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        // Without a further bar the length is huge and substr takes the rest. "1.0|1.2" gives two
        // parts, a bar at the end adds an empty part, and an empty text gives one empty part.
        out.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

// The leading decimal number of a text (blanks skipped), 0 when there is none.
long leadingNumber(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}

std::string md5Hex(const std::vector<uint8_t>& bytes) {
    MD5_CTX ctx;
    MD5Init(&ctx);
    // MD5Update takes at most 4 GB a call; documents are far smaller (the parser's bound).
    MD5Update(&ctx, bytes.data(), static_cast<unsigned int>(bytes.size()));
    unsigned char digest[16];
    MD5Final(digest, &ctx);
    return bytesToHexString(digest, 16);
}

// The stored digest beside the document: same folder, extension ".md5".
std::string digestPathFor(const std::string& fullPath) {
    const size_t slash = fullPath.find_last_of('/');
    const size_t dot = fullPath.find_last_of('.');
    // A dot counts only after the last slash. "/data/v1.2/UpdateGame" has its dot in a folder
    // name, so ".md5" is added to the whole path.
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? fullPath.substr(0, dot)
                                 : fullPath;
    return stem + ".md5";
}

std::string trimmedLower(std::string s) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
    // base() of the reverse iterator points just past the last non-blank character, so only the
    // trailing blanks go: " 3A5F\n" ends as "3a5f".
    s.erase(std::find_if_not(s.rbegin(), s.rend(), blank).base(), s.end());
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

CUpdateGameHelper* CUpdateGameHelper::Get() {
    static CUpdateGameHelper instance;
    return &instance;
}

CUpdateGameHelper::~CUpdateGameHelper() = default;

void CUpdateGameHelper::setHeatLevelHandler(HeatLevelHandler handler) {
    g_heatLevelHandler = handler;
}

bool CUpdateGameHelper::parseXml(const char* path) {
    m_currentElement.clear();
    if (!path) return false;
    auto* files = engine::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty()) return false;
    const std::vector<uint8_t> bytes = files->getDataFromFile(full);
    // The returns before parsing leave the values of an earlier parse in place, since only a "MIC"
    // start tag replaces them.
    if (bytes.empty() || bytes.size() > engine::SAXParser::MAX_DOCUMENT_BYTES) return false;
    const std::string stored = trimmedLower(files->getStringFromFile(digestPathFor(full)));
    // An empty digest text is refused before the comparison.
    if (stored.empty() || stored != md5Hex(bytes)) return false;

    engine::SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(this);
    // Reset here because an earlier parse may have stopped inside the section, without reaching
    // its end tag.
    m_inUpdateSection = false;
    return parser.parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void CUpdateGameHelper::startElement(void*, const char* name, const char**) {
    m_currentElement = name;
    if (m_currentElement == "MIC") {
        // Starts from empty values, so nothing from an earlier document mixes in. The old object
        // is destroyed, and pointers obtained from getUpdateInfo before this become invalid.
        m_updateInfo = std::make_unique<UpdateInfo>();
    } else if (m_currentElement == "xqUpdateInfoAndroid") {
        m_inUpdateSection = true;
    }
}

void CUpdateGameHelper::textHandler(void*, const char* s, int len) {
    UpdateInfo* info = m_updateInfo.get();
    if (!info || !s || len <= 0) return;
    const std::string text(s, static_cast<size_t>(len));
    const std::string& name = m_currentElement;
    // These names count only inside "xqUpdateInfoAndroid"; the resource and heat entries further
    // down are taken anywhere after the "MIC" start tag.
    if (m_inUpdateSection) {
        if (name == "MiniVersion") {
            info->miniVersion = text;
        } else if (name == "CurrVersion") {
            info->currVersion = text;
        } else if (name == "MustVersion") {
            info->mustVersions = splitAtBars(text);
        } else if (contains(name, "UpdateURL")) {
            info->updateUrls[name] = text;
        } else if (contains(name, "UpdatePkgSize")) {
            info->updatePkgSizes[name] = text;
        } else if (contains(name, "PatchURL")) {
            // 8 is the length of "PatchURL", so "PatchURL1.2" gives version "1.2".
            const std::string version = name.substr(name.find("PatchURL") + 8);
            auto it = std::find(info->patchVersions.begin(), info->patchVersions.end(), version);
            if (it == info->patchVersions.end()) {
                info->patchVersions.push_back(version);
                info->patchUrls.push_back(text);
            } else {
                // A version seen before has its address replaced at the same index, which keeps
                // the two lists parallel.
                info->patchUrls[static_cast<size_t>(it - info->patchVersions.begin())] = text;
            }
        } else if (contains(name, "PatchPkgSize")) {
            info->patchPkgSizes[name] = text;
        } else if (name == "MustUpdateComment") {
            info->mustUpdateComment = text;
        } else if (name == "NormalUpdateComment") {
            info->normalUpdateComment = text;
        }
    }
    if (contains(name, "ResUpdateVersion")) {
        info->resUpdateVersions[name] = text;
    } else if (contains(name, "ResUpdateUrl")) {
        info->resUpdateUrls[name] = text;
    } else if (contains(name, "heatMinLevel")) {
        info->heatMinLevels[name] = text;
    } else if (contains(name, "heatMaxLevel")) {
        info->heatMaxLevels[name] = text;
    }
}

void CUpdateGameHelper::endElement(void*, const char* name) {
    const std::string ended(name);
    // Without this, the line breaks between one end tag and the next start tag would overwrite the
    // text just stored.
    if (m_currentElement == ended) m_currentElement.clear();
    if (ended == "xqUpdateInfoAndroid") {
        m_inUpdateSection = false;
    } else if (ended == "xqCommConfigInfo") {
        onCommConfigEnd();
    } else if (ended == "MIC") {
        m_documentFinished = true;
    }
}

void CUpdateGameHelper::onCommConfigEnd() {
    UpdateInfo* info = m_updateInfo.get();
    // A forced update skips both the resource pack and the heat handler.
    if (m_forceUpdate || !info) return;
    const std::string root = Utils::getWritableDir();
    // A pack already in the writable folder blocks another download, whatever its version.
    if (!Utils::isFileExist(root + "ResUpdate.zip")) {
        const std::string versionName = Utils::getVersionName();
        std::string url = entry(info->resUpdateUrls, "ResUpdateUrl" + versionName);
        std::string version = entry(info->resUpdateVersions, "ResUpdateVersion" + versionName);
        // The address and version are replaced as a pair: if either entry for this version name is
        // missing, both come from the entries without a suffix, so one pack's address is never
        // judged by another's version.
        if (url.empty() || version.empty()) {
            url = entry(info->resUpdateUrls, "ResUpdateUrl");
            version = entry(info->resUpdateVersions, "ResUpdateVersion");
        }
        if (!url.empty() && !version.empty() && isResNeedUpdate(version)) downloadResourcePack(url);
    }
    if (g_heatLevelHandler)
        g_heatLevelHandler(entry(info->heatMinLevels, "heatMinLevel"),
                           entry(info->heatMaxLevels, "heatMaxLevel"));
}

void CUpdateGameHelper::downloadResourcePack(const std::string& url) {
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setResponseCallback([](engine::HttpClient*, engine::HttpResponse* response) {
        // A failed or tiny answer writes no file, so a later parse can ask for the pack again.
        if (!response || response->getResponseCode() != 200) return;
        const std::vector<char>* body = response->getResponseData();
        if (body->size() < 4) return;
        const std::string path = Utils::getWritableDir() + "ResUpdate.zip";
        Utils::saveToFile(reinterpret_cast<const unsigned char*>(body->data()), body->size(),
                          path.c_str());
    });
    engine::HttpClient::getInstance()->send(request);
    // Gives up this method's own reference once the request has been handed to the client.
    request->release();
}

std::string CUpdateGameHelper::getUpdateUrl() const {
    if (!m_updateInfo) return "";
    const auto& urls = m_updateInfo->updateUrls;
    auto channel = urls.find("UpdateURL" + HostApp::XoGetChannelId());
    if (channel != urls.end()) return channel->second;
    // With neither a channel entry nor the general one, the result is an empty string.
    return entry(urls, "UpdateURL");
}

bool CUpdateGameHelper::isResNeedUpdate(const std::string& version) const {
    const std::string path = Utils::getResPath("Version.txt");
    const std::string current =
        path.empty() ? std::string() : engine::FileUtils::getInstance()->getStringFromFile(path);
    // A missing or empty "Version.txt" counts as 0, so a positive number is newer. 12 against 13
    // asks for the pack; equal numbers do not.
    return leadingNumber(current) < leadingNumber(version);
}
