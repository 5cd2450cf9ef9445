#pragma once

#include <functional>
#include <vector>

// Runs independent tasks on as many threads as the machine has cores (the calling thread being
// one of them) and returns when all are done. Tasks must not touch anything that another task
// writes; loading uses this for work that depends on the loaded rows alone.
void runInParallel(const std::vector<std::function<void()>> &tasks);
