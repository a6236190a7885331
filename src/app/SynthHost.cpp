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
#include "MainForm.h"
#include "MyRegistry.h"
#include "PlayerHost.h"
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
struct SynthHost::Loader {
    struct Result {
        std::unique_ptr<lv::FluidInstrument> instrument;
        std::string error;
    };
    std::future<Result> future;
    QString path;
};
#else
struct SynthHost::Loader {};
#endif

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

SynthHost::SynthHost(TMainForm& form, PlayerHost& player, AppSettings& settings, lv::Language lang)
    : QObject(&form), main_(form), player_(player), settings_(settings), lang_(lang)
{
    setupTimer_.setSingleShot(true);
    setupTimer_.setInterval(100);
    connect(&setupTimer_, &QTimer::timeout, this, &SynthHost::SetupVSTi);
    pollTimer_.setInterval(100);
    connect(&pollTimer_, &QTimer::timeout, this, &SynthHost::PollLoading);
    player_.Player().VSTiEnabled = settings_.VSTiEnabled;
    main_.L_Volume->installEventFilter(this);
#ifdef LYRA_HAVE_SYNTH
    if (settings_.VSTiEnabled) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        const auto candidates = lv::SoundFontCandidates(
            settings_.SoundFontFile.toStdString(),
            {(programFolder + QStringLiteral("/data/soundfonts")).toStdString(), LYRA_DATA_DIR "/soundfonts"});
        soundFont_ = Q(lv::FindSoundFont(candidates, &lv::IsRegularFile));
        if (!soundFont_.isEmpty()) {
            engine_ = std::make_unique<lv::SoundFontSynth>(lang_);
            std::string name = settings_.AudioOutDeviceName.toStdString();
            bool replaced = false;
            if (engine_->FindDevices(name, replaced)) {
                if (replaced) {
                    settings_.AudioOutDeviceName = Q(name);
                    WriteStrToReg(QStringLiteral("AudioOutDeviceName"), settings_.AudioOutDeviceName);
                }
                engine_->SetGain(VolumeGain(settings_.VolumeValue));
                engine_->SetReverb(settings_.SynthReverb);
                engine_->SetChorus(settings_.SynthChorus);
                setupTimer_.start();
                return;
            }
            engine_.reset();
        }
    }
#endif
    // No synthesizer in this run: switched off in memory only, and the ports decide.
    settings_.VSTiEnabled = false;
    player_.Player().VSTiEnabled = false;
    EndSetup();
}

// At exit: the player has stopped; after a moment for its last messages the synthesizer window's
// place is kept, the player lets go of the synthesizer, and the synthesizer goes down in order
// (instrument, then the stream, then the push stream).
SynthHost::~SynthHost()
{
    setupTimer_.stop();
    pollTimer_.stop();
#ifdef LYRA_HAVE_SYNTH
    if (loader_ && loader_->future.valid())
        loader_->future.wait();
#endif
    if (player_.Player().Playing)
        player_.Player().Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (form_) {
        WriteIntToReg(QStringLiteral("VSTiFormLeft"), form_->x());
        WriteIntToReg(QStringLiteral("VSTiFormTop"), form_->y());
    }
#ifdef LYRA_HAVE_SYNTH
    if (engine_) {
        player_.Player().SetEngine(nullptr);
        engine_->SetPlayer(nullptr);
        engine_->Shutdown();
        engine_.reset();
    }
#endif
}

bool SynthHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == main_.L_Volume && event->type() == QEvent::MouseButtonDblClick)
        ShowSynthForm();
    return QObject::eventFilter(watched, event);
}

bool SynthHost::Loaded() const
{
#ifdef LYRA_HAVE_SYNTH
    return engine_ && engine_->VSTiLoaded();
#else
    return false;
#endif
}

lv::SoundFontSynth* SynthHost::Engine() const { return engine_.get(); }

TSynthForm* SynthHost::Form() const { return form_.data(); }

bool SynthHost::Loading() const { return loader_ != nullptr; }

void SynthHost::ShowMessage(const QString& text)
{
    CurrentDialogs().Message(&main_, TMainForm::kTitle, text, Dialogs::Icon::None);
}

