/*
 * Builds and runs the non-modal options dialog: general switches, a sorted list of words allowed
 * in chord lines, and the MIDI and audio output choices. ShowOptions fills the controls from the
 * stored settings and the playback's device lists while filling_ is set, so the change handlers
 * ignore that refill. A device choice goes to the playback at once, while Close writes the
 * remaining choices to the settings store and Cancel only hides. ApplyLayout shows the audio row
 * only while the synthesizer is the chosen destination and resizes the dialog right away. AddPart
 * can later move the general controls onto a first tab and add further pages beside it.
 */
#include "OptionsForm.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AppTitle.h"
#include "Dialogs.h"
#include "NamedWidgets.h"
#include "Playback.h"
#include "ScopedFlag.h"
#include "SettingsStore.h"
#include "WaitCursor.h"

namespace lvapp {

namespace {

// The index of the last entry named `name`, or 0: a name listed twice means the later entry.
int LastIndexOf(const QComboBox* box, const QString& name)
{
    // Returns 0 when the name is absent, so a stored device that is no longer offered selects the
    // first entry.
    int found = 0;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == name)
            found = i;
    return found;
}

} // namespace

TOptionsForm::TOptionsForm(QWidget* parent, lv::Language lang, SettingsStore& settings, Playback& playback,
                           ModalState& modal)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), lang_(lang), settings_(settings),
      playback_(playback), modal_(modal)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(Text(" Einstellungen", " Options"));
    setModal(false);
    BuildControls();
}

QString TOptionsForm::Text(const char* german, const char* english) const
{
    return QString::fromStdString(lv::Pick(lang_, german, english));
}

