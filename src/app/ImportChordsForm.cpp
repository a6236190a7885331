/*
 * A non-modal dialog that sets up and runs the chord import of a SongDocument. The import's
 * settings, results and message live in doc_.ImportState(): ShowState copies that state into the
 * widgets, TakeOptions copies the widgets back just before RunChordImport, and the control
 * handlers update parts of it as the user clicks. ShowForSong analyses the channels once per song
 * when the state is not yet marked as analysed. After an import inserts chords, OK keeps them
 * (AcceptChordImport) and Cancel asks whether to remove them. Every close emits Closed, and every
 * change to the page emits PageChanged. Boxes shown from here hold modal_ while they are open.
 */
#include "ImportChordsForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "AppTitle.h"
#include "Dialogs.h"
#include "NamedWidgets.h"
#include "ScopedFlag.h"
#include "WaitCursor.h"
#include "WindowPlacement.h"

namespace lvapp {

namespace {

// Zero-based channel to a two-digit one-based caption: channel 0 gives "01" and channel 15 gives
// "16".
QString Two(int channel) { return QStringLiteral("%1").arg(channel + 1, 2, 10, QLatin1Char('0')); }

} // namespace

// The controls are built before PlaceOnScreen, because the placement uses the layout's sizeHint.
// `stored` is the position kept from an earlier session, if there is one.
TImportChordsForm::TImportChordsForm(QWidget* parent, lv::SongDocument& doc, lv::Language lang,
                                     std::optional<QPoint> stored, ModalState& modal)
    : QDialog(parent), doc_(doc), lang_(lang), modal_(modal), place_(stored)
{
    setObjectName(QStringLiteral("ImportChordsForm"));
    // Non-modal, so the main window stays usable while the dialog is open.
    setModal(false);
    setWindowTitle(QString::fromStdString(lv::Pick(lang_, " Akkorde importieren", " Import chords")));
    BuildControls();
    PlaceOnScreen();
}

void TImportChordsForm::PlaceOnScreen()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // The design size is for 96 dpi and scales with the screen. Example: at 144 dpi the factor is
    // 1.5, giving 495 × 600; expandedTo keeps the window from being smaller than its content
    // needs.
    const double factor = s ? s->logicalDotsPerInch() / 96.0 : 1.0;
    const QSize design(qRound(330 * factor), qRound(400 * factor));
    resize(design.expandedTo(sizeHint()));
    // Before it is first shown the window knows no frame: its title bar is reckoned in.
    QSize frame = frameGeometry().size();
    if (frame == size())
        frame += QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    QList<QRect> screens;
    for (const QScreen* each : QGuiApplication::screens())
        screens << each->availableGeometry();
    // With no parent, a rectangle of the window's own frame size at the origin stands in for the
    // main window.
    const QRect main = parentWidget() ? parentWidget()->frameGeometry() : QRect(QPoint(), frame);
    // The result is stored in place_ as well as applied, so the next call starts from it.
    place_ = DialogPosition(frame, main, place_, screens);
    move(*place_);
}