void SynthHost::SetupVSTi()
{
#ifdef LYRA_HAVE_SYNTH
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!wait_)
        wait_ = new TWaitForm(&main_);
    const QScreen* screen = main_.screen() ? main_.screen() : QGuiApplication::primaryScreen();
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
    lv::SynthConfig config = engine_->Config();
    config.SampleRate = engine_->DeviceSampleRate;
    config.Gain = VolumeGain(settings_.VolumeValue);
    config.Reverb = settings_.SynthReverb;
    config.Chorus = settings_.SynthChorus;
    loader_ = std::make_unique<Loader>();
    loader_->path = path;
    const lv::Language lang = lang_;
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
    if (!loader_ || loader_->future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    pollTimer_.stop();
    Loader::Result result = loader_->future.get();
    loader_.reset();
    const bool first = !engine_->VSTiLoaded();
    if (result.instrument)
        engine_->InstallInstrument(std::move(result.instrument));
    const QString error = Q(result.error);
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
    emit SoundFontLoaded(error);
#endif
}

// The destination at the end of the start-up: "SoundFont Synth" when it loaded, else a port.
void SynthHost::EndSetup()
{
    lv::TMidiPlayer& player = player_.Player();
    std::vector<lv::TDeviceList> list = player_.Ports();
    const bool loaded = Loaded();
    if (settings_.VSTiEnabled) {
#ifdef LYRA_HAVE_SYNTH
        if (loaded)
            lv::AppendSynthEntry(list, lv::kSynthDestinationName, true);
        std::string name;
        const int chosen = lv::ChooseDestinationOnInstrumentPath(list, lv::kSynthDestinationName, name);
        settings_.MidiOutputDeviceName = Q(name);
        if (chosen >= 0 && list[std::size_t(chosen)].VSTi) {
            player.SetEngine(engine_.get());
            engine_->SetPlayer(&player);
            player.VSTiLatency = std::int32_t(engine_->AudioBufferTime.load());
            player.UseVSTi = true;
            main_.L_Volume->setVisible(true);
            player_.StartTimer();
        } else {
            player.UseVSTi = false;
            player.VSTiLatency = 0;
            player_.SelectPort(chosen);
        }
#endif
    }
    if (wait_)
        wait_->Stop();
    if (!setupDone_ && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (!setupDone_ && lv::ShowNoMidiInterface(player_.PortCount(), loaded))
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
    settings_.SynthReverb = on;
    WriteBoolToReg(QStringLiteral("SynthReverb"), on);
#ifdef LYRA_HAVE_SYNTH
    if (engine_)
        engine_->SetReverb(on);
#endif
}

void SynthHost::SetChorus(bool on)
{
    settings_.SynthChorus = on;
    WriteBoolToReg(QStringLiteral("SynthChorus"), on);
#ifdef LYRA_HAVE_SYNTH
    if (engine_)
        engine_->SetChorus(on);
#endif
}

void SynthHost::ChooseSoundFont(const QString& path)
{
    if (path.isEmpty() || Loading())
        return;
    settings_.SoundFontFile = path;
    WriteStrToReg(QStringLiteral("SoundFontFile"), path);
#ifdef LYRA_HAVE_SYNTH
    if (engine_ && engine_->AudioPlaying)
        StartLoading(path);
#endif
}

QString SynthHost::SoundFontFile() const
{
#ifdef LYRA_HAVE_SYNTH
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
    return QFileInfo(file).completeBaseName();
#else
    return {};
#endif
}

void SynthHost::ShowSynthForm()
{
    if (!form_) {
        form_ = new TSynthForm(*this, &main_);
        form_->move(ReadIntFromReg(QStringLiteral("VSTiFormLeft"), 0), ReadIntFromReg(QStringLiteral("VSTiFormTop"), 0));
        connect(this, &SynthHost::SoundFontLoaded, form_, &TSynthForm::Refresh);
    }
    form_->setVisible(!form_->isVisible());
    if (form_->isVisible())
        form_->Refresh();
}

} // namespace lvapp
