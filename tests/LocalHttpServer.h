// A small HTTP server inside the test process, on 127.0.0.1 and a port of the system's
// choosing: each path answers as the test sets it up (a body, a redirect, a flood, a stall).
// Every connection ends by itself, when the client hangs up, or when the server stops, which
// the destructor does.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
  public:
    // Writes the answer; returns when done or when the server stops.
    using Handler = std::function<void(int socket, const std::atomic<bool>& stopping)>;

    // Port 0 lets the system pick a free port, which getsockname then reads back for Url. The
    // socket listens before the accepting thread starts, so a client may connect as soon as the
    // constructor returns and waits in the queue until accepted.
    LocalHttpServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(listen_, 16);
        accepter_ = std::thread([this] { Accept(); });
    }
    // The order matters: the flag ends the loops, then the accepter is joined first because it
    // alone adds to connections_, so the vector no longer changes while it is walked. A connection
    // still waiting for its request can hold this up for about two seconds, the length of its
    // poll.
    ~LocalHttpServer() {
        stopping_ = true;
        accepter_.join();
        for (std::thread& t : connections_) t.join();
        ::close(listen_);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void Route(const std::string& path, Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(handler);
    }
    void Body(const std::string& path, std::string body, std::string type = "application/json") {
        Route(path, [body = std::move(body), type](int s, const std::atomic<bool>&) {
            Send(s, "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        });
    }
    void Redirect(const std::string& path, const std::string& location) {
        Route(path, [location](int s, const std::atomic<bool>&) {
            Send(s, "HTTP/1.1 302 Found\r\nLocation: " + location +
                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        });
    }
    // Claims a body of that many bytes and sends it as long as the client takes it.
    void Flood(const std::string& path, size_t bytes) {
        Route(path, [this, path, bytes](int s, const std::atomic<bool>& stopping) {
            if (!Send(s, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes) +
                             "\r\nConnection: close\r\n\r\n"))
                return HungUp(path);
            const std::string chunk(64 * 1024, '[');
            for (size_t sent = 0; sent < bytes && !stopping; sent += chunk.size())
                if (!Send(s, chunk)) return HungUp(path);
        });
    }
    // Answers the headers, then a byte now and then, until the client hangs up or the server
    // stops.
    void Stall(const std::string& path) {
        Route(path, [this, path](int s, const std::atomic<bool>& stopping) {
            if (!Send(s, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n{")) return HungUp(path);
            while (!stopping) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (!Send(s, " ")) return HungUp(path);
            }
        });
    }
    int requests(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = counts_.find(path);
        return it == counts_.end() ? 0 : it->second;
    }
    // Whether a client hung up on a flood or a stall before it was over. The server learns
    // it at its next send after the close: this looks up to `looks` times, 10 ms apart.
    bool hungUp(const std::string& path, int looks = 200) const {
        for (int look = 0; look < looks; ++look) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (hungUp_.count(path)) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static bool Send(int s, const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            // send may take only part of the data, hence the loop from done. MSG_NOSIGNAL turns a
            // closed connection into an error return instead of a SIGPIPE that would end the test
            // process.
            const ssize_t n = ::send(s, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }

  private:
    void HungUp(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        hungUp_.insert(path);
    }
    void Accept() {
        while (!stopping_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int s = ::accept(listen_, nullptr, nullptr);
            if (s < 0) continue;
            connections_.emplace_back([this, s] { Serve(s); });
        }
    }
    void Serve(int s) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p{s, POLLIN, 0};
            if (stopping_ || ::poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, size_t(n));
        }
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++counts_[path];
            if (auto it = routes_.find(path); it != routes_.end()) handler = it->second;
        }
        if (handler)
            handler(s, stopping_);
        else
            Send(s, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        ::close(s);
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread accepter_;
    std::vector<std::thread> connections_;
    mutable std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    std::map<std::string, int> counts_;
    std::set<std::string> hungUp_;
};
