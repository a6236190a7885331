#pragma once
// The small progress window shown while the synthesizer's SoundFont loads: a caption and one bar
// that fills in about 3.4 s and starts again.
//
// Threading: GUI thread only.
#include <QDialog>
#include <QTimer>

class QProgressBar;

namespace lvapp {

class TWaitForm : public QDialog {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget* parent);
    // Shows the window centred on its parent with `caption`, the bar at 0.
    void Start(const QString& caption, double dpiFactor);
    void Stop();
    QProgressBar* ProgressBar = nullptr;

private:
    void ProgressTimerTimer();
    QTimer ProgressTimer;
    int tag_ = 0;
};

} // namespace lvapp
