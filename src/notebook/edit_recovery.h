#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace kelpo {

class SiteEditor;

// A recovery copy read back: the site page's pending edit of one Book as it
// was when last written.
struct RecoveredEdit {
    QString book;      // the Book's path
    qint64 site = 0;   // the site changed; 0 for a new site
    QString kind;      // "edit", "groupings" or "new" (SiteEditor::pendingEdit)
    QString name;      // the site's name as typed
    QDateTime written; // when the copy was last written
    QJsonObject edit;  // SiteEditor::pendingEdit()
};

// The recovery copy of a Book's pending edit: one file per Book in the user's
// recovery folder, written whole (never half) each time.
QString RecoveryCopyPath(const QString &bookPath);
std::optional<RecoveredEdit> ReadRecoveryCopy(const QString &bookPath);
// False when the copy could not be written (the folder cannot be made or written).
bool WriteRecoveryCopy(const QString &bookPath, const QJsonObject &edit, const QDateTime &written);
void RemoveRecoveryCopy(const QString &bookPath);

// The question a recovery copy is offered with at the next start:
// "Kelpo found an unsaved change to site 18 (Papoose) from <time>." and what
// Restore and Discard do; its title.
QString RecoveryQuestion(const RecoveredEdit &copy);
inline const QString kRecoveryTitle = QStringLiteral("Unsaved Change Found");

// Keeps the recovery copy of a site page's pending edit while it is pending:
// written within a second of a change (and again after each later change, at
// most once a second), removed as soon as nothing is pending any more (Save,
// No to the page's question, Cancel). Ending the program without asking
// (SIGTERM with no window, a logout that allows no question) flushes it
// first and leaves it for the next start.
class EditRecovery final : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDelayMs = 1000;

    EditRecovery(SiteEditor &editor, const QString &bookPath, QObject *parent = nullptr);

    // Writes the copy now when an edit is pending (removes it when none is).
    void flush();
    // A copy restored onto the page is this page's copy from now on: it goes
    // when the restored edit is saved or dropped.
    void adopt() { kept_ = true; }

  private:
    void changed();
    void write();

    SiteEditor &editor_;
    QString book_;
    QTimer timer_;
    bool kept_ = false; // a copy of this page's edit is on disk
};

} // namespace kelpo
