#pragma once

// Runs a piece of a test in a child process held to the permission bits like any user. Root
// reads and writes past every bit, so as root the child gives the test's folders to nobody and
// becomes nobody first: an unreadable or unwritable file then is one for the child too. Unlike
// a namespace this needs nothing of the system beyond root's own rights, so it holds in a
// container as well.

#include <functional>
#include <grp.h>
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune::test {

constexpr uid_t kNobody = 65534;

struct UnprivilegedRun {
    bool ran = false; ///< false: the child could not give up root's rights or did not end; see `said`
    QByteArray said;  ///< what `body` returned
    QString saw() const { return QString::fromUtf8(said); }
};

/// Gives each of `trees` and everything below it to `uid`:`gid` (links themselves, not their
/// targets). False when one could not be given.
inline bool giveTrees(const QStringList& trees, uid_t uid, gid_t gid) {
    bool all = true;
    auto give = [&](const QString& path) {
        all = ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0 && all;
    };
    for (const QString& tree : trees) {
        give(tree);
        QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            give(it.next());
    }
    return all;
}

/// Gives up root's rights for good: nobody's user, group and no other groups. Safe between
/// fork and exec (QProcess::setChildProcessModifier). True for any other user, who has none.
inline bool dropRootRights() {
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
           ::geteuid() == kNobody && ::setuid(0) != 0;
}

/// `body` runs in a child process without root's rights; for root, `trees` (which the child
/// must reach, e.g. the test's temporary folders) belong to nobody while it runs and are given
/// back afterwards. `body` returns what it saw, for the test to compare.
inline UnprivilegedRun runUnprivileged(const QStringList& trees, const std::function<QByteArray()>& body) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0 && !giveTrees(trees, kNobody, kNobody))
        return {false, "the folders could not be given to nobody"};
    int pipeFd[2];
    if (::pipe(pipeFd) != 0)
        return {false, "no pipe"};
    const pid_t child = ::fork();
    if (child < 0)
        return {false, "no fork"};
    if (child == 0) {
        ::close(pipeFd[0]);
        ::alarm(120); // a child stuck in a test never holds the run up
        auto answer = [&](const QByteArray& text, int code) {
            for (qsizetype at = 0; at < text.size();) {
                const ssize_t n = ::write(pipeFd[1], text.constData() + at, size_t(text.size() - at));
                if (n <= 0)
                    break;
                at += n;
            }
            ::_exit(code);
        };
        if (!dropRootRights())
            answer("root's rights could not be given up", 2);
        for (const QString& tree : trees)
            if (::access(QFile::encodeName(tree).constData(), R_OK | X_OK) != 0)
                answer("the child cannot reach " + QFile::encodeName(tree), 2);
        answer(body(), 0);
    }
    ::close(pipeFd[1]);
    UnprivilegedRun run;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFd[0], buffer, sizeof buffer)) > 0;)
        run.said.append(buffer, n);
    ::close(pipeFd[0]);
    int status = 0;
    const bool ended = ::waitpid(child, &status, 0) == child && WIFEXITED(status);
    run.ran = ended && WEXITSTATUS(status) == 0;
    if (!ended)
        run.said += " (the child did not end normally)";
    if (uid == 0)
        giveTrees(trees, uid, gid);
    return run;
}

} // namespace kestrune::test
