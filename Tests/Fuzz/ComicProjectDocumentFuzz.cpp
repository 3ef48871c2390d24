// libFuzzer target: the input is a bare project document, read as a file given to Open.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::useFixedClock();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    FuzzSupport::decodeAndReopen(FileTree::file(bytes, QStringLiteral("Comic.json")));
    return 0;
}
