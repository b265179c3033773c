#pragma once

class YarbMap;

// Writes the converted strips that layers, sprite types or the base tileset name, each under its
// path unless another file took that name meanwhile (then under a free one, which the document
// then names). False, with a message naming the folder, when one cannot be written.
bool writeConvertedImages(YarbMap& doc);