void TImportChordsForm::BuildControls()
{
    auto text = [this](const char* de, const char* en) { return QString::fromStdString(lv::Pick(lang_, de, en)); };

    // The source, the offset of the XF chords and the spelling.
    RB_XFChords = Named(new QRadioButton(text("aus XF-Akkorde", "from XF chords"), this), "RB_XFChords");
    RB_MidiData = Named(new QRadioButton(text("von Midi-Spuren", "from MIDI tracks"), this), "RB_MidiData");
    // The defaults before any analysis are: MIDI tracks as the source, flat spelling, and
    // broken-chord detection on.
    RB_MidiData->setChecked(true);
    L_Offset = Named(new QLabel(text("Offset (Ticks):", "Offset compensation (ticks)"), this), "L_Offset");
    E_Offset = Named(new QSpinBox(this), "E_Offset");
    E_Offset->setRange(0, 1000); // at most four characters
    L_Offset->setBuddy(E_Offset);
    L_ChordType = Named(new QLabel(text("Akkorde:", "Chords:"), this), "L_ChordType");
    CB_Flat = Named(new QCheckBox(QStringLiteral("b"), this), "CB_Flat");
    CB_Sharp = Named(new QCheckBox(QStringLiteral("#"), this), "CB_Sharp");
    CB_Flat->setChecked(true);
    CB_BrokenChords = Named(new QCheckBox(text("Gebrochene Akkorde erkennen", "Detect broken chords"), this),
                            "CB_BrokenChords");
    CB_BrokenChords->setChecked(true);

    auto* source = new QGridLayout;
    source->setHorizontalSpacing(12);
    source->addWidget(RB_XFChords, 0, 0, 1, 3);
    source->addWidget(RB_MidiData, 1, 0, 1, 3);
    source->addWidget(L_Offset, 2, 0);
    source->addWidget(E_Offset, 2, 1);
    auto* spelling = new QHBoxLayout;
    spelling->addWidget(CB_Flat);
    spelling->addWidget(CB_Sharp);
    spelling->addStretch(1);
    source->addWidget(L_ChordType, 3, 0);
    source->addLayout(spelling, 3, 1, 1, 2);
    source->addWidget(CB_BrokenChords, 4, 0, 1, 3);
    // Column 2 takes the spare width, so the offset spin box and the spelling boxes stay at their
    // own size.
    source->setColumnStretch(2, 1);

    // The channels, each with the button that makes it the bass channel.
    auto* channels = Named(new QGroupBox(this), "GB_MidiChannels");
    auto* grid = new QGridLayout(channels);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(8);
    L_BassChannel = Named(new QLabel(QStringLiteral("Bass"), channels), "L_BassChannel");
    grid->addWidget(L_BassChannel, 0, 1, Qt::AlignHCenter);
    // Each bass button's id in the group is its zero-based channel.
    BassButtons = new QButtonGroup(this);
    for (int j = 0; j < 16; ++j) {
        // Captions count from 1, while object names count from 0: channel index 0 is "Midi-Kanal
        // 1" and "CB_MidiChannel00".
        CB_MidiChannel[j] = new QCheckBox(QStringLiteral("Midi-Kanal %1").arg(j + 1), channels);
        CB_MidiChannel[j]->setObjectName(QStringLiteral("CB_MidiChannel%1").arg(j, 2, 10, QLatin1Char('0')));
        RB_BassChannel[j] = new QRadioButton(channels);
        RB_BassChannel[j]->setObjectName(QStringLiteral("RB_BassChannel%1").arg(j, 2, 10, QLatin1Char('0')));
        BassButtons->addButton(RB_BassChannel[j], j);
        grid->addWidget(CB_MidiChannel[j], j + 1, 0);
        grid->addWidget(RB_BassChannel[j], j + 1, 1, Qt::AlignHCenter);
    }
    RB_BassChannel[9]->hide(); // the drums never carry the bass
    grid->setColumnStretch(0, 1);

    Btn_AllMidiChannels = Named(new QPushButton(text("Alle Kanäle", "All channels"), this), "Btn_AllMidiChannels");
    L_Message = Named(new QLabel(QStringLiteral("-"), this), "L_Message");
    L_Message->setWordWrap(true);
    Btn_ImportChords = Named(new QPushButton(text("Importieren", "Import"), this), "Btn_ImportChords");
    Btn_Ok = Named(new QPushButton(text("OK", "Ok"), this), "Btn_Ok");
    Btn_Cancel = Named(new QPushButton(text("Abbrechen", "Cancel"), this), "Btn_Cancel");
    // Enter must not press a button by itself: "Importieren" changes the page.
    for (QPushButton* b : {Btn_AllMidiChannels, Btn_ImportChords, Btn_Ok, Btn_Cancel})
        b->setAutoDefault(false);

    auto* all = new QHBoxLayout;
    all->addWidget(Btn_AllMidiChannels);
    all->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Btn_ImportChords);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Ok);
    buttons->addWidget(Btn_Cancel);

    auto* column = new QVBoxLayout(this);
    column->addLayout(source);
    column->addWidget(channels, 1);
    column->addLayout(all);
    column->addWidget(L_Message);
    column->addLayout(buttons);

    // Only clicked is connected, and it fires on a user's click but not on setChecked. So
    // ShowState and the other code that sets the widgets from the state never runs these handlers;
    // code that needs one calls it directly.
    connect(RB_XFChords, &QRadioButton::clicked, this, &TImportChordsForm::RB_XFChordsMouseUp);
    connect(RB_MidiData, &QRadioButton::clicked, this, &TImportChordsForm::RB_MidiDataMouseUp);
    connect(CB_Flat, &QCheckBox::clicked, this, &TImportChordsForm::CB_FlatMouseUp);
    connect(CB_Sharp, &QCheckBox::clicked, this, &TImportChordsForm::CB_SharpMouseUp);
    connect(CB_BrokenChords, &QCheckBox::clicked, this, &TImportChordsForm::CB_BrokenChordsClick);
    connect(Btn_AllMidiChannels, &QPushButton::clicked, this, &TImportChordsForm::Btn_AllMidiChannelsClick);
    connect(Btn_ImportChords, &QPushButton::clicked, this, &TImportChordsForm::Btn_ImportChordsClick);
    connect(Btn_Ok, &QPushButton::clicked, this, &TImportChordsForm::Btn_OkClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TImportChordsForm::Btn_CancelClick);
}

