/*
 * A dockable song-library search: a text field, a key filter and a tempo range, a result list
 * drawn by HitDelegate, a status line and a context menu. Typing restarts a single-shot pause
 * timer. Filter changes, and library changes while the dock is visible, search at once. RunSearch
 * turns the widgets into a SearchRequest that carries the mark characters. ShowHits stores each
 * hit's parts in item roles, which the delegate reads back to draw the rows. Opening and adding go
 * through the OnOpen and OnAddToSetList callbacks with the path held in PathRole. An event filter
 * lets the search field steer the list.
 */
#include "LibraryDock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "NamedWidgets.h"
#include "SongLibrary.h"
#include "library/PathText.h"
#include "stage/ChordTranspose.h"

namespace lvapp {

namespace lib = lv::library;

namespace {

// Put around the matched words of a snippet by the search; the row draws them bold.
constexpr char kMarkStart = '\x02';
// Single characters, so the delegate can switch fonts while walking the snippet one character at a
// time.
constexpr char kMarkEnd = '\x03';

// A result in two lines: the title in bold and the artist, with key, tempo and length at the
// right when the line has room for them; below, the words around the match, the matched words
// bold (and, in a narrow dock, the details in front of them). The words are cut on the left so
// the match is in view; too long a line ends in "…".
class HitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Two text lines plus padding above and below; with a font height of 16 that gives 2*16 + 2*3
    // = 38 pixels.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(2 * option.fontMetrics.height() + 2 * kPad);
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // The text is cleared, so the style draws only the background, selection and focus, and
        // the delegate draws all the text itself.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const bool selected = opt.state.testFlag(QStyle::State_Selected);
        const QColor text = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        QColor faint = text;
        // Details and snippet are drawn in the text colour at 70% opacity.
        faint.setAlphaF(0.7f);
        const QRect area = opt.rect.adjusted(kPad, kPad, -kPad, -kPad);
        const int lineHeight = opt.fontMetrics.height();
        painter->save();

        QFont plain = opt.font;
        QFont bold = plain;
        bold.setBold(true);
        const QFontMetrics plainMetrics(plain);
        const QString title = index.data(TLibraryDock::TitleRole).toString();
        const QString artist = index.data(TLibraryDock::ArtistRole).toString();
        const QString byArtist = artist.isEmpty() ? QString() : QStringLiteral(" – ") + artist;
        QString details = index.data(TLibraryDock::DetailsRole).toString();
        const int nameWidth = QFontMetrics(bold).horizontalAdvance(title) + plainMetrics.horizontalAdvance(byArtist);
        // With a 300 px area, a 180 px name, the 12 px gap and 90 px of details, 282 ≤ 300, so the
        // details go right-aligned on the first line.
        const bool detailsFirstLine = nameWidth + kGap + plainMetrics.horizontalAdvance(details) <= area.width();

        QRect first(area.left(), area.top(), area.width(), lineHeight);
        if (detailsFirstLine) {
            painter->setPen(faint);
            painter->setFont(plain);
            painter->drawText(first, Qt::AlignRight | Qt::AlignVCenter, details);
            // Cleared so the second line does not repeat them.
            details.clear();
        }
        painter->setPen(text);
        // The artist part starts where the bold title ended.
        DrawPart(painter, first, DrawPart(painter, first, first.left(), title, bold), byArtist, plain);

