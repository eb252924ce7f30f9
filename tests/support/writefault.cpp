// A library preloaded into a child program (LD_PRELOAD) that counts the
// calls which change files under the folders a test names, and makes one of
// them fail or kills the process at it. Everything else passes straight
// through to the C library.
//
//   CORVANTIS_FAULT_ROOTS   folders whose files are counted, separated by ':'
//   CORVANTIS_FAULT_SKIP    folders inside them that are not (':' again)
//   CORVANTIS_FAULT_KIND    write | fsync | rename | open | any
//   CORVANTIS_FAULT_AT      the number of the call of that kind that fails
//                           (1 for the first); 0 or unset: count only
//   CORVANTIS_FAULT_DO      ENOSPC | EIO | kill
//   CORVANTIS_FAULT_REPORT  a file: "fired KIND N PATH" is appended when the
//                           fault is made ("clean" after it for a sync of a
//                           file not written since its last sync), and
//                           "counts ..." at a normal exit
//
// Kinds: write is write, pwrite and writev in all their forms; fsync is
// fsync and fdatasync; rename is rename, renameat and renameat2, and link
// and linkat (which give a file written unnamed its name); open is an open
// or create for writing, mkstemp and its kin included. "any" numbers the calls of every kind in one
// sequence. Only descriptors opened under a root are watched, so /proc,
// /dev, sockets, pipes and caches elsewhere are never counted.
//
// Kept free of the C++ library and of allocation: it runs inside every file
// call of the child, before and after its own start.

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

enum kind { kwrite, kfsync, krename, kopen, kinds, kany = kinds };
const char *const kindnames[] = {"write", "fsync", "rename", "open", "any"};

constexpr int maxfolders = 8;
constexpr int maxfd = 65536;

// Plain data, zero before anything runs: the library's constructor may run
// before the dynamic initialisers of this file.
struct settings
{
    char roots[maxfolders][PATH_MAX];
    int nroots;
    char skips[maxfolders][PATH_MAX];
    int nskips;
    int kind; // -1 for none
    long at;
    int action; // an errno, or 0 to kill
    char report[PATH_MAX];
};

settings config;
bool configured = false;
unsigned char watched[maxfd];
// Written to since it was opened or last synced: a sync of a descriptor that
// is not syncs nothing, and the report says so ("clean").
unsigned char dirty[maxfd];
long counts[kinds + 1];
int fired = 0;

int splitfolders(const char *list, char (*into)[PATH_MAX])
{
    int n = 0;
    if (!list)
        return 0;
    while (*list && n < maxfolders) {
        const char *end = std::strchr(list, ':');
        const size_t len = end ? size_t(end - list) : std::strlen(list);
        if (len > 0 && len < PATH_MAX) {
            std::memcpy(into[n], list, len);
            into[n][len] = 0;
            while (len > 1 && into[n][std::strlen(into[n]) - 1] == '/')
                into[n][std::strlen(into[n]) - 1] = 0;
            ++n;
        }
        if (!end)
            break;
        list = end + 1;
    }
    return n;
}

void configure()
{
    if (configured)
        return;
    configured = true;
    config.kind = -1;
    config.nroots = splitfolders(std::getenv("CORVANTIS_FAULT_ROOTS"), config.roots);
    config.nskips = splitfolders(std::getenv("CORVANTIS_FAULT_SKIP"), config.skips);
    if (const char *k = std::getenv("CORVANTIS_FAULT_KIND"))
        for (int i = 0; i <= kany; ++i)
            if (std::strcmp(k, kindnames[i]) == 0)
                config.kind = i;
    if (const char *n = std::getenv("CORVANTIS_FAULT_AT"))
        config.at = std::strtol(n, nullptr, 10);
    const char *what = std::getenv("CORVANTIS_FAULT_DO");
    config.action = !what || std::strcmp(what, "ENOSPC") == 0 ? ENOSPC
                    : std::strcmp(what, "EIO") == 0           ? EIO
                                                              : 0;
    if (const char *r = std::getenv("CORVANTIS_FAULT_REPORT"))
        std::snprintf(config.report, sizeof config.report, "%s", r);
}

__attribute__((constructor)) void start()
{
    configure();
}

template <typename F> F real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool inside(const char *path, const char *folder)
{
    const size_t len = std::strlen(folder);
    return std::strncmp(path, folder, len) == 0 && (path[len] == '/' || path[len] == 0);
}