// ---- showing -------------------------------------------------------------------------------------

void TImportChordsForm::ShowForSong()
{
    lv::ImportDialogState& state = doc_.ImportState();
    // OK stays disabled until an import of this showing inserts chords.
    Btn_Ok->setEnabled(false);
    if (!state.Analysed) {
        const WaitCursor wait;
        // Placeholder captions "01" to "16" stand until the analysis writes the real ones.
        for (int j = 0; j < 16; ++j)
            CB_MidiChannel[j]->setText(Two(j));
        show();
        QApplication::processEvents(); // the window stands while the channels are analysed
        lv::PrepareImportDialog(doc_.GetSong(), state, lang_);
        // A fresh song starts with the toggle offering "All channels".
        allChannelsTicked_ = false;
        ShowState();
    }
    // Where it stood, or where the user moved it, while that is still on a screen.
    place_ = pos();
    // Showing the window again after the analysis puts it back in front of the main window and
    // gives it the focus.
    PlaceOnScreen();
    show();
    raise();
    activateWindow();
}

void TImportChordsForm::HideForOpen()
{
    hide();
    // Only the widgets are reset; the document's import state is left as it is.
    Btn_Ok->setEnabled(false);
    L_Message->setText(QStringLiteral("-"));
}

ImportChordsShown TImportChordsForm::State() const
{
    if (!isVisible())
        return ImportChordsShown::Hidden;
    // A visible dialog reports which source is checked, even while no import has run yet.
    return RB_XFChords->isChecked() ? ImportChordsShown::XFChords : ImportChordsShown::MidiData;
}

void TImportChordsForm::ImportXFChords()
{
    // setChecked does not emit clicked, so the handler is called by hand to update the state and
    // the enabled controls. A disabled XF button, meaning no XF chords were found, leaves the
    // source as it is.
    if (RB_XFChords->isEnabled()) {
        RB_XFChords->setChecked(true);
        RB_XFChordsMouseUp();
    }
    if (Btn_ImportChords->isEnabled())
        Btn_ImportChordsClick();
}

void TImportChordsForm::ImportChannel(int channel)
{
    // `channel` must be 0 to 15, because it indexes the array directly. The box is only ticked,
    // and the other channels keep their ticks.
    CB_MidiChannel[std::size_t(channel)]->setChecked(true);
    // Lets the event loop run once, so the ticked box is drawn before the import blocks the
    // thread.
    QApplication::processEvents();
    Btn_ImportChordsClick();
}

// The widgets from the document's state of the dialog.
void TImportChordsForm::ShowState()
{
    const lv::ImportDialogState& state = doc_.ImportState();
    RB_XFChords->setText(QString::fromStdString(state.XFCaption));
    RB_XFChords->setEnabled(state.XFAvailable);
    for (int j = 0; j < 16; ++j) {
        CB_MidiChannel[j]->setText(QString::fromStdString(state.ChannelCaptions[j]));
        CB_MidiChannel[j]->setChecked(state.Options.Channels[j]);
    }
    // Unlike the other options, the bass channel goes through SetBassButton, which can leave every
    // bass button unchecked.
    SetBassButton(state.Options.BassChannel);
    CB_Flat->setChecked(state.Options.Flat);
    CB_Sharp->setChecked(state.Options.Sharp);
    CB_BrokenChords->setChecked(state.Options.BrokenChords);
    L_Message->setText(QString::fromStdString(state.Message));
    ShowAllChannelsCaption();
    // ShowSource runs after the captions and ticks are set, so the enabled state of each control
    // matches the stored source.
    ShowSource(state.Options.Source);
    E_Offset->setValue(state.Options.Offset);
}

