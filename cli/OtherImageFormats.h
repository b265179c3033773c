#pragma once

// Lets yarb-export read the images that are no PNG, JPEG or GIF through the module
// yarb-image-formats, beside the program (build folder) or in ../lib/yarb (installed). The module
// brings in the GUI toolkit's libraries, so it is loaded only when such an image is met.
void useImageFormatsModule();
