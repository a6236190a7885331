/*
 * A progress dialog: Start sets the caption and size, centres the window on its parent and runs
 * ProgressTimer, whose ticks step the bar round and round; Stop halts the timer and hides the
 * window.
 */
#include "WaitForm.h"

#include <QApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace lvapp {

TWaitForm::TWaitForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WaitForm"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(ProgressBar);
    ProgressTimer.setInterval(100);
    connect(&ProgressTimer, &QTimer::timeout, this, &TWaitForm::ProgressTimerTimer);
}

void TWaitForm::Start(const QString& caption, double dpiFactor)
{
    setWindowTitle(caption);
    ProgressBar->setValue(0);
    // At a factor of 1 the window is 400 by 26 pixels; at 1.5 it is 600 by 39.
    resize(int(400 * dpiFactor), int(26 * dpiFactor));
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    tag_ = 0;
    ProgressTimer.start();
    show();
    QApplication::processEvents(); // drawn before the work starts
}

void TWaitForm::Stop()
{
    ProgressTimer.stop();
    hide();
}

void TWaitForm::ProgressTimerTimer()
{
    // The bar climbs in steps of 3: 96 becomes 99, then 102 wraps to 0, giving 34 ticks of 100 ms
    // per round.
    if (tag_ < 100)
        tag_ += 3;
    if (tag_ > 99)
        tag_ = 0;
    ProgressBar->setValue(tag_);
}

} // namespace lvapp
