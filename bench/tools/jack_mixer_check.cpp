// Mutes and loops heard exactly, over JACK: plays SONG to the JACK port PORT through the playback
// session and, while it plays, mutes channel CHANNEL (1-16) at MUTE_MS of real time and unmutes it
// UNMUTE_MS later, as a performer would in the mixer. Prints, on the output's own time line (the
// JACK frame clock, in ms), when each change was made, for bench/jack_mixer.sh to hold against
// the recording.
// Usage: jack_mixer_check SONG PORT CHANNEL MUTE_MS UNMUTE_MS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "PlaybackSession.h"
#include "SystemOutputs.h"
#include "document/SongDocument.h"

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s SONG PORT CHANNEL MUTE_MS UNMUTE_MS\n", argv[0]);
        return 1;
    }
    const int channel = std::atoi(argv[3]) - 1;
    const int muteMs = std::atoi(argv[4]);
    const int unmuteMs = std::atoi(argv[5]);
    lv::SongDocument doc;
    doc.Open(argv[1]);
    lv::PlaybackSession session(lv::MakeSystemOutputs(), {});
    session.FindPorts();
    const int index = lv::FindDestination(session.Destinations(), argv[2]);
    if (index < 0 || !session.ChooseDestination(index)) {
        std::fprintf(stderr, "no port %s\n", argv[2]);
        return 2;
    }
    session.SetSong(&doc.GetSong());
    if (!session.Play()) {
        std::fprintf(stderr, "the port does not open\n");
        return 2;
    }
    lv::MixerState mix{};
    std::this_thread::sleep_for(std::chrono::milliseconds(muteMs));
    mix[std::size_t(channel)].Mute = true;
    session.SetMix(mix);
    std::printf("mute %d at %.3f\n", channel + 1, double(session.Output()->NowNs()) / 1e6);
    std::this_thread::sleep_for(std::chrono::milliseconds(unmuteMs));
    mix[std::size_t(channel)].Mute = false;
    session.SetMix(mix);
    std::printf("unmute %d at %.3f\n", channel + 1, double(session.Output()->NowNs()) / 1e6);
    std::fflush(stdout);
    while (session.Snapshot().Playing)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
}
