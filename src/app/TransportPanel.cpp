#include "TransportPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include "Logo.h"
#include "NamedWidgets.h"
#include "NewTrackBar.h"
#include "stage/NoteTranspose.h"
#include "stage/PlayTempo.h"

namespace lvapp {

namespace {

// Shows the transposition with its sign: "+2", "-3", "±0".
class TransposeSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override
    {
        if (value == 0)
            return QStringLiteral("\u00B10");
        return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
    }
    int valueFromText(const QString& text) const override
    {
        QString t = text;
        t.remove(QChar(u'\u00B1')).remove(QChar(u'+'));
        return t.trimmed().toInt();
    }
    QValidator::State validate(QString& text, int&) const override
    {
        static const QRegularExpression form(QStringLiteral("^[\u00B1+-]?\\d{0,2}$"));
        return form.match(text).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
    }
};

QString LampStyle(bool on)
{
    return QStringLiteral("border-radius: 7px; border: 1px solid gray; background: %1;")
        .arg(on ? QStringLiteral("lime") : QStringLiteral("silver"));
}

} // namespace

TransportPanel::TransportPanel(QWidget* parent, const QFont& formFont, lv::Language lang, const QString& baseDir)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelTop"));
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(kHeight);
    auto text = [lang](const char* de, const char* en) { return QString::fromStdString(lv::Pick(lang, de, en)); };

    logo_ = Named(new QLabel(this), "Logo");
    logo_->setPixmap(ProgramPicture(50, devicePixelRatioF()));
    logo_->setGeometry(8, 4, 50, 50);

    lamp_ = Named(new QLabel(this), "PlayLED");
    lamp_->setGeometry(68, 21, 14, 14);
    SetLamp(false);

    auto button = [this](const char* name, const char* caption, int x) {
        auto* b = Named(new QPushButton(QString::fromLatin1(caption), this), name);
        b->setGeometry(x, 8, 60, 40);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    play_ = button("Btn_Play", "Play", 92);
    stop_ = button("Btn_Stop", "Stop", 156);
    rew_ = button("Btn_Rew", "Rew", 220);
    frwd_ = button("Btn_Frwd", "Frwd", 284);

    // The small "L" sits under the play lamp and opens the lyrics offset.
    offset_ = Named(new QLabel(QStringLiteral("L"), this), "L_LyricsOffset");
    offset_->setGeometry(68, 36, 14, 14);
    offset_->setAlignment(Qt::AlignCenter);
    offset_->setCursor(Qt::PointingHandCursor);
    volume_ = Named(new QLabel(QStringLiteral("Vol"), this), "L_Volume");
    volume_->setCursor(Qt::PointingHandCursor);
    volume_->hide();
    position_ = Named(new QLabel(QStringLiteral("01.01"), this), "L_SongPosition");
    QFont positionFont = formFont;
    positionFont.setPixelSize(26);
    position_->setFont(positionFont);
    position_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    sliderPanel_ = lvapp::Panel(this, "PanelSlider");
    slider_ = Named(new TNewTrackBar(Qt::Horizontal, sliderPanel_), "PosSlider");
    slider_->setRange(0, 0);
    slider_->setToolTip(QStringLiteral("0 ms"));
    // A click beside the thumb runs the transport instead of paging.
    slider_->setPageStep(0);

    transpose_ = Named(new TransposeSpinBox(this), "SpinTranspose");
    transpose_->setRange(lv::kMinTransposition, lv::kMaxTransposition);
    transpose_->setGeometry(356, 14, 64, 28);
    transpose_->setFont(formFont);
    transpose_->setToolTip(text("Transponieren (Strg+Auf/Ab)", "Transpose (Ctrl+Up/Down)"));
    transpose_->setFocusPolicy(Qt::ClickFocus);

    tempo_ = Named(new QSpinBox(this), "SpinTempo");
    tempo_->setRange(lv::kMinTempoPercent, lv::kMaxTempoPercent);
    tempo_->setSingleStep(lv::kTempoStepPercent);
    tempo_->setValue(100);
    tempo_->setSuffix(QStringLiteral(" %"));
    tempo_->setGeometry(426, 14, 80, 28);
    tempo_->setFont(formFont);
    tempo_->setToolTip(text("Tempo (Strg+Links/Rechts)", "Tempo (Ctrl+Left/Right)"));
    tempo_->setFocusPolicy(Qt::ClickFocus);

    key_ = Named(new QLabel(this), "L_Key");
    key_->setGeometry(512, 14, 56, 28);
    key_->setFont(formFont);

    // The hidden folder mode: a base folder and the button that walks its song folders.
    baseDir_ = Named(new QLineEdit(baseDir, this), "E_BaseDir");
    baseDir_->setGeometry(352, 8, 120, 22);
    baseDir_->hide();
    go_ = Named(new QPushButton(QStringLiteral("GO"), this), "Btn_Go");
    go_->setGeometry(476, 8, 40, 22);
    go_->hide();
}

void TransportPanel::SetLamp(bool on)
{
    lamp_->setProperty("On", on);
    lamp_->setStyleSheet(LampStyle(on));
}

void TransportPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    PlaceControls();
}

// The slider spans the panel under the buttons; its border hides just outside its own panel.
void TransportPanel::PlaceControls()
{
    const int sliderHeight = slider_->sizeHint().height();
    sliderPanel_->setGeometry(8, height() - (sliderHeight - 2) - 4, width() - 16, sliderHeight - 2);
    slider_->setGeometry(-1, -1, sliderPanel_->width() + 2, sliderHeight);
    const int right = width() - 8;
    position_->setGeometry(right - 120, 8, 120, 40);
    volume_->setGeometry(right - 156, 8, 30, 40);
}

} // namespace lvapp
