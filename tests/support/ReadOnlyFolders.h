#pragma once

// Runs a piece of a test in a child process that sees some folders read-only: a user and
// mount namespace of its own, with each folder bound over itself read-only. Unlike a
// permission change this holds for the administrator too, so the tests run as root as well.

#include <fcntl.h>
#include <functional>
#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune::test {

struct ReadOnlyRun {
    bool ran = false; ///< false: the system gives no namespaces; `said` tells why
    bool passed = false;
    QByteArray said; ///< what the child wrote: its failures, or why it could not run
};

/// `body` runs in the child with `folders` read-only; it returns its failures in words,
/// empty when it saw what it expected.
inline ReadOnlyRun runWithReadOnlyFolders(const QStringList& folders,
                                          const std::function<QByteArray()>& body) {
    int pipeFd[2];
    if (::pipe(pipeFd) != 0)
        return {false, false, "no pipe"};
    const pid_t child = ::fork();
    if (child < 0)
        return {false, false, "no fork"};
    if (child == 0) {
        ::close(pipeFd[0]);
        ::alarm(120); // a child stuck in a test never holds the run up
        auto answer = [&](const QByteArray& text, int code) {
            (void)!::write(pipeFd[1], text.constData(), size_t(text.size()));
            ::_exit(code);
        };
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            answer("no namespaces", 2);
        auto put = [](const char* file, const QByteArray& text) {
            const int fd = ::open(file, O_WRONLY);
            const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
            if (fd >= 0)
                ::close(fd);
            return ok;
        };
        put("/proc/self/setgroups", "deny");
        if (!put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            answer("no id map", 2);
        for (const QString& folder : folders) {
            const QByteArray f = QFile::encodeName(folder);
            if (::mount(f.constData(), f.constData(), nullptr, MS_BIND, nullptr) != 0 ||
                ::mount(nullptr, f.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                answer("no read-only bind of " + f, 2);
        }
        const QByteArray failures = body();
        answer(failures, failures.isEmpty() ? 0 : 1);
    }
    ::close(pipeFd[1]);
    ReadOnlyRun run;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFd[0], buffer, sizeof buffer)) > 0;)
        run.said.append(buffer, n);
    ::close(pipeFd[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        run.ran = true;
        run.said += " (the child did not end normally)";
        return run;
    }
    run.ran = WEXITSTATUS(status) != 2;
    run.passed = WEXITSTATUS(status) == 0;
    return run;
}

} // namespace kestrune::test
