/*
 * Checks whether GStreamer can supply the elements that Qt's media classes need, so callers can
 * ask before creating one. On Linux the library is loaded and initialised on the first question
 * and each element is looked up by name; elsewhere the answer is true. cameraCanBeCreated() and
 * mediaPlayerCanBeCreated() keep their first answer, so plug-ins installed later count only after
 * a restart.
 */
#include "core/platform/media_elements.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <dlfcn.h>
#endif

namespace corvanta {

#ifdef Q_OS_LINUX
namespace {

// GStreamer is reached through the loader so that the program neither links against it nor needs
// its headers; the library stays loaded for the run, as Qt's media plug-in keeps it too.
struct GStreamer
{
    using InitCheck = int (*)(int *, char ***, void **);
    using FindFactory = void *(*)(const char *);
    using Unref = void (*)(void *);

    FindFactory find = nullptr;
    Unref unref = nullptr;
    // absent means the library did not load; usable means it loaded, has the three functions and
    // initialised. Loaded but not usable makes the check answer false.
    bool absent = true;
    bool usable = false;

    GStreamer()
    {
        void *library = dlopen("libgstreamer-1.0.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return;
        absent = false;
        const auto init = reinterpret_cast<InitCheck>(dlsym(library, "gst_init_check"));
        find = reinterpret_cast<FindFactory>(dlsym(library, "gst_element_factory_find"));
        unref = reinterpret_cast<Unref>(dlsym(library, "gst_object_unref"));
        // Initialisation runs only when all three functions were found, and must precede any
        // factory lookup.
        usable = init && find && unref && init(nullptr, nullptr, nullptr);
    }
};

const GStreamer &gstreamer()
{
    static const GStreamer library;
    return library;
}

} // namespace

bool gstreamerHasElements(std::initializer_list<const char *> names)
{
    const GStreamer &library = gstreamer();
    if (library.absent)
        return true;
    if (!library.usable)
        return false;
    for (const char *name : names) {
        void *factory = library.find(name);
        if (!factory)
            return false;
        // The lookup hands over a reference, which is given back here.
        library.unref(factory);
    }
    return true;
}
#else
bool gstreamerHasElements(std::initializer_list<const char *>)
{
    return true;
}
#endif

bool mediaPlayerCanBeCreated()
{
    static const bool can =
        gstreamerHasElements({"queue", "input-selector", "fakesink", "videoconvert", "videoscale",
                              "audioconvert", "audioresample", "volume", "uridecodebin"});
    return can;
}

bool cameraCanBeCreated()
{
    static const bool can =
        gstreamerHasElements({"v4l2src", "videotestsrc", "capsfilter", "identity", "videoconvert",
                              "videoscale", "tee", "queue", "fakesink"});
    return can;
}

} // namespace corvanta
