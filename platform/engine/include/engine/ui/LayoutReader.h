#pragma once
// Builds a widget tree from a layout file of our JSON layout format (see resources/README.md).
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class LayoutReader {
  public:
    // The tree of the layout file (autoreleased), or null with a log line when the file is
    // missing or malformed. Relative names are looked up through FileUtils.
    static Widget* widgetFromJsonFile(const std::string& file);
    static Widget* widgetFromJsonString(const std::string& json);
    // Why the last load failed ("<file>: <reason>"); empty after a load that worked.
    static const std::string& getLastError();
};

}  // namespace engine::ui