// The toggle names what its next click does.
void TImportChordsForm::ShowAllChannelsCaption()
{
    Btn_AllMidiChannels->setText(QString::fromStdString(
        allChannelsTicked_ ? lv::Pick(lang_, "Keine Kanäle", "No channels") : lv::Pick(lang_, "Alle Kanäle", "All channels")));
}

// Only the controls of the chosen source can be used; the offset belongs to the XF chords.
void TImportChordsForm::ShowSource(lv::ChordSource source)
{
    // The offset is also rewritten from the state, so switching sources shows the stored offset,
    // not what was typed.
    const bool xf = source == lv::ChordSource::XFChords;
    (xf ? RB_XFChords : RB_MidiData)->setChecked(true);
    Btn_AllMidiChannels->setEnabled(!xf);
    for (int j = 0; j < 16; ++j) {
        CB_MidiChannel[j]->setEnabled(!xf);
        RB_BassChannel[j]->setEnabled(!xf);
    }
    L_Offset->setEnabled(xf);
    E_Offset->setEnabled(xf);
    E_Offset->setValue(doc_.ImportState().Options.Offset);
}

// The document's options from the widgets, just before an import.
void TImportChordsForm::TakeOptions()
{
    lv::ImportOptions& options = doc_.ImportState().Options;
    options.Source = RB_XFChords->isChecked() ? lv::ChordSource::XFChords : lv::ChordSource::MidiTracks;
    for (int j = 0; j < 16; ++j)
        options.Channels[j] = CB_MidiChannel[j]->isChecked();
    // -1 when no bass button is checked.
    options.BassChannel = CheckedBassButton();
    options.Flat = CB_Flat->isChecked();
    options.Sharp = CB_Sharp->isChecked();
    options.BrokenChords = CB_BrokenChords->isChecked();
    // A MIDI-track import always gets offset 0, whatever the hidden spin box holds.
    options.Offset = options.Source == lv::ChordSource::XFChords ? E_Offset->value() : 0;
}

// The bass buttons allow none checked (no bass channel found), which an exclusive group alone
// does not.
void TImportChordsForm::SetBassButton(int channel)
{
    // Example: SetBassButton(-1) clears every button; SetBassButton(3) checks only channel 4's
    // button. Channel index 9 keeps its state either way.
    BassButtons->setExclusive(false);
    for (int j = 0; j < 16; ++j)
        if (j != 9) // channel 10's button keeps its state
            RB_BassChannel[j]->setChecked(j == channel);
    BassButtons->setExclusive(true);
}

int TImportChordsForm::CheckedBassButton() const
{
    int found = -1;
    for (int j = 0; j < 16; ++j)
        if (j != 9 && RB_BassChannel[j]->isChecked())
            found = j;
    return found;
}

void TImportChordsForm::Message(const std::string& text)
{
    // The flag returned by Hold() is destroyed at the end of this function, so it lasts exactly as
    // long as the box is open.
    const ScopedFlag messageOpen = modal_.Hold();
    CurrentDialogs().Message(this, kAppTitle, QString::fromStdString(text), Dialogs::Icon::None);
}

// ---- the controls -------------------------------------------------------------------------------

void TImportChordsForm::RB_XFChordsMouseUp()
{
    lv::SelectXFSource(doc_.ImportState());
    // Shows the source the state holds after SelectXFSource, read back from the state rather than
    // assumed.
    ShowSource(doc_.ImportState().Options.Source);
}

void TImportChordsForm::RB_MidiDataMouseUp()
{
    lv::SelectMidiSource(doc_.ImportState());
    ShowSource(lv::ChordSource::MidiTracks);
}

// A click on either box leaves exactly that one checked.
void TImportChordsForm::CB_FlatMouseUp()
{
    lv::ImportOptions& options = doc_.ImportState().Options;
    // The other box's current tick is copied into the options first, so ClickFlat decides from
    // both boxes as they are now.
    options.Sharp = CB_Sharp->isChecked();
    lv::ClickFlat(options);
    CB_Flat->setChecked(options.Flat);
    CB_Sharp->setChecked(options.Sharp);
}

