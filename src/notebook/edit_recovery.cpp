#include "notebook/edit_recovery.h"

#include "notebook/site_editor.h"
#include "platform/folders.h"
#include "platform/prompt.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QSaveFile>

namespace kelpo {
namespace {

// The Book's path as the copy names it: the same file under every spelling.
QString bookKey(const QString &bookPath)
{
    const QFileInfo info(bookPath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

QString RecoveryCopyPath(const QString &bookPath)
{
    const QByteArray hash = QCryptographicHash::hash(bookKey(bookPath).toUtf8(), QCryptographicHash::Sha1).toHex();
    return inFolder(recoveryFolder(),
                    QStringLiteral("edit-") + QString::fromLatin1(hash.left(16)) + QStringLiteral(".json"));
}

std::optional<RecoveredEdit> ReadRecoveryCopy(const QString &bookPath)
{
    QFile file(RecoveryCopyPath(bookPath));
    // A copy is a few kilobytes (a symbol picture at most); anything far larger is no copy of ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024)
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    if (o.value(QStringLiteral("book")).toString() != bookKey(bookPath))
        return std::nullopt;
    RecoveredEdit copy;
    copy.book = bookPath;
    copy.edit = o.value(QStringLiteral("edit")).toObject();
    copy.kind = copy.edit.value(QStringLiteral("kind")).toString();
    copy.site = qint64(copy.edit.value(QStringLiteral("site")).toDouble());
    copy.name = copy.edit.value(QStringLiteral("fields")).toObject().value(QStringLiteral("Name")).toString();
    copy.written = QDateTime::fromString(o.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
    if (copy.kind.isEmpty())
        return std::nullopt;
    return copy;
}

bool WriteRecoveryCopy(const QString &bookPath, const QJsonObject &edit, const QDateTime &written)
{
    const QString folder = recoveryFolder();
    // The copies hold what the user typed: readable by the user alone.
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QJsonObject o;
    o[QStringLiteral("book")] = bookKey(bookPath);
    o[QStringLiteral("written")] = written.toString(Qt::ISODateWithMs);
    o[QStringLiteral("edit")] = edit;
    QSaveFile file(RecoveryCopyPath(bookPath));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    return file.commit();
}

void RemoveRecoveryCopy(const QString &bookPath) { QFile::remove(RecoveryCopyPath(bookPath)); }

QString RecoveryQuestion(const RecoveredEdit &copy)
{
    const QString when = QLocale().toString(copy.written, QLocale::ShortFormat);
    const QString name = copy.name.trimmed().isEmpty() ? QStringLiteral("no name") : copy.name.trimmed();
    const QString what = copy.kind == QLatin1String("new")
                             ? QStringLiteral("Kelpo found an unsaved new site (%1) from %2.").arg(name, when)
                             : QStringLiteral("Kelpo found an unsaved change to site %1 (%2) from %3.")
                                   .arg(QString::number(copy.site), name, when);
    return lines({what, QStringLiteral("Restore puts it back on its site page, to save or drop there;"),
                  QStringLiteral("Discard throws it away.")});
}

EditRecovery::EditRecovery(SiteEditor &editor, const QString &bookPath, QObject *parent)
    : QObject(parent), editor_(editor), book_(bookPath)
{
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &EditRecovery::write);
    connect(&editor_, &SiteEditor::edited, this, &EditRecovery::changed);
    connect(&editor_, &SiteEditor::stateChanged, this, &EditRecovery::changed);
    connect(&editor_, &SiteEditor::fieldsChanged, this, &EditRecovery::changed);
}

// A change to the page: the copy is written a moment later (typing goes on
// meanwhile, so one write takes several keys), or goes at once when nothing
// is pending any more.
void EditRecovery::changed()
{
    if (editor_.hasChanges()) {
        if (!timer_.isActive())
            timer_.start();
        return;
    }
    timer_.stop();
    if (kept_) {
        RemoveRecoveryCopy(book_);
        kept_ = false;
    }
}

void EditRecovery::write()
{
    const QJsonObject edit = editor_.pendingEdit();
    if (edit.isEmpty()) {
        changed();
        return;
    }
    if (WriteRecoveryCopy(book_, edit, QDateTime::currentDateTime()))
        kept_ = true;
}

void EditRecovery::flush()
{
    timer_.stop();
    if (editor_.hasChanges())
        write();
    else
        changed();
}

} // namespace kelpo