void TOptionsForm::BuildControls()
{
    // Scale factor for the minimum width: 1.0 at 96 logical dpi and 1.5 at 144, where 340 becomes
    // 510 pixels.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const double f = s ? s->logicalDotsPerInch() / 96.0 : 1.0;

    GB_Options = Named(new QGroupBox(this), "GB_Options");
    CB_UseGermanChords = Named(new QCheckBox(Text("Akkorde in deutscher Schreibweise (H)", "Use german chord names (H)")),
                               "CB_UseGermanChords");
    CB_VSTiEnabled = Named(new QCheckBox(Text("SoundFont-Synthesizer verwenden", "Use the SoundFont synthesizer")),
                           "CB_VSTiEnabled");
    CB_SwitchToEnglish = Named(new QCheckBox(Text("Menüs und Texte in Englisch", "Menues and text in english")),
                               "CB_SwitchToEnglish");
    // Only non-German runs get this English tooltip; in a German run the box has none.
    if (lang_ != lv::Language::German)
        CB_SwitchToEnglish->setToolTip(
            QStringLiteral("Clear this box to show all menus and messages in German after a restart."));
    auto* options = new QVBoxLayout(GB_Options);
    options->setSpacing(2);
    for (QCheckBox* box : {CB_UseGermanChords, CB_VSTiEnabled, CB_SwitchToEnglish})
        options->addWidget(box);

    GB_TextPermitedInTranspose =
        Named(new QGroupBox(Text(" Texte in Akkordzeilen ", " Text in chord lines "), this), "GB_TextPermitedInTranspose");
    E_ChordText = Named(new QLineEdit, "E_ChordText");
    ChordTextList = Named(new QListWidget, "ChordTextList");
    // Four whole entries high, as a short list beside its two buttons: no row shows cut in half.
    ChordTextList->addItem(QStringLiteral("X"));
    // sizeHintForRow needs an existing row, so a placeholder is measured and removed again before
    // any real word is added.
    const int rowHeight = ChordTextList->sizeHintForRow(0);
    ChordTextList->clear();
    // Example: a 20-pixel row with a 1-pixel frame gives 4 * 20 + 2 = 82 pixels.
    ChordTextList->setFixedHeight(4 * rowHeight + 2 * ChordTextList->frameWidth());
    Btn_ChordTextAppend = Named(new QPushButton(Text("Hinzufügen", "Append")), "Btn_ChordTextAppend");
    Btn_ChordTextDelete = Named(new QPushButton(Text("Löschen", "Delete")), "Btn_ChordTextDelete");
    auto* words = new QGridLayout(GB_TextPermitedInTranspose);
    words->addWidget(E_ChordText, 0, 0);
    words->addWidget(Btn_ChordTextAppend, 0, 1);
    words->addWidget(ChordTextList, 1, 0);
    words->addWidget(Btn_ChordTextDelete, 1, 1, Qt::AlignTop);
    words->setColumnStretch(0, 1);

    GB_MidiOutput = Named(new QGroupBox(Text(" MIDI-Ausgabe ", " Midi output "), this), "GB_MidiOutput");
    L_MidiPort = Named(new QLabel(QStringLiteral("Port")), "L_MidiPort");
    CB_MidiOutput = Named(new QComboBox, "CB_MidiOutput");
    L_AudioPort = Named(new QLabel(QStringLiteral("Audio")), "L_AudioPort");
    CB_AudioOutput = Named(new QComboBox, "CB_AudioOutput");
    for (QComboBox* box : {CB_MidiOutput, CB_AudioOutput})
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* outputs = new QGridLayout(GB_MidiOutput);
    outputs->addWidget(L_MidiPort, 0, 0);
    outputs->addWidget(CB_MidiOutput, 0, 1);
    outputs->addWidget(L_AudioPort, 1, 0);
    outputs->addWidget(CB_AudioOutput, 1, 1);
    outputs->setColumnStretch(1, 1);

    Btn_Close = Named(new QPushButton(Text("Ok", "Close"), this), "Btn_Close");
    if (lang_ == lv::Language::German)
        Btn_Close->setToolTip(QStringLiteral("Fenster schließen"));
    Btn_Cancel = Named(new QPushButton(Text("Abbrechen", "Cancel"), this), "Btn_Cancel");
    // As the default button, Close is triggered by Enter anywhere in the dialog.
    Btn_Close->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_Close);
    buttons->addWidget(Btn_Cancel);

    auto* top = new QVBoxLayout(this);
    top->addWidget(GB_Options);
    top->addWidget(GB_TextPermitedInTranspose);
    top->addWidget(GB_MidiOutput);
    top->addLayout(buttons);
    // The dialog follows its contents: hiding the audio row makes it shorter.
    top->setSizeConstraint(QLayout::SetFixedSize);
    // Scaled by the factor above; with the fixed-size constraint the dialog grows to fit at least
    // this width.
    GB_Options->setMinimumWidth(int(340 * f));

    connect(Btn_Close, &QPushButton::clicked, this, &TOptionsForm::Btn_CloseClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TOptionsForm::Btn_CancelClick);
    connect(Btn_ChordTextAppend, &QPushButton::clicked, this, &TOptionsForm::Btn_ChordTextAppendClick);
    connect(Btn_ChordTextDelete, &QPushButton::clicked, this, &TOptionsForm::Btn_ChordTextDeleteClick);
    connect(ChordTextList, &QListWidget::itemPressed, this, &TOptionsForm::ChordTextListMouseUp);
    connect(ChordTextList, &QListWidget::itemClicked, this, &TOptionsForm::ChordTextListMouseUp);
    // activated fires only on the user's own choice, not on setCurrentIndex, so neither the refill
    // nor a rollback to the previous entry calls the handlers again.
    connect(CB_MidiOutput, &QComboBox::activated, this, &TOptionsForm::CB_MidiOutputChange);
    connect(CB_AudioOutput, &QComboBox::activated, this, &TOptionsForm::CB_AudioOutputChange);
    // clicked: only the user's own ticks bring the notices, not the refill on opening.
    connect(CB_SwitchToEnglish, &QCheckBox::clicked, this, &TOptionsForm::CB_SwitchToEnglishMouseUp);
    connect(CB_VSTiEnabled, &QCheckBox::clicked, this, &TOptionsForm::CB_VSTiEnabledMouseUp);
    // A label emits no double-click signal, so the dialog's eventFilter watches it instead.
    L_AudioPort->installEventFilter(this);
}

// ---- opening ------------------------------------------------------------------------------------

