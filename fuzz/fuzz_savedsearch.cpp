// A saved search is read from whatever bytes a file holds: it is either read or refused with a
// SearchFileError, never a crash, a hang or another exception; and what is read is written back
// as a file that reads as the same search.
#include "interaction/savedsearch.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    savedsearch::Saved saved;
    try {
        saved = savedsearch::fromJson(bytes);
    } catch (const savedsearch::SearchFileError &) {
        return 0;
    }
    if (!(savedsearch::fromJson(savedsearch::toJson(saved.search, saved.order)) == saved))
        std::abort();
    return 0;
}
