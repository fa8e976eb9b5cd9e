#pragma once
// Stored user settings: typed values by key, kept in one file in the writable path. Changes
// reach the file on flush(), which replaces it atomically (a crash leaves the old or the new
// file, never half of one).
#include <map>
#include <mutex>
#include <string>

namespace engine {

class UserDefault {
  public:
    // Loads the file from the writable path on first use.
    static UserDefault* getInstance();
    // Forgets the loaded values without writing them; the next getInstance() reads the file again.
    static void destroyInstance();
    // The file in the writable path; "" while no writable path is set.
    static std::string getFilePath();

    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    float getFloatForKey(const char* key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const char* key, double defaultValue = 0.0) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue = "") const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void deleteValueForKey(const char* key);

    // Writes every value to a temporary file beside the store and renames it over the store.
    // A stored file that could not be read whole is first moved aside (".unreadable.N" beside
    // it) and never written over; false when that was not possible.
    bool flush();

  private:
    UserDefault() = default;
    void load();
    // With m_mutex held.
    void attachFile();
    void keepAside();
    bool lookup(const char* key, std::string& out) const;
    void store(const char* key, std::string value);

    mutable std::mutex m_mutex;
    std::mutex m_flushMutex;  // held by a flush from its reading of the values to its rename
    std::map<std::string, std::string> m_values;
    std::string m_path;
    bool m_blocked = false;  // the stored file could not be read nor moved aside
};

}  // namespace engine
