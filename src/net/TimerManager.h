#pragma once
// Timers by id, each run by a periodic timer of the host; ticks reach their handlers on the
// engine thread.
#include <map>

class ITimerEventHandler {
  public:
    virtual void OnTimer(unsigned int id) = 0;

  protected:
    ~ITimerEventHandler() = default;
};

class ITimerManager {
  public:
    // 1 when added; 0 for a null handler, or when the id was present (it is then restarted).
    virtual int AddTimer(unsigned int id, unsigned int interval, ITimerEventHandler* handler) = 0;
    virtual void DeleteTimer(unsigned int id) = 0;
    // Calls the handler of id (a handler may add or delete timers while it runs).
    virtual void OnTimerEvent(unsigned int id) = 0;
    virtual void RemoveAllTimer() = 0;
    virtual bool IsActiveTimer(unsigned int id) = 0;
    virtual ~ITimerManager() = default;
};

class CTimerManagerImpl : public ITimerManager {
  public:
    int AddTimer(unsigned int id, unsigned int interval, ITimerEventHandler* handler) override;
    void DeleteTimer(unsigned int id) override;
    void OnTimerEvent(unsigned int id) override;
    void RemoveAllTimer() override;
    bool IsActiveTimer(unsigned int id) override;

    // The host's periodic timer behind each id.
    virtual void SetSystemTimer(unsigned int id, unsigned int interval) = 0;
    virtual void KillSystemTimer(unsigned int id) = 0;

  protected:
    std::map<unsigned int, ITimerEventHandler*> m_timers;  // handlers not owned
};

// Host timers of the MTTimer class; receives the host's ticks while it lives.
class CAndroidTimerManagerImpl : public CTimerManagerImpl {
  public:
    CAndroidTimerManagerImpl();
    ~CAndroidTimerManagerImpl() override;
    CAndroidTimerManagerImpl(const CAndroidTimerManagerImpl&) = delete;
    CAndroidTimerManagerImpl& operator=(const CAndroidTimerManagerImpl&) = delete;

    void SetSystemTimer(unsigned int id, unsigned int interval) override;
    void KillSystemTimer(unsigned int id) override;

    // The manager that receives the host's ticks, or null.
    static CAndroidTimerManagerImpl* registered();

  private:
    CAndroidTimerManagerImpl* m_previous;
};

class CModuleFactory {
  public:
    // The process-wide timer manager, made on first use.
    ITimerManager* GetTimerManager();
};
