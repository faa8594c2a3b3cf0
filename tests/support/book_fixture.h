#pragma once

#include "platform/context.h"
#include "support/scripted_prompt.h"
#include "support/temp_book.h"

#include <QString>

#include <memory>

namespace kelpo::test {

// What a test of the program's flows works with: a throw-away program folder
// holding the shipped files, the scripted prompt and wait window, settings of
// its own and the open Book, joined into the context the program hands its
// controllers. Everything lives in the fixture, so nothing is left to reset
// after a test; the prompt fails the test that leaves the busy pointer on.
class BookFixture {
  public:
    BookFixture();
    ~BookFixture();
    BookFixture(const BookFixture &) = delete;
    BookFixture &operator=(const BookFixture &) = delete;

    TempProgramFolder folder;
    ScriptedPrompt prompt;
    ScriptedWait wait;
    Settings settings;
    // AddMode of the windows that edit the Book.
    bool addMode = false;

    // Copies a shipped file (the sample Book, TEMP.TDB) into the folder, under
    // the name `as` when given, and opens it as the Book.
    Database &openShipped(const QString &name, const QString &as = {});
    // Opens a Book file; a Book open before is closed first.
    Database &open(const QString &path, Database::Mode mode = Database::Mode::ReadWrite);
    void close();
    bool isOpen() const { return bool(book_); }
    Database &book();
    QString bookPath() const;

    Context context() { return {prompt, wait, settings}; }
    BookContext bookContext() { return {context(), book(), addMode}; }

  private:
    std::unique_ptr<Database> book_;
};

} // namespace kelpo::test
