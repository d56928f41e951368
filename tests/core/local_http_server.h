#pragma once
// A static web server on 127.0.0.1 for the information windows' tests
// (python's http.server on a port the system picks), started and stopped by
// the test; used by the core and app suites.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace veltara::test_support {

class LocalServer {
public:
    explicit LocalServer(const std::filesystem::path& folder) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::freopen("/dev/null", "w", stderr);
            const std::string dir = folder.string();
            // timeout bounds the server's life even if this test dies.
            execlp("timeout", "timeout", "120", "python3", "-c",
                   "import functools,http.server,sys\n"
                   "h=functools.partial(http.server.SimpleHTTPRequestHandler,directory=sys.argv[1])\n"
                   "s=http.server.ThreadingHTTPServer(('127.0.0.1',0),h)\n"
                   "print(s.server_address[1],flush=True)\n"
                   "s.serve_forever()\n",
                   dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        // The server prints its port once it listens: no waiting by the clock.
        FILE* f = fdopen(out[0], "r");
        if (f && std::fscanf(f, "%d", &port_) != 1) port_ = 0;
        if (f) std::fclose(f);
    }
    ~LocalServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace veltara::test_support
