/*
 * Wraps QSettings behind a registry-style interface. Open turns RegPath and RootKey into a native
 * store: the registry under a root key on Windows, an INI-style file elsewhere. Each read, write
 * and delete first passes Ready, which refuses to act while nothing is open, and Key joins Section
 * and Ident into one slash-separated QSettings key. Reads turn stored values into the asked type,
 * or report through Report and return the caller's default; writes sync at once and report a
 * failed sync as a message box. The free one-value functions each build, open and drop their own
 * TMyRegistry, so no store outlives a single call.
 */
#include "MyRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include "Dialogs.h"

namespace lvapp {

namespace {

// Maps the enum to the root-key name that starts a native Windows settings path; a value outside
// the listed ones gives an empty name.
QString RootName(HKeys key)
{
    switch (key) {
    case HKeys::kHKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKeys::kHKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKeys::kHKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKeys::kHKEY_USERS: return QStringLiteral("HKEY_USERS");
    case HKeys::kHKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case HKeys::kHKEY_DYN_DATA: return QStringLiteral("HKEY_DYN_DATA");
    }
    return {};
}

// Builds the store for a registry-style path. Outside Windows the path's parts after SOFTWARE
// name the organisation and the application, which gives the usual per-user INI file.
std::unique_ptr<QSettings> MakeSettings(const QString& regPath, HKeys root)
{
#ifdef Q_OS_WIN
    // Leading backslashes are stripped so the joined path has one separator after the root name;
    // the read path, which starts with a backslash, and the write path, which does not, thus reach
    // the same key.
    QString path = regPath;
    while (path.startsWith('\\'))
        path.remove(0, 1);
    return std::make_unique<QSettings>(RootName(root) + '\\' + path, QSettings::NativeFormat);
#else
    (void)RootName;
    // Example: SOFTWARE\Org\App splits into three parts, drops SOFTWARE, takes Org as the
    // organisation and App as the application; deeper parts such as Org\A\B join with spaces into
    // the application name "A B".
    QStringList parts = regPath.split('\\', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.front().compare("SOFTWARE", Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    const QString organisation = parts.isEmpty() ? QString() : parts.takeFirst();
    const QString application = parts.join(' ');
    // Only HKEY_LOCAL_MACHINE maps to the system-wide scope; every other root, HKEY_CURRENT_USER
    // included, stays per user.
    const auto scope = root == HKeys::kHKEY_LOCAL_MACHINE ? QSettings::SystemScope : QSettings::UserScope;
    return std::make_unique<QSettings>(QSettings::NativeFormat, scope, organisation, application);
#endif
}

// Gives nothing for a missing value, a list, raw bytes or text that is not a number, so callers
// can fall back to their default.
std::optional<int> ToInt(const QVariant& v)
{
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    bool ok = false;
    // INI stores give numbers back as text, so the text is trimmed and parsed, e.g. " 42 " gives
    // 42.
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        int n = text.toInt(&ok);
        if (!ok) // a DWORD above 0x7FFFFFFF reads back as its signed value, as the registry does
            n = static_cast<int>(text.toUInt(&ok));
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    // Other stored types convert through toLongLong; a value beyond the int range is narrowed by
    // the cast.
    const qlonglong n = v.toLongLong(&ok);
    return ok ? std::optional<int>(static_cast<int>(n)) : std::nullopt;
}

} // namespace

TMyRegistry::TMyRegistry() = default;
// Closing on destruction releases the QSettings object, whose destructor writes any pending
// changes.
TMyRegistry::~TMyRegistry() { Close(); }

// With an OnError hook set, every report goes to the hook and nothing is shown; without one, only
// box-worthy errors appear and quiet ones are dropped.
void TMyRegistry::Report(bool isBox, const QString& message)
{
    if (OnError) {
        OnError(isBox, message);
        return;
    }
    if (isBox)
        CurrentDialogs().Message(nullptr, QStringLiteral("Error"), message, Dialogs::Icon::Warning);
}

void TMyRegistry::Open()
{
    // Any earlier store is dropped first; an empty path leaves the object closed, so every later
    // call fails Ready and returns its default or does nothing.
    Close();
    if (RegPath.trimmed().isEmpty()) {
        Report(true, QStringLiteral("You must insert a registry string !!"));
        return;
    }
    // RegPath itself is changed in place to end with a backslash; both path constants already end
    // in one.
    if (!RegPath.endsWith('\\'))
        RegPath += '\\';
    settings_ = MakeSettings(RegPath, RootKey);
}

void TMyRegistry::Close() { settings_.reset(); }

QString TMyRegistry::FileName() const { return settings_ ? settings_->fileName() : QString(); }

QString TMyRegistry::Key(const QString& section, const QString& ident) const
{
    QString s = section;
    s.replace('\\', '/');
    while (s.startsWith('/'))
        s.remove(0, 1);
    while (s.endsWith('/'))
        s.chop(1);
    return s.isEmpty() ? ident : s + '/' + ident;
}

// Opening a key with CanCreate makes it exist, even with no values in it: the first start leaves
// an empty settings file behind, as it leaves an empty key in the registry.
bool TMyRegistry::Ready(bool forWriting)
{
    // A closed store makes every read return its default and every write do nothing.
    if (!settings_)
        return false;
    if (CanCreate || forWriting) {
#ifndef Q_OS_WIN
        // mkpath creates every missing folder level of the file's path before the empty file is
        // written; a failed open is not reported and the store still counts as ready.
        const QString file = settings_->fileName();
        if (!QFileInfo::exists(file)) {
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile f(file);
            if (f.open(QIODevice::WriteOnly))
                f.close();
        }
#endif
    }
    return true;
}

void TMyRegistry::Flush()
{
    // A status other than NoError after sync is reported as a message box, at the call that made
    // the write.
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        Report(true, QStringLiteral("Cannot write to \"%1\"").arg(settings_->fileName()));
}

bool TMyRegistry::ValueExists(const QString& Section, const QString& Ident)
{
    if (!Ready(false))
        return false;
    return settings_->contains(Key(Section, Ident));
}

bool TMyRegistry::KeyExists(const QString& Section, const QString& Ident)
{
    if (!Ready(false))
        return false;
    // A key here is a child group, not a value: the section is entered as a group when there is
    // one, its child groups are searched for Ident, and the group is left again so later keys
    // carry no prefix.
    const QString group = Key(Section, QString());
    if (!group.isEmpty())
        settings_->beginGroup(group);
    const bool found = settings_->childGroups().contains(Ident);
    if (!group.isEmpty())
        settings_->endGroup();
    return found;
}

QString TMyRegistry::ReadString(const QString& Section, const QString& Ident, const QString& Default)
{
    if (!Ready(false))
        return Default;
    const QVariant v = settings_->value(Key(Section, Ident));
    if (!v.isValid())
        return QString(); // a missing text reads as empty, without an error
    if (v.typeId() == QMetaType::QStringList) // an unquoted comma in a hand-edited file
        return v.toStringList().join(QStringLiteral(", "));
    // Raw bytes are not shown as text; the caller's default comes back after a quiet report.
    if (v.typeId() == QMetaType::QByteArray) {
        Report(false, QStringLiteral("Value %1 is not text").arg(Ident));
        return Default;
    }
    return v.toString();
}

int TMyRegistry::ReadInteger(const QString& Section, const QString& Ident, int Default)
{
    if (!Ready(false))
        return Default;
    // A missing value also fails ToInt, so it too reports quietly and gives the default.
    const auto n = ToInt(settings_->value(Key(Section, Ident)));
    if (!n) {
        Report(false, QStringLiteral("Value %1 is not an integer").arg(Ident));
        return Default;
    }
    return *n;
}

bool TMyRegistry::ReadBool(const QString& Section, const QString& Ident, bool Default)
{
    if (!Ready(false))
        return Default;
    const QVariant v = settings_->value(Key(Section, Ident));
    // Numbers decide first, so the 1 and 0 that WriteBool stores, and any other nonzero number,
    // read as true or false; after that, the text true or false in any letter case is accepted.
    if (const auto n = ToInt(v))
        return *n != 0;
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    Report(false, QStringLiteral("Value %1 is not a boolean").arg(Ident));
    return Default;
}

void TMyRegistry::WriteString(const QString& Group, const QString& Ident, const QString& Value)
{
    if (!Ready(true))
        return;
    // Each write syncs at once through Flush, so a failed write is reported by the call that made
    // it.
    settings_->setValue(Key(Group, Ident), Value);
    Flush();
}

void TMyRegistry::WriteInteger(const QString& Group, const QString& Ident, int Value)
{
    if (!Ready(true))
        return;
    settings_->setValue(Key(Group, Ident), Value);
    Flush();
}

// Booleans are kept as 1 and 0, like the DWORDs of the registry, not as Qt's "true"/"false".
void TMyRegistry::WriteBool(const QString& Group, const QString& Ident, bool Value)
{
    WriteInteger(Group, Ident, Value ? 1 : 0);
}

void TMyRegistry::DeleteKey(const QString& Section, const QString& Ident)
{
    // A missing key, like a closed store, is reported quietly and nothing is removed.
    if (!KeyExists(Section, Ident)) {
        Report(false, QStringLiteral("The key ") + Ident + QStringLiteral(" was not deleted!"));
        return;
    }
    // Removing a group key drops the group with every value and subgroup in it.
    settings_->remove(Key(Section, Ident));
    settings_->sync();
}

void TMyRegistry::DeleteValue(const QString& Section, const QString& Ident)
{
    // A missing value, like a closed store, is reported quietly and nothing is removed.
    if (!ValueExists(Section, Ident)) {
        Report(false, QStringLiteral("The Value ") + Ident + QStringLiteral(" was not deleted!"));
        return;
    }
    settings_->remove(Key(Section, Ident));
    settings_->sync();
}

// ---- one-value operations ----------------------------------------------------------------------

namespace {

// CanCreate is off, so a read never creates the store; the read path's leading backslash is
// stripped or split away by MakeSettings.
std::unique_ptr<TMyRegistry> OpenForReading()
{
    auto reg = std::make_unique<TMyRegistry>();
    reg->RegPath = kReadRegPath;
    reg->RootKey = HKeys::kHKEY_CURRENT_USER;
    reg->CanCreate = false;
    reg->Open();
    return reg;
}

std::unique_ptr<TMyRegistry> OpenForWriting()
{
    auto reg = std::make_unique<TMyRegistry>();
    reg->RegPath = kWriteRegPath;
    reg->RootKey = HKeys::kHKEY_CURRENT_USER;
    reg->CanCreate = true;
    reg->Open();
    return reg;
}

} // namespace

// The free functions use an empty section, so each key sits directly under the program's path.
bool KeyInRegistry(const QString& Key) { return OpenForReading()->ValueExists(QString(), Key); }

bool ReadBoolFromReg(const QString& Key, bool DefValue)
{
    return OpenForReading()->ReadBool(QString(), Key, DefValue);
}

int ReadIntFromReg(const QString& Key, int DefValue)
{
    return OpenForReading()->ReadInteger(QString(), Key, DefValue);
}

// Existence is checked first because ReadString gives an empty text, not the default, for a
// missing value.
QString ReadStrFromReg(const QString& Key, const QString& DefValue)
{
    auto reg = OpenForReading();
    if (!reg->ValueExists(QString(), Key))
        return DefValue;
    return reg->ReadString(QString(), Key, DefValue);
}

void WriteBoolToReg(const QString& Key, bool Contens) { OpenForWriting()->WriteBool(QString(), Key, Contens); }
void WriteIntToReg(const QString& Key, int Contens) { OpenForWriting()->WriteInteger(QString(), Key, Contens); }
void WriteStrToReg(const QString& Key, const QString& Contens)
{
    OpenForWriting()->WriteString(QString(), Key, Contens);
}

// Writes the shortest text that reads back as the same double, in the current locale and without
// group separators, e.g. 1234.5 in a comma locale gives 1234,5.
QString RealToText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

// Text that the current locale rejects is tried once more in the C number format before giving
// nothing.
std::optional<double> TextToReal(const QString& text)
{
    bool ok = false;
    double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace lvapp
