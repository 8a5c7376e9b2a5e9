// The C library without a converter from CP866: this test program's own iconv_open,
// which every call in the program reaches before the C library's.
#include <dlfcn.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>

extern "C" iconv_t iconv_open(const char* to, const char* from) {
    if (std::strcmp(from, "CP866") == 0) {
        errno = EINVAL;
        return reinterpret_cast<iconv_t>(-1);
    }
    using Open = iconv_t (*)(const char*, const char*);
    static const auto systemOpen = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "iconv_open"));
    return systemOpen(to, from);
}
