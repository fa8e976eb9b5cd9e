/*
 * Defines the process-wide addresses with start values on the local machine, which hold until
 * other code assigns new ones.
 */
#include "env/ServerEnv.h"

namespace {
// Start values: the local game server and its HTTP side.
const std::string kHttpBase = "http://127.0.0.1:8081";
}  // namespace

std::string GAME_SVR_DOMAIN = "127.0.0.1";
unsigned short GAME_SVR_PORT = 8080;
int ZONEID = 0;
// Joined once during static initialisation, after kHttpBase above it. Assigning one value later
// leaves the others as they are, so a server switch has to set each address it needs.
std::string PIM_INVITE_URL_PATH = kHttpBase + "/invite/index.html?";
std::string LOG_REPORT_URL = kHttpBase;
std::string WRITEABLE_ROOT_DIR = ".ZorOdari/ok/";
std::string UPDATE_GAME_XML_URL = kHttpBase + "/UpdateGame.xml";
std::string H5FUPAN_JSON_UPLOAD_URL = kHttpBase + "/cgi-bin/zorodari/uploadcgi?";
std::string H5FUPAN_SHARE_URL = kHttpBase + "/ZorOdariH5/index.html?";
std::string PVE_HELP_XUANYAO_SHARE_URL = kHttpBase + "/ZorOdariH5/index.html?";
std::string PVE_PIECES_NOTICE_URL = kHttpBase + "/notice/";
std::string FEEDBACK_SVR_URL = kHttpBase;
std::string FEEDBACK_REFERER_URL = kHttpBase + "/client";
std::string AD_APP_PACKAGE = "com.corvane.zidovaz.banqi";
std::string AD_APP_DOWNLOAD_URL = kHttpBase + "/apk/banqi.apk";
std::string AD_APP_SHORT_NAME = "Banqi";