// The absolute name of `path` as opened relative to `dirfd`.
bool absolute(int dirfd, const char *path, char (&out)[PATH_MAX])
{
    if (!path)
        return false;
    if (path[0] == '/') {
        std::snprintf(out, sizeof out, "%s", path);
        return true;
    }
    char base[PATH_MAX];
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            return false;
    } else {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t n = readlink(link, base, sizeof base - 1);
        if (n <= 0)
            return false;
        base[n] = 0;
    }
    while (path[0] == '.' && path[1] == '/')
        path += 2;
    return std::snprintf(out, sizeof out, "%s/%s", base, path) < int(sizeof out);
}

bool counted(int dirfd, const char *path)
{
    configure();
    char full[PATH_MAX];
    if (config.nroots == 0 || !absolute(dirfd, path, full))
        return false;
    for (int i = 0; i < config.nskips; ++i)
        if (inside(full, config.skips[i]))
            return false;
    for (int i = 0; i < config.nroots; ++i)
        if (inside(full, config.roots[i]))
            return true;
    return false;
}

// The report is written with plain system calls, past every wrapper.
void note(const char *text)
{
    if (!config.report[0])
        return;
    const int fd = int(syscall(SYS_openat, AT_FDCWD, config.report,
                               O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (fd < 0)
        return;
    [[maybe_unused]] const long n = syscall(SYS_write, fd, text, std::strlen(text));
    syscall(SYS_close, fd);
}

// Counts one call of `k` on a watched file; true when it is the one to fail
// (errno is then set). A kill does not return.
bool strike(int k, const char *what, bool clean = false)
{
    const long n = __atomic_add_fetch(&counts[k], 1, __ATOMIC_SEQ_CST);
    const long any = __atomic_add_fetch(&counts[kany], 1, __ATOMIC_SEQ_CST);
    if (config.at <= 0 || config.kind < 0)
        return false;
    const bool hit = config.kind == kany ? any == config.at : (config.kind == k && n == config.at);
    if (!hit || __atomic_exchange_n(&fired, 1, __ATOMIC_SEQ_CST))
        return false;
    char line[PATH_MAX + 64];
    std::snprintf(line, sizeof line, "fired %s %ld %s%s\n", kindnames[k],
                  config.kind == kany ? any : n, what ? what : "", clean ? " clean" : "");
    note(line);
    if (config.action == 0) {
        syscall(SYS_kill, getpid(), SIGKILL);
        for (;;)
            pause();
    }
    errno = config.action;
    return true;
}

bool iswatched(int fd)
{
    return fd >= 0 && fd < maxfd && __atomic_load_n(&watched[fd], __ATOMIC_RELAXED);
}

char *fdpath(int fd, char (&out)[PATH_MAX])
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, sizeof out - 1);
    out[n > 0 ? n : 0] = 0;
    return out;
}

bool writestrike(int fd, int k)
{
    if (!iswatched(fd))
        return false;
    char path[PATH_MAX];
    const bool clean = k == kfsync && !__atomic_load_n(&dirty[fd], __ATOMIC_RELAXED);
    if (k == kwrite)
        __atomic_store_n(&dirty[fd], 1, __ATOMIC_RELAXED);
    return strike(k, fdpath(fd, path), clean);
}

int synced(int fd, int result)
{
    if (result == 0 && fd >= 0 && fd < maxfd)
        __atomic_store_n(&dirty[fd], 0, __ATOMIC_RELAXED);
    return result;
}

bool forwriting(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

void watch(int fd, bool on)
{
    if (fd >= 0 && fd < maxfd) {
        __atomic_store_n(&watched[fd], on ? 1 : 0, __ATOMIC_RELAXED);
        __atomic_store_n(&dirty[fd], 0, __ATOMIC_RELAXED);
    }
}

using openfn = int (*)(const char *, int, ...);
using openatfn = int (*)(int, const char *, int, ...);

int opened(int dirfd, const char *path, int flags, mode_t mode, const char *name, bool at)
{
    const bool count = forwriting(flags) && counted(dirfd, path);
    if (count) {
        char full[PATH_MAX];
        absolute(dirfd, path, full);
        if (strike(kopen, full))
            return -1;
    }
    int fd;
    if (at) {
        static openatfn next[4];
        const int slot = std::strcmp(name, "openat") == 0 ? 0 : std::strcmp(name, "openat64") == 0 ? 1 : 2;
        if (!next[slot])
            next[slot] = real<openatfn>(name);
        fd = next[slot](dirfd, path, flags, mode);
    } else {
        static openfn next[4];
        const int slot = std::strcmp(name, "open") == 0 ? 0 : std::strcmp(name, "open64") == 0 ? 1 : 2;
        if (!next[slot])
            next[slot] = real<openfn>(name);
        fd = next[slot](path, flags, mode);
    }
    if (fd >= 0)
        watch(fd, count);
    return fd;
}

mode_t modeof(int flags, va_list &args)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

__attribute__((destructor)) void finish()
{
    char line[256];
    std::snprintf(line, sizeof line, "counts write=%ld fsync=%ld rename=%ld open=%ld any=%ld\n",
                  counts[kwrite], counts[kfsync], counts[krename], counts[kopen], counts[kany]);
    note(line);
}

} // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeof(flags, args);
    va_end(args);
    return opened(AT_FDCWD, path, flags, mode, "open", false);
}

