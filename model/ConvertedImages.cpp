/*
 * Holds pictures converted in memory, keyed by the path they will be written to. There is at most
 * one picture per path, because add first removes any earlier entry. find and remove search
 * linearly, and loadImage lets this store take the place of a file with the same path.
 */
#include "model/ConvertedImages.h"

#include <algorithm>
#include <utility>

#include "model/ImageLoading.h"

void ConvertedImages::add(ConvertedImage image)
{
    remove(image.path);
    images_.push_back(std::move(image));
}

const ConvertedImage* ConvertedImages::find(const std::wstring& path) const
{
    for (const ConvertedImage& image : images_)
        if (image.path == path) return &image;
    return nullptr;
}

void ConvertedImages::remove(const std::wstring& path)
{
    images_.erase(std::remove_if(images_.begin(), images_.end(),
                                 [&](const ConvertedImage& image) { return image.path == path; }),
                  images_.end());
}

bool loadImage(const std::wstring& path, const ConvertedImages* converted, Picture& out)
{
    // With a null store the call goes straight to the file.
    if (const ConvertedImage* image = converted ? converted->find(path) : nullptr) {
        out = image->picture;
        return true;
    }
    return loadImageFile(path, out);
}
