#pragma once

#include "platform/context.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kelpo {

// The open Book and the File menu's New, Open and Close, the Book choice at
// start-up and the tutorial offer. It owns the one open Database and the path
// of the open Book. Widget-free: the main window listens to the signals to
// load the notebook, set its menus and captions.
class BookSession : public QObject {
    Q_OBJECT
  public:
    explicit BookSession(const Context &context, QObject *parent = nullptr);
    ~BookSession() override;

    bool isOpen() const;
    // The open Book; null while none is open.
    Database *book() const { return database_.get(); }
    // The full path of the open Book; empty while none is open.
    const QString &bookPath() const { return path_; }
    // The open Book is one this program may not change (the file or its
    // folder is read-only): it was opened read-only on purpose.
    bool readOnly() const { return database_ && database_->readOnly(); }

    // Opens the Book at the path, which becomes the current Book path. Checks
    // that the file is a Book, offers to upgrade an older one, and reports
    // every failure itself, saying what the file is: a Book in use by another
    // program (Retry opens it again), a damaged Book (offered the repair), a
    // file that is no Book. A Book this program may not change opens
    // read-only. True when the Book is open.
    bool OpenBook(const QString &path);

    // The File menu. File > Open's dialog starts in the folder given, else in
    // the data folder.
    void FileNew();
    void FileOpen(const QString &folder = {});
    // File > Open of a Book already chosen (the Book closed last, offered again).
    void FileOpenPath(const QString &path);
    void FileClose();

    // Start-up after the settings are read: opens the last Book, else the sample
    // Book, else the Book the user picks. False when the program must end.
    bool StartupChooseBook();

    // The tutorial offer after a Book opens (only when the tutorial file exists
    // and the user has not turned the offer off).
    void OfferTutorial();

    // Closes the open Book (shutdown); writes nothing.
    void CloseDatabase();

    // True when the wait window is the active child, which New and Open respect.
    void setWaitActive(bool active) { waitActive_ = active; }

    // Asked before the notebook of the open Book is unloaded (Close, New): a
    // pending site page is saved, discarded or kept; false when the user stays,
    // and the command then does nothing.
    void setLeaveNotebook(std::function<bool()> check) { leaveNotebook_ = std::move(check); }

    // Opening a Book in the old Jet format: offers its conversion and returns
    // the new Book's path, or "" (declined, failed; it says why itself). Unset,
    // such Books are refused.
    void setConvertJet(std::function<QString(const QString &)> convert) { convertJet_ = std::move(convert); }

    // Opening a damaged Book: runs Utilities > Repair Book on it (the user
    // agreed already) and returns true when the repaired Book is to be opened.
    // Unset, the user is told to run the repair.
    void setRepairBook(std::function<bool(const QString &)> repair) { repairBook_ = std::move(repair); }

    // Start-up failures that reach the start-up itself: shows what the error
    // calls for and leaves the program without a Book. False when the program must end.
    bool StartupFailed(int number, const QString &text);

  signals:
    void loadNotebook();
    void unloadNotebook();
    // After every New, Open, Close and the start-up choice.
    void menusChanged(bool bookOpen);
    void recentBookChanged(const QString &path);
    void captionChanged(const QString &caption);
    void showTutorial();

  private:
    void setBook(std::unique_ptr<Database> database);
    void forgetBook();
    bool upgrade(const QString &displayName);
    bool backupBook();
    enum class Opening { Opened, Failed, Again };
    Opening openOnce(const QString &path);
    // A failure of opening: says what the file is; Again when the user chose
    // to try once more (Retry, or a repair that was made).
    Opening openFailed(int number, const QString &text, const QString &displayName, bool titled = false);
    void reportOpenFailure(int number, const QString &text, const QString &displayName);
    void afterOpen(bool offerTutorial, bool saveLast);
    void openChosen(const QString &path);

    bool leaving() const { return !leaveNotebook_ || leaveNotebook_(); }

    Context ctx_;
    std::unique_ptr<Database> database_;
    QString path_;
    bool waitActive_ = false;
    std::function<bool()> leaveNotebook_;
    std::function<QString(const QString &)> convertJet_;
    std::function<bool(const QString &)> repairBook_;
};

// Where File > New puts a Book named by the user: ".MDB" is added unless the
// name already ends with it (any case); a name ending in "." gets "MDB".
QString NewBookFileName(const QString &answer);

} // namespace kelpo
