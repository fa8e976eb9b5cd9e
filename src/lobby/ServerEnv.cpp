/*
 * Defines the relative data folder; initialisers of globals in other files may run before it is
 * set.
 */
#include "lobby/ServerEnv.h"

std::string WRITEABLE_ROOT_DIR = ".ZorOdari/ok/";
