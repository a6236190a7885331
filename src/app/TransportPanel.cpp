/*
 * Builds the transport panel's controls once in the constructor and lays them out again by hand on
 * every resize. The constructor's geometries are only first places; PlaceControls derives all of
 * them from the panel's width using the 96 dpi constants. minimumSizeHint adds up the same
 * constants at their least, so the two must change together. TransposeSpinBox shows and parses the
 * transposition with its sign, and LampStyle draws the play lamp.
 */
#include "TransportPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <algorithm>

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
    // 2 gives "+2"; a negative value already carries its minus, so -3 gives "-3".
    QString textFromValue(int value) const override
    {
        if (value == 0)
            return QStringLiteral("\u00B10");
        return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
    }
    int valueFromText(const QString& text) const override
    {
        // The plus-minus sign and the plus are stripped and a minus is kept: "+2" gives 2, "-3"
        // gives -3, "±0" gives 0, and text that is empty after trimming gives 0.
        QString t = text;
        t.remove(QChar(u'\u00B1')).remove(QChar(u'+'));
        return t.trimmed().toInt();
    }
    QValidator::State validate(QString& text, int&) const override
    {
        // Allows one optional sign, then at most two digits. Anything else, such as "123" or a
        // letter, is refused while typing, while a lone sign or empty text passes as Acceptable.
        static const QRegularExpression form(QStringLiteral("^[\u00B1+-]?\\d{0,2}$"));
        return form.match(text).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
    }
};

QString LampStyle(bool on)
{
    // A radius of half the 14-pixel lamp rounds it into a circle.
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
    // The lamp starts silver.
    SetLamp(false);

    auto button = [this](const char* name, const char* caption, int x) {
        auto* b = Named(new QPushButton(QString::fromLatin1(caption), this), name);
        b->setGeometry(x, 8, 60, 40);
        // The transport buttons never take the keyboard focus.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // Each button sits 64 pixels after the previous one: its width of 60 plus the 4-pixel gap.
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
    // The volume label starts hidden, but PlaceControls always reserves its width in the top row.
    volume_->hide();
    position_ = Named(new QLabel(QStringLiteral("01.01"), this), "L_SongPosition");
    QFont positionFont = formFont;
    positionFont.setPixelSize(26);
    position_->setFont(positionFont);
    position_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    sliderPanel_ = lvapp::Panel(this, "PanelSlider");
    slider_ = Named(new TNewTrackBar(Qt::Horizontal, sliderPanel_), "PosSlider");
    // The range stays empty until the main window sets one.
    slider_->setRange(0, 0);
    slider_->setToolTip(QStringLiteral("0 ms"));
    // A click beside the thumb runs the transport instead of paging.
    slider_->setPageStep(0);

    transpose_ = Named(new TransposeSpinBox(this), "SpinTranspose");
    transpose_->setRange(lv::kMinTransposition, lv::kMaxTransposition);
    transpose_->setGeometry(356, 14, 64, 28);
    transpose_->setFont(formFont);
    transpose_->setToolTip(text("Transponieren (Strg+Auf/Ab)", "Transpose (Ctrl+Up/Down)"));
    // The boxes take focus only when clicked.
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
    // The state is kept as the dynamic property "On" besides the style sheet.
    lamp_->setProperty("On", on);
    lamp_->setStyleSheet(LampStyle(on));
}

namespace {

// Sizes at 96 dpi, as designed.
constexpr int kMargin = 8;
constexpr int kRowTop = 8;
constexpr int kRowHeight = 40;
constexpr int kLogo = 50;
constexpr int kLamp = 14;
constexpr int kButton = 60;
constexpr int kButtonMin = 44;
constexpr int kButtonGap = 4;
constexpr int kGroupGap = 12;
constexpr int kVolume = 30;
constexpr int kPosition = 120;
constexpr int kTranspose = 64;
constexpr int kTempo = 80;
constexpr int kKey = 56;
constexpr int kBoxGap = 6;
constexpr int kBoxHeight = 28;
constexpr int kSliderMin = 80;

// 64 + 6 + 80 + 6 + 56 = 212 pixels for the transposition, tempo and key.
constexpr int kStageGroup = kTranspose + kBoxGap + kTempo + kBoxGap + kKey;
// Four buttons with three gaps: 252 pixels at the full width of 60, 188 at the least width of 44.
int Buttons(int width) { return 4 * width + 3 * kButtonGap; }
// The lamp is 14 wide, plus 10 pixels before the buttons.
int LampColumn() { return kLamp + 10; }

} // namespace

// The song position at its largest ("999:16") fits the label.
int TransportPanel::PositionMinWidth() const
{
    // Six pixels are added beyond the text's advance.
    return position_->fontMetrics().horizontalAdvance(QStringLiteral("999:16")) + 6;
}

QSize TransportPanel::minimumSizeHint() const
{
    // The top row needs 276 pixels plus the position's least width. The bottom row always needs
    // 320 (8 + 80 + 12 + 212 + 8), so the top row wins once the position needs more than 44.
    const int topRow = kMargin + LampColumn() + Buttons(kButtonMin) + kGroupGap + kVolume + kBoxGap
                       + PositionMinWidth() + kMargin;
    const int bottomRow = kMargin + kSliderMin + kGroupGap + kStageGroup + kMargin;
    return {std::max(topRow, bottomRow), kHeight};
}

void TransportPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    PlaceControls();
}

