/*
 * A dock of sixteen channel strips, each with a light, a name, Mute and Solo buttons and a volume
 * slider, plus a melody row whose button is driven by the action passed in. ShowSong writes the
 * names and marks the melody channel. ShowMix sets the controls without reporting back, and
 * ShowActivity switches the lights. Any change the user makes to a strip goes out through
 * OnStripChanged as that channel's mute, solo and volume. Closing the dock calls OnClosed.
 */
#include "MixerDock.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "NamedWidgets.h"

namespace lvapp {

namespace {

// Side of a channel light in pixels; the corner radius is half of it, so the light is drawn as a
// circle.
constexpr int kLightSize = 10;

QString LightStyle(bool on)
{
    return QStringLiteral("border-radius: %1px; border: 1px solid gray; background: %2;")
        .arg(kLightSize / 2)
        .arg(on ? QStringLiteral("lime") : QStringLiteral("#505050"));
}

// The buttons are checkable, so a click flips their state and fires toggled, which the constructor
// routes to ReportStrip.
QToolButton* StripButton(const QString& text, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setAutoRaise(false);
    // The strips stay out of the keyboard's way: Space and Enter belong to the transport.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The channel is counted from one in the name: part "Volume" with channel 15 gives
// "MixerVolume16".
QString StripName(const char* part, int channel)
{
    return QStringLiteral("Mixer%1%2").arg(QLatin1String(part)).arg(channel + 1);
}

} // namespace

TMixerDock::TMixerDock(lv::Language lang, QAction* melodyMute, QWidget* parent) : QDockWidget(parent), lang_(lang)
{
    setObjectName(QStringLiteral("MixerDock"));
    setWindowTitle(Text("Mischpult", "Mixer"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 4, 4, 4);

    auto* melodyRow = new QHBoxLayout;
    // With the action as default action, the button takes its text, check state and trigger from
    // it, so button and action stay in step without a connection here.
    MelodyMute = Named(new QToolButton(body), "MixerMelodyMute");
    MelodyMute->setDefaultAction(melodyMute);
    MelodyMute->setToolButtonStyle(Qt::ToolButtonTextOnly);
    MelodyMute->setFocusPolicy(Qt::NoFocus);
    MelodyInfo = Named(new QLabel(body), "MixerMelodyInfo");
    melodyRow->addWidget(MelodyMute);
    melodyRow->addWidget(MelodyInfo, 1);
    column->addLayout(melodyRow);

    // Sixteen strips need more height than a small window has: they scroll.
    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* strips = new QWidget(scroll);
    auto* grid = new QGridLayout(strips);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    // Each lambda captures its own channel index, so a strip's signals report only that strip.
    for (int ch = 0; ch < 16; ++ch) {
        Strip& s = Strips[std::size_t(ch)];
        s.Light = new QLabel(strips);
        s.Light->setObjectName(StripName("Light", ch));
        s.Light->setFixedSize(kLightSize, kLightSize);
        s.Light->setStyleSheet(LightStyle(false));
        s.Name = new QLabel(strips);
        s.Name->setObjectName(StripName("Name", ch));
        s.Name->setMinimumWidth(70);
        s.Mute = StripButton(QStringLiteral("M"), Text("Stumm", "Mute"), strips);
        s.Mute->setObjectName(StripName("Mute", ch));
        s.Solo = StripButton(QStringLiteral("S"), QStringLiteral("Solo"), strips);
        s.Solo->setObjectName(StripName("Solo", ch));
        s.Volume = new QSlider(Qt::Horizontal, strips);
        s.Volume->setObjectName(StripName("Volume", ch));
        s.Volume->setRange(0, 100);
        s.Volume->setValue(100);
        s.Volume->setPageStep(10);
        s.Volume->setFocusPolicy(Qt::NoFocus);
        s.Volume->setMinimumWidth(40);
        s.Volume->setToolTip(QStringLiteral("100 %"));
        grid->addWidget(s.Light, ch, 0);
        grid->addWidget(s.Name, ch, 1);
        grid->addWidget(s.Mute, ch, 2);
        grid->addWidget(s.Solo, ch, 3);
        grid->addWidget(s.Volume, ch, 4);
        connect(s.Mute, &QToolButton::toggled, this, [this, ch] { ReportStrip(ch); });
        connect(s.Solo, &QToolButton::toggled, this, [this, ch] { ReportStrip(ch); });
        // The hint is updated before the report, so it shows the new value even when no handler is
        // set.
        connect(s.Volume, &QSlider::valueChanged, this, [this, ch](int value) {
            Strips[std::size_t(ch)].Volume->setToolTip(QStringLiteral("%1 %").arg(value));
            ReportStrip(ch);
        });
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    // The stretching empty row below the sixteen strips keeps them packed at the top when the dock
    // is taller than they need.
    grid->setRowStretch(16, 1);
    scroll->setWidget(strips);
    // Scrolled up and down only: the strips are never cut at the side.
    scroll->setMinimumWidth(strips->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    column->addWidget(scroll, 1);
    setWidget(body);
    // Starts as an empty song: each name is just its number and the melody row says no melody was
    // found.
    ShowSong({}, std::nullopt);
}

QString TMixerDock::Text(const char* german, const char* english) const
{
    return QString::fromStdString(lv::Pick(lang_, german, english));
}

void TMixerDock::ShowSong(const std::array<ChannelInfo, 16>& channels, std::optional<int> melodyChannel)
{
    for (int ch = 0; ch < 16; ++ch) {
        const ChannelInfo& info = channels[std::size_t(ch)];
        QLabel* name = Strips[std::size_t(ch)].Name;
        // melodyChannel counts from one while ch counts from zero, so channel 3 marks strip 2; an
        // empty optional matches no strip.
        const bool melody = melodyChannel == ch + 1;
        // Two digits with a leading zero: ch 0 gives "01", so the names line up.
        QString text = QStringLiteral("%1").arg(ch + 1, 2, 10, QLatin1Char('0'));
        if (!info.SoundName.isEmpty())
            text += QLatin1Char(' ') + info.SoundName;
        if (melody)
            text += QStringLiteral(" \u266A");
        name->setText(text);
        // The dock may be too narrow for a long sound name.
        name->setToolTip(melody ? text + QLatin1String(" \u2013 ") + Text("Melodie", "Melody") : text);
        QFont font = name->font();
        font.setBold(melody);
        name->setFont(font);
        // A channel without notes stays usable but steps back.
        name->setEnabled(info.HasNotes);
    }
    MelodyInfo->setText(melodyChannel ? Text("Melodie: Kanal %1", "Melody: channel %1").arg(*melodyChannel)
                                      : Text("Keine Melodie gefunden", "No melody found"));
}

void TMixerDock::ShowMix(const lv::MixerState& mix)
{
    for (int ch = 0; ch < 16; ++ch) {
        const Strip& s = Strips[std::size_t(ch)];
        const lv::ChannelMix& m = mix[std::size_t(ch)];
        // Blocking the signals keeps ShowMix from echoing the state it is given back through
        // ReportStrip to OnStripChanged; the blockers end with each loop pass.
        const QSignalBlocker a(s.Mute), b(s.Solo), c(s.Volume);
        s.Mute->setChecked(m.Mute);
        s.Solo->setChecked(m.Solo);
        s.Volume->setValue(m.Volume);
        s.Volume->setToolTip(QStringLiteral("%1 %").arg(m.Volume));
    }
}

void TMixerDock::ShowActivity(const std::array<bool, 16>& sounding)
{
    for (int ch = 0; ch < 16; ++ch) {
        if (lit_[std::size_t(ch)] == sounding[std::size_t(ch)])
            continue; // a style sheet is not cheap: only the lights that change
        lit_[std::size_t(ch)] = sounding[std::size_t(ch)];
        Strips[std::size_t(ch)].Light->setStyleSheet(LightStyle(sounding[std::size_t(ch)]));
    }
}

void TMixerDock::ReportStrip(int channel)
{
    const Strip& s = Strips[std::size_t(channel)];
    // Without a handler set, a strip's change is only shown, not passed on.
    if (OnStripChanged)
        OnStripChanged(channel, {s.Mute->isChecked(), s.Solo->isChecked(), s.Volume->value()});
}

void TMixerDock::closeEvent(QCloseEvent* event)
{
    // The base handling runs first, so OnClosed sees the dock already closed.
    QDockWidget::closeEvent(event);
    if (OnClosed)
        OnClosed();
}

} // namespace lvapp
