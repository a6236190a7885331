#pragma once
// The stage view: a full-screen window for reading the song from a distance. It shows the line
// being sung with its chord line in a very large fixed-pitch font, the sung part of the line in a
// highlight colour, and the next two lines smaller below. It shows what it is given (the main
// window feeds it the frame of its highlight); Esc closes it.
//
// Threading: GUI thread only.
#include <QStringList>
#include <QWidget>
#include <functional>

#include "stage/StageFrame.h"
#include "util/Language.h"

class QScreen;

namespace lvapp {

class TStageView : public QWidget {
    Q_OBJECT
public:
    enum class Theme { Dark, Light };
    static constexpr int kMinFontPixels = 32;
    static constexpr int kMaxFontPixels = 320;
    static constexpr int kFontStepPixels = 8;
    static constexpr int kDefaultFontPixels = 96;
    // The next lines' size against the current line's.
    static constexpr double kNextLineScale = 0.55;

    explicit TStageView(lv::Language lang, QWidget* parent = nullptr);

    void SetFrame(const lv::StageFrame& frame);
    const lv::StageFrame& Frame() const { return frame_; }

    void SetTheme(Theme theme);
    Theme CurrentTheme() const { return theme_; }

    // The current line's size in pixels, kept within kMinFontPixels … kMaxFontPixels.
    void SetFontPixels(int pixels);
    int FontPixels() const { return fontPixels_; }
    // The size the current line is drawn at: FontPixels(), or less when its longest line would
    // not fit the width otherwise.
    int ShownFontPixels() const;

    // Full screen on `screen` (the primary screen when nullptr); `activate`: it takes the keyboard.
    void ShowOn(QScreen* screen, bool activate);

    // The user closed the view (Esc or the window's close button).
    std::function<void()> OnClosed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The largest size up to `wanted` at which `chars` characters fit the usable width.
    int FittingPixels(int wanted, int chars) const;

    lv::StageFrame frame_;
    Theme theme_ = Theme::Dark;
    int fontPixels_ = kDefaultFontPixels;
};

// The screen the stage view opens on, as an index into `screens` (their names): the one named
// `stored` when it is there; else the first one that is not `windowScreen` (the main window's);
// else `primary`.
int ChooseStageScreen(const QStringList& screens, const QString& stored, int windowScreen, int primary);

} // namespace lvapp
