#pragma once
// The designs opened or saved lately, newest first, kept in the user's
// settings (QSettings, "plankora/quartel.ini" under the user's configuration
// directory) so the File menu offers them again in the next session.
#include <QString>
#include <QStringList>

namespace plk {

class RecentFiles {
public:
    static constexpr int kMaxEntries = 8;

    // The stored list (absolute paths, newest first, at most kMaxEntries).
    QStringList paths() const;
    // Puts `path` (made absolute) first; an older entry for it goes, and the
    // list is cut to kMaxEntries.
    void add(const QString& path);
    void remove(const QString& path);

    // The list after adding `path` to `list`: the plain rule add() stores.
    static QStringList with_added(QStringList list, const QString& path);
};

}  // namespace plk
