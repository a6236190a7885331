#pragma once
// The synthesizer's own texts: the destination's name, the progress caption, the error frame
// around a back end's error name, and the messages of loading a SoundFont and opening a device.
#include <string>

#include "util/Language.h"

namespace lv {

// The destination entry of the synthesizer. Not translated: it is stored as the destination name.
inline constexpr const char* kSynthDestinationName = "SoundFont Synth";
// Its DeviceID in the destination list.
inline constexpr int kSynthDeviceId = 100;

// The progress window's caption while the SoundFont loads.
std::string LoadingSoundFontCaption(Language lang);

// A back end's error by its own name: "Error \"NAME\"" (German "Fehler \"NAME\""), or the name
// alone for "OK". A non-empty `detail` (the back end's own sentence) follows after ": ".
std::string BackendErrorText(Language lang, const std::string& name, const std::string& detail = {});

// "File not found: \"PATH\"" (the same in both languages).
std::string FileNotFoundText(const std::string& path);
// A file that exists but is no SoundFont.
std::string NotASoundFontText(Language lang, const std::string& path);
// A SoundFont the synthesizer could not load.
std::string SoundFontLoadFailedText(Language lang, const std::string& path, const std::string& error);

// The options dialog's check box and the messages when it changes.
std::string UseSynthesizerCaption(Language lang);

} // namespace lv
