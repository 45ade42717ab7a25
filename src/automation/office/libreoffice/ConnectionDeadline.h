#pragma once
// A connection to the office closed at a deadline. An office that took the connection and
// never answers (a hung one) holds a call on it for as long as it likes; closed under it,
// the call ends in an exception at once.
#include <com/sun/star/connection/XConnection.hpp>

#include <QDeadlineTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qv::office::lo {

class ConnectionDeadline {
public:
    // Closes `connection` at `deadline`, unless this goes first.
    ConnectionDeadline(com::sun::star::uno::Reference<com::sun::star::connection::XConnection> connection,
                       QDeadlineTimer deadline);
    ~ConnectionDeadline();
    ConnectionDeadline(const ConnectionDeadline&) = delete;
    ConnectionDeadline& operator=(const ConnectionDeadline&) = delete;

    // Whether the deadline came and the connection was closed.
    bool Closed() const { return m_closed.load(); }

private:
    com::sun::star::uno::Reference<com::sun::star::connection::XConnection> m_connection;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_closed{false};
    std::thread m_watch;
};

} // namespace qv::office::lo
