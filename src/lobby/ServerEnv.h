#pragma once
// Process-wide values of the server environment, production values from program start.
#include <string>

// Folder of every data file below the storage root: ".ZorOdari/" + environment + "/".
extern std::string WRITEABLE_ROOT_DIR;
