#pragma once

#include <string>

namespace mvaddr::testing {

// A tinyproxy on 127.0.0.1 that asks for Basic authentication, run in the
// foreground with a configuration file of its own in a fresh temporary
// folder. The destructor ends the process and removes the folder.
class TinyproxyProcess {
  public:
    TinyproxyProcess(const std::string& user, const std::string& password);
    ~TinyproxyProcess();
    TinyproxyProcess(const TinyproxyProcess&) = delete;
    TinyproxyProcess& operator=(const TinyproxyProcess&) = delete;

    // True once the proxy accepts connections.
    bool IsRunning() const { return pid_ > 0; }
    // "127.0.0.1:<port>"
    std::string Address() const;

  private:
    std::string ConfigPath() const;
    bool Launch(int port);
    void End();

    std::string folder_;
    int port_ = 0;
    int pid_ = -1;
};

}  // namespace mvaddr::testing
