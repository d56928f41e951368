#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (a free port) for the download tests.
// Each path answers in one of the ways a real server, or a broken network,
// can: a normal file, a 404, no Last-Modified, a Content-Length that differs
// from the file, a body cut off mid-way, or a body that stalls until the
// client gives up. Nothing here sleeps: a stalled answer waits on poll() for
// the client to hang up or the server to stop.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace veltara::testing {

enum class Answer {
    File,            // 200, Last-Modified, Content-Length, the body
    Missing,         // 404 without Last-Modified
    NoLastModified,  // 200 with the body but no Last-Modified
    HeadLengthLies,  // HEAD announces 10 bytes more than GET delivers (GET closes after the body)
    CutBody,         // GET announces the full length, sends half and closes
    Stall,           // GET sends the headers and half the body, then nothing
    Held,            // GET sends half the body, the rest once the test calls release()
};

struct Route {
    Answer answer = Answer::File;
    std::string body;
};

class LocalHttpServer {
public:
    LocalHttpServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (::pipe(stopPipe_) != 0) return;
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LocalHttpServer() { stop(); }

    // Stops listening and ends every connection; afterwards the port refuses.
    void stop() {
        if (stopped_.exchange(true)) return;
        release();
        if (stopPipe_[1] >= 0) {
            const char x = 'x';
            (void)!::write(stopPipe_[1], &x, 1);
        }
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (auto& w : workers) w.join();
        ::close(listen_);
        if (stopPipe_[0] >= 0) ::close(stopPipe_[0]);
        if (stopPipe_[1] >= 0) ::close(stopPipe_[1]);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void route(const std::string& path, Answer answer, std::string body = {}) {
        std::lock_guard lock(mutex_);
        routes_[path] = Route{answer, std::move(body)};
    }

    // Lets every held answer send the rest of its body.
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        releasedCv_.notify_all();
    }

    // How often "METHOD path" was asked for.
    int requests(const std::string& methodAndPath) const {
        std::lock_guard lock(mutex_);
        auto it = counts_.find(methodAndPath);
        return it == counts_.end() ? 0 : it->second;
    }

private:
    void acceptLoop() {
        for (;;) {
            pollfd fds[2] = {{listen_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) return;
            if (!(fds[0].revents & POLLIN)) continue;
            const int client = ::accept(listen_, nullptr, nullptr);
            if (client < 0) continue;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, client] {
                serve(client);
                ::close(client);
            });
        }
    }

    // Reads until the end of the request headers; false when the client or the server quit.
    bool readRequest(int fd, std::string& request) {
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || fds[1].revents) return false;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            request.append(buf, static_cast<size_t>(n));
        }
        return true;
    }

    static void sendAll(int fd, const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    // Holds the connection open until the client hangs up or the server stops.
    void waitForHangUp(int fd) {
        char buf[256];
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || fds[1].revents) return;
            if (::recv(fd, buf, sizeof buf, 0) <= 0) return;
        }
    }

    void serve(int fd) {
        // One request per connection (every answer says Connection: close).
        std::string request;
        if (!readRequest(fd, request)) return;
        const auto sp1 = request.find(' ');
        const auto sp2 = request.find(' ', sp1 + 1);
        const std::string method = request.substr(0, sp1);
        const std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
        Route r;
        bool known = false;
        {
            std::lock_guard lock(mutex_);
            ++counts_[method + " " + path];
            auto it = routes_.find(path);
            if (it != routes_.end()) {
                r = it->second;
                known = true;
            }
        }
        if (!known) r.answer = Answer::Missing;
        const bool isHead = method == "HEAD";
        const std::string date = "Last-Modified: Wed, 21 Oct 2026 07:28:00 GMT\r\n";
        const std::string closing = "Connection: close\r\n\r\n";
        auto length = [](size_t n) { return "Content-Length: " + std::to_string(n) + "\r\n"; };
        const std::string half = r.body.substr(0, r.body.size() / 2);
        switch (r.answer) {
            case Answer::Missing:
                sendAll(fd, "HTTP/1.1 404 Not Found\r\n" + length(9) + closing + (isHead ? "" : "not found"));
                return;
            case Answer::File:
                sendAll(fd, "HTTP/1.1 200 OK\r\n" + date + length(r.body.size()) + closing + (isHead ? "" : r.body));
                return;
            case Answer::NoLastModified:
                sendAll(fd, "HTTP/1.1 200 OK\r\n" + length(r.body.size()) + closing + (isHead ? "" : r.body));
                return;
            case Answer::HeadLengthLies:
                if (isHead)
                    sendAll(fd, "HTTP/1.1 200 OK\r\n" + date + length(r.body.size() + 10) + closing);
                else
                    sendAll(fd, "HTTP/1.1 200 OK\r\n" + date + closing + r.body);  // ends at close
                return;
            case Answer::CutBody:
                sendAll(fd, "HTTP/1.1 200 OK\r\n" + date + length(r.body.size()) + closing + (isHead ? "" : half));
                return;
            case Answer::Held:
                sendAll(fd, "HTTP/1.1 200 OK\r\n" + date + length(r.body.size()) + closing + (isHead ? "" : half));
                if (!isHead) {
                    std::unique_lock lock(mutex_);
                    releasedCv_.wait(lock, [this] { return released_; });
                    lock.unlock();
                    sendAll(fd, r.body.substr(half.size()));
                }
                return;
            case Answer::Stall:
                sendAll(fd, "HTTP/1.1 200 OK\r\n" + date + length(r.body.size()) + closing + (isHead ? "" : half));
                if (!isHead) waitForHangUp(fd);
                return;
        }
    }

    int listen_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::atomic<bool> stopped_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> counts_;
    std::condition_variable releasedCv_;
    bool released_ = false;
};

}  // namespace veltara::testing