void TOptionsForm::ShowOptions()
{
    // A second call while the dialog is shown only brings it forward and keeps edits that are not
    // yet confirmed.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    {
        const WaitCursor wait;
        const AppSettings& settings = settings_.Values();
        // filling_ stays set for the whole refill, so any handler the refill triggers returns at
        // once.
        filling_ = true;
        CB_SwitchToEnglish->setChecked(lang_ != lv::Language::German);

        const std::vector<lv::TDeviceList> destinations = playback_.Destinations();
        // With no destinations both combos keep what they held before; the audio list is only
        // looked at when destinations exist.
        if (!destinations.empty()) {
            CB_MidiOutput->clear();
            for (const lv::TDeviceList& entry : destinations)
                CB_MidiOutput->addItem(QString::fromStdString(entry.Name));
            // The stored name selects its last matching entry, or the first entry when it is gone,
            // and the shown name becomes the working choice that Close stores.
            CB_MidiOutput->setCurrentIndex(LastIndexOf(CB_MidiOutput, settings.MidiOutputDeviceName));
            MidiOutputDeviceName = CB_MidiOutput->currentText();

            const QStringList devices = playback_.AudioDevices();
            if (!devices.isEmpty()) {
                L_AudioPort->setToolTip(playback_.AudioDevicesHint());
                // The audio names are added only on the first filling; later openings only
                // reselect among them.
                if (CB_AudioOutput->count() == 0)
                    CB_AudioOutput->addItems(devices);
                CB_AudioOutput->setCurrentIndex(LastIndexOf(CB_AudioOutput, settings.AudioOutDeviceName));
                AudioOutDeviceName = CB_AudioOutput->currentText();
            }
        }

        E_ChordText->clear();
        ChordTextList->clear();
        // Only the first ChordTextArrayElm stored words are used, a negative count meaning none;
        // each one goes into its sorted place.
        for (const QString& word : settings.ChordTextArray.mid(0, std::max(0, settings.ChordTextArrayElm)))
            AddChordText(word);

        CB_UseGermanChords->setChecked(settings.UseGermanChords);
        CB_VSTiEnabled->setChecked(settings.VSTiEnabled);
        // The box shows the stored choice but can only be changed while the playback allows the
        // synthesizer.
        CB_VSTiEnabled->setEnabled(playback_.SynthCanBeEnabled());
        filling_ = false;
        // The layout is applied after the flag drops, while the wait cursor still shows.
        ApplyLayout();
    }
    // Centred on the main window.
    adjustSize();
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TOptionsForm::ApplyLayout()
{
    // The audio row belongs only to the synthesizer; any other MIDI destination hides it.
    const bool synth = MidiOutputDeviceName == SynthDestinationName();
    L_AudioPort->setVisible(synth);
    CB_AudioOutput->setVisible(synth);
    // The new height at once, not on the next pass of the event loop: the group first, then
    // every widget around it up to the dialog (a page of the dialog among them) gives its new
    // size to the layout it sits in.
    GB_MidiOutput->layout()->activate();
    for (QWidget* w = GB_MidiOutput; w && w != this; w = w->parentWidget())
        w->updateGeometry();
    // Invalidating before activating makes the fixed-size constraint work from the new size hints,
    // so the dialog shrinks or grows now.
    layout()->invalidate();
    layout()->activate();
}

// ---- the chord-text words -----------------------------------------------------------------------

// The list stays sorted with letter case ignored; an equal word goes behind its twins.
void TOptionsForm::AddChordText(const QString& text)
{
    // Walks past every word that sorts before or equal to the new one with case ignored; inserting
    // am into A, Am, B puts it after Am and before B.
    int row = 0;
    while (row < ChordTextList->count() && QString::compare(ChordTextList->item(row)->text(), text, Qt::CaseInsensitive) <= 0)
        ++row;
    ChordTextList->insertItem(row, text);
}

void TOptionsForm::Btn_ChordTextAppendClick()
{
    // Empty text adds nothing; a word already in the list is added again.
    if (E_ChordText->text().isEmpty())
        return;
    AddChordText(E_ChordText->text());
    E_ChordText->clear();
}

void TOptionsForm::Btn_ChordTextDeleteClick()
{
    QListWidgetItem* item = ChordTextList->currentItem();
    // Acts only on a selected current item and clears the edit field, which may have shown the
    // removed word.
    if (!item || !item->isSelected())
        return;
    delete ChordTextList->takeItem(ChordTextList->row(item));
    E_ChordText->clear();
}

void TOptionsForm::ChordTextListMouseUp()
{
    // The selected word goes into the edit field, where it can be changed and appended again.
    if (QListWidgetItem* item = ChordTextList->currentItem(); item && item->isSelected())
        E_ChordText->setText(item->text());
}