        painter->setPen(faint);
        const QRect second(area.left(), area.top() + lineHeight, area.width(), lineHeight);
        // Three spaces keep the details apart from the snippet that follows on the same line.
        if (!details.isEmpty())
            details += QStringLiteral("   ");
        int at = DrawPart(painter, second, second.left(), details, plain);
        QString snippet = index.data(TLibraryDock::SnippetRole).toString();
        // Only a match that does not open the snippet can push the match out of view; a snippet
        // starting with a mark is drawn as it is.
        if (const int mark = snippet.indexOf(QLatin1Char(kMarkStart)); mark > 0) {
            // The text before the first match may take a third of the width left; with 240 px left
            // that is 80 px.
            const int room = (second.right() - at) / 3;
            if (plainMetrics.horizontalAdvance(snippet.left(mark)) > room) {
                // From a word's start: the tail of a cut word reads as a word of its own.
                QString head = plainMetrics.elidedText(snippet.left(mark), Qt::ElideLeft, room);
                // The elided head starts with "…"; everything up to its first space is dropped, so
                // "…ing the words" becomes "… the words". A head without a space stays as it was
                // elided.
                if (const int space = head.indexOf(QLatin1Char(' ')); space > 0)
                    head = QChar(0x2026) + head.mid(space);
                snippet = head + snippet.mid(mark);
            }
        }
        // Plain and marked parts in turn.
        bool marked = false;
        QString part;
        // Each mark flushes the collected part in the current font; a start mark switches to bold
        // and an end mark back to plain.
        for (const QChar c : snippet) {
            if (c == QLatin1Char(kMarkStart) || c == QLatin1Char(kMarkEnd)) {
                at = DrawPart(painter, second, at, part, marked ? bold : plain);
                part.clear();
                marked = c == QLatin1Char(kMarkStart);
                continue;
            }
            part += c;
        }
        // Whatever follows the last mark.
        DrawPart(painter, second, at, part, marked ? bold : plain);
        painter->restore();
    }

private:
    static constexpr int kPad = 3;
    static constexpr int kGap = 12;

