/*
 * Gives image loading a reader for formats other than PNG, JPEG and GIF. On first use it loads
 * yarb-image-formats.so, then calls the module's yarbReadImageAs, copies the malloc'd planes it
 * returns into a Picture and frees them. useImageFormatsModule registers readWithModule through
 * setOtherImageReader.
 */
#include "cli/OtherImageFormats.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/intl.h>
#include <wx/log.h>

#include "model/ImageLoading.h"

namespace {

using ReadImage = int (*)(int, const char*, size_t, int*, int*, unsigned char**, unsigned char**);

std::string programFolder()
{
    std::vector<char> path(4096);
    // readlink does not add a terminating null, so only the first n bytes are used. When it fails,
    // the folder is empty and the candidates become paths relative to the working directory.
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return std::string();
    const std::string exe(path.data(), size_t(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

// The module's reader, loaded on first use; null (and reported once) when it cannot be loaded.
ReadImage moduleReader()
{
    // The static lambda runs once. A failure is reported once, and later calls return null without
    // trying again.
    static const ReadImage reader = []() -> ReadImage {
        const std::string folder = programFolder();
        std::string problem;
        for (const std::string& candidate :
             {folder + "yarb-image-formats.so", folder + "../lib/yarb/yarb-image-formats.so"}) {
            // A missing file is skipped without a message; problem keeps the last reason a
            // candidate could not be used.
            if (::access(candidate.c_str(), F_OK) != 0) continue;
            void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                const char* why = ::dlerror();
                problem = why ? why : candidate;
                continue;
            }
            if (auto* read = reinterpret_cast<ReadImage>(::dlsym(module, "yarbReadImageAs"))) return read;
            problem = candidate + ": yarbReadImageAs is missing";
        }
        if (problem.empty()) problem = "yarb-image-formats.so is not installed";
        wxLogWarning(_("Images other than PNG, JPEG and GIF cannot be read: %s"), wxString::FromUTF8(problem));
        return nullptr;
    }();
    return reader;
}

bool readWithModule(const std::string& bytes, ImageFormat format, Picture& out)
{
    const ReadImage read = moduleReader();
    if (!read) return false;
    int w = 0, h = 0;
    unsigned char* rgb = nullptr;
    unsigned char* alpha = nullptr;
    if (!read(static_cast<int>(format), bytes.data(), bytes.size(), &w, &h, &rgb, &alpha)) return false;
    // The colour plane holds 3 bytes per pixel and the alpha plane 1: a 4 x 2 image gives 24 and 8
    // bytes. A zero or negative size gives empty planes.
    const size_t n = w > 0 && h > 0 ? size_t(w) * size_t(h) : 0;
    out = Picture(w, h, std::vector<unsigned char>(rgb, rgb + n * 3),
                  alpha ? std::vector<unsigned char>(alpha, alpha + n) : std::vector<unsigned char>());
    std::free(rgb);
    std::free(alpha);
    return out.isOk();
}

}  // namespace

void useImageFormatsModule()
{
    setOtherImageReader(readWithModule);
}
