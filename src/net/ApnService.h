#pragma once
// The kind of network the device is on (0 unreachable, 1 wifi, 2 2G, 3 3G, 4 unknown), read
// from the host, and the host's notices of connectivity changes passed on to observers.
#include <set>
#include <string>

class IApnAdapterObserver {
  public:
    virtual ~IApnAdapterObserver() = default;
    virtual void OnApnChanged(int oldKind, int newKind) = 0;
    virtual void OnPingResult(bool reachable) = 0;
};

class IApnAdapter {
  public:
    virtual ~IApnAdapter() = default;
    virtual void SetObserver(IApnAdapterObserver* observer) = 0;
    virtual int GetApnType() = 0;
    virtual int GetCarrierType() = 0;
    virtual int PingRoutes(const std::string& host) = 0;
    virtual void CancelPingRoutes() = 0;
};

// The host-facing adapter. Every live adapter hears the host's connectivity notices.
class CApnAdapter : public IApnAdapter, public IApnAdapterObserver {
  public:
    CApnAdapter();
    ~CApnAdapter() override;
    CApnAdapter(const CApnAdapter&) = delete;
    CApnAdapter& operator=(const CApnAdapter&) = delete;

    void SetObserver(IApnAdapterObserver* observer) override { m_observer = observer; }
    // Kind 0-4 of the host's network value, read anew on every call.
    int GetApnType() override;
    // Carrier 0-3 of the host's network value.
    int GetCarrierType() override;
    // Checks nothing: reports reachable at once.
    int PingRoutes(const std::string& host) override;
    void CancelPingRoutes() override {}

    // Passes (last reported kind, newKind) on, then keeps newKind.
    void OnApnChanged(int oldKind, int newKind) override;
    void OnPingResult(bool reachable) override;

    static int kindOfHostValue(int value);
    static int carrierOfHostValue(int value);
    // A host notice, on the engine thread: each live adapter reads the kind and reports it.
    static void notifyConnectivityChanged();

  private:
    IApnAdapterObserver* m_observer = nullptr;
    int m_lastKind;
};

IApnAdapter* CreateApnAdapter();

class IApnObserver {
  public:
    virtual ~IApnObserver() = default;
    virtual void OnNetworkChanged(int oldKind, int newKind) = 0;
};

class IApnService {
  public:
    virtual ~IApnService() = default;
    virtual int Startup() = 0;
    virtual void Shutdown() = 0;
    virtual void AddObserver(IApnObserver* observer) = 0;
    virtual void RemoveObserver(IApnObserver* observer) = 0;
    virtual int GetApnType() = 0;
    virtual std::string GetApnTypeStr() = 0;
    virtual int GetCarrierType() = 0;
    virtual std::string GetCarrierTypeStr() = 0;
    virtual bool IsReachable() = 0;
};

class CApnService : public IApnService, public IApnAdapterObserver {
  public:
    CApnService() = default;
    ~CApnService() override;
    CApnService(const CApnService&) = delete;
    CApnService& operator=(const CApnService&) = delete;

    // Once per instance: makes the adapter, reads the kind, pings the game server. Returns 1.
    int Startup() override;
    // Forgets every observer and destroys the adapter.
    void Shutdown() override;
    void AddObserver(IApnObserver* observer) override;
    void RemoveObserver(IApnObserver* observer) override;
    int GetApnType() override;
    std::string GetApnTypeStr() override;
    int GetCarrierType() override;
    std::string GetCarrierTypeStr() override;
    bool IsReachable() override { return m_reachable; }

    // Startup (once) and the current kind.
    int GetCurrentApnType();

    void OnApnChanged(int oldKind, int newKind) override;
    void OnPingResult(bool reachable) override;

    // The host name pinged on start-up and on a change to wifi (the game server's).
    static void SetPingHost(const std::string& host);

    static const char* ApnTypeText(int kind);
    static const char* CarrierText(int carrier);

  private:
    void tellObservers(int oldKind, int newKind);

    IApnAdapter* m_adapter = nullptr;     // owned
    std::set<IApnObserver*> m_observers;  // not owned
    int m_previousKind = 4;
    int m_currentKind = 4;
    bool m_reachable = false;
    bool m_started = false;
    bool m_notifyOnPing = false;
};

// The process-wide service, made on first use.
CApnService* GetApnServiceInstance();
