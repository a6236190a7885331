#include "LyricsOffsetForm.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include "NamedWidgets.h"

namespace lvapp {

TLyricsOffsetForm::TLyricsOffsetForm(QWidget* parent, lv::Language lang, const LyricsOffsetGeometry& stored)
    // A small tool window over the song with its title only: window managers give a tool window
    // no buttons to minimise or maximise it.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), width_(stored.Width)
{
    setObjectName(QStringLiteral("LyricsOffsetForm"));
    setModal(false);
    setWindowTitle(QStringLiteral(" Versatz: 0 ms"));
    auto text = [lang](const char* de, const char* en) { return QString::fromStdString(lv::Pick(lang, de, en)); };

    Panel = lvapp::Panel(this, "Panel");
    OffsetSlider = Named(new QSlider(Qt::Horizontal, Panel), "OffsetSlider");
    OffsetSlider->setTickPosition(QSlider::NoTicks);
    OffsetSlider->setRange(-150, 150);
    auto* panelLayout = new QHBoxLayout(Panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(OffsetSlider);

    L_Range = Named(new QLabel(text("Bereich (+/-)", "Range (+/-)"), this), "L_Range");
    L_Range->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CB_Range = Named(new QComboBox(this), "CB_Range");
    CB_Range->addItems({QStringLiteral("  100"), QStringLiteral("1000"), QStringLiteral("9000")});
    L_Range->setBuddy(CB_Range);
    Btn_OK = Named(new QPushButton(text("Übernehmen", "Move lyrics"), this), "Btn_OK");
    Btn_Close = Named(new QPushButton(text("Schliessen", "Close"), this), "Btn_Close");
    Btn_OK->setAutoDefault(false);
    Btn_Close->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch(1);
    row->addWidget(L_Range);
    row->addWidget(CB_Range);
    row->addSpacing(8);
    row->addWidget(Btn_OK);
    row->addWidget(Btn_Close);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 4, 5, 4);
    column->setSpacing(2);
    column->addWidget(Panel);
    column->addLayout(row);

    connect(CB_Range, &QComboBox::currentIndexChanged, this, &TLyricsOffsetForm::CB_RangeChange);
    connect(OffsetSlider, &QSlider::valueChanged, this, &TLyricsOffsetForm::OffsetSliderChange);
    connect(Btn_OK, &QPushButton::clicked, this, &TLyricsOffsetForm::Btn_OKClick);
    connect(Btn_Close, &QPushButton::clicked, this, &TLyricsOffsetForm::Btn_CloseClick);
    ResetForSong();

    // The height follows the controls (at least the designed 60 at 96 dpi); only the width is
    // the user's.
    setFixedHeight(qMax(static_cast<int>(kDesignHeight * Factor()), minimumSizeHint().height()));

    // Never stored: centred on the main window; else where it was, as wide as it was.
    resize(ShownWidth(), height());
    if (stored.Left < -9998 || stored.Top < -9998) {
        if (parent)
            move(parent->geometry().center() - QPoint(width() / 2, height() / 2));
    } else {
        move(stored.Left, stored.Top);
    }
}

LyricsOffsetGeometry TLyricsOffsetForm::Geometry() const
{
    return {x(), y(), double(static_cast<int>(width() / Factor()))};
}

double TLyricsOffsetForm::Factor() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInch() / 96.0 : 1.0;
}

// The stored width, but never wider than the main window it belongs to.
int TLyricsOffsetForm::ShownWidth() const
{
    const int stored = static_cast<int>(width_ * Factor());
    return parentWidget() ? qMin(stored, parentWidget()->width()) : stored;
}

void TLyricsOffsetForm::ShowOffset()
{
    ResetForSong();
    resize(ShownWidth(), height());
    show();
    raise();
    activateWindow();
}

void TLyricsOffsetForm::ResetForSong()
{
    OffsetSlider->setValue(0);
    CB_Range->setCurrentIndex(1);
    CB_RangeChange(); // also when the range already showed ±1000
}

int TLyricsOffsetForm::Offset() const { return OffsetSlider->value(); }

void TLyricsOffsetForm::CB_RangeChange()
{
    const int index = CB_Range->currentIndex();
    const int range = index == 1 ? 1000 : index == 2 ? 9000 : 100;
    OffsetSlider->setRange(-range, range);
}

void TLyricsOffsetForm::OffsetSliderChange()
{
    const int position = OffsetSlider->value();
    setWindowTitle(QStringLiteral("Lyrics-Versatz: %1 ms").arg(position));
    emit OffsetChanged(position);
}

// The window stays open after moving the lyrics, for a further correction.
void TLyricsOffsetForm::Btn_OKClick()
{
    const int offset = OffsetSlider->value();
    if (offset == 0)
        return;
    emit ApplyOffset(offset);
    OffsetSlider->setValue(0);
}

void TLyricsOffsetForm::Btn_CloseClick() { done(QDialog::Rejected); }

void TLyricsOffsetForm::done(int result)
{
    emit OffsetChanged(0);
    width_ = static_cast<int>(width() / Factor());
    QDialog::done(result);
}

} // namespace lvapp