int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeof(flags, args);
    va_end(args);
    return opened(AT_FDCWD, path, flags, mode, "open64", false);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeof(flags, args);
    va_end(args);
    return opened(dirfd, path, flags, mode, "openat", true);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeof(flags, args);
    va_end(args);
    return opened(dirfd, path, flags, mode, "openat64", true);
}

int creat(const char *path, mode_t mode)
{
    return opened(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, "open", false);
}

int creat64(const char *path, mode_t mode)
{
    return opened(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, "open64", false);
}

// The checked forms a build with _FORTIFY_SOURCE calls instead.
int __open_2(const char *path, int flags)
{
    return opened(AT_FDCWD, path, flags, 0, "open", false);
}

int __open64_2(const char *path, int flags)
{
    return opened(AT_FDCWD, path, flags, 0, "open64", false);
}

int __openat_2(int dirfd, const char *path, int flags)
{
    return opened(dirfd, path, flags, 0, "openat", true);
}

int __openat64_2(int dirfd, const char *path, int flags)
{
    return opened(dirfd, path, flags, 0, "openat64", true);
}

// A temporary file made from a template: C library calls that open it
// without going through open().
static int maketemp(char *name, const char *function, int flags, int suffix)
{
    const bool count = counted(AT_FDCWD, name);
    if (count) {
        char full[PATH_MAX];
        absolute(AT_FDCWD, name, full);
        if (strike(kopen, full))
            return -1;
    }
    int fd;
    if (std::strcmp(function, "mkstemp") == 0 || std::strcmp(function, "mkstemp64") == 0)
        fd = real<int (*)(char *)>(function)(name);
    else if (std::strcmp(function, "mkostemp") == 0 || std::strcmp(function, "mkostemp64") == 0)
        fd = real<int (*)(char *, int)>(function)(name, flags);
    else if (std::strcmp(function, "mkstemps") == 0 || std::strcmp(function, "mkstemps64") == 0)
        fd = real<int (*)(char *, int)>(function)(name, suffix);
    else
        fd = real<int (*)(char *, int, int)>(function)(name, suffix, flags);
    if (fd >= 0)
        watch(fd, count);
    return fd;
}

// A copy of a watched descriptor writes to the same file.
int dup(int fd)
{
    static int (*next)(int) = real<int (*)(int)>("dup");
    const int copy = next(fd);
    watch(copy, iswatched(fd));
    return copy;
}

int dup2(int fd, int to)
{
    static int (*next)(int, int) = real<int (*)(int, int)>("dup2");
    const bool on = iswatched(fd);
    const int copy = next(fd, to);
    watch(copy, on);
    return copy;
}

int dup3(int fd, int to, int flags)
{
    static int (*next)(int, int, int) = real<int (*)(int, int, int)>("dup3");
    const bool on = iswatched(fd);
    const int copy = next(fd, to, flags);
    watch(copy, on);
    return copy;
}

int mkstemp(char *name)
{
    return maketemp(name, "mkstemp", 0, 0);
}

int mkstemp64(char *name)
{
    return maketemp(name, "mkstemp64", 0, 0);
}

int mkostemp(char *name, int flags)
{
    return maketemp(name, "mkostemp", flags, 0);
}

int mkostemp64(char *name, int flags)
{
    return maketemp(name, "mkostemp64", flags, 0);
}

int mkstemps(char *name, int suffix)
{
    return maketemp(name, "mkstemps", 0, suffix);
}

int mkstemps64(char *name, int suffix)
{
    return maketemp(name, "mkstemps64", 0, suffix);
}

