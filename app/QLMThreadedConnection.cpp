/*
 * Runs web requests either on worker threads, whose replies queue up under fMutex until
 * DeliverReplies hands them over, or directly on the caller's thread, which then waits. Both ways
 * test reachability first.
 */
#include "app/QLMThreadedConnection.h"

#include "platform/CPHtmlGetURL.h"
#include "platform/CPReachability.h"

namespace {
// The host of an "https://host[:port]/..." address ("[v6]" kept whole).
std::string_view HostOf(std::string_view url)
{
    const size_t start = url.find("://");
    if (start == std::string_view::npos)
        return {};
    url.remove_prefix(start + 3);
    const size_t end = url.starts_with('[') ? url.find(']') + 1 : url.find_first_of(":/?#");
    return url.substr(0, end);
}

bool CanReach(std::string_view url)
{
    const std::string_view host = HostOf(url);
    return (CPIsLoopbackHost(host) || CPIsInternetReachable()) && CPIsHostReachable(host);
}
} // namespace

QLMThreadedConnection::~QLMThreadedConnection()
{
    // Workers use this object's members, so they must end before those are destroyed.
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
        reply.ok = CanReach(url) && CPHtmlGetURL(url, reply.body, fCAFile);
        reply.done = std::move(done);
        std::lock_guard lock(fMutex);
        // Queued and counted down under one lock, so HasPending sees no gap between the two.
        fArrived.push_back(std::move(reply));
        --fRunning;
    });
}

int QLMThreadedConnection::DeliverReplies()
{
    std::deque<Reply> arrived;
    {
        std::lock_guard lock(fMutex);
        // The done functions run after the lock is released: one that calls Get would otherwise
        // block on fMutex.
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

bool QLMThreadedConnection::Fetch(const std::string& url, std::string& body)
{
    body.clear();
    return CanReach(url) && CPHtmlGetURL(url, body, fCAFile);
}

bool QLMThreadedConnection::Post(const std::string& url, std::string_view body, std::string& error)
{
    if (!CanReach(url)) {
        error = "serveur injoignable";
        return false;
    }
    return CPHtmlPostURL(url, body, error, fCAFile);
}
