/*
 * A watcher thread sleeps until the deadline or until the destructor sets m_done; at the deadline
 * it sets m_closed and closes the connection, ignoring UNO exceptions.
 */
#include "automation/office/libreoffice/ConnectionDeadline.h"

#include <chrono>

namespace qv::office::lo {

ConnectionDeadline::ConnectionDeadline(
    com::sun::star::uno::Reference<com::sun::star::connection::XConnection> connection, QDeadlineTimer deadline)
    : m_connection(std::move(connection)) {
    // With no connection or a forever deadline no thread starts, and Closed stays false.
    if (!m_connection.is() || deadline.isForever())
        return;
    const auto at = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline.remainingTime());
    m_watch = std::thread([this, at] {
        {
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_until(lock, at, [this] { return m_done; }))
                return;
        }
        m_closed.store(true);
        try {
            m_connection->close();
        } catch (const com::sun::star::uno::Exception&) {
        }
    });
}

ConnectionDeadline::~ConnectionDeadline() {
    {
        // Set under the mutex so the watcher's predicate cannot miss it; the join keeps the thread
        // from outliving the members.
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_all();
    if (m_watch.joinable())
        m_watch.join();
}

} // namespace qv::office::lo