int mkostemps(char *name, int suffix, int flags)
{
    return maketemp(name, "mkostemps", flags, suffix);
}

int mkostemps64(char *name, int suffix, int flags)
{
    return maketemp(name, "mkostemps64", flags, suffix);
}

int close(int fd)
{
    static int (*next)(int) = real<int (*)(int)>("close");
    watch(fd, false);
    return next(fd);
}

ssize_t write(int fd, const void *buf, size_t n)
{
    static ssize_t (*next)(int, const void *, size_t) =
        real<ssize_t (*)(int, const void *, size_t)>("write");
    return writestrike(fd, kwrite) ? -1 : next(fd, buf, n);
}

ssize_t pwrite(int fd, const void *buf, size_t n, off_t at)
{
    static ssize_t (*next)(int, const void *, size_t, off_t) =
        real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    return writestrike(fd, kwrite) ? -1 : next(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t at)
{
    static ssize_t (*next)(int, const void *, size_t, off64_t) =
        real<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    return writestrike(fd, kwrite) ? -1 : next(fd, buf, n, at);
}

ssize_t writev(int fd, const struct iovec *v, int count)
{
    static ssize_t (*next)(int, const struct iovec *, int) =
        real<ssize_t (*)(int, const struct iovec *, int)>("writev");
    return writestrike(fd, kwrite) ? -1 : next(fd, v, count);
}

ssize_t pwritev(int fd, const struct iovec *v, int count, off_t at)
{
    static ssize_t (*next)(int, const struct iovec *, int, off_t) =
        real<ssize_t (*)(int, const struct iovec *, int, off_t)>("pwritev");
    return writestrike(fd, kwrite) ? -1 : next(fd, v, count, at);
}

ssize_t pwritev64(int fd, const struct iovec *v, int count, off64_t at)
{
    static ssize_t (*next)(int, const struct iovec *, int, off64_t) =
        real<ssize_t (*)(int, const struct iovec *, int, off64_t)>("pwritev64");
    return writestrike(fd, kwrite) ? -1 : next(fd, v, count, at);
}

ssize_t pwritev2(int fd, const struct iovec *v, int count, off_t at, int flags)
{
    static ssize_t (*next)(int, const struct iovec *, int, off_t, int) =
        real<ssize_t (*)(int, const struct iovec *, int, off_t, int)>("pwritev2");
    return writestrike(fd, kwrite) ? -1 : next(fd, v, count, at, flags);
}

int fsync(int fd)
{
    static int (*next)(int) = real<int (*)(int)>("fsync");
    return writestrike(fd, kfsync) ? -1 : synced(fd, next(fd));
}

int fdatasync(int fd)
{
    static int (*next)(int) = real<int (*)(int)>("fdatasync");
    return writestrike(fd, kfsync) ? -1 : synced(fd, next(fd));
}

int rename(const char *from, const char *to)
{
    static int (*next)(const char *, const char *) =
        real<int (*)(const char *, const char *)>("rename");
    if ((counted(AT_FDCWD, from) || counted(AT_FDCWD, to)) && strike(krename, to))
        return -1;
    return next(from, to);
}

int renameat(int fromdir, const char *from, int todir, const char *to)
{
    static int (*next)(int, const char *, int, const char *) =
        real<int (*)(int, const char *, int, const char *)>("renameat");
    if ((counted(fromdir, from) || counted(todir, to)) && strike(krename, to))
        return -1;
    return next(fromdir, from, todir, to);
}

int renameat2(int fromdir, const char *from, int todir, const char *to, unsigned int flags)
{
    static int (*next)(int, const char *, int, const char *, unsigned int) =
        real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    if ((counted(fromdir, from) || counted(todir, to)) && strike(krename, to))
        return -1;
    return next(fromdir, from, todir, to, flags);
}

int link(const char *from, const char *to)
{
    static int (*next)(const char *, const char *) =
        real<int (*)(const char *, const char *)>("link");
    if (counted(AT_FDCWD, to) && strike(krename, to))
        return -1;
    return next(from, to);
}

int linkat(int fromdir, const char *from, int todir, const char *to, int flags)
{
    static int (*next)(int, const char *, int, const char *, int) =
        real<int (*)(int, const char *, int, const char *, int)>("linkat");
    if (counted(todir, to) && strike(krename, to))
        return -1;
    return next(fromdir, from, todir, to, flags);
}

} // extern "C"
