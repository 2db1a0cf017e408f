#pragma once

#include <initializer_list>

namespace corvanta {

// Whether every named GStreamer element can be made on this machine. True where Qt's media player
// does not build on GStreamer (Windows, macOS) or GStreamer itself is absent (the player then has
// no backend and fails without harm).
bool gstreamerHasElements(std::initializer_list<const char *> names);

// Qt 6.4's GStreamer media player uses the elements it makes when it is created without checking
// them, so creating one where GStreamer's base plugins are missing crashes the program.
bool mediaPlayerCanBeCreated();

// The same holds for its camera, capture session and video sink.
bool cameraCanBeCreated();

} // namespace corvanta
