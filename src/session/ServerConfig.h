#pragma once
// The game-server environment: set at start-up, switchable by the server chooser.
#include <string>

extern std::string GAME_SVR_DOMAIN;
extern unsigned short GAME_SVR_PORT;
extern int ZONEID;
