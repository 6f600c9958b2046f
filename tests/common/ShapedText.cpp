#include "common/ShapedText.h"

#include <atomic>

#include <dlfcn.h>

// The shaper's entry that Qt calls (HarfBuzz's hb_shape_full), defined here in the test program and
// exported from it (cmake/OrvexLibrary.cmake), so that Qt's call reaches it before the library's; it
// counts while a count lives and passes the call on.
extern "C" {
struct hb_font_t;
struct hb_buffer_t;
struct hb_feature_t;
using hb_bool_t = int;
hb_bool_t hb_shape_full(hb_font_t *font, hb_buffer_t *buffer, const hb_feature_t *features, unsigned int featureCount,
                        const char *const *shapers);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<qint64> ceilingCharacters{0};
std::atomic<qint64> shapedCharacters{0};
std::atomic<qint64> longestShaped{0};

using ShapeFull = hb_bool_t (*)(hb_font_t *, hb_buffer_t *, const hb_feature_t *, unsigned int, const char *const *);
using BufferLength = unsigned int (*)(hb_buffer_t *);

template <typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" hb_bool_t hb_shape_full(hb_font_t *font, hb_buffer_t *buffer, const hb_feature_t *features,
                                   unsigned int featureCount, const char *const *shapers)
{
    static const ShapeFull shape = next<ShapeFull>("hb_shape_full");
    static const BufferLength length = next<BufferLength>("hb_buffer_get_length");
    if (counting && length) {
        const qint64 count = length(buffer);
        shapedCharacters += count;
        qint64 longest = longestShaped.load();
        while (count > longest && !longestShaped.compare_exchange_weak(longest, count)) {
        }
        if (shapedCharacters > ceilingCharacters)
            return 0;
    }
    return shape ? shape(font, buffer, features, featureCount, shapers) : 0;
}

namespace shaped {

Count::Count(qint64 ceiling)
{
    ceilingCharacters = ceiling;
    shapedCharacters = 0;
    longestShaped = 0;
    counting = true;
}

Count::~Count()
{
    counting = false;
}

qint64 Count::characters() const
{
    return shapedCharacters.load();
}

qint64 Count::longest() const
{
    return longestShaped.load();
}

} // namespace shaped
