/*
 * Runs the built-in synthesizer's start-up and later SoundFont changes as a chain driven by two
 * timers. The constructor either configures the session's engine and starts the single-shot
 * setupTimer_, or marks the synthesizer off and ends the start-up at once. SetupVSTi opens the
 * audio, and StartLoading reads the SoundFont on a std::async thread while pollTimer_ calls
 * PollLoading every 100 ms until the result is ready. PollLoading installs the instrument and
 * calls EndSetup, which has the session choose the destination. setupDone_ records that the
 * start-up has ended, and loader_ is non-null exactly while a load runs.
 */
#include "SynthHost.h"

#include <QApplication>
#include <QEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <chrono>
#include <future>
#include <thread>

#include "AppSettings.h"
#include "Dialogs.h"
#include "AppTitle.h"
#include "SettingsStore.h"
#include "PlaybackSession.h"
#include "PortList.h"
#include "SynthForm.h"
#include "VolumeGain.h"
#include "WaitForm.h"
#ifdef LYRA_HAVE_SYNTH
#include "SoundFontSearch.h"
#include "SoundFontSynth.h"
#include "SynthText.h"
#endif

namespace lvapp {

#ifdef LYRA_HAVE_SYNTH
// One load in progress: the future that yields the prepared instrument or an error text, and the
// file being read.
struct SynthHost::Loader {
    struct Result {
        std::unique_ptr<lv::FluidInstrument> instrument;
        std::string error;
    };
    std::future<Result> future;
    QString path;
};
#else
// Empty when built without synthesizer support, so that loader_ still has a complete type.
struct SynthHost::Loader {};
#endif

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

SynthHost::SynthHost(QWidget& window, lv::PlaybackSession& session, SettingsStore& settings, lv::Language lang)
    : QObject(&window), window_(window), session_(session), settings_(settings), lang_(lang)
{
    setupTimer_.setSingleShot(true);
    setupTimer_.setInterval(100);
    connect(&setupTimer_, &QTimer::timeout, this, &SynthHost::SetupVSTi);
    pollTimer_.setInterval(100);
    connect(&pollTimer_, &QTimer::timeout, this, &SynthHost::PollLoading);
    const AppSettings& stored = settings_.Values();
#ifdef LYRA_HAVE_SYNTH
    if (stored.VSTiEnabled) {
        soundFont_ = Q(lv::ChooseSoundFont(stored.SoundFontFile.toStdString(),
                                            QCoreApplication::applicationDirPath().toStdString()));
        if (!soundFont_.isEmpty()) {
            engine_ = session_.EnableSynthesizer();
            std::string name = stored.AudioOutDeviceName.toStdString();
            bool replaced = false;
            // FindDevices may put another device's name into `name` and set `replaced`; that name
            // is then stored.
            if (engine_->FindDevices(name, replaced)) {
                if (replaced)
                    settings_.Set(&AppSettings::AudioOutDeviceName, Q(name));
                engine_->SetGain(VolumeGain(stored.VolumeValue));
                engine_->SetReverb(stored.SynthReverb);
                engine_->SetChorus(stored.SynthChorus);
                setupTimer_.start();
                // The start-up continues in SetupVSTi. EndSetup runs later, either from SetupVSTi
                // on an audio error or from PollLoading.
                return;
            }
            // No usable audio device: the session drops the synthesizer again and this run goes on
            // without it.
            session_.DisableSynthesizer();
            engine_ = nullptr;
        }
    }
#endif
    // No synthesizer in this run: switched off in memory only, and the ports decide.
    settings_.Adjust(&AppSettings::VSTiEnabled, false);
    EndSetup();
}

// At exit (the player has stopped): a SoundFont still loading is waited for, and the synthesizer
// window's place is kept. The session takes the synthesizer down after this.
SynthHost::~SynthHost()
{
    setupTimer_.stop();
    pollTimer_.stop();
#ifdef LYRA_HAVE_SYNTH
    // Waits for the helper thread to finish before the host is taken down.
    if (loader_ && loader_->future.valid())
        loader_->future.wait();
#endif
    if (form_) {
        settings_.Set(&AppSettings::VSTiFormLeft, form_->x());
        settings_.Set(&AppSettings::VSTiFormTop, form_->y());
    }
}

const AppSettings& SynthHost::Settings() const { return settings_.Values(); }

bool SynthHost::Loaded() const
{
#ifdef LYRA_HAVE_SYNTH
    return engine_ && engine_->VSTiLoaded();
#else
    return false;
#endif
}

lv::SoundFontSynth* SynthHost::Engine() const { return engine_; }

TSynthForm* SynthHost::Form() const { return form_.data(); }

bool SynthHost::Loading() const { return loader_ != nullptr; }

void SynthHost::ShowMessage(const QString& text)
{
    CurrentDialogs().Message(&window_, kAppTitle, text, Dialogs::Icon::None);
}

void SynthHost::SetupVSTi()
{
#ifdef LYRA_HAVE_SYNTH
    // EndSetup restores this cursor, but only while setupDone_ is false, as it is during this
    // start-up step.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!wait_)
        wait_ = new TWaitForm(&window_);
    const QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    // The progress window is scaled by the screen's logical dpi over 96: at 144 dpi the factor is
    // 1.5 and the window is 600 by 39 pixels.
    wait_->Start(Q(lv::LoadingSoundFontCaption(lang_)), screen ? screen->logicalDotsPerInch() / 96.0 : 1.0);
    const std::string error = engine_->SetupAudio();
    if (!error.empty()) {
        ShowMessage(Q(error));
        EndSetup();
        return;
    }
    StartLoading(soundFont_);
#endif
}

void SynthHost::StartLoading(const QString& path)
{
#ifdef LYRA_HAVE_SYNTH
    // The new instrument is built from the engine's current configuration, but with the device's
    // sample rate and the volume, reverb and chorus as stored now.
    lv::SynthConfig config = engine_->Config();
    config.SampleRate = engine_->DeviceSampleRate;
    config.Gain = VolumeGain(settings_.Values().VolumeValue);
    config.Reverb = settings_.Values().SynthReverb;
    config.Chorus = settings_.Values().SynthChorus;
    loader_ = std::make_unique<Loader>();
    loader_->path = path;
    const lv::Language lang = lang_;
    // The task captures only copies (the configuration, the path as std::string, the language), so
    // the helper thread touches no Qt object or member.
    loader_->future = std::async(std::launch::async, [config, file = path.toStdString(), lang] {
        Loader::Result r;
        r.instrument = lv::SoundFontSynth::PrepareInstrument(config, file, lang, r.error);
        return r;
    });
    if (form_)
        form_->ShowLoading(true);
    pollTimer_.start();
#else
    (void)path;
#endif
}

void SynthHost::PollLoading()
{
#ifdef LYRA_HAVE_SYNTH
    // A zero wait only checks readiness, so the GUI thread never blocks here.
    if (!loader_ || loader_->future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    pollTimer_.stop();
    Loader::Result result = loader_->future.get();
    // loader_ is cleared before EndSetup and the signal, so Loading() is false for them and for
    // the form's Refresh.
    loader_.reset();
    // Whether the engine had no working instrument before this result.
    const bool first = !engine_->VSTiLoaded();
    if (result.instrument)
        engine_->InstallInstrument(std::move(result.instrument));
    const QString error = Q(result.error);
    // Example: the start-up's SoundFont failed and EndSetup ran with nothing loaded. When the user
    // then picks a file that works, first is true and EndSetup runs again, so the destination is
    // chosen with the synthesizer loaded.
    if (!setupDone_ || (first && engine_->VSTiLoaded())) {
        // The start-up's load, or the first SoundFont that works after one that did not.
        if (!error.isEmpty() && !setupDone_) {
            if (wait_)
                wait_->Stop();
            ShowMessage(error);
        }
        EndSetup();
    } else if (!error.isEmpty()) {
        ShowMessage(error);
    }
    if (form_)
        form_->ShowLoading(false);
    // The error is empty after a successful load.
    emit SoundFontLoaded(error);
#endif
}

// The destination at the end of the start-up: "SoundFont Synth" when it loaded, else a port.
void SynthHost::EndSetup()
{
    // Taken before the destination is chosen, for the no-MIDI check below.
    const bool loaded = Loaded();
    // VSTiEnabled is false when the constructor found no synthesizer, so then no destination is
    // chosen here.
    if (settings_.Values().VSTiEnabled) {
        std::string name;
        session_.ChooseStartDestinationWithSynthesizer(name);
        settings_.Adjust(&AppSettings::MidiOutputDeviceName, Q(name));
        if (session_.SynthesizerChosen())
            emit SynthesizerChosen();
    }
    if (wait_)
        wait_->Stop();
    // The cursor check matters when the constructor ends the start-up itself, as no override
    // cursor was set then.
    if (!setupDone_ && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // The cursor restore and the no-MIDI message happen only at the first EndSetup; later calls
    // from PollLoading only redo the destination.
    if (!setupDone_ && lv::ShowNoMidiInterface(session_.PortCount(), loaded))
        ShowMessage(Q(lv::NoMidiInterfaceMessage(lang_)));
    setupDone_ = true;
}

void SynthHost::SetVolume(int volumeValue)
{
#ifdef LYRA_HAVE_SYNTH
    if (engine_)
        engine_->SetGain(VolumeGain(volumeValue));
#else
    (void)volumeValue;
#endif
}

void SynthHost::SetReverb(bool on)
{
    // Stored even without an engine, so the constructor and StartLoading pick it up.
    settings_.Set(&AppSettings::SynthReverb, on);
#ifdef LYRA_HAVE_SYNTH
    if (engine_)
        engine_->SetReverb(on);
#endif
}

void SynthHost::SetChorus(bool on)
{
    settings_.Set(&AppSettings::SynthChorus, on);
#ifdef LYRA_HAVE_SYNTH
    if (engine_)
        engine_->SetChorus(on);
#endif
}

void SynthHost::ChooseSoundFont(const QString& path)
{
    if (path.isEmpty() || Loading())
        return;
    settings_.Set(&AppSettings::SoundFontFile, path);
#ifdef LYRA_HAVE_SYNTH
    // Without playing audio the file is only stored, and SoundFontFile keeps returning the file in
    // use.
    if (engine_ && engine_->AudioPlaying)
        StartLoading(path);
#endif
}

QString SynthHost::SoundFontFile() const
{
#ifdef LYRA_HAVE_SYNTH
    // The loaded instrument's path wins; otherwise the file the constructor found, which is empty
    // when none was found.
    if (engine_ && engine_->VSTiLoaded())
        return Q(engine_->SoundFontPath());
#endif
    return soundFont_;
}

QString SynthHost::SoundFontName() const
{
#ifdef LYRA_HAVE_SYNTH
    const QString file = SoundFontFile();
    if (file.isEmpty())
        return {};
    const auto name = lv::ReadSoundFontName(file.toStdString());
    if (name && !name->empty())
        return Q(*name);
    // Without a readable name, the file name minus its last suffix is used: "/sf/Piano.v2.sf2"
    // gives "Piano.v2".
    return QFileInfo(file).completeBaseName();
#else
    return {};
#endif
}

void SynthHost::ShowSynthForm()
{
    if (!form_) {
        // Made on first use, with the window as its parent; the QPointer turns null if the form is
        // destroyed.
        form_ = new TSynthForm(*this, &window_);
        form_->move(settings_.Values().VSTiFormLeft, settings_.Values().VSTiFormTop);
        // Refresh takes no argument, so the signal's error text is dropped.
        connect(this, &SynthHost::SoundFontLoaded, form_, &TSynthForm::Refresh);
    }
    // Each call flips visibility, and the form refreshes only when it becomes visible.
    form_->setVisible(!form_->isVisible());
    if (form_->isVisible())
        form_->Refresh();
}

} // namespace lvapp
