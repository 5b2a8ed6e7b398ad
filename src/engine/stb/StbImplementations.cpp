// The stb implementations for builds without Debian's libstb (the web build): the image
// loader, the PNG writer and the TrueType rasteriser, compiled once here from the same headers
// the engine includes.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
