/*
 * Keeps the recent-file list as one string list in a QSettings INI value; add() and remove() each
 * read it through paths(), change it and write the whole list back, so entries are always read
 * trimmed and deduplicated.
 */
#include "app/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace plk {

namespace {

constexpr const char* kKey = "recent_files";

// An INI file in the user's configuration directory; tests move it with
// QSettings::setPath.
QSettings settings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "plankora", "quartel"); }

}  // namespace

QStringList RecentFiles::with_added(QStringList list, const QString& path) {
    // Made absolute so that two spellings of one file match: with [B, A], adding A gives [A, B].
    const QString absolute = QFileInfo(path).absoluteFilePath();
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > kMaxEntries) list.removeLast();
    return list;
}

QStringList RecentFiles::paths() const {
    QStringList list = settings().value(kKey).toStringList();
    list.removeAll(QString());
    // A hand-edited file may hold more.
    while (list.size() > kMaxEntries) list.removeLast();
    return list;
}

void RecentFiles::add(const QString& path) {
    if (path.isEmpty()) return;
    settings().setValue(kKey, with_added(paths(), path));
}

void RecentFiles::remove(const QString& path) {
    QStringList list = paths();
    list.removeAll(path);
    // Stored entries are absolute, but the caller may pass either form, so both are dropped.
    list.removeAll(QFileInfo(path).absoluteFilePath());
    settings().setValue(kKey, list);
}

}  // namespace plk
