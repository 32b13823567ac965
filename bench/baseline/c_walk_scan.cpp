// The yardstick of bench/scan_vs_c_walk.sh: a plain C walk (C++ only in name, so that the
// project needs no C compiler) doing the least a version scan must do. Depth first below DIR,
// every file whose name ends in ".dwg" (any case) is opened and its first six bytes read; the
// paths whose bytes equal one of the version texts (any case) are printed one a line, the
// count goes to standard error.
//
//   c_walk_scan DIR VERSION...      e.g. c_walk_scan /data AC1015 AC1032
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static char** versions;
static int versionCount;
static long found;

static int wanted(const char* name) {
    size_t n = strlen(name);
    return n >= 5 && strcasecmp(name + n - 4, ".dwg") == 0;
}

static void check(const char* path) {
    char head[6];
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return;
    ssize_t got = read(fd, head, sizeof head);
    close(fd);
    if (got != (ssize_t)sizeof head)
        return;
    for (int i = 0; i < versionCount; ++i) {
        if (strncasecmp(head, versions[i], sizeof head) == 0) {
            fputs(path, stdout);
            fputc('\n', stdout);
            ++found;
            return;
        }
    }
}

static void walk(char* path, size_t len) {
    DIR* d = opendir(path);
    if (!d)
        return;
    struct dirent* e;
    while ((e = readdir(d)) != NULL) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        size_t n = strlen(name);
        if (len + 1 + n + 1 > 4096)
            continue;
        path[len] = '/';
        memcpy(path + len + 1, name, n + 1);
        int isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st;
            isDir = stat(path, &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (isDir)
            walk(path, len + 1 + n);
        else if (wanted(name))
            check(path);
        path[len] = 0;
    }
    closedir(d);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fputs("usage: c_walk_scan DIR VERSION...\n", stderr);
        return 2;
    }
    versions = argv + 2;
    versionCount = argc - 2;
    static char path[4096];
    size_t len = strlen(argv[1]);
    if (len >= sizeof path)
        return 2;
    memcpy(path, argv[1], len + 1);
    while (len > 1 && path[len - 1] == '/')
        path[--len] = 0;
    walk(path, len);
    fprintf(stderr, "%ld drawings found\n", found);
    return 0;
}
