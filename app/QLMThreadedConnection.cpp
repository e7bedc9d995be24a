#include "app/QLMThreadedConnection.h"

#include "platform/CPHtmlGetURL.h"

QLMThreadedConnection::~QLMThreadedConnection()
{
    for (std::thread& worker : fWorkers)
        if (worker.joinable())
            worker.join();
}

void QLMThreadedConnection::Get(const std::string& url, Done done)
{
    std::lock_guard lock(fMutex);
    ++fRunning;
    fWorkers.emplace_back([this, url, done = std::move(done)]() mutable {
        Reply reply;
        reply.ok = CPHtmlGetURL(url, reply.body, fCAFile);
        reply.done = std::move(done);
        std::lock_guard lock(fMutex);
        fArrived.push_back(std::move(reply));
        --fRunning;
    });
}

int QLMThreadedConnection::DeliverReplies()
{
    std::deque<Reply> arrived;
    {
        std::lock_guard lock(fMutex);
        arrived.swap(fArrived);
    }
    for (Reply& reply : arrived)
        reply.done(reply.ok, std::move(reply.body));
    return int(arrived.size());
}

bool QLMThreadedConnection::HasPending()
{
    std::lock_guard lock(fMutex);
    return fRunning > 0 || !fArrived.empty();
}