void TImportChordsForm::CB_SharpMouseUp()
{
    lv::ImportOptions& options = doc_.ImportState().Options;
    // Same as CB_FlatMouseUp with the roles of the two boxes swapped.
    options.Flat = CB_Flat->isChecked();
    lv::ClickSharp(options);
    CB_Flat->setChecked(options.Flat);
    CB_Sharp->setChecked(options.Sharp);
}

// The channel captions count what the import would use with the switch as it now stands.
void TImportChordsForm::CB_BrokenChordsClick()
{
    lv::ImportDialogState& state = doc_.ImportState();
    state.Options.BrokenChords = CB_BrokenChords->isChecked();
    // Without a loaded song the captions are not recomputed, and the ones in the state are shown
    // again.
    if (doc_.Loaded())
        lv::UpdateChannelCaptions(doc_.GetSong(), state);
    for (int j = 0; j < 16; ++j)
        CB_MidiChannel[j]->setText(QString::fromStdString(state.ChannelCaptions[j]));
    // Passes on the new switch value.
    emit BrokenChordsChanged(state.Options.BrokenChords);
}

void TImportChordsForm::Btn_AllMidiChannelsClick()
{
    // The toggle only remembers its own last click. Ticks set one by one do not change it, so
    // after the user unticks one box, the next click may tick all of them again.
    allChannelsTicked_ = !allChannelsTicked_;
    for (QCheckBox* box : CB_MidiChannel)
        box->setChecked(allChannelsTicked_);
    ShowAllChannelsCaption();
}

void TImportChordsForm::Btn_ImportChordsClick()
{
    // With no song loaded the click does nothing, not even a message.
    if (!doc_.Loaded())
        return;
    // Writes the widgets into the document first, since RunChordImport reads its options from
    // there.
    TakeOptions();
    lv::ImportRun run;
    {
        // The wait cursor lasts only for this block, so it is gone before the message box below is
        // shown.
        const WaitCursor wait;
        run = doc_.RunChordImport();
        if (run.Inserted)
            emit PageChanged(); // the page shows the chords while the cursor still waits
    }
    const lv::ImportDialogState& state = doc_.ImportState();
    CB_Flat->setChecked(state.Options.Flat); // the detected key may change the spelling
    CB_Sharp->setChecked(state.Options.Sharp);
    L_Message->setText(QString::fromStdString(state.Message));
    // OK is only ever enabled here. A later run that inserts nothing leaves it as it was.
    if (run.Inserted)
        Btn_Ok->setEnabled(true);
    if (!run.Message.empty())
        Message(run.Message);
}

void TImportChordsForm::Btn_OkClick()
{
    // Read before accepting, since Closed reports whether chords were kept.
    const bool inserted = doc_.ImportState().ChordsInserted;
    if (inserted) {
        doc_.AcceptChordImport();
        emit PageChanged();
    }
    QDialog::accept();
    emit Closed(inserted);
}

void TImportChordsForm::Btn_CancelClick()
{
    // The question is asked only when this import has inserted chords; otherwise Cancel just
    // closes.
    if (doc_.Loaded() && doc_.ImportState().ChordsInserted) {
        bool yes = false;
        {
            // The flag is released when the question closes, before the chords are removed and the
            // page is redrawn.
            const ScopedFlag questionOpen = modal_.Hold();
            yes = CurrentDialogs().Question(this, kAppTitle,
                                            QString::fromStdString(lv::RemoveChordsQuestion(lang_)));
        }
        if (yes) {
            doc_.RemoveChordImport();
            emit PageChanged();
        }
    }
    // Calls the base class directly, because the reject override below would call this handler
    // again.
    QDialog::reject();
    emit Closed(false);
}

// Escape and the window's close button call reject, so they go through Cancel's question too.
void TImportChordsForm::reject() { Btn_CancelClick(); }

// Closes without Cancel's question and without RemoveChordImport: only the chords array in the
// import state is emptied. A hidden dialog is left as it is and emits nothing.
void TImportChordsForm::HideAndClearChords()
{
    if (!isVisible())
        return;
    doc_.ImportState().ChordsArray.clear();
    // The base class's reject skips the override above, so the question is never asked here.
    QDialog::reject();
    emit Closed(false);
}

} // namespace lvapp
