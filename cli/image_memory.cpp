#include "cli/image_memory.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cstdlib>
#include <new>

#ifdef __linux__
// Image memory in huge pages where the system gives them: loading an image
// then takes four page faults instead of 2048, a good part of a command's time.
constexpr size_t HugePageBytes = 2 << 20;

RomImage* NewImage()
{
    void* memory = nullptr;
    if (posix_memalign(&memory, HugePageBytes, sizeof(RomImage)) != 0)
        return nullptr;
    madvise(memory, sizeof(RomImage), MADV_HUGEPAGE);
    return new (memory) RomImage;
}

void ImageDeleter::operator()(RomImage* image) const
{
    std::free(image);
}

// The same for a buffer of file bytes, on the whole huge pages it spans.
void AdviseHugePages(std::vector<uint8_t>& bytes)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(bytes.data());
    const uintptr_t first = (start + HugePageBytes - 1) & ~uintptr_t{HugePageBytes - 1};
    const uintptr_t end = (start + bytes.capacity()) & ~uintptr_t{HugePageBytes - 1};
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
#else
void AdviseHugePages(std::vector<uint8_t>&)
{
}

RomImage* NewImage()
{
    return new (std::nothrow) RomImage;
}

void ImageDeleter::operator()(RomImage* image) const
{
    delete image;
}
#endif
