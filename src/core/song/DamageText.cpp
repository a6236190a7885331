/*
 * Turns each recorded SongDamage into one sentence in German or English, with wording chosen by
 * the damage kind; DamageTexts maps the song's whole list in its order.
 */
#include "song/DamageText.h"

namespace lv {

std::string DamageText(const SongDamage& damage, Language lang)
{
    // Track is counted from 0 in SongDamage and shown from 1; Offset is shown as it is.
    const std::string track = std::to_string(damage.Track + 1);
    const std::string byte = std::to_string(damage.Offset);
    switch (damage.Kind) {
    case DamageKind::ChunkPastEnd:
        return Pick(lang,
                    "Spur " + track + ": Die Länge des Spurblocks reicht über das Dateiende hinaus (Byte " +
                        byte + ").",
                    "Track " + track + ": the track chunk's length runs past the end of the file (byte " +
                        byte + ").");
    case DamageKind::ChunkLength:
        return Pick(lang,
                    "Spur " + track + ": Die Länge des Spurblocks passt nicht zu seinen Ereignissen (Byte " +
                        byte + ").",
                    "Track " + track + ": the track chunk's length does not fit its events (byte " + byte + ").");
    case DamageKind::CutShort:
        return Pick(lang,
                    "Spur " + track + ": Die Spur bricht mitten in einem Ereignis ab (Byte " + byte +
                        "); der Rest fehlt.",
                    "Track " + track + ": the track breaks off inside an event (byte " + byte +
                        "); the rest is missing.");
    case DamageKind::BadEvent:
        return Pick(lang,
                    "Spur " + track + ": Unlesbares Ereignis (Byte " + byte + "); der Rest der Spur fehlt.",
                    "Track " + track + ": unreadable event (byte " + byte + "); the rest of the track is missing.");
    case DamageKind::Junk: {
        const std::string count = std::to_string(damage.Extent);
        // Extent here is the number of stray bytes; only exactly 1 takes the singular forms in
        // both languages, so 0 reads as plural.
        const bool one = damage.Extent == 1;
        return Pick(lang,
                    "Vor Spur " + track + ": " + count + (one ? " Byte, das" : " Bytes, die") +
                        " zu keiner Spur gehör" + (one ? "t" : "en") + " (ab Byte " + byte + ").",
                    "Before track " + track + ": " + count + (one ? " byte that belongs" : " bytes that belong") +
                        " to no track (from byte " + byte + ").");
    }
    case DamageKind::MissingTracks: {
        // Extent here is how many tracks are missing; 0 or 1 gives the sentence for a single
        // track.
        if (damage.Extent <= 1)
            return Pick(lang, "Spur " + track + " fehlt: Die Datei endet vorher (Byte " + byte + ").",
                        "Track " + track + " is missing: the file ends before it (byte " + byte + ").");
        // Last missing track as the user counts it: Track 2 with Extent 3 reads "Tracks 3 to 5",
        // since 2 + 3 = 5.
        const std::string lastTrack = std::to_string(damage.Track + damage.Extent);
        return Pick(lang,
                    "Spuren " + track + " bis " + lastTrack + " fehlen: Die Datei endet vorher (Byte " + byte + ").",
                    "Tracks " + track + " to " + lastTrack + " are missing: the file ends before them (byte " +
                        byte + ").");
    }
    case DamageKind::NoEndOfTrack:
        return Pick(lang, "Spur " + track + ": Das Spurende-Ereignis fehlt (Byte " + byte + ").",
                    "Track " + track + ": the end-of-track event is missing (byte " + byte + ").");
    }
    // Reached only for a Kind value that no case names; the text is then empty.
    return {};
}

std::vector<std::string> DamageTexts(const Song& song, Language lang)
{
    std::vector<std::string> texts;
    texts.reserve(song.Damages.size());
    for (const SongDamage& d : song.Damages)
        texts.push_back(DamageText(d, lang));
    return texts;
}

} // namespace lv
