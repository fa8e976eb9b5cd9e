#include "ladder/LadderServices.h"

#include "table/TableServices.h"

namespace {

// The ladder screens of this build.
void installLadderScreens(LadderServices& s) {
    s.createGameOverPanel = [] { return TableServices::get()->createGameOverPanel(7); };
}

}  // namespace

LadderServices& LadderServices::get() {
    static LadderServices services = [] {
        LadderServices s;
        installLadderScreens(s);
        return s;
    }();
    return services;
}

void LadderServices::reset() {
    get() = LadderServices();
    installLadderScreens(get());
}
