// The transport panel: the play lamp, the Play, Stop, Rew and Frwd buttons, the small "L" that
// opens the lyrics offset, the volume label, the song position label and the position slider,
// how they are placed as the panel resizes, and their handlers. Until the player exists the
// handlers have nothing to drive: the controls are in place and Play and Stop do nothing.
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "MainForm.h"
#include "NamedWidgets.h"
#include "NewTrackBar.h"

namespace lvapp {

void TMainForm::BuildTransport(const QFont& formFont)
{
    PlayLED = Named(new QLabel(PanelTop), "PlayLED");
    PlayLED->setGeometry(68, 21, 14, 14);
    PlayLED->setStyleSheet(QStringLiteral("border-radius: 7px; border: 1px solid gray; background: silver;"));

    auto button = [this](const char* name, const char* caption, int x) {
        auto* b = Named(new QPushButton(QString::fromLatin1(caption), PanelTop), name);
        b->setGeometry(x, 8, 60, 40);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Btn_Play = button("Btn_Play", "Play", 92);
    Btn_Stop = button("Btn_Stop", "Stop", 156);
    Btn_Rew = button("Btn_Rew", "Rew", 220);
    Btn_Frwd = button("Btn_Frwd", "Frwd", 284);
    connect(Btn_Play, &QPushButton::clicked, this, &TMainForm::Btn_PlayClick);
    connect(Btn_Stop, &QPushButton::clicked, this, &TMainForm::Btn_StopClick);

    // The small "L" sits under the play lamp and opens the lyrics offset.
    L_LyricsOffset = Named(new QLabel(QStringLiteral("L"), PanelTop), "L_LyricsOffset");
    L_LyricsOffset->setGeometry(68, 36, 14, 14);
    L_LyricsOffset->setAlignment(Qt::AlignCenter);
    L_LyricsOffset->setCursor(Qt::PointingHandCursor);
    L_Volume = Named(new QLabel(QStringLiteral("Vol"), PanelTop), "L_Volume");
    L_Volume->hide();
    L_SongPosition = Named(new QLabel(QStringLiteral("01.01"), PanelTop), "L_SongPosition");
    QFont positionFont = formFont;
    positionFont.setPixelSize(26);
    L_SongPosition->setFont(positionFont);
    L_SongPosition->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    PanelSlider = Panel(PanelTop, "PanelSlider");
    PosSlider = Named(new TNewTrackBar(Qt::Horizontal, PanelSlider), "PosSlider");
    PosSlider->setRange(0, 0);
    PosSlider->setToolTip(QStringLiteral("0 ms"));
    PanelTop->installEventFilter(this);
    PanelSlider->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == PanelTop)
            PanelTopResize();
        else if (watched == PanelSlider)
            PanelSliderResize();
    }
    return QMainWindow::eventFilter(watched, event);
}

// The slider spans the panel under the buttons; its border hides just outside its own panel.
void TMainForm::PanelTopResize()
{
    const int sliderHeight = PosSlider->sizeHint().height();
    PanelSlider->setGeometry(8, PanelTop->height() - (sliderHeight - 2) - 4, PanelTop->width() - 16,
                             sliderHeight - 2);
    const int right = PanelTop->width() - 8;
    L_SongPosition->setGeometry(right - 120, 8, 120, 40);
    L_Volume->setGeometry(right - 156, 8, 30, 40);
}

void TMainForm::PanelSliderResize()
{
    PosSlider->setGeometry(-1, -1, PanelSlider->width() + 2, PosSlider->sizeHint().height());
}

void TMainForm::Btn_PlayClick()
{
    // The player arrives with the transport; until then there is nothing to start.
}

void TMainForm::Btn_StopClick()
{
    // The player arrives with the transport; until then there is nothing to stop.
}

} // namespace lvapp
