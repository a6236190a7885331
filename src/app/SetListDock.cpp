/*
 * Builds the set list dock and mirrors its lv::SetList in a list widget, one row per entry in the
 * same order. Remove and the moves change the list first, then call Refresh with the row to
 * select, then OnListChanged. Add, load, save and open only call their hooks, each of which may be
 * empty and is then skipped. The three option controls report through UpdateOptionControls and
 * OnOptionsChanged, except when SetOptions fills them with their signals blocked.
 */
#include "SetListDock.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "AppSettings.h"
#include "NamedWidgets.h"

namespace lvapp {

TSetListDock::TSetListDock(lv::Language lang, QWidget* parent) : QDockWidget(parent), lang_(lang)
{
    setObjectName(QStringLiteral("SetListDock"));
    setWindowTitle(Text("Setliste", "Set list"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    SetListBox = Named(new QListWidget(body), "SetListBox");
    SetListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(SetListBox, 1);

    auto* buttons = new QGridLayout;
    auto button = [&](const char* name, const char* de, const char* en, int row, int col) {
        auto* b = Named(new QPushButton(Text(de, en), body), name);
        buttons->addWidget(b, row, col);
        return b;
    };
    SetListAdd = button("SetListAdd", "Hinzufügen…", "Add…", 0, 0);
    SetListRemove = button("SetListRemove", "Entfernen", "Remove", 0, 1);
    SetListUp = button("SetListUp", "Nach oben", "Move up", 1, 0);
    SetListDown = button("SetListDown", "Nach unten", "Move down", 1, 1);
    SetListLoad = button("SetListLoad", "Liste laden…", "Load list…", 2, 0);
    SetListSave = button("SetListSave", "Liste speichern…", "Save list…", 2, 1);
    column->addLayout(buttons);

    SetListAutoNext = Named(new QCheckBox(Text("Nach dem Ende nächsten Titel laden", "Load the next song at the end"), body),
                            "SetListAutoNext");
    column->addWidget(SetListAutoNext);
    auto* playRow = new QHBoxLayout;
    SetListAutoPlay = Named(new QCheckBox(Text("und abspielen nach", "and play after"), body), "SetListAutoPlay");
    SetListPause = Named(new QSpinBox(body), "SetListPause");
    // The start value 5 holds only until SetOptions puts the stored pause in.
    SetListPause->setRange(0, kMaxSetListPause);
    SetListPause->setSuffix(QStringLiteral(" s"));
    SetListPause->setValue(5);
    playRow->addWidget(SetListAutoPlay);
    playRow->addWidget(SetListPause);
    playRow->addStretch(1);
    column->addLayout(playRow);
    setWidget(body);

    connect(SetListAdd, &QPushButton::clicked, this, [this] { if (OnAdd) OnAdd(); });
    connect(SetListLoad, &QPushButton::clicked, this, [this] { if (OnLoad) OnLoad(); });
    connect(SetListSave, &QPushButton::clicked, this, [this] { if (OnSave) OnSave(); });
    connect(SetListRemove, &QPushButton::clicked, this, &TSetListDock::RemoveClick);
    connect(SetListUp, &QPushButton::clicked, this, [this] { MoveClick(-1); });
    connect(SetListDown, &QPushButton::clicked, this, [this] { MoveClick(+1); });
    // Double-click and Enter both activate an entry.
    connect(SetListBox, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (OnOpen && item)
            OnOpen(SetListBox->row(item));
    });
    connect(SetListBox, &QListWidget::currentRowChanged, this, &TSetListDock::UpdateButtons);
    auto optionsChanged = [this] {
        UpdateOptionControls();
        if (OnOptionsChanged)
            OnOptionsChanged();
    };
    connect(SetListAutoNext, &QCheckBox::toggled, this, optionsChanged);
    connect(SetListAutoPlay, &QCheckBox::toggled, this, optionsChanged);
    // valueChanged fires on every step and every typed digit, so OnOptionsChanged can be called
    // several times for one edit.
    connect(SetListPause, &QSpinBox::valueChanged, this, optionsChanged);
    UpdateOptionControls();
    UpdateButtons();
}

QString TSetListDock::Text(const char* german, const char* english) const
{
    return QString::fromStdString(lv::Pick(lang_, german, english));
}

void TSetListDock::Refresh(int select)
{
    // Blocked so that clearing and refilling do not fire currentRowChanged for each row;
    // UpdateButtons is called once at the end instead.
    const QSignalBlocker quiet(SetListBox);
    SetListBox->clear();
    const auto& entries = list_.Entries();
    for (int i = 0; i < list_.Size(); ++i) {
        const lv::SetListEntry& e = entries[static_cast<std::size_t>(i)];
        auto* item = new QListWidgetItem(QString::fromStdString(e.Title), SetListBox);
        const QString path = QString::fromStdString(e.Path);
        QFont font = item->font();
        font.setBold(i == list_.Current());
        // A song whose file is gone stays in the list, marked, so the evening's order survives a
        // stick that is not plugged in yet.
        const bool missing = !QFileInfo(path).isFile();
        font.setItalic(missing);
        item->setFont(font);
        item->setToolTip(missing ? path + Text(" (nicht gefunden)", " (not found)") : path);
    }
    // -2 means the list's current entry; -1 or a row out of range leaves nothing selected.
    const int row = select == -2 ? list_.Current() : select;
    SetListBox->setCurrentRow(row >= 0 && row < list_.Size() ? row : -1);
    UpdateButtons();
}

int TSetListDock::SelectedRow() const
{
    const int row = SetListBox->currentRow();
    // The current row can exist without being selected, so both are required. Otherwise -1 goes on
    // to the list's Remove, MoveUp or MoveDown, and the handler goes on only when that returns
    // true.
    return row >= 0 && row < list_.Size() && SetListBox->item(row)->isSelected() ? row : -1;
}

void TSetListDock::RemoveClick()
{
    const int row = SelectedRow();
    if (!list_.Remove(row))
        return;
    // The row below takes the removed one's place, and removing the last row selects the new last.
    // Example: rows 0 to 2, remove 2, the size becomes 2, qMin(2, 1) selects row 1. An emptied
    // list gives qMin(0, -1) = -1, no selection.
    Refresh(qMin(row, list_.Size() - 1));
    if (OnListChanged)
        OnListChanged();
}

void TSetListDock::MoveClick(int step)
{
    const int row = SelectedRow();
    if (!(step < 0 ? list_.MoveUp(row) : list_.MoveDown(row)))
        return;
    // The moved entry stays selected at its new place: row 3 moved up is selected at row 2.
    Refresh(row + step);
    if (OnListChanged)
        OnListChanged();
}

void TSetListDock::UpdateButtons()
{
    // Up needs a row above and Down a row below; Save needs at least one entry, whatever is
    // selected.
    const int row = SetListBox->currentRow();
    const bool selected = row >= 0 && row < list_.Size();
    SetListRemove->setEnabled(selected);
    SetListUp->setEnabled(selected && row > 0);
    SetListDown->setEnabled(selected && row + 1 < list_.Size());
    SetListSave->setEnabled(!list_.Empty());
}

// Playing after the pause belongs to loading the next song; the pause to playing.
void TSetListDock::UpdateOptionControls()
{
    SetListAutoPlay->setEnabled(SetListAutoNext->isChecked());
    SetListPause->setEnabled(SetListAutoNext->isChecked() && SetListAutoPlay->isChecked());
}

bool TSetListDock::AutoNext() const { return SetListAutoNext->isChecked(); }
bool TSetListDock::AutoPlay() const { return SetListAutoPlay->isChecked(); }
int TSetListDock::PauseSeconds() const { return SetListPause->value(); }

void TSetListDock::SetOptions(bool autoNext, bool autoPlay, int pauseSeconds)
{
    // Blocked so that stored values call neither OnOptionsChanged nor UpdateOptionControls per
    // change; the enabling is worked out once afterwards.
    const QSignalBlocker a(SetListAutoNext), b(SetListAutoPlay), c(SetListPause);
    SetListAutoNext->setChecked(autoNext);
    SetListAutoPlay->setChecked(autoPlay);
    SetListPause->setValue(pauseSeconds);
    UpdateOptionControls();
}

void TSetListDock::closeEvent(QCloseEvent* event)
{
    // close() called by code reaches OnClosed too, while hide() sends no close event and does not.
    QDockWidget::closeEvent(event);
    if (OnClosed)
        OnClosed();
}

} // namespace lvapp