// ---- the destinations ---------------------------------------------------------------------------

void TOptionsForm::CB_MidiOutputChange(int index)
{
    // A negative index means no entry; during the refill the handler stays silent.
    if (filling_ || index < 0)
        return;
    QString name;
    // ChooseDestination fills name on success; when it refuses, the combo goes back to the
    // previous choice by name and the working choice stays as it was.
    if (!playback_.ChooseDestination(index, name)) {
        CB_MidiOutput->setCurrentIndex(LastIndexOf(CB_MidiOutput, MidiOutputDeviceName));
        return;
    }
    MidiOutputDeviceName = name;
    // The working name is stored only by Close; here it only decides whether the audio row shows.
    ApplyLayout();
}

void TOptionsForm::CB_AudioOutputChange(int index)
{
    if (filling_ || index < 0)
        return;
    const QStringList devices = playback_.AudioDevices();
    // The device list is fetched again; an index past its end means the combo is out of date, so
    // the previous name is selected again.
    if (index >= devices.size()) {
        CB_AudioOutput->setCurrentIndex(LastIndexOf(CB_AudioOutput, AudioOutDeviceName));
        return;
    }
    AudioOutDeviceName = devices[index];
    // Picking the device already in use keeps the new working name but stores and switches
    // nothing.
    if (playback_.AudioDeviceInUse(index))
        return;
    // Unlike the MIDI choice, the audio device is stored at once, before the switch, so an error
    // from the switch does not change what is stored.
    settings_.Set(&AppSettings::AudioOutDeviceName, AudioOutDeviceName);
    const WaitCursor wait;
    const QString error = playback_.SwitchAudioDevice(index);
    if (!error.isEmpty()) {
        // The held flag lasts until the message box returns and the scope ends.
        const ScopedFlag messageOpen = modal_.Hold();
        CurrentDialogs().Message(this, kAppTitle, error, Dialogs::Icon::None);
    }
}

bool TOptionsForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only double-clicks on the audio label act; every event is still passed on to QDialog.
    if (watched == L_AudioPort && event->type() == QEvent::MouseButtonDblClick)
        L_AudioPortDblClick();
    return QDialog::eventFilter(watched, event);
}

void TOptionsForm::L_AudioPortDblClick()
{
    // The synthesizer form is toggled only while a synthesizer is loaded.
    if (playback_.SynthLoaded())
        playback_.ToggleSynthForm();
}

// ---- the notices --------------------------------------------------------------------------------

void TOptionsForm::CB_SwitchToEnglishMouseUp()
{
    // A tick brings the German notice and an untick the English one, whatever the running
    // language.
    const QString text = CB_SwitchToEnglish->isChecked()
                             ? QStringLiteral("Der Wechsel zur englischen Sprache erfolgt\rnach einem Neustart vom Lyravane.")
                             : QStringLiteral("Please restart the Lyravane to switch to german language.");
    const ScopedFlag messageOpen = modal_.Hold();
    CurrentDialogs().Message(this, kAppTitle, text, Dialogs::Icon::None);
}

void TOptionsForm::CB_VSTiEnabledMouseUp()
{
    const QString text =
        CB_VSTiEnabled->isChecked()
            ? Text("Der SoundFont-Synthesizer wird nach einem Neustart vom Lyravane verwendet.",
                   "The SoundFont synthesizer will be used after you restart the Lyravane.")
            : Text("Beim nächsten Start wird der SoundFont-Synthesizer nicht mehr verwendet.",
                   "After you restart the Lyravane the SoundFont synthesizer will not be used anymore.");
    const ScopedFlag messageOpen = modal_.Hold();
    CurrentDialogs().Message(this, kAppTitle, text, Dialogs::Icon::None);
}

// ---- confirming and cancelling ------------------------------------------------------------------

