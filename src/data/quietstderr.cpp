/*
 * Points the standard error descriptor at the null device while a QuietStderr lives, then puts the
 * saved one back.
 */
#include "data/quietstderr.h"

#include <cstdio>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#define open _open
#define fileno _fileno
static const char *const kNullDevice = "NUL";
#else
#include <unistd.h>
static const char *const kNullDevice = "/dev/null";
#endif

QuietStderr::QuietStderr()
{
    std::fflush(stderr);
    const int null = open(kNullDevice, O_WRONLY);
    if (null < 0)
        return;
    saved_ = dup(fileno(stderr));
    if (saved_ >= 0)
        dup2(null, fileno(stderr));
    close(null);
}

QuietStderr::~QuietStderr()
{
    if (saved_ < 0)
        return;
    // Flushed before the switch back, so that text still buffered goes to the null device and not
    // to the restored stream.
    std::fflush(stderr);
    dup2(saved_, fileno(stderr));
    close(saved_);
}
