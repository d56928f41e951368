#pragma once
// A server written as a small python3 script, started and stopped by a test.
// The script prints its port once it listens, so the test never waits by the
// clock; "timeout" bounds the server's life even if the test dies.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace veltara::testing {

class PythonServer {
public:
    PythonServer(const char* script, const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::freopen("/dev/null", "w", stderr);
            std::vector<char*> argv{const_cast<char*>("timeout"), const_cast<char*>("120"),
                                    const_cast<char*>("python3"), const_cast<char*>("-c"), const_cast<char*>(script)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp("timeout", argv.data());
            _exit(127);
        }
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        if (f && std::fscanf(f, "%d", &port_) != 1) port_ = 0;
        if (f) std::fclose(f);
    }
    ~PythonServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    PythonServer(const PythonServer&) = delete;
    PythonServer& operator=(const PythonServer&) = delete;
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace veltara::testing
