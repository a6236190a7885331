/*
 * Builds the remote control group box and keeps three things in step: the input combo with the
 * input that is open and the stored name, learn mode with the control's learning flag, and the
 * list widget with the control's map. Each edit of the map copies the map, changes the copy and
 * hands it to StoreMap, which sets it on the control, stores its text and redraws the list. Learn
 * mode starts on the Learn button and shows its trigger through Learnt, after which Assign commits
 * it. StopLearning cancels it on a second click, after an assignment or when the panel is hidden.
 */
#include "RemotePanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "AppTitle.h"
#include "Dialogs.h"
#include "NamedWidgets.h"
#include "RemoteInput.h"
#include "ScopedFlag.h"
#include "SettingsStore.h"

namespace lvapp {

TRemotePanel::TRemotePanel(lv::Language lang, RemoteInput& remote, SettingsStore& settings, ModalState& modal,
                           QWidget* parent)
    : QGroupBox(parent), lang_(lang), remote_(remote), settings_(settings), modal_(modal)
{
    setObjectName(QStringLiteral("GB_Remote"));
    setTitle(Text(" Fernbedienung (MIDI-Eingang) ", " Remote control (MIDI input) "));

    // One row holds the input, or while learning the trigger and its command: the dialog keeps
    // its height, which a small screen has little of.
    auto* input = new QWidget;
    auto* inputRow = new QHBoxLayout(input);
    inputRow->setContentsMargins(0, 0, 0, 0);
    inputRow->addWidget(Named(new QLabel(Text("Eingang", "Input")), "L_RemoteInput"));
    CB_RemoteInput = Named(new QComboBox, "CB_RemoteInput");
    CB_RemoteInput->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    inputRow->addWidget(CB_RemoteInput, 1);
    auto* learn = new QWidget;
    auto* learnRow = new QHBoxLayout(learn);
    learnRow->setContentsMargins(0, 0, 0, 0);
    L_RemoteTrigger = Named(new QLabel, "L_RemoteTrigger");
    CB_RemoteCommand = Named(new QComboBox, "CB_RemoteCommand");
    // The combo's index is the command's value: Assign and Learnt convert directly between index
    // and RemoteCommand, so the items must stay in enum order, with none added or skipped.
    for (int c = 0; c < lv::kRemoteCommandCount; ++c)
        CB_RemoteCommand->addItem(QString::fromStdString(lv::RemoteCommandName(lv::RemoteCommand(c), lang_)));
    Btn_RemoteAssign = Named(new QPushButton(Text("Zuweisen", "Assign")), "Btn_RemoteAssign");
    learnRow->addWidget(L_RemoteTrigger, 1);
    learnRow->addWidget(CB_RemoteCommand);
    learnRow->addWidget(Btn_RemoteAssign);
    // Page 0 is the input row and page 1 the learn row; the learning handlers switch between them
    // by index.
    topRow_ = new QStackedWidget;
    topRow_->addWidget(input);
    topRow_->addWidget(learn);

    RemoteList = Named(new QListWidget, "RemoteList");
    RemoteList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RemoteList->setTextElideMode(Qt::ElideRight);
    // A placeholder row lets sizeHintForRow measure one line; the list is fixed at three rows plus
    // its frame above and below, then emptied for ShowMap.
    RemoteList->addItem(QStringLiteral("X"));
    RemoteList->setFixedHeight(3 * RemoteList->sizeHintForRow(0) + 2 * RemoteList->frameWidth());
    RemoteList->clear();
    Btn_RemoteLearn = Named(new QPushButton(Text("Lernen", "Learn")), "Btn_RemoteLearn");
    Btn_RemoteLearn->setCheckable(true);
    Btn_RemoteLearn->setToolTip(Text("Danach das Pedal betätigen", "Then press the pedal"));
    Btn_RemoteRemove = Named(new QPushButton(Text("Entfernen", "Remove")), "Btn_RemoteRemove");

    auto* grid = new QGridLayout(this);
    grid->addWidget(topRow_, 0, 0, 1, 2);
    grid->addWidget(RemoteList, 1, 0);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(Btn_RemoteLearn);
    listButtons->addWidget(Btn_RemoteRemove);
    listButtons->addStretch(1);
    grid->addLayout(listButtons, 1, 1);
    grid->setColumnStretch(0, 1);

    // activated fires only on a choice made by the user, not on setCurrentIndex, so Refill and
    // SelectOpenInput can set the selection without opening an input.
    connect(CB_RemoteInput, &QComboBox::activated, this, &TRemotePanel::CB_RemoteInputChange);
    connect(Btn_RemoteLearn, &QPushButton::clicked, this, &TRemotePanel::Btn_RemoteLearnClick);
    connect(Btn_RemoteAssign, &QPushButton::clicked, this, &TRemotePanel::Btn_RemoteAssignClick);
    connect(Btn_RemoteRemove, &QPushButton::clicked, this, &TRemotePanel::Btn_RemoteRemoveClick);
    connect(RemoteList, &QListWidget::currentRowChanged, this,
            [this](int row) { Btn_RemoteRemove->setEnabled(row >= 0); });
    connect(&remote_, &RemoteInput::TriggerLearnt, this, &TRemotePanel::Learnt);
    // Puts the controls into the not-learning state before the first show.
    StopLearning();
    ShowMap();
}

QString TRemotePanel::Text(const char* german, const char* english) const
{
    return QString::fromStdString(lv::Pick(lang_, german, english));
}

void TRemotePanel::showEvent(QShowEvent* event)
{
    QGroupBox::showEvent(event);
    // Each show rereads the system's inputs, so a pedal plugged in while the dialog was closed
    // appears.
    Refill();
}

// A dialog that goes away takes learn mode with it: the next press is a command again.
void TRemotePanel::hideEvent(QHideEvent* event)
{
    QGroupBox::hideEvent(event);
    StopLearning();
}

void TRemotePanel::Refill()
{
    CB_RemoteInput->clear();
    // The none entry carries an empty name as its data, which Open takes as closing the input.
    CB_RemoteInput->addItem(Text("(keiner)", "(none)"), QString());
    for (const QString& name : remote_.Inputs())
        CB_RemoteInput->addItem(name, name);
    // A stored input that is not there now (a pedal not plugged in) is still shown, marked.
    const QString stored = settings_.Values().RemoteInputName;
    if (!stored.isEmpty() && CB_RemoteInput->findData(stored) < 0)
        CB_RemoteInput->addItem(stored + Text(" (nicht gefunden)", " (not found)"), stored);
    SelectOpenInput();
    ShowMap();
}

void TRemotePanel::SelectOpenInput()
{
    // The open input wins; the stored name is shown only while none is open. findData gives -1 for
    // a name not listed, and qMax then falls back to (none) at index 0.
    const QString shown = remote_.OpenName().isEmpty() ? settings_.Values().RemoteInputName : remote_.OpenName();
    CB_RemoteInput->setCurrentIndex(qMax(0, CB_RemoteInput->findData(shown)));
}

void TRemotePanel::CB_RemoteInputChange(int index)
{
    const QString name = CB_RemoteInput->itemData(index).toString();
    // On success the name is stored at once; on failure the combo goes back to the input that Open
    // left open.
    if (remote_.Open(name)) {
        settings_.Set(&AppSettings::RemoteInputName, name);
        return;
    }
    SelectOpenInput();
    // Held until the message is answered, so the player's keyboard commands stay off meanwhile.
    const ScopedFlag messageOpen = modal_.Hold();
    CurrentDialogs().Message(this, kAppTitle,
                             Text("Der MIDI-Eingang \"%1\" lässt sich nicht öffnen.",
                                  "The MIDI input \"%1\" cannot be opened.")
                                 .arg(name),
                             Dialogs::Icon::Warning);
}

// ---- learning -----------------------------------------------------------------------------------

void TRemotePanel::Btn_RemoteLearnClick()
{
    // A click on the checked button cancels; setCheckable lets the button toggle itself, so each
    // branch sets its check state explicitly.
    if (remote_.Control().Learning()) {
        StopLearning();
        return;
    }
    // Dropping the earlier trigger keeps Assign from committing it.
    learnt_.reset();
    remote_.Control().SetLearning(true);
    Btn_RemoteLearn->setChecked(true);
    topRow_->setCurrentIndex(1);
    L_RemoteTrigger->setText(Text("Pedal betätigen …", "Press the pedal …"));
    CB_RemoteCommand->setEnabled(false);
    Btn_RemoteAssign->setEnabled(false);
}

void TRemotePanel::Learnt(const lv::RemoteTrigger& trigger)
{
    // A trigger that arrives while the panel is hidden is dropped; hideEvent has already stopped
    // learning.
    if (!isVisible())
        return;
    // Kept until Assign; the button unchecks because learning is over, while page 1 stays up to
    // show the trigger.
    learnt_ = trigger;
    Btn_RemoteLearn->setChecked(false);
    L_RemoteTrigger->setText(QString::fromStdString(lv::TriggerText(trigger, lang_)));
    // A trigger taught before offers its command again.
    if (const auto known = remote_.Control().Map().CommandOf(trigger))
        CB_RemoteCommand->setCurrentIndex(int(*known));
    CB_RemoteCommand->setEnabled(true);
    Btn_RemoteAssign->setEnabled(true);
}

void TRemotePanel::StopLearning()
{
    remote_.Control().SetLearning(false);
    learnt_.reset();
    Btn_RemoteLearn->setChecked(false);
    topRow_->setCurrentIndex(0);
    L_RemoteTrigger->clear();
    CB_RemoteCommand->setEnabled(false);
    Btn_RemoteAssign->setEnabled(false);
}

void TRemotePanel::Btn_RemoteAssignClick()
{
    // Assign is disabled while no trigger waits; the guard also covers a direct call of the
    // handler.
    if (!learnt_)
        return;
    // A copy: the control's map changes only through SetMap in StoreMap.
    lv::RemoteMap map = remote_.Control().Map();
    map.Learn(*learnt_, lv::RemoteCommand(CB_RemoteCommand->currentIndex()));
    StoreMap(map);
    StopLearning();
}

// ---- the taught triggers ------------------------------------------------------------------------

void TRemotePanel::Btn_RemoteRemoveClick()
{
    const int row = RemoteList->currentRow();
    lv::RemoteMap map = remote_.Control().Map();
    // Rows match map entries one to one, because ShowMap adds one row per entry in order.
    if (row < 0 || std::size_t(row) >= map.Entries().size())
        return;
    map.Remove(std::size_t(row));
    StoreMap(map);
}

// Control, settings and list all change together, so what is shown is what is stored.
void TRemotePanel::StoreMap(const lv::RemoteMap& map)
{
    remote_.Control().SetMap(map);
    settings_.Set(&AppSettings::RemoteMap, QString::fromStdString(map.ToText()));
    ShowMap();
}

void TRemotePanel::ShowMap()
{
    RemoteList->clear();
    const lv::RemoteMap map = remote_.Control().Map();
    for (const lv::RemoteMap::Entry& e : map.Entries()) {
        const QString row = QString::fromStdString(lv::TriggerText(e.Trigger, lang_)) + QStringLiteral(" \u2192 ")
                            + QString::fromStdString(lv::RemoteCommandName(e.Command, lang_));
        RemoteList->addItem(row);
        RemoteList->item(RemoteList->count() - 1)->setToolTip(row); // a narrow dialog cuts it short
    }
    // The rebuilt list has no row chosen, so Remove stays disabled until one is picked again.
    Btn_RemoteRemove->setEnabled(false);
}

} // namespace lvapp
