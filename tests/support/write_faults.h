#pragma once

#include "platform/error.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace kelpo::test {

class BookFixture;

// Makes the writes to a Book fail the ways a user meets: the Book (or its
// folder) turned read-only, locked by another program, on a full disk, on a
// disk that reports an error. While it lives, every connection opened goes
// through a file layer that can refuse writes, so create it before the Book is
// opened (reopenBook opens the fixture's Book again for that). The layer
// refuses as the engine does on a real disk: no journal in a read-only folder,
// no write to a read-only file, a full disk, an error writing.
//
// A locked Book is held by a second connection with an exclusive lock, and the
// Book's own connection stops waiting for it at once. lift() takes the fault
// away again, as freeing the disk, the folder or the other program finishing would.
class WriteFaults {
  public:
    WriteFaults();
    ~WriteFaults();
    WriteFaults(const WriteFaults &) = delete;
    WriteFaults &operator=(const WriteFaults &) = delete;

    // Opens the fixture's Book again through the faulty file layer.
    static void reopenBook(BookFixture &fixture);

    // From now on writes to the fixture's Book fail with the kind given.
    void start(BookFixture &fixture, WriteFailure kind);
    void lift();
    WriteFailure kind() const { return kind_; }

  private:
    WriteFailure kind_ = WriteFailure::None;
    sqlite3 *holder_ = nullptr; // the other program's connection while locked
};

// Makes a file or folder one this process may not write for as long as it
// lives: its write permissions go, and where that does not stop the process
// (root), the file system's immutable mark is set. ok() is false where neither
// works; the test then skips.
class Unwritable {
  public:
    explicit Unwritable(const QString &path);
    ~Unwritable();
    Unwritable(const Unwritable &) = delete;
    Unwritable &operator=(const Unwritable &) = delete;
    bool ok() const { return ok_; }

  private:
    QByteArray path_;
    unsigned mode_ = 0;
    bool immutable_ = false;
    bool ok_ = false;
};

// The name a WriteFailure kind gets in a test's data rows.
QString WriteFailureName(WriteFailure kind);

} // namespace kelpo::test
