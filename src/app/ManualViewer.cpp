#include "ManualViewer.h"

#include <QDialog>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace lvapp {

void ShowManualViewer(QWidget* parent, const QString& path, const QString& title)
{
    auto* viewer = parent->findChild<QDialog*>(QStringLiteral("ManualViewer"), Qt::FindDirectChildrenOnly);
    QTextBrowser* browser = nullptr;
    if (viewer) {
        browser = viewer->findChild<QTextBrowser*>(QStringLiteral("ManualBrowser"));
    } else {
        viewer = new QDialog(parent, Qt::Window);
        viewer->setObjectName(QStringLiteral("ManualViewer"));
        browser = new QTextBrowser(viewer);
        browser->setObjectName(QStringLiteral("ManualBrowser"));
        // Links into the web still go to whatever the desktop offers for them.
        browser->setOpenExternalLinks(true);
        auto* layout = new QVBoxLayout(viewer);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        viewer->resize(760, 640);
    }
    viewer->setWindowTitle(title);
    // A file URL, so the manual's pictures are found beside it.
    browser->setSource(QUrl::fromLocalFile(path));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace lvapp
