#pragma once
// The lyrics offset window: a slider of milliseconds the user tries while listening (the sung
// syllable follows it at once), and "Übernehmen", which moves every syllable by that amount.
// The offset is live only while the window is open; every way of closing it gives 0.
//
// Threading: GUI thread only.
#include <QDialog>

#include "util/Language.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;

namespace lvapp {

// Where the window stood and how wide it was (in 96-dpi units), as stored.
struct LyricsOffsetGeometry {
    int Left = -9999;
    int Top = -9999;
    double Width = 720;
};

class TLyricsOffsetForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDesignHeight = 60;

    TLyricsOffsetForm(QWidget* parent, lv::Language lang, const LyricsOffsetGeometry& stored);

    // The menu command: slider at 0, range ±1000, the stored width, shown without waiting.
    void ShowOffset();
    // A new song: slider at 0 and range ±1000, so nothing tried on the old song carries over.
    void ResetForSong();
    int Offset() const;
    // Where the window stands and its width as the last closing left it: what the program keeps
    // for the next start.
    LyricsOffsetGeometry Geometry() const;

    // -- the handlers of the controls
    void CB_RangeChange();
    void OffsetSliderChange();
    void Btn_OKClick();
    void Btn_CloseClick();

    // Every way of closing (the button, Escape) ends the live offset.
    void done(int result) override;

signals:
    // The offset the highlight uses from now on.
    void OffsetChanged(int ms);
    // "Übernehmen" with an offset other than 0: the syllables move by it.
    void ApplyOffset(int ms);

private:
    double Factor() const;
    int ShownWidth() const;

    double width_ = 720; // client width in 96-dpi units

public:
    QFrame* Panel = nullptr;
    QSlider* OffsetSlider = nullptr;
    QLabel* L_Range = nullptr;
    QComboBox* CB_Range = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Close = nullptr;
};

} // namespace lvapp
