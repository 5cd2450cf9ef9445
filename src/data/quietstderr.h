#pragma once

// While it lives, what is written to the process's standard error goes nowhere: for a library
// that prints its own errors (in English, several lines) where the application reports the
// failure itself, as one line. The only use of the system's file descriptors in the sources.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr &) = delete;
    QuietStderr &operator=(const QuietStderr &) = delete;

private:
    int saved_ = -1;
};
