/*
 * Keeps one running program per user. Claim takes a lock file; the instance that gets it opens a
 * local server that only its own user can reach, and Accept reads framed messages from it. An
 * instance that does not get the lock builds the hand-over text, and SendToFirst connects, writes
 * one frame and waits for a one-byte answer. A received text is decoded and checked, then passed
 * to the handler, or kept until SetHandOverHandler installs one. kWaitMs limits both how long the
 * client keeps trying and how long the server keeps a connection open.
 */
#include "InstanceManager.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QtEndian>

namespace lvapp {

namespace {

// How long a second instance keeps trying to connect and then waits for the answer, and how long
// the first instance keeps an unfinished connection open before aborting it.
constexpr int kWaitMs = 5000;

// Tries USER, then USERNAME, then the home folder's name, and replaces every other character with
// '_'; for example "a.b c" becomes "a_b_c".
QString UserName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty())
        user = QDir::home().dirName();
    // Only characters that are safe in a file and a socket name.
    QString safe;
    for (QChar c : user)
        safe += (c.isLetterOrNumber() || c == '_' || c == '-') ? c : QChar('_');
    return safe;
}

// Prefixes the payload with its size as 4 big-endian bytes; a 5-byte payload gives 00 00 00 05 and
// then the payload, 9 bytes in all.
QByteArray Frame(const QByteArray& payload)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), out.data());
    return out + payload;
}

} // namespace

InstanceManager::InstanceManager(QString key, QObject* parent) : QObject(parent), key_(std::move(key)) {}

InstanceManager::~InstanceManager()
{
    if (server_)
        server_->close();
}

QString InstanceManager::DefaultKey()
{
    // The user's name is part of the key, so different users get different lock and socket names.
    const QString name = QStringLiteral("Lyravane 2-") + UserName();
#ifdef Q_OS_UNIX
    // The user's private runtime folder (mode 0700): in the shared temp folder another user
    // could take the socket's name first and listen to the files handed over.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(name);
#endif
    return name;
}

bool InstanceManager::Claim(const QStringList& arguments)
{
    // When the key is already an absolute path in the runtime folder, QDir::filePath returns it
    // unchanged, so the lock lies beside the socket.
    lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(key_ + QStringLiteral(".lock")));
    lock_->setStaleLockTime(0); // only a lock whose process is gone is stale
    // A timeout of 0 means no waiting; failing here means another process holds the lock.
    if (lock_->tryLock(0)) {
        server_ = std::make_unique<QLocalServer>();
        // Restricts the socket to the user who runs this process.
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(key_); // a socket file left by a crashed first instance
        server_->listen(key_);
        connect(server_.get(), &QLocalServer::newConnection, this, &InstanceManager::Accept);
        return true;
    }
    // The second instance keeps no lock and no server.
    lock_.reset();
    const QByteArray text = HandOverText(arguments);
    // Without arguments nothing is sent, and the result is still false.
    if (!text.isEmpty())
        SendToFirst(text);
    return false;
}

bool InstanceManager::SendToFirst(const QByteArray& text)
{
    // The first instance may still be starting: keep trying until the wait is over.
    QDeadlineTimer deadline(kWaitMs);
    QLocalSocket socket;
    while (true) {
        socket.connectToServer(key_);
        // The timeout is at least 1 ms, so a deadline with no time left never passes 0 or a
        // negative value to the wait.
        if (socket.waitForConnected(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired())
            return false;
        // A server that is not listening yet makes the connect fail at once; the pause keeps the
        // loop from spinning until the deadline.
        QThread::msleep(100);
    }
    socket.write(Frame(text));
    socket.flush();
    // The same deadline covers both connecting and the answer, so the whole exchange takes at most
    // kWaitMs.
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    // An answer of "0", or any other byte, counts as failure.
    return socket.read(1) == "1";
}

void InstanceManager::Accept()
{
    // Takes every pending connection; each one gets its own buffer, which the read handler shares.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        // A peer that never finishes its message is dropped.
        QTimer::singleShot(kWaitMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // The length header is not complete yet.
            if (buffer->size() < 4)
                return;
            const quint32 length = qFromBigEndian<quint32>(buffer->constData());
            // A declared length of 70000 exceeds 64 * 1024 = 65536, so the connection is aborted
            // before anything is read into memory beyond the limit.
            if (length > static_cast<quint32>(kMaxHandOver) || buffer->size() > 4 + kMaxHandOver) {
                socket->abort();
                return;
            }
            // Only part of the body has arrived; the next readyRead appends the rest.
            if (static_cast<quint32>(buffer->size()) < 4 + length)
                return;
            bool ok = false;
            const QString text = DecodeText(buffer->mid(4, static_cast<int>(length)), &ok);
            // The answer is written and flushed before the handler runs in Deliver.
            socket->write(ok ? "1" : "0");
            socket->flush();
            socket->disconnectFromServer();
            if (ok)
                Deliver(text);
        });
    }
}

// Without a handler only the flag is set, so several early texts collapse into the last one.
void InstanceManager::Deliver(const QString& text)
{
    lastText_ = text;
    if (handler_)
        handler_(text);
    else
        pending_ = true;
}

// Installing a handler replays the pending text once and clears the flag.
void InstanceManager::SetHandOverHandler(std::function<void(const QString&)> handler)
{
    handler_ = std::move(handler);
    if (handler_ && pending_) {
        pending_ = false;
        handler_(lastText_);
    }
}

// For example, "song.mid" given in /home/u becomes "/home/u/song.mid\r\n". An empty list gives an
// empty array, which Claim then does not send.
QByteArray InstanceManager::HandOverText(const QStringList& arguments)
{
    QByteArray text;
    for (const QString& arg : arguments) {
        // The first instance runs in another folder, so relative names are made absolute here.
        text += QFileInfo(arg).absoluteFilePath().toUtf8();
        text += "\r\n";
    }
    return text;
}

QString InstanceManager::DecodeText(const QByteArray& bytes, bool* ok)
{
    // Stateless: no partial sequence is carried between calls, so one call judges the whole buffer
    // and hasError reports any invalid UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    bool clean = !decoder.hasError();
    // One control character other than CR, LF or TAB rejects the whole text.
    for (QChar c : text)
        if (c.category() == QChar::Other_Control && c != '\r' && c != '\n' && c != '\t')
            clean = false;
    *ok = clean;
    return clean ? text : QString();
}

QString InstanceManager::FirstMidiFile(const QString& text)
{
    // CR LF is turned into LF before splitting, so both kinds of line end give the same lines.
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n');
    for (const QString& line : lines) {
        // Case-insensitive, so ".MID" matches; ".midi" does not.
        if (!line.toLower().endsWith(QLatin1String(".mid")))
            continue;
        const QFileInfo info(line);
        if (info.isAbsolute() && info.isFile())
            return info.absoluteFilePath();
        // A first ".mid" line that is relative or names no existing file gives an empty result,
        // even when a later line would qualify.
        return {}; // only the first .mid line counts
    }
    return {};
}

} // namespace lvapp
