#pragma once
// The settings while the program runs. One object owns every value read at start; a value set
// here is written at once under its stored name and in its stored kind, and the document's part
// of the values (chord spelling, chord-text words, how lyric bytes are read, ...) follows every
// change by itself. Nothing else in the program writes settings.
//
// Threading: GUI thread only.
#include "AppSettings.h"
#include "document/SongDocument.h"

namespace lvapp {

class SettingsStore {
public:
    // `document`: the settings the document reads; from now on kept in step with the values.
    SettingsStore(const AppSettings& stored, lv::Language lang, lv::DocumentSettings& document);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const AppSettings& Values() const { return values_; }

    // Takes `value` and writes it: texts and numbers as they are, booleans as 1 or 0, reals as
    // text in the user's number format, lists joined by tabs.
    void Set(QString AppSettings::*field, const QString& value);
    void Set(int AppSettings::*field, int value);
    void Set(bool AppSettings::*field, bool value);
    void Set(double AppSettings::*field, double value);
    void Set(QStringList AppSettings::*field, const QStringList& value);

    // The chord-text words: their count and every word, always all of them, so the words read at
    // the next start are these in this order.
    void SetChordTexts(const QStringList& words);

    // The text font as the font dialog leaves it: the nine font values at once, the name always
    // "Courier New".
    void SetFont(int height, int size, bool bold, bool italic, bool strikeout, bool underline);

    // The interface language of the next start ("de" or "en"); the running program keeps its own.
    void SetNextStartLanguage(const QString& lang);

    // A value that this run found otherwise than stored (the stored port is gone, no synthesizer
    // plays in this run): taken for this run only, nothing is written.
    template <class T> void Adjust(T AppSettings::*field, const T& value)
    {
        values_.*field = value;
        SyncDocument();
    }

private:
    void SyncDocument();

    AppSettings values_;
    lv::Language lang_;
    lv::DocumentSettings& document_;
};

} // namespace lvapp
