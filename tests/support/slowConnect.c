// Loaded with LD_PRELOAD (`make test-slow-connect`): every connect() of the process waits 300 ms before it is
// made, as a loaded machine can make a connection wait. No test's verdict may change by it: an answer is waited
// for as long as a loaded machine needs, and a time limit is passed by a clock the test moves.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <sys/socket.h>
#include <time.h>

typedef int (*ConnectFunction)(int, const struct sockaddr*, socklen_t);

int connect(int fd, const struct sockaddr* address, socklen_t length)
{
    static ConnectFunction real;
    if (!real)
        real = (ConnectFunction)dlsym(RTLD_NEXT, "connect");
    const int saved = errno;
    struct timespec pause = {0, 300L * 1000 * 1000};
    while (nanosleep(&pause, &pause) == -1 && errno == EINTR) {
    }
    errno = saved;
    return real(fd, address, length);
}