void TransportPanel::PlaceControls()
{
    const int width = this->width();
    const int sliderHeight = slider_->sizeHint().height();
    const int right = width - kMargin;

    // Everything in one row when it fits; else the boxes go down beside the slider.
    const int oneRow = kMargin + kLogo + 10 + LampColumn() + Buttons(kButton) + kGroupGap + kStageGroup + kGroupGap
                       + kVolume + kBoxGap + kPosition + kMargin;
    const bool wide = width >= oneRow;

    // The top row from the left: the picture while there is room, the lamp, the buttons; from
    // the right the position and the volume label.
    int room = width - 2 * kMargin - LampColumn() - kGroupGap - kVolume - kBoxGap - (wide ? kGroupGap + kStageGroup : 0);
    // At width 744: 432 - 60 = 372, which is at least 252 + 120, so the picture shows and room
    // drops to 372.
    const bool logo = room - (kLogo + 10) >= Buttons(kButton) + kPosition;
    if (logo)
        room -= kLogo + 10;
    // The position gets what the full-width buttons leave, at most 120: 372 - 252 = 120 at width
    // 744.
    const int positionWidth = std::clamp(room - Buttons(kButton), PositionMinWidth(), kPosition);
    // At width 744, (372 - 120 - 12) / 4 = 60. At width 400, room is 312 without the picture; with
    // a least position width of 70, the position gets 70 and each button (312 - 70 - 12) / 4 = 57.
    const int buttonWidth = std::clamp((room - positionWidth - 3 * kButtonGap) / 4, kButtonMin, kButton);

    logo_->setVisible(logo);
    int x = kMargin;
    if (logo) {
        logo_->setGeometry(x, 4, kLogo, kLogo);
        x += kLogo + 10;
    }
    lamp_->setGeometry(x, 21, kLamp, kLamp);
    // The "L" shares the lamp's column, just under it.
    offset_->setGeometry(x, 36, kLamp, kLamp);
    x += LampColumn();
    // After the loop, x is one gap past the last button.
    for (QPushButton* b : {play_, stop_, rew_, frwd_}) {
        b->setGeometry(x, kRowTop, buttonWidth, kRowHeight);
        x += buttonWidth + kButtonGap;
    }
    position_->setGeometry(right - positionWidth, kRowTop, positionWidth, kRowHeight);
    volume_->setGeometry(right - positionWidth - kBoxGap - kVolume, kRowTop, kVolume, kRowHeight);

    // The boxes after the buttons in one row, or at the right of the slider's row.
    int boxTop = 14;
    int boxHeight = kBoxHeight;
    // Removes that trailing gap and adds the group gap.
    int boxX = x - kButtonGap + kGroupGap;
    int sliderRight = right;
    // Wide: the slider's panel ends 4 pixels above the panel's bottom.
    int sliderTop = height() - (sliderHeight - 2) - 4;
    // Narrow: the boxes fill the space under the top row at the right (top 52, height 80 - 52 - 2
    // = 26). The slider ends a group gap before them and is centred on their height.
    if (!wide) {
        boxTop = kRowTop + kRowHeight + 4;
        boxHeight = height() - boxTop - 2;
        boxX = right - kStageGroup;
        sliderRight = boxX - kGroupGap;
        sliderTop = boxTop + (boxHeight - (sliderHeight - 2)) / 2;
    }
    transpose_->setGeometry(boxX, boxTop, kTranspose, boxHeight);
    tempo_->setGeometry(boxX + kTranspose + kBoxGap, boxTop, kTempo, boxHeight);
    key_->setGeometry(boxX + kTranspose + kBoxGap + kTempo + kBoxGap, boxTop, kKey, boxHeight);

    // The slider's border hides just outside its own panel.
    sliderPanel_->setGeometry(kMargin, sliderTop, sliderRight - kMargin, sliderHeight - 2);
    // The slider starts 1 pixel up and left and is 2 pixels wider and taller, so the panel clips
    // its outer pixel line on each side.
    slider_->setGeometry(-1, -1, sliderPanel_->width() + 2, sliderHeight);
}

} // namespace lvapp
