#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace kelpo {

// The menu items whose enabled state follows whether a Book is open, and
// whether it was opened read-only, by their object names: true means enabled.
QHash<QString, bool> MenuStatesFor(bool bookOpen, bool readOnly = false);

// The menu items that would change the open Book, disabled while it is read-only.
const QStringList &BookChangingItems();

// The main window's title: the program and the open Book's file name, with
// "(read-only)" for a Book opened read-only, then what the notebook shows (the
// page of the tab, the contents, the sites found): "Kelpo — SAMPLE.MDB — 3 of
// 20". Only "Kelpo" while no Book is open.
QString MainWindowTitle(const QString &bookPath, bool readOnly, const QString &notebookCaption);

} // namespace kelpo
