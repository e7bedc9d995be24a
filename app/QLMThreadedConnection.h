// The service's connection of the program: each request runs on a worker
// thread, and its reply waits until the main thread delivers it
// (DeliverReplies, called from the event loop), so a slow service never
// holds the start or the windows.
#pragma once

#include "app/QLMServerQuery.h"

#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QLMThreadedConnection : public QLMServerConnection {
public:
    explicit QLMThreadedConnection(std::string caFile = {}) : fCAFile(std::move(caFile)) {}
    // Waits for the requests still running; their replies are dropped.
    ~QLMThreadedConnection() override;

    void Get(const std::string& url, Done done) override;
    // On the calling thread. Every request first checks that the network
    // and the host can be reached (a service on this machine needs no
    // outside network).
    bool Fetch(const std::string& url, std::string& body) override;
    bool Post(const std::string& url, std::string_view body, std::string& error) override;
    // Calls the done functions of the replies that arrived; how many.
    int DeliverReplies();
    bool HasPending();
    // Expires with the connection: the event loop's delivery asks it first,
    // since the owner may drop the connection while events still run.
    std::weak_ptr<const void> GetLife() const { return fLife; }

private:
    struct Reply {
        Done done;
        bool ok = false;
        std::string body;
    };

    std::string fCAFile;
    std::mutex fMutex;
    std::deque<Reply> fArrived;
    std::vector<std::thread> fWorkers;
    int fRunning = 0;
    std::shared_ptr<const void> fLife = std::make_shared<int>(0);
};
