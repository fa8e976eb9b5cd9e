#include "net/ApnServiceLink.h"

// Until the network-type service is built in, there is nothing to start and no change to
// report: the observer simply never hears of one.
void ApnLinkStartup(IApnObserver*) {}
void ApnLinkShutdown() {}
