// Transposition and tempo beside the transport: two spin boxes ("+2", "90 %"), the key they lead
// to, and their keys (Ctrl+Up/Down, Ctrl+Left/Right). The document shows the page in the new
// key; the player picks both values up on its next step, so they change while playing too.
//
// Threading: GUI thread only; the player's two values are atomics.
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>

#include "MainForm.h"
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

} // namespace

void TMainForm::BuildStageControls(const QFont& formFont)
{
    SpinTranspose = Named(new TransposeSpinBox(PanelTop), "SpinTranspose");
    SpinTranspose->setRange(lv::kMinTransposition, lv::kMaxTransposition);
    SpinTranspose->setGeometry(356, 14, 64, 28);
    SpinTranspose->setFont(formFont);
    SpinTranspose->setToolTip(QString::fromStdString(lv::Pick(lang_, "Transponieren (Strg+Auf/Ab)",
                                                              "Transpose (Ctrl+Up/Down)")));
    SpinTranspose->setFocusPolicy(Qt::ClickFocus);

    SpinTempo = Named(new QSpinBox(PanelTop), "SpinTempo");
    SpinTempo->setRange(lv::kMinTempoPercent, lv::kMaxTempoPercent);
    SpinTempo->setSingleStep(lv::kTempoStepPercent);
    SpinTempo->setValue(100);
    SpinTempo->setSuffix(QStringLiteral(" %"));
    SpinTempo->setGeometry(426, 14, 80, 28);
    SpinTempo->setFont(formFont);
    SpinTempo->setToolTip(QString::fromStdString(lv::Pick(lang_, "Tempo (Strg+Links/Rechts)",
                                                          "Tempo (Ctrl+Left/Right)")));
    SpinTempo->setFocusPolicy(Qt::ClickFocus);

    L_Key = Named(new QLabel(PanelTop), "L_Key");
    L_Key->setGeometry(512, 14, 56, 28);
    L_Key->setFont(formFont);

    connect(SpinTranspose, &QSpinBox::valueChanged, this, &TMainForm::SetTransposition);
    connect(SpinTempo, &QSpinBox::valueChanged, this, &TMainForm::SetTempoPercent);
}

void TMainForm::SetTransposition(int semitones)
{
    // The edit modes own the page's text; its chord lines are not rewritten under them.
    if (!doc_.Loaded() || EditingChords || EditingText) {
        const QSignalBlocker quiet(SpinTranspose);
        SpinTranspose->setValue(doc_.Loaded() ? doc_.Transposition() : 0);
        return;
    }
    const int set = doc_.SetTransposition(semitones);
    Player().Transposition = set;
    {
        const QSignalBlocker quiet(SpinTranspose);
        SpinTranspose->setValue(set);
    }
    const std::string key = doc_.ShownKey();
    L_Key->setText(key == "-" ? QString() : QString::fromStdString(key));
    ShowPage();
}

void TMainForm::SetTempoPercent(int percent)
{
    // Snapped to the 5 % steps: typed values land on the grid the keys walk.
    const int snapped = lv::ClampTempoPercent((percent + lv::kTempoStepPercent / 2) / lv::kTempoStepPercent
                                              * lv::kTempoStepPercent);
    Player().TempoPercent = snapped;
    if (SpinTempo->value() != snapped) {
        const QSignalBlocker quiet(SpinTempo);
        SpinTempo->setValue(snapped);
    }
    if (doc_.Loaded())
        ShowTimeHint(PosSlider->value());
}

void TMainForm::SyncStageControls()
{
    {
        const QSignalBlocker quiet(SpinTranspose);
        SpinTranspose->setValue(doc_.Loaded() ? doc_.Transposition() : 0);
    }
    Player().Transposition = doc_.Loaded() ? doc_.Transposition() : 0;
    const std::string key = doc_.Loaded() ? doc_.ShownKey() : "-";
    L_Key->setText(key == "-" ? QString() : QString::fromStdString(key));
}

bool TMainForm::StageKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!modifiers.testFlag(Qt::ControlModifier))
        return false;
    switch (key) {
    case Qt::Key_Up:
        SpinTranspose->setValue(SpinTranspose->value() + 1);
        return true;
    case Qt::Key_Down:
        SpinTranspose->setValue(SpinTranspose->value() - 1);
        return true;
    case Qt::Key_Right:
        SpinTempo->setValue(SpinTempo->value() + lv::kTempoStepPercent);
        return true;
    case Qt::Key_Left:
        SpinTempo->setValue(SpinTempo->value() - lv::kTempoStepPercent);
        return true;
    default:
        return false;
    }
}

} // namespace lvapp
