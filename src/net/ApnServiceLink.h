#pragma once
// The packet layer's link to the process-wide network-type service: the observer interface
// it implements, and starting and stopping the service on its behalf. Kept apart so that
// the service's own header can take its place.

class IApnObserver {
  public:
    virtual ~IApnObserver() = default;
    virtual void OnNetworkChanged(int oldKind, int newKind) = 0;
};

// Starts the process-wide service (GetApnServiceInstance()->Startup()) and adds the observer.
void ApnLinkStartup(IApnObserver* observer);
// Shuts the process-wide service down (its Shutdown(): every observer forgotten).
void ApnLinkShutdown();
