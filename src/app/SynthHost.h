#pragma once
// The built-in synthesizer's side of the window: at start it decides whether the synthesizer
// plays in this run (enabled, a SoundFont found, an audio device that opens), builds the audio
// stream 100 ms later, loads the SoundFont behind the progress window, and has the session add
// "SoundFont Synth" to the destinations and choose the destination. It applies the volume, reverb
// and chorus and owns the synthesizer window; the session owns the synthesizer itself.
//
// Threading: GUI thread only. The SoundFont is read on a helper thread; its result is taken over
// on the GUI thread by the progress timer.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>

#include "util/Language.h"

class QWidget;

namespace lv {
class PlaybackSession;
class SoundFontSynth;
}

namespace lvapp {

class SettingsStore;
class TSynthForm;
class TWaitForm;
struct AppSettings;

class SynthHost : public QObject {
    Q_OBJECT
public:
    // `window`: the parent of the synthesizer's windows and messages.
    SynthHost(QWidget& window, lv::PlaybackSession& session, SettingsStore& settings, lv::Language lang);
    ~SynthHost() override;

    // The synthesizer plays in this run and its SoundFont is loaded.
    bool Loaded() const;
    // The engine, or nullptr when this run has none (no support built, disabled, no device).
    lv::SoundFontSynth* Engine() const;
    // While a SoundFont loads.
    bool Loading() const;

    // The volume slider's value, as the gain of the volume curve.
    void SetVolume(int volumeValue);
    void SetReverb(bool on);
    void SetChorus(bool on);
    // Stores `path` as SoundFontFile and loads it at once; the sounds of the song carry over.
    void ChooseSoundFont(const QString& path);
    QString SoundFontFile() const;
    QString SoundFontName() const;
    const AppSettings& Settings() const;
    lv::Language Lang() const { return lang_; }

    // Shows the synthesizer window, or hides it when shown (the options dialog's double-click).
    void ShowSynthForm();
    TSynthForm* Form() const;

signals:
    // A SoundFont finished loading (or failed: `error` holds the message).
    void SoundFontLoaded(const QString& error);
    // The start-up made the synthesizer the destination.
    void SynthesizerChosen();

private:
    struct Loader;
    void SetupVSTi();
    void StartLoading(const QString& path);
    void PollLoading();
    void EndSetup();
    void ShowMessage(const QString& text);

    QWidget& window_;
    lv::PlaybackSession& session_;
    SettingsStore& settings_;
    lv::Language lang_;
    lv::SoundFontSynth* engine_ = nullptr; // the session's
    std::unique_ptr<Loader> loader_;
    QString soundFont_;
    bool setupDone_ = false;
    QTimer setupTimer_;
    QTimer pollTimer_;
    TWaitForm* wait_ = nullptr;
    QPointer<TSynthForm> form_;
};

} // namespace lvapp
