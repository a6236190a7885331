#pragma once
// The player walks the track lists on its own thread while the GUI thread may rebuild the
// lyrics track (after a chord import, at the end of playing). Whoever reads the lists that way
// implements this guard, and the document makes every change of a list through it.
#include <functional>

namespace lv {

class TrackListGuard {
public:
    virtual ~TrackListGuard() = default;
    // Runs `change` on the calling (GUI) thread while no play step runs, then re-seats the
    // reader's cursors at its current time, since indices into a rebuilt list mean nothing.
    virtual void ChangeTrackLists(const std::function<void()>& change) = 0;
};

} // namespace lv
