/*
 * Defines the default address, port and zone as mutable globals.
 */
#include "session/ServerConfig.h"

std::string GAME_SVR_DOMAIN = "127.0.0.1";
unsigned short GAME_SVR_PORT = 8080;
int ZONEID = 0;
