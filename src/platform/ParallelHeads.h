#pragma once

#include "platform/FileFacts.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrune {

/// The first bytes of many files of one open folder, read by the calling thread and one
/// helper together: on a walk over a whole drive nearly all the time goes to the open, read
/// and close of each file, and two threads make them side by side. POSIX only.
class ParallelHeads {
  public:
    /// At most this many bytes per file.
    static constexpr qsizetype kMaxLength = 16;

    struct Item {
        const char* name = nullptr; ///< relative to the folder
        FileHeadError error = FileHeadError::None;
        char head[kMaxLength] = {};
    };

    explicit ParallelHeads(qsizetype length) : m_length(length) {}
    ~ParallelHeads();
    ParallelHeads(const ParallelHeads&) = delete;
    ParallelHeads& operator=(const ParallelHeads&) = delete;

    /// Reads every item's head from the files of `folderFd`; returns when all are read. The
    /// helper starts at the first call with enough items to be worth a second thread.
    void read(int folderFd, std::vector<Item>& items);

    /// One file's head by open, read and close; the file is taken to be a regular one.
    static FileHeadError readOne(int folderFd, const char* name, char* buffer, qsizetype length);

  private:
    struct Job {
        int folderFd = -1;
        std::vector<Item>* items = nullptr;
        std::atomic<size_t> next{0};
    };
    void share(Job& job);
    void helperLoop();

    const qsizetype m_length;
    std::thread m_helper;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Job* m_job = nullptr;       ///< offered to the helper, under m_mutex
    bool m_helperOnJob = false; ///< the helper took the offered job and works on it
    bool m_stop = false;
};

} // namespace kestrune
