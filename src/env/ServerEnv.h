#pragma once
// The server environment: process-wide values set at start-up and switchable by the server
// chooser. Every reader reads the current value when it runs.
#include <string>

// Host name and port of the game server.
extern std::string GAME_SVR_DOMAIN;
extern unsigned short GAME_SVR_PORT;
// Zone field of every game-server package envelope.
extern int ZONEID;
// Invitation page of the share links, ending in "?".
extern std::string PIM_INVITE_URL_PATH;
// Base address, with port, of the crash-log upload service.
extern std::string LOG_REPORT_URL;
// Folder of every data file below the storage root: ".ZorOdari/" + environment + "/".
extern std::string WRITEABLE_ROOT_DIR;
// Address of the update description document.
extern std::string UPDATE_GAME_XML_URL;
// Upload endpoint of a shared record's document; "filename=" follows directly.
extern std::string H5FUPAN_JSON_UPLOAD_URL;
// Page that shows a shared record; "file=" follows directly.
extern std::string H5FUPAN_SHARE_URL;
// The same page, for the endgame-puzzle help and boast shares.
extern std::string PVE_HELP_XUANYAO_SHARE_URL;
// Base address (ending "/") of the endgame-puzzle notice pages.
extern std::string PVE_PIECES_NOTICE_URL;
// Base address of the feedback service ("/cgi-bin/addpost" follows) and of the client pages
// its referer header names.
extern std::string FEEDBACK_SVR_URL;
extern std::string FEEDBACK_REFERER_URL;
// The promoted app: its package, where its package is downloaded, its short name in the
// usage counters.
extern std::string AD_APP_PACKAGE;
extern std::string AD_APP_DOWNLOAD_URL;
extern std::string AD_APP_SHORT_NAME;
