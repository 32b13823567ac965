#include "platform/ParallelHeads.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kestrune {

namespace {

// Below this a folder's files are read by the walk alone: waking the helper would cost more.
constexpr size_t kWorthSharing = 32;

} // namespace

ParallelHeads::~ParallelHeads() {
    if (!m_helper.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_helper.join();
}

FileHeadError ParallelHeads::readOne(int folderFd, const char* name, char* buffer, qsizetype length) {
#ifdef Q_OS_UNIX
    // No fstat for the type: should the file have become a FIFO since it was listed, the open
    // still does not wait and the read finds it short.
    const int fd = ::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return error == ENOENT || error == ENOTDIR ? FileHeadError::NotFound
               : error == EACCES || error == EPERM ? FileHeadError::Denied
                                                   : FileHeadError::Access;
    }
    const qsizetype got = readUpTo(fd, buffer, length);
    ::close(fd);
    return got < length ? FileHeadError::TooShort : FileHeadError::None;
#else
    Q_UNUSED(folderFd);
    Q_UNUSED(name);
    Q_UNUSED(buffer);
    Q_UNUSED(length);
    return FileHeadError::Access;
#endif
}

void ParallelHeads::read(int folderFd, std::vector<Item>& items) {
    Job job;
    job.folderFd = folderFd;
    job.items = &items;
    if (items.size() >= kWorthSharing && std::thread::hardware_concurrency() > 1)
        share(job);
    for (size_t i = job.next.fetch_add(1); i < items.size(); i = job.next.fetch_add(1))
        items[i].error = readOne(folderFd, items[i].name, items[i].head, m_length);
    if (!m_helper.joinable())
        return;
    std::unique_lock lock(m_mutex);
    // A helper that never got to the job leaves it; one on it finishes the file in hand.
    m_job = nullptr;
    m_done.wait(lock, [this] { return !m_helperOnJob; });
}

void ParallelHeads::share(Job& job) {
    if (!m_helper.joinable())
        m_helper = std::thread([this] { helperLoop(); });
    {
        const std::lock_guard lock(m_mutex);
        m_job = &job;
    }
    m_wake.notify_one();
}

void ParallelHeads::helperLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_job; });
        if (m_stop)
            return;
        Job& job = *m_job;
        m_job = nullptr;
        m_helperOnJob = true;
        lock.unlock();
        std::vector<Item>& items = *job.items;
        for (size_t i = job.next.fetch_add(1); i < items.size(); i = job.next.fetch_add(1))
            items[i].error = readOne(job.folderFd, items[i].name, items[i].head, m_length);
        lock.lock();
        m_helperOnJob = false;
        m_done.notify_one();
    }
}

} // namespace kestrune