    // Draws `part` from `x` on within `line`, cut with "…" at its right end; returns where the
    // next part begins (beyond the end once the line is full).
    static int DrawPart(QPainter* painter, const QRect& line, int x, const QString& part, const QFont& font)
    {
        // An empty part, or a line with no room left, leaves the position unchanged.
        if (part.isEmpty() || x >= line.right())
            return x;
        const QFontMetrics metrics(font);
        const int room = line.right() - x;
        const QString shown = metrics.elidedText(part, Qt::ElideRight, room);
        painter->setFont(font);
        painter->drawText(QRect(x, line.top(), room, line.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        // A cut part returns the line's right edge, so every later part stops at the check above.
        return shown == part ? x + metrics.horizontalAdvance(part) : line.right();
    }
};

} // namespace

TLibraryDock::TLibraryDock(lv::Language lang, SongLibrary& library, QWidget* parent)
    : QDockWidget(parent), lang_(lang), library_(library)
{
    setObjectName(QStringLiteral("LibraryDock"));
    setWindowTitle(Text("Liedbibliothek", "Song library"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    LibrarySearch = Named(new QLineEdit(body), "LibrarySearch");
    LibrarySearch->setPlaceholderText(Text("Titel, Interpret oder Worte", "Title, artist or words"));
    LibrarySearch->setClearButtonEnabled(true);
    column->addWidget(LibrarySearch);

    auto* filters = new QGridLayout;
    LibraryKey = Named(new QComboBox(body), "LibraryKey");
    // A narrow dock beside a small window: the entry for no filter is as short as the keys.
    LibraryKey->addItem(Text("Tonart", "Key"), QString());
    LibraryKey->setToolTip(Text("Nur Lieder in dieser Tonart", "Only songs in this key"));
    for (const std::string& name : lv::KeyNamesOfSignatures()) {
        const QString key = QString::fromStdString(name);
        LibraryKey->addItem(key, key);
    }
    LibraryTempoMin = Named(new QSpinBox(body), "LibraryTempoMin");
    LibraryTempoMax = Named(new QSpinBox(body), "LibraryTempoMax");
    for (QSpinBox* box : {LibraryTempoMin, LibraryTempoMax}) {
        // 0 shows "–" and leaves the bound unset in Request; otherwise tempos from 5 to 400 in
        // steps of 5.
        box->setRange(0, 400);
        box->setSingleStep(5);
        box->setSpecialValueText(QStringLiteral("–")); // 0: no bound
    }
    LibraryTempoMin->setToolTip(Text("Tempo ab (BPM)", "Tempo from (BPM)"));
    LibraryTempoMax->setToolTip(Text("Tempo bis (BPM)", "Tempo up to (BPM)"));
    filters->addWidget(LibraryKey, 0, 0);
    filters->addWidget(new QLabel(QStringLiteral("BPM"), body), 0, 1);
    filters->addWidget(LibraryTempoMin, 0, 2);
    filters->addWidget(new QLabel(QStringLiteral("–"), body), 0, 3);
    filters->addWidget(LibraryTempoMax, 0, 4);
    // The key box takes the spare width of the row.
    filters->setColumnStretch(0, 1);
    column->addLayout(filters);

    LibraryResults = Named(new QListWidget(body), "LibraryResults");
    LibraryResults->setSelectionMode(QAbstractItemView::SingleSelection);
    LibraryResults->setItemDelegate(new HitDelegate(LibraryResults));
    // Every row has the delegate's fixed height, so the list can use one size for all rows.
    LibraryResults->setUniformItemSizes(true);
    LibraryResults->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(LibraryResults, 1);
    LibraryStatus = Named(new QLabel(body), "LibraryStatus");
    LibraryStatus->setWordWrap(true);
    column->addWidget(LibraryStatus);
    setWidget(body);

    LibraryPopup = Named(new QMenu(this), "LibraryPopup");
    QAction* open = LibraryPopup->addAction(Text("Öffnen", "Open"));
    open->setObjectName(QStringLiteral("LibraryPopup_Open"));
    QAction* add = LibraryPopup->addAction(Text("Zur Setliste hinzufügen", "Add to set list"));
    add->setObjectName(QStringLiteral("LibraryPopup_AddToSetList"));
    // The shortcut is only displayed in the menu; the "+" key in the list is handled in
    // eventFilter.
    add->setShortcut(QKeySequence(Qt::Key_Plus));
    add->setShortcutVisibleInContextMenu(true);
    connect(open, &QAction::triggered, this, &TLibraryDock::OpenCurrent);
    connect(add, &QAction::triggered, this, &TLibraryDock::AddCurrent);
    connect(LibraryResults, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu opens only over an item, at the click point mapped from viewport to screen
        // coordinates.
        if (LibraryResults->itemAt(at))
            LibraryPopup->exec(LibraryResults->viewport()->mapToGlobal(at));
    });

    typingPause_.setSingleShot(true);
    typingPause_.setInterval(kTypingPause);
    connect(&typingPause_, &QTimer::timeout, this, &TLibraryDock::RunSearch);
    // Every keystroke restarts the timer, so the search runs once kTypingPause passes without a
    // change.
    connect(LibrarySearch, &QLineEdit::textChanged, this, [this] { typingPause_.start(); });
    // The filters search at once, without the pause.
    connect(LibraryKey, &QComboBox::currentIndexChanged, this, &TLibraryDock::RunSearch);
    connect(LibraryTempoMin, &QSpinBox::valueChanged, this, &TLibraryDock::RunSearch);
    connect(LibraryTempoMax, &QSpinBox::valueChanged, this, &TLibraryDock::RunSearch);
    // Double-click and Enter both activate a result.
    connect(LibraryResults, &QListWidget::itemActivated, this, &TLibraryDock::OpenCurrent);
    LibrarySearch->installEventFilter(this);
    LibraryResults->installEventFilter(this);

    connect(&library_, &SongLibrary::ScanProgressed, this, &TLibraryDock::ShowScanProgress);
    // A change while hidden is not searched for; showEvent searches when the dock appears again.
    connect(&library_, &SongLibrary::Changed, this, [this] {
        if (isVisible())
            RunSearch();
    });
}

QString TLibraryDock::Text(const char* german, const char* english) const
{
    // lv::Pick chooses between the German and the English text by the dock's language.
    return QString::fromStdString(lv::Pick(lang_, german, english));
}

// Unset filters leave their fields of the request empty; the marks are the same one-character
// strings that the delegate looks for.
lib::SearchRequest TLibraryDock::Request() const
{
    lib::SearchRequest request;
    request.Query = LibrarySearch->text().toStdString();
    if (const QString key = LibraryKey->currentData().toString(); !key.isEmpty())
        request.Key = key.toStdString();
    if (LibraryTempoMin->value() > 0)
        request.TempoMin = LibraryTempoMin->value();
    if (LibraryTempoMax->value() > 0)
        request.TempoMax = LibraryTempoMax->value();
    request.Limit = kMaxResults;
    request.MarkStart = std::string(1, kMarkStart);
    request.MarkEnd = std::string(1, kMarkEnd);
    return request;
}

void TLibraryDock::RunSearch()
{
    // Stops a pending pause, so a search started another way does not run a second time when the
    // pause ends.
    typingPause_.stop();
    const lib::SearchRequest request = Request();
    // With the library not ready, the list is emptied and only a status message is shown.
    if (!library_.Ready()) {
        LibraryResults->clear();
        LibraryStatus->setText(Text("Die Liedbibliothek ist nicht verfügbar.", "The song library is not available."));
        return;
    }
    // browsing is true when MatchExpression of the query comes out empty.
    ShowHits(library_.Search(request), lib::MatchExpression(request.Query).empty());
}

void TLibraryDock::ShowHits(const lib::SearchResult& result, bool browsing)
{
    // The list is rebuilt on every search, so the previous selection is lost and the first row
    // becomes current.
    LibraryResults->clear();
    for (const lib::SearchHit& hit : result.Hits) {
        const QString title = QString::fromStdString(hit.Title);
        const QString artist = QString::fromStdString(hit.Artist);
        auto* item = new QListWidgetItem(artist.isEmpty() ? title : title + QStringLiteral(" – ") + artist, LibraryResults);
        QStringList details;
        if (hit.Key)
            details << QString::fromStdString(*hit.Key);
        if (hit.Tempo)
            details << QStringLiteral("%1 BPM").arg(*hit.Tempo);
        if (const QString length = QString::fromStdString(lv::library::LengthText(hit.LengthMs)); !length.isEmpty())
            details << length;
        item->setData(TitleRole, title);
        item->setData(PathRole, SongLibrary::PathText(hit.Path));
        item->setData(ArtistRole, artist);
        // Key G and tempo 120 give "G · 120 BPM", with the length text appended only when it is
        // not empty.
        item->setData(DetailsRole, details.join(QStringLiteral(" · ")));
        item->setData(SnippetRole, QString::fromStdString(hit.Snippet));
        // The whole of what a narrow dock cuts short.
        item->setToolTip(item->text() + QLatin1Char('\n') + item->data(DetailsRole).toString() + QLatin1Char('\n') +
                         QString::fromStdString(lib::DisplayPath(hit.Path)));
    }
    if (LibraryResults->count() > 0)
        LibraryResults->setCurrentRow(0);
    // Index 0 is the entry for no key, so any higher index means a key filter is set.
    const bool filtered = LibraryKey->currentIndex() > 0 || LibraryTempoMin->value() > 0 || LibraryTempoMax->value() > 0;
    // An error comes first. No hits with no query and no filter means the library holds no songs,
    // so the scan hint is shown. Other empty results say nothing was found; otherwise the count is
    // shown.
    if (!result.Error.empty())
        LibraryStatus->setText(QString::fromStdString(result.Error));
    else if (result.Hits.empty() && browsing && !filtered)
        LibraryStatus->setText(Text("Noch keine Lieder: Ordner unter Einstellungen wählen und einlesen.",
                                    "No songs yet: choose folders under Options and scan them."));
    else if (result.Hits.empty())
        LibraryStatus->setText(Text("Nichts gefunden.", "Nothing found."));
    else
        LibraryStatus->setText(result.Hits.size() == 1 ? Text("1 Lied", "1 song")
                               : (lang_ == lv::Language::German ? QStringLiteral("%1 Lieder") : QStringLiteral("%1 songs"))
                                     .arg(result.Hits.size()));
}

void TLibraryDock::ShowScanProgress(const lib::ScanProgress& progress)
{
    using Stage = lib::ScanProgress::Stage;
    // Any other stage leaves the status text as it is.
    if (progress.Current == Stage::Listing)
        LibraryStatus->setText(Text("Einlesen: Lieder werden gesucht …", "Scanning: looking for songs …"));
    else if (progress.Current == Stage::Reading)
        LibraryStatus->setText(
            (lang_ == lv::Language::German ? QStringLiteral("Einlesen: %1 von %2") : QStringLiteral("Scanning: %1 of %2"))
                .arg(progress.Read)
                .arg(progress.ToRead));
}

QString TLibraryDock::CurrentPath() const
{
    const QListWidgetItem* item = LibraryResults->currentItem();
    return item ? item->data(PathRole).toString() : QString();
}

void TLibraryDock::FocusSearch()
{
    LibrarySearch->setFocus(Qt::ShortcutFocusReason);
    LibrarySearch->selectAll();
}

void TLibraryDock::MoveCurrent(int step)
{
    const int count = LibraryResults->count();
    if (count == 0)
        return;
    // Clamped to the list; with 5 rows, row 3 and a step of +10 give row 4. With no current row
    // (-1), a step of +1 gives row 0.
    LibraryResults->setCurrentRow(qBound(0, LibraryResults->currentRow() + step, count - 1));
}

void TLibraryDock::OpenCurrent()
{
    // Nothing happens without a current item or without a callback; AddCurrent follows the same
    // rule.
    if (const QString path = CurrentPath(); !path.isEmpty() && OnOpen)
        OnOpen(path);
}

void TLibraryDock::AddCurrent()
{
    if (const QString path = CurrentPath(); !path.isEmpty() && OnAddToSetList)
        OnAddToSetList(path);
}

// The search field steers the list, so a song is found and opened without leaving the field:
// Up and Down choose, Enter opens, Escape clears. In the list "+" adds the song to the set list
// (the keypad's plus is the player's fast run).
bool TLibraryDock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDockWidget::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The keypad's plus is excluded, so it goes on to the player.
    const bool plus = key->key() == Qt::Key_Plus && !key->modifiers().testFlag(Qt::KeypadModifier);
    if (watched == LibrarySearch) {
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
            MoveCurrent(key->key() == Qt::Key_Down ? +1 : -1);
            return true;
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            MoveCurrent(key->key() == Qt::Key_PageDown ? +10 : -10);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A running pause timer means the list still shows the results for older text.
            if (typingPause_.isActive())
                RunSearch(); // Enter right after typing opens what was typed for
            OpenCurrent();
            return true;
        case Qt::Key_Escape:
            // With the field already empty, Escape goes on to the other handlers.
            if (LibrarySearch->text().isEmpty())
                return false;
            LibrarySearch->clear();
            return true;
        // Every other key reaches the field for typing.
        default:
            return false;
        }
    }
    if (watched == LibraryResults && plus) {
        AddCurrent();
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

void TLibraryDock::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    // Shown again, the list catches up with the scans it missed. The search waits until the
    // window is up: opening the library may have a message for the user (a library set aside),
    // which must not come before the window.
    QTimer::singleShot(0, this, &TLibraryDock::RunSearch);
}

void TLibraryDock::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    // The callback runs after the base class has handled the close.
    if (OnClosed)
        OnClosed();
}

} // namespace lvapp
