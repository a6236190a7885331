// The main window's side of the options dialog: the menu command, the destinations the dialog
// offers (the MIDI ports, then "SoundFont Synth" once it loaded), and the switch to one of them,
// which takes effect at once.
#include <QLabel>

#include "MainForm.h"
#include "OptionsForm.h"
#include "SynthHost.h"
#ifdef LYRA_HAVE_SYNTH
#include "SoundFontSynth.h"
#include "SynthText.h"
#endif

namespace lvapp {

namespace {

#ifdef LYRA_HAVE_SYNTH
constexpr const char* kSynthEntry = lv::kSynthDestinationName;
#else
constexpr const char* kSynthEntry = "SoundFont Synth";
#endif

} // namespace

QString SynthDestinationName() { return QString::fromLatin1(kSynthEntry); }

void TMainForm::MainMenu_OptionsClick() { OptionsForm->ShowOptions(); }

std::vector<lv::TDeviceList> TMainForm::Destinations() const
{
    std::vector<lv::TDeviceList> list = player_->Ports();
    if (synth_ && synth_->Loaded())
        lv::AppendSynthEntry(list, kSynthEntry, true);
    return list;
}

bool TMainForm::SwitchDestination(int index, QString& name)
{
    const std::vector<lv::TDeviceList> list = Destinations();
    if (index < 0 || std::size_t(index) >= list.size())
        return false;
    const lv::TDeviceList& entry = list[std::size_t(index)];
    name = QString::fromStdString(entry.Name);
    lv::TMidiPlayer& player = Player();
    if (entry.VSTi) {
        L_Volume->setVisible(true);
#ifdef LYRA_HAVE_SYNTH
        // A run that started on a port has not handed the synthesizer to the player yet.
        if (lv::SoundFontSynth* engine = synth_ ? synth_->Engine() : nullptr) {
            player.SetEngine(engine);
            engine->SetPlayer(&player);
            player.VSTiLatency = std::int32_t(engine->AudioBufferTime.load());
            player_->StartTimer();
        }
#endif
        player.UseVSTi = true;
    } else {
        L_Volume->setVisible(false);
        PanelVolume->setVisible(false);
        player.VSTiLatency = 0;
        player.UseVSTi = false;
        player_->SelectPort(index); // the ports lead the list, so the index is the port's
        player_->StartTimer();
    }
    return true;
}

} // namespace lvapp
