#pragma once
// Pictures by the names the program gives them. A name whose first folder is "res" is one of the
// pictures carried inside the program; any other name, or one the program doesn't carry, is a file of
// the data folder (an absolute path stays as it is).
#include <QPixmap>
#include <QString>

namespace pictures {

// Where the picture is read from: a resource path (":/res/…") or a file path.
QString path_of(const QString& name);
// The picture; a null pixmap when it can't be read.
QPixmap load(const QString& name);

}  // namespace pictures
