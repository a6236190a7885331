#pragma once
// The transport panel at the top of the main window (`PanelTop`): the program picture, the play
// lamp with the "L" of the lyrics offset under it, Play, Stop, Rew and Frwd, the transposition
// and tempo boxes with the key they lead to, the volume label, the song position and under them
// the position slider (and the hidden folder-mode field). The panel makes and places its
// controls; the main window connects them to its handlers.
//
// At its designed width and wider everything stands in one row over the slider. Narrower, the
// transposition and tempo boxes move down beside the slider, then the picture goes, then the
// position label and the buttons shrink to their least: down to the panel's minimum width every
// control stays whole and none covers another.
//
// Threading: GUI thread only.
#include <QFrame>

#include "util/Language.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace lvapp {

class TNewTrackBar;

class TransportPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 80;

    TransportPanel(QWidget* parent, const QFont& formFont, lv::Language lang, const QString& baseDir);

    QLabel* Lamp() const { return lamp_; }
    QPushButton* PlayButton() const { return play_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* RewButton() const { return rew_; }
    QPushButton* FrwdButton() const { return frwd_; }
    QLabel* OffsetLabel() const { return offset_; }
    QLabel* VolumeLabel() const { return volume_; }
    QLabel* PositionLabel() const { return position_; }
    TNewTrackBar* Slider() const { return slider_; }
    QSpinBox* TransposeBox() const { return transpose_; }
    QSpinBox* TempoBox() const { return tempo_; }
    QLabel* KeyLabel() const { return key_; }
    QLineEdit* BaseDirField() const { return baseDir_; }
    QPushButton* GoButton() const { return go_; }

    // The play lamp: lime while a song plays, silver otherwise.
    void SetLamp(bool on);

    // The width below which the controls would no longer fit.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceControls();
    int PositionMinWidth() const;

    QLabel* logo_ = nullptr;
    QLabel* lamp_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* rew_ = nullptr;
    QPushButton* frwd_ = nullptr;
    QLabel* offset_ = nullptr;
    QLabel* volume_ = nullptr;
    QLabel* position_ = nullptr;
    QFrame* sliderPanel_ = nullptr;
    TNewTrackBar* slider_ = nullptr;
    QSpinBox* transpose_ = nullptr;
    QSpinBox* tempo_ = nullptr;
    QLabel* key_ = nullptr;
    QLineEdit* baseDir_ = nullptr;
    QPushButton* go_ = nullptr;
};

} // namespace lvapp