void TOptionsForm::Btn_CloseClick()
{
    // The stored values are compared with the dialog's choices so that only changed ones are
    // written.
    const AppSettings& settings = settings_.Values();

    // The running program keeps its language; the next start takes the new one.
    const bool german = lang_ == lv::Language::German;
    // A box that disagrees with the running language means a change: a German run with the box
    // ticked stores en for the next start.
    if (CB_SwitchToEnglish->isChecked() == german)
        settings_.SetNextStartLanguage(german ? QStringLiteral("en") : QStringLiteral("de"));

    // The working name is used, not the combo text, so a destination the playback refused never
    // reaches the settings.
    if (MidiOutputDeviceName != settings.MidiOutputDeviceName)
        settings_.Set(&AppSettings::MidiOutputDeviceName, MidiOutputDeviceName);

    // Always stored, so the words given back in sorted order are the ones the next start reads.
    QStringList words;
    for (int i = 0; i < ChordTextList->count(); ++i)
        words << ChordTextList->item(i)->text();
    settings_.SetChordTexts(words);

    if (CB_VSTiEnabled->isChecked() != settings.VSTiEnabled)
        settings_.Set(&AppSettings::VSTiEnabled, CB_VSTiEnabled->isChecked());

    // Changing the chord spelling can remove chords already imported, so it is confirmed first
    // when the hook reports any.
    const bool germanChords = CB_UseGermanChords->isChecked();
    if (germanChords != settings.UseGermanChords) {
        bool change = true;
        // Both hooks are optional; without SongHasImportedChords the change is stored with no
        // question.
        if (SongHasImportedChords && SongHasImportedChords()) {
            const QString question =
                germanChords
                    ? Text("Sie wollen die deutsche Schreibweise der Akkorde einschalten.\rDabei werden die bereits "
                           "erkannten und eingefügten Akkorde entfernt.\r\rSoll die deutsche Schreibweise der "
                           "Akkorde einschaltet werden?",
                           "You want to enable the german chord symbols.\rTherefor the already imported chords will "
                           "be removed.\r\rShould the german chord symbols be enabled?")
                    : Text("Sie wollen die deutsche Schreibweise der Akkorde ausschalten.\rDabei werden die bereits "
                           "erkannten und eingefügten Akkorde entfernt.\r\rSoll die deutsche Schreibweise der "
                           "Akkorde ausschaltet werden?",
                           "You want to disable the german chord symbols.\rTherefor the already imported chords will "
                           "be removed.\r\rShould the german chord symbols be disabled?");
            {
                const ScopedFlag questionOpen = modal_.Hold();
                change = CurrentDialogs().Question(this, kAppTitle, question);
            }
            if (change && OfferToTakeBackChords)
                OfferToTakeBackChords(); // asks once more before it removes
        }
        // A No keeps the old spelling; the box stays as ticked until the next opening fills it
        // again.
        if (change)
            settings_.Set(&AppSettings::UseGermanChords, germanChords);
    }
    hide();
}

// Cancel only hides: device choices already passed to the playback stay, and the other boxes are
// filled from the settings on the next opening.
void TOptionsForm::Btn_CancelClick() { hide(); }

void TOptionsForm::AddPart(QWidget* part, const QString& title)
{
    // The first call builds the tabs; later calls only add pages.
    if (!pages_) {
        // Everything above the buttons moves, in its order, onto the first page.
        auto* top = static_cast<QVBoxLayout*>(layout());
        auto* general = new QWidget;
        general->setObjectName(QStringLiteral("OptionsGeneral"));
        auto* column = new QVBoxLayout(general);
        column->setContentsMargins(0, 0, 0, 0);
        // Every item but the last one, the button row, moves: widgets are re-parented by addWidget
        // and their layout items freed, while a nested layout is detached from the top layout
        // before it is added.
        while (top->count() > 1) {
            QLayoutItem* item = top->takeAt(0);
            if (QWidget* widget = item->widget()) {
                column->addWidget(widget);
                delete item;
            } else {
                if (QLayout* inner = item->layout())
                    inner->setParent(nullptr);
                column->addItem(item);
            }
        }
        // The stretch keeps the general controls at the top when a taller page sets the tab
        // height.
        column->addStretch(1);
        pages_ = Named(new QTabWidget(this), "OptionsPages");
        pages_->addTab(general, Text("Allgemein", "General"));
        // Index 0 puts the tabs above the button row.
        top->insertWidget(0, pages_);
    }
    pages_->addTab(part, title);
}

// Escape arrives here and only hides the dialog, as Cancel does, without QDialog's own reject
// handling.
void TOptionsForm::reject() { Btn_CancelClick(); }

} // namespace lvapp
