/*
 * Builds the synthesizer's user-facing texts, choosing the German or English wording with Pick;
 * the file-not-found text is the same in both languages.
 */
#include "SynthText.h"

namespace lv {

std::string LoadingSoundFontCaption(Language lang)
{
    return Pick(lang, " SoundFont wird geladen ....", " ... loading SoundFont");
}

std::string BackendErrorText(Language lang, const std::string& name, const std::string& detail)
{
    // With name "X" and detail "d" the English result is Error "X": d; the name "OK" passes
    // through bare, though a detail is still appended.
    std::string text = name == "OK" ? name : Pick(lang, "Fehler \"", "Error \"") + name + "\"";
    if (!detail.empty())
        text += ": " + detail;
    return text;
}

std::string FileNotFoundText(const std::string& path) { return "File not found: \"" + path + "\""; }

std::string NotASoundFontText(Language lang, const std::string& path)
{
    return Pick(lang, "Keine SoundFont-Datei: \"", "Not a SoundFont file: \"") + path + "\"";
}

std::string SoundFontLoadFailedText(Language lang, const std::string& path, const std::string& error)
{
    // The path is quoted, and the loader's error follows after a space, unquoted.
    return Pick(lang, "SoundFont kann nicht geladen werden: \"", "Cannot load the SoundFont: \"") + path + "\" "
           + error;
}

std::string UseSynthesizerCaption(Language lang)
{
    return Pick(lang, "SoundFont-Synthesizer verwenden", "Use the SoundFont synthesizer");
}

} // namespace lv
