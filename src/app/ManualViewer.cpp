#include "ManualViewer.h"

#include <QDialog>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace lvapp {

namespace {

QImage PictureOf(QTextBrowser* browser, const QUrl& url)
{
    QVariant data = browser->document()->resource(QTextDocument::ImageResource, url);
    if (!data.isValid())
        data = browser->loadResource(QTextDocument::ImageResource, url);
    if (data.canConvert<QImage>())
        return data.value<QImage>();
    return QImage::fromData(data.toByteArray());
}

// The manual is written for a browser, which scales its pictures to the page; the text view
// shows them at their own size. A picture wider than the viewer is scaled down to its width, so
// the manual never needs scrolling sideways.
void FitPictures(QTextBrowser* browser, qreal room)
{
    QTextDocument* doc = browser->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QImage picture = PictureOf(browser, QUrl(image.name()));
            const qreal width = image.width() > 0 ? image.width() : picture.width();
            if (width <= room || width <= 0)
                continue;
            const qreal height = image.height() > 0 ? image.height() : picture.height() * width / qMax(1, picture.width());
            image.setWidth(room);
            image.setHeight(height * room / width);
            QTextCursor cursor(doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

} // namespace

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
    // A picture in an indented block stands further right: what still sticks out comes off too.
    const qreal viewport = browser->viewport()->width();
    qreal room = viewport - 2 * browser->document()->documentMargin();
    for (int pass = 0; pass < 2; ++pass) {
        FitPictures(browser, room);
        const qreal excess = browser->document()->size().width() - viewport;
        if (excess <= 0)
            break;
        room -= excess;
    }
    browser->horizontalScrollBar()->setValue(0);
    browser->verticalScrollBar()->setValue(0);
}

} // namespace lvapp
